#pragma once
// The byte layout of the two configuration files: the system file (system settings, hardware
// settings, the defaults for new boxes) and the printer file (printer settings). Both are plain
// byte sequences without header: a byte field is one byte, a boolean one byte (exactly 1 is
// true), a string a length byte and its characters, a real three bytes (integer part, first and
// second decimal digit, each truncated).
//
// Reading takes the fields in order and stops at the end of the bytes: the fields after a short
// file's end keep the values they had, bytes after the last field are ignored. A stored value
// outside its field's range (a colour above 15, a tab width of 0, a click time of 9, a decimal
// digit above 9, a font name with a directory in it, a string longer than its field) is not
// taken: the field keeps its value, so that every setting stays usable whatever the file holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/default_texts.h"
#include "settings/records/hardware_settings.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"
#include "ui/text_helpers.h"  // the editor's tab widths

namespace zelm {

// The three bytes of a real: its integer part and its first and second decimal digit, further
// digits dropped; x is first brought into 0 … 255.99. A value with two decimals is kept exactly.
void EncodeConfigReal(double x, std::uint8_t bytes[3]);
// b0 + b1 / 10 + b2 / 100, as the nearest double.
double DecodeConfigReal(const std::uint8_t bytes[3]);

struct SystemConfigRecords {
  SystemSettings& system;
  HardwareSettings& hardware;
  DefaultTexts& defaults;
};

std::string EncodeSystemConfig(const SystemSettings& system, const HardwareSettings& hardware,
                               const DefaultTexts& defaults);
// monochrome: the file belongs to a monochrome display, whose colours are only black (0) and
// white (15); any other colour, stored or left over from before, becomes the monochrome
// initial value (0 in front, 15 behind). Returns the number of fields that were complete in the
// bytes (49 for a whole file).
int DecodeSystemConfig(std::string_view bytes, const SystemConfigRecords& records, bool monochrome);
inline constexpr int kSystemConfigFields = 49;

std::string EncodePrinterConfig(const PrinterSettings& printer);
// The driver kind byte holds kind + 1; any value outside 1 … 7 means no printer. Returns the
// number of complete fields (16 for a whole file).
int DecodePrinterConfig(std::string_view bytes, PrinterSettings& printer);
inline constexpr int kPrinterConfigFields = 16;

// A file name that stays in its directory: not empty, no directory separator, not "." or "..",
// no control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace zelm
