#pragma once
// Zelm: the application context. One object owns the platform, the user interface's state, the
// path and settings records, the program (the structogram stack), the layout and the workspace
// view, and the main loop's state, so that a test can build a fresh one on a headless platform
// with a virtual clock and throw it away.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/dispatch_table.h"
#include "app/path_settings.h"
#include "app/print_commands.h"
#include "app/undo_commands.h"
#include "edit/edit_context.h"
#include "editor/editor_records.h"
#include "editor/ui_editor.h"
#include "layout/layout_context.h"
#include "layout/vector_text.h"
#include "layout/workspace_view.h"
#include "model/default_texts.h"
#include "model/pool_heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "platform/exit_chain.h"
#include "platform/large_pages.h"
#include "platform/platform.h"
#include "print/xprinter.h"
#include "settings/records/hardware_settings.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"
#include "settings/settings_context.h"
#include "ui/area_table.h"
#include "ui/ui_context.h"

namespace zelm {

// What graphics initialisation found out about the display.
struct DisplayState {
  int driver = kDetect;
  int mode = 0;
  bool colourDisplay = true;
  bool fourColour = false;
  int maxX = 639;
  int maxY = 479;
  // The patterns of the characters 128-255 can be drawn (the umlauts).
  bool nationalCharacters = kGraphicsCharactersAvailable;
};

struct LoopState {
  int area = 0;  // of the current action; a negative key code for a key
  int clickKind = 12;
  int previousArea = 0;
  bool endFlag = false;
  // What the current action was dispatched to.
  Command lastCommand = Command::kNothing;
  KeyCommand lastKey = KeyCommand::kNone;
};

// The file the program was loaded from or is saved to, and the file selector's masks.
struct ProgramFiles {
  std::string fileName = "OHNENAME.SMD";
  std::string saveMask = "*.SMD";
  std::string loadMask = "*.SMD";
  std::string textMask = "*.*";
  std::string ssdMask = "*.SSD";
};

struct Zelm {
  explicit Zelm(std::unique_ptr<Platform> ownedPlatform);
  Zelm(const Zelm&) = delete;
  Zelm& operator=(const Zelm&) = delete;
  ~Zelm();

  std::unique_ptr<Platform> platformOwner;
  Platform& platform;
  Ui ui;

  CommandLine commandLine;
  PathSettings paths;
  DisplayState display;

  SystemSettings system;
  HardwareSettings hardware;
  PrinterSettings printer;
  PrinterDriver driver;
  DefaultTexts defaults;

  // Blocks of the undo history; it outlives the program, whose boxes hold their frozen twins.
  CountingHeap undoHeap;
  // The blocks of the program's boxes and texts; it outlives everything that holds them.
  PoolHeap programHeap{LargePageSlabs()};
  StrukContext struk;
  StructogramStack stack;
  VectorText text;
  LayoutContext layout;

  WorkspaceView view;
  ScreenContext screen;
  AreaTable areas;
  LoopState loop;
  ProgramFiles files;
  // The SPACEs/TABs answer of source generation, kept for the whole run.
  bool convertTabs = false;

  // A system configuration file was read (its colours then stand on any display).
  bool systemConfigLoaded = false;
  // The services the configuration files and the settings dialogs call in other subsystems
  // (printer driver loading, help topics); an empty hook skips its step.
  SettingsHooks settingsHooks;

  // Where start-up writes its console lines (the text screen before graphics mode).
  std::ostream* console;

  ExitChain::Mark chainBeforeErrorHandler;
  ExitChain::Mark chainBeforeEmergencySave;
  bool emergencySaveInstalled = false;

  // The editing operations: their own state (clipboard, call stack), the text editor as the
  // model's hook, and the context they are called with.
  EditState edit;
  EditorRecords editorRecords;
  UiEditor editor;
  TextEditorHook textEditor;
  EditContext editing;

  // Undo and redo of the changes to the program.
  UndoState undo;

  // Printing: the print field with the installed driver and the printer port, and the message
  // boxes the printing code asks through.
  AppPrintDialogs printDialogs;
  XPrinter xprinter;
};

// Free memory as the status line shows it: what the system can still give the program.
std::uint64_t FreeMemoryBytes();

}  // namespace zelm
