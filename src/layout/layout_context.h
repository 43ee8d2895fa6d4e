#pragma once
// LayoutContext: what the layout, the hit test and the drawing read and write besides the boxes
// themselves: the settings records, the installed printer driver, the loaded font with the
// current text size, the default texts (whose extents follow the text size) and the running
// error. It holds references only; the application context owns the records.
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "layout/layout_trail.h"
#include "layout/vector_text.h"
#include "model/default_texts.h"
#include "model/error_code.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

// One layout run over a structogram: the settings it lays out with and whether it may keep the
// parts of the tree that did not change since the last run (see layout.h).
struct FusedColumns;
struct LayoutRun {
  std::uint64_t signature = 0;
  bool reuse = false;
  bool error = false;  // a code was reported during the run
  // The walk gives every box pass 3 right after its pass 2: the box whose columns pass 2 walks
  // collects their pass-3 figures here.
  FusedColumns* fused = nullptr;
  // Codes of pass 3 wait here while pass 2 goes on, so that they are reported in pass order.
  bool defer = false;
  std::vector<ErrorCode> deferred;
  // A full run gives a box with columns that is not the last of its column pass 4 right after
  // its pass 3: its height is final then, and its subtree is still in the caches. Pass 4's own
  // walk then passes over such boxes. Codes of those early passes are held back (dropped, with
  // `heldCodes` set); a run that held any walks pass 4 over the whole tree again, so that every
  // code comes in the order of the passes.
  bool early4 = false;
  bool holdCodes = false;
  bool heldCodes = false;
  // What the run last set the text metrics to (VectorFactor, ResetFactor): setting them again to
  // the same is skipped, as nothing else they depend on changes during a run.
  enum class Metrics : std::uint8_t { kUnknown, kVector, kAsSettings };
  Metrics metrics = Metrics::kUnknown;
  double vectorFactor = 0.0;  // with kVector
};

// From how many boxes on a column gets an index, and how many boxes its chunks hold (tests make
// them small to exercise the chunks).
struct ColumnChunking {
  int indexFrom = 64;
  int chunkBoxes = 64;
};

struct LayoutContext {
  const SystemSettings& system;
  const PrinterSettings& printer;
  const PrinterDriver& driver;
  VectorText& text;
  DefaultTexts& defaults;
  ErrorCode& lastError;
  // Called with every code as it is stored (tests trace the order of codes here).
  std::function<void(ErrorCode)> onError = {};
  // The run in progress; null outside LayoutStructogram and RelayoutStructogram.
  LayoutRun* run = nullptr;
  ColumnChunking chunking = {};
  // The order of the boxes in the last full layout, for fetching their memory ahead.
  LayoutTrail trail = {};

  void Report(ErrorCode code) {
    if (run != nullptr && run->holdCodes) {
      run->heldCodes = true;
      return;
    }
    if (run != nullptr && run->defer) {
      try {
        run->deferred.push_back(code);
        return;
      } catch (const std::bad_alloc&) {
        // Short of memory: the code is reported now.
      }
    }
    lastError = code;
    if (run != nullptr) run->error = true;
    if (onError) onError(code);
  }
  // Header margin of ROOT, PROCEDURE, WHILE, REPEAT and FOR: aligned to the box or to the body.
  int HeaderMargin() const { return system.objectAligned ? 3 : 16; }
  bool PrintImage() const { return system.PrintImage(); }
};

}  // namespace zelm
