// The vector font on the screen: strokes go through ViewLine in the direct output modes and
// through the graphics layer's line (with its write mode) otherwise; direction and centring come
// from the graphics layer's text settings.
#include "layout/screen_line_sink.h"

#include <gtest/gtest.h>

#include <memory>

#include "font_fixture.h"
#include "layout/vector_text.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

using testing::BuildFontFile;
using testing::FixtureFont;
using testing::kDraw;
using testing::kMove;
using testing::TempDir;
using testing::WriteFile;

constexpr int kInk = 4;
// A 16-colour mode whose colour plane does not fit 64 KB: output through the graphics layer.
constexpr GraphicsMode kLargeVga{kVga, 5, 1024, 768, 16, 10000};

class ScreenLineSinkTest : public ::testing::TestWithParam<GraphicsMode> {
 protected:
  void SetUp() override {
    FixtureFont f;
    f.first = 'L';
    f.glyphs = {{6, {{kMove, 0, 4}, {kDraw, 0, 0}, {kDraw, 3, 0}}}};  // an L, 4 high, foot 3
    WriteFile(dir_ / "L.CHR", BuildFontFile(f));
    ASSERT_EQ(LoadFont(text_.font, (dir_ / "L.CHR").string()), kOk);
    platform_ = MakeHeadlessPlatform(std::nullopt, GetParam());
    ui_ = std::make_unique<Ui>(*platform_);
    ChooseOutputMode(*ui_);
    SetDrawColor(*ui_, kInk);
  }
  Graphics& graphics() { return platform_->graphics; }
  bool Inked(int x, int y) { return graphics().RawPixel(x, y) == kInk; }

  TempDir dir_;
  VectorText text_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Ui> ui_;
};

TEST_P(ScreenLineSinkTest, DrawsStrokesInTheCurrentColourAndTextSettings) {
  ScreenLineSink sink(*ui_);
  DrawText(text_, sink, 10, 20, "L");
  for (int y = 16; y <= 20; ++y) EXPECT_TRUE(Inked(10, y)) << y;
  for (int x = 10; x <= 13; ++x) EXPECT_TRUE(Inked(x, 20)) << x;
  EXPECT_FALSE(Inked(11, 19));
  EXPECT_FALSE(Inked(14, 20));

  // Turned by 90 degrees: the stem lies along the base line to the left, the foot runs upward.
  graphics().SetTextStyle(kDefaultFont, kVertDir, 1);
  EXPECT_TRUE(sink.CurrentTextLayout().vertical);
  DrawText(text_, sink, 100, 100, "L");
  for (int x = 95; x <= 99; ++x) EXPECT_TRUE(Inked(x, 106)) << x;
  for (int y = 103; y <= 106; ++y) EXPECT_TRUE(Inked(99, y)) << y;

  graphics().SetTextStyle(kDefaultFont, kHorizDir, 1);
  graphics().SetTextJustify(kCenterText, kTopText);
  EXPECT_FALSE(sink.CurrentTextLayout().vertical);
  EXPECT_TRUE(sink.CurrentTextLayout().centred);
  DrawText(text_, sink, 200, 20, "L");  // 6 wide: starts 3 to the left
  EXPECT_TRUE(Inked(197, 16));
  EXPECT_FALSE(Inked(200, 16));
}

TEST_P(ScreenLineSinkTest, WriteModeAppliesOnlyThroughTheGraphicsLayer) {
  ScreenLineSink sink(*ui_);
  graphics().SetWriteMode(kXorPut);
  DrawText(text_, sink, 10, 20, "L");
  DrawText(text_, sink, 10, 20, "L");
  // Drawn twice: exclusive-or through the graphics layer restores the screen; the direct modes
  // replace the pixels.
  bool throughGraphics = GetParam().width > 640;
  EXPECT_EQ(ui_->output.mode, throughGraphics ? kOutputGraphicsLayer : kOutputPlanar);
  EXPECT_EQ(Inked(10, 16), !throughGraphics);
  EXPECT_EQ(Inked(13, 20), !throughGraphics);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenLineSinkTest, ::testing::Values(kVgaHi, kLargeVga),
                         [](const auto& info) {
                           return "width" + std::to_string(info.param.width);
                         });

}  // namespace
}  // namespace zelm
