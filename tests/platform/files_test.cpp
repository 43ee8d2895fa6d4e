// File services: case-insensitive data files, directory search with attributes, erase, rename,
// the current directory and path expansion.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#if defined(__has_feature)
// The feature test stays behind defined(), because a preprocessor without __has_feature could not
// parse the call in an #if.
#define ZELM_HAS_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
// Compilers that lack __has_feature may announce the sanitizer through __SANITIZE_ADDRESS__
// instead, so the #if further down checks both.
#define ZELM_HAS_ADDRESS_SANITIZER 0
#endif

namespace zelm {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory with names in mixed case, an empty file, a dot file and a
// subdirectory. The tests' expected listings spell out these names, so a file added in SetUp also
// has to be added there.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes that run side by side out of each
    // other's directory.
    dir_ = fs::temp_directory_path() /
           ("zelm_files_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // Creates dir_ and Sub in one call. It has to come before the writes, since an ofstream does
    // not create directories.
    fs::create_directories(dir_ / "Sub");
    Write("error.msg", "x");
    Write("Prog.SMD", "12345");
    Write("other.smd", "");
    Write("README", "r");
    Write(".hidden.smd", "h");
    Write("Sub/inner.txt", "i");
    // The current directory belongs to the whole process, so it is remembered before a test can
    // change it.
    ASSERT_EQ(files_.GetCurrentDir(savedCwd_), kOk);
  }
  void TearDown() override {
    // Leaves the test directory before it is deleted, so that the next test does not start in a
    // directory that is gone.
    files_.SetCurrentDir(savedCwd_);
    // Deleting entries needs write and search rights on the directory, so these are granted before
    // remove_all.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk when Write
    // returns.
    std::ofstream(dir_ / name) << text;
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::string savedCwd_;
  Files files_;
};

TEST_F(FilesTest, DataFilesAreFoundWithoutRegardToCase) {
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {{"ERROR.MSG", "error.msg"},
               {"error.msg", "error.msg"},
               {"prog.smd", "Prog.SMD"},
               {"SUB/INNER.TXT", "Sub/inner.txt"},
               {"MISSING.MSG", "MISSING.MSG"}};
  // SUB/INNER.TXT shows that directory names are corrected too, and MISSING.MSG that a name
  // without a match comes back as it was asked.
  for (const Case& c : cases) EXPECT_EQ(files_.FindDataFile(P(c.asked)), P(c.found)) << c.asked;
  ASSERT_EQ(files_.SetCurrentDir(dir_.string()), kOk);
  EXPECT_EQ(files_.FindDataFile("ERROR.MSG"), "error.msg") << "relative names stay relative";
}

// The attributes widen a search: with 0 only ordinary files appear, kAttrHidden adds the dot file
// and kAttrDirectory adds Sub, "." and "..". The vectors are compared in order, so FindFiles has
// to deliver names sorted by byte value, capitals before small letters.
TEST_F(FilesTest, FindFilesMatchesWildcardsAndAttributes) {
  struct Case {
    const char* pattern;
    std::uint8_t attributes;
    std::vector<std::string> names;
  } cases[] = {
      {"*.SMD", 0, {"Prog.SMD", "other.smd"}},
      {"*.smd", kAttrHidden, {".hidden.smd", "Prog.SMD", "other.smd"}},
      {"*.*", 0, {"Prog.SMD", "README", "error.msg", "other.smd"}},
      {"*.*", kAttrDirectory, {".", "..", "Prog.SMD", "README", "Sub", "error.msg", "other.smd"}},
      {"P?OG.*", 0, {"Prog.SMD"}},
      {"README.*", 0, {"README"}},
  };
  for (const Case& c : cases) {
    std::vector<DirEntry> entries;
    ASSERT_EQ(files_.FindFiles(P(c.pattern), c.attributes, entries), kOk) << c.pattern;
    std::vector<std::string> names;
    for (const DirEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  std::vector<DirEntry> entries;
  // An existing directory without a match and a missing directory give different codes.
  EXPECT_EQ(files_.FindFiles(P("*.XYZ"), 0, entries), kDosNoMoreFiles);
  EXPECT_EQ(files_.FindFiles(P("nodir/*.*"), 0, entries), kDosPathNotFound);
  ASSERT_EQ(files_.FindFiles(P("Sub/*.*"), kAttrDirectory, entries), kOk);
  ASSERT_EQ(entries.size(), 3u) << "a subdirectory lists . and ..";
  EXPECT_EQ(entries[0].name, ".");
  EXPECT_EQ(entries[1].name, "..");
}

TEST_F(FilesTest, EntriesCarrySizeDateAndFlags) {
  // Takes away all write bits, which is what kAttrReadOnly has to reflect. Prog.SMD keeps its
  // owner's write bit and serves as the counterexample.
  chmod(P("README").c_str(), 0444);
  std::vector<DirEntry> entries;
  ASSERT_EQ(files_.FindFiles(P("*.*"), kAttrAnyFile, entries), kOk);
  // Returns a copy. A name that was not listed gives a default DirEntry, so the checks below fail
  // as plain mismatches.
  auto find = [&](const std::string& name) {
    for (const DirEntry& e : entries)
      if (e.name == name) return e;
    return DirEntry{};
  };
  EXPECT_EQ(find("Prog.SMD").size, 5u);
  EXPECT_EQ(find("Sub").attributes & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(find(".hidden.smd").attributes & kAttrHidden, kAttrHidden);
  EXPECT_EQ(find("README").attributes & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(find("Prog.SMD").attributes & kAttrReadOnly, 0);
  const DirEntry e = find("Prog.SMD");
  // The file was written a moment ago, so only plausible ranges can be checked, not an exact date.
  EXPECT_GE(e.Year(), 2020);
  EXPECT_GE(e.Month(), 1);
  EXPECT_LE(e.Month(), 12);
  EXPECT_GE(e.Day(), 1);
}

TEST_F(FilesTest, EraseAndRenameReportDosErrors) {
  EXPECT_EQ(files_.Erase(P("other.smd")), kOk);
  EXPECT_FALSE(files_.Exists(P("other.smd")));
  EXPECT_EQ(files_.Erase(P("other.smd")), kDosFileNotFound);
  EXPECT_EQ(files_.Erase(P("Sub")), kDosAccessDenied);
  EXPECT_EQ(files_.Rename(P("README"), P("README.TXT")), kOk);
  EXPECT_TRUE(files_.Exists(P("README.TXT")));
  EXPECT_EQ(files_.Rename(P("README"), P("X")), kDosFileNotFound);
  // A plain POSIX rename would silently replace the target, so Rename has to refuse by itself. The
  // read below proves that the old contents survived.
  EXPECT_EQ(files_.Rename(P("README.TXT"), P("Prog.SMD")), kDosAccessDenied)
      << "an existing target is not replaced";
  std::ifstream kept(P("Prog.SMD"));
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "12345");
}

TEST_F(FilesTest, CurrentDirectoryAndPathExpansion) {
  ASSERT_EQ(files_.SetCurrentDir(P("Sub")), kOk);
  std::string cwd;
  ASSERT_EQ(files_.GetCurrentDir(cwd), kOk);
  // The system reports the directory with symbolic links resolved, so the expected side is made
  // canonical as well, in case the temporary directory is reached through a link.
  EXPECT_EQ(fs::path(cwd), fs::canonical(dir_ / "Sub"));
  // The failed change must leave Sub current, because the relative expansions below start from
  // there.
  EXPECT_EQ(files_.SetCurrentDir(P("nowhere")), kDosPathNotFound);
  // From Sub, "../x/./y.smd" drops Sub and the dot and gives x/y.smd under the test directory,
  // although x does not exist. A trailing slash is kept, ".." at the root stays at the root, and
  // an empty path is the current directory.
  struct Case {
    const char* path;
    std::string expected;
  } cases[] = {{"a.smd", cwd + "/a.smd"},
               {"../x/./y.smd", fs::canonical(dir_).string() + "/x/y.smd"},
               {"/usr/../etc/", "/etc/"},
               {"/..", "/"},
               {"", cwd}};
  for (const Case& c : cases) EXPECT_EQ(files_.ExpandPath(c.path), c.expected) << c.path;
  // Join adds a slash only where the directory does not already end in one.
  EXPECT_EQ(Files::Join("/a/", "b"), "/a/b");
  EXPECT_EQ(Files::Join("/", "b"), "/b");
}

TEST_F(FilesTest, ReadingTakesOnlyRegularFilesAndNeverBlocks) {
  // Opening a pipe for reading normally waits for a writer, so a reader that did not refuse it
  // would hang the test here.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // The limit is inclusive: five bytes pass with limit 5 and fail with 4. A missing directory
  // counts as file not found here, whereas FindFiles reports the path.
  struct Case {
    std::string path;
    std::size_t limit;
    ErrorCode code;
    std::string bytes;
  } cases[] = {
      {(dir_ / "Prog.SMD").string(), Files::kMaxReadBytes, kOk, "12345"},
      {(dir_ / "Prog.SMD").string(), 5, kOk, "12345"},
      {(dir_ / "Prog.SMD").string(), 4, kDosNotEnoughMemory, ""},
      {(dir_ / "other.smd").string(), 0, kOk, ""},
      {(dir_ / "missing").string(), Files::kMaxReadBytes, kDosFileNotFound, ""},
      {(dir_ / "nodir/missing").string(), Files::kMaxReadBytes, kDosFileNotFound, ""},
      {(dir_ / "Sub").string(), Files::kMaxReadBytes, kDosAccessDenied, ""},
      {(dir_ / "pipe").string(), Files::kMaxReadBytes, kDosAccessDenied, ""},
      {"/dev/zero", Files::kMaxReadBytes, kDosAccessDenied, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    // Filled beforehand to show that a failed read empties the buffer.
    std::string bytes = "left over";
    EXPECT_EQ(files_.ReadRegularFile(c.path, bytes, c.limit), c.code);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// Sparse files: their size costs no disk. One above the structogram bound is refused before
// anything is allocated; one that no memory can hold gives the memory error, not an abort.
TEST_F(FilesTest, AFileTooLargeForMemoryIsAnErrorNotACrash) {
  const fs::path big = dir_ / "Big.SMD";
  std::error_code error;
  { std::ofstream(big).put('x'); }
  // One byte over the bound is the smallest size to be refused. The error_code overload lets a
  // file system without room for it skip the test instead of throwing.
  fs::resize_file(big, std::uintmax_t(Files::kMaxProgramFileBytes) + 1, error);
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  std::string bytes = "left over";
  EXPECT_EQ(files_.ReadRegularFile(big.string(), bytes, Files::kMaxProgramFileBytes),
            kDosNotEnoughMemory);
  EXPECT_EQ(bytes, "");
#if !defined(__SANITIZE_ADDRESS__) && !ZELM_HAS_ADDRESS_SANITIZER
  // (The address sanitizer ends the process on such a request instead of refusing it.)
  fs::resize_file(big, std::uintmax_t(1) << 43, error);  // 8 TB
  if (error) GTEST_SKIP() << "no sparse file of 8 TB here: " << error.message();
  bytes = "left over";
  // With SIZE_MAX as the limit the size check cannot refuse, so the failure has to come from the
  // allocation itself.
  EXPECT_EQ(files_.ReadRegularFile(big.string(), bytes, SIZE_MAX), kDosNotEnoughMemory);
  EXPECT_EQ(bytes, "");
#endif
}

TEST_F(FilesTest, AReplacementKeepsRightsAndLeavesNoScratchFile) {
  // Rights for the owner alone usually differ from those of a newly created file, so finding them
  // afterwards shows they were carried over.
  fs::permissions(dir_ / "Prog.SMD", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(
      files_.ReplaceFileWith((dir_ / "Prog.SMD").string(), "neu", (dir_ / "Prog.BAK").string()),
      kOk);
  EXPECT_EQ(fs::status(dir_ / "Prog.SMD").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  std::string bytes;
  // The third argument named the backup, which must now hold the old contents.
  EXPECT_EQ(files_.ReadRegularFile((dir_ / "Prog.BAK").string(), bytes), kOk);
  EXPECT_EQ(bytes, "12345");
  // Into a directory that does not exist, or onto a directory: the error, nothing left behind.
  EXPECT_EQ(files_.ReplaceFileWith((dir_ / "nodir/x").string(), "x"), kDosPathNotFound);
  EXPECT_EQ(files_.ReplaceFileWith((dir_ / "Sub").string(), "x"), kDosAccessDenied);
  // Nor onto a pipe or a device, which a rename would replace.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(files_.ReplaceFileWith((dir_ / "pipe").string(), "x"), kDosAccessDenied);
  EXPECT_EQ(files_.ReplaceFileWith("/dev/null", "x"), kDosAccessDenied);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  for (const auto& e : fs::directory_iterator(dir_)) {
    // rfind with start 0 yields 0 only if the name begins with the prefix.
    EXPECT_NE(e.path().filename().string().rfind(".zelm-", 0), 0u) << e.path();
  }
  // A scratch file of a replacement never finished goes at the emergency end.
  std::string scratch;
  int handle = -1;
  ASSERT_EQ(files_.CreateScratch((dir_ / "Prog.SMD").string(), scratch, handle), kOk);
  files_.CloseHandle(handle);
  EXPECT_TRUE(fs::exists(scratch));
  // No path is passed: files_ itself remembers which scratch files it created. Closing the handle
  // earlier did not remove the file.
  files_.RemoveScratchFiles();
  EXPECT_FALSE(fs::exists(scratch));
}

// Case is ignored and the whole name has to match, so "*.SMD" rejects "a.smd.bak". "?" needs
// exactly one character, and ".*" also accepts a name without a dot.
TEST(Wildcard, DosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.*", "noext", true},  {"*.SMD", "a.smd", true}, {"*.SMD", "a.smd.bak", false},
               {"A?C", "abc", true},    {"A?C", "ac", false},     {"*", "x.y", true},
               {"*.S*", "x.SSD", true}, {"X.*", "X", true},       {"X.*", "Y", false}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace zelm
