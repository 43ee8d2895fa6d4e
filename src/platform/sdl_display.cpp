// The SDL2 back end: the window (scaled by whole factors only, nearest neighbour, centred on the
// backdrop colour when the window is larger, tall-pixel modes stretched by the nearest whole
// vertical factor, the system cursor hidden because the pointer is drawn into the picture), its
// input events translated to PC codes, and the speaker's square wave.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"

namespace zelm {
namespace {

// The keypad's Enter counts as the main one. A key without an entry gives nullopt, which sends
// KeyDown on to its character handling.
std::optional<NamedKey> NamedKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return NamedKey::kEnter;
    case SDLK_ESCAPE:
      return NamedKey::kEsc;
    case SDLK_TAB:
      return NamedKey::kTab;
    case SDLK_BACKSPACE:
      return NamedKey::kBackspace;
    case SDLK_UP:
      return NamedKey::kUp;
    case SDLK_DOWN:
      return NamedKey::kDown;
    case SDLK_LEFT:
      return NamedKey::kLeft;
    case SDLK_RIGHT:
      return NamedKey::kRight;
    case SDLK_HOME:
      return NamedKey::kHome;
    case SDLK_END:
      return NamedKey::kEnd;
    case SDLK_PAGEUP:
      return NamedKey::kPgUp;
    case SDLK_PAGEDOWN:
      return NamedKey::kPgDn;
    case SDLK_INSERT:
      return NamedKey::kIns;
    case SDLK_DELETE:
      return NamedKey::kDel;
    case SDLK_F1:
      return NamedKey::kF1;
    case SDLK_F2:
      return NamedKey::kF2;
    case SDLK_F3:
      return NamedKey::kF3;
    case SDLK_F4:
      return NamedKey::kF4;
    case SDLK_F5:
      return NamedKey::kF5;
    case SDLK_F6:
      return NamedKey::kF6;
    case SDLK_F7:
      return NamedKey::kF7;
    case SDLK_F8:
      return NamedKey::kF8;
    case SDLK_F9:
      return NamedKey::kF9;
    case SDLK_F10:
      return NamedKey::kF10;
    case SDLK_F11:
      return NamedKey::kF11;
    case SDLK_F12:
      return NamedKey::kF12;
    default:
      return std::nullopt;
  }
}

// The two Shift keys have separate flags and either Ctrl key sets the same one. The right Alt key
// is left out, as in KeyDown.
std::uint8_t ShiftFlagsOf(SDL_Keymod m) {
  std::uint8_t f = 0;
  if (m & KMOD_RSHIFT) f |= kShiftRight;
  if (m & KMOD_LSHIFT) f |= kShiftLeft;
  if (m & KMOD_CTRL) f |= kShiftCtrl;
  if (m & KMOD_LALT) f |= kShiftAlt;
  if (m & KMOD_NUM) f |= kShiftNumLock;
  if (m & KMOD_CAPS) f |= kShiftCapsLock;
  return f;
}

// Refresh draws the picture only when a version number or dirty_ says that something changed, and
// calls Resize when the mode differs from the one the texture was made for. PumpEvents goes the
// other way: it turns window coordinates back into screen pixels and keys into PC codes. Open must
// succeed before the other methods are used.
class SdlDisplay final : public Display {
 public:
  ~SdlDisplay() override {
    // Inner objects go first: the texture belongs to the renderer and the renderer to the window.
    // After a failed Open some of them are still null.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A mask of 0 means that no subsystem is left. While the sound output still holds audio, the
    // final SDL_Quit is left to its destructor.
    if (SDL_WasInit(0) == 0) SDL_Quit();  // also releases what SDL holds outside its subsystems
  }

  bool Open(std::string& error) {
    // "0" selects nearest-neighbour scaling. The hint is read when a texture is created, so it has
    // to be set before Resize runs.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SIGINT and SIGTERM belong to the exit chain, not to SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow("Zelm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // Makes SDL send SDL_TEXTINPUT, the source of the plain printable characters that KeyDown
    // passes over.
    SDL_StartTextInput();
    return true;
  }

  bool IsHeadless() const override { return false; }

  void Refresh(const Graphics& graphics, const Mouse& mouse) override {
    const int w = graphics.Width(), h = graphics.Height();
    // width_ starts at 0, so the first picture comes through here and gets its texture.
    if (w != width_ || h != height_ || graphics.Mode().aspectX != aspectX_) Resize(graphics);
    // Composing and uploading the picture is the costly part, so an unchanged picture returns
    // here. dirty_ covers what the version numbers cannot show, such as an uncovered window.
    if (!dirty_ && graphics.Version() == graphicsVersion_ && mouse.Version() == mouseVersion_)
      return;
    graphicsVersion_ = graphics.Version();
    mouseVersion_ = mouse.Version();
    dirty_ = false;
    const RgbImage picture = ComposeScreen(graphics, mouse);
    // The last argument is the length of a row in bytes: 640 pixels give 2560.
    SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), w * int(sizeof(std::uint32_t)));
    // The colour number goes through the palette and then the EGA colour table, so a palette
    // change also recolours the margins around the picture.
    const std::uint32_t backdrop = kEgaColours[graphics.Palette()[BackdropColour()]];
    SDL_SetRenderDrawColor(renderer_, Uint8(backdrop >> 16), Uint8(backdrop >> 8), Uint8(backdrop),
                           255);
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const PictureRect r = FitPicture(width_, height_, shownHeight_, ow, oh);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  void PumpEvents(const Graphics& graphics, WindowInput& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          input.keys.push_back(KeyStroke{0, 45});  // closing the window is Alt+X
          break;
        case SDL_WINDOWEVENT:
          // The window's content has to be drawn again although neither the graphics nor the mouse
          // changed.
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            dirty_ = true;
          break;
        case SDL_MOUSEMOTION:
          PushPosition(graphics, e.motion.x, e.motion.y, input);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const std::uint8_t b = e.button.button == SDL_BUTTON_LEFT     ? kButtonLeft
                                 : e.button.button == SDL_BUTTON_RIGHT  ? kButtonRight
                                 : e.button.button == SDL_BUTTON_MIDDLE ? kButtonMiddle
                                                                        : 0;
          if (b == 0) break;
          // The position goes in before the button, so a click counts where it happened even when
          // no motion event came first.
          PushPosition(graphics, e.button.x, e.button.y, input);
          input.PushButton(b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_MOUSEWHEEL: {
          // A flipped wheel reports its movement with the opposite sign; multiplying by -1
          // restores it, so -1 becomes 1.
          const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
          const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
          if (auto key = WheelKey(sign * e.wheel.x, sign * e.wheel.y, shift))
            input.keys.push_back(*key);
          break;
        }
        case SDL_KEYDOWN:
          KeyDown(e.key.keysym, input);
          break;
        case SDL_TEXTINPUT:
          // KeyDown already delivered this key as a Ctrl or Alt combination. One text event is
          // dropped, then text counts again.
          if (skipText_) {
            skipText_ = false;
            break;
          }
          for (const KeyStroke& k : TextToKeys(e.text.text)) input.keys.push_back(k);
          break;
        default:
          break;
      }
    }
    // Read after the queue is drained, so it matches the last key event; the changed mark is set
    // only on a real difference.
    const std::uint8_t flags = ShiftFlagsOf(SDL_GetModState());
    if (flags != input.shiftFlags) {
      input.shiftFlags = flags;
      input.shiftFlagsChanged = true;
    }
  }

  // With a null event pointer SDL leaves the event in the queue, where PumpEvents finds it.
  void WaitForEvent(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }

  void WarpPointer(int x, int y) override {
    // A pointer outside this window is left alone, and before the first Resize the sizes would be
    // zero divisors below.
    if (SDL_GetMouseFocus() != window_ || width_ == 0 || height_ == 0) return;
    const PictureRect r = PictureInWindow();
    // Aims at the middle of the pixel. With a picture 640 wide at 0 and a width of 320, x = 10
    // gives 21 * 640 / 640 = 21, which PushPosition maps back to 10.
    SDL_WarpMouseInWindow(window_, r.x + (2 * x + 1) * r.w / (2 * width_),
                          r.y + (2 * y + 1) * r.h / (2 * height_));
  }

 protected:
  void TitleChanged() override { SDL_SetWindowTitle(window_, Title().c_str()); }

 private:
  void Resize(const Graphics& graphics) {
    width_ = graphics.Width();
    height_ = graphics.Height();
    aspectX_ = graphics.Mode().aspectX;
    shownHeight_ = DisplayHeight(width_, height_, aspectX_);
    SDL_DisplayMode desktop{};
    // Assumed desktop size when SDL cannot tell the real one.
    int dw = 1920, dh = 1080;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      dw = desktop.w;
      dh = desktop.h;
    }
    const char* override = std::getenv("ZELM_SCALE");
    int scale = ChooseScale(width_, shownHeight_, dw, dh, override);
    PictureRect size = PictureAtScale(width_, height_, shownHeight_, scale);
    // Lowers the scale until the window takes at most nine tenths of the desktop height, 972 of
    // 1080 lines, or the scale is 1. A scale given in ZELM_SCALE is not lowered.
    while ((override == nullptr || *override == '\0') && scale > 1 && size.h > dh * 9 / 10)
      size = PictureAtScale(width_, height_, shownHeight_, --scale);
    SDL_SetWindowSize(window_, size.w, size.h);
    if (texture_) SDL_DestroyTexture(texture_);
    // The texture has the picture's own size, and SDL_RenderCopy does the scaling. Its size is
    // fixed, so a new mode needs a new texture.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width_, height_);
    // The new texture is still empty, so Refresh must fill it even if the version numbers match.
    dirty_ = true;
  }

  // The picture's place in window coordinates (which differ from the renderer's pixels on a
  // display that scales windows).
  PictureRect PictureInWindow() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Fitted in renderer pixels exactly as Refresh does, and converted only afterwards; fitting in
    // window units could choose another scale. With 1280 renderer pixels for a window of 640, a
    // left edge at 100 becomes 50.
    PictureRect r = FitPicture(width_, height_, shownHeight_, ow, oh);
    if (ow > 0 && oh > 0 && (ow != ww || oh != wh))
      r = PictureRect{r.x * ww / ow, r.y * wh / oh, r.w * ww / ow, r.h * wh / oh};
    return r;
  }

  void PushPosition(const Graphics& graphics, int wx, int wy, WindowInput& input) {
    const PictureRect r = PictureInWindow();
    if (r.w <= 0 || r.h <= 0) return;
    // With the picture at 40, 640 wide, and a screen width of 320, window x 100 gives 30. A point
    // in the margin, x 10, gives -15 and is clamped to the edge pixel 0.
    const int x = std::clamp((wx - r.x) * graphics.Width() / r.w, 0, graphics.Width() - 1);
    const int y = std::clamp((wy - r.y) * graphics.Height() / r.h, 0, graphics.Height() - 1);
    input.PushMove(x, y);
  }

  void KeyDown(const SDL_Keysym& k, WindowInput& input) {
    // If the last combination sent no text, its pending skip must not swallow the character of
    // this key.
    skipText_ = false;
    unsigned mods = kModNone;
    if (k.mod & KMOD_SHIFT) mods |= kModShift;
    if (k.mod & KMOD_CTRL) mods |= kModCtrl;
    // Only the left Alt key: the right one is AltGr on German keyboards and types characters.
    if (k.mod & KMOD_LALT) mods |= kModAlt;
    // Named keys come first, whatever modifiers are held, and end here even when the combination
    // has no PC code.
    if (auto named = NamedKeyOf(k.sym)) {
      if (auto stroke = MapNamedKey(*named, mods)) input.keys.push_back(*stroke);
      return;
    }
    // Printable characters arrive as text; only Ctrl and Alt combinations are taken here.
    if (!(mods & (kModCtrl | kModAlt))) return;
    // Keycodes beyond printable ASCII have no place in the one-byte code passed on below.
    if (k.sym < 32 || k.sym > 126) return;
    if (auto stroke = MapCharKey(std::uint8_t(k.sym), mods)) {
      input.keys.push_back(*stroke);
      skipText_ = true;  // some systems also send the plain character as text
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0, aspectX_ = 0, shownHeight_ = 0;
  std::uint64_t graphicsVersion_ = ~0ull, mouseVersion_ = ~0ull;
  bool dirty_ = true;
  bool skipText_ = false;
};

// The speaker's square wave: a callback reads the current frequency. The audio device opens at
// the first tone, so a program that never beeps never touches the sound system.
class SdlSoundOutput final : public SoundOutput {
 public:
  ~SdlSoundOutput() override {
    // Closing the device ends the callback, which uses this object from the audio thread, before
    // the members go away.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (tried_ && SDL_WasInit(0) == 0) SDL_Quit();
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSoundOutput::Fill;
    // Fill is static and finds its object through this pointer, so the object must stay at its
    // address while the device is open.
    want.userdata = this;
    // The final 0 allows no deviation from `want`: SDL converts if the hardware differs, so Fill
    // can rely on mono 16-bit samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    rate_ = have.freq;
    // A device opens paused. It starts only after rate_ is set, because Fill divides by it.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void SetFrequency(int hz) override {
    // Stored before the device opens, so the first buffer already carries the tone. It is atomic
    // because Fill reads it on the audio thread.
    frequency_.store(hz);
    if (hz > 0 && !tried_) {
      // Set whatever Open returns, so a machine without sound stays silent and is not asked again
      // at each tone.
      tried_ = true;
      Open();
    }
  }

 private:
  static void Fill(void* self, Uint8* stream, int len) {
    auto* s = static_cast<SdlSoundOutput*>(self);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int n = len / 2;
    // Read once per buffer, so a new frequency is heard from the next buffer on; 512 samples at
    // 44100 Hz last about 12 ms.
    const int hz = s->frequency_.load();
    for (int i = 0; i < n; ++i) {
      if (hz <= 0) {
        out[i] = 0;
        continue;
      }
      // phase_ is the position within one wave, from 0 to 1. At 441 Hz and 44100 samples a second
      // the step is 0.01: 50 samples high, then 50 low. It carries over between buffers, so the
      // wave has no jump at their borders.
      s->phase_ += double(hz) / s->rate_;
      if (s->phase_ >= 1.0) s->phase_ -= 1.0;
      out[i] = s->phase_ < 0.5 ? 3000 : -3000;
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  int rate_ = 44100;
  double phase_ = 0;
  std::atomic<int> frequency_{0};
};

}  // namespace

std::unique_ptr<Display> MakeSdlDisplay(std::string& error) {
  auto display = std::make_unique<SdlDisplay>();
  // On failure the unique_ptr destroys the partly opened display, and `error` holds SDL's message.
  if (!display->Open(error)) return nullptr;
  return display;
}

std::unique_ptr<SoundOutput> MakeSdlSoundOutput() { return std::make_unique<SdlSoundOutput>(); }

}  // namespace zelm
