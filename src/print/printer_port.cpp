// The printer port layer (see printer_port.h).
#include "print/printer_port.h"

#include <algorithm>

namespace zelm {

// Carries the bytes of a print job through a small buffer to the printer device. Write fills the
// buffer, WriteBuffered empties it into the device, and Flush and CloseChannel push out the
// remainder. In BIOS mode StatusCode turns a device status into a code, and AskUser turns the
// user's answer into a repeat or an end of the step; in DOS mode a refused byte is kept in
// deviceFault_ and returned as an error. OpenPrinterPort must run before OpenChannel, which relies
// on the port and mode stored there.
int StatusCode(std::uint8_t status) {
  int code = kStatusOk;
  if (status & kPrinterTimeOut) {
    code = kStatusTimeOut;
    if (status & kPrinterPaperEnd) code = kStatusPaperEnd;
  }
  if (!(status & kPrinterSelected)) code = kStatusNotSelected;
  return code;
}

std::string StatusMessage(int code) {
  switch (code) {
    case kStatusNotSelected:
      return "Drucker nicht eingeschaltet;|nicht angeschlossen oder nicht|selektiert; d.h. "
             "ON-LINE?";
    case kStatusPaperEnd:
      return "Kein Papier - bitte einlegen!|";
    case kStatusTimeOut:
      return "Wartezeit \x81"
             "berschritten und|keine Reaktion!|";
    default:
      return "!!!Unbekannter Druckerfehler!!!|";
  }
}

std::string PortErrorQuestion(int code) {
  return "    Fehler bei der Ausgabe :|" + StatusMessage(code) +
         "|Ignoriere=Nur f\x81r diesen Fehler|Abbruch  =F\x81r gesamten Ausdruck";
}

void PrinterPort::OpenPrinterPort(int printerPort, bool useBios,
                                  PortMessageFunction messageFunction) {
  printAborted = false;
  ignoreError = false;
  messageFunction_ = std::move(messageFunction);
  device_.Close(true);
  buffer_.clear();
  deviceFault_ = false;
  // Numbers outside 0..kPortPrn become -1, which OpenChannel takes as having no device to open.
  port_ = printerPort >= 0 && printerPort <= kPortPrn ? printerPort : -1;
  useBios_ = useBios;
}

// After a false result callers read printAborted to tell the cases apart: still set after
// "Abbruch", cleared after "Ignorieren". Without a message function a fault counts as an abort.
bool PrinterPort::AskUser(int code) {
  printAborted = true;
  if (!messageFunction_) {
    ignoreError = false;
    return false;
  }
  const int answer =
      messageFunction_(2, PortErrorQuestion(code), 2, " Abbruch|Wiederhole|Ignorieren");
  switch (answer) {
    case 1:
      printAborted = true;
      ignoreError = false;
      return false;
    case 2:
      printAborted = false;
      ignoreError = false;
      return true;
    case 3:
      printAborted = false;
      ignoreError = true;
      return false;
    default:
      return true;
  }
}

void PrinterPort::OpenChannel() {
  buffer_.clear();
  deviceFault_ = false;
  if (port_ < 0) {
    if (useBios_) AskUser(kStatusNotSelected);
    SetPrinterRawMode();
    return;
  }
  if (!useBios_) {
    ports_.Open(port_, device_);
    SetPrinterRawMode();
    return;
  }
  for (;;) {
    int code = kStatusNotSelected;
    if (ports_.PortPresent(port_)) code = StatusCode(ports_.Open(port_, device_));
    if (code == kStatusOk || !AskUser(code)) break;
  }
  SetPrinterRawMode();
}

void PrinterPort::WriteBuffered() {
  if (!useBios_) {
    for (char c : buffer_) {
      // The first refused byte ends the loop and the rest of the buffer is dropped.
      if (!device_.IsOpen() || device_.WriteByte(static_cast<std::uint8_t>(c)) != kPrinterReady) {
        deviceFault_ = true;
        break;
      }
    }
    buffer_.clear();
    return;
  }
  if (printAborted) {
    buffer_.clear();
    return;
  }
  // A byte is sent again as long as the user asks for it; ignoring gives up that one byte and goes
  // on, aborting drops the rest.
  for (char c : buffer_) {
    for (;;) {
      const int code = StatusCode(device_.WriteByte(static_cast<std::uint8_t>(c)));
      if (code == kStatusOk || !AskUser(code)) break;
    }
    if (printAborted) break;
  }
  buffer_.clear();
}

ErrorCode PrinterPort::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // 300 bytes into an empty buffer go out as 128 and 128, with 44 left waiting. WriteBuffered
    // leaves the buffer empty on every path, so n is at least 1 and the loop ends.
    const std::size_t n = std::min(bytes.size(), kPortBufferSize - buffer_.size());
    buffer_.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    if (buffer_.size() >= kPortBufferSize) WriteBuffered();
  }
  if (deviceFault_) {
    deviceFault_ = false;
    return kDeviceWriteFault;
  }
  return kOk;
}

ErrorCode PrinterPort::Flush() {
  WriteBuffered();
  if (useBios_) {
    // The device holds bytes of its own; a refusal there is asked about like a refused byte.
    while (!printAborted && device_.IsOpen()) {
      const int code = StatusCode(device_.Flush());
      if (code == kStatusOk || !AskUser(code)) break;
    }
    return kOk;
  }
  const bool fault = deviceFault_ || !device_.IsOpen() || device_.Flush() != kPrinterReady;
  deviceFault_ = false;
  return fault ? kDeviceWriteFault : kOk;
}

void PrinterPort::DropChannel() {
  buffer_.clear();
  device_.Close(true);
  printAborted = true;
}

ErrorCode PrinterPort::CloseChannel() {
  const ErrorCode flushed = Flush();
  const std::uint8_t status = device_.Close(printAborted && useBios_);
  // The flush error comes first, but the device is closed by then in either case.
  if (flushed != kOk) return flushed;
  if (!useBios_ && status != kPrinterReady && status != 0) return kDeviceWriteFault;
  return kOk;
}

}  // namespace zelm
