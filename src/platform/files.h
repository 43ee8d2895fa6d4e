#pragma once
// The DOS file services on POSIX: directory search with attributes, erase, rename, the current
// directory, path expansion, existence, and the lookup of data files by name regardless of case
// (a data file named ERROR.MSG is found as error.msg when the exact name is missing). Errors are
// the DOS numbers, passed on unchanged as ErrorCode values 1..255.
#include <cstdint>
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
  // `path` when it exists; otherwise the entry of its directory whose name equals the last
  // component without regard to case (the directory part itself is also looked up that way);
  // `path` unchanged when there is none.
  std::string FindDataFile(std::string_view path) const;
  // Directory + name joined with exactly one "/".
  static std::string Join(std::string_view directory, std::string_view name);
  // The DOS error number of an errno value.
  static ErrorCode FromErrno(int error);
  // One drive only.
  static constexpr int kDriveCount = 1;
};

}  // namespace zelm
