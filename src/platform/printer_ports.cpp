// Printer ports on Linux: LPTn is a device file (or any path the settings name), PRN the
// standard input of the spooler. The BIOS status bits are derived from the outcome of each open
// and write.
#include "platform/printer_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

extern char** environ;

namespace zelm {
namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr int kWriteTimeoutMs = 5000;

bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Writes all of `data`, waiting at most kWriteTimeoutMs for a device that does not take bytes.
// Returns 0 or the errno of the failure (ETIMEDOUT for the time-out). SIGPIPE from a spooler that
// went away is held back and dropped; EPIPE reports it.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::size_t& written) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  int result = 0;
  written = 0;
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n > 0) {
      written += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      const int r = poll(&p, 1, kWriteTimeoutMs);
      if (r > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      result = r == 0 ? ETIMEDOUT : EIO;
      break;
    }
    result = n < 0 ? errno : EIO;
    break;
  }
  if (result == EPIPE) {
    timespec zero{0, 0};
    sigtimedwait(&block, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace

PrinterDevice::~PrinterDevice() { Close(true); }

std::uint8_t PrinterDevice::StatusOfError(int error) const {
  switch (error) {
    case 0:
      return kPrinterReady;
    case ENOSPC:
      return kPrinterTimeOut | kPrinterPaperEnd | kPrinterSelected;
    case ENODEV:
    case ENXIO:
    case ENOENT:
      return 0;  // the printer went away: not selected
    default:
      return kPrinterTimeOut | kPrinterIoError | kPrinterSelected;
  }
}

std::uint8_t PrinterDevice::Open(const std::string& devicePath) {
  Close(true);
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  // A path outside /dev is a file that stands in for the printer: created when missing.
  if (devicePath.rfind("/dev/", 0) != 0)
    flags |= O_CREAT | O_APPEND;
  else
    flags |= O_NONBLOCK;
  fd_ = open(devicePath.c_str(), flags, 0666);
  return fd_ >= 0 ? kPrinterReady : std::uint8_t(0);
}

std::uint8_t PrinterDevice::OpenSpooler(const std::vector<std::string>& command) {
  Close(true);
  if (command.empty()) return 0;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return 0;
  }
  fd_ = fds[1];
  child_ = pid;
  return kPrinterReady;
}

std::uint8_t PrinterDevice::Flush() {
  if (fd_ < 0) return 0;
  if (buffer_.empty()) return kPrinterReady;
  std::size_t written = 0;
  const int error = WriteAll(fd_, buffer_.data(), buffer_.size(), written);
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(written));
  return StatusOfError(error);
}

std::uint8_t PrinterDevice::WriteByte(std::uint8_t byte) {
  if (fd_ < 0) return 0;
  if (buffer_.size() >= kBufferSize) {
    const std::uint8_t status = Flush();
    if (status != kPrinterReady) return status;  // the byte is refused; repeating retries
  }
  buffer_.push_back(byte);
  return kPrinterReady;
}

std::uint8_t PrinterDevice::Close(bool discard) {
  if (fd_ < 0) return 0;
  std::uint8_t status = discard ? kPrinterReady : Flush();
  close(fd_);
  fd_ = -1;
  buffer_.clear();
  if (child_ > 0) {
    int wstatus = 0;
    while (waitpid(child_, &wstatus, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
    if (!ok && status == kPrinterReady)
      status = kPrinterTimeOut | kPrinterIoError | kPrinterSelected;
    child_ = -1;
  }
  return status;
}

std::string PrinterPorts::DevicePath(int port) const {
  if (port < 0 || port >= kLptCount) return {};
  if (!config.lptPaths[port].empty()) return config.lptPaths[port];
  const std::string usb = "/dev/usb/lp" + std::to_string(port);
  if (PathExists(usb)) return usb;
  return "/dev/lp" + std::to_string(port);
}

bool PrinterPorts::PortPresent(int port) const {
  if (port == kPortPrn) return true;
  const std::string path = DevicePath(port);
  if (path.empty()) return false;
  // A configured plain file stands in for a printer and is created at open.
  if (!config.lptPaths[port].empty() && path.rfind("/dev/", 0) != 0) return true;
  return PathExists(path);
}

int PrinterPorts::PortOfDeviceName(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  std::string upper;
  for (char c : name) upper.push_back(char(std::toupper(static_cast<unsigned char>(c))));
  if (upper == "PRN") return kPortPrn;
  if (upper.size() == 4 && upper.compare(0, 3, "LPT") == 0 && upper[3] >= '1' && upper[3] <= '4')
    return upper[3] - '1';
  return -1;
}

std::uint8_t PrinterPorts::Open(int port, PrinterDevice& device) const {
  if (port == kPortPrn) return device.OpenSpooler(config.spoolCommand);
  if (!PortPresent(port)) return 0;
  return device.Open(DevicePath(port));
}

}  // namespace zelm
