#pragma once
// A fresh Zelm on the headless platform with a virtual clock, started as the program starts,
// playing a script; and a structogram larger than the workspace to scroll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "app/zelm.h"
#include "layout/layout.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace zelm::test {

inline std::string ProgramPath() { return std::string(ZELM_PROGRAM_DIR) + "/zelm"; }

// Makes `dir` the current directory for the lifetime of the object.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// A directory of its own for one test, removed afterwards.
class TempDir {
 public:
  // The name is a hash of the test's name: an INI line holding the path must not contain a key
  // word such as DRIVERS by accident, since keys are found anywhere in a line. The process
  // number keeps two runs of the same test (two build trees at once) apart.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::size_t hash =
        std::hash<std::string>{}(std::string(info->test_suite_name()) + "." + info->name());
    path_ = std::filesystem::temp_directory_path() /
            ("zelm_app_" + std::to_string(hash % 1000000007) + "_" + std::to_string(::getpid()) +
             "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
  static inline int counter = 0;
};

// A file name for one screenshot in the temporary directory, removed afterwards.
struct TempDirScreenshot {
  TempDirScreenshot()
      : path((std::filesystem::temp_directory_path() /
              ("zelm_shot_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(counter++) + ".png"))
                 .string()) {}
  ~TempDirScreenshot() { std::filesystem::remove(path); }
  std::string path;
  static inline int counter = 0;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::unique_ptr<Zelm> MakeZelm(std::string_view scriptText) {
  Script script;
  const ScriptError error = ParseScript(scriptText, script);
  EXPECT_TRUE(error.Ok()) << error.line << ": " << error.message;
  auto z = std::make_unique<Zelm>(MakeHeadlessPlatform(std::move(script)));
  // The status line shows a fixed amount of free memory, so pictures do not depend on the machine.
  z->view.sources.freeBytes = [] { return std::uint64_t{523264}; };
  return z;
}

// Start-up from an empty directory as the current one; the console lines go to `console`. The
// script starts a tick after start-up, whose drawing reads the keys waiting at its time.
// `prepare` runs before start-up, with the start directory made and current; without one, a
// Zelm.INI there takes drivers and fonts from the program directory and keeps every file Zelm
// writes (structograms, sources, outputs) in the start directory.
struct StartedZelm {
  using Prepare = std::function<void(const TempDir& startDir, Zelm& z)>;
  explicit StartedZelm(std::string_view scriptText, std::vector<std::string> words = {},
                       const Prepare& prepare = {})
      : cwd(dir.path()), z(MakeZelm("wait 1\n" + std::string(scriptText))) {
    z->console = &console;
    if (prepare) {
      prepare(dir, *z);
    } else {
      const std::string program = ZELM_PROGRAM_DIR;
      WriteFile(dir.path() / "Zelm.INI",
                "DRIVERS  :" + program + "\r\nFONTS    :" + program + "\r\nPRINTERS :" + program +
                    "\r\nOUTPUTS  :" + dir.str() + "\r\nSMD      :" + dir.str() +
                    "\r\nSSD      :" + program + "\r\nSSD_OUT  :" + dir.str() + "\r\n");
    }
    result = StartUp(*z, ProgramPath(), words);
  }
  TempDir dir;
  CurrentDirectory cwd;
  std::ostringstream console;
  std::unique_ptr<Zelm> z;
  StartResult result;
};

// Start-up without any Zelm.INI.
inline void NoIni(const TempDir&, Zelm&) {}

// Replaces the active structogram's body by `boxes` statements; the first has a text of
// `firstTextLength` characters, so that the structogram can be made wider than the workspace.
inline void FillWithStatements(Zelm& z, int boxes, int firstTextLength) {
  StrukObject* cursor = z.stack.active->firstChild;
  ErrorCode code = kOk;
  for (int i = 0; i < boxes; ++i) {
    cursor = InsertBelow(z.struk, cursor, ObjectKind::kAnweisung, code);
    ASSERT_EQ(code, kOk);
    ASSERT_NE(cursor, nullptr);
    SetText(i == 0 ? std::string(firstTextLength, 'x') : "Anweisung " + std::to_string(i),
            cursor->record.text);
  }
  LayoutActive(z.layout, z.stack, true);
  ASSERT_EQ(z.ui.lastError, kOk);
}

}  // namespace zelm::test
