// The line input field (see input_line.h).
#include "ui/input_line.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

// Runs a modal one-line text editor on the graphics screen. ScrollingInputLine fills a Field,
// saves the pixels under the box and loops until the input ends: ReadInput waits for a key or
// button, Apply edits the Field, Reveal moves the scroll offset, and DrawValue and DrawCursor
// repaint. The Field carries the state between these steps. Reveal must run after an edit and
// before painting, because both drawing functions place text by the offset.
enum InputKey : int {
  kKeyBackspace = 8,
  kKeyEnter = 13,
  kKeyCtrlY = 25,
  kKeyEsc = 27,
  kKeyF10 = 1068,
  kKeyHome = 1071,
  kKeyPgUp = 1073,
  kKeyLeft = 1075,
  kKeyRight = 1077,
  kKeyEnd = 1079,
  kKeyPgDn = 1081,
  kKeyIns = 1082,
  kKeyDel = 1083,
  kKeyAltF4 = 1107,
};

// Rules kept by Apply: value never exceeds maxLength, and cursor stays within 1..maxLength and at
// most one past the text. In a full field the cursor therefore rests on the last character.
struct Field {
  int x = 0;
  int y = 0;
  int maxLength = 1;
  int visible = 1;  // characters shown; fewer than maxLength scroll inside the box
  int offset = 0;   // characters scrolled off to the left
  int promptLength = 0;
  int fg = 15;
  int bg = 0;
  std::string value;
  int cursor = 1;  // 1-based
  bool insert = true;
  std::string entryValue;
  std::string swapStore;
};

// With maxLength 8, three characters give 4, but eight give 8 and not 9.
int EndCursor(const Field& f) {
  return std::min(static_cast<int>(f.value.size()) + 1, f.maxLength);
}

// Scrolls the shown part so that the cursor stays inside the box.
void Reveal(Field& f) {
  if (f.cursor - 1 < f.offset) f.offset = f.cursor - 1;
  // With visible 10, offset 0 and cursor 15, 14 >= 10 moves the offset to 5, so characters 6 to 15
  // show and the cursor takes the last cell.
  if (f.cursor - 1 >= f.offset + f.visible) f.offset = f.cursor - f.visible;
  f.offset = std::max(0, f.offset);
}

// Hiding repaints the underscore in the background colour. The cell is computed from cursor and
// offset, so hide the cursor before either changes.
void DrawCursor(Ui& ui, const Field& f, bool shown) {
  SetDrawColor(ui, shown ? f.fg : f.bg);
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, f.x + 8 * (f.promptLength + f.cursor - 1 - f.offset), f.y + 1, "_");
}

void DrawValue(Ui& ui, const Field& f) {
  SetDrawColor(ui, f.bg);
  // The text is drawn without a background, so old characters would shine through unless the whole
  // visible width is cleared first.
  FillRect(ui, f.x + 8 * f.promptLength, f.y, 8 * f.visible, 9);
  SetDrawColor(ui, f.fg);
  SetTextBackground(ui, kTransparent);
  const std::string_view value(f.value);
  // substr throws when its start lies beyond the end, hence the limit on the offset.
  DrawCharText(ui, f.x + 8 * f.promptLength, f.y,
               value.substr(std::min<std::size_t>(f.offset, value.size()), f.visible));
}

// Waits until no button is down, then for a key or a button; a button counts as Enter.
int ReadInput(Ui& ui) {
  while (ButtonDown(ui, kButtonLeft | kButtonRight | kButtonMiddle)) ui.platform.Idle();
  for (;;) {
    if (KeyWaiting(ui)) return ReadKeyCode(ui);
    if (ButtonDown(ui, kButtonLeft | kButtonRight | kButtonMiddle)) return kKeyEnter;
    ui.platform.Idle();
  }
}

// Applies one input; true when the input ends.
bool Apply(Field& f, int code, const CharSet& allowed, bool& escaped) {
  const int length = static_cast<int>(f.value.size());
  switch (code) {
    case kKeyBackspace:
      if (f.cursor > 1) {
        --f.cursor;
        if (f.cursor <= length) f.value.erase(f.cursor - 1, 1);
      }
      return false;
    case kKeyCtrlY:
      // The previous content of the swap store is lost here; PgUp or PgDn brings the cleared text
      // back.
      f.swapStore = f.value;
      f.value.clear();
      f.cursor = 1;
      return false;
    case kKeyHome:
      f.cursor = 1;
      return false;
    case kKeyEnd:
      f.cursor = EndCursor(f);
      return false;
    case kKeyLeft:
      f.cursor = std::max(1, f.cursor - 1);
      return false;
    case kKeyRight:
      if (f.cursor <= length && f.cursor < f.maxLength) ++f.cursor;
      return false;
    case kKeyIns:
      f.insert = !f.insert;
      return false;
    case kKeyDel:
      if (f.cursor <= length) f.value.erase(f.cursor - 1, 1);
      return false;
    case kKeyF10:
      f.value = f.entryValue;
      // The entry value may be shorter than the edited text, so the cursor is pulled back to its
      // end.
      f.cursor = std::min(f.cursor, EndCursor(f));
      return false;
    case kKeyPgUp:
    case kKeyPgDn:
      std::swap(f.value, f.swapStore);
      f.cursor = EndCursor(f);
      return false;
    case kKeyAltF4:
    case kKeyEnter:
      return true;
    case kKeyEsc:
      // Escape only sets the flag; the edited text is still returned, so callers must check
      // escaped.
      escaped = true;
      return true;
    default:
      break;
  }
  if (code < 0 || code >= kExtendedKeyBase) return false;
  auto c = static_cast<char>(code);
  // A refused character gets a second chance in upper case: with only A to Z allowed, a typed "a"
  // is stored as "A". The unsigned cast keeps codes above 127 from becoming negative indexes.
  if (!allowed[static_cast<unsigned char>(c)]) {
    c = UpCaseChar(c);
    if (!allowed[static_cast<unsigned char>(c)]) return false;
  }
  if (f.insert) {
    if (length >= f.maxLength) return false;
    f.value.insert(static_cast<std::size_t>(f.cursor - 1), 1, c);
  } else if (f.cursor <= length) {
    f.value[f.cursor - 1] = c;
  } else {
    // Here cursor is length + 1 and at most maxLength, so appending cannot exceed the limit.
    f.value.push_back(c);
  }
  if (f.cursor < f.maxLength) ++f.cursor;
  return false;
}

}  // namespace

CharSet CharRange(int first, int last) {
  CharSet set;
  // Limits outside 0..255 are cut, and first greater than last gives an empty set.
  for (int c = std::max(first, 0); c <= std::min(last, 255); ++c) set.set(c);
  return set;
}

InputLineResult InputLine(Ui& ui, int x, int y, int maxLength, int attribute,
                          std::string_view prompt, std::string_view initial,
                          const CharSet& allowed) {
  return ScrollingInputLine(ui, x, y, maxLength, maxLength, attribute, prompt, initial, allowed);
}

InputLineResult ScrollingInputLine(Ui& ui, int x, int y, int visibleLength, int maxLength,
                                   int attribute, std::string_view prompt, std::string_view initial,
                                   const CharSet& allowed) {
  InputLineResult result;
  Field f;
  f.x = x;
  f.y = y;
  f.maxLength = std::clamp(maxLength, 1, kMaxStringLength);
  // Needs the clamped maxLength as its upper bound, so the order of these two lines matters.
  f.visible = std::clamp(visibleLength, 1, f.maxLength);
  f.promptLength = static_cast<int>(prompt.size());
  f.fg = attribute & 15;
  // Attribute 0x1F gives foreground 15 and background 1.
  f.bg = (attribute >> 4) & 15;
  f.value = std::string(initial.substr(0, f.maxLength));
  f.entryValue = f.value;
  f.swapStore = f.value;

  Graphics& g = ui.platform.graphics;
  const int left = x - 4;
  const int top = y - 2;
  const int right = x + 8 * (f.visible + f.promptLength + 1);
  const int bottom = y + 12;
  const std::size_t bytes = g.ImageSize(left, top, right, bottom);
  std::vector<std::uint8_t> saved;
  // Nothing has been drawn or hidden yet, so this exit has nothing to undo.
  if (!AllocateBuffer(ui, bytes, saved)) {
    result.noMemory = true;
    return result;
  }
  const bool wasVisible = ui.pointer.visible;
  // Hidden before GetImage so that the pointer does not become part of the saved picture.
  HidePointer(ui);
  const int savedColour = ui.output.colour;
  const int savedBackground = ui.output.background;
  g.GetImage(left, top, right, bottom, saved);

  const int frameWidth = 8 * (f.promptLength + f.visible) + 8;
  SetDrawColor(ui, f.bg);
  FillRect(ui, x - 4, y - 2, frameWidth, 12);
  SetDrawColor(ui, f.fg);
  DrawRect(ui, x - 4, y - 2, frameWidth, 12);
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, x, y, prompt);
  f.cursor = EndCursor(f);
  Reveal(f);
  DrawValue(ui, f);
  DrawCursor(ui, f, true);

  bool done = false;
  while (!done) {
    const int code = ReadInput(ui);
    DrawCursor(ui, f, false);
    done = Apply(f, code, allowed, result.escaped);
    Reveal(f);
    DrawValue(ui, f);
    if (!done) DrawCursor(ui, f, true);
  }

  g.PutImage(left, top, saved, kPutCopy);
  SetDrawColor(ui, savedColour);
  SetTextBackground(ui, savedBackground);
  if (wasVisible) ShowPointer(ui);
  result.value = f.value;
  return result;
}

}  // namespace zelm
