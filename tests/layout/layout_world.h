#pragma once
// A fresh layout world for one test: a heap, the default texts, one structogram stack, the
// settings records, an installed-or-not printer driver, the vector text state and the running
// error, tied together in a LayoutContext. Helpers build trees through the model's own
// operations and load a small fixture font with known metrics.
#include <string_view>
#include <vector>

#include "font_fixture.h"
#include "layout/layout.h"
#include "layout/layout_context.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"

namespace zelm::testing {

// Fixture font: codes 32..126, every advance 6 units except 'W' (10) and 'i' (2); top 10,
// bottom -3 (H = 14). At scale 1 texts are exactly these widths and a line is 15 pixels high.
FixtureFont MetricFont();

struct LayoutWorld {
  LayoutWorld();
  LayoutWorld(const LayoutWorld&) = delete;
  LayoutWorld& operator=(const LayoutWorld&) = delete;

  // Loads MetricFont into the text state (GlobalTextFactor is set to 1.0 so it is unscaled).
  void LoadMetricFont();
  // Installs a simple 100 x 100 dpi driver with the given page width in dots.
  void InstallDriver(int pageWidth, int pageHeight = 2800);

  StrukObject* Root() const { return stack.active; }
  // A new box below `reference` (replacing it when it is an UNDEFINED).
  StrukObject* Below(StrukObject* reference, ObjectKind kind, std::string_view text = "");
  // A new box as the only content of the column headed by `head` (an UNDEFINED place holder
  // or a branch head followed by one).
  StrukObject* Fill(StrukObject* head, ObjectKind kind, std::string_view text = "");
  void Layout(bool remeasure = true) { LayoutStructogram(ctx, Root(), remeasure); }

  Heap& heap = SystemHeap();
  DefaultTexts defaults;
  StrukContext struk{heap, defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
  PrinterDriver driver;
  VectorText text;
  ErrorCode lastError = 0;
  std::vector<ErrorCode> errors;
  LayoutContext ctx{system,
                    printer,
                    driver,
                    text,
                    defaults,
                    lastError,
                    [this](ErrorCode c) { errors.push_back(c); }};
  TempDir dir;
};

// Replaces a box's text by the lines given.
void SetLines(StrukObject* box, std::initializer_list<std::string_view> lines);

}  // namespace zelm::testing
