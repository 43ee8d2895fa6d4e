#pragma once
// A fresh headless ui for each test: a platform with a virtual clock and an optional input
// script, graphics open in the given mode, the output mode chosen for it; and the exact
// comparison of pictures against golden PNGs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm::testing {

struct TestUi {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Ui> ui;
  Platform& p() { return *platform; }
  Ui& u() { return *ui; }
};

inline TestUi MakeTestUi(std::string_view script = {}, const GraphicsMode& mode = kVgaHi) {
  TestUi t;
  std::optional<Script> parsed;
  if (!script.empty()) {
    Script s;
    const ScriptError error = ParseScript(script, s);
    EXPECT_TRUE(error.Ok()) << "script line " << error.line << ": " << error.message;
    parsed = std::move(s);
  }
  t.platform = MakeHeadlessPlatform(std::move(parsed), mode);
  t.ui = std::make_unique<Ui>(*t.platform);
  ChooseOutputMode(*t.ui);
  t.ui->programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
  return t;
}

inline std::filesystem::path TempPng(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("zelm_ui_" + std::to_string(std::random_device{}()) + "_" + name + ".png");
}

inline RgbImage Crop(const RgbImage& image, int x, int y, int width, int height) {
  RgbImage out;
  out.width = width;
  out.height = height;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) out.pixels.push_back(image.At(x + col, y + row));
  }
  return out;
}

// Compares with tests/ui/golden/<name>.png; a missing or different reference gets the actual
// picture written beside it as <name>.actual.png, and the comparison fails.
inline ::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ZELM_TEST_SOURCE_DIR) / "golden";
  const std::filesystem::path reference = dir / (name + ".png");
  const std::filesystem::path written = dir / (name + ".actual.png");
  RgbImage expected;
  const bool found = ReadPng(reference.string(), expected) == kOk;
  if (found && expected == actual) {
    std::filesystem::remove(written);
    return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories(dir);
  WritePng(written.string(), actual);
  return ::testing::AssertionFailure()
         << (found ? "differs from " : "no reference ") << reference << "; wrote " << written;
}

}  // namespace zelm::testing
