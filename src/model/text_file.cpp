// Reading and writing text files as TextLines, with the ".BAK" backup on writing.
#include "model/text_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelm {
namespace fs = std::filesystem;
namespace {

// The DOS-style number for a failed open or rename of `name`.
ErrorCode FileErrorFor(const std::error_code& error, const std::string& name) {
  if (error == std::errc::no_such_file_or_directory) {
    std::error_code ignored;
    const fs::path parent = fs::path(name).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ignored)) return kTextPathNotFound;
    return kTextFileNotFound;
  }
  if (error == std::errc::not_a_directory || error == std::errc::filename_too_long) {
    return kTextPathNotFound;
  }
  if (error == std::errc::too_many_files_open) return kTextTooManyFiles;
  return kTextAccessDenied;
}

ErrorCode FileErrorFromErrno(int error, const std::string& name) {
  return FileErrorFor(std::error_code(error == 0 ? EACCES : error, std::generic_category()), name);
}

}  // namespace

void LoadLines(std::istream& in, TextLines& text) {
  TextLines result(text.heap());
  LineNode* last = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (result.heap().Available() < kReadReserveBytes) break;
    LineNode* node = result.InsertLineAfter(last, line);
    if (node == nullptr) break;
    last = node;
  }
  text = std::move(result);
}

bool SaveLines(std::ostream& out, const TextLines& text) {
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    const std::string_view line = node->line.View();
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
    if (!out) return false;
  }
  out.flush();
  return static_cast<bool>(out);
}

bool ReadTextFile(const std::string& fileName, TextLines& text, ErrorCode& code) {
  std::error_code error;
  if (fs::is_directory(fileName, error)) {
    code = kTextAccessDenied;
    return false;
  }
  errno = 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    code = FileErrorFromErrno(errno, fileName);
    return false;
  }
  LoadLines(in, text);
  if (in.bad()) {
    code = kTextReadFault;
    return false;
  }
  code = kOk;
  return true;
}

std::string BackupFileName(const std::string& fileName) {
  fs::path path(fileName);
  path.replace_extension(".BAK");
  return path.string();
}

bool WriteTextFile(const std::string& fileName, const TextLines& text, ErrorCode& code) {
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  const bool exists = fs::exists(status);
  if (fs::is_directory(status)) {
    code = kTextAccessDenied;
    return false;
  }

  // The new contents go to a file beside the target first.
  const std::string temporary = fileName + ".zelm-new";
  {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      code = FileErrorFromErrno(errno, temporary);
      return false;
    }
    bool written = SaveLines(out, text);
    out.close();
    if (!written || out.fail()) {
      fs::remove(temporary, error);
      code = kTextWriteFault;
      return false;
    }
  }
  if (exists) fs::permissions(temporary, status.permissions(), error);

  const std::string backup = BackupFileName(fileName);
  const bool keepBackup = exists && backup != fileName;
  if (keepBackup) {
    fs::remove(backup, error);  // errors ignored
    fs::rename(fileName, backup, error);
    if (error) {
      code = FileErrorFor(error, fileName);
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, fileName, error);
  if (error) {
    code = FileErrorFor(error, fileName);
    std::error_code ignored;
    if (keepBackup) fs::rename(backup, fileName, ignored);
    fs::remove(temporary, ignored);
    return false;
  }
  code = kOk;
  return true;
}

}  // namespace zelm
