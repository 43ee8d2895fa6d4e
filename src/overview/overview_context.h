#pragma once
// OverviewContext: what the stack dialog and the call hierarchy read and change. References to
// records the application owns (the user interface, the screen with the stack, the layout and
// the view, the tree context) and hooks for the services of other subsystems: printing, source
// generation, the printer settings, help, loading, saving, the page view, the text editor for
// the listing, and the undo step recorded before each change of the program. An unset hook
// is skipped (beforeChange) or said to be not available (the others).
#include <functional>
#include <string_view>
#include <vector>

#include "layout/workspace_view.h"
#include "model/edit_text.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "settings/records/system_settings.h"
#include "ui/ui_context.h"

namespace zelm {

struct OverviewHooks {
  // Called once per user action before the dialog changes the program (reorder, sort, delete,
  // new structogram), with a German name of the action.
  std::function<void(const char* germanLabel)> beforeChange;
  // The print job and the source generator over the given structograms, in stack order.
  std::function<void(const std::vector<StrukObject*>& roots)> print;
  std::function<void(const std::vector<StrukObject*>& roots)> generate;
  std::function<void()> printerSettings;
  std::function<void(std::string_view topic)> showHelp;
  // The load command of the editor screen (new or added).
  std::function<void()> load;
  // The file selector " Selektierte speichern " and the structograms written to the file.
  std::function<void(bool onlyMarked)> saveSelected;
  // The page view of the active structogram.
  std::function<void()> pageView;
  // The notice of a service that is not available.
  std::function<void()> unavailable;
  // The editor for the call hierarchy's listing: the standard window in the workspace colours.
  TextEditorHook listingEditor;
};

struct OverviewContext {
  Ui& ui;
  ScreenContext& screen;
  StrukContext& struk;
  OverviewHooks hooks = {};

  StructogramStack& stack() { return screen.stack; }
  WorkspaceView& view() { return screen.view; }
  const SystemSettings& system() { return screen.system; }
  const ScreenGeometry& geometry() { return screen.view.geometry; }
};

}  // namespace zelm
