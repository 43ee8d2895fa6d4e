// The print job over a real print field, drivers with readable sequences and small programs laid
// out in the shipped font: the questions, placing on pages, strips, and image files whose rows
// are compared with the print field drawn again for the same structogram.
#include "print/print_job.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "layout/layout.h"
#include "layout/real_math.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "print/field_line_sink.h"
#include "print/pcx_file.h"
#include "print/print_placement.h"
#include "print_world.h"

namespace zelm {
namespace {

using testing::PrintWorld;
using testing::ReadAll;

// Readable sequences: a laser whose positions and page ends can be found in the output.
DriverValues Readable() {
  DriverValues v;
  v.resetSeq = "<R>";
  v.newPageSeq = "<FF>";
  v.marginXSeq = "X&&&&;";
  v.marginYSeq = "Y&&&&;";
  v.endGraphicsSeq = "<E>";
  v.fullHorizontalSeq = "H";
  v.pageWidth = 800;  // 8 × 11 inches at 100 dpi
  v.pageHeight = 1100;
  return v;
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
      path = w.dir / "OUT.PRN";
      return true;
    };
    job.hooks.reportError = [this](ErrorCode c) { reported.push_back(c); };
  }

  // A structogram of `statements` statements; the first one is the stack's head.
  StrukObject* Structogram(const std::string& name, int statements, int textLength = 10) {
    ErrorCode code = kOk;
    StrukObject* root = first ? stack.stackHead : NewProcedure(struk, stack, name, code);
    first = false;
    root->record.RootPart()->name = name;
    StrukObject* at = root->firstChild;
    for (int i = 0; i < statements; ++i) {
      at = InsertBelow(struk, at, ObjectKind::kAnweisung, code);
      EXPECT_EQ(code, kOk);
      SetText(std::string(static_cast<std::size_t>(textLength), 'A' + i % 26), at->record.text);
    }
    SetActive(stack, stack.stackHead);
    LayoutAll(layout, stack);
    return root;
  }
  ErrorCode Print(PrintScope scope, bool fromStack = false, bool markedOnly = false) {
    return StartPrint(job, fromStack, markedOnly, scope);
  }
  std::string Output() { return ReadAll(w.dir / "OUT.PRN"); }
  int Dots(const StrukObject* root, bool height) const {
    return static_cast<int>(Round((height ? root->record.boxHeightOut : root->record.boxWidthOut) *
                                  w.settings.enlargement));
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

std::vector<int> Positions(const std::string& out, char axis) {
  std::vector<int> v;
  const std::regex re(std::string(1, axis) + "([0-9]+);");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator();
       ++it)
    v.push_back(std::stoi((*it)[1]));
  return v;
}
int Count(const std::string& out, const std::string& what) {
  int n = 0;
  for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

TEST(PrintJob, RefusesWithoutDriverOrWithMarginsInsideTheDriversOwn) {
  JobWorld j;
  j.Structogram("Haupt", 2);
  EXPECT_EQ(j.Print(PrintScope::kAsk), kOk);
  ASSERT_EQ(j.w.dialogs.asked.size(), 1u);
  EXPECT_EQ(j.w.dialogs.asked[0].text, NoDriverText());
  EXPECT_EQ(j.w.dialogs.asked[0].kind, 5);

  DriverValues v = Readable();
  v.marginLeft = 100;  // one inch, more than the 20 mm of the settings
  j.w.Install(PrinterKind::kLaser, v);
  j.w.dialogs.asked.clear();
  EXPECT_EQ(j.Print(PrintScope::kAsk), kOk);
  ASSERT_EQ(j.w.dialogs.asked.size(), 1u);
  EXPECT_EQ(j.w.dialogs.asked[0].text, MarginMismatchText());
  EXPECT_FALSE(std::filesystem::exists(j.w.dir / "OUT.PRN"));
}

TEST(PrintJob, TheScopeQuestion) {
  struct Case {
    PrinterKind kind;
    int answer;
    const char* buttons;
    int structograms;  // printed: the number of X positions in the output
  };
  const Case cases[] = {
      {PrinterKind::kLaser, 1, "  Alles| Aktives| ABBRUCH", 2},
      {PrinterKind::kLaser, 2, "  Alles| Aktives| ABBRUCH", 1},
      {PrinterKind::kLaser, 3, "  Alles| Aktives| ABBRUCH", -1},
      {PrinterKind::kTiff, 2, "  Weiter| ABBRUCH", -1},
  };
  for (const Case& c : cases) {
    JobWorld j;
    j.Structogram("Haupt", 2);
    j.Structogram("Neben", 2);
    j.w.Install(c.kind, Readable());
    j.w.dialogs.answers = {c.answer};
    EXPECT_EQ(j.Print(PrintScope::kAsk), kOk);
    ASSERT_FALSE(j.w.dialogs.asked.empty());
    EXPECT_EQ(j.w.dialogs.asked[0].buttons, c.buttons);
    EXPECT_EQ(j.w.dialogs.asked[0].defaultButton, 3);
    if (c.structograms < 0) {
      EXPECT_FALSE(std::filesystem::exists(j.w.dir / "OUT.PRN")) << c.answer;
    } else {
      EXPECT_EQ(static_cast<int>(Positions(j.Output(), 'X').size()), c.structograms);
    }
  }
}

TEST(PrintJob, FromTheStackEveryOrOnlyTheMarkedStructograms) {
  struct Case {
    bool markedOnly;
    int printed;
  };
  for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
    JobWorld j;
    j.Structogram("Haupt", 1);
    StrukObject* b = j.Structogram("Zwei", 1);
    StrukObject* d = j.Structogram("Drei", 1);
    b->record.RootPart()->marked = d->record.RootPart()->marked = true;
    j.w.Install(PrinterKind::kLaser, Readable());
    EXPECT_EQ(j.Print(PrintScope::kAsk, true, c.markedOnly), kOk);
    EXPECT_TRUE(j.w.dialogs.asked.empty());  // no scope question from the stack dialog
    EXPECT_EQ(static_cast<int>(Positions(j.Output(), 'X').size()), c.printed);
    EXPECT_EQ(j.stack.active, j.stack.stackHead);
  }
}

TEST(PrintJob, TheQuestionBeforeEachStructogram) {
  JobWorld j;
  j.Structogram("Haupt", 1);
  j.Structogram("Zwei", 1);
  j.Structogram("Drei", 1);
  j.system.printAllConfirm = true;
  j.w.Install(PrinterKind::kLaser, Readable());
  // "Nächstes" skips the first, "OK" prints the second, "ABBRUCH" ends the job at the third.
  j.w.dialogs.answers = {1, 2, 1, 3};
  EXPECT_EQ(j.Print(PrintScope::kAsk), kOk);
  ASSERT_EQ(j.w.dialogs.asked.size(), 4u);
  EXPECT_EQ(j.w.dialogs.asked[1].kind, 7);
  EXPECT_NE(j.w.dialogs.asked[2].text.find(">Zwei<"), std::string::npos);
  EXPECT_EQ(j.w.dialogs.asked[3].buttons,
            "    OK| N\x84"
            "chstes| ABBRUCH");
  const std::string out = j.Output();
  EXPECT_EQ(Positions(out, 'X').size(), 1u);
  // The page that holds the second comes out.
  EXPECT_EQ(Count(out, "<FF>"), 1);
}

TEST(PrintJob, ImageDriversPrintOnlyOneMarkedStructogramFromTheStack) {
  JobWorld j;
  StrukObject* a = j.Structogram("Haupt", 2);
  StrukObject* b = j.Structogram("Neben", 2, 20);
  a->record.RootPart()->marked = b->record.RootPart()->marked = true;
  j.w.Install(PrinterKind::kPcx, Readable());
  EXPECT_EQ(j.Print(PrintScope::kAsk, true, true), kOk);
  ASSERT_EQ(j.w.dialogs.asked.size(), 1u);
  EXPECT_EQ(j.w.dialogs.asked[0].text, ImageOnlySingleText());
  EXPECT_FALSE(std::filesystem::exists(j.w.dir / "OUT.PRN"));

  // With one marked, that one is the image, though another is active.
  a->record.RootPart()->marked = false;
  j.w.Install(PrinterKind::kTiff, Readable());
  j.w.dialogs.asked.clear();
  ASSERT_EQ(j.stack.active, a);
  EXPECT_EQ(j.Print(PrintScope::kAsk, true, true), kOk);
  EXPECT_TRUE(j.w.dialogs.asked.empty());
  const std::string file = j.Output();
  ASSERT_GE(file.size(), 254u);
  const int width = static_cast<unsigned char>(file[30]) | static_cast<unsigned char>(file[31])
                                                               << 8;
  EXPECT_EQ(width, Round((b->record.boxWidthOut + 1) * 4.0));
  EXPECT_NE(width, Round((a->record.boxWidthOut + 1) * 4.0));
  EXPECT_EQ(j.stack.active, a);
}

TEST(PrintJob, PlacesStructogramsOnPages) {
  struct Case {
    const char* what;
    int firstStatements, secondStatements;
    bool onePerPage;
    int pageEnds;
    bool secondOnNewPage;
  };
  const Case cases[] = {
      {"two small ones share a page", 2, 3, false, 1, false},
      {"one per page", 2, 3, true, 2, true},
      {"the second would cross the bottom margin", 2, 4, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobWorld j;
    StrukObject* first = j.Structogram("Haupt", c.firstStatements);
    j.Structogram("Neben", c.secondStatements);
    j.w.Install(PrinterKind::kLaser, Readable());
    j.w.settings.onePerPage = c.onePerPage;
    ASSERT_EQ(j.Print(PrintScope::kAll), kOk);
    const std::string out = j.Output();
    EXPECT_EQ(Count(out, "<FF>"), c.pageEnds);
    const std::vector<int> y = Positions(out, 'Y');
    ASSERT_EQ(y.size(), 2u);
    const int top = PageTopY(j.w.settings, j.w.driver);
    EXPECT_EQ(y[0], top);
    const int gap = GapDots(j.w.settings, j.w.driver);
    EXPECT_EQ(y[1], c.secondOnNewPage ? top : top + j.Dots(first, true) + gap);
    EXPECT_EQ(out.rfind("<R>", 0), 0u);  // reset at the start, and at the end
    EXPECT_EQ(out.substr(out.size() - 3), "<R>");
  }
}

TEST(PrintJob, WiderThanThePageGoesInColumnsOnPagesOfTheirOwn) {
  JobWorld j;
  StrukObject* root = j.Structogram("Breit", 1, 30);
  j.w.Install(PrinterKind::kLaser, Readable());
  const PrintableArea avail = AvailableArea(j.w.settings, j.w.driver);
  ASSERT_GT(j.Dots(root, false), avail.width);
  ASSERT_LT(j.Dots(root, false), 2 * avail.width);
  j.w.dialogs.answers = {2};  // "Aktives"
  ASSERT_EQ(j.Print(PrintScope::kAsk), kOk);
  const std::string out = j.Output();
  // Each column ends its page; the job adds no empty one.
  EXPECT_EQ(Count(out, "<FF>"), 2);
  // Rows of each column: 8 raster lines of 800 columns (100 bytes) per band.
  EXPECT_EQ(Count(out, "<E>"), 1);
}

// The lines of a PostScript output with readable sequences ("x1 y1 m x2 y2 l"), page by page,
// in rows from the page's top.
struct PlottedLine {
  int x1, y1, x2, y2;
};
std::vector<std::vector<PlottedLine>> PostScriptPages(const std::string& out, int pageHeight) {
  std::vector<std::vector<PlottedLine>> pages(1);
  // The sequences before a line's numbers end in ";" and are sent without a line end.
  std::string text = out;
  std::replace(text.begin(), text.end(), ';', ' ');
  std::istringstream words(text);
  std::string word;
  std::vector<std::string> last;  // the words before an "m" or "l"
  PlottedLine line{};
  bool moved = false;  // "x y m" came, its "x y l" may follow
  auto number = [](const std::string& w, int& v) {
    return std::from_chars(w.data(), w.data() + w.size(), v).ptr == w.data() + w.size();
  };
  while (words >> word) {
    int x = 0, y = 0;
    const bool point = last.size() == 2 && number(last[0], x) && number(last[1], y);
    if (word.find("<FF>") != std::string::npos) {
      pages.emplace_back();
      moved = false;
    } else if (word == "m") {
      moved = point;
      line.x1 = x;
      line.y1 = pageHeight - y;
    } else if (word == "l" && moved && point) {
      line.x2 = x;
      line.y2 = pageHeight - y;
      pages.back().push_back(line);
      moved = false;
    }
    last.push_back(word);
    if (last.size() > 2) last.erase(last.begin());
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// A structogram longer or wider than the paper goes on over further pages: every page holds the
// lines of its share within the printable area, and together the pages draw what one page large
// enough for all of it draws (straight lines dot for dot, the slanted strokes of the letters as
// they are where they do not cross a page's edge). A turned one runs across the paper.
TEST(PrintJob, PostScriptLargerThanThePageGoesOnOverPagesToItsLastBox) {
  constexpr int kTop = 40, kBottom = 1060;  // 10 mm margins on an 11-inch page at 100 dpi
  // At the enlargement of the screen and smaller, where a page holds more of the structogram
  // than its height in screen units (the third case fits on one page), and wider than the paper;
  // turned, a long column, and an IF whose two long branches of long texts go on over several
  // pages both across the paper and along it.
  struct Case {
    double enlargement;
    int boxes;
    int textLength;
    int columns;
    std::size_t minPages;
    bool turned = false;
    bool branches = false;
  };
  const Case cases[] = {{1.0, 170, 10, 1, 4},       {0.6, 283, 10, 1, 4},
                        {0.6, 80, 10, 1, 1},        {1.0, 100, 80, 2, 4},
                        {1.0, 170, 10, 6, 4, true}, {1.0, 160, 70, 3, 6, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes);
    int left = 0, width = 0;  // the printable area across, in dots
    auto print = [&](int pageWidth, int pageHeight, PrinterKind kind) {
      JobWorld j;
      j.w.settings.enlargement = c.enlargement;
      StrukObject* root = j.Structogram("Lang", c.branches ? 2 : c.boxes, c.textLength);
      root->record.RootPart()->rotateName = c.turned;
      if (c.branches) {
        ErrorCode code = kOk;
        StrukObject* alt = InsertBelow(j.struk, root->firstChild, ObjectKind::kIf, code);
        StrukObject* at[2] = {alt->firstChild->below, alt->firstChild->rightColumn->below};
        for (int i = 0; i < c.boxes; ++i) {
          StrukObject*& last = at[i % 2];
          last = InsertBelow(j.struk, last, ObjectKind::kAnweisung, code);
          SetText(std::string(static_cast<std::size_t>(10 + (i * 7) % c.textLength), 'a' + i % 26),
                  last->record.text);
        }
        EXPECT_EQ(code, kOk);
        LayoutAll(j.layout, j.stack);
      }
      DriverValues v = Readable();
      v.pageWidth = static_cast<std::int16_t>(pageWidth);
      v.pageHeight = static_cast<std::int16_t>(pageHeight);
      j.w.Install(kind, v);
      j.w.driver.fullVerticalSeq = "m";
      j.w.driver.halfVerticalSeq = "l";
      j.w.settings.topMm = j.w.settings.bottomMm = 10.16;
      left = static_cast<int>(Round(MmToDots(j.w.settings.leftMm, v.densityFullHorizontal)));
      width =
          pageWidth - static_cast<int>(Round(MmToDots(j.w.settings.leftMm + j.w.settings.rightMm,
                                                      v.densityFullHorizontal)));
      EXPECT_EQ(j.Print(PrintScope::kActive), kOk);
      EXPECT_TRUE(j.reported.empty());
      return j.Output();
    };
    const int large = 30000;
    const auto whole = PostScriptPages(print(large, large, PrinterKind::kPostScript), large);
    const auto paged = PostScriptPages(print(800, 1100, PrinterKind::kPostScript), 1100);
    ASSERT_EQ(whole.size(), 1u);
    const int room = kBottom - kTop;
    int lastRow = 0, lastColumn = 0;
    for (const PlottedLine& l : whole[0]) {
      lastRow = std::max({lastRow, l.y1 - kTop, l.y2 - kTop});
      lastColumn = std::max({lastColumn, l.x1 - left, l.x2 - left});
    }
    const int layers = lastRow / room + 1;
    ASSERT_EQ(c.columns > 1, lastColumn >= 800 - left) << lastColumn << " " << lastRow;
    ASSERT_EQ(c.columns, c.columns > 1 ? lastColumn / width + 1 : 1) << lastColumn;
    ASSERT_EQ(paged.size(), static_cast<std::size_t>(c.columns * layers));
    ASSERT_GE(paged.size(), c.minPages);

    using Dot = std::pair<int, int>;
    using Stroke = std::array<int, 4>;
    // On a page's edge.
    auto edgeRow = [room](int y) { return y % room == 0 || y % room == room - 1; };
    auto edgeColumn = [&](int x) {
      return c.columns > 1 && (x % width == 0 || x % width == width - 1);
    };
    // A slanted stroke cut at a page's edge may leave a single dot there: the rows and columns at
    // the pages' edges are left out of the comparison of dots.
    auto dotsOf = [&](const PlottedLine& l, int dx, int dy, std::vector<Dot>& dots) {
      for (int x = std::min(l.x1, l.x2); x <= std::max(l.x1, l.x2); ++x)
        for (int y = std::min(l.y1, l.y2); y <= std::max(l.y1, l.y2); ++y)
          if (!edgeRow(y + dy) && !edgeColumn(x + dx)) dots.push_back({x + dx, y + dy});
    };
    auto stroke = [](const PlottedLine& l, int dx, int dy) {
      Stroke s{l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy};
      if (std::make_pair(s[1], s[0]) > std::make_pair(s[3], s[2])) s = {s[2], s[3], s[0], s[1]};
      return s;
    };
    auto straight = [](const PlottedLine& l) { return l.x1 == l.x2 || l.y1 == l.y2; };
    std::vector<Dot> wantDots, gotDots;
    std::multiset<Stroke> wantStrokes, gotStrokes;
    for (const PlottedLine& l : whole[0]) {
      const Stroke s = stroke(l, -left, -kTop);
      if (straight(l))
        dotsOf(l, -left, -kTop, wantDots);
      else if (s[1] / room == s[3] / room && !edgeRow(s[1]) && !edgeRow(s[3]) &&
               (c.columns == 1 || (std::min(s[0], s[2]) / width == std::max(s[0], s[2]) / width &&
                                   !edgeColumn(s[0]) && !edgeColumn(s[2]))))
        wantStrokes.insert(s);
    }
    for (std::size_t page = 0; page < paged.size(); ++page) {
      SCOPED_TRACE(page);
      const int column = static_cast<int>(page) / layers, layer = static_cast<int>(page) % layers;
      const int dx = column * width - left, dy = layer * room - kTop;
      for (const PlottedLine& l : paged[page]) {
        EXPECT_GE(std::min(l.y1, l.y2), kTop);
        EXPECT_LT(std::max(l.y1, l.y2), kBottom);
        EXPECT_GE(std::min(l.x1, l.x2), left);
        EXPECT_LT(std::max(l.x1, l.x2), c.columns > 1 ? left + width : 800);
        const Stroke s = stroke(l, dx, dy);
        if (straight(l))
          dotsOf(l, dx, dy, gotDots);
        else if (!edgeRow(s[1]) && !edgeRow(s[3]) && !edgeColumn(s[0]) && !edgeColumn(s[2]))
          gotStrokes.insert(s);
      }
    }
    for (std::vector<Dot>* dots : {&wantDots, &gotDots}) {
      std::sort(dots->begin(), dots->end());
      dots->erase(std::unique(dots->begin(), dots->end()), dots->end());
    }
    EXPECT_TRUE(wantDots == gotDots) << wantDots.size() << " dots against " << gotDots.size();
    EXPECT_GT(wantStrokes.size(), 500u);
    EXPECT_TRUE(wantStrokes == gotStrokes)
        << wantStrokes.size() << " strokes against " << gotStrokes.size();

    // A PDF document of the same settings has the same pages.
    const std::string pdf = print(800, 1100, PrinterKind::kPdf);
    EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page ") + Count(pdf, "/Type /Page>"),
              static_cast<int>(paged.size()));
  }
}

// The pages of a structogram whose long branches carry an index of small chunks, stepped over
// above each page's share, are byte for byte those printed from the same structogram without an
// index, where every box is looked at: on a plotter, PostScript and a laser printer.
TEST(PrintJob, PagesOfLongBranchesAreTheSameSteppedOverAsWalked) {
  for (PrinterKind kind : {PrinterKind::kPlotter, PrinterKind::kPostScript, PrinterKind::kLaser}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto print = [kind](int indexFrom) {
      JobWorld j;
      j.layout.chunking = {indexFrom, 3};
      StrukObject* root = j.Structogram("Zweige", 2);
      ErrorCode code = kOk;
      StrukObject* alt = InsertBelow(j.struk, root->firstChild, ObjectKind::kIf, code);
      StrukObject* then = alt->firstChild->below;
      StrukObject* other = alt->firstChild->rightColumn->below;
      for (int i = 0; i < 150; ++i) {
        then =
            InsertBelow(j.struk, then, i % 9 ? ObjectKind::kAnweisung : ObjectKind::kWhile, code);
        SetText("dann " + std::to_string(i), then->record.text);
        if (i < 40) {
          other = InsertBelow(j.struk, other, ObjectKind::kAnweisung, code);
          SetText("sonst " + std::to_string(i), other->record.text);
        }
      }
      EXPECT_EQ(code, kOk);
      LayoutAll(j.layout, j.stack);
      DriverValues v = Readable();
      j.w.Install(kind, v);
      j.w.driver.fullVerticalSeq = "m";
      j.w.driver.halfVerticalSeq = "l";
      EXPECT_EQ(j.Print(PrintScope::kActive), kOk);
      EXPECT_TRUE(j.reported.empty());
      return j.Output();
    };
    const std::string stepped = print(4);
    EXPECT_GE(Count(stepped, "<FF>"), 4);
    EXPECT_TRUE(stepped == print(1 << 30));
  }
}

TEST(PrintJob, FitQuestionAnswers) {
  struct Case {
    int answer;
    bool printed;
    bool fitted;
  };
  const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const Case& c : cases) {
    JobWorld j;
    StrukObject* root = j.Structogram("Breit", 1, 60);
    DriverValues v = Readable();
    v.kind = PrinterKind::kPostScript;
    j.w.Install(PrinterKind::kPostScript, v);
    j.w.driver.fullVerticalSeq = "m";
    j.w.driver.halfVerticalSeq = "l";
    j.w.settings.fitMode = static_cast<std::uint8_t>(FitMode::kAskWhenNeeded);
    j.w.dialogs.answers = {c.answer};
    ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
    ASSERT_EQ(j.w.dialogs.asked.size(), 1u);
    EXPECT_EQ(j.w.dialogs.asked[0].text, FitQuestionText("Breit"));
    EXPECT_EQ(j.w.dialogs.asked[0].defaultButton, 2);
    const std::string out = j.Output();
    // The pages show the enlargement in force: fitted, one page; as it is, the structogram goes
    // on across further pages, each within the paper.
    int maxX = 0;
    const std::regex line("(-?[0-9]+) (-?[0-9]+) m (-?[0-9]+) (-?[0-9]+) l");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it)
      maxX = std::max({maxX, std::stoi((*it)[1]), std::stoi((*it)[3])});
    EXPECT_EQ(maxX > 0, c.printed) << c.answer;
    if (!c.printed) continue;
    EXPECT_LE(maxX, j.w.driver.pageWidth);
    const int width = j.Dots(root, false);
    const int printable =
        j.w.driver.pageWidth -
        static_cast<int>(Round(MmToDots(j.w.settings.leftMm + j.w.settings.rightMm,
                                        j.w.driver.densityFullHorizontal)));
    EXPECT_EQ(Count(out, "<FF>"), c.fitted ? 1 : width / printable + 1);
  }
}

// --- Image files -------------------------------------------------------------------------------

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::vector<bool>> black;
};
Image TiffRows(const std::string& file) {
  Image img;
  auto u32 = [&](std::size_t at) {
    return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
  };
  img.width = u32(10 + 12 + 8);
  img.height = u32(10 + 24 + 8);
  const int row = (img.width - 1) / 8 + 1;
  EXPECT_EQ(file.size(), 254u + static_cast<std::size_t>(row) * img.height);
  for (int y = 0; y < img.height; ++y) {
    std::vector<bool> line;
    for (int x = 0; x < img.width; ++x) {
      const auto byte = static_cast<unsigned char>(file[254 + y * row + x / 8]);
      line.push_back(((byte >> (7 - x % 8)) & 1) == 0);
    }
    img.black.push_back(line);
  }
  return img;
}

// The print field drawn again for the structogram at the enlargement in force, as a picture.
Image FieldPicture(JobWorld& j, StrukObject* root) {
  const bool rotated = root->record.RootPart()->rotateName;
  const double e = j.w.settings.enlargement;
  const ObjectRecord& r = root->record;
  j.w.xp.rotated = rotated;
  j.w.xp.rotationWidth = rotated ? static_cast<int>(Round((r.boxWidthOut + 1) * e)) : 0;
  AllocateField(j.w.xp, static_cast<int>(Trunc((r.boxWidthOut + 5) * e)),
                static_cast<int>(Trunc((r.boxHeightOut + 5) * e)));
  EXPECT_TRUE(j.w.xp.field.allocated());
  ClearField(j.w.xp, 0);
  FieldLineSink sink(j.w.xp);
  DrawState st;
  st.target = DrawTarget::kPrintField;
  st.enlargement = e;
  st.printField = &sink;
  const double factor = j.system.globalTextFactor;
  j.system.globalTextFactor = factor * e;
  DrawContext ctx{j.layout, j.w.ui, st};
  DrawStructogram(ctx, root, static_cast<int>(Round(j.w.xp.field.width() / e)),
                  static_cast<int>(Round(j.w.xp.field.rows() / e)));
  j.system.globalTextFactor = factor;
  Image img;
  img.width = j.w.xp.field.width();
  img.height = j.w.xp.field.rows();
  for (int y = 0; y < img.height; ++y) {
    std::vector<bool> line;
    for (int x = 0; x < img.width; ++x) line.push_back(j.w.xp.field.Get(x, y));
    img.black.push_back(line);
  }
  FreeField(j.w.xp);
  j.w.xp.rotated = false;
  j.w.xp.rotationWidth = 0;
  return img;
}

int Differences(const Image& file, const Image& field) {
  int n = 0;
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x) {
      const bool f = y < field.height && x < field.width && field.black[y][x];
      n += file.black[y][x] != f;
    }
  return n;
}

TEST(PrintJob, TiffRowsAreThePrintFieldInStripsOrWhole) {
  struct Case {
    bool rotated;
    std::size_t memoryLimit;  // forces layers when small
  };
  const Case cases[] = {{false, SIZE_MAX}, {false, 40000}, {true, SIZE_MAX}, {true, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rotated " << c.rotated << " limit " << c.memoryLimit);
    JobWorld j;
    StrukObject* root = j.Structogram("Bild", 6, 12);
    root->record.RootPart()->rotateName = c.rotated;
    j.w.Install(PrinterKind::kTiff, Readable());
    j.w.xp.field.memoryLimit = c.memoryLimit;
    ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
    EXPECT_TRUE(j.reported.empty());
    const Image file = TiffRows(j.Output());
    const PrintExtent ext =
        ExtentOf(root->record.boxWidthOut, root->record.boxHeightOut, c.rotated);
    EXPECT_EQ(file.width, Round((ext.across + 1) * 4.0));
    EXPECT_EQ(file.height, Round((ext.along + 1) * 4.0));
    j.w.xp.field.memoryLimit = SIZE_MAX;
    const Image field = FieldPicture(j, root);
    EXPECT_EQ(Differences(file, field), 0);
    int blacks = 0;
    for (const auto& row : file.black)
      blacks += static_cast<int>(std::count(row.begin(), row.end(), true));
    EXPECT_GT(blacks, 500);
  }
}

TEST(PrintJob, HalfDensityTiffIsTheFieldReducedTwoByTwo) {
  JobWorld j;
  StrukObject* root = j.Structogram("Bild", 4, 8);
  DriverValues v = Readable();
  v.densityHalfHorizontal = 50;
  j.w.Install(PrinterKind::kTiff, v);
  j.w.settings.halfHorizontal = true;
  j.w.xp.field.memoryLimit = 20000;  // layers of an even number of rows
  ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
  const std::string bytes = j.Output();
  EXPECT_EQ(static_cast<unsigned char>(bytes[170]), 50);  // the half density in the header
  const Image file = TiffRows(bytes);
  const int fullWidth = static_cast<int>(Round((root->record.boxWidthOut + 1) * 4.0));
  const int fullHeight = static_cast<int>(Round((root->record.boxHeightOut + 1) * 4.0));
  EXPECT_EQ(file.width, (fullWidth + 1) / 2);
  EXPECT_EQ(file.height, (fullHeight + 1) / 2);
  j.w.xp.field.memoryLimit = SIZE_MAX;
  const Image field = FieldPicture(j, root);
  Image reduced;
  reduced.width = file.width;
  reduced.height = file.height;
  for (int y = 0; y < file.height; ++y) {
    std::vector<bool> line;
    for (int x = 0; x < file.width; ++x) {
      bool any = false;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int fx = 2 * x + dx, fy = 2 * y + dy;
          any = any || (fx < fullWidth && fy < fullHeight && field.black[fy][fx]);
        }
      line.push_back(any);
    }
    reduced.black.push_back(line);
  }
  EXPECT_EQ(Differences(file, reduced), 0);
}

TEST(PrintJob, PcxDecodedByPcxtoppmIsThePrintField) {
  if (std::system("command -v pcxtoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm missing";
  JobWorld j;
  StrukObject* root = j.Structogram("Bild", 5, 9);
  j.w.Install(PrinterKind::kPcx, Readable());
  j.w.xp.field.memoryLimit = 30000;  // in layers
  ASSERT_EQ(j.Print(PrintScope::kActive), kOk);
  const std::string pcx = j.w.dir / "OUT.PRN";
  const std::string pbm = j.w.dir / "out.pbm";
  ASSERT_EQ(std::system(("pcxtoppm '" + pcx + "' 2>/dev/null | ppmtopgm | pgmtopbm -threshold >'" +
                         pbm + "'")
                            .c_str()),
            0);
  const std::string bytes = ReadAll(pbm);
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  in.get();
  ASSERT_EQ(magic, "P4");
  const int bytesPerLine =
      PcxBytesPerLine(static_cast<int>(Trunc((root->record.boxWidthOut + 1) * 4.0)));
  EXPECT_EQ(width, bytesPerLine * 8);
  EXPECT_EQ(height, Trunc((root->record.boxHeightOut + 1) * 4.0));
  Image file;
  file.width = width;
  file.height = height;
  const int row = (width + 7) / 8;
  const std::string data = bytes.substr(static_cast<std::size_t>(in.tellg()));
  for (int y = 0; y < height; ++y) {
    std::vector<bool> line;
    for (int x = 0; x < width; ++x)
      line.push_back((static_cast<unsigned char>(data[y * row + x / 8]) >> (7 - x % 8)) & 1);
    file.black.push_back(line);
  }
  // Beyond the picture's width the lines are white.
  j.w.xp.field.memoryLimit = SIZE_MAX;
  const Image field = FieldPicture(j, root);
  const int pictureWidth = static_cast<int>(Trunc((root->record.boxWidthOut + 1) * 4.0));
  Image cut = field;
  for (auto& line : cut.black)
    for (int x = pictureWidth; x < static_cast<int>(line.size()); ++x) line[x] = false;
  EXPECT_EQ(Differences(file, cut), 0);
}

TEST(PrintJob, TooLittleMemoryForOneBandIsReportedAndWritesNothing) {
  JobWorld j;
  j.Structogram("Bild", 3);
  j.w.Install(PrinterKind::kTiff, Readable());
  j.w.xp.field.memoryLimit = 16;
  EXPECT_EQ(j.Print(PrintScope::kActive), kPrintFieldNoMemory);
  EXPECT_EQ(j.reported, std::vector<ErrorCode>{kPrintFieldNoMemory});
  EXPECT_EQ(j.Output(), "");
}

// A redirection file that cannot be created: one box, with the file system's reason, and no
// box of the file opener on the screen before it.
TEST(PrintJob, AnOutputFileThatCannotBeCreatedGivesOneBoxWithItsReason) {
  const struct {
    const char* name;
    ErrorCode reason;
  } cases[] = {
      {"no/such/dir/OUT.PRN", kDosPathNotFound},
      {"A_DIRECTORY", kDosAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobWorld j;
    j.Structogram("Haupt", 2);
    j.w.Install(PrinterKind::kLaser, Readable());
    std::filesystem::create_directories(j.w.dir / "A_DIRECTORY");
    j.job.hooks.chooseOutputFile = [&](std::string& path) {
      path = j.w.dir / c.name;
      return true;
    };
    const int answeredBefore = j.w.platform->ExhaustedAnswers();
    EXPECT_EQ(j.Print(PrintScope::kActive), kRedirectionNotCreated);
    EXPECT_EQ(j.reported, std::vector<ErrorCode>{c.reason});
    EXPECT_EQ(j.w.platform->ExhaustedAnswers(), answeredBefore) << "a box waited on the screen";
    EXPECT_FALSE(j.w.xp.redirected());
  }
}

}  // namespace
}  // namespace zelm
