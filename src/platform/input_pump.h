#pragma once
// The link from the mouse and keyboard to whatever feeds them (the SDL window or the headless
// script). Every query of the mouse or the keyboard first asks the pump for new input of its
// kind; polling loops call Idle after an iteration that found nothing new.
namespace zelm {

enum class InputKind { kMouse, kKeyboard };

class InputPump {
 public:
  virtual ~InputPump() = default;
  // Never blocks: makes at most one pending event of `kind` visible.
  virtual void PollInput(InputKind kind) = 0;
  // The program has nothing to do: refresh the picture, wait a little (or advance the virtual
  // clock), answer an exhausted script.
  virtual void Idle() = 0;
  // The program moved the pointer (mouse function 4); the window moves the system pointer too.
  virtual void WarpPointer(int x, int y) = 0;
};

}  // namespace zelm
