// Text files: line ends, long lines, the memory reserve, file errors and the ".BAK" rule.
#include "model/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/heap.h"
#include "model/tree_check.h"

namespace zelm {
namespace {

namespace fs = std::filesystem;

// Reads files into TextLines and writes them back, comparing exact bytes, error codes and the
// files left in the directory. Each test works in a temporary directory of its own, where Put and
// Get handle raw bytes without the code under test. The lines are allocated from a CountingHeap,
// whose budget and failure point let a test run out of memory at a chosen moment.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name makes the path, so different tests do not share files. Whatever an aborted
    // run left there is removed before the directory is created.
    dir = fs::temp_directory_path() /
          ("zelm_model_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Binary mode keeps "\r\n" and single bytes as given. The temporary stream closes at the end of
  // the statement, so the file is complete when Put returns.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  TextLines Make(std::initializer_list<const char*> lines) {
    TextLines text(heap);
    for (const char* line : lines) AppendLine(text, line);
    return text;
  }

  fs::path dir;
  // The lists made in a test body are destroyed before the fixture's members, so the heap outlives
  // them.
  CountingHeap heap;
};

TEST_F(TextFileTest, ReadsDosAndUnixLineEnds) {
  struct Case {
    std::string bytes;
    std::string text;
    int lines;
  };
  const std::vector<Case> cases = {
      {"eins\r\nzwei\r\n", "eins\nzwei", 2},
      {"eins\nzwei", "eins\nzwei", 2},
      {"\r\n\r\nx\r\n", "\n\nx", 3},
      {"", "", 0},
      {"tab\there\x84\r\n", "tab\there\x84", 1},
      {std::string(300, 'a') + "\r\nb\r\n", std::string(254, 'a') + "\nb", 2},
  };
  for (const Case& c : cases) {
    Put(Path("in.txt"), c.bytes);
    // The old line shows that reading replaces the content and does not append to it.
    TextLines text = Make({"old"});
    ErrorCode code = -1;
    EXPECT_TRUE(ReadTextFile(Path("in.txt"), text, code));
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(TextString(text), c.text);
    EXPECT_EQ(LineCount(text), c.lines);
  }
}

TEST_F(TextFileTest, ReadingStopsWhenMemoryRunsLow) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  std::istringstream in(bytes);
  heap.SetBudget(3000);
  TextLines text(heap);
  LoadLines(in, text);
  const int read = LineCount(text);
  EXPECT_GT(read, 10);
  EXPECT_LT(read, 200);
  EXPECT_GE(heap.Available(), kReadReserveBytes - 64);  // stopped at the reserve, not at failure
  EXPECT_EQ(GetLine(text, read), "line " + std::to_string(read - 1));

  heap.SetBudget(0);
  heap.FailFrom(heap.Requests() + 5);  // an allocation fails part way: what was read stays
  std::istringstream again(bytes);
  LoadLines(again, text);
  // Two, not two more than before: LoadLines first discards what the list held.
  EXPECT_EQ(LineCount(text), 2);
}

TEST_F(TextFileTest, ReadErrorsHaveFileNumbers) {
  TextLines text(heap);
  ErrorCode code = kOk;
  EXPECT_FALSE(ReadTextFile(Path("missing.txt"), text, code));
  EXPECT_EQ(code, kTextFileNotFound);
  // A missing directory has its own code, distinct from a missing file in an existing one.
  EXPECT_FALSE(ReadTextFile(Path("nodir/missing.txt"), text, code));
  EXPECT_EQ(code, kTextPathNotFound);
  EXPECT_FALSE(ReadTextFile(dir.string(), text, code));
  EXPECT_EQ(code, kTextAccessDenied);
  // A pipe without a writer and a device without end are refused at once.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string& name : {Path("pipe"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadTextFile(name, text, code));
    EXPECT_EQ(code, kTextAccessDenied);
  }
  // More than the limit is refused, not read in part.
  Put(Path("gross.txt"), "");
  // Extends the file without writing its content, to one byte more than the largest size allowed.
  fs::resize_file(Path("gross.txt"), kMaxTextFileBytes + 1);
  EXPECT_FALSE(ReadTextFile(Path("gross.txt"), text, code));
  EXPECT_EQ(code, kTextTooLarge);
}

TEST_F(TextFileTest, WriteKeepsTheOldFileAsBak) {
  const std::string file = Path("DRUCKER.PRT");
  TextLines first = Make({"erste", "Fassung"});
  ErrorCode code = -1;
  EXPECT_TRUE(WriteTextFile(file, first, code));
  EXPECT_EQ(code, kOk);
  EXPECT_EQ(Get(file), "erste\r\nFassung\r\n");
  // The first write had no old file to keep, so no backup appears.
  EXPECT_FALSE(fs::exists(Path("DRUCKER.BAK")));

  TextLines second = Make({"zweite"});
  EXPECT_TRUE(WriteTextFile(file, second, code));
  EXPECT_EQ(Get(file), "zweite\r\n");
  EXPECT_EQ(Get(Path("DRUCKER.BAK")), "erste\r\nFassung\r\n");

  TextLines third = Make({"dritte"});
  EXPECT_TRUE(WriteTextFile(file, third, code));
  EXPECT_EQ(Get(Path("DRUCKER.BAK")), "zweite\r\n");  // the older backup is replaced

  // Any other name would be a working file left behind by one of the three writes.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "DRUCKER.PRT" || name == "DRUCKER.BAK") << name;
  }
}

TEST_F(TextFileTest, FailedBackupWritesNothing) {
  const std::string file = Path("liste.txt");
  Put(file, "alt\r\n");
  // A directory with content stands where the backup should go, so the old file cannot be moved
  // there.
  fs::create_directories(Path("liste.BAK/inhalt"));  // cannot be erased nor replaced
  TextLines text = Make({"neu"});
  ErrorCode code = kOk;
  EXPECT_FALSE(WriteTextFile(file, text, code));
  EXPECT_NE(code, kOk);
  EXPECT_EQ(Get(file), "alt\r\n");
  EXPECT_TRUE(fs::is_directory(Path("liste.BAK/inhalt")));
  // The iterator does not descend, so the two entries are liste.txt and liste.BAK.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(TextFileTest, WriteErrorsAndBakFiles) {
  TextLines text = Make({"x"});
  ErrorCode code = kOk;
  EXPECT_FALSE(WriteTextFile(Path("nodir/file.txt"), text, code));
  EXPECT_EQ(code, kTextPathNotFound);
  EXPECT_FALSE(WriteTextFile(dir.string(), text, code));
  EXPECT_EQ(code, kTextAccessDenied);

  // A ".BAK" file itself is replaced in place instead of being erased as its own backup.
  const std::string bak = Path("ALT.BAK");
  Put(bak, "vorher\r\n");
  EXPECT_TRUE(WriteTextFile(bak, text, code));
  EXPECT_EQ(Get(bak), "x\r\n");

  EXPECT_EQ(BackupFileName("a/b/NAME.SMD"), "a/b/NAME.BAK");
  // The dot belongs to the directory, so the name has no extension and ".BAK" is added to it.
  EXPECT_EQ(BackupFileName("a.d/NAME"), "a.d/NAME.BAK");
}

TEST_F(TextFileTest, SaveLinesStopsAtTheFirstWriteError) {
  // A stream that accepts only 8 bytes.
  struct Limited : std::streambuf {
    std::string data;
    // The stream buffer has no put area, so each character arrives here, and returning eof reports
    // the failure.
    int_type overflow(int_type c) override {
      if (data.size() >= 8) return traits_type::eof();
      data.push_back(static_cast<char>(c));
      return c;
    }
  } buffer;
  std::ostream out(&buffer);
  TextLines text = Make({"abc", "defgh", "ijk"});
  EXPECT_FALSE(SaveLines(out, text));
  // "abc" and its line end take 5 bytes, which leaves room for "def"; the "g" is refused.
  EXPECT_EQ(buffer.data, "abc\r\ndef");

  std::ostringstream whole;
  EXPECT_TRUE(SaveLines(whole, text));
  EXPECT_EQ(whole.str(), "abc\r\ndefgh\r\nijk\r\n");
}

}  // namespace
}  // namespace zelm
