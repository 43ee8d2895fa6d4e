// Reading the help file (see help_file.h).
#include "help/help_file.h"

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "ui/text_helpers.h"

namespace zelm {

bool IsTopicEnd(std::string_view line) { return line.starts_with(kTopicEndMarker); }
bool IsPageBreak(std::string_view line) { return line.starts_with(kPageBreakMarker); }

ErrorCode HelpFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return kDosFileNotFound;
  // A directory cannot be read as a text file; DOS refuses it as access denied. A named pipe or
  // a device in its place would block or never end: refused the same way.
  if (!std::filesystem::is_regular_file(status)) return kDosAccessDenied;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    const ErrorCode code = Files::FromErrno(errno);
    return code == kOk ? kDosFileNotFound : code;
  }
  return kOk;
}

void HelpFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool HelpFile::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  int c = std::fgetc(file_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() < static_cast<std::size_t>(kMaxStringLength)) {
      line.push_back(static_cast<char>(c));
    }
    c = std::fgetc(file_);
  }
  // A line of exactly 255 characters before CR LF keeps nothing of the line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool HelpFile::FindTopic(std::string_view name) {
  std::string line;
  while (ReadLine(line)) {
    if (line != kTopicMarker) continue;
    if (!ReadLine(line)) return false;
    if (line == name) return true;
  }
  return false;
}

bool HelpFile::ReadIndex(std::vector<std::string>& names) {
  names.clear();
  std::string line;
  bool started = false;
  while (ReadLine(line)) {
    if (line == kIndexStartMarker) {
      started = true;
      break;
    }
  }
  if (!started) return false;
  while (ReadLine(line) && !IsTopicEnd(line)) names.push_back(line);
  return true;
}

HelpPage HelpFile::ReadPage() {
  HelpPage page;
  std::string line;
  for (int row = 0; row < kHelpPageLines; ++row) {
    if (!ReadLine(line)) {
      page.end = PageEnd::kFileEnd;
      return page;
    }
    if (IsPageBreak(line)) {
      page.end = PageEnd::kPageBreak;
      return page;
    }
    if (IsTopicEnd(line)) {
      page.end = PageEnd::kTopicEnd;
      return page;
    }
    page.lines.push_back(line);
  }
  page.end = PageEnd::kFull;
  return page;
}

std::string HelpFilePath(std::string_view programDirectory) {
  const Files files;
  return files.FindDataFile(Files::Join(
      programDirectory.empty() ? std::string_view(".") : programDirectory, kHelpFileName));
}

}  // namespace zelm
