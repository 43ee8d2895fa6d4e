// The batch print through the real program, its outputs opened by real readers: identify and
// pcxtoppm for PCX, tiffinfo and tifftopnm for TIFF, Ghostscript for PostScript and hp2xx for the
// plotter. Every test runs the zelm binary in a directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kProgramDir = ZELM_PROGRAM_DIR;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Runs a shell command line; its exit code and its output.
Result Shell(const std::string& command, const fs::path& dir) {
  const fs::path log = dir / "command.log";
  const int status = std::system(("(" + command + ") >" + Quote(log.string()) + " 2>&1").c_str());
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.output = ReadAll(log);
  return r;
}

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class BatchPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps the plain and the sanitizer runs apart.
    dir_ = fs::temp_directory_path() /
           ("zelm_batch_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Example(const std::string& name) const { return kProgramDir + "/" + name; }
  std::string Out(const std::string& name) const { return (dir_ / name).string(); }

  // zelm --print DRIVER --output OUT [--active] FILES…, started in the test's directory.
  Result Print(const std::string& driver, const std::string& out, const std::string& files,
               bool active = false, const std::string& prefix = "") {
    std::string cmd = "cd " + Quote(dir_.string()) + " && " + prefix +
                      Quote(kProgramDir + "/zelm") + " --print " + Quote(driver) + " --output " +
                      Quote(out) + (active ? " --active " : " ") + files;
    return Shell(cmd, dir_);
  }

  fs::path dir_;
};

// A portable bitmap (P4) as rows of 0/1 pixels, 1 black.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::vector<int>> pixels;
};
Bitmap ReadPbm(const std::string& bytes) {
  Bitmap b;
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  EXPECT_EQ(magic, "P4");
  // Comment lines may stand between the numbers of the header.
  auto number = [&in] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    int v = 0;
    in >> v;
    return v;
  };
  b.width = number();
  b.height = number();
  in.get();
  const int rowBytes = (b.width + 7) / 8;
  for (int y = 0; y < b.height; ++y) {
    std::string row(static_cast<std::size_t>(rowBytes), '\0');
    in.read(row.data(), rowBytes);
    std::vector<int> line(static_cast<std::size_t>(b.width));
    for (int x = 0; x < b.width; ++x)
      line[static_cast<std::size_t>(x)] =
          (static_cast<unsigned char>(row[x / 8]) >> (7 - x % 8)) & 1;
    b.pixels.push_back(std::move(line));
  }
  return b;
}
long BlackPixels(const Bitmap& b) {
  long n = 0;
  for (const auto& row : b.pixels)
    for (int p : row) n += p;
  return n;
}

TEST_F(BatchPrint, TiffAndPcxAreReadByRealReadersAndShowTheSamePicture) {
  if (!Have("tiffinfo") || !Have("tifftopnm") || !Have("pcxtoppm") || !Have("identify"))
    GTEST_SKIP() << "libtiff-tools, netpbm or imagemagick missing";
  const std::string tiff = Out("ggt.tif"), pcx = Out("ggt.pcx");
  Result r = Print(Example("TIFF.PRT"), tiff, Quote(Example("GGT.SMD")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = Print(Example("PCX.PRT"), pcx, Quote(Example("GGT.SMD")));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The header of the TIFF file: size and resolution as tiffinfo reads them.
  const std::string head = ReadAll(tiff);
  ASSERT_GE(head.size(), 254u);
  auto u32 = [&](std::size_t at) {
    return static_cast<unsigned char>(head[at]) | static_cast<unsigned char>(head[at + 1]) << 8 |
           static_cast<unsigned char>(head[at + 2]) << 16;
  };
  const int width = static_cast<int>(u32(10 + 12 + 8));
  const int height = static_cast<int>(u32(10 + 24 + 8));
  const Result info = Shell("tiffinfo " + Quote(tiff), dir_);
  ASSERT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("Image Width: " + std::to_string(width) +
                             " Image Length: " + std::to_string(height)),
            std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << info.output;
  EXPECT_EQ(head.size(), 254u + static_cast<std::size_t>((width + 7) / 8) * height);

  const Result id = Shell("identify -format '%w %h %x' " + Quote(pcx), dir_);
  ASSERT_EQ(id.exitCode, 0) << id.output;

  ASSERT_EQ(Shell("tifftopnm " + Quote(tiff) + " >" + Quote(Out("t.pbm")), dir_).exitCode, 0);
  ASSERT_EQ(
      Shell("pcxtoppm " + Quote(pcx) + " | ppmtopgm | pgmtopbm -threshold >" + Quote(Out("p.pbm")),
            dir_)
          .exitCode,
      0);
  const Bitmap t = ReadPbm(ReadAll(Out("t.pbm")));
  const Bitmap p = ReadPbm(ReadAll(Out("p.pbm")));
  EXPECT_EQ(t.width, width);
  EXPECT_EQ(t.height, height);
  // The PCX size is truncated where the TIFF size is rounded; the PCX lines are whole bytes
  // pairs. The pictures agree wherever both have pixels.
  EXPECT_NEAR(p.height, t.height, 1);
  EXPECT_GE(p.width, t.width - 1);
  EXPECT_NE(id.output.find(std::to_string(p.width) + " " + std::to_string(p.height)),
            std::string::npos)
      << id.output;
  EXPECT_GT(BlackPixels(t), 1000);
  int differences = 0;
  for (int y = 0; y < std::min(t.height, p.height); ++y)
    for (int x = 0; x < std::min(t.width, p.width); ++x)
      differences += t.pixels[y][x] != p.pixels[y][x];
  EXPECT_EQ(differences, 0);
}

TEST_F(BatchPrint, PostScriptOfSeveralStructogramsRendersTwoPages) {
  if (!Have("gs")) GTEST_SKIP() << "ghostscript missing";
  // The example at one and a half times its enlargement no longer fits one page.
  std::string program = ReadAll(Example("SORTIER.SMD"));
  const std::regex enlargement("(AUSDRUCKSVERGR..ERUNG\r?\n) 4\\.0+E\\+0000");
  program = std::regex_replace(program, enlargement, "$1 6.00000000000000E+0000");
  ASSERT_NE(program.find(" 6.00000000000000E+0000"), std::string::npos);
  std::ofstream(Out("SORT6.SMD"), std::ios::binary) << program;

  const std::string ps = Out("sort.ps");
  const Result r = Print(Example("POSTSCR.PRT"), ps, Quote(Out("SORT6.SMD")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Result gs = Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pbmraw -r60 -sOutputFile=" +
                              Quote(Out("page%d.pbm")) + " " + Quote(ps),
                          dir_);
  ASSERT_EQ(gs.exitCode, 0) << gs.output;
  EXPECT_TRUE(fs::exists(Out("page1.pbm")));
  EXPECT_TRUE(fs::exists(Out("page2.pbm")));
  EXPECT_FALSE(fs::exists(Out("page3.pbm")));
  // Both pages carry whole structograms: the second (Bubblesort) is larger than the first.
  const long first = BlackPixels(ReadPbm(ReadAll(Out("page1.pbm"))));
  const long second = BlackPixels(ReadPbm(ReadAll(Out("page2.pbm"))));
  EXPECT_GT(first, 100);
  EXPECT_GT(second, first);

  // Only the active structogram: one page.
  const Result active = Print(Example("POSTSCR.PRT"), Out("one.ps"), Quote(Out("SORT6.SMD")), true);
  ASSERT_EQ(active.exitCode, 0) << active.output;
  ASSERT_EQ(Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pbmraw -r60 -sOutputFile=" +
                      Quote(Out("one%d.pbm")) + " " + Quote(Out("one.ps")),
                  dir_)
                .exitCode,
            0);
  EXPECT_TRUE(fs::exists(Out("one1.pbm")));
  EXPECT_FALSE(fs::exists(Out("one2.pbm")));
}

TEST_F(BatchPrint, PlotterJobIsRenderedByHp2xx) {
  if (!Have("hp2xx")) GTEST_SKIP() << "hp2xx missing";
  const std::string plt = Out("ggt.plt");
  const Result r = Print(Example("HPGL.PRT"), plt, Quote(Example("GGT.SMD")), true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Result hp = Shell("hp2xx -q -m pbm -f " + Quote(Out("plot.pbm")) + " " + Quote(plt), dir_);
  ASSERT_EQ(hp.exitCode, 0) << hp.output;
  EXPECT_GT(BlackPixels(ReadPbm(ReadAll(Out("plot.pbm")))), 100);
}

TEST_F(BatchPrint, KeepsThePreviousOutputAsBackup) {
  const std::string out = Out("ggt.ps");
  std::ofstream(out) << "old";
  const Result r = Print(Example("POSTSCR.PRT"), out, Quote(Example("GGT.SMD")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadAll(Out("ggt.BAK")), "old");
  EXPECT_EQ(ReadAll(out).rfind("%!PS", 0), 0u);
}

TEST_F(BatchPrint, FailuresEndWithAnErrorTextAndANonZeroCode) {
  struct Case {
    const char* what;
    std::string driver, out, files;
    const char* text;  // part of the error text
  };
  std::ofstream(Out("BROKEN.PRT")) << "TYP:TIFF\nNAME:x\n\nBREITE:0\n";
  const std::vector<Case> cases = {
      {"missing driver", Out("NOPE.PRT"), Out("a.tif"), Quote(Example("GGT.SMD")), "Datei"},
      {"broken driver", Out("BROKEN.PRT"), Out("a.tif"), Quote(Example("GGT.SMD")), "Zeile"},
      {"missing program", Example("TIFF.PRT"), Out("a.tif"), "NICHTDA.SMD", "existiert nicht"},
      {"output not creatable", Example("TIFF.PRT"), Out("no/such/dir/a.tif"),
       Quote(Example("GGT.SMD")), "Pfad nicht gefunden"},
  };
  for (const Case& c : cases) {
    const Result r = Print(c.driver, c.out, c.files);
    EXPECT_NE(r.exitCode % 256, 0) << c.what;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.what << ": " << r.output;
  }
  const Result usage = Shell(Quote(kProgramDir + "/zelm") + " --print X.PRT GGT.SMD", dir_);
  EXPECT_NE(usage.exitCode, 0);
  EXPECT_NE(usage.output.find("--output"), std::string::npos) << usage.output;
}

// A command-line file that does not load stops the batch print with its error: nothing is
// printed and no previous output is replaced by a plot of the empty start program.
TEST_F(BatchPrint, AFileThatDidNotLoadIsReportedAndNothingIsPrinted) {
  ASSERT_EQ(mkfifo(Out("PIPE.SMD").c_str(), 0600), 0);
  std::ofstream(Out("KAPUTT.SMD"), std::ios::binary)
      << "PROGRAM Kaputt\r\nPROCEDURE K\r\nATTRIBUTE\r\nTEXT\r\n*\r\nTEXTEND\r\n"
         "ATTR_END\r\nBEGIN\r\nUNSINN\r\nEND\r\nEND\r\n";
  struct Case {
    const char* what;
    std::string files;
    std::string text;  // the error line
  };
  const std::vector<Case> cases = {
      {"not a regular file", "PIPE.SMD", "PIPE.SMD: Fehler 5: "},
      {"a reading error in the file", "KAPUTT.SMD", "KAPUTT.SMD: Fehler "},
      {"a good file before a bad one", Quote(Example("GGT.SMD")) + " PIPE.SMD",
       "PIPE.SMD: Fehler 5: "},
  };
  const std::string out = Out("out.ps");
  for (const Case& c : cases) {
    std::ofstream(out) << "previous";
    const Result r = Print(Example("POSTSCR.PRT"), out, c.files);
    EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.output;
    EXPECT_NE(r.output.find("zelm: "), std::string::npos) << c.what << ": " << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.what << ": " << r.output;
    EXPECT_EQ(ReadAll(out), "previous") << c.what;
    EXPECT_FALSE(fs::exists(Out("out.BAK"))) << c.what;
  }
}

TEST_F(BatchPrint, AFullDiskStopsWithItsCodeAndKeepsThePreviousFile) {
  // A file-size limit of 64 KiB stands for a full disk: writes beyond it fail with an error
  // instead of the signal, which the shell ignores.
  const std::string out = Out("big.tif");
  std::ofstream(out) << "previous";
  const Result r = Print(Example("TIFF.PRT"), out, Quote(Example("GGT.SMD")), false,
                         "trap '' XFSZ; ulimit -f 64; ");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("zelm: "), std::string::npos) << r.output;
  EXPECT_EQ(ReadAll(out), "previous");
  EXPECT_FALSE(fs::exists(Out("big.BAK")));
}

// The PNG, SVG and PDF drivers on every example, as a user would print them for a document.
TEST_F(BatchPrint, PngSvgAndPdfOfTheExamplesAreReadByTheirReaders) {
  if (!Have("pngcheck") || !Have("rsvg-convert") || !Have("pdfinfo") || !Have("pdftoppm"))
    GTEST_SKIP() << "pngcheck, librsvg2-bin or poppler-utils missing";
  const std::string examples = Quote(kProgramDir) + "/*.SMD";
  std::ofstream(Out("x.PDF")) << "old";  // kept as the backup
  for (const char* kind : {"PNG", "SVG", "PDF"}) {
    const Result r =
        Print(Example(std::string(kind) + ".PRT"), Out(std::string("x.") + kind), examples);
    ASSERT_EQ(r.exitCode, 0) << kind << ": " << r.output;
  }
  const Result png = Shell("pngcheck -v " + Quote(Out("x.PNG")), dir_);
  ASSERT_EQ(png.exitCode, 0) << png.output;
  EXPECT_NE(png.output.find("1-bit grayscale"), std::string::npos) << png.output;
  EXPECT_NE(png.output.find("(300 dpi)"), std::string::npos) << png.output;
  std::smatch size;
  const std::regex imageSize("([0-9]+) x ([0-9]+) image");
  ASSERT_TRUE(std::regex_search(png.output, size, imageSize)) << png.output;

  // The SVG of the same structogram, rendered at 300 dpi, has the PNG's size and ink.
  ASSERT_EQ(Shell("rsvg-convert --dpi-x 300 --dpi-y 300 -b white " + Quote(Out("x.SVG")) +
                      " | pngtopnm | ppmtopgm | pgmtopbm -threshold >" + Quote(Out("svg.pbm")) +
                      " && pngtopnm " + Quote(Out("x.PNG")) + " | pgmtopbm -threshold >" +
                      Quote(Out("png.pbm")),
                  dir_)
                .exitCode,
            0);
  const Bitmap fromSvg = ReadPbm(ReadAll(Out("svg.pbm")));
  const Bitmap fromPng = ReadPbm(ReadAll(Out("png.pbm")));
  EXPECT_EQ(fromPng.width, std::stoi(size[1]));
  EXPECT_EQ(fromPng.height, std::stoi(size[2]));
  EXPECT_NEAR(fromSvg.width, fromPng.width, 1);
  EXPECT_NEAR(fromSvg.height, fromPng.height, 1);
  EXPECT_GT(BlackPixels(fromPng), 1000);
  EXPECT_NEAR(static_cast<double>(BlackPixels(fromSvg)), static_cast<double>(BlackPixels(fromPng)),
              0.1 * static_cast<double>(BlackPixels(fromPng)));

  EXPECT_EQ(ReadAll(Out("x.BAK")), "old");
  // The PDF holds all the structograms on A4 pages, each rendered by poppler.
  const Result info = Shell("pdfinfo " + Quote(Out("x.PDF")), dir_);
  ASSERT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("(A4)"), std::string::npos) << info.output;
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info.output, pages, std::regex("Pages: +([0-9]+)")));
  const int pageCount = std::stoi(pages[1]);
  EXPECT_GE(pageCount, 1);
  ASSERT_EQ(
      Shell("pdftoppm -r 30 -mono " + Quote(Out("x.PDF")) + " " + Quote(Out("pdf")), dir_).exitCode,
      0);
  for (int p = 1; p <= pageCount; ++p) {
    const std::string page = Out("pdf-" + std::to_string(p) + ".pbm");
    ASSERT_TRUE(fs::exists(page)) << page;
    EXPECT_GT(BlackPixels(ReadPbm(ReadAll(page))), 100) << page;
  }
}

TEST_F(BatchPrint, AFullDiskKeepsThePreviousPictureFile) {
  for (const char* kind : {"PNG", "SVG", "PDF"}) {
    const std::string out = Out(std::string("full.") + kind);
    std::ofstream(out) << "previous";
    const Result r = Print(Example(std::string(kind) + ".PRT"), out, Quote(Example("SORTIER.SMD")),
                           false, "trap '' XFSZ; ulimit -f 2; ");
    EXPECT_NE(r.exitCode, 0) << kind << ": " << r.output;
    EXPECT_EQ(ReadAll(out), "previous") << kind;
  }
}

}  // namespace
