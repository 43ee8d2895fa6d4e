/*
 * Puts a headless screen into a known white state for drawing tests, then compares the resulting
 * picture with a stored PNG and leaves the actual picture beside it on a mismatch.
 */
#include "draw_world.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/graphics_text.h"

namespace zelm::testing {

DrawWorld::DrawWorld() : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
  ChooseOutputMode(ui);
  ClearScreen();
}

void DrawWorld::ClearScreen(int left, int top, int right, int bottom) {
  Graphics& g = platform->graphics;
  // The view port is first widened to the whole screen, because a smaller one from an earlier call
  // would clip the bar and leave old pixels around it.
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  g.SetFillStyle(kSolidFill, 15);
  g.Bar(0, 0, g.GetMaxX(), g.GetMaxY());
  SetOutputViewPort(ui, left, top, right, bottom, true);
  SetTextBackground(ui, kTransparent);
}

void DrawWorld::LoadSansFont() {
  const std::string path = std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR";
  ASSERT_EQ(LoadFont(text.font, path), kOk) << path;
}

RgbImage DrawWorld::Picture() const { return ComposeScreen(platform->graphics, platform->mouse); }

void ExpectGolden(const RgbImage& picture, const std::string& name) {
  const std::string base = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name;
  RgbImage expected;
  const bool same = ReadPng(base + ".png", expected) == kOk && expected == picture;
  if (same) {
    // A match also deletes the picture of an earlier failure, so no outdated .actual.png stays
    // behind.
    std::filesystem::remove(base + ".actual.png");
    return;
  }
  ASSERT_EQ(WritePng(base + ".actual.png", picture), kOk);
  ADD_FAILURE() << "picture differs from " << base << ".png; the actual one is " << base
                << ".actual.png";
}

}  // namespace zelm::testing
