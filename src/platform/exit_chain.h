#pragma once
// Program termination through a chain of exit handlers. The handlers run, newest first, at a
// normal end (Exit, or exit() from anywhere once armed), on the fatal signals SIGSEGV, SIGBUS,
// SIGFPE and SIGABRT and on SIGTERM, SIGHUP and SIGINT, so that the emergency save runs whenever
// the program ends abnormally. A handler can be put in front and the chain restored to an
// earlier state. Exit codes above 255 reach the shell modulo 256, as exit() gives them.
#include <cstddef>
#include <functional>
#include <vector>

namespace zelm {

struct ExitInfo {
  int exitCode = 0;       // the program's own code (may exceed 255)
  int signal = 0;         // the signal that ends the program, 0 for a normal end
  bool abnormal = false;  // a signal or an abnormal Exit
};

class ExitChain {
 public:
  using Handler = std::function<void(ExitInfo&)>;
  // The state of the chain before a handler was put in front.
  struct Mark {
    std::size_t depth = 0;
  };

  ExitChain() = default;
  ExitChain(const ExitChain&) = delete;
  ExitChain& operator=(const ExitChain&) = delete;
  ~ExitChain();

  Mark PutInFront(Handler handler);
  // Removes every handler put in front since `mark`.
  void Restore(Mark mark);
  std::size_t Size() const { return handlers_.size(); }

  // Makes this chain the process's: installs the signal handlers and the normal-exit hook, and
  // ignores SIGXFSZ so that a write beyond the file-size limit fails with EFBIG. Only one chain
  // can be armed at a time.
  void Arm();
  void Disarm();
  bool Armed() const;

  // Runs the chain once (later calls do nothing), newest handler first; handlers may change
  // info.exitCode.
  void Run(ExitInfo& info);
  // Runs the chain and ends the process with `code` (modulo 256 for the shell).
  [[noreturn]] void Exit(int code, bool abnormal = false);

 private:
  std::vector<Handler> handlers_;
  bool ran_ = false;
};

}  // namespace zelm
