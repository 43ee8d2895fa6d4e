#pragma once
// Opening the text files of the file formats (structograms, generated sources, print
// redirections): for reading with the "existiert nicht" notice, for writing with the overwrite
// question and the ".BAK" copy of the previous file.
//
// Saving never loses the previous file, whatever happens during the save: the lines go to a
// unique scratch file beside the target, and Close puts it in place through the platform's
// replacement (Files::ReplaceFile), so that at every instant a complete file, old or new, stands
// under the target's name and the ".BAK" file holds a complete previous version. A ".BAK" file
// saved over is its own backup and is simply replaced. A write that fails part-way (disk full,
// size limit, no permission) removes the scratch file and leaves the previous file and its
// backup as they were; the caller reports the error. Every writer of the program goes through
// TextFileWriter.
// Names are looked up without regard to case, so "prog.smd" is found, and overwritten, as the
// file the user meant when "PROG.SMD" is asked for.
#include <string>
#include <string_view>

#include "files/smd_input.h"
#include "files/smd_output.h"
#include "model/error_code.h"

namespace zelm {

class Files;
struct Ui;

struct OpenResult {
  bool ok = false;
  ErrorCode ioResult = kOk;  // the platform's file number when opening failed
};

// A text file being written; a sink for SmdOutput.
class TextFileWriter final : public SmdSink {
 public:
  TextFileWriter() = default;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  // A file that was opened and not closed is abandoned: its scratch file goes, the target stays.
  ~TextFileWriter();

  // Opens `target` for writing without any question: a replacement with a ".BAK" copy of the
  // previous file, or without one when keepBackup is off. 0 or the error (not reported).
  ErrorCode Create(const Files& files, std::string_view target, bool keepBackup = true);

  ErrorCode Write(std::string_view bytes) override;
  // Puts the written file in place (see above); the first error of writing or of putting it in
  // place, 0 on success. Closing a file that is not open gives 0.
  ErrorCode Close();
  // Gives the file up unfinished: the scratch file goes, the target and its backup stay.
  void Discard() { Abandon(); }
  bool IsOpen() const { return files_ != nullptr; }
  // The file that Close replaces or creates, and where its previous content goes.
  const std::string& TargetPath() const { return target_; }
  const std::string& BackupPath() const { return backup_; }

 private:
  friend OpenResult OpenTextFile(Ui& ui, const Files& files, TextFileWriter& file,
                                 std::string_view name, bool askBeforeOverwriting);
  ErrorCode Start(const Files& files, std::string target, bool keepBackup);
  ErrorCode FlushBuffer();
  void Abandon();

  const Files* files_ = nullptr;
  std::string target_;
  std::string scratch_;
  std::string backup_;  // empty: no backup is kept
  std::string buffer_;
  int handle_ = -1;
  ErrorCode error_ = kOk;
};

// The name of the backup copy: same directory and name, extension ".BAK".
std::string BackupName(std::string_view path);

// For reading: the whole file into `in` (its line counter 0). A missing file shows
// "|Ein File unter dem Namen|»NAME.EXT«|existiert nicht!" (kind 5, "    OK"); a file that
// cannot be read has its error reported. Not ok in both cases.
OpenResult OpenTextFile(Ui& ui, const Files& files, SmdInput& in, std::string_view name);
// The same for a file read as a whole into `bytes` (XML documents).
OpenResult OpenTextFile(Ui& ui, const Files& files, std::string& bytes, std::string_view name);
// For writing: when the file exists, "|Das File »NAME.EXT«|existiert schon!||Wollen Sie es
// überschreiben?" (kind 1, "    Ja|   Nein", default 1) unless askBeforeOverwriting is off;
// "Nein" is not ok with ioResult 0. A file that cannot be created has its error reported.
OpenResult OpenTextFile(Ui& ui, const Files& files, TextFileWriter& file, std::string_view name,
                        bool askBeforeOverwriting = true);

}  // namespace zelm
