// A small drawn structogram sent with each shipped driver to a file, read back by a real reader
// or by a decoder of the device's command set: Ghostscript renders the PostScript program and
// hp2xx the HP-GL file, and their lines must lie where the print field had them; the ESC/P,
// ESC/P2 and PCL byte streams are decoded into a bitmap that must equal the field exactly.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "draw_world.h"
#include "layout/real_math.h"
#include "platform/png_image.h"
#include "print/escapes.h"
#include "print/field_line_sink.h"
#include "print_world.h"

namespace zelm {
namespace {

using testing::DrawWorld;
using testing::ReadAll;
using testing::ScratchDir;
using testing::ScriptedDialogs;
using testing::ShippedDriver;

struct Dot {
  int x, y;
  friend auto operator<=>(const Dot&, const Dot&) = default;
};
using Dots = std::set<Dot>;

void Build(DrawWorld& w) {
  w.Root()->record.Name()->Assign("DRUCK");
  SetText("Ausgabe", w.Root()->record.text);
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "n := 10");
  StrukObject* loop = w.Below(s, ObjectKind::kWhile, "solange n > 0");
  w.Fill(loop->firstChild, ObjectKind::kAnweisung, "n := n - 1");
  StrukObject* alt = w.Below(loop, ObjectKind::kIf, "gerade?");
  w.Fill(ChildColumn(alt, 0), ObjectKind::kAnweisung, "ja");
  w.Fill(ChildColumn(alt, 1), ObjectKind::kAnweisung, "nein");
}

// Passes the lines on and keeps them, so that they can be drawn into a raster afterwards.
class TeeSink final : public PrintFieldSink {
 public:
  explicit TeeSink(PrintFieldSink& next) : next_(next) {}
  void SetLineThickness(int dots) override {
    thickness_ = dots;
    next_.SetLineThickness(dots);
  }
  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override {
    lines.push_back({x1, y1, x2, y2, thickness_});
    next_.Line(x1, y1, x2, y2, printX, printY);
  }
  TextLayout CurrentTextLayout() const override { return {}; }
  struct Recorded {
    int x1, y1, x2, y2, thickness;
  };
  std::vector<Recorded> lines;

 private:
  PrintFieldSink& next_;
  int thickness_ = 1;
};

// One structogram printed with a shipped driver into a redirection file.
struct PrintRun {
  explicit PrintRun(const char* driverFile) {
    w.LoadSansFont();
    w.system.printImageOff = false;
    Build(w);
    std::string printersDir;
    DriverLoadContext load{w.platform->files, dialogs, w.driver, w.printer, printersDir};
    EXPECT_TRUE(LoadPrinterDriver(load, ShippedDriver(driverFile))) << driverFile;
    w.Layout();
    EXPECT_EQ(w.lastError, kOk);
    w.system.globalTextFactor *= e;
    w.state.target = DrawTarget::kPrintField;
    w.state.enlargement = e;
    SetLeftOffset(xp, 20.0);
    EXPECT_EQ(OpenDiskOutput(xp, out), kOk);
  }
  int WidthDots() const { return int(Trunc((w.Root()->record.boxWidthOut + 5) * e)); }
  int HeightDots() const { return int(Trunc((w.Root()->record.boxHeightOut + 5) * e)); }

  // Raster devices: draw into the field and send it.
  void Raster() {
    width = WidthDots();
    height = HeightDots();
    AllocateField(xp, width, height);
    ASSERT_TRUE(xp.field.allocated());
    ASSERT_EQ(xp.field.rows(), (height + 7) / 8 * 8);
    ClearField(xp, 0);
    FieldLineSink sink(xp);
    w.state.printField = &sink;
    const DrawResult r = w.Draw(int(Round(width / e)), int(Round(height / e)));
    EXPECT_EQ(r.error, kOk);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (xp.field.Get(x, y)) field.insert({x, y});
    EXPECT_GT(field.size(), 500u);
    const PrinterDriver& d = w.driver;
    SendRaw(xp, d.resetSeq);
    if (d.kind == PrinterKind::kLaser) {
      SendRaw(xp, FillPlaceholder(d.marginXSeq, xp.leftOffset));
      SendRaw(xp, FillPlaceholder(d.marginYSeq, 0));
    }
    const FieldOutputResult o = OutputField(xp, width, height);
    EXPECT_EQ(o.error, kOk);
    EXPECT_FALSE(o.cancelled);
    if (d.kind == PrinterKind::kLaser) SendRaw(xp, d.endGraphicsSeq);
    SendRaw(xp, d.newPageSeq);
    SendRaw(xp, d.resetSeq);
    EXPECT_EQ(CloseDiskOutput(xp), kOk);
    FreeField(xp);
  }

  // Plotter and PostScript: the lines go out as commands; they are also kept.
  void Vector(int verticalRef) {
    FieldLineSink sink(xp);
    TeeSink tee(sink);
    w.state.printField = &tee;
    const PrinterDriver& d = w.driver;
    SendRaw(xp, d.resetSeq);
    SendRaw(xp, d.marginXSeq);
    const DrawResult r = w.Draw(int(Round(e * w.Root()->record.boxWidthOut)), verticalRef);
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(xp.plotError, kOk);
    if (d.kind == PrinterKind::kPlotter) SendLine(xp, d.halfVerticalSeq);
    SendRaw(xp, d.newPageSeq);
    EXPECT_EQ(CloseDiskOutput(xp), kOk);
    lines = tee.lines;
  }

  // The kept lines drawn into a raster field in drawing coordinates.
  Dots LinesAsRaster() {
    PrinterDriver rasterDriver;
    PrinterSettings rasterSettings;
    DriverValues v;
    v.kind = PrinterKind::kLaser;
    v.pageWidth = v.pageHeight = 1;
    EXPECT_EQ(InstallDriver(rasterDriver, v), kOk);
    ScriptedDialogs none;
    XPrinter raster(rasterDriver, rasterSettings, w.platform->printerPorts, w.platform->files, w.ui,
                    none);
    const int rw = WidthDots() + 20, rh = HeightDots() + 20;
    AllocateField(raster, rw, rh);
    for (const auto& l : lines) {
      raster.lineThickness = l.thickness;
      DrawDeviceLine(raster, l.x1, l.y1, l.x2, l.y2, kModeCopy, 0, 0);
    }
    Dots dots;
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x)
        if (raster.field.Get(x, y)) dots.insert({x, y});
    return dots;
  }

  DrawWorld w;
  ScriptedDialogs dialogs;
  XPrinter xp{w.driver, w.printer, w.platform->printerPorts, w.platform->files, w.ui, dialogs};
  double e = 3.0;
  ScratchDir dir;
  std::string out = dir / "OUT.PRN";
  int width = 0, height = 0;
  Dots field;
  std::vector<TeeSink::Recorded> lines;
};

// ESC/P and ESC/P2: graphics lines ESC * m nL nH, line spacing ESC + n (1/360 inch) or ESC 3 n
// (1/216 inch), CR and LF. Dots are placed in rows of the line-spacing unit.
Dots DecodeEscP(const std::string& s) {
  Dots dots;
  int x = 0, y = 0, spacing = 0;
  std::size_t i = 0;
  auto next = [&]() -> int {
    if (i >= s.size()) {
      ADD_FAILURE() << "stream ends inside a command";
      return 0;
    }
    return static_cast<unsigned char>(s[i++]);
  };
  while (i < s.size()) {
    const int c = next();
    if (c == '\r') {
      x = 0;
    } else if (c == '\n') {
      y += spacing;
    } else if (c == 0 || c == '\f') {
    } else if (c == 27) {
      const int command = next();
      if (command == '@') {
        spacing = 0;
      } else if (command == '+' || command == '3') {
        spacing = next();
      } else if (command == '*') {
        const int mode = next();
        const int columns = next() + 256 * next();
        int bytes = 0, pitch = 0;
        switch (mode) {
          case 40:  // 360 dpi, 24 needles at 1/180 inch
            bytes = 3;
            pitch = 2;
            break;
          case 3:  // 240 dpi, 8 needles at 1/72 inch
            bytes = 1;
            pitch = 3;
            break;
          default:
            ADD_FAILURE() << "graphics mode " << mode;
            return dots;
        }
        for (int col = 0; col < columns; ++col, ++x)
          for (int b = 0; b < bytes; ++b) {
            const int v = next();
            for (int bit = 0; bit < 8; ++bit)
              if (v & (0x80 >> bit)) dots.insert({x, y + (8 * b + bit) * pitch});
          }
      } else {
        ADD_FAILURE() << "ESC " << command;
        return dots;
      }
    } else {
      ADD_FAILURE() << "text byte " << c;
      return dots;
    }
  }
  return dots;
}

// PCL 5 raster graphics: ESC E, ESC*p<n>X/Y, ESC*t<n>R, ESC*r<n>A, ESC*b<n>W + data, ESC*rB, FF.
Dots DecodePcl(const std::string& s) {
  Dots dots;
  int x = 0, y = 0, rasterX = 0, row = 0;
  bool raster = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i++];
    if (c == '\f') continue;
    if (c != 27 || i >= s.size()) {
      ADD_FAILURE() << "byte " << int(c) << " at " << i;
      return dots;
    }
    if (s[i] == 'E') {
      ++i;
      continue;
    }
    if (s[i++] != '*' || i >= s.size()) {
      ADD_FAILURE() << "escape at " << i;
      return dots;
    }
    const char group = s[i++];
    for (;;) {
      std::size_t digits = i;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-')) ++i;
      const int value = digits == i ? 0 : std::stoi(s.substr(digits, i - digits));
      if (i >= s.size()) {
        ADD_FAILURE() << "unterminated escape";
        return dots;
      }
      const char letter = s[i++];
      const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
      if (group == 'p' && upper == 'X') x = value;
      if (group == 'p' && upper == 'Y') y = value;
      if (group == 't' && upper == 'R') {
        EXPECT_EQ(value, 300);
      }
      if (group == 'r' && upper == 'A') {
        raster = true;
        rasterX = x;
        row = y;
      }
      if (group == 'r' && upper == 'B') {
        raster = false;
        y = row;
      }
      if (group == 'b' && upper == 'W') {
        EXPECT_TRUE(raster);
        for (int b = 0; b < value && i < s.size(); ++b, ++i)
          for (int bit = 0; bit < 8; ++bit)
            if (static_cast<unsigned char>(s[i]) & (0x80 >> bit))
              dots.insert({rasterX + 8 * b + bit, row});
        ++row;
      }
      if (letter == upper) break;
    }
  }
  return dots;
}

Dots Shifted(const Dots& dots, int dx, int dy) {
  Dots out;
  for (const Dot& d : dots) out.insert({d.x + dx, d.y + dy});
  return out;
}

TEST(DeviceReadersTest, NeedleAndLaserStreamsDecodeToTheField) {
  for (const char* file : {"ESCP2_24.PRT", "ESCP_9.PRT", "LASERPCL.PRT"}) {
    SCOPED_TRACE(file);
    PrintRun run(file);
    run.Raster();
    const std::string bytes = ReadAll(run.out);
    const bool laser = run.w.driver.kind == PrinterKind::kLaser;
    const Dots decoded = laser ? DecodePcl(bytes) : DecodeEscP(bytes);
    // The margin columns come first, and nothing else is printed.
    EXPECT_GT(run.xp.leftOffset, 100);
    EXPECT_TRUE(decoded == Shifted(run.field, run.xp.leftOffset, 0))
        << decoded.size() << " dots decoded, " << run.field.size() << " in the field";
  }
}

bool Available(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Every reference dot has a rendered dot within `tolerance`, and every rendered dot a reference
// dot; the counts of misses are returned.
struct Misses {
  std::size_t missingInRendering = 0;
  std::size_t extraInRendering = 0;
};
Misses Compare(const Dots& reference, const RgbImage& rendered, int tolerance) {
  auto black = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < rendered.width && y < rendered.height &&
           (rendered.At(x, y) & 0xFF) < 128;
  };
  auto near = [&](const Dots& set, int x, int y) {
    for (int dy = -tolerance; dy <= tolerance; ++dy)
      for (int dx = -tolerance; dx <= tolerance; ++dx)
        if (set.count({x + dx, y + dy})) return true;
    return false;
  };
  Misses m;
  for (const Dot& d : reference) {
    bool found = false;
    for (int dy = -tolerance; dy <= tolerance && !found; ++dy)
      for (int dx = -tolerance; dx <= tolerance && !found; ++dx) found = black(d.x + dx, d.y + dy);
    if (!found) ++m.missingInRendering;
  }
  for (int y = 0; y < rendered.height; ++y)
    for (int x = 0; x < rendered.width; ++x)
      if (black(x, y) && !near(reference, x, y)) ++m.extraInRendering;
  return m;
}

TEST(DeviceReadersTest, GhostscriptRendersThePostScriptLines) {
  if (!Available("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  PrintRun run("POSTSCR.PRT");
  const int currentY = 100;
  const int verticalRef = run.w.driver.pageHeight - currentY;
  run.Vector(verticalRef);
  const std::string png = run.dir / "page.png";
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r300 -g2480x3508 "
      "-dFIXEDMEDIA -sOutputFile='" +
      png + "' '" + run.out + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(run.out).substr(0, 400);
  RgbImage page;
  ASSERT_EQ(ReadPng(png, page), kOk);
  ASSERT_EQ(page.width, 2480);
  // Drawing point (x, y) is PostScript point (x + leftOffset, verticalRef - y), whose pixel row
  // is counted from the top of the page.
  const Dots reference =
      Shifted(run.LinesAsRaster(), run.xp.leftOffset, run.w.driver.pageHeight - verticalRef);
  ASSERT_GT(reference.size(), 500u);
  const Misses m = Compare(reference, page, 2);
  EXPECT_EQ(m.missingInRendering, 0u);
  EXPECT_EQ(m.extraInRendering, 0u);
}

TEST(DeviceReadersTest, Hp2xxRendersThePlotterLines) {
  if (!Available("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  PrintRun run("HPGL.PRT");
  run.e = 8.0;
  run.w.system.globalTextFactor *= 8.0 / 3.0;
  run.w.state.enlargement = run.e;
  const int verticalRef = run.w.driver.pageHeight - 400;
  run.Vector(verticalRef);
  // 254 dpi: one pixel is four plotter units; the picture window is the whole page.
  const std::string pbm = run.dir / "page.pbm";
  const std::string command = "hp2xx -q -m pbm -t -x 0 -X 7600 -y 0 -Y 10800 -d 254 -p 1 -f '" +
                              pbm + "' '" + run.out + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(run.out).substr(0, 400);
  const std::string bits = ReadAll(pbm);
  std::istringstream header(bits);
  std::string magic;
  int width = 0, height = 0;
  header >> magic >> width >> height;
  ASSERT_EQ(magic, "P4");
  const std::size_t start = std::size_t(header.tellg()) + 1;
  RgbImage page{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, 0xFFFFFF)};
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (static_cast<unsigned char>(bits[start + std::size_t(y * rowBytes + x / 8)]) &
          (0x80 >> (x % 8)))
        page.pixels[std::size_t(y * width + x)] = 0;
  // Drawing point (x, y) is plotter point (x + leftOffset, verticalRef - y), pixel
  // (X / 4, height - 1 - Y / 4).
  Dots reference;
  for (const Dot& d : run.LinesAsRaster())
    reference.insert({(d.x + run.xp.leftOffset) / 4, height - 1 - (verticalRef - d.y) / 4});
  ASSERT_GT(reference.size(), 300u);
  const Misses m = Compare(reference, page, 2);
  EXPECT_EQ(m.missingInRendering, 0u);
  EXPECT_EQ(m.extraInRendering, 0u);
}

}  // namespace
}  // namespace zelm
