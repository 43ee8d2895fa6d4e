// The file selector dialog (see file_selector.h). Positions are offsets from the dialog's
// top-left corner; the dialog draws with the whole screen as the view port and puts the
// graphics state back when it closes.
#include "files/file_selector.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "files/file_list.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_state_guard.h"
#include "ui/graphics_text.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Runs the modal file dialog, from saving the screen beneath it to handing back a path. SelectFile
// fills a Dialog with the start directory, filter and offered name, then calls DrawFrame,
// ReadDirectory and Run in that order, since Run expects a list already read. Run turns a pointer
// press or key into an area number, and Step, DragScrollBar or Act carries it out until an Outcome
// other than kGoOn ends the loop. The drawing and input methods share the directory, the filter,
// the entries read and the first visible position. ChooseFile wraps SelectFile and opens it again
// in the program directory after certain errors.
constexpr int kKeyEsc = 27;
constexpr int kScanCodeUp = 72;
constexpr int kScanCodeDown = 80;
constexpr int kScanCodePgUp = 73;
constexpr int kScanCodePgDn = 81;
// An arrow held down steps once at the press, then once a tick after this many ticks.
constexpr std::uint32_t kRepeatDelayTicks = 4;
// The comparison with this is strict, so a drag takes effect from the fourth pixel.
constexpr int kDragThreshold = 3;
// Must equal the height of the scroll bar in kAreaRects, because DrawList limits the thumb with
// this value but draws the bar from the table.
constexpr int kBarLength = 110;

// Indexed by SelectorArea, so the order here must follow that enum; entry 0 is a placeholder
// because 0 means "no area". Rows are 14 pixels high at a distance of 10, so neighbouring ones
// overlap by 4 pixels.
constexpr SelectorRect kAreaRects[] = {
    {},
    {32, 160, 64, 18},   // 1 ABBRUCH
    {174, 111, 68, 14},  // 2 file name (saving mode)
    {214, 97, 28, 13},   // 3 extension
    {197, 147, 20, 14},  // 4 drive
    {13, 50, 16, 20},    // 5 page up
    {13, 130, 16, 20},   // 6 page down
    {13, 75, 16, 20},    // 7 entry up
    {13, 105, 16, 20},   // 8 entry down
    {37, 47, 117, 14},   // 9..18 the rows, 10 pixels apart
    {37, 57, 117, 14},
    {37, 67, 117, 14},
    {37, 77, 117, 14},
    {37, 87, 117, 14},
    {37, 97, 117, 14},
    {37, 107, 117, 14},
    {37, 117, 117, 14},
    {37, 127, 117, 14},
    {37, 137, 117, 14},
    {155, 44, 12, 110},  // 19 scroll bar
    {112, 160, 58, 18},  // 20 OK
};

// Letters A-Z, digits, ! # $ % & ' ( ) - ^ _ { } ~ @ ` and Ä Ö Ü ß; the line input turns a
// lower-case letter into its upper-case form.
CharSet FileNameCharacters() {
  CharSet set = CharRange('A', 'Z') | CharRange('0', '9');
  // The loop variable is unsigned so that the CP437 bytes from \x80 up become positive character
  // numbers.
  for (unsigned char c : std::string_view("!#$%&'()-^_{}~@`\x8E\x99\x9A\xE1")) set.set(c);
  return set;
}

}  // namespace

// The checks run in order and the first that fails supplies the text. The text is CP437 with "|"
// between its lines, ready for MessageBox, and directory is expected with its closing slash so
// that the path length comes out right.
std::string FileNameProblem(std::string_view name, std::string_view directory) {
  // The file system's limits: a name of at most 255 bytes without "/", a path of at most 4095.
  constexpr std::size_t kNameMax = 255, kPathMax = 4095;
  // The name arrives in UTF-8 but is shown inside a CP437 message; the length checks below still
  // count the UTF-8 bytes.
  const std::string shown = Utf8ToCp437(name);
  if (name.find('/') != std::string_view::npos || name == "." || name == "..")
    return "|Der Name|\xAF" + shown + "\xAE|ist als Dateiname nicht|m\x94glich (kein \"/\")!";
  if (name.size() > kNameMax)
    return "|Der Name ist zu lang:|" + std::to_string(name.size()) +
           " Byte, erlaubt sind|h\x94"
           "chstens 255 Byte!";
  // A directory of 4000 bytes with a name of 100 gives 4100 and is refused, although the name
  // alone would pass.
  if (directory.size() + name.size() > kPathMax)
    return "|Der Pfad ist zu lang:|h\x94"
           "chstens 4095 Byte sind|erlaubt!";
  return {};
}

namespace {

bool HasWildcard(std::string_view s) {
  return s.find('*') != std::string_view::npos || s.find('?') != std::string_view::npos;
}

// An empty directory becomes "/", and one that already ends in a slash is returned unchanged.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The directory expanded to a full path in the spelling the file system has, ending in "/".
std::string RealDirectory(const Files& files, std::string_view directory) {
  // Closing slashes are taken off before the lookup and one is put back afterwards, so "/a/b//" is
  // looked up as "/a/b". The loop stops at one character, which keeps the root "/" intact.
  std::string full = files.ExpandPath(directory);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return WithSlash(files.FindDataFile(full));
}

// With width 3, 7 becomes two spaces and "7"; a number longer than the width is returned whole,
// not cut.
std::string RightAligned(int n, std::size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// What an action means for Run: kGoOn keeps the dialog open and the others end it. Whoever returns
// kError must have put the code in Dialog::error first, because SelectFile reports and returns
// that.
enum class Outcome { kGoOn, kChosen, kCancelled, kClosedWithoutName, kError };

// One run of the dialog. It keeps references to the Ui, the Files and the settings, so these must
// outlive it. The caller fills in directory, filter and name before ReadDirectory, which reads the
// first two and draws them.
class Dialog {
 public:
  Dialog(Ui& ui, const Files& files, const SelectorSettings& settings, std::string_view title,
         std::uint8_t attributes)
      : ui_(ui),
        files_(files),
        s_(settings),
        c_(settings.colours),
        title_(title),
        attributes_(attributes) {
    // The name field keeps its number outside saving mode but gets zero width and height; Act
    // checks the mode once more before it edits a name.
    for (int area = kSelCancel; area <= kSelOk; ++area) {
      const SelectorRect& r = kAreaRects[area];
      const bool absent = area == kSelNameField && !s_.savingMode;
      SetArea(table_, area, X(r.x), Y(r.y), absent ? 0 : r.width, absent ? 0 : r.height);
    }
    EndAreaTable(table_, kSelOk + 1);
  }

  std::string directory;
  // CP437 without the leading "*.", unlike directory and name, which are UTF-8; FilterExtension
  // converts it before it goes into a path.
  std::string filter;
  std::string name;           // the file name offered or typed, UTF-8, without extension
  std::string nameExtension;  // the offered name's own extension
  std::string chosen;         // the file chosen
  // The code behind Outcome::kError.
  ErrorCode error = kOk;

  void DrawFrame();
  ErrorCode ReadDirectory();
  Outcome Run();

 private:
  int X(int dx) const { return s_.x + dx; }
  int Y(int dy) const { return s_.y + dy; }
  int Count() const { return static_cast<int>(entries_.size()); }

  // The background is transparent, so callers must clear the place first or the old text shows
  // through the new.
  void Text(int dx, int dy, std::string_view text, int colour) {
    SetTextBackground(ui_, kTransparent);
    SetDrawColor(ui_, colour);
    DrawCharText(ui_, X(dx), Y(dy), text);
  }
  void Fill(int dx, int dy, int width, int height, int colour) {
    SetDrawColor(ui_, colour);
    FillRect(ui_, X(dx), Y(dy), width, height);
  }
  void Outline(int dx, int dy, int width, int height, int colour) {
    SetDrawColor(ui_, colour);
    DrawRect(ui_, X(dx), Y(dy), width, height);
  }
  // A field: framed, the value in the text colour on white, or the other way round while
  // it is pressed.
  void Field(const SelectorRect& r, std::string_view value, int textDx, int textDy, bool pressed) {
    Fill(r.x, r.y, r.width, r.height, pressed ? c_.text : c_.titleText);
    Outline(r.x, r.y, r.width, r.height, c_.text);
    Text(textDx, textDy, value, pressed ? c_.titleText : c_.text);
  }
  void Arrow(int area, bool pressed);
  void Button(int area, bool pressed);
  void DrawFields(int pressedArea = 0);
  void DrawRow(int row, bool pressed);
  void DrawList();
  void Pressed(int area, bool pressed);

  // Maps a row area to its entry: with position_ 11, the third row (area 11) gives index 10 + 2 =
  // 12. Rows below the end of the list give nullptr. The pointer leads into entries_ and must not
  // be used after ReadDirectory has filled that again.
  const FileEntry* RowEntry(int area) const {
    const int index = position_ - 1 + (area - kSelFirstRow);
    return index >= 0 && index < Count() ? &entries_[index] : nullptr;
  }
  // The extension a name typed in the name field gets: the filter, unless it holds wildcards.
  std::string FilterExtension() const {
    // Empty means "add no extension", both for an empty filter and for one such as "S*", which
    // names no single extension.
    if (filter.empty() || HasWildcard(filter)) return {};
    return Cp437ToUtf8(filter);
  }
  // In "/a/", name "PLAN" with "SMD" gives "/a/PLAN.SMD", and with an empty extension "/a/PLAN"
  // without a dot.
  std::string WithExtension(const std::string& extension) const {
    return directory + name + (extension.empty() ? "" : "." + extension);
  }
  void WaitLeftUp() {
    while (ButtonDown(ui_, kButtonLeft)) ui_.platform.Idle();
  }
  bool ConfirmOnRelease(int area);
  void RepeatWhileHeld(int area);
  void DragScrollBar();
  void Step(int area);
  Outcome Act(int area);
  Outcome EditName();
  Outcome EditFilter();
  Outcome ChooseDrive();
  Outcome Enter(const FileEntry& entry);

  Ui& ui_;
  const Files& files_;
  const SelectorSettings& s_;
  // Refers into the settings behind s_, so it lives as long as they do.
  const SelectorColours& c_;
  std::string title_;
  std::uint8_t attributes_;
  AreaTable table_;
  std::vector<FileEntry> entries_;
  // The entry shown in the first row, counted from 1; RowEntry takes off the 1 to get an index.
  int position_ = 1;
};

void Dialog::Arrow(int area, bool pressed) {
  const SelectorRect& r = kAreaRects[area];
  DrawButton3D(ui_, X(r.x), Y(r.y), X(r.x + r.width - 1), Y(r.y + r.height - 1), pressed, c_.text,
               c_.background);
  Fill(r.x + 2, r.y + 2, r.width - 4, r.height - 4, c_.background);
  const bool up = area == kSelPageUp || area == kSelEntryUp;
  const bool page = area == kSelPageUp || area == kSelPageDown;
  // Left of the two middle columns: a button at x 13 with width 16 gives 20. Row i then starts at
  // 20 - i and is 2i + 2 wide, so the tip is 2 pixels and the base 10.
  const int cx = r.x + r.width / 2 - 1;
  const int top = r.y + (page ? 6 : 8);
  SetDrawColor(ui_, c_.text);
  // A triangle five rows high pointing up or down; a page arrow has a bar at its tip.
  for (int i = 0; i < 5; ++i) {
    // i counts from the tip, which is the top row for an arrow pointing up and the bottom row for
    // one pointing down.
    const int row = up ? top + i : top + 4 - i;
    FillRect(ui_, X(cx - i), Y(row), 2 * i + 2, 1);
  }
  // The bar lies two rows beyond the tip, leaving one empty row between them, and is as wide as
  // the base of the triangle.
  if (page) FillRect(ui_, X(cx - 4), Y(up ? top - 2 : top + 6), 10, 1);
}

void Dialog::Button(int area, bool pressed) {
  const SelectorRect& r = kAreaRects[area];
  Fill(r.x + 1, r.y + 1, r.width - 2, r.height - 2, c_.background);
  DrawButton3D(ui_, X(r.x), Y(r.y), X(r.x + r.width - 1), Y(r.y + r.height - 1), pressed, c_.text,
               c_.background);
  // A pressed button moves its label one pixel right and down.
  const int shift = pressed ? 1 : 0;
  if (area == kSelCancel) Text(36 + shift, 165 + shift, "ABBRUCH", c_.text);
  if (area == kSelOk) Text(116 + shift, 165 + shift, "  OK", c_.text);
}

// Draws the parts that stay the same while the dialog is open, so it is called once. Frame and
// shadow reach from offset 6 to 266, inside the 268 by 194 pixels SelectFile saves; anything drawn
// outside would remain after closing. The pointer is left hidden.
void Dialog::DrawFrame() {
  HidePointer(ui_);
  Fill(8, 8, 256, 182, c_.background);
  // The qualified name is needed because this method hides the free function of the same name.
  zelm::DrawFrame(ui_, X(8), Y(8), 256, 182, title_, 2, c_.titleFrame, c_.titleText);
  Fill(14, 190, 253, 3, c_.shadow);
  Fill(264, 6, 3, 187, c_.shadow);
  Outline(32, 43, 138, 112, c_.text);
  Text(176, 40, "Eintr\x84ge:", c_.text);
  Text(176, 60, "Position:", c_.text);
  Text(176, 89, "Extension:", c_.text);
  Text(176, 129, "Aktuelles", c_.text);
  Text(176, 139, "Laufwerk:", c_.text);
  for (int area = kSelPageUp; area <= kSelEntryDown; ++area) Arrow(area, false);
  Button(kSelCancel, false);
  Button(kSelOk, false);
}

// Redraws the path, the count and the fields together, showing pressedArea in swapped colours; 0
// shows none pressed. It leaves the pointer hidden, so the caller or the next pass of Run has to
// show it.
void Dialog::DrawFields(int pressedArea) {
  HidePointer(ui_);
  Fill(16, 14, 240, 20, c_.titleText);
  Outline(16, 14, 240, 20, c_.text);
  Text(20, 20, PathFieldText(Utf8ToCp437(directory)), c_.text);
  // Wipes the previous count, because the digits are drawn with a transparent background.
  Fill(176, 50, 80, 8, c_.background);
  Text(224, 50, RightAligned(Count(), 3), c_.text);
  Text(198, 100, "*.", c_.text);
  Field(kAreaRects[kSelExtensionField], filter, 216, 100, pressedArea == kSelExtensionField);
  if (s_.savingMode) {
    Field(kAreaRects[kSelNameField], ShortenForList(name, kSelectNameChars), 176, 114,
          pressedArea == kSelNameField);
  }
  // The one file system's root stands where a drive letter stood.
  Field(kAreaRects[kSelDriveField], "/", 199, 150, pressedArea == kSelDriveField);
}

// Rows count from 1: row 1 starts at y 48 and row 10 at 138. The background is filled even when no
// entry belongs to the row, which wipes what stood there before scrolling or a change of
// directory.
void Dialog::DrawRow(int row, bool pressed) {
  const int y = 38 + 10 * row;
  Fill(33, y, 121, 10, pressed ? c_.listText : c_.listBackground);
  if (const FileEntry* entry = RowEntry(kSelFirstRow + row - 1)) {
    Text(39, y + 1, entry->display, pressed ? c_.listBackground : c_.listText);
  }
}

void Dialog::DrawList() {
  HidePointer(ui_);
  Fill(176, 70, 80, 8, c_.background);
  Text(224, 70, RightAligned(position_, 3), c_.text);
  // The strips above (44 to 47) and below (148 to 153) the ten rows are filled separately, so that
  // the whole inside of the list frame is covered.
  Fill(33, 44, 121, 4, c_.listBackground);
  for (int row = 1; row <= kVisibleRows; ++row) DrawRow(row, false);
  Fill(33, 148, 121, 6, c_.listBackground);
  const SelectorRect& bar = kAreaRects[kSelScrollBar];
  Fill(bar.x, bar.y, bar.width, bar.height, c_.listBackground);
  Outline(bar.x, bar.y, bar.width, bar.height, c_.text);
  const ScrollThumb thumb = ThumbFor(position_, Count(), kBarLength);
  // Keeps the thumb inside the bar: a top of 120 with length 20 becomes top 109 and length 1.
  const int top = std::min(thumb.top, kBarLength - 1);
  const int length = std::min(thumb.length, kBarLength - top);
  Fill(bar.x + 2, bar.y + top, bar.width - 4, length, c_.listText);
}

// Shows an area pressed or released and leaves the pointer visible. An area that is neither button
// nor row is taken for a field, and then all fields are redrawn.
void Dialog::Pressed(int area, bool pressed) {
  HidePointer(ui_);
  if (area == kSelCancel || area == kSelOk) {
    Button(area, pressed);
  } else if (area >= kSelFirstRow && area <= kSelLastRow) {
    DrawRow(area - kSelFirstRow + 1, pressed);
  } else {
    DrawFields(pressed ? area : 0);
  }
  ShowPointer(ui_);
}

// Rereads the list for the current directory and filter and goes back to the first entry, since
// the old position may lie beyond the new end. The fields are redrawn even when reading fails; the
// list is left to DrawList at the top of Run's loop.
ErrorCode Dialog::ReadDirectory() {
  const ErrorCode code = ReadFileList(files_, directory, filter, attributes_, entries_);
  position_ = 1;
  DrawFields();
  return code;
}

// A press counts if the pointer is still on the same area at release, so the user can slide off to
// take it back. A row without an entry is not highlighted and gives false, but its release is
// waited for all the same.
bool Dialog::ConfirmOnRelease(int area) {
  const bool row = area >= kSelFirstRow && area <= kSelLastRow;
  const bool holdsEntry = !row || RowEntry(area) != nullptr;
  if (holdsEntry) Pressed(area, true);
  WaitLeftUp();
  if (holdsEntry) Pressed(area, false);
  return holdsEntry && FindArea(table_, ui_.pointer.x, ui_.pointer.y) == area;
}

// Changes position_ without drawing; callers follow with DrawList, or leave that to the next pass
// of Run.
void Dialog::Step(int area) {
  switch (area) {
    case kSelPageUp:
      position_ = PageUpPosition(position_, Count());
      break;
    case kSelPageDown:
      position_ = PageDownPosition(position_, Count());
      break;
    case kSelEntryUp:
      position_ = EntryUpPosition(position_, Count());
      break;
    case kSelEntryDown:
      position_ = EntryDownPosition(position_, Count());
      break;
    default:
      break;
  }
}

// Continues after the first step, which Run has already made and drawn.
void Dialog::RepeatWhileHeld(int area) {
  const Clock& clock = ui_.platform.clock;
  // The unsigned difference from this start stays right even when the tick counter wraps round.
  const std::uint32_t t0 = clock.Ticks();
  std::uint32_t steps = 0;
  for (;;) {
    // Read before the clock and tested after stepping, so the pass that notices the release still
    // makes the steps due by then.
    const bool held = ButtonDown(ui_, kButtonLeft);
    // One step for every tick the button was held after the delay, counted up to now, so that
    // the steps follow the time held however seldom this loop comes round.
    const std::uint32_t heldTicks = clock.Ticks() - t0;
    // The total due since the press, not the steps for this pass: 3 ticks give 0, 4 give 1 and 6
    // give 3. The cap at kMaxEntries bounds the work after a long pause.
    const std::uint32_t due =
        heldTicks >= kRepeatDelayTicks
            ? std::min<std::uint32_t>(heldTicks - kRepeatDelayTicks + 1, kMaxEntries)
            : 0;
    if (due > steps) {
      for (; steps < due; ++steps) Step(area);
      DrawList();
      ShowPointer(ui_);
    }
    if (!held) break;
    ui_.platform.Idle();
  }
}

// Works with relative movement: once the pointer is more than the threshold from where it was
// pressed, the distance goes to DragPosition and the pointer is set back to that point.
void Dialog::DragScrollBar() {
  const int x0 = ui_.pointer.x;
  const int y0 = ui_.pointer.y;
  while (ButtonDown(ui_, kButtonLeft)) {
    const int dy = ui_.pointer.y - y0;
    if (std::abs(dy) > kDragThreshold) {
      const int moved = DragPosition(position_, Count(), dy);
      // Without setting it back, the same distance would be applied again on the next pass and the
      // list would run on. This happens even when the position could not change, as at an end of
      // the list.
      SetPointerPos(ui_, x0, y0);
      if (moved != position_) {
        position_ = moved;
        DrawList();
        ShowPointer(ui_);
      }
    }
    ui_.platform.Idle();
  }
}

// Edits the name and ends the dialog with kChosen when the result can be used. Escape, an empty
// field, lack of memory or a refused name return to the dialog with the offered name unchanged.
Outcome Dialog::EditName() {
  // Text colour in the low four bits, background in the next four: 0 on 15 gives 240.
  const int attribute = (c_.text & 15) | ((c_.titleText & 15) << 4);
  std::string initial = Utf8ToCp437(name);
  // The shortened text is also what the result is compared with, so confirming a cut name still
  // counts as unchanged.
  if (initial.size() > kSelectNameMax) initial.resize(kSelectNameMax);
  // Any character can be typed, in the case typed; what the file system cannot take is said
  // in a box below instead of being dropped without a word.
  const InputLineResult r = ScrollingInputLine(
      ui_, X(178), Y(113), static_cast<int>(kSelectNameChars), static_cast<int>(kSelectNameMax),
      attribute, "", initial, CharRange(32, 255));
  if (r.noMemory) {
    ReportError(ui_, kErrorInputNoMemory);
    return Outcome::kGoOn;
  }
  if (r.escaped || r.value.empty()) return Outcome::kGoOn;
  if (r.value != initial) {
    const std::string typed = Cp437ToUtf8(r.value);
    // A name typed with an extension of its own keeps it; one without gets the filter's.
    const std::size_t dot = typed.rfind('.');
    // The dot must have something on both sides: "PLAN.TXT" brings its own extension, while
    // ".PLAN" and "PLAN." do not.
    const bool ownTypedExtension = dot != std::string::npos && dot > 0 && dot + 1 < typed.size();
    // The check is made on the name with its extension, because that is what the file system gets:
    // "PLAN" under the filter "SMD" is tested as "PLAN.SMD".
    const std::string file =
        ownTypedExtension || FilterExtension().empty() ? typed : typed + "." + FilterExtension();
    const std::string problem = FileNameProblem(file, directory);
    if (!problem.empty()) {
      MessageBox(ui_, 5, problem, 1, kOkButton);
      return Outcome::kGoOn;
    }
    if (ownTypedExtension) {
      // Split at the last dot, so "A.B.C" becomes name "A.B" and extension "C".
      name = typed.substr(0, dot);
      nameExtension = typed.substr(dot + 1);
      chosen = directory + typed;
      return Outcome::kChosen;
    }
  }
  // Confirming a long name unchanged keeps the whole of it, not the part the field holds, and
  // its own extension while the filter still stands for it (or holds wildcards); a name typed
  // new, or one confirmed after the filter changed, gets the filter as its extension.
  const std::string filterExtension = FilterExtension();
  // For an offered PLAN.TXT confirmed unchanged, filter "TXT" or "*" gives PLAN.TXT, while a
  // filter changed to "SMD" gives PLAN.SMD.
  const bool ownExtension =
      r.value == initial && !nameExtension.empty() &&
      (filterExtension.empty() || FilterOfMask(Utf8ToCp437(nameExtension)) == filter);
  // An unchanged name is not written back, since the field's text may be cut and has been through
  // CP437.
  if (r.value != initial) name = Cp437ToUtf8(r.value);
  chosen = WithExtension(ownExtension ? nameExtension : filterExtension);
  return Outcome::kChosen;
}

// Takes a new filter and reads the directory again with it. Escape or an empty input keeps the old
// filter and list, while a failed read ends the whole dialog.
Outcome Dialog::EditFilter() {
  const int attribute = (c_.text & 15) | ((c_.titleText & 15) << 4);
  CharSet allowed = FileNameCharacters();
  // Wildcards are allowed here on top of the characters of a file name; FilterExtension later
  // keeps such a filter out of file names.
  allowed.set('*');
  allowed.set('?');
  const InputLineResult r = InputLine(ui_, X(200), Y(99), static_cast<int>(kFilterChars), attribute,
                                      "*.", filter, allowed);
  if (r.noMemory) {
    ReportError(ui_, kErrorInputNoMemory);
    return Outcome::kGoOn;
  }
  if (r.escaped || r.value.empty()) return Outcome::kGoOn;
  filter = UpperCase(r.value);
  error = ReadDirectory();
  return error == kOk ? Outcome::kGoOn : Outcome::kError;
}

// Shows the drive field pressed and waits for a key or a button. A drive letter within range leads
// to the root directory; anything else leaves the directory as it was.
Outcome Dialog::ChooseDrive() {
  HidePointer(ui_);
  DrawFields(kSelDriveField);
  ShowPointer(ui_);
  int code = 0;
  for (;;) {
    if (KeyWaiting(ui_)) {
      code = ReadKeyCode(ui_);
      break;
    }
    if (ButtonDown(ui_, kButtonLeft | kButtonRight | kButtonMiddle)) {
      while (ButtonDown(ui_, kButtonLeft | kButtonRight | kButtonMiddle)) ui_.platform.Idle();
      // The release has been waited for, so Run does not take the same press for a new one. code
      // is still 0 and fails the letter test below.
      break;
    }
    ui_.platform.Idle();
  }
  const char letter = UpCaseChar(static_cast<char>(code));
  // The range is tested on the full code, because the cast to char would turn 256 + 65 into an
  // "A".
  if (code > 0 && code < 256 && letter >= 'A' && letter <= 'Z' &&
      letter - 'A' + 1 <= Files::kDriveCount) {
    // The one drive's root.
    directory = "/";
    error = ReadDirectory();
    if (error != kOk) return Outcome::kError;
  }
  DrawFields();
  return Outcome::kGoOn;
}

// Opens a directory or chooses a file, depending on the entry.
Outcome Dialog::Enter(const FileEntry& entry) {
  if (!entry.directory) {
    chosen = directory + entry.realName;
    return Outcome::kChosen;
  }
  // entry refers into entries_, which ReadDirectory fills again, so the new path must be complete
  // before that call.
  directory = entry.parent ? ParentDirectory(directory) : directory + entry.realName + "/";
  error = ReadDirectory();
  return error == kOk ? Outcome::kGoOn : Outcome::kError;
}

// Carries out a confirmed area; scrolling areas are dealt with in Run and do not get here.
// Pressing a row without an entry changes nothing.
Outcome Dialog::Act(int area) {
  switch (area) {
    case kSelCancel:
      return Outcome::kCancelled;
    case kSelOk: {
      // Outside saving mode OK picks no file, since files are chosen there by their row;
      // SelectFile passes this on as cancelled but keeps the directory reached.
      if (!s_.savingMode || name.empty()) return Outcome::kClosedWithoutName;
      // The offered name as it is: one without an extension is saved without one.
      chosen = WithExtension(nameExtension);
      return Outcome::kChosen;
    }
    case kSelNameField:
      return s_.savingMode ? EditName() : Outcome::kGoOn;
    case kSelExtensionField:
      return EditFilter();
    case kSelDriveField:
      return ChooseDrive();
    default:
      if (area >= kSelFirstRow && area <= kSelLastRow) {
        if (const FileEntry* entry = RowEntry(area)) return Enter(*entry);
      }
      return Outcome::kGoOn;
  }
}

// Each pass draws the list, waits for one event and acts on it. Negative events are keys and are
// translated to the area they stand for, 0 is a press outside the areas, and positive ones are
// area numbers.
Outcome Dialog::Run() {
  for (;;) {
    DrawList();
    ShowPointer(ui_);
    const int event = WaitLeftPress(ui_, table_);
    int area = event;
    const bool byKey = event < 0;
    if (byKey) {
      switch (event) {
        case kEventEnter:
          area = kSelOk;
          break;
        case -kKeyEsc:
          area = kSelCancel;
          break;
        case -(kExtendedKeyBase + kScanCodeUp):
        case -(kExtendedKeyBase + kScanWheelUp):
          area = kSelEntryUp;
          break;
        case -(kExtendedKeyBase + kScanCodeDown):
        case -(kExtendedKeyBase + kScanWheelDown):
          area = kSelEntryDown;
          break;
        case -(kExtendedKeyBase + kScanCodePgUp):
          area = kSelPageUp;
          break;
        case -(kExtendedKeyBase + kScanCodePgDn):
          area = kSelPageDown;
          break;
        default:
          area = 0;
          break;
      }
      if (area == 0) continue;
      if (area == kSelCancel) {
        const SelectorRect& r = kAreaRects[kSelCancel];
        SetPointerPos(ui_, X(r.x + r.width / 2), Y(r.y + r.height / 2));
      }
    } else if (area == 0) {
      // Waits for the release, so that one press beside the areas is dealt with once.
      WaitLeftUp();
      continue;
    }

    switch (area) {
      case kSelPageUp:
      case kSelPageDown:
        // For a key the redraw at the top of the loop is enough; for a held button the new list
        // must appear before the wait for its release.
        Step(area);
        if (!byKey) {
          DrawList();
          ShowPointer(ui_);
          WaitLeftUp();
        }
        break;
      case kSelEntryUp:
      case kSelEntryDown:
        Step(area);
        if (!byKey) {
          DrawList();
          ShowPointer(ui_);
          RepeatWhileHeld(area);
        }
        break;
      case kSelScrollBar:
        DragScrollBar();
        break;
      default: {
        // A key has no release to wait for, so it acts at once.
        if (!byKey && !ConfirmOnRelease(area)) break;
        const Outcome outcome = Act(area);
        if (outcome != Outcome::kGoOn) return outcome;
        break;
      }
    }
  }
}

}  // namespace

SelectorSettings SelectorSettingsFor(int maxX, int maxY, bool monochrome) {
  SelectorSettings s;
  // For 640 by 480, maxX 639 gives 8 * (375 / 16) = 184 and maxY 479 gives 10 * (289 / 20) = 140,
  // the defaults of SelectorSettings.
  s.x = 8 * ((maxX - 264) / 16);
  s.y = 10 * ((maxY - 190) / 20);
  // The values follow the order of the fields in SelectorColours, so a field added or moved there
  // must be matched here.
  if (monochrome) s.colours = {15, 0, 0, 15, 15, 0, 0};
  return s;
}

SelectorRect SelectorAreaRect(int area) {
  // Numbers outside the enum give an empty rectangle instead of reading past the table.
  if (area < kSelCancel || area > kSelOk) return {};
  return kAreaRects[area];
}

ErrorCode SelectFile(Ui& ui, const Files& files, const SelectorSettings& settings,
                     std::string& directory, std::string& mask, std::string_view title,
                     std::uint8_t attributes, std::string& fileName, bool& cancelled) {
  cancelled = false;
  // Kept as passed in: on cancel or error the caller gets back this very string, not the expanded
  // form the dialog works with.
  const std::string entryDirectory = directory;
  Graphics& g = ui.platform.graphics;
  // Puts the graphics state back when the function returns, whichever way it does.
  GraphicsStateGuard state(ui);
  Dialog d(ui, files, settings, title, attributes);

  d.filter = FilterOfMask(mask);
  std::string base, extension;
  SplitFileName(FileNamePart(fileName), base, extension);
  // The extension of the offered file outranks the mask: "PLAN.TXT" with the mask "*.SMD" opens
  // with the filter for TXT.
  if (!extension.empty()) d.filter = FilterOfMask(Utf8ToCp437(extension));
  d.name = base;
  d.nameExtension = extension;
  d.directory = RealDirectory(files, directory);
  while (KeyWaiting(ui)) ReadKeyCode(ui);

  // The pointer must be off the screen before GetImage, or its picture would be saved and put back
  // as part of the background.
  HidePointer(ui);
  const int left = settings.x;
  const int top = settings.y;
  // The corners are inclusive, hence the -1: a left edge of 184 gives a right edge of 451.
  const int right = left + kSelectorWidth - 1;
  const int bottom = top + kSelectorHeight - 1;
  std::vector<std::uint8_t> saved;
  const bool haveSaved = AllocateBuffer(ui, g.ImageSize(left, top, right, bottom), saved);
  if (haveSaved) {
    g.GetImage(left, top, right, bottom, saved);
  } else {
    // Without a copy of the background the dialog still runs, but the screen beneath cannot be put
    // back, so a full redraw is asked for and a waiting panel covers the place on closing.
    ui.box.fullRedrawRequested = true;
  }

  d.DrawFrame();
  Outcome outcome = Outcome::kError;
  d.error = d.ReadDirectory();
  // If the first read fails, Run is skipped and outcome keeps its starting value kError.
  if (d.error == kOk) outcome = d.Run();

  if (outcome == Outcome::kError) DosErrorBox(ui, d.error);
  HidePointer(ui);
  if (haveSaved) {
    g.PutImage(left, top, saved, kPutCopy);
  } else {
    DrawMessagePanel(ui, 10, "|||Bitte warten...");
  }
  // The pointer is left visible, whatever it was before.
  ShowPointer(ui);

  // Handed back for every outcome, so a filter changed before a cancel or an error is kept.
  mask = d.filter;
  switch (outcome) {
    case Outcome::kChosen:
      directory = d.directory;
      fileName = d.chosen;
      return kOk;
    case Outcome::kClosedWithoutName:
      directory = d.directory;
      cancelled = true;
      return kOk;
    case Outcome::kCancelled:
      directory = entryDirectory;
      cancelled = true;
      return kOk;
    // Run does not return kGoOn; it is listed to complete the switch. cancelled stays false here,
    // which lets ChooseFile tell an error from a cancel.
    case Outcome::kError:
    case Outcome::kGoOn:
      break;
  }
  directory = entryDirectory;
  return d.error;
}

bool ChooseFile(Ui& ui, const Files& files, const SelectorSettings& settings,
                std::string& directory, const std::string& programDirectory, std::string& mask,
                std::string_view title, std::string& fileName) {
  for (;;) {
    // Must be taken before SelectFile, which may change directory.
    const bool fromProgramDirectory = directory == programDirectory;
    bool cancelled = false;
    // A copy, so that fileName changes only after a choice and a second attempt offers the same
    // name again.
    std::string name = fileName;
    const ErrorCode code =
        SelectFile(ui, files, settings, directory, mask, title, kSelectAllEntries, name, cancelled);
    if (code == kOk) {
      if (cancelled) return false;
      fileName = name;
      return true;
    }
    directory = programDirectory;
    // Codes 1 to 4 go round again. By then directory equals programDirectory, so a second failure
    // ends here and the dialog opens at most twice.
    if (cancelled || code < 1 || code > 4 || fromProgramDirectory) return false;
  }
}

}  // namespace zelm
