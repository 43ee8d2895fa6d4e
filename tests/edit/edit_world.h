#pragma once
// A fresh editing world for one test: a headless 640 x 480 platform with a virtual clock, the
// user interface, the settings, one structogram stack, the layout and the workspace view on the
// editor screen, and the edit context over them. Trees are built from shapes such as
// "ANWEISUNG:a WHILE[ANWEISUNG:b]" (":label" is the box's text and the key for Find), boxes are
// found on the screen by the hit test, and a script of pointer actions is played through a
// small dispatch that calls the operations as the main loop does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "edit/edit_context.h"
#include "edit/edit_support.h"
#include "layout/layout_context.h"
#include "layout/vector_text.h"
#include "layout/workspace_view.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "platform/platform.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm::test {

struct EditWorld {
  EditWorld();
  EditWorld(const EditWorld&) = delete;
  EditWorld& operator=(const EditWorld&) = delete;

  // Replaces the active structogram's statements by the column described, lays out and draws.
  void SetBody(std::string_view column);
  // A detached chain built from a column shape (for the clipboard).
  ObjectPtr BuildChain(std::string_view column);
  // The box whose text is the label.
  StrukObject* Find(const std::string& label) const;
  // Lays out the active structogram and draws the whole screen.
  void Refresh();

  // A screen point on the box (on its name or FOR's upper text when `onName`), near the middle
  // of the box's own part of the picture.
  ScreenPoint PointOn(const StrukObject* box, bool onName = false);

  // Plays the script: every pointer action or key is dispatched as the main loop would; ends
  // when the script is used up.
  void Play(std::string_view script);
  // Only sets the script (for a test that calls an operation itself).
  void Script(std::string_view script);
  // One poll and its dispatch; false when the script was used up before it.
  bool Step();

  std::unique_ptr<Platform> platform;
  Ui ui;
  CountingHeap heap;
  SystemSettings system;
  PrinterSettings printer;
  PrinterDriver driver;
  DefaultTexts defaults;
  StrukContext struk{heap, defaults};
  StructogramStack stack;
  VectorText text;
  LayoutContext layout{system, printer, driver, text, defaults, ui.lastError};
  WorkspaceView view;
  ScreenContext screen{ui, layout, system, printer, driver, stack, view};
  AreaTable areas;
  EditState state;
  TextEditorHook editor;
  int previousArea = 0;
  EditContext ctx{ui, screen, struk, areas, state, editor, previousArea};
  std::map<std::string, StrukObject*> labelled;
  // What the dispatched pointer actions left: their running errors in order, and whether the
  // last one asked for a redraw of the workspace.
  std::vector<ErrorCode> errors;
  bool lastRedraw = false;
};

// A screen point on the box (on its name or FOR's upper text when `onName`) of the active
// structogram, near the middle of the points that hit it.
ScreenPoint FindPointOn(EditContext& ctx, const StrukObject* box, bool onName = false);

// The kinds and labels of a subtree: "ROOT[ANWEISUNG:a WHILE[UNDEFINED]]"; a text counts as a
// label when it starts with a lower-case letter.
std::string Shape(const StrukObject* box);
// The same for a detached chain: the boxes from the head down, separated by blanks.
std::string ChainShape(const StrukObject* head);
// The body of the active structogram, as Shape gives the ROOT's column.
std::string BodyShape(const EditWorld& w);

// Script pieces. A long press holds the button past the hold threshold before moving.
std::string Drag(std::string_view button, ScreenPoint from, ScreenPoint to);
std::string ClickAt(ScreenPoint p, std::string_view button = "left");
// The centre of button i (1-based) of a message box of `count` buttons at (boxX, boxY).
ScreenPoint BoxButton(int boxX, int boxY, int count, int i);
// Same for the box at the centre of the 640 x 480 screen.
ScreenPoint CentredBoxButton(int count, int i);

// Screen points of the editor screen.
inline constexpr ScreenPoint kWasteBin{56, 459};
inline constexpr ScreenPoint kClipboardButton{185, 459};
inline ScreenPoint PaletteSymbol(int area) { return {19, 19 + 37 * (area - 1)}; }

// Double beeps recorded by the speaker (the hints with extra help off).
int DoubleBeeps(const EditWorld& w);

}  // namespace zelm::test
