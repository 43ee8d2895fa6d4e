#pragma once
// EditText: runs the full-screen editor on a text with the caller's window and cursor arguments
// and writes the text, the cursor and the cancel flag back (see EditTextArgs). MakeEditTextHook
// gives the model's TextEditorHook that runs it with the program's records and devices.
#include "editor/editor_devices.h"
#include "editor/editor_records.h"
#include "model/edit_text.h"
#include "model/text_lines.h"

namespace zelm {

void EditText(EditorRecords& records, const EditorDevices& devices, TextLines& text,
              EditTextArgs& args);

// The hook keeps references: records and devices must outlive it.
TextEditorHook MakeEditTextHook(EditorRecords& records, const EditorDevices& devices);

}  // namespace zelm
