// Opening text files for reading and writing, and the safe replacement of a saved file (see
// open_text_file.h).
#include "files/open_text_file.h"

#include <cerrno>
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

ErrorCode LastStreamError() {
  const int e = errno;
  return e != 0 ? Files::FromErrno(e) : kDosDiskFull;
}

// The real spelling of a file the user named in another case, or the name itself.
std::string RealName(const Files& files, std::string_view name) { return files.FindDataFile(name); }

}  // namespace

std::string BackupName(std::string_view path) {
  const std::string_view file = FileNamePart(path);
  std::string base, extension;
  SplitFileName(file, base, extension);
  return std::string(path.substr(0, path.size() - file.size())) + base + ".BAK";
}

std::string ScratchName(std::string_view path) { return std::string(path) + ".$$$"; }

TextFileWriter::~TextFileWriter() { Abandon(); }

void TextFileWriter::Abandon() {
  if (files_ == nullptr) return;
  if (out_.is_open()) out_.close();
  files_->Erase(scratch_);
  files_ = nullptr;
}

ErrorCode TextFileWriter::Start(const Files& files, std::string target) {
  Abandon();
  target_ = std::move(target);
  // A link is saved through: the file it points at gets the new content and the backup.
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = real.string();
  }
  scratch_ = ScratchName(target_);
  backup_ = BackupName(target_);
  error_ = kOk;
  if (files.IsDirectory(target_)) return kDosAccessDenied;
  errno = 0;
  out_.open(scratch_, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    const ErrorCode code = errno == ENOENT ? kDosPathNotFound : LastStreamError();
    return code;
  }
  files_ = &files;
  // The new file keeps the access rights of the one it replaces.
  if (files.Exists(target_)) {
    const auto perms = std::filesystem::status(target_, ec).permissions();
    if (!ec) std::filesystem::permissions(scratch_, perms, ec);
  }
  return kOk;
}

ErrorCode TextFileWriter::Write(std::string_view bytes) {
  if (files_ == nullptr) return kDosFileNotOpen;
  if (error_ != kOk) return error_;
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  if (!out_) error_ = LastStreamError();
  return error_;
}

ErrorCode TextFileWriter::Close() {
  if (files_ == nullptr) return kOk;
  const Files& files = *files_;
  errno = 0;
  out_.flush();
  if (!out_ && error_ == kOk) error_ = LastStreamError();
  out_.close();
  if (out_.fail() && error_ == kOk) error_ = LastStreamError();
  if (error_ != kOk) {
    Abandon();
    return error_;
  }
  if (files.Exists(target_)) {
    const std::string oldBackup = RealName(files, backup_);
    if (oldBackup == target_) {
      // A ".BAK" file saved over is its own backup: erasing the backup first would erase the
      // file itself, so the new content simply replaces it in one step.
      std::error_code ec;
      std::filesystem::rename(scratch_, target_, ec);
      if (ec) {
        Abandon();
        return error_ = Files::FromErrno(ec.value());
      }
      files_ = nullptr;
      return kOk;
    }
    if (files.Exists(oldBackup)) {
      const ErrorCode code = files.Erase(oldBackup);
      if (code != kOk) {
        Abandon();
        return error_ = code;
      }
    }
    const ErrorCode code = files.Rename(target_, backup_);
    if (code != kOk) {
      Abandon();
      return error_ = code;
    }
    const ErrorCode placed = files.Rename(scratch_, target_);
    if (placed != kOk) {
      // The previous file goes back to its own name; the new content is lost, not the old one.
      files.Rename(backup_, target_);
      Abandon();
      return error_ = placed;
    }
  } else {
    const ErrorCode placed = files.Rename(scratch_, target_);
    if (placed != kOk) {
      Abandon();
      return error_ = placed;
    }
  }
  files_ = nullptr;
  return kOk;
}

OpenResult OpenTextFile(Ui& ui, const Files& files, SmdInput& in, std::string_view name) {
  in.Close();
  const std::string path = RealName(files, name);
  if (!files.Exists(path) || files.IsDirectory(path)) {
    MessageBox(ui, 5, "|Ein File unter dem Namen|" + Quoted(path) + "|existiert nicht!", 1,
               kOkButton);
    return {false, kDosFileNotFound};
  }
  std::string bytes;
  ErrorCode code = ReadFileBytes(path, bytes);
  if (code != kOk) {
    // The file is there, so failing to open it means it may not be read.
    if (code == kDosFileNotFound) code = kDosAccessDenied;
    ReportError(ui, code);
    return {false, code};
  }
  in.Open(std::move(bytes));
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
  const ErrorCode code = file.Start(files, path);
  if (code != kOk) {
    ReportError(ui, code);
    return {false, code};
  }
  return {true, kOk};
}

}  // namespace zelm
