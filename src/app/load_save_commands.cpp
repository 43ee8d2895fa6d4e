// The load and save commands of the editor screen, the files of the command line, saving before
// the end and the emergency save, on the records of the application context.
#include "app/overview_commands.h"
#include "app/pending_operations.h"
#include "app/undo_commands.h"
#include "app/zelm.h"
#include "files/load_save.h"
#include "layout/vector_font.h"

namespace zelm {
namespace {

// Builds a LoadSaveContext from the application context for the load and save functions of the
// same names that take such a context. Each command makes a context of its own, so derived values
// such as the selector settings and the lower workspace edge are those at the time of the call.
// The hooks hold z by reference, so z must outlive the context.
LoadSaveContext MakeLoadSaveContext(Zelm& z) {
  const ScreenGeometry& g = z.view.geometry;
  // The hardware settings' "Monochrom-Farben" choose the selector's colours as the boxes'.
  const bool monochrome =
      z.hardware.monoBoxColours || z.display.fourColour || !z.display.colourDisplay;
  LoadSaveHooks hooks;
  hooks.loadFont = [&z](const std::string& name) {
    const Files& files = z.platform.files;
    return LoadFont(z.text.font, files.FindDataFile(Files::Join(z.paths.fontsDir, name)));
  };
  hooks.resetCallStack = [&z] {
    ResetCallStack(z.edit.callStack);
    NoteProgramReplaced(z);
  };
  return LoadSaveContext{z.ui,
                         z.platform.files,
                         z.struk,
                         z.stack,
                         z.system,
                         z.printer,
                         SelectorSettingsFor(z.display.maxX, z.display.maxY, monochrome),
                         z.files.fileName,
                         z.files.loadMask,
                         z.files.saveMask,
                         z.paths.smdLoadDir,
                         z.paths.smdSaveDir,
                         z.paths.programDirectory,
                         z.paths.startDirectory,
                         g.WorkspaceY() + g.WorkspaceHeight(),
                         z.view.redrawAll,
                         z.view.redrawWorkspace,
                         std::move(hooks)};
}

}  // namespace

ErrorCode LoadNewProgram(Zelm& z, const std::string& path) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  const LoadResult result = LoadCommandLineFile(ctx, path);
  // The history goes whatever the result was, so that no undo step recorded before the load can be
  // applied after it.
  ClearUndoHistory(z);
  // A result that opened nothing and names no error becomes kDosFileNotFound. The caller can
  // therefore take kOk to mean that the file was opened; an error met after opening is passed on
  // unchanged.
  return result.opened || result.error != kOk ? result.error : ErrorCode{kDosFileNotFound};
}

void LoadCommand(Zelm& z) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  // The argument type picks the overload for LoadSaveContext; with z in its place this function
  // would call itself.
  zelm::LoadCommand(ctx);
}

void SaveCommand(Zelm& z) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  zelm::SaveCommand(ctx);
}

bool SaveAll(Zelm& z) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  return zelm::SaveAll(ctx);
}

bool SaveSelected(Zelm& z, bool onlyMarked) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  return zelm::SaveSelected(ctx, onlyMarked);
}

void EmergencySave(Zelm& z, ExitInfo& info) {
  LoadSaveContext ctx = MakeLoadSaveContext(z);
  zelm::EmergencySave(ctx, info.exitCode, z.ui.exitRecord.keyWaitTicks);
}

}  // namespace zelm
