// libFuzzer target for reading the configuration files. The first byte chooses the file (its
// lowest bit: system or printer; the next: a monochrome display); the rest are the file's bytes.
// Whatever they hold, every value read must lie in its range, and what is written of the
// records must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/config_codec.h"

namespace {

using namespace zelm;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Colour(std::uint8_t c, bool mono) { return mono ? c == 0 || c == 15 : c <= 15; }

void System(std::string_view bytes, bool mono) {
  SystemSettings s;
  HardwareSettings h;
  DefaultTexts d;
  DecodeSystemConfig(bytes, {s, h, d}, mono);
  for (std::uint8_t c :
       {s.symbolFg, s.symbolBg, s.controlFg, s.controlBg, s.frameFg, s.frameBg, s.workspaceFg,
        s.workspaceBg, s.editorFg, s.editorBg, s.surfaceFg, s.surfaceBg}) {
    Check(Colour(c, mono));
  }
  Check(s.tabWidth >= kMinTabWidth && s.tabWidth <= kMaxTabWidth);
  Check(s.globalTextFactor > 0.0);
  Check(IsPlainFileName(s.fontName) && s.fontName.size() <= kFontNameMax);
  Check(h.mouseSensitivityX >= 1 && h.mouseSensitivityX <= 15);
  Check(h.mouseSensitivityY >= 1 && h.mouseSensitivityY <= 15);
  Check(h.clickTime >= 1 && h.clickTime <= 7 && h.pressTime >= 1 && h.pressTime <= 7);
  const std::string written = EncodeSystemConfig(s, h, d);
  SystemSettings s2;
  HardwareSettings h2;
  DefaultTexts d2;
  Check(DecodeSystemConfig(written, {s2, h2, d2}, mono) == kSystemConfigFields);
  Check(EncodeSystemConfig(s2, h2, d2) == written);
}

void Printer(std::string_view bytes) {
  PrinterSettings p;
  DecodePrinterConfig(bytes, p);
  Check(p.fitMode <= 4 && p.printerPort <= 4);
  Check(static_cast<int>(p.driverKind) <= static_cast<int>(kLastPrinterKind));
  Check(p.enlargement > 0.0 && p.lineThicknessFactor > 0.0);
  Check(p.driverFileName.empty() || IsPlainFileName(p.driverFileName));
  Check(p.driverFileName.size() <= kDriverFileNameMax);
  const std::string written = EncodePrinterConfig(p);
  PrinterSettings q;
  Check(DecodePrinterConfig(written, q) == kPrinterConfigFields);
  Check(EncodePrinterConfig(q) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    Printer(bytes);
  } else {
    System(bytes, (data[0] & 2) != 0);
  }
  return 0;
}
