#pragma once
// The print attributes of the active structogram: a 280 x 128 panel with two rows, each showing
// its value as a word and an icon and toggled by a click on it ("Ausdrucksart": centred or
// left-aligned on the sheet; "Orientierung": turned by 90 degrees or normal), and the buttons
// "OK", "ABBRUCH" and "Merken". The dialog works on the print attributes in force (the drawing
// state's centred and turned flags); "OK" stores them in the ROOT, "ABBRUCH" gives the ROOT back
// what it had. "Merken" makes them the defaults of new structograms and asks whether to save
// them with the configuration.
#include <functional>
#include <string_view>

#include "edit/edit_context.h"
#include "model/error_code.h"
#include "ui/drawing.h"

namespace zelm {

namespace root_dialog_texts {
inline constexpr const char* kPrintKind = "Ausdrucksart :";
inline constexpr const char* kOrientation = "Orientierung :";
inline constexpr const char* kCentred = "Zentriert";
inline constexpr const char* kLeftAligned = "Linksb\x81ndig";
inline constexpr const char* kTurned = "Gedreht";
inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kSaveDefaults = "|Diese Einstellungen als|Defaultvorgaben speichern?";
inline constexpr const char* kYesCancel = "    Ja| ABBRUCH";
// Shown after "Ja" while no configuration file can be written: the defaults hold until the
// program ends.
inline constexpr const char* kDefaultsNotSaved =
    "|Die Defaultvorgaben gelten bis|zum Programmende; gespeichert|werden sie noch nicht.";
}  // namespace root_dialog_texts

enum class RootDialogEnd { kOk, kCancel };

// The areas of the dialog's table.
enum RootDialogArea : int {
  kRootDialogOk = 1,
  kRootDialogCancel = 2,
  kRootDialogRemember = 3,
  kRootDialogPrintKind = 4,
  kRootDialogOrientation = 5,
};

// The panel's area table for a panel at (x, y).
AreaTable RootDialogAreas(int x, int y);

// The four pictures of the rows.
enum class PrintAttributeIcon { kCentred, kLeftAligned, kTurned, kNormal };
const Icon& GetPrintAttributeIcon(PrintAttributeIcon icon);

// Runs the dialog for the active structogram with the panel at (x, y). Without a saving hook,
// "Ja" to the question of "Merken" keeps the defaults for this session and says so.
RootDialogEnd RootAttributesDialog(EditContext& ctx, int x, int y, std::string_view title,
                                   const std::function<ErrorCode()>& saveConfiguration = {});

}  // namespace zelm
