// The selector's entry table over temporary directory trees, and the list arithmetic.
#include "files/file_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "load_save_test_support.h"
#include "platform/files.h"

namespace zelm {
namespace {

using test::TempTree;

std::vector<std::string> Shown(const std::vector<FileEntry>& entries) {
  std::vector<std::string> out;
  for (const FileEntry& e : entries) out.push_back(e.display);
  return out;
}

std::vector<std::string> Real(const std::vector<FileEntry>& entries) {
  std::vector<std::string> out;
  for (const FileEntry& e : entries) out.push_back(e.realName);
  return out;
}

// Letter case does not count. A question mark at the end stands for one character or none, so SM?
// takes SMD and SM but not SMDX; a star takes whatever follows, so S* takes smdx but not the empty
// extension. Three question marks go further than three characters and take json as well. An empty
// filter takes files without an extension and refuses SMD.
TEST(FileFilter, StarQuestionMarkAndLength) {
  struct Case {
    const char* filter;
    const char* extension;
    bool match;
  } cases[] = {
      {"SMD", "SMD", true},   {"SMD", "smd", true},   {"SMD", "SMX", false}, {"SMD", "SM", false},
      {"SMD", "SMDX", false}, {"SM?", "SMD", true},   {"SM?", "SMX", true},  {"SM?", "SQL", false},
      {"SM?", "SM", true},    {"SM?", "SMDX", false}, {"S*", "SQL", true},   {"S*", "smdx", true},
      {"S*", "", false},      {"S*", "TXT", false},   {"*", "", true},       {"???", "", true},
      {"???", "json", true},  {"", "", true},         {"", "SMD", false},    {"S", "SMD", false},
      {"?MD", "smd", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterMatches(c.filter, c.extension), c.match)
        << "filter " << c.filter << " extension " << c.extension;
  }
}

TEST(FileFilter, MaskAndNameParts) {
  EXPECT_EQ(FilterOfMask("*.SMD"), "SMD");
  EXPECT_EQ(FilterOfMask("*.smdx"), "SMD");
  EXPECT_EQ(FilterOfMask("SMD"), "SMD");
  EXPECT_EQ(FilterOfMask("*.*"), "*");
  struct Case {
    const char* name;
    const char* base;
    const char* extension;
  } cases[] = {
      {"PROG.SMD", "PROG", "SMD"},   {"my.program.smd", "my.program", "smd"},
      {".profile", ".profile", ""},  {"README", "README", ""},
      {"trailing.", "trailing", ""},
  };
  for (const Case& c : cases) {
    std::string base, extension;
    SplitFileName(c.name, base, extension);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
  EXPECT_EQ(FileNamePart("/a/b/PROG.SMD"), "PROG.SMD");
  EXPECT_EQ(FileNamePart("PROG.SMD"), "PROG.SMD");
}

// Positions count from 1 and name the entry in the top row of a page of ten. With 25 entries the
// last page starts at 25 - 9 = 16. Paging up from 16 gives 6, from 6 it stops at 1, and from 1 it
// wraps to 16. Lists of ten or fewer stay at 1.
TEST(FileListArithmetic, PagingWrapsAround) {
  struct Case {
    int (*step)(int, int);
    const char* name;
    int position;
    int count;
    int expected;
  } cases[] = {
      {PageUpPosition, "page up", 1, 25, 16},     {PageUpPosition, "page up", 16, 25, 6},
      {PageUpPosition, "page up", 6, 25, 1},      {PageUpPosition, "page up", 1, 7, 1},
      {PageDownPosition, "page down", 1, 25, 11}, {PageDownPosition, "page down", 11, 25, 16},
      {PageDownPosition, "page down", 16, 25, 1}, {PageDownPosition, "page down", 1, 10, 1},
      {EntryUpPosition, "up", 5, 25, 4},          {EntryUpPosition, "up", 1, 25, 16},
      {EntryUpPosition, "up", 1, 10, 1},          {EntryDownPosition, "down", 15, 25, 16},
      {EntryDownPosition, "down", 16, 25, 1},     {EntryDownPosition, "down", 1, 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.step(c.position, c.count), c.expected)
        << c.name << " from " << c.position << " of " << c.count;
  }
}

TEST(FileListArithmetic, DragThumbAndPath) {
  // The results fit four pixels to an entry with the remainder dropped: 40 pixels lead from 1 to
  // 11, and -7 from 11 to 10. They are held between 1 and the start of the last page, 40 - 9 = 31,
  // so a drag does not wrap as paging does.
  EXPECT_EQ(DragPosition(1, 40, 40), 11);
  EXPECT_EQ(DragPosition(11, 40, -7), 10);
  EXPECT_EQ(DragPosition(1, 40, 400), 31);
  EXPECT_EQ(DragPosition(5, 40, -400), 1);
  EXPECT_EQ(DragPosition(1, 9, 100), 1);

  // A list that fits on one page fills the whole track of 110. Otherwise the length is the page's
  // share, 110 * 10 / 44 = 25, and the top is the share of the entries above the page, 22 * 110 /
  // 44 = 55.
  EXPECT_EQ(ThumbFor(1, 5, 110).top, 0);
  EXPECT_EQ(ThumbFor(1, 5, 110).length, 110);
  EXPECT_EQ(ThumbFor(1, 44, 110).length, 25);
  EXPECT_EQ(ThumbFor(23, 44, 110).top, 55);

  EXPECT_EQ(PathFieldText("/home/anna/"), "/home/anna/");
  // This path has 35 characters and the field holds 29, so the first three, two dots and the last
  // 24 remain.
  const std::string longPath = "/home/anna/Programme/Struktogramme/";
  EXPECT_EQ(PathFieldText(longPath), "/ho..Programme/Struktogramme/");
  EXPECT_EQ(PathFieldText(longPath).size(), 29u);

  // The root is its own parent, so going up from it stays there.
  EXPECT_EQ(ParentDirectory("/a/b/"), "/a/");
  EXPECT_EQ(ParentDirectory("/a/"), "/");
  EXPECT_EQ(ParentDirectory("/"), "/");
}

TEST(FileList, DirectoriesFirstThenFilteredFilesEachSorted) {
  TempTree t;
  t.MakeDir("zeta");
  t.MakeDir("Alpha");
  t.MakeDir("-minus");
  t.Put("prog.smd");
  t.Put("Bubble.SMD");
  t.Put("notes.txt");
  t.Put("Euklid.smx");
  t.Put("ohne");
  Files files;
  std::vector<FileEntry> entries;
  ASSERT_EQ(ReadFileList(files, t.dir(), "SMD", kSelectAllEntries, entries), kOk);
  // A row is 14 characters wide: two for the directory mark, eight for the name, the dot and three
  // for the extension. The way up has no dot column and is filled with blanks.
  EXPECT_EQ(Shown(entries), (std::vector<std::string>{
                                "\xDF ..          ",
                                "\xDF -minus  .   ",
                                "\xDF Alpha   .   ",
                                "\xDF zeta    .   ",
                                "  Bubble  .SMD",
                                "  prog    .smd",
                            }));

  // The wider filter adds Euklid.smx, which makes four directories and three files. Directories
  // are listed whatever the filter is.
  ASSERT_EQ(ReadFileList(files, t.dir(), "SM?", kSelectAllEntries, entries), kOk);
  EXPECT_EQ(entries.size(), 7u);
  ASSERT_EQ(ReadFileList(files, t.dir(), "*", kSelectAllEntries, entries), kOk);
  EXPECT_EQ(Real(entries),
            (std::vector<std::string>{"..", "-minus", "Alpha", "zeta", "Bubble.SMD", "Euklid.smx",
                                      "notes.txt", "ohne", "prog.smd"}));
}

TEST(FileList, OnlySubdirectoriesShowNoFiles) {
  TempTree t;
  t.MakeDir("b");
  // A directory name with a dot is split into columns as a file name is.
  t.MakeDir("a.d");
  t.Put("x.txt");
  Files files;
  std::vector<FileEntry> entries;
  ASSERT_EQ(ReadFileList(files, t.dir(), "SMD", kSelectAllEntries, entries), kOk);
  EXPECT_EQ(Shown(entries), (std::vector<std::string>{"\xDF ..          ", "\xDF a       .d  ",
                                                      "\xDF b       .   "}));
  for (const FileEntry& e : entries) EXPECT_TRUE(e.directory) << e.realName;
}

// A longer name keeps seven characters and the byte AF as the mark of the cut; json becomes js and
// the same mark. The two UTF-8 bytes of the ä become one byte, so the row keeps its width of 14.
TEST(FileList, LongNamesAreShortenedButKeepTheirRealName) {
  TempTree t;
  t.Put("Bubblesort-Variante.smd");
  t.Put("Bubblesort-Version2.smd");
  t.Put("daten.json");
  t.Put("\xC3\xA4rger.smd");  // "ärger" in UTF-8
  Files files;
  std::vector<FileEntry> entries;
  ASSERT_EQ(ReadFileList(files, t.dir(), "*", kSelectAllEntries, entries), kOk);
  ASSERT_EQ(entries.size(), 5u);
  // Two names that look alike in the list still lead to their own files.
  EXPECT_EQ(entries[1].display, "  Bubbles\xAF.smd");
  EXPECT_EQ(entries[1].realName, "Bubblesort-Variante.smd");
  EXPECT_EQ(entries[2].display, "  Bubbles\xAF.smd");
  EXPECT_EQ(entries[2].realName, "Bubblesort-Version2.smd");
  EXPECT_EQ(entries[3].display, "  daten   .js\xAF");
  EXPECT_EQ(entries[4].display, "  \x84rger   .smd");
  for (const FileEntry& e : entries) {
    EXPECT_TRUE(std::filesystem::exists(t.path() / e.realName)) << e.realName;
    EXPECT_EQ(e.display.size(), 14u);
  }
}

TEST(FileList, AtMost512EntriesAndTheWayUpIsAlwaysAmongThem) {
  TempTree t;
  // The exclamation mark sorts before the dot, so if the way up were sorted with the files it
  // would come after all 600 and be lost at the limit of 512.
  for (int i = 0; i < 600; ++i) t.Put("!" + std::to_string(1000 + i) + ".smd");
  Files files;
  std::vector<FileEntry> entries;
  ASSERT_EQ(ReadFileList(files, t.dir(), "SMD", kSelectAllEntries, entries), kOk);
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kMaxEntries));
  EXPECT_TRUE(entries.front().parent);
}

TEST(FileList, AMissingDirectoryOrAFileGivesPathNotFound) {
  TempTree t;
  t.Put("file.smd");
  Files files;
  std::vector<FileEntry> entries;
  EXPECT_EQ(ReadFileList(files, t.dir() + "missing/", "SMD", kSelectAllEntries, entries),
            kDosPathNotFound);
  EXPECT_EQ(ReadFileList(files, t.dir() + "file.smd/", "SMD", kSelectAllEntries, entries),
            kDosPathNotFound);
  EXPECT_TRUE(entries.empty());
}

TEST(FileList, ADirectoryWithoutReadPermissionGivesAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a directory without read permission";
  TempTree t;
  t.MakeDir("locked");
  Files files;
  std::vector<FileEntry> entries;
  std::filesystem::permissions(t.path() / "locked", std::filesystem::perms::none);
  EXPECT_EQ(ReadFileList(files, t.dir() + "locked/", "SMD", kSelectAllEntries, entries),
            kDosAccessDenied);
}

}  // namespace
}  // namespace zelm
