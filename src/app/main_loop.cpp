// The main loop and the commands that belong to it: program end, the program name and deleting
// the whole program.
#include "app/main_loop.h"

#include "app/help_commands.h"
#include "app/pending_operations.h"
#include "app/print_commands.h"
#include "app/undo_commands.h"
#include "app/window_title.h"
#include "app/zelm.h"
#include "edit/box_texts.h"
#include "edit/call_stack.h"
#include "edit/clipboard.h"
#include "edit/column_operations.h"
#include "edit/edit_support.h"
#include "edit/insert_symbol.h"
#include "edit/object_operations.h"
#include "edit/text_attributes.h"
#include "layout/layout.h"
#include "layout/workspace_view.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// Runs the program in passes: each draws what is due, reports a pending error, polls for one
// action and dispatches it through the lookup tables. Commands answer through shared flags, not
// return values: redrawWorkspace, redrawAll, ui.lastError and loop.endFlag. A pass presets
// redrawWorkspace to true before it polls, so a command that leaves the screen intact must clear
// it with NoRedraw. DispatchPointer puts an undo step around commands that change the program,
// while DispatchKey does not.
constexpr int kPanelWidth = 200;
constexpr int kPanelHeight = 100;

// Relies on the scroll buttons and corners having consecutive area numbers; an area added inside
// that range would count as a scroll button too.
bool IsScrollButton(int area) { return area >= kAreaScrollUpTop && area <= kAreaCornerBottomLeft; }

// Holds for the next pass only, and does not hold back redrawAll, which LoopPass tests first.
void NoRedraw(Zelm& z) { z.view.redrawWorkspace = false; }

// A box operation on an XIF or XCASE moves the whole column.
bool PressedOnBranchHead(Zelm& z) {
  // The hit test is only a question here, so the error it may leave is replaced by the earlier
  // one; otherwise the next pass would report it.
  const ErrorCode saved = z.ui.lastError;
  const HitResult hit = BoxAtScreen(z.editing, z.ui.pointer.x, z.ui.pointer.y);
  z.ui.lastError = saved;
  return hit.hit != nullptr && IsBranchHead(hit.hit->kind());
}

// Runs a message box with the warning tone first when warning tones are on.
int WarningBox(Zelm& z, int kind, std::string_view text, int defaultButton,
               std::string_view buttons) {
  z.ui.box.requestDoubleBeep = z.hardware.warningTones;
  const int answer = MessageBox(z.ui, kind, text, defaultButton, buttons);
  // Cleared after the answer, so that the tone request covers this one box and is not inherited by
  // later ones.
  z.ui.box.requestDoubleBeep = false;
  return answer;
}

void WorkspaceClick(Zelm& z, int clickKind) {
  // A click on the open panel only closes it and does not reach a box beneath. The redraw flag
  // stays set, so the next pass paints the workspace over the panel's place.
  if (z.system.extraHelp && InExtraHelpPanel(z, z.ui.pointer.x, z.ui.pointer.y)) {
    z.system.extraHelp = false;
    z.ui.feedback.extraHelp = false;
    return;
  }
  if (clickKind == kClickRight) {
    ChangeTextAttributes(z.editing, TextAttributeServices(z));
  } else {
    EditBoxTexts(z.editing);
  }
}

void ClipboardButton(Zelm& z, int clickKind) {
  if (ClipboardFilled(z)) {
    PasteClipboard(z.editing, clickKind);
    return;
  }
  // Only the empty case suppresses the redraw; after pasting, the next pass has to show the
  // changed workspace.
  MessageBox(z.ui, 5, "|Kein Objekt im Klemmbrett|zum Einf\x81gen vorhanden!", 1, kOkButton);
  NoRedraw(z);
}

void PageView(Zelm& z) {
  if (!z.driver.installed) {
    ShowPageViewDriverNotice(z.screen);
    return;
  }
  PageViewWithDriver(z);
}

void ResetPointer(Zelm& z) {
  // The position is read before InitPointer and put back after it, so the pointer stays in place
  // for the user. Shape, visibility and sensitivity are set again for the same reason.
  ReadPointer(z.ui);
  const int x = z.ui.pointer.x;
  const int y = z.ui.pointer.y;
  InitPointer(z.ui);
  SetPointerShape(z.ui, PointerShapeId::kArrow);
  SetPointerPos(z.ui, x, y);
  ShowPointer(z.ui);
  SetSensitivity(z.ui, z.hardware.mouseSensitivityX, z.hardware.mouseSensitivityY);
  NoRedraw(z);
}

// --- The extra-help panel ------------------------------------------------------------------

struct PanelRect {
  int x = 0;
  int y = 0;
};

PanelRect PanelCorner(const Zelm& z) {
  const ScreenGeometry& g = z.view.geometry;
  // The panel sits flush in the lower right corner: a workspace starting at x 40 with width 600
  // gives a left edge of 40 + 600 - 200 = 440.
  return {g.WorkspaceX() + g.WorkspaceWidth() - kPanelWidth,
          g.WorkspaceY() + g.WorkspaceHeight() - kPanelHeight};
}

void Line(Zelm& z, int x1, int y1, int x2, int y2) { z.platform.graphics.Line(x1, y1, x2, y2); }

// The pictures above (long press) and below (click) each mouse button, 16 × 12 each at (x, y).
void PictureMove(Zelm& z, int x, int y) {  // pick a box up and drop it elsewhere
  DrawRect(z.ui, x, y + 4, 8, 6);
  Line(z, x + 9, y + 3, x + 15, y + 3);
  Line(z, x + 15, y + 3, x + 12, y);
  Line(z, x + 15, y + 3, x + 12, y + 6);
}
void PictureCut(Zelm& z, int x, int y) {  // a box carried off while its place stays
  DrawRect(z.ui, x, y, 8, 6);
  DrawRect(z.ui, x + 6, y + 5, 8, 6);
}
void PictureList(Zelm& z, int x, int y) {  // columns side by side
  DrawRect(z.ui, x, y, 15, 11);
  Line(z, x + 5, y, x + 5, y + 10);
  Line(z, x + 10, y, x + 10, y + 10);
}
void PictureText(Zelm& z, int x, int y) {  // the box's text
  SetTextBackground(z.ui, kTransparent);
  DrawCharText(z.ui, x - 4, y + 2, "Abc");
}
void PictureTurned(Zelm& z, int x, int y) {  // the text's attributes: turned or sized
  DrawRect(z.ui, x, y, 15, 11);
  Line(z, x + 3, y + 8, x + 7, y + 2);
  Line(z, x + 7, y + 2, x + 11, y + 8);
  Line(z, x + 5, y + 6, x + 9, y + 6);
}
void PictureName(Zelm& z, int x, int y) {  // the name line of a call or structogram
  DrawRect(z.ui, x, y, 15, 11);
  Line(z, x, y + 4, x + 14, y + 4);
  Line(z, x + 3, y + 2, x + 11, y + 2);
}

}  // namespace

bool InExtraHelpPanel(const Zelm& z, int x, int y) {
  const ScreenGeometry& g = z.view.geometry;
  const int right = g.WorkspaceX() + g.WorkspaceWidth();
  const int bottom = g.WorkspaceY() + g.WorkspaceHeight();
  // There is no test against the right and lower edges, which the panel shares with the workspace.
  // The caller must therefore pass a point already known to lie in the workspace.
  return x > right - kPanelWidth && y > bottom - kPanelHeight;
}

void DrawExtraHelpPanel(Zelm& z) {
  Ui& ui = z.ui;
  const PanelRect c = PanelCorner(z);
  const ScreenGeometry& g = z.view.geometry;
  // PanelCorner gives screen coordinates, so the viewport must start at the screen's origin; under
  // another one the panel would be displaced.
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  SetDrawColor(ui, z.system.workspaceBg);
  FillRect(ui, c.x, c.y, kPanelWidth, kPanelHeight);
  SetDrawColor(ui, z.system.workspaceFg);
  DrawRect(ui, c.x, c.y, kPanelWidth, kPanelHeight);
  DrawRect(ui, c.x + 2, c.y + 2, kPanelWidth - 4, kPanelHeight - 4);
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, c.x + 8, c.y + 16, "Press:");
  DrawCharText(ui, c.x + 8, c.y + 76, "Klick:");

  // The mouse: three buttons over a body with rounded lower corners; the pictures of the long
  // press above each button, those of the click below.
  const int mx = c.x + 80;
  const int my = c.y + 32;
  const int mw = 96;
  const int mh = 36;
  // Distance from a lower corner at which its slanted line begins. The right one runs from (mx +
  // 95, my + 27) to (mx + 87, my + 35).
  const int r = 8;
  Line(z, mx, my, mx + mw - 1, my);
  Line(z, mx + mw - 1, my, mx + mw - 1, my + mh - 1 - r);
  Line(z, mx + mw - 1, my + mh - 1 - r, mx + mw - 1 - r, my + mh - 1);
  Line(z, mx + mw - 1 - r, my + mh - 1, mx + r, my + mh - 1);
  Line(z, mx + r, my + mh - 1, mx, my + mh - 1 - r);
  Line(z, mx, my + mh - 1 - r, mx, my);
  Line(z, mx + 32, my, mx + 32, my + 14);
  Line(z, mx + 64, my, mx + 64, my + 14);
  Line(z, mx, my + 14, mx + mw - 1, my + 14);
  // A button is 32 wide and a picture 16, so an inset of 8 centres it: 0 + 8, 32 + 8 and 64 + 8.
  const int left = mx + 8;
  const int middle = mx + 40;
  const int right = mx + 72;
  PictureMove(z, left, c.y + 12);
  PictureList(z, middle, c.y + 12);
  PictureCut(z, right, c.y + 12);
  PictureText(z, left, c.y + 74);
  PictureName(z, middle, c.y + 74);
  PictureTurned(z, right, c.y + 74);
}

// --- Commands ------------------------------------------------------------------------------

void ProgramEnd(Zelm& z) {
  // 2 stands for "beenden", so a program without changes ends without a question. In the box, 1
  // saves first and the third button leaves the end flag alone.
  int answer = 2;
  if (z.stack.modified) {
    answer = WarningBox(z, 2,
                        "PROGRAMM-ENDE||Es existieren noch ungesicherte|Daten! Wollen Sie diese "
                        "spei-|chern oder das Programm trotzdem|beenden?",
                        1, "speichern| beenden| ABBRUCH");
  }
  if (answer == 1) {
    // When SaveAll returns false the program goes on running, so the changes are still there for
    // another try.
    if (SaveAll(z)) z.loop.endFlag = true;
  } else if (answer == 2) {
    z.loop.endFlag = true;
  }
  NoRedraw(z);
}

void EditProgramName(Zelm& z) {
  const ScreenGeometry& g = z.view.geometry;
  // Packs both colours into one byte, background in the upper four bits: foreground 15 on
  // background 1 gives 15 + 16 = 31.
  const int attribute = (z.system.frameFg & 15) | ((z.system.frameBg & 15) << 4);
  // The field takes no more characters than an ObjectName holds, since the result is assigned to
  // one. The range 32 to 255 keeps control characters out.
  const InputLineResult r =
      InputLine(z.ui, g.WorkspaceX() + 4, 4, static_cast<int>(ObjectName::Capacity()), attribute,
                "Programm-Name: ", z.stack.programName.view(), CharRange(32, 255));
  NoRedraw(z);
  if (r.noMemory) {
    // Only stored here; the next pass shows it. The old name stays, as it does after Escape.
    z.ui.lastError = kErrorInputNoMemory;
    return;
  }
  if (r.escaped) return;
  z.stack.programName = r.value;
  // The redraw is switched off above, so the new title has to be drawn at once. Confirmed input
  // counts as a change even if the name is the same.
  DrawProgramTitle(z.screen, z.stack.programName.view());
  z.stack.modified = true;
}

void DeleteProgram(Zelm& z, int clickKind) {
  SetPointerShape(z.ui, PointerShapeId::kObjectDrag);
  // The button is still down at this point. The wait must be for the same button that began the
  // press, and the area it returns decides whether anything is deleted.
  const int area = clickKind == kLongPressRight ? WaitRightRelease(z.ui, z.areas)
                                                : WaitLeftRelease(z.ui, z.areas);
  NoRedraw(z);
  if (area != kAreaWasteBin) {
    ShowUnsupported(z.screen, "Diese Operation wird leider");
  } else {
    // With binConfirm off the answer stays 1, "Ja", and the program is deleted without a question.
    // The box itself has "Nein" as its default.
    int answer = 1;
    if (z.system.binConfirm) {
      answer = MessageBox(z.ui, 1,
                          "|Gesamtprogramm (d.h. ALLE|Struktogramme) unwiderruflich|L\x99SCHEN?", 2,
                          "    Ja|   Nein");
    }
    if (answer == 1) {
      const ErrorCode code = ResetProgram(z.struk, z.stack);
      if (code != kOk) ReportError(z.ui, code);
      // Set even when the reset reported an error, and it outranks the NoRedraw above, so the
      // screen always follows the state of the stack.
      z.view.redrawAll = true;
    }
  }
  SetPointerShape(z.ui, PointerShapeId::kArrow);
}

void DispatchPointer(Zelm& z, int area, int clickKind) {
  const Command command = LookupCommand(area, clickKind);
  z.loop.lastCommand = command;
  // Every command that can change the program is one step of the undo history.
  const bool recorded = ChangesProgram(command);
  // Counted before the command runs: a higher number afterwards shows that it added a structogram,
  // which goes into the final label.
  const int structograms = StructogramCount(z.stack);
  // Decided now, because the command may move the box away from under the pointer. Only the label
  // uses this value; RunCommand still gets the command from the table.
  const Command named = recorded && command == Command::kObjectOperation && PressedOnBranchHead(z)
                            ? Command::kListOperation
                            : command;
  // A provisional label made from the area of the press; where the button is released is known
  // only after the command.
  if (recorded) BeginUndoStep(z, UndoLabel(named, clickKind, area, false));
  RunCommand(z, command, area, clickKind);
  if (recorded) {
    // Looked up from the pointer position the command left behind, so the final label can depend
    // on where a drag ended.
    const int releaseArea = FindArea(z.areas, z.ui.pointer.x, z.ui.pointer.y);
    EndUndoStep(z,
                UndoLabel(named, clickKind, releaseArea, StructogramCount(z.stack) > structograms));
  }
  NoteSavedState(z);
}

void RunCommand(Zelm& z, Command command, int area, int clickKind) {
  // There is no default branch, so compilers that check switches over enums can point out a
  // Command added without a case.
  switch (command) {
    case Command::kNoOperation:
      ShowNoOperation(z.screen, ClickKindName(clickKind));
      break;
    case Command::kNothing:
      NoRedraw(z);
      break;
    case Command::kInsertSymbol:
      InsertSymbol(z.editing, PaletteObjectKind(area), clickKind);
      break;
    case Command::kEditDefaultText:
      EditDefaultTexts(z.editing, area);
      break;
    case Command::kStackDialog:
      StackDialog(z);
      break;
    case Command::kClipboard:
      ClipboardButton(z, clickKind);
      break;
    case Command::kSystemSettings:
      SystemSettingsDialog(z);
      break;
    case Command::kLoad:
      LoadCommand(z);
      break;
    case Command::kSave:
      SaveCommand(z);
      break;
    case Command::kGenerateSource:
      GenerateSource(z);
      break;
    case Command::kPrint:
      PrintCommand(z);
      break;
    case Command::kPrinterSettings:
      PrinterSettingsDialog(z);
      // The layout keeps sizes that depend on the printer settings, so the active structogram is
      // laid out again after the dialog.
      LayoutActive(z.layout, z.stack, true);
      break;
    case Command::kHelp:
      ShowHelpIndex(z);
      break;
    case Command::kProgramEnd:
      ProgramEnd(z);
      break;
    case Command::kObjectOperation:
      MoveObject(z.editing, clickKind);
      break;
    case Command::kListOperation:
      MoveColumn(z.editing, clickKind);
      break;
    case Command::kWorkspaceClick:
      WorkspaceClick(z, clickKind);
      break;
    case Command::kOpenProcedure:
      OpenProcedure(z.editing);
      break;
    case Command::kCallStackBack:
      BackFromProcedure(z.editing);
      break;
    case Command::kDeleteProgram:
      DeleteProgram(z, clickKind);
      break;
    case Command::kEditProgramName:
      EditProgramName(z);
      break;
    case Command::kScrollStep:
      ScrollStep(z.screen, area, clickKind);
      break;
    case Command::kScrollJump:
      ScrollJump(z.screen, area);
      break;
  }
}

void DispatchKey(Zelm& z, int code) {
  const KeyAction action = LookupKey(code);
  z.loop.lastKey = action.command;
  switch (action.command) {
    case KeyCommand::kNone:
      NoRedraw(z);
      break;
    case KeyCommand::kResetPointer:
      ResetPointer(z);
      break;
    case KeyCommand::kEndAtOnce:
      // Ends without the question about unsaved changes that ProgramEnd asks.
      z.loop.endFlag = true;
      break;
    case KeyCommand::kProgramEnd:
      ProgramEnd(z);
      break;
    case KeyCommand::kHelp:
      ShowHelpIndex(z);
      break;
    case KeyCommand::kTogglePreview:
      // Without a loaded font the preview would draw every text as nothing: it stays off and
      // the missing font is reported, as at start-up.
      if (z.system.printImageOff && !z.text.font.loaded) {
        z.ui.lastError = kFontCannotOpen;
        NoRedraw(z);
        break;
      }
      // The flag is negative: true to false switches the preview on. Only that direction needs the
      // font check above; switching off works without a font.
      z.system.printImageOff = !z.system.printImageOff;
      LayoutAll(z.layout, z.stack, &z.ui);
      break;
    case KeyCommand::kPageView:
      PageView(z);
      break;
    case KeyCommand::kScrollHome:
      // Nothing is drawn here: redrawWorkspace is still true from the pass, so the next one shows
      // the workspace from its origin.
      z.view.sx = 0;
      z.view.sy = 0;
      break;
    case KeyCommand::kScrollJump:
      ScrollJump(z.screen, action.scrollArea);
      // Replaces the key event that LoopPass stored, so the next pass recognises a scroll button
      // and draws it again, as after a click with the pointer.
      z.loop.previousArea = action.scrollArea;
      break;
    case KeyCommand::kScroll:
      // This key is passed on as a long left press, the one of kScrollClick as a left click; that
      // is all that separates the two cases.
      ScrollStep(z.screen, action.scrollArea, kLongPressLeft);
      z.loop.previousArea = action.scrollArea;
      break;
    case KeyCommand::kScrollClick:
      ScrollStep(z.screen, action.scrollArea, kClickLeft);
      z.loop.previousArea = action.scrollArea;
      break;
    case KeyCommand::kUndo:
      // Ctrl+Shift+Z gives the code of Ctrl+Z; Shift held says redo.
      if ((z.platform.keyboard.ShiftFlags() & (kShiftLeft | kShiftRight)) != 0) {
        Redo(z);
      } else {
        Undo(z);
      }
      break;
    case KeyCommand::kRedo:
      Redo(z);
      break;
  }
  // Runs after undo and redo as well, which can change the program just as a pointer command can.
  NoteSavedState(z);
}

void LoopPass(Zelm& z) {
  Ui& ui = z.ui;
  WorkspaceView& view = z.view;
  // The error that the previous command left stays until it is reported below: clearing it
  // here would lose it.
  HidePointer(ui);

  // A box's request outranks the NoRedraw of the command that opened it, so it must be taken over
  // before the flags are tested.
  if (ui.box.fullRedrawRequested) {
    view.redrawWorkspace = true;
    ui.box.fullRedrawRequested = false;
  }
  bool redrawn = false;
  if (view.redrawAll) {
    DrawScreen(z.screen);
    HidePointer(ui);
    RedrawAll(z.screen);
    redrawn = true;
  } else if (view.redrawWorkspace) {
    RedrawWorkspace(z.screen);
    redrawn = true;
  }
  // A redraw paints over the panel, so it is drawn again after each one; without a redraw it is
  // still on the screen.
  if (z.system.extraHelp && redrawn) DrawExtraHelpPanel(z);
  if (!z.undo.statusText.empty()) {
    if (redrawn) ShowStatusMessage(z.screen, z.undo.statusText);
    // Cleared even when nothing was redrawn, so that an old message cannot turn up in a later
    // pass.
    z.undo.statusText.clear();
  }
  // Comes after the drawing, so that the redraw does not cover the report and errors raised by the
  // redraw are included.
  if (ui.lastError != kOk) ReportError(ui, ui.lastError);

  ui.lastError = kOk;
  // From here on the flags belong to the coming command: the workspace is redrawn unless it
  // objects, the whole screen only if it asks.
  view.redrawWorkspace = true;
  view.redrawAll = false;
  ShowPointer(ui);
  // previousArea still holds the event of the last pass here, so this must stay ahead of the poll
  // that overwrites it.
  if (IsScrollButton(z.loop.previousArea)) DrawScrollButton(z.screen, z.loop.previousArea, false);

  UpdateWindow(z);
  const PollResult r = PollClick(ui, z.areas);
  z.loop.area = r.event;
  z.loop.clickKind = r.kind;
  z.loop.previousArea = r.event;
  // Both are reset because a pass sets at most one of them; a value from an earlier pass would
  // otherwise remain.
  z.loop.lastCommand = Command::kNothing;
  z.loop.lastKey = KeyCommand::kNone;
  if (r.kind == kNoPointerAction) {
    if (r.event < 0) {
      // Keys arrive as negative events, so -27 becomes code 27. Enter has an event number of its
      // own and is turned into 13.
      DispatchKey(z, r.event == kEventEnter ? 13 : -r.event);
    } else {
      NoRedraw(z);
    }
    return;
  }
  DispatchPointer(z, r.event, r.kind);
}

void RunMainLoop(Zelm& z) {
  while (!z.loop.endFlag) LoopPass(z);
  ClearUndoHistory(z);
}

}  // namespace zelm
