// The load and save commands and the emergency save (see load_save.h).
#include "files/load_save.h"

#include "files/file_list.h"
#include "files/nsd_files.h"
#include "files/open_text_file.h"
#include "files/smd_input.h"
#include "files/smd_output.h"
#include "files/smd_reader.h"
#include "files/smd_writer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Carries out the load and save commands: it asks what is wanted, lets the user choose a file and
// passes it to a reader or writer. Names that IsNsdName accepts go to the NSD functions, others
// through SmdReader or SmdWriter. The steps share the LoadSaveContext, above all the structogram
// stack with its modified flag, the current file name and the directories and masks remembered for
// the dialog. SMD output goes through WriteFile, which closes a complete file and discards a
// broken one. EmergencySave uses the same path but asks nothing.
constexpr int kQuestionX = 160;
constexpr int kQuestionAbove = 120;
constexpr int kSquareSize = 32;
constexpr int kSquareTop = 80;
constexpr int kLightRed = 12;
constexpr int kBlack = 0;
// The single button of a message box: centred, 88 × 17, 82 pixels below the box's top.
constexpr int kNoticeButtonLeft = 116;
constexpr int kNoticeButtonTop = 82;
constexpr int kNoticeButtonWidth = 88;
constexpr int kNoticeButtonHeight = 17;

// A warning triangle with an exclamation mark, 32 × 32.
constexpr Icon MakeWarningIcon() {
  Icon icon;
  for (int row = 3; row <= 28; ++row) {
    // Half the width grows from 0 at row 3 to 14 at row 28, so the base runs from column 1 to 30;
    // row 15 gives 12 * 14 / 25 = 6 and columns 9 to 22.
    const int half = (row - 3) * 14 / 25;
    for (int col = 15 - half; col <= 16 + half; ++col) {
      // The mark is two columns wide: a stroke in rows 10 to 21, a gap of two rows, then the dot,
      // which runs down into the base line.
      const bool mark = (col == 15 || col == 16) && ((row >= 10 && row <= 21) || row >= 24);
      const bool edge = col == 15 - half || col == 16 + half || row == 28;
      // The highest bit is the leftmost column, so column 1 sets 0x40000000.
      if (edge || mark) icon.plane[row] |= 0x80000000u >> col;
    }
  }
  return icon;
}
constexpr Icon kWarningIcon = MakeWarningIcon();

// Connects the reader to the message boxes of this Ui. The lambdas hold a reference to it, so the
// hooks must not outlive the context's Ui.
SmdReadHooks ReadHooks(LoadSaveContext& ctx) {
  SmdReadHooks hooks;
  hooks.loadFont = ctx.hooks.loadFont;
  Ui& ui = ctx.ui;
  hooks.reportError = [&ui](ErrorCode code) { ReportError(ui, code); };
  hooks.messageBox = [&ui](int kind, std::string_view text, int defaultButton,
                           std::string_view buttons) {
    return MessageBox(ui, kind, text, defaultButton, buttons);
  };
  return hooks;
}

// A stop-sign panel with one "    OK" button, drawn without waiting: the emergency save must
// not depend on anybody answering.
void DrawNotice(Ui& ui, std::string_view text) {
  HidePointer(ui);
  DrawMessagePanel(ui, 2, text);
  const BoxColourScheme& colours = BoxColours(ui);
  const int left = ui.box.x + kNoticeButtonLeft;
  const int top = ui.box.y + kNoticeButtonTop;
  SetDrawColor(ui, colours[4]);
  FillRect(ui, left, top, kNoticeButtonWidth, kNoticeButtonHeight);
  // DrawButton3D takes the inclusive far corner, so a width of 88 ends at left + 87.
  DrawButton3D(ui, left, top, left + kNoticeButtonWidth - 1, top + kNoticeButtonHeight - 1, false,
               colours[3], colours[4]);
  SetTextBackground(ui, kTransparent);
  SetDrawColor(ui, colours[2]);
  DrawCharText(ui, left + 4, top + 5, kOkButton);
  ShowPointer(ui);
}

// A question placed at (160, 120 above the workspace's bottom).
int Question(LoadSaveContext& ctx, int kind, std::string_view text, int defaultButton,
             std::string_view buttons, bool warningTone = false) {
  // The position and the beep request are set for this one box and taken back after the answer, so
  // that later boxes are not affected. With a workspace bottom of 400 the box stands at y 280.
  SetBoxPosition(ctx.ui, kQuestionX, ctx.workspaceBottom - kQuestionAbove);
  ctx.ui.box.requestDoubleBeep = warningTone && ctx.ui.feedback.warningTones;
  const int answer = MessageBox(ctx.ui, kind, text, defaultButton, buttons);
  ctx.ui.box.requestDoubleBeep = false;
  RestoreBoxPosition(ctx.ui);
  return answer;
}

// The selector in saving or loading mode; true with the chosen file in `name`.
bool Choose(LoadSaveContext& ctx, bool saving, std::string_view title, std::string& name) {
  // A copy, so the mode chosen for this call does not stay behind in ctx.selector.
  SelectorSettings settings = ctx.selector;
  settings.savingMode = saving;
  // References into the context: ChooseFile changes directory and mask through them, and loading
  // and saving each remember their own.
  std::string& directory = saving ? ctx.smdSaveDir : ctx.smdLoadDir;
  std::string& mask = saving ? ctx.saveMask : ctx.loadMask;
  return ChooseFile(ctx.ui, ctx.files, settings, directory, ctx.programDirectory, mask, title,
                    name);
}

// The directory a file was loaded from, ending in "/": where it is offered for saving.
std::string DirectoryOfFile(const Files& files, const std::string& name) {
  const std::string path = files.ExpandPath(files.FindDataFile(name));
  const std::string_view file = FileNamePart(path);
  // Cuts off the length of the file part: "/a/PLAN.SMD" has 11 characters, the name 8, which
  // leaves "/a/".
  return path.substr(0, path.size() - file.size());
}

// Writes with `write` into `name`; the error, reported after closing.
template <typename WriteFn>
ErrorCode WriteFile(LoadSaveContext& ctx, const std::string& name, bool ask, bool& written,
                    WriteFn write) {
  // Cleared first, so that every early return reports nothing written. Callers go by this flag
  // rather than by the returned code, which may be the result of a failed opening.
  written = false;
  TextFileWriter file;
  const OpenResult opened = OpenTextFile(ctx.ui, ctx.files, file, name, ask);
  if (!opened.ok) return opened.ioResult;
  SmdOutput out(file);
  SmdWriter writer{out, ctx.system, ctx.printer};
  ErrorCode code = write(writer);
  // The buffered rest must be out before Close. Flush runs even after a write error, but then the
  // first error is the one kept.
  const ErrorCode flushed = out.Flush();
  if (code == kOk) code = flushed;
  // Only a complete file takes the place of the previous one.
  if (code == kOk) {
    code = file.Close();
  } else {
    file.Discard();
  }
  if (code != kOk) {
    ReportError(ctx.ui, code);
    return code;
  }
  // Reached only when writing, flushing and closing have all succeeded, so callers may clear the
  // modified flag on it.
  written = true;
  return kOk;
}

// The structograms of the program, or only the marked ones, in stack order.
std::vector<const StrukObject*> Structograms(const StructogramStack& stack, bool onlyMarked) {
  // Walks from the head of the stack along below. The pointers are borrowed from the stack and
  // hold only until it changes; the result is empty when nothing is marked.
  std::vector<const StrukObject*> roots;
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    if (!onlyMarked || root->record.RootPart()->marked) roots.push_back(root);
  }
  return roots;
}

}  // namespace

// Replaces the program by the one in the file. The file is opened before anything is deleted, so a
// failed opening returns with the old program untouched. From then on opened is true even when
// deleting or reading fails, and error tells how it went.
LoadResult LoadNew(LoadSaveContext& ctx, const std::string& name) {
  if (IsNsdName(name)) return LoadNsdNew(ctx, name);
  SmdInput in;
  if (const OpenResult open = OpenTextFile(ctx.ui, ctx.files, in, name); !open.ok) {
    return {false, open.ioResult};
  }
  ctx.stack.programName = "";
  if (ctx.hooks.resetCallStack) ctx.hooks.resetCallStack();
  // The old head survives DeleteAllButFirst and is deleted after reading. Its pointer is taken now
  // because stackHead may be another object by then.
  StrukObject* oldFirst = ctx.stack.stackHead;
  LoadResult result;
  result.opened = true;
  result.error = DeleteAllButFirst(ctx.struk, ctx.stack);
  if (result.error != kOk) {
    ReportError(ctx.ui, result.error);
    return result;
  }
  SmdReader reader{in, ctx.struk, ctx.stack, ctx.system, ctx.printer, ReadHooks(ctx)};
  result.error = ReadProgram(reader, true);
  // Done even when reading failed, so the old structogram does not stay among the new ones.
  const ErrorCode deleted = DeleteStructogram(ctx.struk, ctx.stack, oldFirst);
  if (deleted != kOk) {
    ReportError(ctx.ui, deleted);
    // An error from reading comes first; the one from deleting is returned only when reading went
    // well.
    if (result.error == kOk) result.error = deleted;
  }
  // The stack can be empty here, and then no structogram is made active.
  if (ctx.stack.stackHead != nullptr) SetActive(ctx.stack, ctx.stack.stackHead);
  // After a failed read the modified flag and the file name are left as they are, so an incomplete
  // program does not pass for the saved state of this file.
  if (result.error == kOk) {
    ctx.stack.modified = false;
    ctx.currentFileName = name;
  }
  return result;
}

// Reads a file in addition to the structograms already there. The current file name stays, because
// the combined program no longer matches either file.
LoadResult AddProgram(LoadSaveContext& ctx, const std::string& name) {
  if (IsNsdName(name)) return AddNsdProgram(ctx, name);
  SmdInput in;
  if (const OpenResult open = OpenTextFile(ctx.ui, ctx.files, in, name); !open.ok) {
    return {false, open.ioResult};
  }
  SmdReader reader{in, ctx.struk, ctx.stack, ctx.system, ctx.printer, ReadHooks(ctx)};
  LoadResult result;
  result.opened = true;
  result.error = ReadProgram(reader, false);
  // Set whatever the reader returned, since a read that broke off may already have added
  // something.
  ctx.stack.modified = true;
  return result;
}

// Writes the whole program and returns whether it was written. An existing file may lead to a
// question, since WriteFile is called here with ask set.
bool WriteProgramFile(LoadSaveContext& ctx, const std::string& name) {
  SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
  bool written = false;
  if (IsNsdName(name)) {
    written = WriteNsdFiles(ctx, name, Structograms(ctx.stack, false));
  } else {
    // The returned code can be dropped: WriteFile reports write errors itself, and written tells
    // success.
    WriteFile(ctx, name, true, written,
              [&ctx](SmdWriter& writer) { return WriteProgram(writer, ctx.stack); });
  }
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  // After a failure or a refusal the flag stays set, so LoadCommand will still ask about unsaved
  // data.
  if (written) ctx.stack.modified = false;
  return written;
}

bool SaveAll(LoadSaveContext& ctx) {
  std::string name = ctx.currentFileName;
  if (!Choose(ctx, true, kSaveAllTitle, name)) return false;
  // Taken over before writing, so the chosen name is kept and offered again even when the save
  // fails.
  ctx.currentFileName = name;
  return WriteProgramFile(ctx, name);
}

// Saves a selection. Neither the current file name nor the modified flag changes, because the file
// may not hold the whole program.
bool SaveSelected(LoadSaveContext& ctx, bool onlyMarked) {
  std::string name = ctx.currentFileName;
  if (!Choose(ctx, true, kSaveSelectedTitle, name)) return false;
  SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
  bool written = false;
  if (IsNsdName(name)) {
    written = WriteNsdFiles(ctx, name, Structograms(ctx.stack, onlyMarked));
  } else {
    WriteFile(ctx, name, true, written, [&ctx, onlyMarked](SmdWriter& writer) {
      return WriteMarked(writer, ctx.stack, onlyMarked);
    });
  }
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  return written;
}

// Asks for the kind of loading, then if needed about unsaved data, then for the file. Giving up at
// any of these leaves before the program is touched and without redrawAll.
void LoadCommand(LoadSaveContext& ctx) {
  ctx.redrawWorkspace = false;
  const int how = Question(ctx, 1,
                           "F\x81r das Laden stehen zwei|Alternativen zur Verf\x81gung:| - "
                           "Neuladen (Alles Alte vorher|   l\x94schen)| - Dazuladen",
                           3, "   Neu|   Dazu| ABBRUCH");
  // The first two buttons are the ways to load; the third, or any other answer, ends the command.
  if (how != 1 && how != 2) return;
  const bool loadNew = how == 1;
  // Adding to the program loses nothing, so the question about unsaved data is asked only for a
  // new load.
  if (loadNew && ctx.stack.modified) {
    const int answer = Question(ctx, 2,
                                "|Es existieren noch ungesicherte|Daten!|Wollen Sie diese "
                                "speichern oder|verwerfen?",
                                2, "speichern|verwerfen| ABBRUCH", true);
    if (answer == 1) {
      // A save that was cancelled or failed also ends the load, or the data the user wanted to
      // keep would be deleted next.
      if (!SaveAll(ctx)) return;
    } else if (answer != 2) {
      return;
    }
  }
  std::string name;
  if (!Choose(ctx, false, loadNew ? kLoadNewTitle : kLoadAddedTitle, name)) return;
  SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
  if (loadNew) {
    // A file that could not be opened leaves the program, and the name it belongs to, alone.
    if (LoadNew(ctx, name).opened) {
      // Also set when the file opened but could not be read completely, whereas LoadNew sets the
      // name only on success.
      ctx.currentFileName = name;
      ctx.smdSaveDir = DirectoryOfFile(ctx.files, name);
    }
  } else {
    AddProgram(ctx, name);
  }
  // The hook is optional and is called after either kind of load, before the redraw requested
  // below.
  if (ctx.stack.hooks.layoutActive) ctx.stack.hooks.layoutActive(true);
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  ctx.redrawAll = true;
}

// Saves the whole program or the active structogram under a chosen name. Saving only the active
// one leaves the modified flag alone, since the others may still hold unsaved changes.
void SaveCommand(LoadSaveContext& ctx) {
  ctx.redrawWorkspace = false;
  const int how = Question(ctx, 1,
                           "|F\x81r das Abspeichern stehen zwei|Alternativen zur Verf\x81gung:| - "
                           "Alle Struktogramme oder| - Nur das aktive Struktogramm|speichern.",
                           3, "  Alles| Aktives| ABBRUCH");
  if (how != 1 && how != 2) return;
  const bool all = how == 1;
  std::string name = ctx.currentFileName;
  if (!Choose(ctx, true, all ? kSaveAllTitle : kSaveActiveTitle, name)) return;
  // From here on the chosen name is the current one, even for a single structogram and whether or
  // not writing succeeds.
  ctx.currentFileName = name;
  if (all) {
    WriteProgramFile(ctx, name);
  } else {
    SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
    bool written = false;
    const StrukObject* active = ctx.stack.active;
    if (IsNsdName(name)) {
      WriteNsdFiles(ctx, name, {active});
    } else {
      WriteFile(ctx, name, true, written,
                [active](SmdWriter& writer) { return WriteActive(writer, active); });
    }
    SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  }
  ctx.redrawAll = true;
}

LoadResult LoadCommandLineFile(LoadSaveContext& ctx, const std::string& path) {
  const LoadResult result = LoadNew(ctx, path);
  // Saved back where it came from, not silently into another directory.
  if (result.opened) ctx.smdSaveDir = DirectoryOfFile(ctx.files, path);
  return result;
}

// Writes the program to the emergency file in the start directory. The notice is drawn before the
// save and the wait comes after it, so the data does not depend on anyone being there.
ErrorCode EmergencySave(LoadSaveContext& ctx, int exitCode, std::uint32_t waitTicks) {
  Ui& ui = ctx.ui;
  Graphics& g = ui.platform.graphics;
  // Without an open graphics screen the notice and the wait are left out, but the save takes place
  // all the same.
  const bool screen = g.IsOpen();
  if (screen) {
    SetOutputViewPort(ui, 0, 0, g.GetMaxX(), g.GetMaxY(), true);
    HidePointer(ui);
    // One square for each full hundred of the exit code and one more: 0 to 99 show one, 216 shows
    // three.
    const int squares = exitCode / 100 + 1;
    for (int i = 0; i < squares; ++i) {
      const int x = i * kSquareSize;
      SetDrawColor(ui, kLightRed);
      FillRect(ui, x, kSquareTop, kSquareSize, kSquareSize);
      DrawIcon(ui, x, kSquareTop, kWarningIcon, kBlack, kBlack);
    }
    ShowPointer(ui);
    DrawNotice(ui, "|Alle Daten werden in der Datei|ZELMTEMP.$$$ gespeichert!");
  }

  // Nobody may be there to answer a question: an existing emergency file is kept as its
  // backup rather than asked about.
  bool written = false;
  const std::string path = Files::Join(ctx.startDirectory, kEmergencyFileName);
  // ask is false, so opening an existing file does not wait for an answer.
  const ErrorCode code = WriteFile(ctx, path, false, written, [&ctx](SmdWriter& writer) {
    return WriteProgram(writer, ctx.stack);
  });
  // A save that this end interrupted leaves no scratch file behind.
  ctx.files.RemoveScratchFiles();

  if (screen) {
    Platform& p = ui.platform;
    const std::uint32_t t0 = p.clock.Ticks();
    // The unsigned difference stays right when the counter wraps. The test includes waitTicks
    // itself, so even 0 waits for the next tick unless a key or button ends it first.
    while (p.clock.Ticks() - t0 <= waitTicks) {
      if (KeyWaiting(ui)) {
        // The key is taken out of the queue so that it does not act on whatever reads the keyboard
        // next.
        ReadKeyCode(ui);
        break;
      }
      if (ButtonDown(ui, kButtonLeft | kButtonRight | kButtonMiddle)) break;
      p.Idle();
    }
  }
  return code;
}

}  // namespace zelm
