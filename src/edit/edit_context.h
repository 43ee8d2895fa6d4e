#pragma once
// EditContext: what the editing operations read and change. It holds references to records the
// application owns (the user interface, the workspace view with the stack and the layout, the
// tree context, the editor screen's area table, the text editor hook and the main loop's
// previous area) and to the edit state of its own: the clipboard and the call stack.
// Operations talk to the main loop only through the view's redraw requests, the running error
// (ui.lastError) and the previous area.
#include <functional>

#include "edit/call_stack.h"
#include "edit/clipboard.h"
#include "layout/layout_context.h"
#include "layout/workspace_view.h"
#include "model/edit_text.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "settings/records/system_settings.h"
#include "ui/area_table.h"
#include "ui/ui_context.h"

namespace zelm {

struct EditState {
  Clipboard clipboard;
  CallStack callStack;
};

// Services of subsystems above this one that some operations use when they exist.
struct EditHooks {
  // The structogram stack dialog as a chooser: the structogram the user picked (it is active
  // afterwards), or null when the user left the dialog without one. Not installed: the
  // operation says that it is not available.
  std::function<StrukObject*()> chooseStructogram;
};

struct EditContext {
  Ui& ui;
  ScreenContext& screen;
  StrukContext& struk;
  const AreaTable& areas;
  EditState& state;
  const TextEditorHook& textEditor;
  int& previousArea;
  EditHooks hooks = {};

  LayoutContext& layout() { return screen.layout; }
  StructogramStack& stack() { return screen.stack; }
  WorkspaceView& view() { return screen.view; }
  const SystemSettings& system() { return screen.system; }
  DefaultTexts& defaults() { return screen.layout.defaults; }
};

}  // namespace zelm
