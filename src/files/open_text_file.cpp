// Opening text files for reading and writing, and the safe replacement of a saved file (see
// open_text_file.h).
#include "files/open_text_file.h"

#include <filesystem>
#include <system_error>

#include "files/file_list.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/error_report.h"
#include "ui/message_box.h"

namespace zelm {
namespace {

// »name.ext« as the boxes show it.
std::string Quoted(std::string_view path) {
  return "\xAF" + Utf8ToCp437(FileNamePart(path)) + "\xAE";
}

// Bytes gathered before they go to the file.
constexpr std::size_t kWriteChunk = std::size_t(1) << 16;

// The real spelling of a file the user named in another case, or the name itself.
std::string RealName(const Files& files, std::string_view name) { return files.FindDataFile(name); }

}  // namespace

std::string BackupName(std::string_view path) {
  const std::string_view file = FileNamePart(path);
  std::string base, extension;
  SplitFileName(file, base, extension);
  return std::string(path.substr(0, path.size() - file.size())) + base + ".BAK";
}

TextFileWriter::~TextFileWriter() { Abandon(); }

void TextFileWriter::Abandon() {
  if (files_ == nullptr) return;
  files_->CloseHandle(handle_);
  handle_ = -1;
  files_->RemoveScratch(scratch_);
  buffer_.clear();
  files_ = nullptr;
}

ErrorCode TextFileWriter::Create(const Files& files, std::string_view target, bool keepBackup) {
  return Start(files, RealName(files, target), keepBackup);
}

ErrorCode TextFileWriter::Start(const Files& files, std::string target, bool keepBackup) {
  Abandon();
  target_ = std::move(target);
  // A link is saved through: the file it points at gets the new content and the backup.
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = real.string();
  }
  backup_.clear();
  if (keepBackup) {
    // An older backup spelled in another case is the one replaced; a ".BAK" file saved over is
    // its own backup.
    const std::string backup = RealName(files, BackupName(target_));
    if (backup != target_) backup_ = backup;
  }
  error_ = kOk;
  buffer_.clear();
  // Only a file is replaced: never a directory, a pipe or a device under the name.
  if (files.Exists(target_) && !files.IsRegularFile(target_)) return kDosAccessDenied;
  // The new file keeps the access rights of the one it replaces.
  const ErrorCode code = files.CreateScratch(target_, scratch_, handle_, files.FileMode(target_));
  if (code != kOk) return code;
  files_ = &files;
  return kOk;
}

ErrorCode TextFileWriter::FlushBuffer() {
  if (error_ == kOk && !buffer_.empty()) error_ = files_->WriteHandle(handle_, buffer_);
  buffer_.clear();
  return error_;
}

ErrorCode TextFileWriter::Write(std::string_view bytes) {
  if (files_ == nullptr) return kDosFileNotOpen;
  if (error_ != kOk) return error_;
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteChunk) FlushBuffer();
  return error_;
}

ErrorCode TextFileWriter::Close() {
  if (files_ == nullptr) return kOk;
  const Files& files = *files_;
  FlushBuffer();
  if (error_ == kOk)
    error_ = files.SyncAndClose(handle_);
  else
    files.CloseHandle(handle_);
  handle_ = -1;
  if (error_ == kOk) error_ = files.ReplaceFile(scratch_, target_, backup_);
  if (error_ != kOk) {
    Abandon();
    return error_;
  }
  files_ = nullptr;
  return kOk;
}

OpenResult OpenTextFile(Ui& ui, const Files& files, SmdInput& in, std::string_view name) {
  in.Close();
  std::string bytes;
  const OpenResult result = OpenTextFile(ui, files, bytes, name);
  if (result.ok) in.Open(std::move(bytes));
  return result;
}

OpenResult OpenTextFile(Ui& ui, const Files& files, std::string& bytes, std::string_view name) {
  bytes.clear();
  const std::string path = RealName(files, name);
  if (!files.Exists(path) || files.IsDirectory(path)) {
    MessageBox(ui, 5, "|Ein File unter dem Namen|" + Quoted(path) + "|existiert nicht!", 1,
               kOkButton);
    return {false, kDosFileNotFound};
  }
  // Only structogram files are read here.
  ErrorCode code = files.ReadRegularFile(path, bytes, Files::kMaxProgramFileBytes);
  if (code != kOk) {
    // The file is there, so failing to open it means it may not be read.
    if (code == kDosFileNotFound) code = kDosAccessDenied;
    ReportError(ui, code);
    bytes.clear();
    return {false, code};
  }
  return {true, kOk};
}

OpenResult OpenTextFile(Ui& ui, const Files& files, TextFileWriter& file, std::string_view name,
                        bool askBeforeOverwriting) {
  const std::string path = RealName(files, name);
  if (askBeforeOverwriting && files.Exists(path) && !files.IsDirectory(path)) {
    const int answer = MessageBox(ui, 1,
                                  "|Das File " + Quoted(path) +
                                      "|existiert schon!||Wollen Sie es \x81"
                                      "berschreiben?",
                                  1, "    Ja|   Nein");
    if (answer != 1) return {false, kOk};
  }
  const ErrorCode code = file.Start(files, path, true);
  if (code != kOk) {
    ReportError(ui, code);
    return {false, code};
  }
  return {true, kOk};
}

}  // namespace zelm
