#pragma once
// The 32 x 32 icons of the editor screen: the nine structogram symbols of the palette and the
// buttons of the bottom row. Each icon's first plane is its picture, drawn in the foreground
// colour; the second plane is the whole 32 x 32 tile, drawn in the background colour and used for
// the shadow.
#include "ui/drawing.h"

namespace zelm {

enum class WorkspaceIcon : int {
  kStatement,
  kWhile,
  kRepeat,
  kFor,
  kIf,
  kCase,
  kProcedure,
  kParallel,
  kExit,
  kWasteBin,
  kStack,
  kClipboardEmpty,
  kClipboardFull,
  kSettings,
  kLoad,
  kSave,
  kPrint,
  kHelp,
  kEnd,
};
inline constexpr int kWorkspaceIconCount = 19;

const Icon& GetWorkspaceIcon(WorkspaceIcon icon);

// The palette icon of screen area 1 … 9 (statement, while, repeat, for, if, case, procedure,
// parallel, exit).
WorkspaceIcon PaletteIcon(int area);

}  // namespace zelm
