#pragma once
// Opening the text files of the file formats (structograms, generated sources, print
// redirections): for reading with the "existiert nicht" notice, for writing with the overwrite
// question and the ".BAK" copy of the previous file.
//
// Saving never loses the previous file. The lines go to a scratch file beside the target
// (target + ".$$$"), which is flushed and closed first; only when all of it reached the disk is
// an older ".BAK" erased, the previous file renamed to ".BAK" and the scratch file renamed to
// the target's name; a ".BAK" file saved over is its own backup and is simply replaced. A write
// that fails part-way (disk full, no permission) removes the scratch file and leaves the
// previous file and its backup as they were; the caller reports the error.
// Names are looked up without regard to case, so "prog.smd" is found, and overwritten, as the
// file the user meant when "PROG.SMD" is asked for.
#include <fstream>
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
  ErrorCode Start(const Files& files, std::string target);
  void Abandon();

  const Files* files_ = nullptr;
  std::string target_;
  std::string scratch_;
  std::string backup_;
  std::ofstream out_;
  ErrorCode error_ = kOk;
};

// The name of the backup copy: same directory and name, extension ".BAK".
std::string BackupName(std::string_view path);
// The scratch file a save writes before it replaces the target.
std::string ScratchName(std::string_view path);

// For reading: the whole file into `in` (its line counter 0). A missing file shows
// "|Ein File unter dem Namen|»NAME.EXT«|existiert nicht!" (kind 5, "    OK"); a file that
// cannot be read has its error reported. Not ok in both cases.
OpenResult OpenTextFile(Ui& ui, const Files& files, SmdInput& in, std::string_view name);
// For writing: when the file exists, "|Das File »NAME.EXT«|existiert schon!||Wollen Sie es
// überschreiben?" (kind 1, "    Ja|   Nein", default 1) unless askBeforeOverwriting is off;
// "Nein" is not ok with ioResult 0. A file that cannot be created has its error reported.
OpenResult OpenTextFile(Ui& ui, const Files& files, TextFileWriter& file, std::string_view name,
                        bool askBeforeOverwriting = true);

}  // namespace zelm
