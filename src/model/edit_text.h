#pragma once
// EditText: the model's entry to the full-screen text editor. The editor lives above the model,
// so the application installs it here as a hook; the model and its callers only see this call.
#include <functional>

#include "model/text_lines.h"

namespace zelm {

// The editor's in/out arguments besides the text.
struct EditTextArgs {
  int column = 1;          // in/out cursor column, 1-based
  int row = 1;             // in/out cursor row in the window, 1-based
  int lineNumber = 1;      // in/out cursor line, 1-based
  int width = 72;          // window width in character columns
  int height = 17;         // window height in character rows
  bool statusLine = true;  // the first window row is the status line
  bool keepBackup = true;  // in: take a copy for Esc and restore; out: the user cancelled
};

struct TextEditorHook {
  std::function<void(TextLines& text, EditTextArgs& args)> run;
};

// Runs the installed editor on the text; false (text and args untouched) when none is installed.
inline bool EditText(const TextEditorHook& hook, TextLines& text, EditTextArgs& args) {
  if (!hook.run) return false;
  hook.run(text, args);
  return true;
}

}  // namespace zelm
