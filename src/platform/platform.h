#pragma once
// The replacement for the PC: one object that owns the graphics framebuffer, mouse, keyboard,
// clock, display, speaker, files, exit chain, printer ports and BIOS data, and connects them.
// MakeHeadlessPlatform gives a virtual clock and, optionally, a script of input events;
// MakeSdlPlatform a window and the real clock.
//
// Input: every mouse or keyboard query makes at most one waiting event of its kind visible, and a
// scripted event only once its time has come. Idle() is what polling loops call when an iteration
// found nothing new: it refreshes the window and blocks a few milliseconds (SDL), or moves the
// virtual clock to the next scripted event (one tick when none is left). When the script is
// exhausted each Idle answers with Enter, and after kMaxExhaustedAnswers answers the program ends
// with exit code 3 through the exit chain.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/exit_chain.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input_pump.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer_ports.h"
#include "platform/script.h"
#include "platform/speaker.h"

namespace zelm {

inline constexpr int kMaxExhaustedAnswers = 1000;
inline constexpr int kExhaustedExitCode = 3;

class Platform final : public InputPump {
 public:
  Platform(std::unique_ptr<Clock> clock, std::unique_ptr<Display> display);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() override;

  // Owned pieces; references stay valid for the platform's lifetime.
  Graphics graphics;
  Mouse mouse;
  Keyboard keyboard;
  Clock& clock;
  Display& display;
  Speaker speaker;
  Files files;
  ExitChain exitChain;
  PrinterPorts printerPorts;
  BiosData bios;

  // Opens a graphics mode through the driver files (the pointer's screen size follows).
  GraphError InitGraph(int& driver, int& mode, std::string_view driverPath);
  // Opens a mode without any file.
  void OpenMode(const GraphicsMode& mode);

  // The events still to come, their ticks counted from now; delivered as described above. A
  // headless platform starts with an empty script.
  void SetScript(Script script);
  bool ScriptExhausted() const;
  int ExhaustedAnswers() const { return exhaustedAnswers_; }

  void PollInput(InputKind kind) override;
  void Idle() override;
  void WarpPointer(int x, int y) override;
  // Refreshes the window now if the picture changed.
  void Present();

 private:
  bool DeliverScripted(InputKind kind, bool anyKind);
  void DeliverWindow(InputKind kind);
  void Apply(const ScriptEvent& event);
  void RunDueCommands();
  void PumpWindow(bool force);
  void IdleScripted();
  void IdleWindow();

  std::unique_ptr<Clock> ownedClock_;
  std::unique_ptr<Display> ownedDisplay_;
  std::deque<ScriptEvent> script_;
  WindowInput window_;
  bool scripted_ = false;
  std::uint32_t scriptEnd_ = 0;
  int exhaustedAnswers_ = 0;
  // The head event was already due at the last Idle and nobody took it.
  bool headStale_ = false;
  std::uint64_t lastPumpNs_ = 0;
  std::uint64_t lastPresentNs_ = 0;
  bool pumpedOnce_ = false;
};

// Headless platform with a virtual clock; with `mode`, graphics is already open in it.
std::unique_ptr<Platform> MakeHeadlessPlatform(std::optional<Script> script = std::nullopt,
                                               std::optional<GraphicsMode> mode = std::nullopt);
// Window platform with the real clock; nullptr (and `error`) when no window can be opened.
std::unique_ptr<Platform> MakeSdlPlatform(std::string& error);

}  // namespace zelm
