// The exit-handler chain and the process hooks that run it: atexit for a normal end and
// sigaction for the fatal and terminating signals. A signal handler has to find the chain, so the
// armed chain is the one process-wide pointer; the handlers run on an alternate stack so that a
// stack overflow still reaches them.
#include "platform/exit_chain.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace zelm {
namespace {

constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGTERM, SIGHUP, SIGINT};

// The process's armed chain; set by Arm, read by the signal and exit hooks.
std::atomic<ExitChain*> gArmed{nullptr};
std::atomic<bool> gAtExitRegistered{false};
std::vector<char> gAltStack;

bool IsFatal(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGABRT; }

void OnSignal(int sig) {
  // A second signal while the chain runs (a handler that crashes) ends the process at once.
  ExitChain* chain = gArmed.exchange(nullptr);
  if (chain != nullptr) {
    ExitInfo info;
    info.signal = sig;
    info.abnormal = true;
    info.exitCode = 128 + sig;
    chain->Run(info);
  }
  // Die of the same signal, so that the parent sees how the program ended.
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  if (IsFatal(sig)) _exit(128 + sig);
}

void OnExit() {
  ExitChain* chain = gArmed.exchange(nullptr);
  if (chain == nullptr) return;
  ExitInfo info;
  chain->Run(info);
}

}  // namespace

ExitChain::~ExitChain() { Disarm(); }

ExitChain::Mark ExitChain::PutInFront(Handler handler) {
  Mark mark{handlers_.size()};
  handlers_.push_back(std::move(handler));
  return mark;
}

void ExitChain::Restore(Mark mark) {
  if (mark.depth < handlers_.size()) handlers_.resize(mark.depth);
}

void ExitChain::Arm() {
  ExitChain* expected = nullptr;
  const bool ok = gArmed.compare_exchange_strong(expected, this) || expected == this;
  assert(ok && "only one exit chain can be armed");
  if (!ok) return;
  if (!gAtExitRegistered.exchange(true)) std::atexit(OnExit);
  if (gAltStack.empty()) {
    gAltStack.resize(std::size_t(SIGSTKSZ) * 4);
    stack_t ss{};
    ss.ss_sp = gAltStack.data();
    ss.ss_size = gAltStack.size();
    sigaltstack(&ss, nullptr);
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_ONSTACK;
  for (int sig : kCaughtSignals) sigaction(sig, &sa, nullptr);
  // A file-size limit reached while saving must fail the write with its error, not end the
  // program without its emergency save.
  signal(SIGXFSZ, SIG_IGN);
}

void ExitChain::Disarm() {
  ExitChain* self = this;
  if (!gArmed.compare_exchange_strong(self, nullptr)) return;
  for (int sig : kCaughtSignals) signal(sig, SIG_DFL);
}

bool ExitChain::Armed() const { return gArmed.load() == this; }

void ExitChain::Run(ExitInfo& info) {
  if (ran_) return;
  ran_ = true;
  // Newest first; a handler may put nothing new in front while the chain runs.
  for (std::size_t i = handlers_.size(); i-- > 0;) {
    Handler h = handlers_[i];
    if (h) h(info);
  }
}

void ExitChain::Exit(int code, bool abnormal) {
  ExitInfo info;
  info.exitCode = code;
  info.abnormal = abnormal;
  // Disarmed first, so the atexit hook does not run the chain a second time.
  if (Armed()) {
    gArmed.store(nullptr);
    for (int sig : kCaughtSignals) signal(sig, SIG_DFL);
  }
  Run(info);
  std::exit(info.exitCode & 0xFF);
}

}  // namespace zelm
