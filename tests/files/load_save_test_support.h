#pragma once
// What the selector, text-file and load/save tests share: a temporary directory tree of their
// own, a headless user interface playing a script on a 640 × 480 screen, a program with its
// settings, and the points of the dialogs to click at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_selector.h"
#include "files/load_save.h"
#include "platform/platform.h"
#include "smd_test_support.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm::test {

// A directory for one test, named after it and the process, removed afterwards.
class TempTree {
 public:
  TempTree();
  explicit TempTree(const std::filesystem::path& path);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory with a trailing "/", as the selector and the path settings hold it.
  std::string dir() const { return path_.string() + "/"; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }
  // Writes a file (parents created).
  void Put(std::string_view name, std::string_view bytes = "") const;
  void MakeDir(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::string& path);
// The names in `directory` that a save uses for its scratch and backup files while it runs; a
// save that ended, well or not, leaves none.
std::vector<std::string> ScratchFilesIn(const std::filesystem::path& directory);

// Files may grow to `bytes` while this lives; a longer write fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// "move X Y" and a left click, then a few ticks.
std::string ClickAt(int x, int y);
// The centre of a selector area on the 640 × 480 screen, and of list row k (1 … 10).
std::string ClickArea(int area);
std::string ClickRow(int row);
// The buttons of a message box of n buttons with its corner at (x, y).
std::string ClickBoxButton(int boxX, int boxY, int count, int button);

struct Rig {
  explicit Rig(std::string_view script = {});

  std::unique_ptr<Platform> platform;
  std::unique_ptr<Ui> ui;
  Program program;
  std::string currentFileName = "OHNENAME.SMD";
  std::string loadMask = "*.SMD";
  std::string saveMask = "*.SMD";
  std::string smdLoadDir;
  std::string smdSaveDir;
  std::string programDirectory;
  std::string startDirectory;
  bool redrawAll = false;
  bool redrawWorkspace = true;

  const Files& files() const { return platform->files; }
  SelectorSettings Selector(bool saving = false) const;
  LoadSaveContext Context();
};

// The corner of the load and save questions on the 640 × 480 screen.
inline constexpr int kQuestionX = 160;
inline constexpr int kQuestionY = 424 - 120;

}  // namespace zelm::test
