// Reading and writing the configuration files (see config_files.h).
#include "settings/config_files.h"

#include "files/open_text_file.h"
#include "files/smd_input.h"
#include "platform/files.h"
#include "settings/config_codec.h"
#include "settings/settings_context.h"
#include "ui/error_report.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Gives false for a missing file, a directory or a failed read, and reports none of them. Both
// loaders return before decoding in that case, so the settings keep their values.
bool ReadConfigFile(const SettingsContext& ctx, const std::string& path, std::string& bytes) {
  const std::string real = ctx.files.FindDataFile(path);
  if (!ctx.files.Exists(real) || ctx.files.IsDirectory(real)) return false;
  return ReadFileBytes(real, bytes) == kOk;
}

ErrorCode WriteConfigFile(SettingsContext& ctx, const std::string& path, const std::string& bytes) {
  SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
  TextFileWriter file;
  ErrorCode code = kOk;
  // The two failure paths differ in who reports: an opening error has already been shown, so only
  // its code is passed on, while write and close errors are reported once below.
  const OpenResult opened = OpenTextFile(ctx.ui, ctx.files, file, path, false);
  if (!opened.ok) {
    code = opened.ioResult;  // already reported
  } else {
    code = file.Write(bytes);
    // The file is closed even after a failed write, and the earlier error wins: a write error is
    // kept, and a close error counts only when the write succeeded.
    const ErrorCode closed = file.Close();
    if (code == kOk) code = closed;
    if (code != kOk) ReportError(ctx.ui, code);
  }
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  return code;
}

}  // namespace

std::string SystemConfigPath(const SettingsContext& ctx) {
  // The name follows colourDisplay, while LoadSystemConfig decodes by monochromeScreen, so both
  // flags must be set before loading.
  return Files::Join(ctx.startDirectory, ctx.colourDisplay ? kColourSystemFile : kMonoSystemFile);
}

std::string PrinterConfigPath(const SettingsContext& ctx) {
  return Files::Join(ctx.startDirectory, ctx.colourDisplay ? kColourPrinterFile : kMonoPrinterFile);
}

// Copies in one direction only. Whoever changes the records must call this again before the user
// interface follows, as the hardware dialog does after each action.
void ApplyUiSettings(Ui& ui, const SystemSettings& system, const HardwareSettings& hardware) {
  ui.pointer.t1 = hardware.clickTime;
  ui.pointer.t2 = hardware.pressTime;
  ui.pointer.beepOnMiss = hardware.outsideBeep;
  ui.feedback.errorBeep = hardware.errorBeep;
  ui.feedback.warningTones = hardware.warningTones;
  ui.feedback.extraHelp = system.extraHelp;
  SetTabWidth(ui.tabs, system.tabWidth);
  SetMonoBoxColours(ui, hardware.monoBoxColours);
}

bool LoadSystemConfig(SettingsContext& ctx) {
  std::string bytes;
  if (!ReadConfigFile(ctx, SystemConfigPath(ctx), bytes)) return false;
  // The number of decoded fields is not looked at, so a short file also counts as loaded. The
  // records must hold usable values beforehand, because fields beyond its end keep them.
  DecodeSystemConfig(bytes, {ctx.system, ctx.hardware, ctx.defaults}, ctx.monochromeScreen);
  ApplyUiSettings(ctx.ui, ctx.system, ctx.hardware);
  return true;
}

ErrorCode SaveSystemConfig(SettingsContext& ctx) {
  ErrorCode code = WriteConfigFile(ctx, SystemConfigPath(ctx),
                                   EncodeSystemConfig(ctx.system, ctx.hardware, ctx.defaults));
  // The INI hook runs even when the configuration file could not be written, and its error is
  // returned only if there was no earlier one. The hourglass is set again because WriteConfigFile
  // ended with the arrow.
  if (ctx.hooks.writeIniFile) {
    SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
    const ErrorCode ini = ctx.hooks.writeIniFile();
    SetPointerShape(ctx.ui, PointerShapeId::kArrow);
    if (code == kOk) code = ini;
  }
  return code;
}

bool LoadPrinterConfig(SettingsContext& ctx) {
  std::string bytes;
  if (!ReadConfigFile(ctx, PrinterConfigPath(ctx), bytes)) return false;
  PrinterSettings& p = ctx.printer;
  DecodePrinterConfig(bytes, p);
  if (ctx.hooks.setLeftOffset) ctx.hooks.setLeftOffset(p.leftMm);
  if (p.driverKind != PrinterKind::kNone && ctx.hooks.loadPrinterDriver) {
    // An empty name is sorted out first, so the loader is not called without a driver name. On
    // failure only the kind is reset: the file name stays and the result is still true. Without a
    // hook the stored kind is kept.
    if (p.driverFileName.empty() ||
        ctx.hooks.loadPrinterDriver(Files::Join(ctx.printersDir, p.driverFileName)) != kOk) {
      p.driverKind = PrinterKind::kNone;
    }
  }
  return true;
}

ErrorCode SavePrinterConfig(SettingsContext& ctx) {
  return WriteConfigFile(ctx, PrinterConfigPath(ctx), EncodePrinterConfig(ctx.printer));
}

}  // namespace zelm
