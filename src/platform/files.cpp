// DOS file services on POSIX. Names keep their case on disk; wildcard matching and the lookup
// of data files ignore it.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

namespace zelm {
namespace {

// tolower is defined only for EOF and values an unsigned char can hold, so the cast keeps bytes
// from 0x80 up from reaching it as negative numbers where char is signed.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// The size test comes first because this form of std::equal reads b for the whole length of a.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Matches greedily and remembers the latest "*" as the single place to go back to. "*.c" against
// "a.b.c": "." first meets the dot at index 1, "c" then fails on "b", so the star takes more
// characters until "." meets index 3 and "c" index 4.
bool Glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      // The star swallows one more character of the name and the rest of the pattern starts again
      // behind it. Going back to an earlier star is unnecessary, since the latest one can absorb
      // whatever that would have taken.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up here, so what is left of the pattern must have been nothing but stars:
  // "ab*" matches "ab", "ab?" does not.
  return pi == p.size();
}

// "a/b" gives "a" and "b", "/b" gives "/" and "b", and "b" gives "." and "b". A path ending in "/"
// gives an empty name, which the callers handle themselves.
void SplitPath(std::string_view path, std::string& dir, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    dir = ".";
    name = std::string(path);
  } else {
    dir = slash == 0 ? "/" : std::string(path.substr(0, slash));
    name = std::string(path.substr(slash + 1));
  }
}

void DosDateTime(time_t t, std::uint16_t& date, std::uint16_t& time) {
  tm local{};
  localtime_r(&t, &local);
  // The year has seven bits, 1980 to 2107; without the clamp an older or later year would spill
  // out of its field. 5 March 2024 packs as 44 << 9 | 3 << 5 | 5 = 22629.
  const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  date = std::uint16_t((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  time = std::uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // Glob would demand a real dot for "*.*", so names without one have to be let through here.
  if (pattern == "*.*" || pattern == "*") return true;
  // "NAME.*" also matches "NAME" without an extension, as DOS does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos && Glob(pattern.substr(0, pattern.size() - 2), name))
    return true;
  return Glob(pattern, name);
}

// ENOENT becomes "file not found" here; the methods that work on directories turn it into
// kDosPathNotFound before they call this. An errno without a case of its own still yields an
// error, not kOk.
ErrorCode Files::FromErrno(int error) {
  switch (error) {
    case 0:
      return kOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
      return kDosAccessDenied;
    case EROFS:
      return kDosWriteProtected;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EXDEV:
      return kDosNotSameDevice;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDosDiskFull;
    case EIO:
      return kDosReadError;
    case ENAMETOOLONG:
      return kDosPathNotFound;
    default:
      return kDosAccessDenied;
  }
}

// Join("a//", "/b") gives "a/b" and Join("/", "b") gives "/b". An empty directory returns the name
// as it is, including a leading "/".
std::string Files::Join(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string out(directory);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out != "/") out += '/';
  std::string_view n = name;
  while (!n.empty() && n.front() == '/') n.remove_prefix(1);
  out += n;
  return out;
}

ErrorCode Files::FindFiles(std::string_view pattern, std::uint8_t attributes,
                           std::vector<DirEntry>& entries) const {
  entries.clear();
  std::string dir, mask;
  SplitPath(pattern, dir, mask);
  // A pattern that ends in "/" names just a directory, so everything in it is listed.
  if (mask.empty()) mask = "*.*";
  const std::string realDir = FindDataFile(dir);
  DIR* d = opendir(realDir.c_str());
  if (d == nullptr)
    return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : FromErrno(errno);
  // Comparing the expanded form recognises other spellings of the root too, such as "/usr/..".
  const bool isRoot = ExpandPath(realDir) == "/";
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (!MatchesWildcard(mask, name)) continue;
    const bool dotEntry = name == "." || name == "..";
    if (dotEntry && isRoot) continue;
    struct stat st {};
    if (stat(Join(realDir, name).c_str(), &st) != 0) continue;  // dangling link
    DirEntry entry;
    entry.name = name;
    if (S_ISDIR(st.st_mode)) entry.attributes |= kAttrDirectory;
    if (!dotEntry && name[0] == '.') entry.attributes |= kAttrHidden;
    // Read-only: nobody may write it (so root sees the flag too), or we may not.
    if ((st.st_mode & 0222) == 0 || access(Join(realDir, name).c_str(), W_OK) != 0)
      entry.attributes |= kAttrReadOnly;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) entry.attributes |= kAttrSystem;
    if (S_ISREG(st.st_mode)) entry.attributes |= kAttrArchive;
    // DOS lists an entry with directory, hidden or system attributes only when they are asked
    // for; read-only and archive files are always listed.
    const std::uint8_t special = entry.attributes & (kAttrDirectory | kAttrHidden | kAttrSystem);
    // Skips an entry that has a special bit the caller did not ask for. A hidden directory has
    // 0x12; with attributes 0x10 the bit 0x02 remains and the entry is left out.
    if ((special & ~attributes) != 0) continue;
    // A size beyond 32 bits is reported as 4294967295 instead of wrapping round to a small number.
    entry.size = S_ISREG(st.st_mode) ? std::uint32_t(std::min<off_t>(st.st_size, UINT32_MAX)) : 0;
    DosDateTime(st.st_mtime, entry.dosDate, entry.dosTime);
    entries.push_back(std::move(entry));
  }
  closedir(d);
  // readdir promises no order. The comparison is by bytes, so "B" comes before "a".
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries.empty() ? kDosNoMoreFiles : kOk;
}

ErrorCode Files::Erase(std::string_view path) const {
  const std::string p(path);
  // IsDirectory follows links, so a link to a directory is refused as well.
  if (IsDirectory(p)) return kDosAccessDenied;
  return unlink(p.c_str()) == 0 ? kOk : FromErrno(errno);
}

ErrorCode Files::Rename(std::string_view from, std::string_view to) const {
  const std::string f(from), t(to);
  if (!Exists(f)) return kDosFileNotFound;
  // DOS refuses to rename onto an existing name; rename() would replace it silently.
  if (Exists(t)) return kDosAccessDenied;
  return std::rename(f.c_str(), t.c_str()) == 0 ? kOk : FromErrno(errno);
}

ErrorCode Files::GetCurrentDir(std::string& directory) const {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return FromErrno(errno);
  directory = buf;
  return kOk;
}

ErrorCode Files::SetCurrentDir(std::string_view directory) const {
  const std::string d(directory);
  if (chdir(d.c_str()) == 0) return kOk;
  return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : FromErrno(errno);
}

ErrorCode Files::MakeDir(std::string_view directory) const {
  const std::string d(directory);
  if (mkdir(d.c_str(), 0777) == 0) return kOk;
  // For mkdir ENOENT means that a parent is missing. A name that already exists goes through
  // FromErrno and comes back as kDosAccessDenied.
  return errno == ENOENT ? kDosPathNotFound : FromErrno(errno);
}

std::string Files::ExpandPath(std::string_view path) const {
  std::string full;
  if (!path.empty() && path.front() == '/') {
    full = std::string(path);
  } else {
    std::string cwd;
    if (GetCurrentDir(cwd) != kOk) cwd = "/";
    full = path.empty() ? cwd : Join(cwd, path);
  }
  const bool trailing = full.size() > 1 && full.back() == '/';
  std::vector<std::string> parts;
  std::size_t i = 0;
  // The loop also runs with i equal to the size, which yields one empty part after a trailing "/"
  // that is then dropped. With "/home/u" current, "../x/" becomes "/home/u/../x/", leaves the
  // parts "home" and "x", and returns "/home/x/".
  while (i <= full.size()) {
    std::size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    const std::string part = full.substr(i, j - i);
    if (part == "..") {
      // At the root ".." has nothing to remove and is ignored, so "/../a" is "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  if (out.empty()) return "/";
  if (trailing) out += '/';
  return out;
}

bool Files::Exists(std::string_view path) const {
  struct stat st {};
  return stat(std::string(path).c_str(), &st) == 0;
}

bool Files::IsDirectory(std::string_view path) const {
  struct stat st {};
  return stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::IsRegularFile(std::string_view path) const {
  struct stat st {};
  return stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Files::FindDataFile(std::string_view path) const {
  if (path.empty() || Exists(path)) return std::string(path);
  std::string dir, name;
  SplitPath(path, dir, name);
  if (name.empty()) return std::string(path);
  // The directory is resolved first, one component per recursive call; "." and "/" end the
  // recursion. "Data/ERROR.MSG" thus finds "data" in "." and then "error.msg" in "data".
  const std::string realDir = dir == "." || dir == "/" ? dir : FindDataFile(dir);
  DIR* d = opendir(realDir.c_str());
  if (d == nullptr) return std::string(path);
  std::string found;
  while (dirent* e = readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      // Prefer the first in name order when several spellings exist, so the result is stable.
      if (found.empty() || std::string_view(e->d_name) < found) found = e->d_name;
    }
  }
  closedir(d);
  if (found.empty()) return std::string(path);
  // A bare name comes back bare, "error.msg" and not "./error.msg"; "./" is kept when the caller
  // wrote it.
  if (realDir == "." && path.substr(0, 2) != "./") return found;
  return Join(realDir, found);
}

}  // namespace zelm
