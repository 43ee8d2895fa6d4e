// Error boxes and the error-exit handler (see error_report.h).
#include "ui/error_report.h"

#include <ostream>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "ui/error_text.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

constexpr std::size_t kLabelLimit = 80;
constexpr std::size_t kTextLimit = 80;
constexpr std::size_t kDosTextLimit = 120;
constexpr const char* kNoFaultAddress = "0000:0000";
constexpr const char* kPressKey = "<<< TASTE >>>";
constexpr int kExitForeground = 15;
constexpr int kExitBackground = 12;
// Text attributes of the exit message: 0xCF (blinking bright white on red) on a colour screen,
// 0x01 (underlined) on a monochrome one, as terminal escapes.
constexpr const char* kColourAttribute = "\x1b[5;1;37;41m";
constexpr const char* kMonoAttribute = "\x1b[4m";
constexpr const char* kNormalAttribute = "\x1b[0m";

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Waits for one key (an extended key counts as one), at most the record's time.
void WaitForExitKey(Ui& ui) {
  Platform& p = ui.platform;
  const std::uint32_t t0 = p.clock.Ticks();
  while (!p.keyboard.KeyWaiting()) {
    if (p.clock.Ticks() - t0 > ui.exitRecord.keyWaitTicks) return;
    p.Idle();
  }
  p.keyboard.ReadKey();
}

}  // namespace

std::string ErrorBoxText(const Ui& ui, ErrorCode code) {
  const std::string label = Cut(OriginLabel(code), kLabelLimit);
  const std::string text = Cut(ErrorText(ui.programDirectory, code), kTextLimit);
  return "*********** FEHLER ***********||" + label + "|" + text;
}

std::string DosErrorBoxText(const Ui& ui, ErrorCode code) {
  const std::string text = Cut(ErrorText(ui.programDirectory, code), kDosTextLimit);
  return Cut("  *********************|       DOS-Fehler|  *********************||" + text + " !",
             kDosTextLimit);
}

void ReportError(Ui& ui, ErrorCode code) { ShowNotice(ui, ErrorBoxText(ui, code)); }

void ReportLastError(Ui& ui) {
  if (ui.lastError == kOk) return;
  const ErrorCode code = ui.lastError;
  ui.lastError = kOk;
  ReportError(ui, code);
}

int DosErrorBox(Ui& ui, ErrorCode code) {
  MessageBox(ui, 2, DosErrorBoxText(ui, code), 1, kOkButton);
  return 0;
}

void ErrorExitHandler(Ui& ui, ExitInfo& info) {
  ExitRecord& record = ui.exitRecord;
  if (!record.textStored) {
    record.number = info.exitCode >= 256 ? info.exitCode : (info.exitCode & 0xFF);
    record.text = Cut(ErrorText(ui.programDirectory, record.number), kTextLimit);
    // No fault address can be had here: an explicit halt and a fault both show zeros.
    record.faultAddress = kNoFaultAddress;
    record.textStored = true;
  }
  if (record.number == 0) return;

  const std::string line = "Fehler " + std::to_string(record.number) + ": " + record.text +
                           " bei " + record.faultAddress;
  Platform& p = ui.platform;
  Graphics& g = p.graphics;
  if (g.IsOpen()) {
    HidePointer(ui);
    SetOutputViewPort(ui, 0, 0, g.GetMaxX(), g.GetMaxY(), true);
    // The graphics layer's text has no background of its own; paint it under the lines.
    if (ui.output.mode == kOutputGraphicsLayer) {
      g.SetFillStyle(kSolidFill, kExitBackground);
      g.Bar(0, 112, static_cast<int>(line.size()) * 8 - 1, 119);
      g.Bar(0, 122, static_cast<int>(std::string(kPressKey).size()) * 8 - 1, 129);
    }
    SetDrawColor(ui, kExitForeground);
    SetTextBackground(ui, kExitBackground);
    SetCharTextStyle(ui, kDefaultFont, kHorizDir, 1);
    DrawCharText(ui, 0, 112, line);
    DrawCharText(ui, 0, 122, kPressKey);
    p.Present();
    WaitForExitKey(ui);
    g.CloseGraph();
  }
  std::ostream& out = *ui.textScreen;
  out << (ui.colourDisplay ? kColourAttribute : kMonoAttribute) << '\n'
      << Cp437ToUtf8(line) << '\n'
      << kPressKey << kNormalAttribute << '\n';
  out.flush();
  WaitForExitKey(ui);
}

ExitChain::Mark InstallErrorHandling(Ui& ui) {
  ui.exitRecord.textStored = false;
  ui.exitRecord.number = 0;
  ui.exitRecord.text.clear();
  ui.exitRecord.faultAddress.clear();
  return ui.platform.exitChain.PutInFront([&ui](ExitInfo& info) { ErrorExitHandler(ui, info); });
}

}  // namespace zelm
