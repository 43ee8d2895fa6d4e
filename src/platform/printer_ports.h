#pragma once
// The printer ports. LPT1..LPT4 write to a device path (by default /dev/usb/lp(n-1) when it
// exists, else /dev/lp(n-1); a setting can name another path, a plain file included); PRN hands
// the bytes to the system print spooler, `lp`, started directly (never through a shell). The
// results are the three status bits of the BIOS printer service, so the per-byte question of
// the print output works unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

inline constexpr int kPortLpt1 = 0;  // ... 3 = LPT4
inline constexpr int kPortPrn = 4;
inline constexpr int kLptCount = 4;

// BIOS printer status bits.
enum PrinterStatus : std::uint8_t {
  kPrinterTimeOut = 0x01,
  kPrinterIoError = 0x08,
  kPrinterSelected = 0x10,
  kPrinterPaperEnd = 0x20,
  kPrinterAcknowledge = 0x40,
  kPrinterNotBusy = 0x80,
};
inline constexpr std::uint8_t kPrinterReady = kPrinterSelected | kPrinterNotBusy;

struct PrinterPortConfig {
  // An empty entry takes the default device path.
  std::array<std::string, kLptCount> lptPaths{};
  // Program and arguments of the spooler for PRN; the bytes arrive on its standard input.
  std::vector<std::string> spoolCommand{"lp"};
};

// One open output channel.
class PrinterDevice {
 public:
  PrinterDevice() = default;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  ~PrinterDevice();

  // Function 1 (initialise): opens the device; the status says whether it is there.
  std::uint8_t Open(const std::string& devicePath);
  std::uint8_t OpenSpooler(const std::vector<std::string>& command);
  // Function 0 (print character). Bytes are buffered; a failed write refuses the byte and keeps
  // the buffer, so that repeating the byte retries the write.
  std::uint8_t WriteByte(std::uint8_t byte);
  // Sends what is buffered; the status of that write.
  std::uint8_t Flush();
  // Flushes (unless `discard`), closes and, for the spooler, waits for it; the final status
  // (kPrinterReady when the spooler exited with 0).
  std::uint8_t Close(bool discard = false);
  bool IsOpen() const { return fd_ >= 0; }

 private:
  std::uint8_t StatusOfError(int error) const;

  int fd_ = -1;
  int child_ = -1;  // spooler process id
  std::vector<std::uint8_t> buffer_;
};

class PrinterPorts {
 public:
  PrinterPortConfig config;

  // The device path of LPTn (port 0..3), the configured one or the default.
  std::string DevicePath(int port) const;
  // The BIOS table of port addresses: a port is present when its device path exists.
  bool PortPresent(int port) const;
  // "LPT1".."LPT4" (with or without ":"), "PRN": the port number, else -1. Case-insensitive.
  static int PortOfDeviceName(std::string_view name);
  // Opens port 0..4 on `device`; the status of the initialisation.
  std::uint8_t Open(int port, PrinterDevice& device) const;
};

}  // namespace zelm
