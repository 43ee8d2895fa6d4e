// Saving that survives anything: a save killed after each of its file-system calls, in turn,
// must leave a complete file under the target's name and a complete previous version in the
// backup; two saves to one name do not share a scratch file; long names still save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files/open_text_file.h"
#include "load_save_test_support.h"
#include "platform/files.h"

namespace zelm {
namespace {

using test::ReadAll;
using test::ScratchFilesIn;
using test::TempTree;

namespace fs = std::filesystem;

const std::string kOld = "PROGRAM ALT\r\n";
const std::string kOlder = "PROGRAM AELTER\r\n";
// Larger than one write, so that a kill can also fall between two writes.
const std::string kNew = "PROGRAM NEU\r\n" + std::string(200000, 'n') + "\r\n";

ErrorCode SaveNew(const Files& files, const std::string& target) {
  TextFileWriter file;
  ErrorCode code = file.Create(files, target);
  if (code == kOk) code = file.Write(kNew);
  if (code == kOk) code = file.Close();
  return code;
}

// Runs the save in a child that is killed right after its n-th file-system call; true when
// the save ended before that call (the child exited), false when it was killed.
bool SaveKilledAfter(int n, const std::string& target) {
  const pid_t pid = fork();
  if (pid == 0) {
    Files files;
    int calls = 0;
    files.afterFileCall = [&calls, n] {
      if (++calls == n) raise(SIGKILL);
    };
    _exit(SaveNew(files, target) == kOk ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save itself failed";
    return true;
  }
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  return false;
}

// The names a user sees in a directory listing (scratch files are hidden).
std::vector<std::string> VisibleNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SafeSave, AKillAtEveryStepLeavesACompleteFileAndBackup) {
  struct Case {
    const char* name;
    const char* target;
    bool hasTarget;
    bool hasBackup;
  } cases[] = {
      {"over a file with a backup", "PROG.SMD", true, true},
      {"over a file without a backup", "PROG.SMD", true, false},
      {"a new file", "PROG.SMD", false, false},
      {"over a backup file itself", "PROG.BAK", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int steps = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("killed after call " + std::to_string(n));
      TempTree t;
      if (c.hasTarget) t.Put(c.target, kOld);
      if (c.hasBackup) t.Put("PROG.BAK", kOlder);
      const std::string target = t / c.target;
      const bool finished = SaveKilledAfter(n, target);
      const std::string now = fs::exists(target) ? ReadAll(target) : "(missing)";
      const bool isNew = now == kNew;
      if (c.hasTarget || finished) {
        EXPECT_TRUE(isNew || now == kOld) << "the target holds " << now.size() << " bytes";
      } else {
        EXPECT_TRUE(isNew || now == "(missing)");
      }
      if (std::string(c.target) != "PROG.BAK") {
        const std::string backup = t / "PROG.BAK";
        const std::string kept = fs::exists(backup) ? ReadAll(backup) : "(missing)";
        if (isNew && c.hasTarget) {
          EXPECT_EQ(kept, kOld) << "the new file stands without the old one's backup";
        } else if (c.hasBackup) {
          EXPECT_TRUE(kept == kOlder || kept == kOld);
        } else if (!isNew) {
          EXPECT_TRUE(kept == "(missing)" || kept == kOld);
        }
      }
      for (const std::string& name : VisibleNames(t.path())) {
        EXPECT_TRUE(name == "PROG.SMD" || name == "PROG.BAK")
            << name << ": only programs and backups are seen, never a scratch file";
      }
      // A later save after the kill works and cleans up after itself.
      Files files;
      const std::vector<std::string> left = ScratchFilesIn(t.path());
      EXPECT_EQ(SaveNew(files, target), kOk);
      EXPECT_EQ(ReadAll(target), kNew);
      EXPECT_EQ(ScratchFilesIn(t.path()), left) << "the second save left a scratch file";
      if (finished) {
        EXPECT_TRUE(left.empty()) << "a finished save left a scratch file";
        steps = n - 1;
        break;
      }
      ASSERT_LT(n, 1000) << "the save never ends";
    }
    EXPECT_GT(steps, 5) << "the save made hardly any file-system calls";
    std::cout << c.name << ": killed after each of " << steps << " calls\n";
  }
}

TEST(SafeSave, TwoSavesToOneNameDoNotShareTheirScratchFile) {
  TempTree t;
  t.Put("PROG.SMD", kOld);
  Files files;
  TextFileWriter first, second;
  ASSERT_EQ(first.Create(files, t / "PROG.SMD"), kOk);
  ASSERT_EQ(second.Create(files, t / "PROG.SMD"), kOk);
  ASSERT_EQ(first.Write("PROGRAM EINS\r\n"), kOk);
  ASSERT_EQ(second.Write("PROGRAM ZWEI\r\n"), kOk);
  EXPECT_EQ(first.Close(), kOk);
  EXPECT_EQ(second.Close(), kOk);
  EXPECT_EQ(ReadAll(t / "PROG.SMD"), "PROGRAM ZWEI\r\n");
  EXPECT_EQ(ReadAll(t / "PROG.BAK"), "PROGRAM EINS\r\n");
  EXPECT_TRUE(ScratchFilesIn(t.path()).empty());
}

TEST(SafeSave, NamesUpToTheLongestTheFileSystemTakesAreSaved) {
  for (const std::size_t length : {252u, 255u}) {
    SCOPED_TRACE(length);
    TempTree t;
    const std::string name = std::string(length - 4, 'A') + ".SMD";
    t.Put(name, kOld);
    EXPECT_EQ(SaveNew(Files(), t / name), kOk);
    EXPECT_EQ(ReadAll(t / name), kNew);
    EXPECT_EQ(ReadAll(t / (std::string(length - 4, 'A') + ".BAK")), kOld);
  }
}

}  // namespace
}  // namespace zelm
