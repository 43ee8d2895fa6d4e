// Reading printer driver files (see driver_file.h).
#include "print/driver_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "files/smd_input.h"
#include "platform/files.h"
#include "print/escapes.h"
#include "print/print_dialogs.h"
#include "ui/message_box.h"

namespace zelm {
namespace {

// Upper case of a code page 437 line, the three umlauts included. A file saved by an editor of
// the desktop holds its umlauts in UTF-8; for the keyword test they count as the same letters.
std::string Upper(std::string_view s) {
  // The result can be shorter than the input, since a two-byte umlaut becomes one byte, so an
  // offset found in it must not be used on the original line.
  std::string u;
  u.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // 0xC3 leads the UTF-8 form of the umlauts: C3 B6 (ö) and C3 96 (Ö) both become the one byte
    // 99, which is how a UTF-8 "Höhe" meets the keyword "H\x99HE". C3 before any other byte is
    // copied as it is.
    if (b == 0xC3 && i + 1 < s.size()) {
      const auto n = static_cast<unsigned char>(s[i + 1]);
      const char umlaut = n == 0xA4 || n == 0x84   ? '\x8E'
                          : n == 0xB6 || n == 0x96 ? '\x99'
                          : n == 0xBC || n == 0x9C ? '\x9A'
                                                   : '\0';
      if (umlaut != '\0') {
        u.push_back(umlaut);
        ++i;
        continue;
      }
    }
    char c = s[i];
    // The tests use the unsigned b, because c may be negative for codes from 0x80 up where char is
    // signed.
    if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
    if (b == 0x84) c = '\x8E';  // ä
    if (b == 0x94) c = '\x99';  // ö
    if (b == 0x81) c = '\x9A';  // ü
    u.push_back(c);
  }
  return u;
}

// The lines of a driver file: ended by LF, CR LF or CR, each cut to kDriverLineMax characters;
// a ^Z ends the file as it ends a DOS text file.
class DriverLines {
 public:
  // Only a view is kept: the caller's bytes must outlive this object and every line it hands out.
  explicit DriverLines(std::string_view bytes) : data_(bytes) {
    const std::size_t eof = data_.find('\x1A');
    if (eof != std::string_view::npos) data_ = data_.substr(0, eof);
  }
  bool AtEnd() const { return pos_ >= data_.size(); }
  int counter() const { return counter_; }

  // The next entry line: comment lines are passed over, and so are empty lines that follow a
  // comment (blank lines in a block of comments). At the end of the file an empty line.
  std::string_view NextEntry() {
    // Starts afresh with each call, so only a comment met in this call lets blank lines be
    // skipped. A blank line straight after an entry is returned as an entry of its own, and then
    // fails the keyword test unless it stands where the second name line is due.
    bool afterComment = false;
    std::string_view line;
    while (!AtEnd()) {
      line = Raw();
      if (!line.empty() && line[0] == ';') {
        afterComment = true;
        continue;
      }
      if (line.empty() && afterComment) continue;
      return line;
    }
    // With three lines read and a fourth entry missing, the counter goes to 4, so the error names
    // the line where the entry should have stood.
    ++counter_;  // reading past the end gives an empty line, counted like any other
    return {};
  }

 private:
  std::string_view Raw() {
    // One physical line per call. At most one CR and one LF right after it are consumed, so CR LF
    // ends a single line, while LF LF leaves an empty line between them that is counted too.
    const std::size_t start = pos_;
    std::size_t end = start;
    while (end < data_.size() && data_[end] != '\n' && data_[end] != '\r') ++end;
    pos_ = end;
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n' && (pos_ == end || data_[end] == '\r')) ++pos_;
    ++counter_;
    // Only the returned view is cut. pos_ already stands behind the whole line, so the rest of an
    // overlong line is dropped and does not turn up as the next entry.
    return data_.substr(start, std::min(end - start, kDriverLineMax));
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  // Counts physical lines, comments and skipped blank lines included, so that it agrees with the
  // line number an editor shows.
  int counter_ = 0;
};

// Both spellings are compared with the output of Upper, so they must be written in capitals with
// code page 437 umlauts. Blanks count as well: "LEFT  MARGIN" matches only with its two blanks.
struct Keyword {
  std::string_view german;
  std::string_view english;
};

// A match anywhere in the line is enough, so "DICHTE VOLL VERTIKAL" also holds "VOLL VERTIKAL".
// This does no harm as long as each line is tested only against the entry due at that place.
bool HasKeyword(const std::string& upper, const Keyword& k) {
  return upper.find(k.german) != std::string::npos || upper.find(k.english) != std::string::npos;
}

// Later colons belong to the value, and blanks after the first one are kept. A line without a
// colon gives an empty value, which is an error for a number but allowed for a name, a sequence or
// the extension.
std::string_view ValueOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
}

// Decimal digits after optional leading blanks, nothing after them, within 0 .. 32767.
bool ParseNumber(std::string_view value, std::int16_t& out) {
  // out is written only on success. Trailing blanks are refused: "  960" gives 960, "960 " fails.
  std::size_t i = 0;
  while (i < value.size() && value[i] == ' ') ++i;
  // An empty or blank value is an error, not zero; a driver file must write the 0.
  if (i == value.size()) return false;
  long n = 0;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    // Testing after each digit keeps n small however many digits follow: 3276 and then 8 makes
    // 32768 and stops here. It also guarantees that the cast below fits.
    if (n > 32767) return false;
  }
  out = static_cast<std::int16_t>(n);
  return true;
}

// Tried in this order; the first kind whose keyword the TYP line holds wins. The picture kinds
// for today's documents come after the seven of old, so an old driver file reads as before.
struct KindKeyword {
  Keyword keyword;
  PrinterKind kind;
};
constexpr std::array<KindKeyword, 10> kKindKeywords{{
    {{"LASER-DRUCKER", "LASER PRINTER"}, PrinterKind::kLaser},
    {{"24-NADEL-DRUCKER", "24 PIN DOT MATRIX PRINTER"}, PrinterKind::kNeedle24},
    {{"9-NADEL-DRUCKER", "9  PIN DOT MATRIX PRINTER"}, PrinterKind::kNeedle9},
    {{"PLOTTER", "PLOTTER"}, PrinterKind::kPlotter},
    {{"POSTSCRIPT", "POSTSCRIPT"}, PrinterKind::kPostScript},
    {{"PCX", "PCX"}, PrinterKind::kPcx},
    {{"TIFF", "TIFF"}, PrinterKind::kTiff},
    {{"PNG", "PNG"}, PrinterKind::kPng},
    {{"SVG", "SVG"}, PrinterKind::kSvg},
    {{"PDF", "PDF"}, PrinterKind::kPdf},
}};

enum class ValueKind { kKind, kName, kNumber, kSequence, kExtension };

// The position of an entry in kEntries is also its index in NumberField, SequenceField and
// CheckedByInstallation. Inserting or moving an entry means changing all of them together.
struct Entry {
  Keyword keyword;
  ValueKind value;
};

// The entries after the two name lines, in file order ("\x99" is the Ö of code page 437).
constexpr std::array<Entry, 21> kEntries{{
    {{"BREITE", "WIDTH"}, ValueKind::kNumber},
    {{"H\x99HE", "HEIGHT"}, ValueKind::kNumber},
    {{"RAND_OBEN", "UPPER MARGIN"}, ValueKind::kNumber},
    {{"RAND_UNTEN", "LOWER MARGIN"}, ValueKind::kNumber},
    {{"RAND_LINKS", "LEFT  MARGIN"}, ValueKind::kNumber},
    {{"RAND_RECHTS", "RIGHT MARGIN"}, ValueKind::kNumber},
    {{"RESET", "RESET"}, ValueKind::kSequence},
    {{"RANDX", "MARGINX"}, ValueKind::kSequence},
    {{"RANDY", "MARGINY"}, ValueKind::kSequence},
    {{"VOLL VERTIKAL", "FULL VERTICAL"}, ValueKind::kSequence},
    {{"HALB VERTIKAL", "HALF VERTICAL"}, ValueKind::kSequence},
    {{"VOLL HORIZONTAL", "FULL HORIZONTAL"}, ValueKind::kSequence},
    {{"HALB HORIZONTAL", "HALF HORIZONTAL"}, ValueKind::kSequence},
    {{"GRAFIK ENDE", "END GRAPHICS"}, ValueKind::kSequence},
    {{"NEUE SEITE", "END GRAPHICS"}, ValueKind::kSequence},
    {{"DICHTE VOLL VERTIKAL", "DENSITIY FULL VERTICAL"}, ValueKind::kNumber},
    {{"DICHTE HALB VERTIKAL", "DENSITIY HALF VERTICAL"}, ValueKind::kNumber},
    {{"DICHTE VOLL HORIZONTAL", "DENSITIY FULL HORIZONTAL"}, ValueKind::kNumber},
    {{"DICHTE HALB HORIZONTAL", "DENSITIY HALF HORIZONTAL"}, ValueKind::kNumber},
    {{"DICHTE RAND", "MARGIN DENSITY"}, ValueKind::kNumber},
    {{"EXTENSION", "EXTENSION"}, ValueKind::kExtension},
}};

// Gives the place in v for the number of the entry with this index, null for entries of another
// kind. The caller dereferences it unchecked, so each kNumber entry needs a pointer here. The
// table is built per call because it points into v.
std::int16_t* NumberField(DriverValues& v, std::size_t entry) {
  std::array<std::int16_t*, 21> fields{&v.pageWidth,
                                       &v.pageHeight,
                                       &v.marginTop,
                                       &v.marginBottom,
                                       &v.marginLeft,
                                       &v.marginRight,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       &v.densityFullVertical,
                                       &v.densityHalfVertical,
                                       &v.densityFullHorizontal,
                                       &v.densityHalfHorizontal,
                                       &v.densityMargin,
                                       nullptr};
  return fields[entry];
}

// The counterpart of NumberField for kSequence entries, indices 6 to 14; the same rule about null
// holds.
std::string* SequenceField(DriverValues& v, std::size_t entry) {
  std::array<std::string*, 21> fields{nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      &v.resetSeq,
                                      &v.marginXSeq,
                                      &v.marginYSeq,
                                      &v.fullVerticalSeq,
                                      &v.halfVerticalSeq,
                                      &v.fullHorizontalSeq,
                                      &v.halfHorizontalSeq,
                                      &v.endGraphicsSeq,
                                      &v.newPageSeq,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return fields[entry];
}

// Sequences whose escapes the installation checks itself (RANDX and GRAFIK ENDE): a bad "#" is
// kept undecoded here so that the installation gives its own number.
bool CheckedByInstallation(std::size_t entry) { return entry == 7 || entry == 13; }

// Keeps the final slash, so that directory and file name joined give the path again: "a/b/x.prt"
// splits into "a/b/" and "x.prt". Without a slash the directory is empty.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Goes through the lines once and stops at the first fault. Values read before the fault stay in
// the result, so callers must look at ok before using them. Lines after the last entry are not
// read.
DriverText ReadDriverText(std::string_view bytes) {
  DriverText t;
  DriverLines lines(bytes);
  // The counter stands at the line read last, so fail must be called before another line is
  // fetched, or the reported number would be too high.
  auto fail = [&] {
    t.ok = false;
    t.lineNumber = lines.counter();
    return t;
  };

  std::string_view line = lines.NextEntry();
  std::string upper = Upper(line);
  // "TYP" is also the beginning of the English "TYPE", so one test serves both languages.
  if (upper.find("TYP") == std::string::npos) return fail();
  bool kindFound = false;
  for (std::size_t k = 0; k < kKindKeywords.size() && !kindFound; ++k) {
    if (HasKeyword(upper, kKindKeywords[k].keyword)) {
      t.values.kind = kKindKeywords[k].kind;
      kindFound = true;
    }
  }
  if (!kindFound) return fail();

  line = lines.NextEntry();
  if (Upper(line).find("NAME") == std::string::npos) return fail();
  t.nameLine1 = std::string(ValueOf(line).substr(0, kPrinterNameMax));
  // The second name line has no keyword: the whole line is taken, a colon included, and it may be
  // empty. If it begins with ";" it is passed over as a comment and the following entry is taken
  // for the name.
  t.nameLine2 = std::string(lines.NextEntry().substr(0, kPrinterNameMax));

  for (std::size_t e = 0; e < kEntries.size(); ++e) {
    line = lines.NextEntry();
    upper = Upper(line);
    if (!HasKeyword(upper, kEntries[e].keyword)) return fail();
    // Taken from the original line, not from upper, because the case of letters in a sequence
    // matters to the printer.
    const std::string_view value = ValueOf(line);
    switch (kEntries[e].value) {
      case ValueKind::kNumber:
        if (!ParseNumber(value, *NumberField(t.values, e))) return fail();
        break;
      case ValueKind::kSequence: {
        ExpandedSequence s = ExpandEscapes(value);
        // Positions count from 1, so 0 is free to mean that the whole value was decoded.
        if (s.errorPosition != 0) {
          if (!CheckedByInstallation(e)) return fail();
          *SequenceField(t.values, e) = std::string(value);
        } else {
          *SequenceField(t.values, e) = std::move(s.bytes);
        }
        break;
      }
      case ValueKind::kExtension: {
        // This value is taken in capitals, so "*.pcx" becomes "*.PCX". The view points into upper
        // and is copied before the next line replaces it.
        const std::string_view upperValue = ValueOf(upper);
        t.values.outputMask =
            upperValue.empty() ? "*.OUT" : std::string(upperValue.substr(0, kOutputMaskMax));
        break;
      }
      default:
        break;
    }
  }
  t.ok = true;
  t.lineNumber = 0;
  return t;
}

std::string DriverFileMissingText() {
  return "*********** FEHLER ***********||Datei nicht vorhanden oder|nicht gefunden!|"
         "ZELM.INI-Datei fehlerhaft?";
}

std::string DriverLineErrorText(int lineNumber) {
  return "*********** FEHLER ***********||Im Druckerkonfigurationsfile in|Zeile " +
         std::to_string(lineNumber) + "!";
}

std::string DriverInstallErrorText() {
  return "*********** FEHLER ***********|Fehler im Druckerkonfigurations-|file!!||"
         "Kein Drucker installiert!";
}

bool LoadPrinterDriver(DriverLoadContext& ctx, const std::string& path) {
  PrinterDriver& driver = ctx.driver;
  const std::string real = ctx.files.FindDataFile(path);
  std::string bytes;
  ErrorCode readError = kOk;
  // A directory is given an error code without trying to read it, and so ends in the same box as a
  // file that cannot be read.
  if (ctx.files.IsDirectory(real))
    readError = kDosAccessDenied;
  else
    readError = ReadFileBytes(real, bytes);

  bool ok = false;
  if (readError != kOk) {
    // Only the installed flag and the kind are reset; the names of the driver loaded before stay
    // in the record.
    driver.installed = false;
    driver.kind = PrinterKind::kNone;
    ctx.dialogs.Ask(5, DriverFileMissingText(), 1, kOkButton);
  } else {
    DriverText text = ReadDriverText(bytes);
    if (!text.ok) {
      driver.installed = false;
      driver.kind = PrinterKind::kNone;
      ctx.dialogs.Ask(5, DriverLineErrorText(text.lineNumber), 1, kOkButton);
    } else {
      driver.nameLine1 = text.nameLine1;
      driver.nameLine2 = text.nameLine2;
      const ErrorCode code = InstallDriver(driver, text.values);
      // A density of 0 means there is no half mode to choose, so the switch is turned off. It is
      // never turned on here, and this also happens when the installation has failed.
      if (driver.densityHalfVertical == 0) ctx.settings.halfVertical = false;
      if (driver.densityHalfHorizontal == 0) ctx.settings.halfHorizontal = false;
      if (code != kOk) {
        ctx.dialogs.ReportError(code);
        ctx.dialogs.Ask(5, DriverInstallErrorText(), 1, kOkButton);
        ctx.dialogs.Ask(5, DriverFileMissingText(), 1, kOkButton);
      } else {
        ok = true;
      }
    }
  }
  // Reached after success and failure alike. driverKind is copied last, so that it follows what
  // the branches above left in the driver.
  const std::string absolute = ctx.files.ExpandPath(real);
  ctx.printersDir = DirectoryOf(absolute);
  ctx.settings.driverFileName = FileNameOf(absolute).substr(0, kDriverFileNameMax);
  ctx.settings.driverKind = driver.kind;
  return ok;
}

}  // namespace zelm
