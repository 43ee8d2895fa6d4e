// Opening text files: the "existiert nicht" notice, the overwrite question, the ".BAK" copy, and
// that a save which fails part-way leaves the previous file and its backup as they were.
#include "files/open_text_file.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "load_save_test_support.h"
#include "platform/files.h"

namespace zelm {
namespace {

using test::ClickBoxButton;
using test::FileSizeLimit;
using test::ReadAll;
using test::Rig;
using test::ScratchFilesIn;
using test::TempTree;

namespace fs = std::filesystem;

// Writes `content` and closes the file even when writing failed, so that Close itself must
// refuse to put an unfinished file in place; the first error.
ErrorCode Save(TextFileWriter& file, const std::string& content) {
  SmdOutput out(file);
  out.Line(content);
  const ErrorCode flushed = out.Flush();
  const ErrorCode closed = file.Close();
  return flushed != kOk ? flushed : closed;
}

TEST(OpenTextFile, ReadingFindsTheFileInAnyCaseOrSaysItIsMissing) {
  TempTree t;
  t.Put("prog.smd", "PROGRAM X\r\nATTRIBUTE\r\n");
  {
    Rig rig;
    SmdInput in;
    const OpenResult r = OpenTextFile(*rig.ui, rig.files(), in, t / "PROG.SMD");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(in.ReadKeywordLine(), "PROGRAM X");
    EXPECT_EQ(in.LineCounter(), 1);
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 0) << "no box";
  }
  for (const std::string name : {"weg.smd", ""}) {
    SCOPED_TRACE(name);
    Rig rig;
    SmdInput in("left over");
    const OpenResult r = OpenTextFile(*rig.ui, rig.files(), in, t / name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.ioResult, kDosFileNotFound);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 1) << "the notice waited for its button";
  }
}

TEST(OpenTextFile, WritingAsksBeforeOverwritingAndKeepsABackup) {
  struct Case {
    const char* name;
    const char* existing;  // the file already there, or nothing
    const char* asked;     // the name the caller gives
    std::string script;    // answers to the question
    bool ok;
    const char* target;  // the file that holds the new content afterwards
    const char* backup;  // the file that holds the old content, or nothing
    int files;           // in the directory afterwards, the unrelated backup included
  } cases[] = {
      {"a new file", nullptr, "NEU.SMD", "", true, "NEU.SMD", nullptr, 2},
      {"Ja replaces it", "PROG.SMD", "PROG.SMD", "wait 1\nkey Enter\n", true, "PROG.SMD",
       "PROG.BAK", 3},
      {"Nein leaves it", "PROG.SMD", "PROG.SMD", ClickBoxButton(160, 120, 2, 2), false, nullptr,
       nullptr, 3},
      {"the same file in another case", "prog.smd", "PROG.SMD", "wait 1\nkey Enter\n", true,
       "prog.smd", "prog.BAK", 3},
      {"a name without extension", "LIESMICH", "LIESMICH", "wait 1\nkey Enter\n", true, "LIESMICH",
       "LIESMICH.BAK", 3},
      // A backup saved over is its own backup: replaced, not erased before it could be kept.
      {"a backup file itself", "PROG.BAK", "PROG.BAK", "wait 1\nkey Enter\n", true, "PROG.BAK",
       nullptr, 2},
      {"a backup file in another case", "prog.bak", "PROG.BAK", "wait 1\nkey Enter\n", true,
       "prog.bak", nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree t;
    t.Put("OLD.BAK", "older backup");
    if (c.existing) {
      const std::string backup = BackupName(c.existing);
      if (strcasecmp(backup.c_str(), c.existing) != 0) t.Put(backup, "older backup");
      t.Put(c.existing, "old content");
    }
    Rig rig(c.script);
    TextFileWriter file;
    const OpenResult r = OpenTextFile(*rig.ui, rig.files(), file, t / c.asked);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.ioResult, kOk);
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 0);
    if (r.ok) {
      EXPECT_EQ(Save(file, "new content"), kOk);
    }
    if (c.target) {
      EXPECT_EQ(ReadAll(t / c.target), "new content\r\n");
    }
    if (c.backup) {
      EXPECT_EQ(ReadAll(t / c.backup), "old content");
    }
    if (c.existing && !c.ok) {
      EXPECT_EQ(ReadAll(t / c.existing), "old content");
    }
    EXPECT_EQ(ReadAll(t / "OLD.BAK"), "older backup");
    // Nothing else appeared: no scratch file, no second spelling.
    const auto count = std::distance(fs::directory_iterator(t.path()), fs::directory_iterator());
    EXPECT_EQ(count, c.files);
  }
}

TEST(OpenTextFile, AFailedWriteLeavesThePreviousFileAndItsBackup) {
  TempTree t;
  const std::string big(20000, 'x');
  struct Case {
    const char* name;
    bool diskFull;
    bool backupBlocked;
    ErrorCode code;
  } cases[] = {
      {"the disk is full", true, false, kDosDiskFull},
      {"the backup cannot be made", false, true, kDosAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Put("PROG.SMD", "old content");
    fs::remove_all(t.path() / "PROG.BAK");
    if (c.backupBlocked) {
      t.Put("PROG.BAK/keep", "a directory where the backup should go");
    } else {
      t.Put("PROG.BAK", "older backup");
    }
    Rig rig("wait 1\nkey Enter\n");
    TextFileWriter file;
    ASSERT_TRUE(OpenTextFile(*rig.ui, rig.files(), file, t / "PROG.SMD").ok);
    std::optional<FileSizeLimit> limit;
    if (c.diskFull) limit.emplace(4096);
    const ErrorCode code = Save(file, big);
    limit.reset();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(ReadAll(t / "PROG.SMD"), "old content");
    if (!c.backupBlocked) {
      EXPECT_EQ(ReadAll(t / "PROG.BAK"), "older backup");
    }
    EXPECT_TRUE(ScratchFilesIn(t.path()).empty());
  }
}

TEST(OpenTextFile, TheNewFileKeepsTheAccessRightsOfTheOld) {
  TempTree t;
  t.Put("PROG.SMD", "old");
  fs::permissions(t.path() / "PROG.SMD",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Rig rig("wait 1\nkey Enter\n");
  TextFileWriter file;
  ASSERT_TRUE(OpenTextFile(*rig.ui, rig.files(), file, t / "PROG.SMD").ok);
  ASSERT_EQ(Save(file, "new"), kOk);
  EXPECT_EQ(fs::status(t.path() / "PROG.SMD").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OpenTextFile, AFileThatCannotBeCreatedIsReported) {
  TempTree t;
  t.MakeDir("ORDNER.SMD");
  for (const std::string name : {"fehlt/PROG.SMD", "ORDNER.SMD"}) {
    SCOPED_TRACE(name);
    Rig rig;
    TextFileWriter file;
    const OpenResult r = OpenTextFile(*rig.ui, rig.files(), file, t / name, false);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.ioResult, kOk);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 1) << "the error box waited for its button";
  }
}

}  // namespace
}  // namespace zelm
