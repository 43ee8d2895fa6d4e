#pragma once
// LayoutContext: what the layout, the hit test and the drawing read and write besides the boxes
// themselves: the settings records, the installed printer driver, the loaded font with the
// current text size, the default texts (whose extents follow the text size) and the running
// error. It holds references only; the application context owns the records.
#include <functional>

#include "layout/vector_text.h"
#include "model/default_texts.h"
#include "model/error_code.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

struct LayoutContext {
  const SystemSettings& system;
  const PrinterSettings& printer;
  const PrinterDriver& driver;
  VectorText& text;
  DefaultTexts& defaults;
  ErrorCode& lastError;
  // Called with every code as it is stored (tests trace the order of codes here).
  std::function<void(ErrorCode)> onError = {};

  void Report(ErrorCode code) {
    lastError = code;
    if (onError) onError(code);
  }
  // Header margin of ROOT, PROCEDURE, WHILE, REPEAT and FOR: aligned to the box or to the body.
  int HeaderMargin() const { return system.objectAligned ? 3 : 16; }
  bool PrintImage() const { return system.PrintImage(); }
};

}  // namespace zelm
