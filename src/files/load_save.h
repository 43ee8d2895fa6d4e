#pragma once
// The load and save commands: loading a program new (replacing the one in memory) or added to
// it, saving everything or only the active structogram, saving before the program ends, the
// files named on the command line, and the emergency save that writes the whole program to
// "zelmtemp.$$$" in the start directory when the program ends abnormally.
//
// The commands run on references to the records the application owns, gathered in a
// LoadSaveContext for each call; what lives above this level (fonts, the call stack) is reached
// through hooks.
#include <functional>
#include <string>

#include "files/file_selector.h"
#include "model/error_code.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

class Files;
struct Ui;

inline constexpr const char* kEmergencyFileName = "zelmtemp.$$$";
inline constexpr const char* kSaveAllTitle = " Alles Speichern ";
inline constexpr const char* kSaveActiveTitle = " Aktives Speichern ";
inline constexpr const char* kLoadNewTitle = " Neu-Laden ";
inline constexpr const char* kLoadAddedTitle = " Dazu-Laden ";
inline constexpr const char* kSaveSelectedTitle = " Selektierte speichern ";

struct LoadSaveHooks {
  // "CHAR_FILE" of a loaded file: loads the vector font fontsDir + name; 0 or the error.
  std::function<ErrorCode(const std::string& fontName)> loadFont;
  // Back to the call stack's base entry (a new program has no procedure open).
  std::function<void()> resetCallStack;
};

struct LoadSaveContext {
  Ui& ui;
  const Files& files;
  StrukContext& struk;
  StructogramStack& stack;
  SystemSettings& system;
  PrinterSettings& printer;
  // The selector's place and colours; its saving mode is set for each use.
  SelectorSettings selector;
  // The file last loaded new or chosen for saving, and the selector's masks.
  std::string& currentFileName;
  std::string& loadMask;
  std::string& saveMask;
  // Where the selector starts; it changes them as the user navigates.
  std::string& smdLoadDir;
  std::string& smdSaveDir;
  const std::string& programDirectory;
  const std::string& startDirectory;
  // The lowest line of the workspace; the two questions stand 120 pixels above it.
  int workspaceBottom = 424;
  // The main loop's redraw requests: the whole screen, the workspace.
  bool& redrawAll;
  bool& redrawWorkspace;
  LoadSaveHooks hooks;
};

struct LoadResult {
  bool opened = false;  // the file could be read, so the program was replaced or added to
  // The first error of reading it, or when it could not be opened why (already shown).
  ErrorCode error = kOk;
};

// Replaces the program by the file's: the program name and the global attributes come from the
// file, the stack holds exactly its structograms (the first active), modified is cleared and
// currentFileName is `name` when it was read without error. A missing file changes nothing.
LoadResult LoadNew(LoadSaveContext& ctx, const std::string& name);
// Appends the file's structograms (the last one read becomes active); its name and global
// attributes are ignored; modified is set.
LoadResult AddProgram(LoadSaveContext& ctx, const std::string& name);

// Writes the whole program to `name` (with the overwrite question); the error is reported.
// True when it was written completely; modified is cleared then.
bool WriteProgramFile(LoadSaveContext& ctx, const std::string& name);

// The selector " Alles Speichern " in smdSaveDir offering currentFileName, then the whole
// program into the chosen file. True when it was saved.
bool SaveAll(LoadSaveContext& ctx);
// The selector " Selektierte speichern " in smdSaveDir offering currentFileName, then all
// structograms, or with onlyMarked only the marked ones, into the chosen file (the program
// name and the global attributes as for the whole program). modified is left as it is: what
// was saved need not be the whole program. True when the file was written.
bool SaveSelected(LoadSaveContext& ctx, bool onlyMarked);
// Area 14: "Neu" or "Dazu", the question about unsaved data, the selector, the load.
void LoadCommand(LoadSaveContext& ctx);
// Area 15: "Alles" or "Aktives", the selector, the save.
void SaveCommand(LoadSaveContext& ctx);
// A structogram file of the command line, loaded new; the save selector then starts in its
// directory (as after "Neu" in the load command).
LoadResult LoadCommandLineFile(LoadSaveContext& ctx, const std::string& path);

// The emergency save for an abnormal end with `exitCode`: a row of (exitCode div 100) + 1
// warning squares, the notice "|Alle Daten werden in der Datei|ZELMTEMP.$$$ gespeichert!",
// the whole program written to startDirectory + "zelmtemp.$$$" (an older one kept as
// "zelmtemp.BAK"), then the notice waits for a key or a press, at most waitTicks. The file is
// written before anything waits, so that an end nobody attends (a signal from the system, a
// closed terminal) still saves. Returns the result of writing.
ErrorCode EmergencySave(LoadSaveContext& ctx, int exitCode, std::uint32_t waitTicks);

}  // namespace zelm
