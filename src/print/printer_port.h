#pragma once
// PrinterPort: the lowest layer of printing. It carries the bytes of the print channel to a
// printer port of the platform, either byte by byte with the printer status checked after each
// byte (BIOS mode) or as plain device writes (DOS mode). A status that reports a fault becomes
// one of three German messages and the question " Abbruch|Wiederhole|Ignorieren"; "Abbruch" sets
// printAborted, which the print job and the field output look at after each step.
//
// A print job uses it so: when printAborted is set (at program start, after an abort and after
// output to a disk file) it calls OpenPrinterPort and OpenChannel; then it writes through the
// print channel of XPrinter, which calls Write; at the end of each job Flush.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/error_code.h"
#include "platform/printer_ports.h"

namespace zelm {

// The message box the print job hands in: (kind, text, default button, buttons) -> answer.
using PortMessageFunction = std::function<int(int kind, std::string_view text, int defaultButton,
                                              std::string_view buttons)>;

// The codes of a printer status: no code, or the run-time numbers of the three faults.
enum PrinterStatusCode : int {
  kStatusOk = 0,
  kStatusNotSelected = 151,
  kStatusPaperEnd = 159,
  kStatusTimeOut = 160,
};

// The code of one BIOS status byte: time-out 160, with paper end 159; not selected 151.
int StatusCode(std::uint8_t status);
// "Drucker nicht eingeschaltet;|..." and the others; an unknown code gives the unknown-error text.
std::string StatusMessage(int code);
// The whole box text of the question for a code.
std::string PortErrorQuestion(int code);

// A write on the DOS device that failed (device errors do not reach the user through the port).
inline constexpr ErrorCode kDeviceWriteFault = 160;

inline constexpr std::size_t kPortBufferSize = 128;

class PrinterPort {
 public:
  explicit PrinterPort(PrinterPorts& ports) : ports_(ports) {}
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Clears printAborted and ignoreError and sets the channel up for port 0..4 (LPT1..LPT4, PRN);
  // a larger number leaves it without a device. Nothing is opened yet.
  void OpenPrinterPort(int printerPort, bool useBios, PortMessageFunction messageFunction);
  // Opens the channel for writing. BIOS mode: a missing port gives code 151, else the printer is
  // initialised and its status checked, asking until the answer finishes the step; then raw
  // mode. DOS mode: opens the device; a failure leaves the channel closed (writes then fail).
  void OpenChannel();
  // Buffers the bytes; a full buffer is written. BIOS mode: 0 always (faults are answered by the
  // user); DOS mode: kDeviceWriteFault when the device refused bytes.
  ErrorCode Write(std::string_view bytes);
  // Writes what is buffered and hands it on to the device.
  ErrorCode Flush();
  // Flushes and closes the device (the spooler of PRN gets the end of its input).
  ErrorCode CloseChannel();
  // Closes the device without sending what is still buffered (program end; the print job
  // flushes at the end of every job) and marks the channel for setting up again.
  void DropChannel();
  bool ChannelOpen() const { return device_.IsOpen(); }

  // The raw mode of the printer and auxiliary handles: on this platform the device files carry
  // bytes unchanged, so raw mode is only recorded.
  void SetPrinterRawMode() { rawMode_ = true; }
  void RestorePrinterMode() { rawMode_ = false; }
  bool RawMode() const { return rawMode_; }

  int Port() const { return port_; }
  bool UseBios() const { return useBios_; }

  bool printAborted = true;
  bool ignoreError = false;
  int lastIoctlError = 0;

 private:
  // Shows the question for `code`; true when the step is to be repeated.
  bool AskUser(int code);
  void WriteBuffered();

  PrinterPorts& ports_;
  PrinterDevice device_;
  PortMessageFunction messageFunction_;
  int port_ = -1;
  bool useBios_ = true;
  bool rawMode_ = false;
  bool deviceFault_ = false;
  std::string buffer_;
};

}  // namespace zelm
