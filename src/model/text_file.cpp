// Reading and writing text files as TextLines, with the ".BAK" backup on writing.
#include "model/text_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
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

// A hidden name in the directory of `fileName` that does not exist yet.
std::string UniqueNameBeside(const std::string& fileName) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  const fs::path dir = fs::path(fileName).parent_path();
  for (;;) {
    std::string name = ".zelm-";
    for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const fs::path path = dir / name;
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(path, ignored))) return path.string();
  }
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
  // Only a regular file is opened: a pipe would block the open and a device read without end.
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    code = kTextAccessDenied;
    return false;
  }
  if (fs::exists(status) && fs::file_size(fileName, error) > kMaxTextFileBytes) {
    code = kTextTooLarge;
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

  // The new contents go to a file of a unique hidden name beside the target first.
  const std::string temporary = UniqueNameBeside(fileName);
  {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      code = FileErrorFromErrno(errno, fileName);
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

  // The backup is made without ever taking the file away: a second name for it (or a copy),
  // moved onto the backup's name; then the new file replaces the target in one rename. A kill
  // at any point leaves a complete file under the target's name.
  const std::string backup = BackupFileName(fileName);
  if (exists && backup != fileName) {
    const std::string keep = UniqueNameBeside(fileName);
    fs::create_hard_link(fileName, keep, error);
    if (error) {
      error.clear();
      fs::copy_file(fileName, keep, error);
    }
    if (!error) fs::rename(keep, backup, error);
    if (error) {
      code = FileErrorFor(error, fileName);
      std::error_code ignored;
      fs::remove(keep, ignored);
      fs::remove(temporary, ignored);
      return false;
    }
    // A backup that already was the same file leaves the second name behind.
    std::error_code ignored;
    fs::remove(keep, ignored);
  }
  fs::rename(temporary, fileName, error);
  if (error) {
    code = FileErrorFor(error, fileName);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  code = kOk;
  return true;
}

}  // namespace zelm
