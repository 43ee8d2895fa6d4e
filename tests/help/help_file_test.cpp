// The help file as the viewer reads it: topics found by their exact names, pages cut at 24
// lines, at page breaks and at the topic's end, the index, and files with lines of any length
// or bytes.
#include "help/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zelm {
namespace {

// A name in the temporary directory that no parallel run of the suite shares.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("zelm_help_" + std::to_string(std::random_device{}()) + "_" + name);
}

std::string Fixture(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/" + name;
}

struct PageShape {
  std::size_t lines;
  PageEnd end;
  friend bool operator==(const PageShape&, const PageShape&) = default;
};

std::ostream& operator<<(std::ostream& out, const PageShape& p) {
  return out << "{" << p.lines << " lines, end " << static_cast<int>(p.end) << "}";
}

// The pages of a topic as the viewer would show them when the user pages to the end.
std::vector<PageShape> Pages(HelpFile& file) {
  std::vector<PageShape> pages;
  for (int guard = 0; guard < 1000; ++guard) {
    const HelpPage page = file.ReadPage();
    pages.push_back({page.lines.size(), page.end});
    if (page.end == PageEnd::kTopicEnd || page.end == PageEnd::kFileEnd) break;
  }
  return pages;
}

TEST(HelpFile, TopicsArePagedAsTheViewerShowsThem) {
  struct Case {
    const char* file;
    const char* topic;
    std::vector<PageShape> pages;  // empty: the topic is not found
  };
  using E = PageEnd;
  const Case cases[] = {
      // 30 lines without a break: 24, then the last 6 with the topic's end.
      {"pages.hlp", "Dreissig", {{24, E::kFull}, {6, E::kTopicEnd}}},
      // A break directly after the name gives an empty first page.
      {"pages.hlp", "Umbruch zuerst", {{0, E::kPageBreak}, {2, E::kTopicEnd}}},
      // A text line that begins with the letters MD breaks the page as well.
      {"pages.hlp", "MD im Text", {{1, E::kPageBreak}, {1, E::kTopicEnd}}},
      // "TOPIC_END" counts by its beginning.
      {"pages.hlp", "Zwei Seiten", {{2, E::kPageBreak}, {1, E::kTopicEnd}}},
      // A topic that the file ends inside stops at the file's end.
      {"pages.hlp", "Ohne Ende", {{2, E::kFileEnd}}},
      // Names are compared exactly: case and blanks count, and "TOPIC " is no marker.
      {"odd_bytes.hlp", " - Die Editoren", {{2, E::kTopicEnd}}},
      {"odd_bytes.hlp", "Falsch", {}},
      {"odd_bytes.hlp", "- Die Editoren", {}},
      {"odd_bytes.hlp", "Letztes", {{1, E::kFileEnd}}},
      {"pages.hlp", "Nirgends", {}},
      {"empty.hlp", "Nirgends", {}},
  };
  for (const Case& c : cases) {
    HelpFile file;
    ASSERT_EQ(file.Open(Fixture(c.file)), kOk) << c.file;
    const bool found = file.FindTopic(c.topic);
    EXPECT_EQ(found, !c.pages.empty()) << c.file << " / " << c.topic;
    if (found) {
      EXPECT_EQ(Pages(file), c.pages) << c.file << " / " << c.topic;
    }
  }
}

TEST(HelpFile, LinesAreCutAt255AndKeepEveryByte) {
  HelpFile file;
  ASSERT_EQ(file.Open(Fixture("odd_bytes.hlp")), kOk);
  ASSERT_TRUE(file.FindTopic(" - Die Editoren"));
  const HelpPage page = file.ReadPage();
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[0], std::string(255, 'x'));
  EXPECT_EQ(page.lines[1], std::string("a\0b\xFF"
                                       "c\x1A\x07",
                                       7));
}

TEST(HelpFile, IndexListsTheNamesUpToItsEnd) {
  struct Case {
    const char* file;
    bool found;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"index.hlp", true, {"Erstes", "Fehlt", "Drittes"}},
      {"pages.hlp", true, {"Dreissig", "Umbruch zuerst", "MD im Text", "Zwei Seiten"}},
      {"no_index.hlp", false, {}},
      {"empty.hlp", false, {}},
  };
  for (const Case& c : cases) {
    HelpFile file;
    ASSERT_EQ(file.Open(Fixture(c.file)), kOk) << c.file;
    std::vector<std::string> names;
    EXPECT_EQ(file.ReadIndex(names), c.found) << c.file;
    EXPECT_EQ(names, c.names) << c.file;
  }
}

TEST(HelpFile, OpeningReportsTheFileError) {
  const std::filesystem::path dir = TempPath("open");
  std::filesystem::create_directories(dir / "Zelm.HLP");
  HelpFile file;
  EXPECT_EQ(file.Open((dir / "missing.hlp").string()), kDosFileNotFound);
  EXPECT_EQ(file.Open((dir / "Zelm.HLP").string()), kDosAccessDenied);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(mkfifo((dir / "pipe.hlp").c_str(), 0600), 0);
  EXPECT_EQ(file.Open((dir / "pipe.hlp").string()), kDosAccessDenied) << "never blocks on a pipe";
  EXPECT_EQ(file.Open("/dev/zero"), kDosAccessDenied) << "never reads a device without end";
  EXPECT_FALSE(file.IsOpen());
  std::string line;
  EXPECT_FALSE(file.ReadLine(line));
  std::filesystem::remove_all(dir);
}

// A topic of thousands of lines in one line-less run and lines far longer than 255 characters
// are read in bounded steps and end.
TEST(HelpFile, HugeTopicEndsAfterItsPages) {
  const std::filesystem::path path = TempPath("huge.hlp");
  {
    std::ofstream out(path, std::ios::binary);
    out << "TOPIC\nGross\n";
    for (int i = 0; i < 2400; ++i) out << std::string(1000, 'a' + i % 26) << "\n";
    out << "TOPIC_END\n";
  }
  HelpFile file;
  ASSERT_EQ(file.Open(path.string()), kOk);
  ASSERT_TRUE(file.FindTopic("Gross"));
  const std::vector<PageShape> pages = Pages(file);
  ASSERT_EQ(pages.size(), 101u);
  EXPECT_EQ(pages.front(), (PageShape{24, PageEnd::kFull}));
  EXPECT_EQ(pages.back(), (PageShape{0, PageEnd::kTopicEnd}));
  file.Close();
  std::filesystem::remove(path);
}

TEST(HelpFile, PathIsFoundRegardlessOfCase) {
  const std::filesystem::path dir = TempPath("case");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "zelm.hlp") << "TOPIC\nA\nTOPIC_END\n";
  EXPECT_EQ(HelpFilePath(dir.string()), (dir / "zelm.hlp").string());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelm
