// The editor's lasting records: word characters, tab width, colours and search options.
#include "editor/editor_records.h"

namespace zelm {

// Fills the editor's records: the word characters at construction, tab width and colours through
// the setters, and the search flags from the text typed at a prompt. A tab width out of range or
// an unknown option letter is dropped without a report.
EditorOptions::EditorOptions() {
  for (int c = '0'; c <= '9'; ++c) wordChars.set(c);
  for (int c = 'A'; c <= 'Z'; ++c) wordChars.set(c);
  for (int c = 'a'; c <= 'z'; ++c) wordChars.set(c);
  wordChars.set('_');
  // The German letters of code page 437: ü ä Ä ö Ö Ü ß.
  for (int c : {129, 132, 142, 148, 153, 154, 225}) wordChars.set(c);
}

void SetTabWidth(EditorOptions& options, int tabWidth) {
  if (tabWidth >= kEditorMinTabWidth && tabWidth <= kEditorMaxTabWidth) {
    options.tabWidth = tabWidth;
  }
}

void SetEditorColours(EditorColours& colours, std::uint8_t text, std::uint8_t block,
                      std::uint8_t status) {
  colours.text = text;
  colours.block = block;
  colours.status = status;
}

void SetEditorColoursFromSettings(EditorColours& colours, std::uint8_t foreground,
                                  std::uint8_t background) {
  // The masks keep one colour from spilling into the other's four bits. Foreground 0 on background
  // 7 gives 0x70 for text and 0x07 for the inverse.
  const auto text = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
  const auto inverse = static_cast<std::uint8_t>(((foreground & 0x0F) << 4) | (background & 0x0F));
  SetEditorColours(colours, text, inverse, inverse);
}

SearchOptions ParseSearchOptions(const std::string& optionText) {
  // Starts with all flags off, so an option from an earlier search does not linger. "gu" sets
  // global and ignoreCase; order and repeats make no difference.
  SearchOptions options;
  for (char c : optionText) {
    switch (c) {
      case 'U':
      case 'u':
        options.ignoreCase = true;
        break;
      case 'W':
      case 'w':
        options.wholeWords = true;
        break;
      case 'B':
      case 'b':
        options.backwards = true;
        break;
      case 'G':
      case 'g':
        options.global = true;
        break;
      case 'N':
      case 'n':
        options.noQuestions = true;
        break;
      default:
        break;
    }
  }
  return options;
}

}  // namespace zelm
