#pragma once
// The DOS file services on POSIX: directory search with attributes, erase, rename, the current
// directory, path expansion, existence, and the lookup of data files by name regardless of case
// (a data file named ERROR.MSG is found as error.msg when the exact name is missing). Errors are
// the DOS numbers, passed on unchanged as ErrorCode values 1..255.
//
// Reading opens only regular files: the check is made on the opened descriptor, which is opened
// without blocking, so a named pipe, a device or a directory in place of a file is refused at
// once instead of hanging or reading without end, and a file larger than the reader's limit is
// refused before it is read.
//
// Writing replaces a file so that a crash, a kill or a power cut at any instant leaves a
// complete file under the target's name, the old one or the new one: the new content goes to a
// unique hidden scratch file in the target's directory (".zelm-" and random letters, never taken
// for a data file), is written and flushed to the disk; the backup is made without ever removing
// the target (a hard link of the target under a second unique name, or a flushed copy where the
// file system has no links, renamed onto the backup name); then the scratch file is renamed onto
// the target and the directory is flushed. Every failure removes what it created.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

// DOS error numbers as the file services report them.
enum DosError : ErrorCode {
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosNotEnoughMemory = 8,  // a file larger than its reader can hold
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,  // the current directory cannot be removed
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosWriteProtected = 19,
  kDosDiskFull = 101,  // the run-time library's "disk write error"
  kDosReadError = 100,
  kDosFileNotOpen = 103,
};

// File attribute bits of a directory entry.
enum FileAttribute : std::uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeId = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAnyFile = 0x3F,
};

struct DirEntry {
  std::string name;  // as the file system spells it
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;  // (year - 1980) << 9 | month << 5 | day
  std::uint16_t dosTime = 0;  // hour << 11 | minute << 5 | second / 2
  std::uint8_t attributes = 0;

  int Year() const { return 1980 + (dosDate >> 9); }
  int Month() const { return (dosDate >> 5) & 15; }
  int Day() const { return dosDate & 31; }
  int Hour() const { return dosTime >> 11; }
  int Minute() const { return (dosTime >> 5) & 63; }
  int Second() const { return (dosTime & 31) * 2; }
};

// DOS-style name match, without regard to case: "*" any run, "?" one character; "*.*" matches
// every name, with or without an extension.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

class Files {
 public:
  // Entries of the directory part of `pattern` whose names match its last component. Ordinary
  // files always; directories, hidden (names starting with ".") and read-only files only when
  // `attributes` asks for them. "." and ".." appear as DOS lists them, when directories are
  // asked for, except at the root. Sorted by name. kDosPathNotFound when the directory does not
  // exist, kDosNoMoreFiles (18) when nothing matched.
  ErrorCode FindFiles(std::string_view pattern, std::uint8_t attributes,
                      std::vector<DirEntry>& entries) const;
  ErrorCode Erase(std::string_view path) const;
  ErrorCode Rename(std::string_view from, std::string_view to) const;
  ErrorCode GetCurrentDir(std::string& directory) const;  // absolute, no trailing "/" but at "/"
  ErrorCode SetCurrentDir(std::string_view directory) const;
  ErrorCode MakeDir(std::string_view directory) const;
  // The absolute form of `path` relative to the current directory, "." and ".." removed
  // lexically, as DOS path expansion does. A trailing "/" is kept.
  std::string ExpandPath(std::string_view path) const;
  bool Exists(std::string_view path) const;  // a file or a directory
  bool IsDirectory(std::string_view path) const;
  // A regular file (after links), not a directory, a pipe or a device.
  bool IsRegularFile(std::string_view path) const;
  // `path` when it exists; otherwise the entry of its directory whose name equals the last
  // component without regard to case (the directory part itself is also looked up that way);
  // `path` unchanged when there is none.
  std::string FindDataFile(std::string_view path) const;

  // The whole of a regular file into `bytes`: kDosFileNotFound or kDosPathNotFound when it is
  // missing, kDosAccessDenied for a directory, a pipe or a device and when it may not be read,
  // kDosNotEnoughMemory when it holds more than maxBytes or memory for it cannot be had,
  // kDosReadError when reading fails.
  ErrorCode ReadRegularFile(std::string_view path, std::string& bytes,
                            std::size_t maxBytes = kMaxReadBytes) const;
  // The bound of the small files (settings, scripts, drivers, language definitions).
  static constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;
  // The bound of structogram files (.SMD, .NSD), which may be as large as memory allows: their
  // readers count lines in an int, and a file of at most INT_MAX bytes has no more lines.
  static constexpr std::size_t kMaxProgramFileBytes = std::size_t(INT_MAX);

  // A new scratch file for the replacement of `target`, in the same directory, opened for
  // writing; `mode` gives its access rights (before the process's mask), -1 the defaults.
  ErrorCode CreateScratch(std::string_view target, std::string& scratch, int& handle,
                          int mode = -1) const;
  // Everything of `bytes`, or the error (kDosDiskFull for a full disk or a size limit).
  ErrorCode WriteHandle(int handle, std::string_view bytes) const;
  // Flushes the file to the disk and closes it; the first error of both.
  ErrorCode SyncAndClose(int handle) const;
  void CloseHandle(int handle) const;
  // Puts `scratch` in place of `target` as described above; with a non-empty `backup` the
  // previous target (when there is one) is kept under that name, replacing an older one. A
  // target that exists and is no regular file (a directory, a pipe, a device) is refused with
  // kDosAccessDenied. On an error the target and the backup are as they were and the scratch
  // file is still there.
  ErrorCode ReplaceFile(std::string_view scratch, std::string_view target,
                        std::string_view backup) const;
  // The whole replacement in one call: `bytes` become the content of `target` (a backup as
  // above when `backup` is not empty); 0 or the error, with the target and backup untouched.
  ErrorCode ReplaceFileWith(std::string_view target, std::string_view bytes,
                            std::string_view backup = {}) const;
  // The access rights of an existing file, -1 when there is none.
  int FileMode(std::string_view path) const;
  // Removes a scratch file that is not to be put in place.
  void RemoveScratch(std::string_view scratch) const;
  // Removes the scratch files of replacements that were started and never finished or
  // abandoned (the emergency end runs it).
  void RemoveScratchFiles() const;

  // Test-only: runs after every file-system call of the reading and writing functions above, so
  // that a test can stop the process at each step of a save.
  std::function<void()> afterFileCall;

  // Directory + name joined with exactly one "/".
  static std::string Join(std::string_view directory, std::string_view name);
  // The DOS error number of an errno value.
  static ErrorCode FromErrno(int error);
  // One drive only.
  static constexpr int kDriveCount = 1;

 private:
  void AfterCall() const {
    if (afterFileCall) afterFileCall();
  }
  mutable std::vector<std::string> scratchFiles_;
};

}  // namespace zelm
