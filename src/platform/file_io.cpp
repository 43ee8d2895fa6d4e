// Reading regular files without blocking and replacing files safely (see files.h). Every
// system call is followed by AfterCall, the test hook that can end the process at that step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <random>
#include <stdexcept>

#include "platform/files.h"

namespace zelm {
namespace {

constexpr const char* kScratchPrefix = ".zelm-";
constexpr int kScratchLetters = 10;
constexpr int kNameAttempts = 100;
constexpr std::size_t kCopyChunk = 1 << 16;

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// A hidden name with no extension in the directory of `path`, unlikely to exist.
std::string UniqueName(std::string_view path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name = kScratchPrefix;
  for (int i = 0; i < kScratchLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  const std::string dir = DirectoryOf(path);
  return path.find('/') == std::string_view::npos ? name : Files::Join(dir, name);
}

// False when the memory for `size` bytes cannot be had; `bytes` is then as it was.
bool Resize(std::string& bytes, std::size_t size) {
  try {
    bytes.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace

ErrorCode Files::ReadRegularFile(std::string_view path, std::string& bytes,
                                 std::size_t maxBytes) const {
  bytes.clear();
  const std::string p(path);
  // O_NONBLOCK: opening a pipe without a writer returns at once instead of waiting for one.
  const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  AfterCall();
  if (fd < 0) {
    const int e = errno;
    return e == ENOENT ? kDosFileNotFound : FromErrno(e);
  }
  struct stat st {};
  const int statted = fstat(fd, &st);
  AfterCall();
  ErrorCode code = kOk;
  if (statted != 0) {
    code = FromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    code = kDosAccessDenied;
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    code = kDosNotEnoughMemory;
  }
  if (code == kOk && !Resize(bytes, static_cast<std::size_t>(st.st_size))) {
    code = kDosNotEnoughMemory;
  }
  if (code == kOk) {
    // A file that grows while it is read is cut at the limit rather than followed.
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) {
        if (bytes.size() >= maxBytes) break;
        if (!Resize(bytes, std::min(maxBytes, bytes.size() + kCopyChunk))) {
          code = kDosNotEnoughMemory;
          break;
        }
      }
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      AfterCall();
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        code = kDosReadError;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  close(fd);
  AfterCall();
  if (code != kOk) bytes.clear();
  return code;
}

ErrorCode Files::CreateScratch(std::string_view target, std::string& scratch, int& handle,
                               int mode) const {
  handle = -1;
  const mode_t rights = mode < 0 ? 0666 : static_cast<mode_t>(mode & 07777);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    scratch = UniqueName(target);
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, rights);
    AfterCall();
    if (fd >= 0) {
      // The rights of the file it replaces, not narrowed by the process's mask.
      if (mode >= 0) {
        fchmod(fd, rights);
        AfterCall();
      }
      handle = fd;
      scratchFiles_.push_back(scratch);
      return kOk;
    }
    if (errno != EEXIST) {
      const int e = errno;
      scratch.clear();
      return e == ENOENT ? kDosPathNotFound : FromErrno(e);
    }
  }
  scratch.clear();
  return kDosAccessDenied;
}

ErrorCode Files::WriteHandle(int handle, std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = write(handle, bytes.data(), bytes.size());
    AfterCall();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno);
    if (n == 0) return kDosDiskFull;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

ErrorCode Files::SyncAndClose(int handle) const {
  ErrorCode code = kOk;
  if (fsync(handle) != 0) code = FromErrno(errno);
  AfterCall();
  if (close(handle) != 0 && code == kOk) code = FromErrno(errno);
  AfterCall();
  return code;
}

void Files::CloseHandle(int handle) const {
  if (handle < 0) return;
  close(handle);
  AfterCall();
}

int Files::FileMode(std::string_view path) const {
  struct stat st {};
  if (stat(std::string(path).c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

namespace {

// A flushed copy of `from` under the new unique name `to`, for file systems without links.
ErrorCode CopyFile(const Files& files, const std::string& from, std::string& to) {
  std::string bytes;
  ErrorCode code = files.ReadRegularFile(from, bytes, SIZE_MAX);
  if (code != kOk) return code;
  int fd = -1;
  code = files.CreateScratch(from, to, fd, files.FileMode(from));
  if (code != kOk) return code;
  code = files.WriteHandle(fd, bytes);
  if (code != kOk) {
    files.CloseHandle(fd);
    return code;
  }
  return files.SyncAndClose(fd);
}

}  // namespace

ErrorCode Files::ReplaceFile(std::string_view scratch, std::string_view target,
                             std::string_view backup) const {
  const std::string s(scratch), t(target), b(backup);
  const auto forget = [this](const std::string& name) {
    scratchFiles_.erase(std::remove(scratchFiles_.begin(), scratchFiles_.end(), name),
                        scratchFiles_.end());
  };
  struct stat st {};
  const bool hasTarget = stat(t.c_str(), &st) == 0;
  AfterCall();
  // Renaming onto a device or a pipe would replace it: only files are replaced.
  if (hasTarget && !S_ISREG(st.st_mode)) return kDosAccessDenied;
  if (!b.empty() && b != t && hasTarget) {
    // The backup: a second name for the target, then that name moved onto the backup's.
    std::string keep;
    ErrorCode code = kDosAccessDenied;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      keep = UniqueName(t);
      const int linked = link(t.c_str(), keep.c_str());
      const int e = errno;
      AfterCall();
      if (linked == 0) {
        code = kOk;
        break;
      }
      if (e == EEXIST) continue;
      if (e == EPERM || e == EXDEV || e == EOPNOTSUPP || e == EMLINK || e == ENOSYS) {
        code = CopyFile(*this, t, keep);
        if (code != kOk && !keep.empty()) RemoveScratch(keep);
      } else {
        code = FromErrno(e);
      }
      break;
    }
    if (code != kOk) return code;
    forget(keep);
    scratchFiles_.push_back(keep);
    if (rename(keep.c_str(), b.c_str()) != 0) {
      code = FromErrno(errno);
      AfterCall();
      RemoveScratch(keep);
      return code;
    }
    AfterCall();
    forget(keep);
    // When the backup already was a link to the target (a save killed right after making it),
    // rename leaves both names: the second one goes.
    if (lstat(keep.c_str(), &st) == 0) {
      AfterCall();
      unlink(keep.c_str());
    }
    AfterCall();
  }
  if (rename(s.c_str(), t.c_str()) != 0) {
    const int e = errno;
    AfterCall();
    return e == ENOENT ? kDosPathNotFound : FromErrno(e);
  }
  AfterCall();
  forget(s);
  // The renames reach the disk with the directory.
  const int dir = open(DirectoryOf(t).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  AfterCall();
  if (dir >= 0) {
    fsync(dir);
    AfterCall();
    close(dir);
    AfterCall();
  }
  return kOk;
}

ErrorCode Files::ReplaceFileWith(std::string_view target, std::string_view bytes,
                                 std::string_view backup) const {
  std::string scratch;
  int fd = -1;
  ErrorCode code = CreateScratch(target, scratch, fd, FileMode(target));
  if (code != kOk) return code;
  code = WriteHandle(fd, bytes);
  if (code == kOk) {
    code = SyncAndClose(fd);
  } else {
    CloseHandle(fd);
  }
  if (code == kOk) code = ReplaceFile(scratch, target, backup);
  if (code != kOk) RemoveScratch(scratch);
  return code;
}

void Files::RemoveScratch(std::string_view scratch) const {
  const std::string name(scratch);
  scratchFiles_.erase(std::remove(scratchFiles_.begin(), scratchFiles_.end(), name),
                      scratchFiles_.end());
  unlink(name.c_str());
  AfterCall();
}

void Files::RemoveScratchFiles() const {
  for (const std::string& name : scratchFiles_) {
    unlink(name.c_str());
    AfterCall();
  }
  scratchFiles_.clear();
}

}  // namespace zelm
