// libFuzzer target for the help file reader. Whatever the bytes, reading the index and paging
// through every topic it names must end, no page may hold more than 24 lines and no line more
// than 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help_file.h"

namespace {

using namespace zelm;

// The input file, removed when the process ends.
const std::string& InputPath() {
  struct InputFile {
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("zelm_help_fuzz_" +
          std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())) +
          ".hlp"))
            .string();
    ~InputFile() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  };
  static const InputFile file;
  return file.path;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// Pages through the topic; the number of pages is bounded by the file's size.
void PageThrough(HelpFile& file, std::size_t size) {
  for (std::size_t pages = 0;; ++pages) {
    Check(pages <= size + 1);
    const HelpPage page = file.ReadPage();
    Check(page.lines.size() <= static_cast<std::size_t>(kHelpPageLines));
    for (const std::string& line : page.lines) Check(line.size() <= 255);
    if (page.end == PageEnd::kTopicEnd || page.end == PageEnd::kFileEnd) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = InputPath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  std::vector<std::string> names;
  {
    HelpFile file;
    if (file.Open(path) != kOk) return 0;
    if (!file.ReadIndex(names)) names.clear();
  }
  names.push_back(" - Die Editoren");
  for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
    HelpFile file;
    Check(file.Open(path) == kOk);
    if (file.FindTopic(names[i])) PageThrough(file, size);
  }
  return 0;
}
