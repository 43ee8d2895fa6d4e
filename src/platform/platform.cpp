// The Platform aggregate: wiring of its pieces and the delivery of input events. Scripted events
// come strictly in order, each at the earliest when its tick has come and at most one per
// query of its kind; window events are delivered the same way but without times, and keys go
// straight to the keyboard buffer.
#include "platform/platform.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>

namespace zelm {
namespace {

constexpr int kIdleWaitMs = 20;                         // the window's wait per Idle
constexpr std::uint64_t kPumpIntervalNs = 2000000;      // window events from a query, at most
constexpr std::uint64_t kPresentIntervalNs = 20000000;  // picture refresh from a query, at most

bool IsMouseEvent(const ScriptEvent& e) {
  return e.type == ScriptEvent::Type::kMove || e.type == ScriptEvent::Type::kPress ||
         e.type == ScriptEvent::Type::kRelease;
}

bool IsCommand(const ScriptEvent& e) {
  return e.type == ScriptEvent::Type::kScreenshot || e.type == ScriptEvent::Type::kSignal ||
         e.type == ScriptEvent::Type::kHold;
}

}  // namespace

Platform::Platform(std::unique_ptr<Clock> clockArg, std::unique_ptr<Display> displayArg)
    : clock(*clockArg),
      display(*displayArg),
      speaker(*clockArg),
      ownedClock_(std::move(clockArg)),
      ownedDisplay_(std::move(displayArg)) {
  graphics.AttachPointer(&mouse);
  mouse.AttachPump(this);
  keyboard.AttachPump(this);
  mouse.SetScreenSize(graphics.Width(), graphics.Height());
}

Platform::~Platform() = default;

GraphError Platform::InitGraph(int& driver, int& mode, std::string_view driverPath) {
  const GraphError e = graphics.InitGraph(driver, mode, driverPath, files);
  if (e == kGrOk) mouse.SetScreenSize(graphics.Width(), graphics.Height());
  return e;
}

void Platform::OpenMode(const GraphicsMode& mode) {
  graphics.OpenMode(mode);
  mouse.SetScreenSize(graphics.Width(), graphics.Height());
}

void Platform::SetScript(Script script) {
  const std::uint32_t now = clock.Ticks();
  script_.clear();
  for (ScriptEvent& e : script.events) {
    e.tick += now;
    script_.push_back(std::move(e));
  }
  scriptEnd_ = script.endTick + now;
  scripted_ = true;
  headStale_ = false;
  exhaustedAnswers_ = 0;
}

bool Platform::ScriptExhausted() const {
  return scripted_ && script_.empty() && clock.Ticks() >= scriptEnd_;
}

void Platform::Apply(const ScriptEvent& e) {
  switch (e.type) {
    case ScriptEvent::Type::kMove:
      mouse.InjectMove(e.x, e.y);
      break;
    case ScriptEvent::Type::kPress:
      mouse.InjectButton(e.button, true);
      break;
    case ScriptEvent::Type::kRelease:
      mouse.InjectButton(e.button, false);
      break;
    case ScriptEvent::Type::kKey:
      keyboard.Push(e.key);
      keyboard.SetShiftFlags(e.shiftFlags);
      break;
    case ScriptEvent::Type::kHold:
      keyboard.SetShiftFlags(e.shiftFlags);
      break;
    case ScriptEvent::Type::kScreenshot:
    case ScriptEvent::Type::kSignal:
      break;
  }
}

bool Platform::DeliverScripted(InputKind kind, bool anyKind) {
  if (script_.empty()) return false;
  const ScriptEvent& head = script_.front();
  if (head.tick > clock.Ticks() || IsCommand(head)) return false;
  const bool wanted = IsMouseEvent(head) ? kind == InputKind::kMouse : kind == InputKind::kKeyboard;
  if (!wanted && !anyKind) return false;
  // A scripted key waits in the script while the buffer is full instead of being dropped: the
  // reads of one key can poll several times, which would otherwise fill the buffer and lose keys.
  if (head.type == ScriptEvent::Type::kKey && keyboard.Full()) return false;
  Apply(head);
  script_.pop_front();
  headStale_ = false;
  return true;
}

void Platform::DeliverWindow(InputKind kind) {
  // Keys stay queued while the buffer is full, so typing ahead of a busy program loses nothing.
  while (!window_.keys.empty() && !keyboard.Full()) {
    keyboard.Push(window_.keys.front());
    window_.keys.pop_front();
  }
  if (window_.shiftFlagsChanged) {
    keyboard.SetShiftFlags(window_.shiftFlags);
    window_.shiftFlagsChanged = false;
  }
  if (kind == InputKind::kMouse && !window_.mouse.empty()) {
    Apply(window_.mouse.front());
    window_.mouse.pop_front();
    headStale_ = false;
  }
}

void Platform::PumpWindow(bool force) {
  const std::uint64_t now = clock.Nanoseconds();
  if (force || !pumpedOnce_ || now - lastPumpNs_ >= kPumpIntervalNs) {
    display.PumpEvents(graphics, window_);
    lastPumpNs_ = now;
    pumpedOnce_ = true;
  }
  if (force || now - lastPresentNs_ >= kPresentIntervalNs) {
    display.Refresh(graphics, mouse);
    lastPresentNs_ = now;
  }
}

void Platform::PollInput(InputKind kind) {
  if (scripted_) {
    DeliverScripted(kind, false);
    return;
  }
  PumpWindow(false);
  DeliverWindow(kind);
}

void Platform::Present() {
  display.Refresh(graphics, mouse);
  lastPresentNs_ = clock.Nanoseconds();
}

void Platform::WarpPointer(int x, int y) {
  if (!scripted_) display.WarpPointer(x, y);
}

void Platform::RunDueCommands() {
  while (!script_.empty() && IsCommand(script_.front()) && script_.front().tick <= clock.Ticks()) {
    const ScriptEvent e = script_.front();
    script_.pop_front();
    headStale_ = false;
    if (e.type == ScriptEvent::Type::kScreenshot) {
      if (display.WriteScreenshot(e.path, graphics, mouse) != kOk)
        std::fprintf(stderr, "zelm: script line %d: cannot write %s\n", e.line, e.path.c_str());
    } else if (e.type == ScriptEvent::Type::kHold) {
      Apply(e);
    } else {
      raise(e.signal);
    }
  }
}

void Platform::IdleScripted() {
  RunDueCommands();
  const std::uint32_t now = clock.Ticks();
  if (!script_.empty()) {
    const ScriptEvent& head = script_.front();
    if (head.tick > now) {
      // Nothing can happen before the next event: go there at once.
      if (auto* v = dynamic_cast<VirtualClock*>(&clock))
        v->JumpToTick(head.tick);
      else
        clock.Delay(kIdleWaitMs);
      headStale_ = false;
    } else if (headStale_) {
      // Due since the last Idle and nobody asked for its kind: deliver it so later events are
      // not held up behind it. A key that cannot enter the full buffer waits, but time goes on,
      // or a program that waits for a tick without reading keys would spin for ever.
      if (!DeliverScripted(InputKind::kMouse, true)) {
        if (auto* v = dynamic_cast<VirtualClock*>(&clock))
          v->AdvanceTicks(1);
        else
          clock.Delay(kIdleWaitMs);
      }
    } else {
      headStale_ = true;
    }
    return;
  }
  if (now < scriptEnd_) {
    if (auto* v = dynamic_cast<VirtualClock*>(&clock))
      v->AdvanceTicks(1);
    else
      clock.Delay(kIdleWaitMs);
    return;
  }
  // The script is exhausted: answer the wait with Enter, and end a run that keeps waiting.
  if (exhaustedAnswers_ >= kMaxExhaustedAnswers) {
    std::fprintf(stderr, "zelm: the input script ended and the program kept waiting\n");
    exitChain.Exit(kExhaustedExitCode, true);
  }
  ++exhaustedAnswers_;
  keyboard.Push(KeyStroke{13, kScanEnter});
  if (auto* v = dynamic_cast<VirtualClock*>(&clock)) v->AdvanceTicks(1);
}

void Platform::IdleWindow() {
  display.Refresh(graphics, mouse);
  lastPresentNs_ = clock.Nanoseconds();
  // Keys held back by a full buffer are no reason not to wait.
  if (window_.mouse.empty() && (window_.keys.empty() || keyboard.Full()))
    display.WaitForEvent(kIdleWaitMs);
  PumpWindow(true);
  if (!window_.mouse.empty()) {
    if (headStale_) {
      DeliverWindow(InputKind::kMouse);
    } else {
      headStale_ = true;
    }
  }
}

void Platform::Idle() {
  if (scripted_)
    IdleScripted();
  else
    IdleWindow();
}

std::unique_ptr<Platform> MakeHeadlessPlatform(std::optional<Script> script,
                                               std::optional<GraphicsMode> mode) {
  auto platform = std::make_unique<Platform>(std::make_unique<VirtualClock>(),
                                             std::make_unique<HeadlessDisplay>());
  platform->SetScript(script ? std::move(*script) : Script{});
  if (mode) platform->OpenMode(*mode);
  return platform;
}

std::unique_ptr<Platform> MakeSdlPlatform(std::string& error) {
  auto display = MakeSdlDisplay(error);
  if (!display) return nullptr;
  auto platform = std::make_unique<Platform>(std::make_unique<RealClock>(), std::move(display));
  platform->speaker.SetOutput(MakeSdlSoundOutput());
  return platform;
}

}  // namespace zelm
