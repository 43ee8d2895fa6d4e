#pragma once
// The records the text editor keeps for the whole run of the program: the options (insert and
// indent mode stay as the user left them), the colours, the search state of find and replace,
// and the mouse-steering switch of the system settings. The application owns one EditorRecords
// and passes it to every EditText call.
#include <bitset>
#include <cstdint>
#include <string>

namespace zelm {

inline constexpr int kEditorMinTabWidth = 2;
inline constexpr int kEditorMaxTabWidth = 20;

struct EditorOptions {
  EditorOptions();
  // Characters that form words; fixed.
  std::bitset<256> wordChars;
  bool insertMode = true;
  bool indentMode = true;
  int tabWidth = 8;

  bool IsWordChar(char c) const { return wordChars.test(static_cast<unsigned char>(c)); }
};

// Accepts only 2..20; any other value leaves the tab width as it was.
void SetTabWidth(EditorOptions& options, int tabWidth);

// Attribute bytes: foreground in the low, background in the high four bits.
struct EditorColours {
  std::uint8_t text = 0x70;
  std::uint8_t block = 0x3F;
  std::uint8_t status = 0x1E;
  std::uint8_t warning = 0x4F;  // fixed
};

void SetEditorColours(EditorColours& colours, std::uint8_t text, std::uint8_t block,
                      std::uint8_t status);

// The editor's text colour on the settings' background and the inverse for block and status
// line, as every caller sets them.
void SetEditorColoursFromSettings(EditorColours& colours, std::uint8_t foreground,
                                  std::uint8_t background);

inline constexpr std::size_t kSearchFieldLength = 32;

// The options of find and replace, rebuilt from the option text each time.
struct SearchOptions {
  bool ignoreCase = false;   // U
  bool wholeWords = false;   // W
  bool backwards = false;    // B
  bool global = false;       // G
  bool noQuestions = false;  // N
  friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

// Letters case-insensitive; every other character is ignored.
SearchOptions ParseSearchOptions(const std::string& optionText);

struct SearchState {
  std::string searchText;   // at most 32 characters
  std::string replaceText;  // at most 32 characters
  std::string optionText;   // at most 32 characters
  SearchOptions options;
  bool redraw = true;
  bool lastWasReplace = false;
};

struct EditorRecords {
  EditorOptions options;
  EditorColours colours;
  SearchState search;
  bool mouseSteering = true;
};

}  // namespace zelm
