#pragma once
// The operations that the main loop and start-up call but that other subsystems provide and that
// are not part of the program yet. Each user command here shows the notice that the operation is
// not supported ("Diese Operation wird leider von Zelm nicht unterstützt!"); the start-up steps
// change nothing. Each function is the one place its subsystem fills in.
#include <functional>
#include <string>
#include <vector>

#include "edit/text_attributes.h"
#include "model/error_code.h"
#include "platform/exit_chain.h"

namespace zelm {

struct Zelm;
struct StrukObject;

// The notice of every command that does not exist yet.
void ShowOperationUnavailable(Zelm& z);

// Start-up and end.
// The system configuration file of the display kind (settings, sounds, default texts); true when
// one was read.
bool LoadSystemConfiguration(Zelm& z);
// The printer configuration file and the driver it names; true when one was read.
bool LoadPrinterConfiguration(Zelm& z);
// Writes the whole program to the emergency file when the program ends abnormally.
void EmergencySave(Zelm& z, ExitInfo& info);
// Loads a structogram file as the new program, replacing the current one; 0, or the error that
// was shown (the file could not be opened or read).
ErrorCode LoadNewProgram(Zelm& z, const std::string& path);
// Gives the printer port back as it was found.
void RestorePrinterPort(Zelm& z);

// The clipboard's state.
bool ClipboardFilled(const Zelm& z);

// Commands of the dispatch table.
// The structogram stack dialog (overview_commands.cpp).
void StackDialog(Zelm& z);
void SystemSettingsDialog(Zelm& z);
void LoadCommand(Zelm& z);
void SaveCommand(Zelm& z);
// Source generation. From the menu: GenerateSource(z), with the scope question. From the stack
// dialog: askScope false (everything), onlyMarked true when any structogram is marked, and
// isMarked telling which (without it: the structograms whose mark flag is set).
void GenerateSource(Zelm& z, bool onlyMarked = false,
                    std::function<bool(const StrukObject& root)> isMarked = {},
                    bool askScope = true);
// The stack dialog's generation over the structograms it chose (in stack order): everything,
// without the scope question, but only those ROOTs.
void GenerateSourceFor(Zelm& z, const std::vector<StrukObject*>& roots);
void PrinterSettingsDialog(Zelm& z);
// What the text attributes need from the settings: saving the system configuration.
TextAttributeHooks TextAttributeServices(Zelm& z);
// Saves the whole program; true when it was saved.
bool SaveAll(Zelm& z);

}  // namespace zelm
