// The exit chain in child processes: the handlers run, newest first, at a normal end, when the
// child is sent SIGTERM, SIGHUP or SIGINT, and when it crashes; the child still ends the way it
// would have ended without them.
#include "platform/exit_chain.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zelm {
namespace {

enum class Ending {
  kExit,
  kExitLarge,
  kLibraryExit,
  kSigTerm,
  kSigHup,
  kSigInt,
  kSegv,
  kFpe,
  kAbort
};

struct ChildResult {
  std::string output;  // what the handlers wrote
  int status = 0;
};

// Runs a child with two handlers (the second restored away again, a third in front), lets it end
// as `how` says, and collects what the handlers wrote to a pipe.
ChildResult RunChild(Ending how) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    close(ready[0]);
    const int out = fds[1];
    ExitChain chain;
    chain.PutInFront([out](ExitInfo& info) {
      const std::string s =
          "error-exit:" + std::to_string(info.exitCode) + ":" + std::to_string(info.signal) + ";";
      (void)!write(out, s.data(), s.size());
    });
    const ExitChain::Mark mark =
        chain.PutInFront([out](ExitInfo&) { (void)!write(out, "removed;", 8); });
    chain.Restore(mark);
    chain.PutInFront([out](ExitInfo&) { (void)!write(out, "emergency-save;", 15); });
    chain.Arm();
    (void)!write(ready[1], "r", 1);
    switch (how) {
      case Ending::kExit:
        chain.Exit(0);
      case Ending::kExitLarge:
        chain.Exit(991, true);
      case Ending::kLibraryExit:
        std::exit(7);
      case Ending::kSegv: {
        // A real memory fault: a write to a page that allows no access.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
        break;
      }
      case Ending::kFpe:
        // What an arithmetic fault delivers (a real division by zero is caught earlier by the
        // sanitizer builds).
        raise(SIGFPE);
        break;
      case Ending::kAbort:
        std::abort();
      default:
        for (;;) pause();  // the parent sends the signal
    }
    _exit(99);
  }
  close(fds[1]);
  close(ready[1]);
  char c;
  EXPECT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  if (how == Ending::kSigTerm) kill(pid, SIGTERM);
  if (how == Ending::kSigHup) kill(pid, SIGHUP);
  if (how == Ending::kSigInt) kill(pid, SIGINT);
  ChildResult r;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, std::size_t(n));
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

TEST(ExitChain, HandlersRunAtEveryEndNewestFirst) {
  struct Case {
    const char* name;
    Ending how;
    int exitCode;  // -1: killed by `signal`
    int signal;
    std::string output;
  } cases[] = {
      {"normal end", Ending::kExit, 0, 0, "emergency-save;error-exit:0:0;"},
      {"code above 255 reaches the shell modulo 256", Ending::kExitLarge, 991 % 256, 0,
       "emergency-save;error-exit:991:0;"},
      {"exit() from anywhere", Ending::kLibraryExit, 7, 0, "emergency-save;error-exit:0:0;"},
      {"SIGTERM", Ending::kSigTerm, -1, SIGTERM, "emergency-save;error-exit:143:15;"},
      {"SIGHUP", Ending::kSigHup, -1, SIGHUP, "emergency-save;error-exit:129:1;"},
      {"SIGINT", Ending::kSigInt, -1, SIGINT, "emergency-save;error-exit:130:2;"},
      {"crash", Ending::kSegv, -1, SIGSEGV, "emergency-save;error-exit:139:11;"},
      {"arithmetic fault", Ending::kFpe, -1, SIGFPE, "emergency-save;error-exit:136:8;"},
      {"abort", Ending::kAbort, -1, SIGABRT, "emergency-save;error-exit:134:6;"},
  };
  for (const Case& c : cases) {
    const ChildResult r = RunChild(c.how);
    EXPECT_EQ(r.output, c.output) << c.name;
    if (c.exitCode >= 0) {
      ASSERT_TRUE(WIFEXITED(r.status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << c.name;
    } else {
      ASSERT_TRUE(WIFSIGNALED(r.status)) << c.name;
      EXPECT_EQ(WTERMSIG(r.status), c.signal) << c.name;
    }
  }
}

TEST(ExitChain, RunsOnceAndRestoreDropsLaterHandlers) {
  ExitChain chain;
  std::string log;
  chain.PutInFront([&log](ExitInfo&) { log += "a"; });
  const ExitChain::Mark m = chain.PutInFront([&log](ExitInfo&) { log += "b"; });
  chain.PutInFront([&log](ExitInfo& info) {
    log += "c";
    info.exitCode = 5;
  });
  EXPECT_EQ(chain.Size(), 3u);
  chain.Restore(m);
  EXPECT_EQ(chain.Size(), 1u);
  chain.PutInFront([&log](ExitInfo& info) { log += std::to_string(info.exitCode); });
  ExitInfo info{2, 0, false};
  chain.Run(info);
  chain.Run(info);
  EXPECT_EQ(log, "2a");
  EXPECT_FALSE(chain.Armed());
}

}  // namespace
}  // namespace zelm
