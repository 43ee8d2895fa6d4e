#pragma once
// The work line: the line under the cursor in expanded form, where every tab character is
// followed by NUL fillers up to the next tab stop (stops at columns 1, 1 + w, 1 + 2w, ...), so
// that every column of the editor counts one cell of the screen. The compressed form is the
// line as stored, without fillers. Positions in compressed lines are 0-based offsets; columns
// in expanded lines are 1-based.
#include <string>
#include <string_view>

namespace zelm {

inline constexpr char kFiller = '\0';
inline constexpr char kTab = '\t';
// The longest expanded work line and the longest stored (compressed) line.
inline constexpr int kMaxWorkLine = 255;
inline constexpr int kMaxStoredLine = 254;

std::string ExpandLine(std::string_view compressed, int tabWidth);
// All NUL fillers removed.
std::string CompressLine(std::string_view expanded);
// What storing keeps: trailing NULs, blanks and tabs removed, then all NULs.
std::string StoredForm(std::string_view expanded);
// Compress and expand again: the tabs' fillers fit their columns after an edit.
std::string NormaliseLine(std::string_view expanded, int tabWidth);
// A line the editor may hold after an edit: at most 255 columns expanded and at most 254
// characters stored, so that storing never cuts a character off.
bool LineFits(std::string_view expanded);
// What typing and joining may make of the work line: at most 255 columns. A line of 255
// characters is taken; storing it keeps its first 254, as every stored line holds at most that.
bool WorkLineFits(std::string_view expanded);

// The compressed offset of expanded column `column`; a column beyond the end counts the blanks
// that padding would add.
int PositionOfColumn(std::string_view expanded, int column);
// The expanded column of compressed offset `position` of `compressed`; beyond the end, blanks.
int ColumnOfPosition(std::string_view compressed, int position, int tabWidth);

bool IsBlankOrTab(char c);

}  // namespace zelm
