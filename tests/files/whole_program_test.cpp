// The zelm program itself, started headless in a temporary directory with a script: saving,
// loading new and added with every question answered, saving before the end; and the
// emergency save when the program is killed, crashes or ends with an error, but not at its
// normal end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/smd_output.h"
#include "files/smd_writer.h"
#include "load_save_test_support.h"

namespace zelm {
namespace {

using test::ClickAt;
using test::ClickRow;
using test::Example;
using test::Fixture;
using test::Program;
using test::ReadAll;
using test::TempTree;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kZelm = std::string(ZELM_PROGRAM_DIR) + "/zelm";

// Points of the 640 × 480 editor screen: the load and save buttons, the load and save
// questions' three buttons, the program-end question's first button, the selector's name field.
const std::string kLoadButton = ClickAt(270, 455);
const std::string kSaveButton = ClickAt(313, 455);
std::string Question(int button) { return ClickAt(224 + 96 * (button - 1), 394); }
const std::string kEndSave = ClickAt(223, 274);
std::string TypedName(const std::string& name) {
  const SelectorRect r = SelectorAreaRect(kSelNameField);
  return ClickAt(184 + r.x + r.width / 2, 140 + r.y + r.height / 2) + "key Ctrl+Y\ntext \"" + name +
         "\"\nkey Enter\nwait 5\n";
}

struct Ended {
  bool exited = false;
  int code = -1;
  int signal = 0;
};

// Runs zelm headless in `dir` (its start directory, with a Zelm.INI that puts the structogram
// files there) playing `script` with the command-line `files`. With killWith, the program is
// sent that signal once it has written "ready.png"; fileSizeLimit limits the files it writes.
Ended RunZelm(const TempTree& dir, const std::string& script, const std::vector<std::string>& files,
              int killWith = 0, rlim_t fileSizeLimit = RLIM_INFINITY) {
  Ended ended;
  if (!fs::exists(kZelm)) {
    ADD_FAILURE() << kZelm << " is not built";
    return ended;
  }
  const std::string program(ZELM_PROGRAM_DIR);
  dir.Put("Zelm.INI",
          "DRIVERS:" + program + "/\r\nFONTS:" + program + "/\r\nSMD:" + dir.dir() + "\r\n");
  dir.Put("script.txt", script);
  std::vector<std::string> words = {kZelm, "--headless", "--script", "script.txt"};
  words.insert(words.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (fileSizeLimit != RLIM_INFINITY) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = fileSizeLimit;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The error-exit handler's text-mode lines go to a file, not into the test's output.
    if (!freopen("console.txt", "w", stdout) || !freopen("errors.txt", "w", stderr)) _exit(121);
    execv(argv[0], argv.data());
    _exit(122);
  }
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return ended;
  }
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  bool killed = false;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "zelm did not end in time";
      return ended;
    }
    if (killWith != 0 && !killed && fs::exists(dir.path() / "ready.png")) {
      // The picture is written from the main loop's wait: the program is running and idle.
      std::this_thread::sleep_for(100ms);
      kill(pid, killWith);
      killed = true;
    }
    std::this_thread::sleep_for(5ms);
  }
  ended.exited = WIFEXITED(status);
  if (ended.exited) ended.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

std::string ActiveOnly(Program& p) {
  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  WriteActive(writer, p.stack.active);
  return out.Bytes();
}

TEST(WholeProgram, SavesAndLoadsNewAndAddedAnsweringEveryQuestion) {
  TempTree t;
  t.Put("SORTIER.SMD", Example("SORTIER.SMD"));
  t.Put("GGT.SMD", Example("GGT.SMD"));
  Program sortier;
  ASSERT_EQ(sortier.LoadNew(Example("SORTIER.SMD")), kOk);
  Program combined;
  ASSERT_EQ(combined.LoadNew(Example("GGT.SMD")), kOk);
  ASSERT_EQ(combined.Read(ActiveOnly(sortier), false), kOk);

  // Rows of the load selector once KOPIE.SMD exists: "..", GGT, KOPIE, SORTIER.
  const std::string script =
      "wait 5\n"
      // Everything into a new file KOPIE.SMD.
      + kSaveButton + Question(1) + TypedName("KOPIE") +
      // Only the active structogram into it again: the offered name, Ja to overwriting.
      kSaveButton + Question(2) + "key Enter\nwait 5\nkey Enter\nwait 5\n" +
      // GGT new (nothing unsaved: no question), then KOPIE added (its one structogram).
      kLoadButton + Question(1) + ClickRow(2) + kLoadButton + Question(2) + ClickRow(3) +
      // The end asks about the unsaved addition: saved as ENDE.SMD, then the program ends.
      "key Alt+X\nwait 5\n" + kEndSave + TypedName("ENDE") + "wait 20\n";
  const Ended e = RunZelm(t, script, {"SORTIER"});
  EXPECT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0) << ReadAll(t / "errors.txt");

  EXPECT_EQ(ReadAll(t / "KOPIE.BAK"), Example("SORTIER.SMD"));
  EXPECT_EQ(ReadAll(t / "KOPIE.SMD"), ActiveOnly(sortier));
  EXPECT_EQ(ReadAll(t / "ENDE.SMD"), combined.Write());
  EXPECT_EQ(ReadAll(t / "SORTIER.SMD"), Example("SORTIER.SMD"));
  EXPECT_FALSE(fs::exists(t.path() / "zelmtemp.$$$")) << "the normal end saves nothing else";
}

TEST(WholeProgram, AnAbnormalEndSavesEveryStructogramAndTheNormalEndDoesNot) {
  // SORTIER from the command line and GGT added: the emergency file must hold both.
  Program expected;
  ASSERT_EQ(expected.LoadNew(Example("SORTIER.SMD")), kOk);
  ASSERT_EQ(expected.Read(Example("GGT.SMD"), false), kOk);
  const std::string added = "wait 5\n" + kLoadButton + Question(2) + ClickRow(2);
  const std::string running = added + "screenshot ready.png\nwait 2000000000\n";
  struct Case {
    const char* name;
    std::string script;
    int killWith;
    int signal;  // how the program ended: by this signal, or with exitCode
    int exitCode;
    bool saved;
  } cases[] = {
      {"SIGTERM", running, SIGTERM, SIGTERM, 0, true},
      {"SIGSEGV", running, SIGSEGV, SIGSEGV, 0, true},
      {"SIGHUP", running, SIGHUP, SIGHUP, 0, true},
      {"a crash inside", added + "signal SEGV\nwait 10\n", 0, SIGSEGV, 0, true},
      {"an error exit", added + "wait 10\n", 0, 0, 3, true},
      {"the normal end", added + "key Alt+E\nwait 10\n", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree t;
    t.Put("SORTIER.SMD", Example("SORTIER.SMD"));
    t.Put("GGT.SMD", Example("GGT.SMD"));
    const Ended e = RunZelm(t, c.script, {"SORTIER"}, c.killWith);
    EXPECT_EQ(e.signal, c.signal);
    if (c.signal == 0) {
      EXPECT_TRUE(e.exited);
      EXPECT_EQ(e.code, c.exitCode);
    }
    const fs::path emergency = t.path() / "zelmtemp.$$$";
    EXPECT_EQ(fs::exists(emergency), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadAll(emergency.string()), expected.Write());
    }
  }
}

// An example, and a file with UNDEFINEDs between boxes and in columns of nothing else, which
// comes back byte for byte.
TEST(WholeProgram, AFileFromTheCommandLineIsSavedBackWhereItCameFrom) {
  for (const std::string& original : {Example("SORTIER.SMD"), Fixture("undefined_boxes.SMD")}) {
    ASSERT_FALSE(original.empty());
    TempTree t;
    t.Put("woanders/PROG.SMD", original);
    Program expected;
    ASSERT_EQ(expected.LoadNew(original), kOk);
    // Save all under the offered name, Ja to overwriting, then the normal end.
    const std::string script = "wait 5\n" + kSaveButton + Question(1) +
                               "key Enter\nwait 5\nkey Enter\nwait 5\nkey Alt+E\nwait 10\n";
    const Ended e = RunZelm(t, script, {"woanders/PROG.SMD"});
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0) << ReadAll(t / "errors.txt");
    EXPECT_EQ(ReadAll(t / "woanders/PROG.BAK"), original);
    EXPECT_EQ(ReadAll(t / "woanders/PROG.SMD"), expected.Write());
    EXPECT_EQ(ReadAll(t / "woanders/PROG.SMD"), original) << "a box was lost or changed";
    EXPECT_FALSE(fs::exists(t.path() / "PROG.SMD")) << "saved into the SMD directory instead";
  }
}

TEST(WholeProgram, AFileSizeLimitFailsTheSaveButNotTheProgram) {
  TempTree t;
  t.Put("SORTIER.SMD", Example("SORTIER.SMD"));
  ASSERT_GT(Example("SORTIER.SMD").size(), 600u);
  // Everything into KOPIE.SMD, which cannot grow that far; the error box; the normal end.
  const std::string script = "wait 5\n" + kSaveButton + Question(1) + TypedName("kopie") +
                             "key Enter\nwait 5\nkey Alt+E\nwait 10\n";
  const Ended e = RunZelm(t, script, {"SORTIER"}, 0, 600);
  EXPECT_EQ(e.signal, 0) << "killed by the size limit";
  EXPECT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_FALSE(fs::exists(t.path() / "KOPIE.SMD"));
  EXPECT_FALSE(fs::exists(t.path() / "zelmtemp.$$$"));
  EXPECT_TRUE(test::ScratchFilesIn(t.path()).empty());
}

TEST(WholeProgram, APipeOrADeviceOnTheCommandLineIsRefusedAtOnce) {
  TempTree t;
  ASSERT_EQ(mkfifo((t.path() / "ROHR.SMD").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", t.path() / "NULLEN.SMD");
  // Each file's error box, then the normal end.
  const std::string script = "wait 5\nkey Enter\nwait 5\nkey Enter\nwait 5\nkey Alt+E\nwait 10\n";
  const Ended e = RunZelm(t, script, {"ROHR", "NULLEN"});
  EXPECT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0) << ReadAll(t / "errors.txt");
}

}  // namespace
}  // namespace zelm
