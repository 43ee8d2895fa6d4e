// The editor's entry: one Editor per call.
#include "editor/edit_text.h"

#include "editor/editor.h"

namespace zelm {

// Runs one editing session on the caller's text. Leave is called even when Enter fails, so the
// cursor values and the cancel flag are written back on both paths.
void EditText(EditorRecords& records, const EditorDevices& devices, TextLines& text,
              EditTextArgs& args) {
  Editor editor(records, devices, text);
  if (editor.Enter(args)) editor.Run();
  editor.Leave(args);
}

TextEditorHook MakeEditTextHook(EditorRecords& records, const EditorDevices& devices) {
  TextEditorHook hook;
  hook.run = [&records, devices](TextLines& text, EditTextArgs& args) {
    EditText(records, devices, text, args);
  };
  return hook;
}

}  // namespace zelm
