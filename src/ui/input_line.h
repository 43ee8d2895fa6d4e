#pragma once
// The line input field: a prompt followed by an editable value with an underline cursor, drawn
// over the graphics screen, restricted to a set of allowed characters and a maximum length.
// Keys: Backspace, ^Y (clear into the swap store), Home, End, Left, Right, Ins (insert or
// overwrite), Del, F10 (the value at entry), PgUp/PgDn (swap with the swap store), Enter or
// Alt+F4 or any pointer button (done), Esc (done, escaped).
#include <bitset>
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

struct Ui;

using CharSet = std::bitset<256>;

// Callers report this when the field could not get the memory to save the screen under it.
inline constexpr ErrorCode kErrorInputNoMemory = 1305;

// The characters first … last.
CharSet CharRange(int first, int last);

struct InputLineResult {
  std::string value;
  bool noMemory = false;
  bool escaped = false;
};

// attribute: foreground in the low, background in the high four bits. The screen under the
// field is saved and restored; when that memory cannot be had nothing is shown, noMemory is set
// and the value is empty.
InputLineResult InputLine(Ui& ui, int x, int y, int maxLength, int attribute,
                          std::string_view prompt, std::string_view initial,
                          const CharSet& allowed);
// The same field, visibleLength characters wide, holding up to maxLength characters: the text
// scrolls inside the box so that the cursor stays visible.
InputLineResult ScrollingInputLine(Ui& ui, int x, int y, int visibleLength, int maxLength,
                                   int attribute, std::string_view prompt, std::string_view initial,
                                   const CharSet& allowed);

}  // namespace zelm
