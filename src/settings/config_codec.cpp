// Encoding and decoding of the configuration files' bytes (see config_codec.h).
#include "settings/config_codec.h"

#include <algorithm>
#include <cmath>

namespace zelm {
namespace {

// Apart from their place in the colour range, these two are what a monochrome decode accepts; any
// other colour is replaced by one of them.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kMaxColour = 15;

// The limits from here on are checked when decoding. Of them only kMaxReal also acts on encoding,
// where larger numbers are cut down to it.
constexpr std::uint8_t kMaxSensitivity = 15;
constexpr std::uint8_t kMaxClickTime = 7;
constexpr std::uint8_t kMaxFitMode = 4;
constexpr std::uint8_t kMaxPrinterPort = 4;
// The largest number the three bytes can hold: a whole part of one byte, 255, and two decimal
// digits.
constexpr double kMaxReal = 255.99;
// The global text factor's slider reaches 100 / H for a font of height H, at most 100.
constexpr double kMinTextFactor = 0.01;
constexpr double kMaxTextFactor = 100.0;

// --- Writing ---------------------------------------------------------------------------------

class Writer {
 public:
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void Bool(bool b) { Byte(b ? 1 : 0); }
  void Real(double x) {
    std::uint8_t b[3];
    EncodeConfigReal(x, b);
    for (std::uint8_t v : b) Byte(v);
  }
  // A length byte followed by the characters, without a terminator. Text beyond the capacity is
  // cut off; the capacity must not exceed 255, or the length would not fit its byte.
  void String(std::string_view s, std::size_t capacity) {
    s = s.substr(0, std::min(s.size(), capacity));
    Byte(static_cast<std::uint8_t>(s.size()));
    bytes_.append(s);
  }
  // Moves the bytes out, so the writer is finished after this call.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// --- Reading ---------------------------------------------------------------------------------

// Reads fields in order; once the bytes run out every further field is left alone. Each
// complete field counts, whether or not its value was taken.
class Reader {
 public:
  // Keeps only a view: the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  int Fields() const { return fields_; }

  // A value outside min .. max is consumed and counted but leaves the field as it was, so one bad
  // value does not shift the fields behind it.
  void Byte(std::uint8_t& field, std::uint8_t min, std::uint8_t max) {
    std::uint8_t b = 0;
    if (!Next(b)) return;
    ++fields_;
    if (b >= min && b <= max) field = b;
  }
  void Colour(std::uint8_t& field) { Byte(field, 0, kMaxColour); }
  void Bool(bool& field) {
    std::uint8_t b = 0;
    if (!Next(b)) return;
    ++fields_;
    // Any byte other than 1 means false, so a stored 2 clears the field.
    field = b == 1;
  }
  void Real(double& field, double min, double max) {
    std::uint8_t b[3];
    for (std::uint8_t& v : b) {
      // When the bytes end inside the number, the position is already at the end: nothing is
      // counted and all later reads fail too.
      if (!Next(v)) return;
    }
    ++fields_;
    // The second and third byte are single decimal digits. Without this test 1, 0, 25 would pass
    // as 1.25, which is written 1, 2, 5.
    if (b[1] > 9 || b[2] > 9) return;
    const double x = DecodeConfigReal(b);
    if (x >= min && x <= max) field = x;
  }
  // The characters of a string field, or false when the bytes end inside it; valid tells
  // whether it fits the field's capacity.
  bool String(std::string& text, std::size_t capacity, bool& valid) {
    std::uint8_t n = 0;
    if (!Next(n)) return false;
    // pos_ never passes the size, so this unsigned difference cannot wrap; adding n to pos_ is not
    // needed for the test.
    if (bytes_.size() - pos_ < n) {
      // Jumps to the end, so that the rest of a cut-off string is not read as the fields that
      // follow it.
      pos_ = bytes_.size();
      return false;
    }
    text.assign(bytes_.substr(pos_, n));
    pos_ += n;
    ++fields_;
    // A string that is too long is still consumed whole and counted; the caller decides by this
    // flag whether to use it.
    valid = n <= capacity;
    return true;
  }
  void Text(DefaultText& field) {
    std::string text;
    bool valid = false;
    if (!String(text, DefaultText::Capacity(), valid)) return;
    // The cast matters where char is signed: characters above 127 would be negative there and
    // count as control characters.
    if (valid && std::none_of(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 32; })) {
      field = text;
    }
  }

 private:
  bool Next(std::uint8_t& b) {
    if (pos_ >= bytes_.size()) return false;
    b = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int fields_ = 0;
};

void UseMonochromeColour(std::uint8_t& colour, std::uint8_t initial) {
  if (colour != kBlack && colour != kWhite) colour = initial;
}

}  // namespace

void EncodeConfigReal(double x, std::uint8_t bytes[3]) {
  // Written as a negation because every comparison with NaN is false; a NaN reaching the
  // conversion to int below would be undefined behaviour.
  if (!(x >= 0.0)) x = 0.0;  // also NaN
  x = std::min(x, kMaxReal);
  // Whole hundredths, further digits dropped; the small allowance keeps a value such as 2.54,
  // whose nearest double lies just below it, from losing a hundredth.
  const int hundredths = static_cast<int>(std::floor(x * 100.0 + 1e-6));
  // 2.54 gives 254 hundredths and so the bytes 2, 5, 4; the upper limit 255.99 gives 255, 9, 9.
  bytes[0] = static_cast<std::uint8_t>(hundredths / 100);
  bytes[1] = static_cast<std::uint8_t>(hundredths / 10 % 10);
  bytes[2] = static_cast<std::uint8_t>(hundredths % 10);
}

double DecodeConfigReal(const std::uint8_t bytes[3]) {
  // The sum is made in whole numbers and divided once, so 2, 5, 4 gives the same double as the
  // literal 2.54.
  return (bytes[0] * 100 + bytes[1] * 10 + bytes[2]) / 100.0;
}

bool IsPlainFileName(std::string_view name) {
  // An empty name is refused here; a caller for which empty is a valid setting has to allow it
  // itself.
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

// The fields carry no names or tags: their order is the format. DecodeSystemConfig has to read the
// same fields in the same order, so a change here needs the same change there.
std::string EncodeSystemConfig(const SystemSettings& s, const HardwareSettings& h,
                               const DefaultTexts& d) {
  Writer w;
  for (std::uint8_t c :
       {s.surfaceBg, s.controlBg, s.controlFg, s.symbolBg, s.symbolFg, s.workspaceBg, s.workspaceFg,
        s.frameBg, s.frameFg, s.editorBg, s.editorFg, s.surfaceFg}) {
    w.Byte(c);
  }
  w.Bool(s.thickFrames);
  w.Bool(s.centreHorizontally);
  w.Bool(s.centreVertically);
  w.Bool(s.objectAligned);
  w.Bool(s.extraHelp);
  w.Real(s.globalTextFactor);
  w.String(s.fontName, kFontNameMax);
  w.Bool(s.printImageOff);
  w.Byte(s.tabWidth);
  w.Byte(h.mouseSensitivityX);
  w.Byte(h.mouseSensitivityY);
  w.Byte(h.clickTime);
  w.Byte(h.pressTime);
  w.Bool(h.errorBeep);
  w.Bool(h.warningTones);
  w.Bool(h.outsideBeep);
  w.Bool(h.finishMelody);
  w.Bool(s.binConfirm);
  w.Bool(s.clipboardConfirm);
  w.Bool(s.printAllConfirm);
  w.Bool(d.centerNameDefault);
  w.Bool(d.rotateNameDefault);
  for (const DefaultText* t :
       {&d.statement, &d.whileText, &d.repeat, &d.forLower, &d.forUpper, &d.ifText, &d.yesBranch,
        &d.noBranch, &d.caseText, &d.call, &d.parallel, &d.exit, &d.caseBranch}) {
    w.String(t->view(), DefaultText::Capacity());
  }
  w.Bool(h.monoBoxColours);
  w.Bool(s.mouseSteering);
  return w.Take();
}

// Fields that are missing or refused keep the value the records had before the call, so the caller
// fills in the initial values first. The result counts the complete fields, refused ones included:
// 49 for everything EncodeSystemConfig writes, 12 when the bytes end after the colours.
int DecodeSystemConfig(std::string_view bytes, const SystemConfigRecords& records,
                       bool monochrome) {
  SystemSettings& s = records.system;
  HardwareSettings& h = records.hardware;
  DefaultTexts& d = records.defaults;
  Reader r(bytes);
  for (std::uint8_t* c :
       {&s.surfaceBg, &s.controlBg, &s.controlFg, &s.symbolBg, &s.symbolFg, &s.workspaceBg,
        &s.workspaceFg, &s.frameBg, &s.frameFg, &s.editorBg, &s.editorFg, &s.surfaceFg}) {
    r.Colour(*c);
  }
  r.Bool(s.thickFrames);
  r.Bool(s.centreHorizontally);
  r.Bool(s.centreVertically);
  r.Bool(s.objectAligned);
  r.Bool(s.extraHelp);
  r.Real(s.globalTextFactor, kMinTextFactor, kMaxTextFactor);
  std::string font;
  bool fontValid = false;
  // Reader::String does not look at the characters, so the name is checked here before it replaces
  // the font.
  if (r.String(font, kFontNameMax, fontValid) && fontValid && IsPlainFileName(font)) {
    s.fontName = font;
  }
  r.Bool(s.printImageOff);
  r.Byte(s.tabWidth, static_cast<std::uint8_t>(kMinTabWidth),
         static_cast<std::uint8_t>(kMaxTabWidth));
  r.Byte(h.mouseSensitivityX, 1, kMaxSensitivity);
  r.Byte(h.mouseSensitivityY, 1, kMaxSensitivity);
  r.Byte(h.clickTime, 1, kMaxClickTime);
  r.Byte(h.pressTime, 1, kMaxClickTime);
  r.Bool(h.errorBeep);
  r.Bool(h.warningTones);
  r.Bool(h.outsideBeep);
  r.Bool(h.finishMelody);
  r.Bool(s.binConfirm);
  r.Bool(s.clipboardConfirm);
  r.Bool(s.printAllConfirm);
  r.Bool(d.centerNameDefault);
  r.Bool(d.rotateNameDefault);
  for (DefaultText* t : {&d.statement, &d.whileText, &d.repeat, &d.forLower, &d.forUpper, &d.ifText,
                         &d.yesBranch, &d.noBranch, &d.caseText, &d.call, &d.parallel, &d.exit}) {
    r.Text(*t);
  }
  // Read into a copy, so that the record still holds its old text for the comparison below.
  DefaultText branch = d.caseBranch;
  r.Text(branch);
  // The branch box's extents follow its text, as when the text is edited.
  if (branch.view() != d.caseBranch.view()) SetCaseBranchText(d, branch.view());
  r.Bool(h.monoBoxColours);
  r.Bool(s.mouseSteering);

  // Done after reading and whatever the number of fields, so colours kept from before the call are
  // covered too. A foreground of 4 becomes 0 and a background of 4 becomes 15, while a stored
  // black background stays black.
  if (monochrome) {
    for (std::uint8_t* c :
         {&s.symbolFg, &s.controlFg, &s.frameFg, &s.workspaceFg, &s.editorFg, &s.surfaceFg}) {
      UseMonochromeColour(*c, kBlack);
    }
    for (std::uint8_t* c :
         {&s.symbolBg, &s.controlBg, &s.frameBg, &s.workspaceBg, &s.editorBg, &s.surfaceBg}) {
      UseMonochromeColour(*c, kWhite);
    }
  }
  return r.Fields();
}

std::string EncodePrinterConfig(const PrinterSettings& p) {
  Writer w;
  w.Real(p.enlargement);
  w.Byte(p.fitMode);
  w.Bool(p.halfVertical);
  w.Bool(p.halfHorizontal);
  // Stored one higher than the enumeration value, so the kind with value 0 is written as 1;
  // DecodePrinterConfig takes the one off again.
  w.Byte(static_cast<std::uint8_t>(static_cast<int>(p.driverKind) + 1));
  w.Real(p.lineThicknessFactor);
  w.Real(p.leftMm);
  w.Real(p.rightMm);
  w.Real(p.topMm);
  w.Real(p.bottomMm);
  w.Bool(p.onePerPage);
  w.Bool(p.useBios);
  w.Bool(p.showInch);
  w.String(p.driverFileName, kDriverFileNameMax);
  w.Byte(p.printerPort);
  w.Bool(p.redirected);
  return w.Take();
}

// Works like DecodeSystemConfig: the order must match EncodePrinterConfig, whose complete output
// gives 16 fields, and whatever is missing or refused stays as it was, except the driver kind.
int DecodePrinterConfig(std::string_view bytes, PrinterSettings& p) {
  Reader r(bytes);
  r.Real(p.enlargement, kMinTextFactor, kMaxReal);
  r.Byte(p.fitMode, 0, kMaxFitMode);
  r.Bool(p.halfVertical);
  r.Bool(p.halfHorizontal);
  std::uint8_t kind = 0;
  // Byte does not report whether it read anything. Comparing the count tells a stored 0, which
  // sets kNone, from bytes that ended earlier, which leave the kind alone.
  const int before = r.Fields();
  r.Byte(kind, 0, 255);
  if (r.Fields() > before) {
    // A stored 3 becomes the kind with value 2; 0 and anything above the last kind plus one become
    // kNone.
    const bool device = kind >= 1 && kind <= static_cast<int>(kLastPrinterKind) + 1;
    p.driverKind = device ? static_cast<PrinterKind>(kind - 1) : PrinterKind::kNone;
  }
  r.Real(p.lineThicknessFactor, kMinTextFactor, kMaxReal);
  r.Real(p.leftMm, 0.0, kMaxReal);
  r.Real(p.rightMm, 0.0, kMaxReal);
  r.Real(p.topMm, 0.0, kMaxReal);
  r.Real(p.bottomMm, 0.0, kMaxReal);
  r.Bool(p.onePerPage);
  r.Bool(p.useBios);
  r.Bool(p.showInch);
  std::string name;
  bool valid = false;
  // Unlike the font name, an empty driver name is accepted and replaces the former one.
  if (r.String(name, kDriverFileNameMax, valid) && valid &&
      (name.empty() || IsPlainFileName(name))) {
    p.driverFileName = name;
  }
  r.Byte(p.printerPort, 0, kMaxPrinterPort);
  r.Bool(p.redirected);
  return r.Fields();
}

}  // namespace zelm
