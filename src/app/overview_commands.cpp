// The stack dialog from the editor screen's stack button and from the procedure navigation's
// "Wählen", with the services of the other subsystems as its hooks.
#include "app/overview_commands.h"

#include "app/help_commands.h"
#include "app/pending_operations.h"
#include "app/print_commands.h"
#include "app/undo_commands.h"
#include "app/zelm.h"
#include "editor/ui_editor.h"
#include "layout/layout.h"
#include "overview/stack_dialog.h"

namespace zelm {

OverviewContext MakeOverviewContext(Zelm& z) {
  OverviewContext ctx{z.ui, z.screen, z.struk};
  OverviewHooks& h = ctx.hooks;
  h.unavailable = [&z] { ShowOperationUnavailable(z); };
  // FIXME: the print job and the generator over a list of structograms, and the help topic.
  // The dialog hands over the marked structograms, or all of them when none is marked; the
  // print job takes the same choice from the marks.
  h.print = [&z](const std::vector<StrukObject*>& roots) {
    PrintFromStack(z, static_cast<int>(roots.size()) < StructogramCount(z.stack));
  };
  h.generate = [&z](const std::vector<StrukObject*>& roots) { GenerateSourceFor(z, roots); };
  h.showHelp = [&z](std::string_view topic) { ShowHelpTopic(z, topic); };
  h.beforeChange = [&z](const char* label) { RecordUndoStep(z, label); };
  // The printer settings change the print sizes the layout keeps: the active one is laid out again.
  h.printerSettings = [&z] {
    PrinterSettingsDialog(z);
    LayoutActive(z.layout, z.stack, true);
  };
  h.load = [&z] { LoadCommand(z); };
  h.saveSelected = [&z](bool onlyMarked) { SaveSelected(z, onlyMarked); };
  h.pageView = [&z] {
    if (!z.driver.installed) {
      ShowPageViewDriverNotice(z.screen);
    } else {
      PageViewWithDriver(z);
    }
  };
  // The listing in the workspace's text colours, with the tab width of the system settings.
  h.listingEditor.run = [&z](TextLines& text, EditTextArgs& args) {
    ApplySystemSettings(z.editorRecords, z.system);
    SetEditorColoursFromSettings(z.editorRecords.colours, z.system.workspaceFg,
                                 z.system.workspaceBg);
    z.editor.Edit(text, args);
  };
  return ctx;
}

void StackDialog(Zelm& z) {
  OverviewContext ctx = MakeOverviewContext(z);
  StackDialog(ctx);
}

StrukObject* ChooseStructogram(Zelm& z) {
  OverviewContext ctx = MakeOverviewContext(z);
  return StackDialog(ctx);
}

}  // namespace zelm
