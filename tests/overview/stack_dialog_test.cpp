// The stack dialog in the whole program on the headless screen: the real start-up, the dialog
// driven by scripted clicks, drags and keys, the order and the marks of the structograms checked
// afterwards, the services it calls recorded through its hooks, and the pictures of the list in
// one and in two columns compared with golden pictures.
#include "overview/stack_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/overview_commands.h"
#include "app/startup.h"
#include "app/zelm.h"
#include "edit/edit_support.h"
#include "files/file_selector.h"
#include "layout/layout.h"
#include "overview/stack_order.h"
#include "platform/png_image.h"
#include "platform/script.h"
#include "ui/message_box.h"

namespace zelm::test {
namespace {

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "_" + info->name();
}

struct Point {
  int x = 0;
  int y = 0;
};

std::string Move(Point p) {
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
std::string Click(Point p, const char* button = "left") {
  return "wait 5\n" + Move(p) + "click " + button + "\nwait 6\n";
}
std::string DoubleClick(Point p) {
  return "wait 5\n" + Move(p) + "click left\nwait 1\nclick left\nwait 6\n";
}
std::string Drag(Point from, Point to) {
  return "wait 5\n" + Move(from) + "press left\nwait 6\n" + Move(to) +
         "wait 2\nrelease left\nwait 2\n";
}

// The bottom row's icon k (0 the waste bin) and the stack button's neighbours.
Point Icon(int k) { return {40 + 43 * k + 16, 443 + 16}; }
constexpr int kSortIcon = 1;
constexpr int kNewIcon = 2;
constexpr int kHierarchyIcon = 3;
constexpr int kSaveIcon = 6;
constexpr int kPrintIcon = 7;

// The program started in an empty directory of its own with the structograms `names`.
class DialogProgram {
 public:
  explicit DialogProgram(const std::vector<std::string>& names)
      : dir_(std::filesystem::temp_directory_path() / ("zelm_overview_" + TestName())),
        saved_(std::filesystem::current_path()) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    z = std::make_unique<Zelm>(MakeHeadlessPlatform(zelm::Script{}));
    z->console = &console_;
    started = !StartUp(*z, std::string(ZELM_PROGRAM_DIR) + "/zelm", {}).has_value();
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k == 0) {
        *z->stack.stackHead->record.Name() = names[0];
        z->stack.activeName = names[0];
      } else {
        ErrorCode code = kOk;
        NewProcedure(z->struk, z->stack, names[k], code);
      }
    }
    z->stack.programName = "Stapel";
    LayoutAll(z->layout, z->stack, &z->ui);
    z->stack.modified = false;
    // The status line's free memory would make the pictures depend on the machine.
    z->view.sources.freeBytes = [] { return std::uint64_t{654321}; };
    // Message boxes answer at once instead of waiting for a hint's key.
    z->system.extraHelp = false;
    z->ui.feedback.extraHelp = false;
  }
  ~DialogProgram() {
    z.reset();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
  }

  // The dialog run directly with its services recorded (or, with realServices, those of the
  // program); the script must leave it.
  StrukObject* Dialog(const std::string& script, bool realServices = false) {
    OverviewContext ctx = MakeOverviewContext(*z);
    if (!realServices) Record(ctx.hooks);
    Play(script);
    StrukObject* chosen = StackDialog(ctx);
    EXPECT_EQ(z->platform.ExhaustedAnswers(), 0) << "the dialog outlived its script";
    return chosen;
  }

  void Record(OverviewHooks& h) {
    h.beforeChange = [this](const char* label) { changes.emplace_back(label); };
    h.print = [this](const std::vector<StrukObject*>& roots) { printed = Names(roots); };
    h.generate = [this](const std::vector<StrukObject*>& roots) { generated = Names(roots); };
    h.saveSelected = [this](bool onlyMarked) { saved.push_back(onlyMarked); };
    h.showHelp = [this](std::string_view topic) { help = topic; };
    h.pageView = [this] { pageViewActive = z->stack.activeName.str(); };
    h.listingEditor.run = [this](TextLines& text, EditTextArgs&) {
      for (const LineNode* n = text.First(); n != nullptr; n = n->next) {
        listing.emplace_back(n->line.View());
      }
    };
  }

  // Passes of the main loop until the script is used up.
  void Loop(const std::string& script) {
    Play(script);
    while (!z->platform.ScriptExhausted()) LoopPass(*z);
  }

  void Play(const std::string& text) {
    zelm::Script script;
    const ScriptError error = ParseScript(text, script);
    ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
    z->platform.SetScript(std::move(script));
  }

  // The place of list slot k on a 640 × 480 screen (39 rows per column).
  static Point Row(int slot) { return {80 + 280 * (slot / 39), 16 + 12 + 10 * (slot % 39) + 4}; }
  // Button i of a box with `count` buttons at the message boxes' place.
  Point BoxButton(int count, int i) const {
    return {z->ui.box.x + BoxButtonLeft(count, i) + 44, z->ui.box.y + 90};
  }

  // The names in stack order, marked ones with a '*'.
  std::string Order() const {
    std::string out;
    for (const StrukObject* r = z->stack.stackHead; r != nullptr; r = r->below) {
      if (!out.empty()) out += ' ';
      out += r->record.Name()->view();
      if (IsMarked(r)) out += '*';
    }
    return out;
  }
  static std::string Names(const std::vector<StrukObject*>& roots) {
    std::string out;
    for (const StrukObject* r : roots) out += (out.empty() ? "" : " ") + r->record.Name()->str();
    return out;
  }
  std::string Shot(const std::string& name) const { return (dir_ / (name + ".png")).string(); }
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  std::unique_ptr<Zelm> z;
  bool started = false;
  std::vector<std::string> changes;
  std::string printed = "-";
  std::string generated = "-";
  std::vector<bool> saved;
  std::string help;
  std::string pageViewActive;
  std::vector<std::string> listing;

 private:
  std::filesystem::path dir_;
  std::filesystem::path saved_;
  std::ostringstream console_;
};

std::vector<std::string> Names(const char* prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(1000 + i).substr(1));
  return names;
}

// Compares a screenshot with tests/overview/golden/<name>.png; a missing or different reference
// gets the actual picture written beside it, and the comparison fails.
void ExpectGolden(const std::string& shot, const std::string& name) {
  RgbImage actual;
  ASSERT_EQ(ReadPng(shot, actual), kOk) << shot;
  const std::string golden = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
  RgbImage expected;
  if (ReadPng(golden, expected) == kOk && expected == actual) return;
  const std::string written = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
  WritePng(written, actual);
  ADD_FAILURE() << "the picture differs from " << golden << "; see " << written;
}

TEST(StackDialog, PicturesOfOneAndOfTwoColumns) {
  {
    DialogProgram p({"Hauptprogramm", "Eingabe",
                     "Gr\x94\xE1"
                     "e_berechnen",
                     "", std::string(32, 'W')});
    ASSERT_TRUE(p.started);
    p.Dialog(Click(DialogProgram::Row(1)) + "hold shift\n" + Click(DialogProgram::Row(3)) +
             "hold none\nwait 2\nscreenshot " + p.Shot("one") + "\nwait 3\nkey Esc\n");
    ExpectGolden(p.Shot("one"), "stack_one_column");
  }
  {
    DialogProgram p(Names("Prozedur_", 60));
    ASSERT_TRUE(p.started);
    p.Dialog(Click(DialogProgram::Row(0)) + "hold ctrl\n" + Click(DialogProgram::Row(45)) +
             "hold none\n" + Move({300, 300}) + "wait 2\nscreenshot " + p.Shot("two") +
             "\nwait 3\nkey Esc\n");
    ExpectGolden(p.Shot("two"), "stack_two_columns");
  }
}

TEST(StackDialog, MarkingSingleRangesAndToggles) {
  struct Case {
    const char* name;
    std::string script;
    const char* order;
  };
  const auto row = DialogProgram::Row;
  const Case cases[] = {
      {"single", Click(row(2)), "A B C* D E"},
      {"the only mark clicked again", Click(row(2)) + Click(row(2)), "A B C D E"},
      {"another one after that", Click(row(2)) + Click(row(2)) + Click(row(4)), "A B C D E*"},
      {"range down", Click(row(1)) + "hold shift\n" + Click(row(3)), "A B* C* D* E"},
      {"range up", Click(row(3)) + "hold shift\n" + Click(row(0)), "A* B* C* D* E"},
      {"shift without an anchor", "hold shift\n" + Click(row(3)), "A B C D* E"},
      {"toggles", Click(row(0)) + "hold ctrl\n" + Click(row(2)) + Click(row(0)), "A B C* D E"},
      {"a range replaces the toggles",
       Click(row(0)) + "hold ctrl\n" + Click(row(4)) + "hold shift\n" + Click(row(2)),
       "A* B* C* D E"},
      {"below the last name", Click(row(1)) + Click(row(30)), "A B* C D E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogProgram p({"A", "B", "C", "D", "E"});
    ASSERT_TRUE(p.started);
    p.Dialog(c.script + "hold none\nwait 3\nkey Esc\n");
    EXPECT_EQ(p.Order(), c.order);
    EXPECT_TRUE(p.changes.empty());
    EXPECT_FALSE(p.z->stack.modified);
  }
}

TEST(StackDialog, DraggingMovesTheMarkedStructograms) {
  struct Case {
    const char* name;
    std::string script;
    const char* order;
    int changes;
  };
  const auto row = DialogProgram::Row;
  const Case cases[] = {
      {"one name up", Drag(row(3), row(1)), "A D B C E", 1},
      {"two marked names before the first",
       Click(row(2)) + "hold ctrl\n" + Click(row(4)) + "hold none\n" + Drag(row(4), row(0)),
       "C E A B D", 1},
      {"behind the last",
       Click(row(0)) + "hold shift\n" + Click(row(1)) + "hold none\n" + Drag(row(1), row(20)),
       "C D E A B", 1},
      // The messages are error boxes that Enter closes; nothing moves.
      {"onto the first when it is marked",
       Click(row(0)) + "hold shift\n" + Click(row(1)) + "hold none\n" + Drag(row(1), row(0)) +
           "wait 5\nkey Enter\nwait 3\n",
       "A B C D E", 0},
      {"between two marked ones",
       Click(row(1)) + "hold shift\n" + Click(row(3)) + "hold none\n" + Drag(row(1), row(2)) +
           "wait 5\nkey Enter\nwait 3\n",
       "A B C D E", 0},
      {"behind the last when it is marked", Drag(row(4), row(9)) + "wait 5\nkey Enter\nwait 3\n",
       "A B C D E", 0},
      {"onto its own place", Drag(row(2), row(2)), "A B C D E", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogProgram p({"A", "B", "C", "D", "E"});
    ASSERT_TRUE(p.started);
    p.Dialog(c.script + "wait 3\nkey Esc\n");
    // After a drag no mark is left.
    EXPECT_EQ(p.Order(), c.order);
    EXPECT_EQ(static_cast<int>(p.changes.size()), c.changes);
    EXPECT_EQ(p.z->stack.modified, c.changes > 0);
    EXPECT_EQ(p.z->stack.stackHead->above, nullptr);
  }
}

TEST(StackDialog, DraggingOntoTheWasteBinAsksForEachFromTheLast) {
  DialogProgram p({"A", "B", "C", "D", "E"});
  ASSERT_TRUE(p.started);
  // B, C and E marked: E is kept ("Nein" by Enter), C deleted ("Ja"), B kept.
  const std::string mark = Click(DialogProgram::Row(1)) + "hold shift\n" +
                           Click(DialogProgram::Row(2)) + "hold ctrl\n" +
                           Click(DialogProgram::Row(4)) + "hold none\n";
  p.Dialog(mark + Drag(DialogProgram::Row(4), Icon(0)) + "wait 5\nkey Enter\nwait 3\n" +
           Click(p.BoxButton(3, 1)) + "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "A B D E");
  EXPECT_EQ(p.changes, std::vector<std::string>{"Struktogramme l\x94schen"});
  EXPECT_EQ(p.z->stack.activeName, "A");

  // "ABBRUCH" at the first question stops before anything goes.
  p.changes.clear();
  p.Dialog(Click(DialogProgram::Row(2)) + "hold shift\n" + Click(DialogProgram::Row(3)) +
           "hold none\n" + Drag(DialogProgram::Row(3), Icon(0)) + Click(p.BoxButton(3, 3)) +
           "wait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "A B D E");
  EXPECT_TRUE(p.changes.empty());

  // Without the confirmation every marked one goes at once; the last leaves an empty main
  // program.
  p.z->system.binConfirm = false;
  p.Dialog(Click(DialogProgram::Row(0)) + "hold shift\n" + Click(DialogProgram::Row(3)) +
           "hold none\n" + Drag(DialogProgram::Row(0), Icon(0)) + "wait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "OHNE_NAME");
  const StrukObject* root = p.z->stack.stackHead;
  EXPECT_EQ(p.z->stack.active, root);
  ASSERT_NE(root->firstChild, nullptr);
  EXPECT_EQ(root->firstChild->kind(), ObjectKind::kUndefined);
  EXPECT_EQ(root->firstChild->below, nullptr);
}

TEST(StackDialog, TheWasteBinWithoutMarksDeletesTheWholeProgram) {
  DialogProgram p({"A", "B", "C"});
  ASSERT_TRUE(p.started);
  // "Nein" is the default.
  p.Dialog(Click(Icon(0)) + "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "A B C");
  p.Dialog(Click(Icon(0)) + Click(p.BoxButton(2, 1)) + "wait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "OHNE_NAME");
  EXPECT_EQ(p.z->stack.programName, "OHNE_NAME");
  EXPECT_TRUE(p.z->stack.modified);
  EXPECT_EQ(p.changes.size(), 1u);
}

TEST(StackDialog, SortingAllOrTheMarkedOnes) {
  DialogProgram p({"Haupt", "b", "\x84pfel", "B", "a"});
  ASSERT_TRUE(p.started);
  // Ascending at each opening; Enter answers "Ja".
  p.Dialog(Click(Icon(kSortIcon)) + "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "B Haupt a b \x84pfel");
  EXPECT_EQ(p.changes, std::vector<std::string>{"Struktogramme sortieren"});
  // A double click turns the direction; then only the marked ones are sorted.
  p.Dialog(DoubleClick(Icon(kSortIcon)) + Click(DialogProgram::Row(0)) + "hold ctrl\n" +
           Click(DialogProgram::Row(2)) + Click(DialogProgram::Row(4)) + "hold none\n" +
           Click(Icon(kSortIcon)) + "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "\x84pfel* Haupt a* b B*");
  // Ascending again at the next opening; sorting once more changes nothing and records no step.
  p.changes.clear();
  p.Dialog(Click(Icon(kSortIcon)) + "wait 5\nkey Enter\nwait 3\n" + Click(Icon(kSortIcon)) +
           "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.changes.size(), 1u);
  EXPECT_EQ(p.Order(), "B Haupt a b \x84pfel");
}

TEST(StackDialog, ANewStructogramBecomesActive) {
  DialogProgram p({"Haupt"});
  ASSERT_TRUE(p.started);
  p.Dialog(Click(Icon(kNewIcon)) + "wait 2\ntext \"Zähler\"\nkey Enter\nwait 3\n" +
           Click(Icon(kNewIcon)) + "wait 2\nkey Enter\nwait 3\n" + Click(Icon(kNewIcon)) +
           "wait 2\ntext \"x\"\nwait 3\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.Order(), "Haupt Z\x84hler");
  EXPECT_EQ(p.z->stack.activeName, "Z\x84hler");
  EXPECT_EQ(p.z->stack.active, p.z->stack.stackHead->below);
  EXPECT_TRUE(p.z->stack.modified);
  EXPECT_EQ(p.changes, std::vector<std::string>{"Neues Struktogramm"});
}

TEST(StackDialog, ActiveByDoubleClickAndLeftWithTheRightButton) {
  DialogProgram p({"A", "B", "C"});
  ASSERT_TRUE(p.started);
  p.z->view.sx = 40;
  StrukObject* chosen = p.Dialog(DoubleClick(DialogProgram::Row(2)));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->record.Name()->view(), "C");
  EXPECT_EQ(p.z->stack.active, chosen);
  EXPECT_EQ(p.z->stack.activeName, "C");
  EXPECT_EQ(p.z->view.sx, 0);
  EXPECT_TRUE(p.z->view.redrawAll);
  // A right click anywhere leaves the active structogram as it is.
  EXPECT_EQ(p.Dialog(Click(DialogProgram::Row(0)) + Click(DialogProgram::Row(1), "right")),
            nullptr);
  EXPECT_EQ(p.z->stack.activeName, "C");
}

TEST(StackDialog, ButtonsPassTheMarkedOrAllStructogramsOn) {
  DialogProgram p({"A", "B", "C"});
  ASSERT_TRUE(p.started);
  const std::string markBC =
      Click(DialogProgram::Row(1)) + "hold shift\n" + Click(DialogProgram::Row(2)) + "hold none\n";
  p.Dialog(Click(Icon(kPrintIcon)) + "wait 5\nkey Enter\nwait 3\n" + markBC +
           Click(Icon(kSaveIcon)) + "wait 5\nkey Enter\nwait 3\n" + DoubleClick(Icon(kSaveIcon)) +
           "wait 5\nkey Enter\nwait 3\nkey F1\nwait 3\n" + "key F9\nwait 3\nkey Esc\n");
  EXPECT_EQ(p.printed, "A B C");
  EXPECT_EQ(p.saved, std::vector<bool>{true});
  EXPECT_EQ(p.generated, "B C");
  EXPECT_EQ(p.help, " - Stapelbedienung");
  // F9 shows the first marked structogram.
  EXPECT_EQ(p.pageViewActive, "B");
  // Dropped onto the print and the save button: the dragged one alone.
  p.printed = "-";
  p.Dialog(Drag(DialogProgram::Row(0), Icon(kPrintIcon)) +
           Drag(DialogProgram::Row(2), Icon(kSaveIcon)) + "wait 3\nkey Esc\n");
  EXPECT_EQ(p.printed, "A");
  EXPECT_EQ(p.saved, (std::vector<bool>{true, true}));
  EXPECT_EQ(p.Order(), "A B C");
  EXPECT_TRUE(p.changes.empty());
}

TEST(StackDialog, SavingWritesOnlyTheMarkedStructograms) {
  DialogProgram p({"A", "B", "C"});
  ASSERT_TRUE(p.started);
  p.z->paths.smdSaveDir = p.Path("").string();
  // The selector's name field, then the name.
  const SelectorRect field = SelectorAreaRect(kSelNameField);
  const Point name{184 + field.x + field.width / 2, 140 + field.y + field.height / 2};
  p.Dialog(Click(DialogProgram::Row(1)) + "hold ctrl\n" + Click(DialogProgram::Row(2)) +
               "hold none\n" + Drag(DialogProgram::Row(2), Icon(kSaveIcon)) + Click(name) +
               "key Ctrl+Y\ntext \"AUSWAHL\"\nkey Enter\nwait 5\nkey Esc\n",
           true);
  std::ifstream in(p.Path("AUSWAHL.SMD"), std::ios::binary);
  ASSERT_TRUE(in) << "nothing written";
  std::stringstream text;
  text << in.rdbuf();
  const std::string written = text.str();
  EXPECT_EQ(written.find("PROCEDURE A\r\n"), std::string::npos);
  EXPECT_NE(written.find("PROCEDURE B\r\n"), std::string::npos);
  EXPECT_NE(written.find("PROCEDURE C\r\n"), std::string::npos);
  EXPECT_EQ(written.rfind("PROGRAM Stapel", 0), 0u);
  // What was saved is not the whole program.
  EXPECT_FALSE(p.z->stack.modified);
  EXPECT_EQ(p.Order(), "A B C");
}

TEST(StackDialog, TheCallHierarchyIsShownInTheEditor) {
  DialogProgram p({"Haupt", "Teil"});
  ASSERT_TRUE(p.started);
  ErrorCode code = kOk;
  StrukObject* call =
      InsertBelow(p.z->struk, p.z->stack.stackHead->firstChild, ObjectKind::kProcedure, code);
  ASSERT_NE(call, nullptr);
  *call->record.Name() = "Teil";
  p.Dialog(Click(Icon(kHierarchyIcon)) + "wait 5\nkey Enter\nwait 3\nwait 3\nkey Esc\n");
  const std::vector<std::string> expected = {"",
                                             "Programm : Stapel",
                                             "",
                                             "Prozedur : Haupt",
                                             "\twird aufgerufen von :",
                                             "\truft auf :",
                                             "\t\tTeil",
                                             "",
                                             "Prozedur : Teil",
                                             "\twird aufgerufen von :",
                                             "\t\tHaupt",
                                             "\truft auf :",
                                             ""};
  EXPECT_EQ(p.listing, expected);
}

TEST(StackDialog, HundredsOfNamesScrollByColumns) {
  DialogProgram p(Names("P", 200));
  ASSERT_TRUE(p.started);
  // Forward twice (39 rows a column), back once: slot 0 is name 39; slot 40 name 79.
  const Point down{47, 36};
  const Point up{47, 22};
  p.Dialog(Click(down) + Click(down) + Click(up) + Click(DialogProgram::Row(0)) + "hold ctrl\n" +
           Click(DialogProgram::Row(40)) + "hold none\nwait 3\nkey Esc\n");
  const std::vector<StrukObject*> marked = MarkedStructograms(p.z->stack);
  EXPECT_EQ(DialogProgram::Names(marked), "P039 P079");
  // The last page cannot be left behind: forward stops with the last name still shown.
  p.Dialog(std::string() + Click(down) + Click(down) + Click(down) + Click(down) + Click(down) +
           Click(down) + Click(DialogProgram::Row(0)) + "wait 3\nkey Esc\n");
  EXPECT_EQ(DialogProgram::Names(MarkedStructograms(p.z->stack)), "P195");

  // A dragged name held right of the workspace scrolls the list forward by one column; dropped
  // on the first row it goes before the first name shown.
  p.Dialog("wait 5\n" + Move(DialogProgram::Row(0)) + "press left\nwait 6\n" + Move({637, 200}) +
           "wait 3\n" + Move(DialogProgram::Row(0)) + "wait 2\nrelease left\nwait 2\nkey Esc\n");
  EXPECT_EQ(p.Order().substr(0, 24), "P001 P002 P003 P004 P005");
  EXPECT_NE(p.Order().find("P038 P000 P039"), std::string::npos);
  EXPECT_EQ(p.changes.size(), 1u);
}

TEST(StackDialog, OpenedFromTheStackButtonAndAsTheChooserOfTheNavigation) {
  DialogProgram p({"A", "B"});
  ASSERT_TRUE(p.started);
  p.Loop(Click(Icon(2)) + DoubleClick(DialogProgram::Row(1)) + "wait 5\n");
  EXPECT_EQ(p.z->stack.activeName, "B");

  // "Wählen" for a call of a structogram that does not exist: the name chosen in the dialog
  // goes to the call, and the caller is shown again.
  {
    DialogProgram q({"Haupt", "Ziel"});
    ASSERT_TRUE(q.started);
    Zelm& z = *q.z;
    ErrorCode code = kOk;
    StrukObject* call =
        InsertBelow(z.struk, z.stack.stackHead->firstChild, ObjectKind::kProcedure, code);
    ASSERT_NE(call, nullptr);
    *call->record.Name() = "Fehlt";
    LayoutAll(z.layout, z.stack, &z.ui);
    Point at{-1, -1};
    for (int y = 20; y < 200 && at.x < 0; y += 2) {
      for (int x = 60; x < 300 && at.x < 0; x += 2) {
        if (BoxAtScreen(z.editing, x, y).hit == call) at = {x, y};
      }
    }
    ASSERT_GE(at.x, 0) << "the call is not on the screen";
    // The question stands at the pointer; its second button is "Wählen".
    const Point choose{at.x + BoxButtonLeft(3, 2) + 44, at.y + 90};
    q.Loop("wait 5\n" + Move(at) + "click left\nwait 1\nclick left\nwait 6\n" + Click(choose) +
           DoubleClick(DialogProgram::Row(1)) + "wait 5\n");
    EXPECT_EQ(call->record.Name()->view(), "Ziel");
    EXPECT_EQ(z.stack.activeName, "Haupt");
    EXPECT_EQ(z.edit.callStack.depth, 1);
  }

  ASSERT_TRUE(p.z->editing.hooks.chooseStructogram);
  p.Play(DoubleClick(DialogProgram::Row(0)));
  StrukObject* chosen = p.z->editing.hooks.chooseStructogram();
  EXPECT_EQ(chosen, p.z->stack.stackHead);
  EXPECT_EQ(p.z->stack.activeName, "A");
}

}  // namespace
}  // namespace zelm::test
