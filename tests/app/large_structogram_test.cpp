// A structogram far taller than the old 16-bit geometry, through the real start-up and main loop:
// loaded from a file on the command line, scrolled to its end with one key, and its last box
// clicked, which opens that box's text.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "layout/hit_test.h"
#include "platform/png_image.h"

namespace zelm {
namespace {

constexpr int kBoxes = 20000;

// One structogram LANG whose column holds `boxes` statements "Schritt 1" … "Schritt n".
std::string LongProgram(int boxes) {
  std::string s =
      "PROGRAM Lang\r\nPROCEDURE LANG\r\nATTRIBUTE\r\nTEXT\r\n*\r\nTEXTEND\r\nATTR_END\r\n"
      "BEGIN\r\n";
  for (int i = 1; i <= boxes; ++i)
    s += "ANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\nSchritt " + std::to_string(i) +
         "\r\nTEXTEND\r\nATTR_END\r\n";
  return s + "END\r\n";
}

void Play(Zelm& z, const std::string& text) {
  Script script;
  const ScriptError error = ParseScript(text, script);
  ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
  z.platform.SetScript(std::move(script));
}

TEST(LargeStructogram, EndKeyThenAClickOnTheLastBoxOpensItsText) {
  test::StartedZelm s("", {"LANG.SMD"}, [](const test::TempDir& dir, Zelm&) {
    const std::string program = ZELM_PROGRAM_DIR;
    test::WriteFile(dir.path() / "Zelm.INI", "DRIVERS  :" + program + "\r\nFONTS    :" + program +
                                                 "\r\nSMD      :" + dir.str() + "\r\n");
    test::WriteFile(dir.path() / "LANG.SMD", LongProgram(kBoxes));
  });
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  ASSERT_NE(z.stack.active, nullptr);
  const ObjectRecord& root = z.stack.active->record;
  // 20 000 boxes of 14 pixels share their borders: 1 + 20 000 x 13 pixels of column.
  ASSERT_EQ(root.Body()->height, 1 + kBoxes * 13);
  StrukObject* last = z.stack.active->firstChild;
  while (last->below != nullptr) last = last->below;

  std::string opened;
  z.textEditor.run = [&opened](TextLines& text, EditTextArgs&) { opened = GetLine(text, 1); };

  Play(z, "key End\nwait 2\n");
  LoopPass(z);
  const ScreenGeometry& g = z.view.geometry;
  EXPECT_EQ(z.view.sx, 0);
  EXPECT_EQ(z.view.sy, root.boxHeight - g.WorkspaceHeight() + 3);
  LoopPass(z);  // draws the workspace at the end

  // The last box's middle on the screen: structogram point (px, py) shows at
  // (left + 2 + px - sx, top + 2 + py - sy).
  const int lastTop = 1 + root.Body()->yOffset + (kBoxes - 1) * 13;
  const int px = 1 + root.Body()->xOffset + 20;
  const int py = lastTop + 8;
  const int x = g.WorkspaceX() + 2 + px - z.view.sx;
  const int y = g.WorkspaceY() + 2 + py - z.view.sy;
  ASSERT_LT(y, g.WorkspaceY() + g.WorkspaceHeight());
  const std::string at = "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  const test::TempDirScreenshot shot;
  Play(z, "screenshot " + shot.path + "\n" + at + "click left\nwait 10\n" + at + "wait 10\n");
  LoopPass(z);
  EXPECT_EQ(opened, "Schritt " + std::to_string(kBoxes));
  EXPECT_EQ(ObjectUnderPointer(z.layout, z.stack.active,
                               {g.WorkspaceX(), g.WorkspaceY(), z.view.sx, z.view.sy}, x, y)
                .hit,
            last);
  // The end is drawn: the last box's bottom edge (drawn one pixel right of and below the hit
  // test's coordinates) in the symbol colour.
  RgbImage picture;
  ASSERT_EQ(ReadPng(shot.path, picture), kOk);
  const int edgeY = g.WorkspaceY() + 1 + lastTop + 13 - z.view.sy;
  EXPECT_EQ(z.platform.graphics.RawPixel(x, edgeY), z.system.symbolFg);
  EXPECT_NE(z.platform.graphics.RawPixel(x, edgeY - 2), z.system.symbolFg);
}

}  // namespace
}  // namespace zelm
