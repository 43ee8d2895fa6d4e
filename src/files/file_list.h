#pragma once
// The file selector's entry table: a directory read into at most kMaxEntries entries through
// the extension filter, each with the 14-character text the list shows, sorted directories
// first; and the arithmetic of the ten-row list (paging with wrap-around, the scroll-bar drag
// and thumb, the shortened path).
//
// Names on this system are not 8.3: the list shows at most 8 characters of the name and 3 of
// the extension, a longer part cut with the mark "»", while each entry keeps the real name it
// is opened by. Names are compared and filtered without regard to case and shown in code page
// 437 (characters it lacks as "?").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

class Files;

inline constexpr int kMaxEntries = 512;
inline constexpr int kVisibleRows = 10;
inline constexpr std::size_t kDisplayNameChars = 8;
inline constexpr std::size_t kDisplayExtensionChars = 3;
inline constexpr std::size_t kFilterChars = 3;
inline constexpr std::size_t kPathFieldChars = 29;
inline constexpr char kNameCutMark = '\xAF';              // »
inline constexpr const char* kDirectoryPrefix = "\xDF ";  // ▀ and a blank

struct FileEntry {
  std::string realName;   // as the file system spells it (UTF-8)
  std::string name;       // shown: at most 8 characters, code page 437
  std::string extension;  // shown: at most 3 characters
  std::uint8_t attributes = 0;
  bool directory = false;
  bool parent = false;  // the entry ".."
  std::string display;  // prefix, name padded to 8, dot (blank for ".."), extension padded to 3
};

// The part before and after the extension's dot: the last dot of the name, unless it is the
// first character (".profile" has no extension).
void SplitFileName(std::string_view name, std::string& base, std::string& extension);
// The name part of a path: everything after its last "/".
std::string_view FileNamePart(std::string_view path);

// A name part for the list: code page 437, at most `width` characters; a longer one keeps
// width - 1 characters followed by the cut mark.
std::string ShortenForList(std::string_view utf8, std::size_t width);

// The filter rules: "*" and "???" take every file; otherwise a "*" makes only the characters
// before it count, a "?" takes any character at its position (or the end of the extension),
// and without "*" the extension may not be longer than the filter. Without regard to case.
bool FilterMatches(std::string_view filter, std::string_view extension);
// The filter of a mask such as "*.SMD": the characters after its dot (all of it without a dot),
// at most three, in upper case.
std::string FilterOfMask(std::string_view mask);

std::string DisplayText(const FileEntry& entry);
// Directories before files, ".." first, then by the shown text without regard to case, then by
// the real name.
bool EntryBefore(const FileEntry& a, const FileEntry& b);

// Reads `directory` (ending in "/") with the directory-search attributes: ".." and every
// directory, and the files that pass the filter, at most kMaxEntries, sorted. 0 for an empty
// directory; otherwise the platform's error (3 for a path that does not exist or is no
// directory, 5 for one that cannot be read).
ErrorCode ReadFileList(const Files& files, std::string_view directory, std::string_view filter,
                       std::uint8_t attributes, std::vector<FileEntry>& entries);

// Positions are 1-based numbers of the first visible entry; with at most ten entries the
// position is always 1.
int PageUpPosition(int position, int count);
int PageDownPosition(int position, int count);
int EntryUpPosition(int position, int count);
int EntryDownPosition(int position, int count);
// A scroll-bar drag of `pixels` (down positive) moves a quarter of it, clamped.
int DragPosition(int position, int count, int pixels);

struct ScrollThumb {
  int top = 0;  // from the bar's top
  int length = 0;
};
// With more than ten entries a thumb proportional to (position - 1) / count and 10 / count of
// the bar; otherwise the whole bar.
ScrollThumb ThumbFor(int position, int count, int barLength);

// The path field's text: a path longer than 29 characters as its first 3 characters, ".." and
// its end.
std::string PathFieldText(std::string_view cp437Path);

// The parent of a directory ending in "/": cut back to and including the previous "/".
std::string ParentDirectory(std::string_view directory);

}  // namespace zelm
