// Find (^QF), replace (^QA) and repeat (^L) with their options.
#include <algorithm>
#include <climits>
#include <string>

#include "editor/command_codes.h"
#include "editor/editor.h"
#include "editor/work_line.h"

namespace zelm {
namespace {

// Finds text line by line from the cursor, replaces it with or without a question, and repeats
// whichever was done last. Find and Replace collect texts and options in records_.search, so the
// next prompt offers them again and a repeat needs no prompt. Search does the walking: on a hit it
// moves the cursor there and fills match_, which FindFrom4 and ReplaceFrom2 read before searching
// again. Both finish with AfterPrompt, because prompts and messages overwrite window row 1.
constexpr std::string_view kFindPrompt = "Suchen: ";
constexpr std::string_view kReplacePrompt = "Ersetzen durch: ";
constexpr std::string_view kOptionsPrompt = "Optionen: ";
constexpr std::string_view kNotFound = "Suchstring nicht gefunden [ESC] ";
constexpr std::string_view kReplaceQuestion = "Ersetzen (J/N)?";

// Folds a to z only, so with ignoreCase the code page 437 letters ä and Ä still differ.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool Editor::MatchAt(const std::string& line, int position) const {
  const SearchState& search = records_.search;
  const std::string& wanted = search.searchText;
  const auto pos = static_cast<std::size_t>(position);
  // An empty search text matches nowhere, so a repeat without a search text ends as not found.
  if (wanted.empty() || position < 0 || pos + wanted.size() > line.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    char a = line[pos + i];
    char b = wanted[i];
    if (search.options.ignoreCase) {
      a = UpperAscii(a);
      b = UpperAscii(b);
    }
    if (a != b) return false;
  }
  // Only the neighbours are tested, and the line's ends count as borders. "tab" is refused in
  // "tabs" but accepted in "tab-".
  if (search.options.wholeWords) {
    if (pos > 0 && options_.IsWordChar(line[pos - 1])) return false;
    const std::size_t after = pos + wanted.size();
    if (after < line.size() && options_.IsWordChar(line[after])) return false;
  }
  return true;
}

// Positions are offsets from 0, and `from` is clamped to the line. Forwards, -1 means the start;
// backwards, INT_MAX means the end, while -1 finds nothing.
int Editor::FindInLine(const std::string& line, int from, bool forwards) const {
  const int length = static_cast<int>(line.size());
  if (forwards) {
    for (int p = std::max(from, 0); p < length; ++p) {
      if (MatchAt(line, p)) return p;
    }
  } else {
    for (int p = std::min(from, length - 1); p >= 0; --p) {
      if (MatchAt(line, p)) return p;
    }
  }
  return -1;
}

bool Editor::Search() {
  // The walk reads stored lines, so the cursor line's edits must be stored before it starts.
  StoreWorkLine();
  const bool forwards = !records_.search.options.backwards;
  LineNode* node = s_.currentLine;
  int lineNumber = s_.lineNumber;
  int row = s_.row;
  // The cursor's offset in the stored line; backwards only occurrences before it count.
  int from = PositionOfColumn(s_.workLine, s_.column);
  if (!forwards) --from;
  for (;;) {
    const std::string line(node->line.View());
    const int p = FindInLine(line, from, forwards);
    if (p >= 0) {
      match_ = {node, lineNumber, row, p};
      s_.currentLine = node;
      s_.lineNumber = lineNumber;
      // `row` keeps counting below the window while lines pass, so a distant hit is put on the
      // last permitted cursor row.
      s_.row = std::min(row, s_.rows);
      s_.column = std::min(ColumnOfPosition(line, p, options_.tabWidth), kMaxWorkLine);
      LoadWorkLine();
      if (records_.search.redraw) RedrawWindow();
      return true;
    }
    if (forwards) {
      if (node->next == nullptr) break;
      node = node->next;
      ++lineNumber;
      ++row;
      from = 0;
    } else {
      if (node->prev == nullptr) break;
      node = node->prev;
      --lineNumber;
      row = std::max(1, row - 1);
      from = INT_MAX;
    }
  }
  // The cursor's line, row and column were not changed on the way, so a failed search leaves it in
  // place.
  LoadWorkLine();
  return false;
}

void Editor::NotFound() {
  DrawText(1, 1, kNotFound, records_.colours.warning);
  const int afterMessage = static_cast<int>(kNotFound.size()) + 1;
  // Keys other than Escape are read and dropped. The message stays until the caller redraws row 1.
  while (reader_.ReadKeyCommand(afterMessage, 1) != kCmdEscape) {
  }
}

void Editor::Find() {
  SearchState& search = records_.search;
  search.searchText = PromptInput(std::string(kFindPrompt), search.searchText, 1, 1);
  if (search.searchText.empty()) {
    AfterPrompt();
    return;
  }
  search.optionText = PromptInput(std::string(kOptionsPrompt), search.optionText, 1, 1);
  // Escape at the options prompt gives an empty text, so the search still runs, with no options.
  search.options = ParseSearchOptions(search.optionText);
  const bool found = Search();
  search.lastWasReplace = false;
  FindFrom4(found);
}

void Editor::FindFrom4(bool found) {
  const SearchState& search = records_.search;
  if (found) {
    // Forwards the cursor goes behind the match, so a repeat does not find it again: three
    // characters at offset 4 give end 7. Backwards it stays at the start, as Search looks only
    // before the cursor.
    if (!search.options.backwards) {
      const std::string line(match_.node->line.View());
      const int end = match_.position + static_cast<int>(search.searchText.size());
      s_.column = std::min(ColumnOfPosition(line, end, options_.tabWidth), kMaxWorkLine);
    }
  } else {
    NotFound();
  }
  SkipFillersForward();
  AfterPrompt();
}

void Editor::Replace() {
  SearchState& search = records_.search;
  search.searchText = PromptInput(std::string(kFindPrompt), search.searchText, 1, 1);
  if (!search.searchText.empty()) {
    search.replaceText = PromptInput(std::string(kReplacePrompt), search.replaceText, 1, 1);
    search.optionText = PromptInput(std::string(kOptionsPrompt), search.optionText, 1, 1);
  }
  if (search.searchText.empty()) {
    AfterPrompt();
    return;
  }
  search.options = ParseSearchOptions(search.optionText);
  search.lastWasReplace = true;
  ReplaceFrom2();
}

void Editor::ReplaceFrom2() {
  SearchState& search = records_.search;
  const SearchOptions options = search.options;
  const int searchLength = static_cast<int>(search.searchText.size());
  const int replaceLength = static_cast<int>(search.replaceText.size());
  SkipFillersForward();
  // A global run starts from the text's edge, so it covers the whole text wherever the cursor was.
  if (options.global) {
    if (options.backwards) {
      TextEnd();
    } else {
      TextStart();
    }
  }
  bool found = Search();
  search.redraw = true;
  const bool foundAny = found;
  bool escaped = false;
  bool windowStale = false;
  while (found) {
    KeepCursorVisible();
    const Match m = match_;
    const std::string line(m.node->line.View());
    // Measured before the line changes: the question's cursor stands here, and a forward search
    // goes on from here if the match is left alone.
    const int matchEnd = std::min(
        ColumnOfPosition(line, m.position + searchLength, options_.tabWidth), kMaxWorkLine);
    bool replace = true;
    if (!options.noQuestions) {
      DrawText(1, 1, std::string(static_cast<std::size_t>(s_.width), ' '), records_.colours.status);
      DrawText(1, 1, kReplaceQuestion, records_.colours.status);
      std::uint8_t answer = 0;
      do {
        answer = reader_.ReadKeyCommand(matchEnd - s_.scrollColumn, CursorWindowRow());
      } while (answer != 'J' && answer != 'j' && answer != 'N' && answer != 'n' &&
               answer != kCmdEscape);
      // Escape ends the run but keeps the replacements already made.
      if (answer == kCmdEscape) {
        escaped = true;
        break;
      }
      replace = answer == 'J' || answer == 'j';
    } else if (devices_.input.KeyWaiting()) {
      devices_.input.ReadKeyCode();
      search.redraw = false;
      windowStale = true;
    }
    if (replace) {
      const std::string replaced = line.substr(0, static_cast<std::size_t>(m.position)) +
                                   search.replaceText +
                                   line.substr(static_cast<std::size_t>(m.position + searchLength));
      // New text can shift tabs and so change the line's width, so the expanded form is what gets
      // measured.
      const std::string expanded = ExpandLine(replaced, options_.tabWidth);
      // A replacement that would make the line too long to store is skipped with the bell.
      if (LineFits(expanded) && text_.ReplaceLine(m.node, StoredForm(expanded))) {
        // The work line still holds the old text, and the next Search would store it over the
        // replacement.
        LoadWorkLine();
        if (search.redraw) RedrawRow();
        if (!options.backwards) {
          // Goes on behind the inserted text; otherwise replacing "a" with "aa" would keep
          // matching its own result.
          s_.column =
              std::min(ColumnOfPosition(replaced, m.position + replaceLength, options_.tabWidth),
                       kMaxWorkLine);
        }
      } else {
        Beep();
        if (!options.backwards) s_.column = matchEnd;
      }
    } else if (!options.backwards) {
      s_.column = matchEnd;
    }
    if (!options.global) break;
    found = Search();
  }
  if (!foundAny) NotFound();
  // After Escape the cursor stays at the match in question instead of moving to the text's edge.
  if (options.global && !escaped) {
    if (options.backwards) {
      TextStart();
    } else {
      TextEnd();
    }
  } else if (windowStale) {
    RedrawWindow();
  }
  search.redraw = true;
  AfterPrompt();
}

// Uses the stored texts and options without prompting. A repeated global replace starts again from
// the text's edge.
void Editor::RepeatFind() {
  if (!records_.search.lastWasReplace) {
    FindFrom4(Search());
    return;
  }
  if (s_.column < kMaxWorkLine) ++s_.column;
  ReplaceFrom2();
}

}  // namespace zelm
