// Printer ports: device paths, names, output to a file that stands in for the printer, and PRN
// through a spooler program.
#include "platform/printer_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelm {
namespace {

namespace fs = std::filesystem;

// Checks how printer ports are named, found, opened and written, without a real printer.
// PrinterPorts turns a port number into a device path or spooler command and opens a
// PrinterDevice, which takes single bytes and reports status bits. Output is buffered, so an error
// may show only on a later write or on Close, and files are read back after Close.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id and the name keep files of parallel runs and of different tests apart.
fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("zelm_lpt_" + std::to_string(getpid()) + "_" + name);
}

TEST(PrinterPorts, DeviceNamesAndDefaultPaths) {
  // Ports count from zero, so LPT4 is 3; case and a trailing colon do not matter, and -1 means no
  // printer port.
  struct Case {
    const char* name;
    int port;
  } cases[] = {{"LPT1", 0},  {"lpt2:", 1}, {"LPT4", 3},  {"PRN", kPortPrn}, {"prn:", kPortPrn},
               {"LPT5", -1}, {"LPT", -1},  {"COM1", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(PrinterPorts::PortOfDeviceName(c.name), c.port) << c.name;
  PrinterPorts ports;
  for (int n = 0; n < kLptCount; ++n) {
    const std::string path = ports.DevicePath(n);
    const std::string usb = "/dev/usb/lp" + std::to_string(n);
    EXPECT_TRUE(path == usb || path == "/dev/lp" + std::to_string(n)) << path;
    // The plain parallel path is the fallback, allowed only when the USB device is absent.
    if (path != usb) {
      EXPECT_FALSE(fs::exists(usb));
    }
  }
  EXPECT_EQ(ports.DevicePath(4), "") << "PRN has no device path";
  ports.config.lptPaths[1] = "/somewhere/printer.out";
  EXPECT_EQ(ports.DevicePath(1), "/somewhere/printer.out");
}

TEST(PrinterPorts, ConfiguredFileReceivesTheBytes) {
  const fs::path out = TempPath("out.prn");
  fs::remove(out);
  PrinterPorts ports;
  ports.config.lptPaths[0] = out.string();
  // The file was just removed, so a configured path counts as present before the file exists.
  EXPECT_TRUE(ports.PortPresent(0));
  PrinterDevice device;
  ASSERT_EQ(ports.Open(0, device), kPrinterReady);
  std::string expected;
  for (int i = 0; i < 10000; ++i) {  // more than the buffer holds
    // 31 is odd, so any 256 bytes in a row hold every byte value once, control codes included.
    const auto b = std::uint8_t(i * 31);
    ASSERT_EQ(device.WriteByte(b), kPrinterReady);
    expected.push_back(char(b));
  }
  EXPECT_EQ(device.Close(), kPrinterReady);
  EXPECT_EQ(ReadAll(out), expected);
  fs::remove(out);
}

TEST(PrinterPorts, MissingPortReportsNotSelected) {
  PrinterPorts ports;
  ports.config.lptPaths[2] = "/dev/zelm-no-such-printer";
  EXPECT_FALSE(ports.PortPresent(2));
  PrinterDevice device;
  const std::uint8_t status = ports.Open(2, device);
  EXPECT_EQ(status & kPrinterSelected, 0) << "the printer-off message";
  EXPECT_EQ(status & kPrinterTimeOut, 0);
  EXPECT_FALSE(device.IsOpen());
  // Writing to a device that never opened returns 0, with no status bit set.
  EXPECT_EQ(device.WriteByte('x'), 0);
}

TEST(PrinterPorts, FullDeviceReportsPaperEnd) {
  PrinterDevice device;
  // On Linux /dev/full opens normally but fails writes with "no space left", which stands for an
  // empty paper tray.
  ASSERT_EQ(device.Open("/dev/full"), kPrinterReady);
  std::uint8_t status = kPrinterReady;
  // The first bytes only fill the buffer, so the loop runs until a flush meets the error.
  for (int i = 0; i < 5000 && status == kPrinterReady; ++i) status = device.WriteByte('x');
  EXPECT_EQ(status, kPrinterTimeOut | kPrinterPaperEnd | kPrinterSelected);
  EXPECT_NE(device.WriteByte('x'), kPrinterReady) << "repeating the byte retries the write";
}

TEST(PrinterPorts, PrnGoesThroughTheSpoolerWithoutAShell) {
  const fs::path out = TempPath("spool.out");
  fs::remove(out);
  PrinterPorts ports;
  // dd stands in for lp: it copies its standard input to the file. The file name carries shell
  // characters that must arrive unchanged, because no shell is involved.
  const fs::path odd = TempPath("a;b $(x).out");
  ports.config.spoolCommand = {"dd", "of=" + odd.string(), "status=none"};
  PrinterDevice device;
  ASSERT_EQ(ports.Open(kPortPrn, device), kPrinterReady);
  for (char c : std::string("page\f")) device.WriteByte(std::uint8_t(c));
  // Close has to wait for the spooler to end, or the file could still be incomplete when read
  // below.
  EXPECT_EQ(device.Close(), kPrinterReady);
  EXPECT_EQ(ReadAll(odd), "page\f");
  fs::remove(odd);

  // This program starts but exits with an error, so the failure can only show at Close. The
  // missing program below is reported by Open already.
  ports.config.spoolCommand = {"false"};
  ASSERT_EQ(ports.Open(kPortPrn, device), kPrinterReady);
  EXPECT_NE(device.Close(), kPrinterReady) << "a failing spooler is reported";
  ports.config.spoolCommand = {"zelm-no-such-spooler"};
  EXPECT_EQ(ports.Open(kPortPrn, device) & kPrinterSelected, 0);
}

}  // namespace
}  // namespace zelm
