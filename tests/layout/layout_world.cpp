/*
 * Builds the fixtures the layout tests run on: a stack with its tree, a font written to disk and
 * loaded back, and driver page sizes. Boxes are added through the model's own insertion, and its
 * error codes become test expectations.
 */
#include "layout_world.h"

#include <gtest/gtest.h>

namespace zelm::testing {

// Glyphs are pushed in code order, so code c sits at index c - 32; 'W' lands at 55.
FixtureFont MetricFont() {
  FixtureFont f;
  f.first = 32;
  f.top = 10;
  f.bottom = -3;
  for (int c = 32; c <= 126; ++c) {
    FixtureGlyph g;
    g.width = c == 'W' ? 10 : c == 'i' ? 2 : 6;
    g.strokes = {{kMove, 0, 0}, {kDraw, g.width - 1, 10}};
    f.glyphs.push_back(g);
  }
  return f;
}

LayoutWorld::LayoutWorld() {
  ErrorCode code = 0;
  CreateStack(struk, stack, code);
  EXPECT_EQ(code, kOk);
}

// A failed load returns from this helper only; the calling test runs on with the text factor
// unset.
void LayoutWorld::LoadMetricFont() {
  WriteFile(dir / "METRIC.CHR", BuildFontFile(MetricFont()));
  ASSERT_EQ(LoadFont(text.font, (dir / "METRIC.CHR").string()), kOk);
  system.globalTextFactor = 1.0;
}

void LayoutWorld::InstallDriver(int pageWidth, int pageHeight) {
  driver.kind = PrinterKind::kLaser;
  driver.installed = true;
  driver.pageWidth = static_cast<std::int16_t>(pageWidth);
  driver.pageHeight = static_cast<std::int16_t>(pageHeight);
}

StrukObject* LayoutWorld::Below(StrukObject* reference, ObjectKind kind, std::string_view s) {
  ErrorCode code = 0;
  StrukObject* box = InsertBelow(struk, reference, kind, code);
  EXPECT_EQ(code, kOk);
  if (box != nullptr && !s.empty()) SetText(s, box->record.text);
  return box;
}

// Below a branch head, the place holder is the reference, so the insertion replaces it.
StrukObject* LayoutWorld::Fill(StrukObject* head, ObjectKind kind, std::string_view s) {
  StrukObject* place = IsBranchHead(head->kind()) ? head->below : head;
  return Below(place, kind, s);
}

// Doesn't mark the box changed; before RelayoutStructogram, call MarkLayoutChanged.
void SetLines(StrukObject* box, std::initializer_list<std::string_view> lines) {
  FreeText(box->record.text);
  for (std::string_view line : lines) AppendLine(box->record.text, line);
}

}  // namespace zelm::testing
