// The file selector's entry table and list arithmetic (see file_list.h).
#include "files/file_list.h"

#include <algorithm>
#include <tuple>

#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/text_helpers.h"

namespace zelm {

// Builds the sorted entry table of a directory and computes the list's scroll positions.
// ReadFileList takes the found names through splitting, filtering, shortening and DisplayText,
// then sorts them with EntryBefore. The position functions keep no state: each takes the current
// first row and the entry count and returns the new first row.
void SplitFileName(std::string_view name, std::string& base, std::string& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    base = std::string(name);
    extension.clear();
    return;
  }
  base = std::string(name.substr(0, dot));
  extension = std::string(name.substr(dot + 1));
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ShortenForList(std::string_view utf8, std::size_t width) {
  std::string shown = Utf8ToCp437(utf8);
  if (shown.size() > width) {
    // The cut comes after the conversion, so it cannot split a multi-byte UTF-8 character. The
    // width must be at least 1; with 8, "LONGFILENAME" keeps "LONGFIL" and the mark.
    shown.resize(width - 1);
    shown += kNameCutMark;
  }
  return shown;
}

bool FilterMatches(std::string_view filter, std::string_view extension) {
  if (filter == "*" || filter == "???") return true;
  const std::string f = UpperCase(filter);
  // Only the extension is converted; the filter is compared as code page 437 already.
  const std::string e = UpperCase(Utf8ToCp437(extension));
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '*') return true;
    if (f[i] == '?') continue;
    if (i >= e.size() || f[i] != e[i]) return false;
  }
  return e.size() <= f.size();
}

std::string FilterOfMask(std::string_view mask) {
  // The first dot counts here, unlike in SplitFileName: "*.tar.gz" gives "TAR".
  const std::size_t dot = mask.find('.');
  std::string_view filter = dot == std::string_view::npos ? mask : mask.substr(dot + 1);
  if (filter.size() > kFilterChars) filter = filter.substr(0, kFilterChars);
  return UpperCase(filter);
}

std::string DisplayText(const FileEntry& entry) {
  std::string text = entry.directory ? kDirectoryPrefix : "  ";
  std::string name = entry.name;
  name.resize(kDisplayNameChars, ' ');
  std::string extension = entry.extension;
  extension.resize(kDisplayExtensionChars, ' ');
  text += name;
  text += entry.parent ? ' ' : '.';
  text += extension;
  return text;
}

bool EntryBefore(const FileEntry& a, const FileEntry& b) {
  const auto key = [](const FileEntry& e) {
    // The flags are negated because false sorts before true.
    return std::make_tuple(!e.directory, !e.parent, UpperCase(e.display));
  };
  const auto ka = key(a);
  const auto kb = key(b);
  if (ka != kb) return ka < kb;
  // Shortening can give two files the same shown text; the real name still puts them in a fixed
  // order.
  return a.realName < b.realName;
}

ErrorCode ReadFileList(const Files& files, std::string_view directory, std::string_view filter,
                       std::uint8_t attributes, std::vector<FileEntry>& entries) {
  entries.clear();
  std::vector<DirEntry> found;
  const ErrorCode code = files.FindFiles(Files::Join(directory, "*"), attributes, found);
  // Finding nothing is not an error and goes on to an empty list; on a real error the entries stay
  // cleared.
  if (code != kOk && code != kDosNoMoreFiles) return code;

  // ".." comes first so that the way up is never among the entries cut off by the limit.
  std::stable_partition(found.begin(), found.end(),
                        [](const DirEntry& e) { return e.name == ".."; });
  for (const DirEntry& e : found) {
    // The limit applies before sorting, and only to accepted entries, so in a larger directory the
    // search order decides which ones are kept.
    if (static_cast<int>(entries.size()) >= kMaxEntries) break;
    if (e.name == ".") continue;
    FileEntry entry;
    entry.realName = e.name;
    entry.attributes = e.attributes;
    // Every directory counts as one, whatever other attributes it has: a read-only or hidden
    // directory treated as a file would vanish behind the filter, or be "opened" as a file.
    entry.directory = (e.attributes & kAttrDirectory) != 0;
    entry.parent = e.name == "..";
    if (entry.parent) {
      entry.name = "..";
    } else {
      std::string base, extension;
      SplitFileName(e.name, base, extension);
      // The filter sees the full extension, not the shortened one, so "SMD" does not take a file
      // ending in ".SMDX".
      if (!entry.directory && !FilterMatches(filter, extension)) continue;
      entry.name = ShortenForList(base, kDisplayNameChars);
      entry.extension = ShortenForList(extension, kDisplayExtensionChars);
    }
    entry.display = DisplayText(entry);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), EntryBefore);
  return kOk;
}

int PageUpPosition(int position, int count) {
  if (count <= kVisibleRows) return 1;
  // With 25 entries the last position is 16: paging up from 1 wraps to 16, then goes to 6 and 1.
  if (position <= 1) return count - kVisibleRows + 1;
  return std::max(1, position - kVisibleRows);
}

int PageDownPosition(int position, int count) {
  if (count <= kVisibleRows) return 1;
  const int last = count - kVisibleRows + 1;
  if (position >= last) return 1;
  // The last page is filled rather than left short: with 25 entries the positions run 1, 11, 16
  // and back to 1.
  return std::min(last, position + kVisibleRows);
}

int EntryUpPosition(int position, int count) {
  if (count <= kVisibleRows) return 1;
  return position - 1 < 1 ? count - kVisibleRows + 1 : position - 1;
}

int EntryDownPosition(int position, int count) {
  if (count <= kVisibleRows) return 1;
  return position + 1 > count - kVisibleRows + 1 ? 1 : position + 1;
}

int DragPosition(int position, int count, int pixels) {
  if (count <= kVisibleRows) return 1;
  // The division truncates towards zero, so a drag of up to 3 pixels either way moves nothing and
  // -7 moves one entry up.
  return std::clamp(position + pixels / 4, 1, count - kVisibleRows + 1);
}

ScrollThumb ThumbFor(int position, int count, int barLength) {
  if (count <= kVisibleRows) return {0, barLength};
  ScrollThumb thumb;
  thumb.top = barLength * (position - 1) / count;
  // At least one pixel stays visible in very long lists. With 40 entries, a bar of 80 and position
  // 31, top 60 and length 20 end exactly at the bar's end.
  thumb.length = std::max(1, barLength * kVisibleRows / count);
  return thumb;
}

std::string PathFieldText(std::string_view cp437Path) {
  if (cp437Path.size() <= kPathFieldChars) return std::string(cp437Path);
  // The 5 are the three leading characters and the two dots, which leaves 24 for the end of the
  // path.
  const std::size_t tail = kPathFieldChars - 5;
  return std::string(cp437Path.substr(0, 3)) + ".." +
         std::string(cp437Path.substr(cp437Path.size() - tail));
}

std::string ParentDirectory(std::string_view directory) {
  std::string_view d = directory;
  // Without its final slash, "/a/b/" is cut to "/a/". The root "/" is left whole and so gives
  // itself.
  if (d.size() > 1 && d.back() == '/') d.remove_suffix(1);
  const std::size_t slash = d.rfind('/');
  if (slash == std::string_view::npos) return "/";
  return std::string(d.substr(0, slash + 1));
}

}  // namespace zelm
