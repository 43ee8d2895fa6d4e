#pragma once
// The structogram stack dialog ("Struktogramm-Stapel"): the names of all structograms in
// columns in the workspace, with its own event loop over the editor screen's areas. The user
// marks names (single, range with Shift, toggled with Ctrl), drags them to another place or onto
// the waste bin, the save or the print button, deletes, saves, prints, generates or sorts the
// marked ones (or all), creates a structogram, opens the call hierarchy, looks at the page view
// and makes a structogram active. While it is open the bottom row shows the sort button, the
// new-structogram and call-hierarchy icons and the settings and end buttons disabled.
#include <string>

#include "overview/overview_context.h"

namespace zelm {

inline constexpr const char* kStackDialogTitle = "Struktogramm-Stapel";
inline constexpr const char* kStackHelpTopic = " - Stapelbedienung";
inline constexpr const char* kFirstMarkedMessage =
    "|Wenn das erste Struktogramm|selektiert ist, ist ein Einf\x81gen|davor nicht m\x94glich!";
inline constexpr const char* kBetweenMarkedMessage =
    "|Das Einf\x81gen zwischen zwei|selektierten Struktogrammen ist|nicht m\x94glich!";
inline constexpr const char* kLastMarkedMessage =
    "|Wenn das letzte Struktogramm|selektiert ist, ist ein Einf\x81gen|dahinter nicht m\x94glich!";

// The list's place in the workspace: names in columns 280 pixels apart, rows 10 pixels apart
// from workspace top + 12, each name over 32 cells; as many columns as fit completely.
struct StackListLayout {
  int left = 0;  // workspace left and top
  int top = 0;
  int rows = 1;     // rows per column
  int columns = 1;  // columns shown

  static constexpr int kColumnPitch = 280;
  static constexpr int kRowPitch = 10;
  static constexpr int kNameWidth = 256;
  static constexpr int kListTop = 12;

  int PerPage() const { return rows * columns; }
  int ColumnX(int column) const { return left + 2 + kColumnPitch * column; }
  int RowY(int row) const { return top + kListTop + kRowPitch * row; }
  int Bottom() const { return RowY(rows); }  // first line below the list
};

StackListLayout ListLayoutFor(const ScreenGeometry& geometry);

// The place in the list (0-based, counted from the first name shown) under a point, or −1
// outside the rows. A point more than 280 pixels right of the workspace's edge lies in the next
// column; points right of the last column count for the last one.
int ListSlotAt(const StackListLayout& layout, int x, int y);

// The first name shown after scrolling by one column back or forward over `count` names.
int ScrollBack(const StackListLayout& layout, int offset);
int ScrollForward(const StackListLayout& layout, int offset, int count);

// The question texts of the buttons, from whether any structogram is marked.
std::string SaveQuestion(bool anyMarked, bool asSource);
std::string PrintQuestion(bool anyMarked);
std::string SortQuestion(bool anyMarked, bool descending);
std::string DeleteQuestion(std::string_view name);

// Runs the dialog; on return the main loop is asked for a full redraw. The result is the
// structogram made active by a double click on its name, or null when the dialog was left
// otherwise.
StrukObject* StackDialog(OverviewContext& ctx);

}  // namespace zelm
