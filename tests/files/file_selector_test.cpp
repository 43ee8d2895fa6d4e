// The file selector driven by scripts of clicks and keys over temporary directory trees, on the
// headless 640 × 480 screen; and golden pictures of it in loading and saving mode.
#include "files/file_selector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "load_save_test_support.h"
#include "platform/display.h"
#include "platform/png_image.h"

namespace zelm {
namespace {

using test::ClickArea;
using test::ClickAt;
using test::ClickRow;
using test::Rig;
using test::TempTree;

// Directory, mask and fileName are both input and output of SelectFile: they go in as the caller's
// values and hold afterwards what the dialog left in them, so a test can check what a cancelled or
// failed run did to them.
struct Outcome {
  ErrorCode code = -1;
  bool cancelled = false;
  std::string directory;
  std::string mask;
  std::string fileName;
};

Outcome Select(Rig& rig, bool saving, const std::string& directory,
               const std::string& fileName = "", const std::string& mask = "*.SMD") {
  Outcome r;
  r.directory = directory;
  r.mask = mask;
  r.fileName = fileName;
  r.code = SelectFile(*rig.ui, rig.files(), rig.Selector(saving), r.directory, r.mask, " Test ",
                      kSelectAllEntries, r.fileName, r.cancelled);
  return r;
}

// A tree with a subdirectory, files of several extensions and one long name.
void MakeTree(const TempTree& t) {
  t.MakeDir("Archiv");
  // The base name is longer than the eight columns of a row, so choosing it shows that the name on
  // disk is returned and not the shortened one.
  t.Put("Archiv/Ein langer Name.smd", "x");
  t.Put("GGT.SMD", "x");
  t.Put("bubble.smd", "x");
  t.Put("notiz.txt", "x");
}

// Letter case does not count in the sorting, which puts bubble.smd before GGT.SMD. Esc and the
// cancel button give back the directory the dialog was opened with, while OK without a name also
// counts as cancelled but keeps the directory reached. An Esc already waiting when the dialog
// opens must be thrown away, or the dialog would close at once; scripts that begin with a key
// meant for the dialog therefore wait a tick first.
TEST(FileSelector, WalksThroughDirectoriesAndChoosesByRealName) {
  TempTree t;
  MakeTree(t);
  // Rows: ".." (1), "Archiv" (2), "bubble.smd" (3), "GGT.SMD" (4).
  struct Case {
    const char* name;
    std::string script;
    bool cancelled;
    std::string directory;
    std::string fileName;
  } cases[] = {
      {"into a directory and a file there", ClickRow(2) + ClickRow(2), false, t.dir() + "Archiv/",
       t.dir() + "Archiv/Ein langer Name.smd"},
      {"down and up again", ClickRow(2) + ClickRow(1) + ClickRow(4), false, t.dir(),
       t.dir() + "GGT.SMD"},
      {"cancel restores the directory", ClickRow(2) + "key Esc\n", true, t.dir(), ""},
      {"the cancel button too", ClickRow(2) + ClickArea(kSelCancel), true, t.dir(), ""},
      {"OK without a name keeps where the user went", ClickRow(2) + "key Enter\n", true,
       t.dir() + "Archiv/", ""},
      {"the drive's root", ClickArea(kSelDriveField) + "key a\nkey Enter\n", true, "/", ""},
      {"a filter typed in the extension field",
       ClickArea(kSelExtensionField) + "key Ctrl+Y\ntext \"txt\"\nkey Enter\nwait 2\n" +
           ClickRow(3),
       false, t.dir(), t.dir() + "notiz.txt"},
      {"keys typed before it opened are dropped", "key Esc\nwait 1\n" + ClickRow(4), false, t.dir(),
       t.dir() + "GGT.SMD"},
      {"an empty row does nothing", ClickRow(7) + ClickRow(3), false, t.dir(),
       t.dir() + "bubble.smd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    const Outcome r = Select(rig, false, t.dir());
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_EQ(r.directory, c.directory);
    EXPECT_EQ(r.fileName, c.cancelled ? "" : c.fileName);
  }
}

TEST(FileSelector, ReleasingOverAnotherRowDoesNothing) {
  TempTree t;
  MakeTree(t);
  // The release is ten pixels below the press, over another row. Had either row been taken, the
  // directory or the name would have changed before the click on row 4, which must be what gives
  // GGT.SMD.
  const std::string script =
      "move 280 212\npress left\nwait 2\nmove 280 222\nwait 2\nrelease left\nwait 2\n" +
      ClickRow(4);
  Rig rig(script);
  const Outcome r = Select(rig, false, t.dir());
  EXPECT_EQ(r.code, kOk);
  EXPECT_EQ(r.fileName, t.dir() + "GGT.SMD");
}

// A press on an arrow, held for `ticks`.
std::string ArrowHeld(int area, int ticks) {
  // Areas are measured from the dialog's upper left corner, which lies at 184, 140 on the screen;
  // adding it and half the size aims at the middle of the arrow.
  const SelectorRect r = SelectorAreaRect(area);
  return "move " + std::to_string(184 + r.x + r.width / 2) + " " +
         std::to_string(140 + r.y + r.height / 2) + "\npress left\nwait " + std::to_string(ticks) +
         "\nrelease left\nwait 2\n";
}

// Position 1 is the way up, so position p holds file number p - 1: row 10 of the last page is
// position 17 + 9 = 26, f25. A held arrow takes one step at the press and, by these cases, one for
// each tick beyond the third: 1 + 7 after 10 ticks, 1 + 22 after 25. Of those 23 steps, 16 lead
// from 1 to 17, the next wraps to 1 and the last six reach 7, which is f06.
TEST(FileSelector, PagingWrapsAroundAndTheBarDrags) {
  TempTree t;
  for (int i = 1; i <= 25; ++i) {
    // The leading zero makes text order agree with number order; without it f10 would sort before
    // f2.
    t.Put((i < 10 ? "f0" : "f") + std::to_string(i) + ".smd", "x");
  }
  // 26 entries with ".." first: the last page starts at position 17 (f16).
  const SelectorRect bar = SelectorAreaRect(kSelScrollBar);
  const int barX = 184 + bar.x + 5;
  const int barY = 140 + bar.y + 20;
  const std::string drag = "move " + std::to_string(barX) + " " + std::to_string(barY) +
                           "\npress left\nwait 2\nmove " + std::to_string(barX) + " " +
                           std::to_string(barY + 40) + "\nwait 2\nrelease left\nwait 2\n";
  struct Case {
    const char* name;
    std::string script;
    const char* file;
  } cases[] = {
      {"PgUp on the first page shows the last", "wait 1\nkey PgUp\nwait 2\n" + ClickRow(1),
       "f16.smd"},
      {"Down on the last page shows the first",
       "wait 1\nkey PgUp\nkey Down\nwait 2\n" + ClickRow(2), "f01.smd"},
      {"PgDn moves one page", "wait 1\nkey PgDn\nwait 2\n" + ClickRow(1), "f10.smd"},
      {"PgDn on the last page wraps to the first",
       "wait 1\nkey PgDn\nkey PgDn\nkey PgDn\nwait 2\n" + ClickRow(2), "f01.smd"},
      {"the page-down arrow", ClickArea(kSelPageDown) + ClickArea(kSelPageDown) + ClickRow(1),
       "f16.smd"},
      {"the page-up arrow from the first page", ClickArea(kSelPageUp) + ClickRow(10), "f25.smd"},
      {"the entry arrows",
       ClickArea(kSelEntryDown) + ClickArea(kSelEntryDown) + ClickArea(kSelEntryUp) + ClickRow(1),
       "f01.smd"},
      {"Up on the first page wraps to the last", "wait 1\nkey Up\nwait 2\n" + ClickRow(10),
       "f25.smd"},
      {"a drag of 40 pixels moves ten entries", drag + ClickRow(1), "f10.smd"},
      {"an entry arrow held for 10 ticks moves 1 + 7 entries",
       ArrowHeld(kSelEntryDown, 10) + ClickRow(1), "f08.smd"},
      {"held for 25 ticks: 23 steps, past the last page round to position 7",
       ArrowHeld(kSelEntryDown, 25) + ClickRow(1), "f06.smd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    const Outcome r = Select(rig, false, t.dir());
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.fileName, t.dir() + c.file);
  }
}

// The offered name loses its own directory and is placed in the one shown. OK returns it as it is,
// even after a change of filter. Confirming the name field applies the filter: it replaces the
// extension of an untouched name once the filter has changed, turning Programm.SMD into
// Programm.TXT, and is added where there is no extension, as in LIESMICH.SMD. An extension typed
// by the user stays, as in Euklid.nsd.
TEST(FileSelector, SavingModeOffersTheNameAndTakesATypedOne) {
  TempTree t;
  MakeTree(t);
  const std::string longName = "Bubblesort-Variante.smd";
  // Ctrl+Y empties the field first, otherwise the typed text would join the old content. The
  // filter is typed in small letters and comes back as TXT, whereas a typed file name keeps its
  // case.
  const std::string typeFilter =
      ClickArea(kSelExtensionField) + "key Ctrl+Y\ntext \"txt\"\nkey Enter\nwait 2\n";
  struct Case {
    const char* name;
    std::string offered;
    std::string script;
    std::string fileName;
    std::string mask = "SMD";
  } cases[] = {
      {"OK takes the offered name", "/elsewhere/Programm.SMD", "wait 1\nkey Enter\n",
       t.dir() + "Programm.SMD"},
      {"OK keeps a name without extension as it is", "LIESMICH", "wait 1\nkey Enter\n",
       t.dir() + "LIESMICH"},
      {"OK after the filter changed keeps the name's own extension", "Programm.SMD",
       typeFilter + "key Enter\n", t.dir() + "Programm.SMD", "TXT"},
      {"the name field confirmed after the filter changed takes the filter", "Programm.SMD",
       typeFilter + ClickArea(kSelNameField) + "key Enter\n", t.dir() + "Programm.TXT", "TXT"},
      {"the name field confirmed unchanged gets the filter when the name has no extension",
       "LIESMICH", ClickArea(kSelNameField) + "key Enter\n", t.dir() + "LIESMICH.SMD"},
      {"a long name is saved by its whole name", longName, "wait 1\nkey Enter\n",
       t.dir() + longName},
      {"the name field confirmed unchanged keeps it too", longName,
       ClickArea(kSelNameField) + "key Enter\n", t.dir() + longName},
      {"a typed name keeps its case and gets the filter as its extension", "OHNENAME.SMD",
       ClickArea(kSelNameField) + "key Ctrl+Y\ntext \"neu\"\nkey Enter\n", t.dir() + "neu.SMD"},
      {"a typed name with an extension of its own keeps it", "OHNENAME.SMD",
       ClickArea(kSelNameField) + "key Ctrl+Y\ntext \"Euklid.nsd\"\nkey Enter\n",
       t.dir() + "Euklid.nsd"},
      {"a typed name longer than the field is taken whole", "OHNENAME.SMD",
       ClickArea(kSelNameField) + "key Ctrl+Y\ntext \"Euklids Algorithmus mit Rest\"\nkey Enter\n",
       t.dir() + "Euklids Algorithmus mit Rest.SMD"},
      {"Esc in the name field keeps the dialog open", "OHNENAME.SMD",
       ClickArea(kSelNameField) + "text \"X\"\nkey Esc\nwait 2\n" + ClickRow(4),
       t.dir() + "GGT.SMD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    const Outcome r = Select(rig, true, t.dir(), c.offered);
    EXPECT_EQ(r.code, kOk);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.fileName, c.fileName);
    EXPECT_EQ(r.mask, c.mask);
  }
}

// The extension of the offered name outranks the mask. With TXT as the filter, row 3 after the way
// up and Archiv is notiz.txt; with SMD it would be bubble.smd.
TEST(FileSelector, TheFileNamesExtensionBecomesTheFilter) {
  TempTree t;
  MakeTree(t);
  Rig rig(ClickRow(3));
  const Outcome r = Select(rig, true, t.dir(), "x.txt", "*.SMD");
  EXPECT_EQ(r.mask, "TXT");
  EXPECT_EQ(r.fileName, t.dir() + "notiz.txt");
}

// A failed read is an error and not a cancellation: the code tells the caller why, cancelled stays
// false, and the directory comes back as it was passed in.
TEST(FileSelector, ADirectoryThatCannotBeReadEndsWithItsError) {
  TempTree t;
  MakeTree(t);
  struct Case {
    const char* name;
    std::string directory;
    std::string script;
    ErrorCode code;
  } cases[] = {
      {"a path that is a file", t.dir() + "GGT.SMD/", "", kDosPathNotFound},
      {"a directory that is not there", t.dir() + "weg/", "", kDosPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The DOS error box is answered by the exhausted script's Enter.
    Rig rig(c.script);
    const Outcome r = Select(rig, false, c.directory);
    EXPECT_EQ(r.code, c.code);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.directory, c.directory);
    EXPECT_EQ(r.fileName, "");
  }
}

TEST(FileSelector, ADirectoryWithoutReadPermissionEndsWithItsError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a directory without read permission";
  TempTree t;
  MakeTree(t);
  std::filesystem::permissions(t.path() / "Archiv", std::filesystem::perms::none);
  // The start directory can be read, and the failure comes on entering Archiv. The result names
  // the directory the dialog was opened with, not the one that failed.
  Rig rig(ClickRow(2));
  const Outcome r = Select(rig, false, t.dir());
  EXPECT_EQ(r.code, kDosAccessDenied);
  EXPECT_EQ(r.directory, t.dir());
}

TEST(FileSelector, CallersTryAgainInTheProgramDirectoryOnce) {
  TempTree t;
  MakeTree(t);
  {
    // The DOS error box, answered with Enter, then the dialog again in the program directory.
    Rig rig("wait 1\nkey Enter\nwait 5\n" + ClickRow(4));
    std::string directory = t.dir() + "weg/";
    std::string mask = "*.SMD";
    std::string fileName;
    // The first attempt fails on the missing directory; the second uses the program directory,
    // which also replaces the caller's directory.
    EXPECT_TRUE(ChooseFile(*rig.ui, rig.files(), rig.Selector(), directory, t.dir(), mask, " Test ",
                           fileName));
    EXPECT_EQ(directory, t.dir());
    EXPECT_EQ(fileName, t.dir() + "GGT.SMD");
  }
  {
    // A program directory that cannot be read either: one box, then the command gives up.
    Rig rig("wait 1\nkey Enter\nwait 5\n");
    const std::string broken = t.dir() + "weg/";
    std::string directory = broken;
    std::string mask = "*.SMD";
    std::string fileName = "unchanged";
    EXPECT_FALSE(ChooseFile(*rig.ui, rig.files(), rig.Selector(), directory, broken, mask, " Test ",
                            fileName));
    EXPECT_EQ(fileName, "unchanged");
    // A second error box would have needed an answer beyond the end of the script, so zero shows
    // that there was just one.
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 0);
  }
}

TEST(FileSelector, TheScreenUnderTheDialogComesBack) {
  TempTree t;
  MakeTree(t);
  for (const bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "with a saved screen" : "without memory for it");
    Rig rig("wait 1\nkey Esc\n");
    Graphics& g = rig.platform->graphics;
    // The colour changes every 7 pixels across and every 5 down, so a part left blank or slightly
    // shifted would show. At x = 14, y = 10 it is 2 + 2 = 4.
    for (int y = 0; y <= g.GetMaxY(); ++y) {
      for (int x = 0; x <= g.GetMaxX(); ++x) g.PutPixel(x, y, (x / 7 + y / 5) % 16);
    }
    const std::vector<std::uint8_t> before(g.Pixels().begin(), g.Pixels().end());
    // With no bytes allowed for a buffer the picture under the dialog cannot be kept, so a full
    // redraw is requested instead and the pixels stay different.
    if (!memory) rig.ui->maxBufferBytes = 0;
    const Outcome r = Select(rig, false, t.dir());
    EXPECT_TRUE(r.cancelled);
    const std::vector<std::uint8_t> after(g.Pixels().begin(), g.Pixels().end());
    EXPECT_EQ(after == before, memory);
    EXPECT_EQ(rig.ui->box.fullRedrawRequested, !memory);
    EXPECT_TRUE(rig.ui->pointer.visible);
  }
}

// The dialog alone, as the screen shows it, against tests/files/golden/<name>.png.
void ExpectDialogMatchesGolden(bool saving, const std::string& name) {
  // A fixed path, so that the path field shows the same text on every machine.
  TempTree t("/tmp/zelm-golden-" + std::to_string(getpid()) + "/Programme/Struktogramme");
  // The process number in the path does not reach the picture: the path field keeps /tm, two dots
  // and the last 24 characters, which are Programme/Struktogramme/.
  MakeTree(t);
  t.Put("Bubblesort-Variante.smd", "x");
  const std::string shot = (t.path().parent_path() / (name + ".png")).string();
  Rig rig("wait 3\nscreenshot " + shot + "\nkey Esc\n");
  Select(rig, saving, t.dir(), saving ? "Programm.SMD" : "");
  RgbImage screen;
  ASSERT_EQ(ReadPng(shot, screen), kOk);
  RgbImage dialog;
  dialog.width = kSelectorWidth;
  dialog.height = kSelectorHeight;
  for (int y = 0; y < kSelectorHeight; ++y) {
    for (int x = 0; x < kSelectorWidth; ++x) dialog.pixels.push_back(screen.At(184 + x, 140 + y));
  }
  // Two levels above the tree is the directory carrying the process number. Removing it takes the
  // screenshot too, so the PNG has to be read before this.
  std::filesystem::remove_all(t.path().parent_path().parent_path());
  const std::filesystem::path dir = std::filesystem::path(ZELM_TEST_SOURCE_DIR) / "golden";
  const std::filesystem::path reference = dir / (name + ".png");
  const std::filesystem::path actual = dir / (name + ".actual.png");
  RgbImage expected;
  const bool found = ReadPng(reference.string(), expected) == kOk;
  // A match also deletes a picture left by an earlier failure. A difference or a missing reference
  // writes the actual picture beside the reference and fails; the reference itself is never
  // written here, so accepting a new look means replacing it by hand.
  if (found && expected == dialog) {
    std::filesystem::remove(actual);
    return;
  }
  std::filesystem::create_directories(dir);
  WritePng(actual.string(), dialog);
  ADD_FAILURE() << (found ? "differs from " : "no reference ") << reference << "; wrote " << actual;
}

TEST(FileSelector, LoadingModeLooksAsItShould) {
  ExpectDialogMatchesGolden(false, "selector_load");
}

TEST(FileSelector, SavingModeLooksAsItShould) { ExpectDialogMatchesGolden(true, "selector_save"); }

}  // namespace
}  // namespace zelm

namespace zelm {
namespace {

// An empty result means that the name can be used. The limit of 255 applies to the name alone,
// without its directory.
TEST(FileNameProblem, NamesTheFileSystemCannotTakeAreRefusedWithAReason) {
  struct Case {
    std::string name;
    bool refused;
  } cases[] = {
      {"Euklid.SMD", false},
      {"mit Leerzeichen und \xC3\xA4.smd", false},
      {std::string(255, 'a'), false},
      {std::string(256, 'a'), true},
      {"a/b.SMD", true},
      {"..", true},
      {".", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileNameProblem(c.name, "/home/anna/").empty(), !c.refused) << c.name;
  // The name fits by itself; together with the directory it makes 4092 + 5 = 4097 characters,
  // which is too many.
  EXPECT_FALSE(FileNameProblem("x.SMD", std::string(4092, 'd')).empty()) << "path too long";
  EXPECT_NE(FileNameProblem(std::string(300, 'a'), "/").find("zu lang"), std::string::npos);
}

}  // namespace
}  // namespace zelm
