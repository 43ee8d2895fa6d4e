// PRN goes to the system spooler: a private cupsd in a scratch directory with one raw queue
// whose device is a plain file (through the parallel backend, which writes to any path). The
// bytes printed through the port layer must arrive in that file unchanged. Skipped only when
// cupsd cannot be started; the daemon is always stopped at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "print/printer_port.h"
#include "print_world.h"

// Prints through a private CUPS daemon and compares what comes out with what went in. PrivateCups
// writes the configuration, starts cupsd and waits for its socket; lpadmin then adds the queue,
// and PrinterPort sends the bytes to lp through that socket. The daemon works in its own time, so
// both its start and the arrival of the output are polled with a time limit.
extern char** environ;

namespace zelm {
namespace {

using testing::ReadAll;
using testing::ScratchDir;
using testing::WriteAll;

// Looks in fixed directories because the sbin ones are often not in a user's PATH.
bool Found(const char* tool) {
  for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
    if (access((std::string(dir) + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// Waits for `done` for at most `seconds`; polls, since the daemon works on its own.
template <typename Done>
bool WaitFor(Done done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The condition is tested before the deadline, so it runs at least once even with a limit of
  // zero.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Owns one cupsd process: the constructor starts it and the destructor stops and reaps it. Check
// running() before use, since a failed start is not thrown or reported otherwise.
class PrivateCups {
 public:
  explicit PrivateCups(const ScratchDir& dir) : root_(dir / "cups"), socket_(dir / "cups.sock") {
    // The empty entry creates the root directory itself.
    for (const char* sub : {"", "/spool", "/cache", "/state", "/log", "/tmp"})
      std::filesystem::create_directories(root_ + sub);
    // Listening on a socket in the scratch directory keeps this daemon apart from a system one.
    WriteAll(root_ + "/cupsd.conf", "Listen " + socket_ +
                                        "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                        "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                        "  Allow all\n</Location>\n<Policy default>\n"
                                        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    WriteAll(root_ + "/cups-files.conf",
             "ServerRoot " + root_ + "\nRequestRoot " + root_ + "/spool\nCacheDir " + root_ +
                 "/cache\nStateDir " + root_ + "/state\nTempDir " + root_ + "/tmp\nAccessLog " +
                 root_ + "/log/access_log\nErrorLog " + root_ + "/log/error_log\nPageLog " + root_ +
                 "/log/page_log\n");
    const std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
    // The -f option keeps cupsd in the foreground, so pid_ stays the daemon itself and can be
    // watched and signalled.
    std::vector<std::string> args{"cupsd", "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The search goes through PATH. On failure pid_ is set back to -1, so the destructor sends no
    // signal.
    if (posix_spawnp(&pid_, "cupsd", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    if (pid_ > 0) {
      struct stat st {};
      running_ = WaitFor([&] { return stat(socket_.c_str(), &st) == 0 && Alive(); }, 10);
    }
  }
  ~PrivateCups() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // The daemon gets ten seconds to end by itself before it is killed; the waitpid calls also
    // keep it from staying a zombie.
    if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  bool running() const { return running_; }
  const std::string& socket() const { return socket_; }
  std::string log() const { return ReadAll(root_ + "/log/error_log"); }

 private:
  // With WNOHANG, waitpid returns 0 at once while the child runs; its pid or -1 means it has gone.
  bool Alive() { return waitpid(pid_, nullptr, WNOHANG) == 0; }

  std::string root_;
  std::string socket_;
  pid_t pid_ = -1;
  bool running_ = false;
};

TEST(CupsTest, PrnBytesReachTheQueueUnchanged) {
  if (!Found("cupsd") || !Found("lpadmin") || !Found("lp")) GTEST_SKIP() << "CUPS is not installed";
  ScratchDir dir;
  // Declared after dir, so it is destroyed first and the daemon stops while the scratch directory
  // object still exists.
  PrivateCups cups(dir);
  if (!cups.running()) GTEST_SKIP() << "cupsd cannot be started here";

  // The device file: the backend runs as another user, so the file is open to everyone.
  const std::filesystem::path outDir = dir.path() / "out";
  std::filesystem::create_directories(outDir);
  std::filesystem::permissions(outDir, std::filesystem::perms::all);
  const std::string device = (outDir / "printer.out").string();
  // The file must exist before the wait below, because file_size throws for a missing one.
  WriteAll(device, "");
  std::filesystem::permissions(
      device, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_write);
  // This command does go through a shell, hence the quotes around the paths. After -p, the -E
  // option enables the queue and lets it accept jobs.
  const std::string admin =
      "lpadmin -h '" + cups.socket() + "' -p zelm -E -v 'parallel:" + device + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(admin.c_str()), 0) << cups.log();

  PrinterPorts ports;
  ports.config.spoolCommand = {"lp", "-s", "-h", cups.socket(), "-d", "zelm", "-o", "raw"};
  PrinterPort port(ports);
  std::vector<std::string> asked;
  // The callback records any question put to the user; the test expects none.
  port.OpenPrinterPort(kPortPrn, true, [&](int, std::string_view text, int, std::string_view) {
    asked.emplace_back(text);
    return 1;
  });
  port.OpenChannel();
  ASSERT_FALSE(port.printAborted);
  std::string bytes = "\x1B@";
  // Each round holds all 256 values, starting one higher than the last, so a lost or repeated
  // block shows up. With the three bytes around them this makes 64 * 256 + 3 = 16387.
  for (int round = 0; round < 64; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(char((b + round) & 0xFF));
  bytes += "\f";
  EXPECT_EQ(port.Write(bytes), kOk);
  EXPECT_EQ(port.CloseChannel(), kOk);
  EXPECT_TRUE(asked.empty());

  // A successful close means lp took the job, not that it is printed. Using >= also ends the wait
  // on surplus bytes, which the comparison then catches.
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::file_size(device) >= bytes.size(); }, 20))
      << cups.log();
  // EXPECT_TRUE keeps thousands of binary bytes out of the failure message.
  EXPECT_TRUE(ReadAll(device) == bytes) << std::filesystem::file_size(device) << " bytes";
}

}  // namespace
}  // namespace zelm
