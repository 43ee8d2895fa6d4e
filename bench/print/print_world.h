#pragma once
// What the print benchmarks share: a program of sections of PARALLEL constructs whose branches
// hold statements and calls, laid out on a headless platform with the printing records, and
// print dialogs that answer every question with its default.
#include <memory>
#include <string>

#include "layout/layout.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/platform.h"
#include "print/driver_file.h"
#include "print/print_job.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm::bench {

constexpr int kBoxesPerBranch = 50;  // with the PARALLEL heads: sections × (1 + branches × 50)

// Answers every question with its default and reports nothing.
class Defaults final : public PrintDialogs {
 public:
  int Ask(int, std::string_view, int defaultButton, std::string_view) override {
    return defaultButton > 0 ? defaultButton : 1;
  }
  void ReportError(ErrorCode) override {}
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return 0; }
};

struct World {
  // shortTexts: every statement is "x < n"; otherwise every other one is a longer assignment.
  World(bool shortTexts, int sections, int branches)
      : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
    ChooseOutputMode(ui);
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    LoadFont(text.font, std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR");
    system.printImageOff = false;
    system.printAllConfirm = false;
    hardware.finishMelody = false;
    StrukObject* last = stack.active->firstChild;
    for (int s = 0; s < sections; ++s) {
      StrukObject* section = InsertBelow(struk, last, ObjectKind::kParallel, code);
      while (ColumnCountOf(section) < branches && code == kOk)
        InsertColumnAfter(struk, LastColumn(section), ObjectKind::kUndefined, code);
      for (int k = 0; k < branches; ++k) {
        StrukObject* at = ChildColumn(section, k);
        for (int i = 0; i < kBoxesPerBranch; ++i) {
          const ObjectKind kind = i % 7 == 3 ? ObjectKind::kProcedure : ObjectKind::kAnweisung;
          at = InsertBelow(struk, at, kind, code);
          if (kind == ObjectKind::kProcedure) at->record.Name()->Assign("lesen");
          SetText(i % 2 && !shortTexts ? "summe := summe + a[i]" : "x < n", at->record.text);
        }
      }
      last = section;
    }
    LayoutAll(layout, stack);
    boxes = CountObjects(layout, stack.active);
  }

  bool Load(const std::string& name) {
    DriverLoadContext load{platform->files, dialogs, driver, settings, printersDir};
    return LoadPrinterDriver(load, std::string(ZELM_PROGRAM_DIR) + "/" + name);
  }

  std::unique_ptr<Platform> platform;
  Ui ui;
  Defaults dialogs;
  DefaultTexts defaults;
  StrukContext struk{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  HardwareSettings hardware;
  PrinterSettings settings;
  PrinterDriver driver;
  std::string printersDir;
  VectorText text;
  ErrorCode lastError = kOk;
  LayoutContext layout{system, settings, driver, text, defaults, lastError};
  XPrinter xp{driver, settings, platform->printerPorts, platform->files, ui, dialogs};
  long long boxes = 0;
};

}  // namespace zelm::bench
