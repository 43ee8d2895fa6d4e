// Source generation from the editor screen and the stack dialog, on the records of the
// application context.
#include <algorithm>

#include "app/pending_operations.h"
#include "app/zelm.h"
#include "generate/generate_command.h"

namespace zelm {

// Collects what the generator needs (screen, files, stack, paths, tab settings) from the
// application context and passes it to the GenerateSource overload that takes a
// GenerateCommandContext. GenerateSourceFor is the way in for a fixed list of structograms: it
// turns the list into a predicate and goes through the first function with askScope off.
void GenerateSource(Zelm& z, bool onlyMarked, std::function<bool(const StrukObject& root)> isMarked,
                    bool askScope) {
  const ScreenGeometry& g = z.view.geometry;
  const bool monochrome = z.display.fourColour || !z.display.colourDisplay;
  GenerateCommandContext ctx{z.ui,
                             z.platform.files,
                             z.stack,
                             SelectorSettingsFor(z.display.maxX, z.display.maxY, monochrome),
                             z.files.ssdMask,
                             z.paths.ssdDir,
                             z.paths.ssdOutDir,
                             z.paths.programDirectory,
                             z.system.tabWidth,
                             z.convertTabs,
                             g.WorkspaceY() + g.WorkspaceHeight(),
                             z.view.redrawAll};
  GenerateSource(ctx, askScope, onlyMarked, std::move(isMarked));
}

void GenerateSourceFor(Zelm& z, const std::vector<StrukObject*>& roots) {
  GenerateSource(
      z, true,
      [&roots](const StrukObject& root) {
        // Compared by address, so roots must point to the very objects the generator walks over;
        // an equal copy would not match.
        return std::find(roots.begin(), roots.end(), &root) != roots.end();
      },
      false);
}

}  // namespace zelm
