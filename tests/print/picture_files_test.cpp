// The PNG, SVG and PDF drivers: their TYP keywords, the shipped driver files, and print jobs
// whose files are opened by real readers (libpng, rsvg-convert, pdftoppm and pdfinfo) and
// compared with the print field drawn again for the same structogram.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "layout/layout.h"
#include "layout/real_math.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "print/field_line_sink.h"
#include "print/png_file.h"
#include "print/print_job.h"
#include "print/print_placement.h"
#include "print/vector_file.h"
#include "print_world.h"

namespace zelm {
namespace {

using testing::PrintWorld;
using testing::ReadAll;
using testing::ShippedDriver;

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}
int Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A grey picture; dark pixels (more than half covered) are the drawing.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;  // 0 black … 255 white
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128;
  }
  long DarkCount() const {
    long n = 0;
    for (std::uint8_t g : grey) n += g < 128;
    return n;
  }
};

// Any PNG file as grey pixels, through libpng.
Picture ReadPng(const std::string& path) {
  Picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
    return p;
  }
  image.format = PNG_FORMAT_GRAY;
  p.width = int(image.width);
  p.height = int(image.height);
  p.grey.resize(PNG_IMAGE_SIZE(image));
  png_color background{255, 255, 255};
  if (!png_image_finish_read(&image, &background, p.grey.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    p = {};
  }
  return p;
}

// The pixels of `a` that `b` has no dark pixel near (within `reach` pixels each way).
long Unmatched(const Picture& a, const Picture& b, int reach, int dx = 0, int dy = 0) {
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.Dark(x, y)) continue;
      bool near = false;
      for (int j = -reach; j <= reach && !near; ++j)
        for (int i = -reach; i <= reach && !near; ++i) near = b.Dark(x + dx + i, y + dy + j);
      if (!near && n < 5)
        ADD_FAILURE() << "nothing near (" << x << ", " << y << ") grey "
                      << int(a.grey[std::size_t(y) * std::size_t(a.width) + std::size_t(x)]);
      n += !near;
    }
  return n;
}

struct JobWorld {
  JobWorld() {
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(LoadFont(text.font, std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR"), kOk);
    system.printImageOff = false;
    system.printAllConfirm = false;
    hardware.finishMelody = false;
    w.settings.redirected = true;
    job.hooks.chooseOutputFile = [this](std::string& path) {
      path = Out();
      return true;
    };
    job.hooks.reportError = [this](ErrorCode c) { reported.push_back(c); };
  }

  // A structogram of `statements` statements under an IF, so that it has diagonals; the first
  // one is the stack's head.
  StrukObject* Structogram(const std::string& name, int statements, int textLength = 10) {
    ErrorCode code = kOk;
    StrukObject* root = first ? stack.stackHead : NewProcedure(struk, stack, name, code);
    first = false;
    root->record.RootPart()->name = name;
    StrukObject* at = InsertBelow(struk, root->firstChild, ObjectKind::kIf, code);
    SetText("a < b", at->record.text);
    for (int i = 0; i < statements; ++i) {
      at = InsertBelow(struk, at, ObjectKind::kAnweisung, code);
      EXPECT_EQ(code, kOk);
      SetText(std::string(static_cast<std::size_t>(textLength), 'A' + i % 26), at->record.text);
    }
    SetActive(stack, stack.stackHead);
    LayoutAll(layout, stack);
    return root;
  }
  ErrorCode Print(PrintScope scope) { return StartPrint(job, false, false, scope); }
  std::string Out() const { return w.dir / "OUT.PIC"; }

  // The print field drawn again for the structogram, as a picture (1 black dot = 0 grey).
  Picture Field(StrukObject* root) {
    const PrinterDriver saved = w.driver;
    w.Install(PrinterKind::kTiff);
    const bool rotated = root->record.RootPart()->rotateName;
    const double e = w.settings.enlargement;
    const ObjectRecord& r = root->record;
    w.xp.rotated = rotated;
    w.xp.rotationWidth = rotated ? static_cast<int>(Round((r.boxWidthOut + 1) * e)) : 0;
    AllocateField(w.xp, static_cast<int>(Trunc((r.boxWidthOut + 5) * e)),
                  static_cast<int>(Trunc((r.boxHeightOut + 5) * e)));
    EXPECT_TRUE(w.xp.field.allocated());
    ClearField(w.xp, 0);
    FieldLineSink sink(w.xp);
    DrawState st;
    st.target = DrawTarget::kPrintField;
    st.enlargement = e;
    st.printField = &sink;
    const double factor = system.globalTextFactor;
    system.globalTextFactor = factor * e;
    DrawContext ctx{layout, w.ui, st};
    DrawStructogram(ctx, root, static_cast<int>(Round(w.xp.field.width() / e)),
                    static_cast<int>(Round(w.xp.field.rows() / e)));
    system.globalTextFactor = factor;
    Picture p;
    p.width = w.xp.field.width();
    p.height = w.xp.field.rows();
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.grey.push_back(w.xp.field.Get(x, y) ? 0 : 255);
    FreeField(w.xp);
    w.xp.rotated = false;
    w.xp.rotationWidth = 0;
    w.driver = saved;
    return p;
  }

  PrintWorld w;
  DefaultTexts defaults;
  StrukContext struk{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  HardwareSettings hardware;
  VectorText text;
  ErrorCode lastError = kOk;
  LayoutContext layout{system, w.settings, w.driver, text, defaults, lastError};
  PrintJob job{w.xp, layout, w.ui, stack, system, hardware, {}, {}, 0, 0, 1.0, kOk, {}};
  std::vector<ErrorCode> reported;
  bool first = true;
};

TEST(PictureDrivers, TypKeywordsAndShippedDrivers) {
  struct Case {
    const char* typLine;
    PrinterKind kind;
  };
  const Case cases[] = {
      {"TYP:PNG", PrinterKind::kPng},
      {"type: svg", PrinterKind::kSvg},
      {"Typ : Pdf-Datei", PrinterKind::kPdf},
      // The old kinds are tried first: a line naming TIFF and PNG stays a TIFF driver.
      {"TYP:TIFF (kein PNG)", PrinterKind::kTiff},
  };
  const std::string rest =
      "NAME:x\n\nBREITE:100\nH\x99HE:100\nRAND_OBEN:0\nRAND_UNTEN:0\nRAND_LINKS:0\n"
      "RAND_RECHTS:0\nRESET:\nRANDX:\nRANDY:\nVOLL VERTIKAL:\nHALB VERTIKAL:\n"
      "VOLL HORIZONTAL:\nHALB HORIZONTAL:\nGRAFIK ENDE:\nNEUE SEITE:\nDICHTE VOLL VERTIKAL:300\n"
      "DICHTE HALB VERTIKAL:0\nDICHTE VOLL HORIZONTAL:300\nDICHTE HALB HORIZONTAL:0\n"
      "DICHTE RAND:300\nEXTENSION:\n";
  for (const Case& c : cases) {
    PrintWorld w;
    EXPECT_TRUE(w.LoadText(std::string(c.typLine) + "\n" + rest)) << c.typLine;
    EXPECT_EQ(w.driver.kind, c.kind) << c.typLine;
  }
  struct Shipped {
    const char* file;
    PrinterKind kind;
    const char* mask;
  };
  for (const Shipped& s : {Shipped{"PNG.PRT", PrinterKind::kPng, "*.PNG"},
                           Shipped{"SVG.PRT", PrinterKind::kSvg, "*.SVG"},
                           Shipped{"PDF.PRT", PrinterKind::kPdf, "*.PDF"}}) {
    PrintWorld w;
    ASSERT_TRUE(w.Load(ShippedDriver(s.file))) << s.file;
    EXPECT_EQ(w.driver.kind, s.kind);
    EXPECT_EQ(w.driver.outputMask, s.mask);
    EXPECT_EQ(w.driver.densityFullHorizontal, 300);
    EXPECT_EQ(w.driver.densityFullVertical, 300);
  }
}

TEST(PictureDrivers, PngIsThePrintFieldWithItsDensity) {
  struct Case {
    bool rotated;
    std::size_t memoryLimit;  // small: the field is drawn and sent in layers
  };
  for (const Case& c : {Case{false, SIZE_MAX}, Case{false, 30000}, Case{true, 30000}}) {
    SCOPED_TRACE(::testing::Message() << "rotated " << c.rotated << " limit " << c.memoryLimit);
    JobWorld j;
    StrukObject* root = j.Structogram("Bild", 6, 12);
    root->record.RootPart()->rotateName = c.rotated;
    DriverValues v;
    v.densityFullHorizontal = v.densityFullVertical = 100;
    v.densityFullHorizontal = 120;  // within a fifth: both stay
    j.w.Install(PrinterKind::kPng, v);
    j.w.xp.field.memoryLimit = c.memoryLimit;
    ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
    EXPECT_TRUE(j.reported.empty());
    j.w.xp.field.memoryLimit = SIZE_MAX;
    const Picture file = ReadPng(j.Out());
    const PrintExtent ext =
        ExtentOf(root->record.boxWidthOut, root->record.boxHeightOut, c.rotated);
    EXPECT_EQ(file.width, Round((ext.across + 1) * j.w.settings.enlargement));
    EXPECT_EQ(file.height, Round((ext.along + 1) * j.w.settings.enlargement));
    const Picture field = j.Field(root);
    long differences = 0;
    for (int y = 0; y < file.height; ++y)
      for (int x = 0; x < file.width; ++x) differences += file.Dark(x, y) != field.Dark(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_GT(file.DarkCount(), 500);
    // The densities as pixels per metre, horizontal first (exchanged when turned).
    const std::string bytes = ReadAll(j.Out());
    const std::size_t at = bytes.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    auto u32 = [&](std::size_t i) {
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
      return v;
    };
    EXPECT_EQ(u32(at + 4), PixelsPerMetre(c.rotated ? 100 : 120));
    EXPECT_EQ(u32(at + 8), PixelsPerMetre(c.rotated ? 120 : 100));
    EXPECT_EQ(bytes[at + 12], 1);  // the unit is the metre
  }
  EXPECT_EQ(PixelsPerMetre(300), 11811u);
}

TEST(PictureDrivers, SvgRenderedByRsvgLiesOnThePrintField) {
  if (!Have("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin missing";
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated" : "upright");
    JobWorld j;
    StrukObject* root = j.Structogram("Bild", 5, 9);
    root->record.RootPart()->rotateName = rotated;
    j.w.Install(PrinterKind::kSvg);  // 100 dots per inch
    ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
    EXPECT_TRUE(j.reported.empty());
    const std::string svg = ReadAll(j.Out());
    // The size in millimetres: the picture's dots at 100 per inch.
    const PrintExtent ext = ExtentOf(root->record.boxWidthOut, root->record.boxHeightOut, rotated);
    const double widthMm = Round((ext.across + 1) * j.w.settings.enlargement) * 25.4 / 100;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9.]+)mm\"")))
        << svg.substr(0, 300);
    EXPECT_NEAR(std::stod(m[1]), widthMm, 0.01);
    const std::string png = j.w.dir / "svg.png";
    ASSERT_EQ(Shell("rsvg-convert --dpi-x 100 --dpi-y 100 -b white " + Quote(j.Out()) + " -o " +
                    Quote(png)),
              0);
    const Picture rendered = ReadPng(png);
    const Picture field = j.Field(root);
    EXPECT_NEAR(rendered.width, Round((ext.across + 1) * j.w.settings.enlargement), 1);
    EXPECT_GT(rendered.DarkCount(), 500);
    // Within the line thickness of each other, both ways.
    EXPECT_EQ(Unmatched(rendered, field, 1), 0);
    EXPECT_EQ(Unmatched(field, rendered, 1), 0);
  }
}

TEST(PictureDrivers, PdfPagesArePlacedAsForPostScript) {
  if (!Have("pdftoppm") || !Have("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  for (bool onePerPage : {true, false}) {
    SCOPED_TRACE(onePerPage ? "one per page" : "sharing a page");
    JobWorld j;
    StrukObject* first = j.Structogram("Haupt", 2);
    j.Structogram("Zwei", 3);
    j.Structogram("Drei", 2);
    j.w.Install(PrinterKind::kPdf);  // 2000 × 3000 dots at 100 per inch
    j.w.settings.onePerPage = onePerPage;
    ASSERT_EQ(j.Print(PrintScope::kAll), kOk);
    EXPECT_TRUE(j.reported.empty());
    const std::string info = j.w.dir / "info.txt";
    ASSERT_EQ(Shell("pdfinfo " + Quote(j.Out()) + " >" + Quote(info)), 0);
    const std::string text = ReadAll(info);
    EXPECT_NE(text.find(onePerPage ? "Pages:           3" : "Pages:           1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Page size:       1440 x 2160 pts"), std::string::npos) << text;

    // Page 1 at the driver's density: the first structogram at the margins of the settings.
    ASSERT_EQ(Shell("pdftoppm -r 100 -png -f 1 -l 1 -singlefile " + Quote(j.Out()) + " " +
                    Quote(j.w.dir / "page")),
              0);
    const Picture page = ReadPng(j.w.dir / "page.png");
    EXPECT_EQ(page.width, 2000);
    EXPECT_EQ(page.height, 3000);
    const Picture field = j.Field(first);
    const double e = j.w.settings.enlargement;
    const int left = static_cast<int>(Round(MmToDots(j.w.settings.leftMm, 100)));
    const int top = PageTopY(j.w.settings, j.w.driver);
    EXPECT_GT(field.DarkCount(), 300);
    EXPECT_EQ(Unmatched(field, page, 1, left, top), 0);
    Picture cut = page;  // the first structogram's part of the page
    cut.width = left + static_cast<int>(Round((first->record.boxWidthOut + 1) * e));
    cut.height = top + static_cast<int>(Round((first->record.boxHeightOut + 1) * e));
    cut.grey.clear();
    for (int y = 0; y < cut.height; ++y)
      for (int x = 0; x < cut.width; ++x)
        cut.grey.push_back(page.grey[std::size_t(y) * std::size_t(page.width) + std::size_t(x)]);
    EXPECT_EQ(Unmatched(cut, field, 1, -left, -top), 0);
    // Sharing the page, the other two stand below the first.
    EXPECT_EQ(page.DarkCount() > cut.DarkCount() + 300, !onePerPage);
  }
}

TEST(PictureDrivers, ACancelledJobLeavesThePreviousFile) {
  for (PrinterKind kind : {PrinterKind::kPng, PrinterKind::kSvg, PrinterKind::kPdf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    JobWorld j;
    j.Structogram("Bild", 4);
    j.w.Install(kind);
    testing::WriteAll(j.Out(), "vorher");
    j.w.platform->keyboard.Push({27, 1});  // Escape while drawing
    ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
    EXPECT_TRUE(j.reported.empty());
    EXPECT_EQ(ReadAll(j.Out()), "vorher");
  }
}

TEST(PictureDrivers, PngAndSvgOfferOnlyTheActiveStructogramAndPdfAll) {
  struct Case {
    PrinterKind kind;
    const char* text;  // part of the question
    const char* buttons;
  };
  const Case cases[] = {
      {PrinterKind::kPng, "Mit dem PNG-Treiber|", "  Weiter| ABBRUCH"},
      {PrinterKind::kSvg, "Mit dem SVG-Treiber|", "  Weiter| ABBRUCH"},
      {PrinterKind::kPdf, "Alle Struktogramme", "  Alles| Aktives| ABBRUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JobWorld j;
    j.Structogram("Haupt", 2);
    j.w.Install(c.kind);
    j.w.dialogs.answers = {1};
    ASSERT_EQ(j.Print(PrintScope::kAsk), kOk);
    ASSERT_FALSE(j.w.dialogs.asked.empty());
    EXPECT_NE(j.w.dialogs.asked[0].text.find(c.text), std::string::npos)
        << j.w.dialogs.asked[0].text;
    EXPECT_EQ(j.w.dialogs.asked[0].buttons, c.buttons);
    EXPECT_GT(ReadAll(j.Out()).size(), 100u);
  }
}

TEST(PictureDrivers, AFailingSinkIsTheWritersError) {
  const auto failing = [](std::string_view) { return ErrorCode(101); };
  PngWriter png;
  png.Begin(failing, 10, 10, 300, 300);
  const std::uint8_t row[2] = {0, 0};
  png.WriteRow(row, 2);
  EXPECT_EQ(png.Finish(), 101);
  VectorFile pdf;
  pdf.BeginPdf(failing, 100, 100, 300, 300);
  pdf.Line(0, 0, 50, 50, 1);
  EXPECT_EQ(pdf.Finish(), 101);
  VectorFile svg;
  svg.BeginSvg(failing, 100, 100, 300, 300);
  svg.Line(0, 0, 50, 50, 2);
  EXPECT_EQ(svg.Finish(), 101);
}

// A picture taller than a million rows (a long structogram at 300 dpi has millions) is a valid
// PNG file to its last row. Readers that keep libpng's guard of a million rows refuse it; this
// one lifts the guard as the writer does.
TEST(PictureDrivers, APngOfMoreThanAMillionRowsIsWrittenToItsLastRow) {
  constexpr int kRows = 1100000;
  std::string bytes;
  PngWriter writer;
  ASSERT_EQ(writer.Begin(
                [&bytes](std::string_view b) {
                  bytes.append(b);
                  return kOk;
                },
                8, kRows, 300, 300),
            kOk);
  const std::uint8_t white = 0xFF, lastRow = 0x7F;  // the last row's leftmost dot black
  for (int row = 0; row + 1 < kRows; ++row) ASSERT_EQ(writer.WriteRow(&white, 1), kOk);
  ASSERT_EQ(writer.WriteRow(&lastRow, 1), kOk);
  ASSERT_EQ(writer.Finish(), kOk);

  struct Reader {
    const std::string& bytes;
    std::size_t at = 8;
  } source{bytes};
  ASSERT_EQ(png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8), 0);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> rows(kRows);
  volatile bool read = false;  // set after the setjmp
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
      auto* r = static_cast<Reader*>(png_get_io_ptr(p));
      if (r->at + n > r->bytes.size()) png_error(p, "short file");
      std::memcpy(out, r->bytes.data() + r->at, n);
      r->at += n;
    });
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    if (png_get_image_height(png, info) == kRows && png_get_image_width(png, info) == 8) {
      for (std::uint8_t& row : rows) png_read_row(png, &row, nullptr);
      png_read_end(png, nullptr);
      read = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 0xFF), kRows - 1);
  EXPECT_EQ(rows.back(), 0x7F);
}

// Hair lines in an SVG file: exact positions in dots, the side-by-side lines of a thick frame as
// one butt-capped stroke, a line drawn twice once, and rendered at the file's density every
// pixel equals the print field's dot (edges fall on pixel boundaries).
TEST(PictureDrivers, SvgHairLinesAndFramesAreTheFieldsDotsExactly) {
  PrintWorld w;
  w.Install(PrinterKind::kTiff);
  AllocateField(w.xp, 60, 40);
  std::string svg;
  VectorFile file;
  ASSERT_EQ(file.BeginSvg(
                [&svg](std::string_view bytes) {
                  svg.append(bytes);
                  return kOk;
                },
                60, 40, 100, 100),
            kOk);
  w.xp.lineThickness = 1;
  auto line = [&](int x1, int y1, int x2, int y2) {
    DrawDeviceLine(w.xp, x1, y1, x2, y2, kModeCopy, 0, 0);
    file.Line(x1, y1, x2, y2, 1);
  };
  // Frames four dots thick, as the drawing lays them: the lines of an edge side by side.
  for (int box = 0; box < 2; ++box) {
    const int left = 5 + 20 * box, right = 25 + 20 * box, top = 5, bottom = 30;
    for (int k = 0; k < 4; ++k) line(left, top + k, right, top + k);
    for (int k = 0; k < 4; ++k) line(right - k, top, right - k, bottom);
    for (int k = 0; k < 4; ++k) line(right, bottom - k, left, bottom - k);
    for (int k = 0; k < 4; ++k) line(left + k, bottom, left + k, top);
  }
  for (int k = 0; k < 4; ++k) line(25 - k, 30, 25 - k, 5);  // an edge drawn again
  line(10, 35, 50, 35);
  line(52, 2, 52, 2);  // a single dot
  line(55, 10, 58, 38);
  ASSERT_EQ(file.Finish(), kOk);

  EXPECT_NE(svg.find("width=\"15.24mm\" height=\"10.16mm\" viewBox=\"0 0 60 40\""),
            std::string::npos)
      << svg.substr(0, 300);
  // The first box's top edge: rows 5 .. 8 from column 5 to 25, edge to edge.
  EXPECT_NE(svg.find("M 5 7 L 26 7"), std::string::npos);
  EXPECT_NE(svg.find("stroke-width:4;stroke-linecap:butt"), std::string::npos);
  EXPECT_NE(svg.find("M 10.5 35.5 L 50.5 35.5"), std::string::npos);
  // Eight edges of four lines (the one drawn again counts once), the lone line, the dot and
  // the slanted line.
  EXPECT_EQ(file.segments(), 8 + 3);

  if (!Have("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin missing";
  const std::string svgPath = w.dir / "lines.svg", pngPath = w.dir / "lines.png";
  testing::WriteAll(svgPath, svg);
  ASSERT_EQ(Shell("rsvg-convert --dpi-x 100 --dpi-y 100 -b white " + Quote(svgPath) + " -o " +
                  Quote(pngPath)),
            0);
  const Picture rendered = ReadPng(pngPath);
  ASSERT_EQ(rendered.width, 60);
  ASSERT_EQ(rendered.height, 40);
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 54; ++x)  // the slanted line right of column 54 is drawn smooth
      if (rendered.Dark(x, y) != w.xp.field.Get(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zelm
