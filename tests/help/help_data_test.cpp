// The help file that ships with the program: every topic that the program opens directly and
// every name of the index is a topic of it, every topic can be reached from the index and ends
// properly, and every page fits the workspace of the smallest screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/ui_editor.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
#include "layout/workspace_view.h"

namespace zelm {
namespace {

std::string ShippedHelpFile() { return std::string(ZELM_TEST_SOURCE_DIR) + "/../../data/Zelm.HLP"; }

// The topics' names in file order.
std::vector<std::string> TopicNames() {
  HelpFile file;
  EXPECT_EQ(file.Open(ShippedHelpFile()), kOk);
  std::vector<std::string> names;
  std::string line;
  while (file.ReadLine(line)) {
    if (line == kTopicMarker && file.ReadLine(line)) names.push_back(line);
  }
  return names;
}

std::vector<std::string> IndexNames() {
  HelpFile file;
  EXPECT_EQ(file.Open(ShippedHelpFile()), kOk);
  std::vector<std::string> names;
  EXPECT_TRUE(file.ReadIndex(names));
  return names;
}

TEST(ShippedHelp, EveryDirectTopicAndIndexEntryExists) {
  const std::vector<std::string> topics = TopicNames();
  const std::set<std::string> known(topics.begin(), topics.end());
  EXPECT_EQ(known.size(), topics.size()) << "a topic name is used twice";
  for (const char* direct :
       {kHelpTopicEditors, kHelpTopicStack, kHelpTopicPrinterSettings, kHelpTopicSystemSettings,
        kHelpTopicHardwareSettings, kEditorHelpTopic}) {
    EXPECT_TRUE(known.contains(direct)) << '"' << direct << '"';
  }
  const std::vector<std::string> index = IndexNames();
  ASSERT_FALSE(index.empty());
  for (const std::string& name : index) EXPECT_TRUE(known.contains(name)) << '"' << name << '"';
  for (const std::string& name : topics) {
    EXPECT_NE(std::find(index.begin(), index.end(), name), index.end())
        << '"' << name << "\" cannot be reached from the index";
  }
}

TEST(ShippedHelp, PagesFitTheWorkspaceOfTheSmallestScreen) {
  // The smallest screen the editor runs on: 640 × 341 pixels.
  ScreenGeometry g;
  g.maxX = 639;
  g.maxY = 340;
  const std::size_t columns = static_cast<std::size_t>((g.WorkspaceWidth() - 10) / 8);
  // The index's last row and the footer must stand inside the workspace (8 pixel high text).
  const std::size_t indexRows = static_cast<std::size_t>((g.WorkspaceHeight() - 50 - 8) / 15 + 1);
  ASSERT_GE(g.WorkspaceHeight(), 260 + 8);
  EXPECT_LE(IndexNames().size(), indexRows);
  for (const std::string& name : IndexNames()) EXPECT_LE(name.size(), columns) << name;

  for (const std::string& topic : TopicNames()) {
    HelpFile file;
    ASSERT_EQ(file.Open(ShippedHelpFile()), kOk);
    ASSERT_TRUE(file.FindTopic(topic));
    for (int number = 1;; ++number) {
      ASSERT_LT(number, 100) << topic;
      const HelpPage page = file.ReadPage();
      // A page of 24 lines followed by a marker would show an empty page after it.
      EXPECT_FALSE(page.lines.empty()) << topic << ", page " << number;
      for (const std::string& line : page.lines) {
        EXPECT_LE(line.size(), columns) << topic << ", page " << number << ": " << line;
      }
      ASSERT_NE(page.end, PageEnd::kFileEnd) << topic << " has no TOPIC_END";
      if (page.end == PageEnd::kTopicEnd) break;
    }
  }
}

// Text in code page 437 only: no tabs, no carriage returns, no other control characters that
// the 8 × 8 character set would show as symbols.
TEST(ShippedHelp, HoldsOnlyPrintableCharacters) {
  std::ifstream in(ShippedHelpFile(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  int lineNumber = 1;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == '\n') {
      ++lineNumber;
      continue;
    }
    EXPECT_GE(u, 32) << "line " << lineNumber;
    EXPECT_NE(u, 127) << "line " << lineNumber;
  }
}

}  // namespace
}  // namespace zelm
