// The printer settings dialog's rules that need no screen: the steps of the resolution switch,
// the resolution text and the numbers its input fields take.
#include <gtest/gtest.h>

#include <string>

#include "settings/printer_settings_dialog.h"

namespace zelm {
namespace {

// Builds an installed driver from plain ints, so the casts are needed for the 16-bit fields. In
// the cases below a half density of 0 means the printer lacks that half.
PrinterDriver Driver(PrinterKind kind, int fullH, int halfH, int fullV, int halfV) {
  PrinterDriver d;
  d.installed = true;
  d.kind = kind;
  d.densityFullHorizontal = static_cast<std::int16_t>(fullH);
  d.densityHalfHorizontal = static_cast<std::int16_t>(halfH);
  d.densityFullVertical = static_cast<std::int16_t>(fullV);
  d.densityHalfVertical = static_cast<std::int16_t>(halfV);
  return d;
}

// The texts of the resolution switch from (off, off), clicked until it is back there.
std::vector<std::string> Cycle(const PrinterDriver& d) {
  std::vector<std::string> shown;
  HalfSwitches now;
  // The longest cycle below has four steps; the bound of six ends a switch that never returns to
  // (off, off), and its six texts then fail the comparison.
  for (int i = 0; i < 6; ++i) {
    now = NextHalfSwitches(d, now);
    shown.push_back(ResolutionText(d, now));
    // Compared after the text is stored, so the full resolution ends the list and a driver with
    // nothing to switch yields one entry.
    if (now == HalfSwitches{}) break;
  }
  return shown;
}

TEST(PrinterDialogResolution, EachKindStepsThroughTheHalfDensitiesItHas) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    PrinterDriver driver;
    V shown;
  };
  // The 9-needle case runs from 240 x 216 to the vertical half (72), then both (120 x 72), then
  // the horizontal half alone, then back.
  const Case cases[] = {
      {"laser: both halves or none", Driver(PrinterKind::kLaser, 300, 150, 300, 150),
       V{"150 x 150 dpi", "300 x 300 dpi"}},
      {"laser without a half density stays", Driver(PrinterKind::kLaser, 300, 0, 300, 150),
       V{"300 x 300 dpi"}},
      {"9-needle: vertical, both, horizontal", Driver(PrinterKind::kNeedle9, 240, 120, 216, 72),
       V{"240 x 72 dpi", "120 x 72 dpi", "120 x 216 dpi", "240 x 216 dpi"}},
      {"9-needle without a horizontal half", Driver(PrinterKind::kNeedle9, 240, 0, 216, 72),
       V{"240 x 72 dpi", "240 x 216 dpi"}},
      {"24-needle without a vertical half", Driver(PrinterKind::kNeedle24, 360, 180, 180, 0),
       V{"180 x 180 dpi", "360 x 180 dpi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cycle(c.driver), c.shown);
  }
}

TEST(PrinterDialogResolution, WithoutADriverNothingChanges) {
  PrinterDriver none;
  const HalfSwitches on{true, false};
  // The switches come back as they were, even with one already on.
  EXPECT_EQ(NextHalfSwitches(none, on), on);
  EXPECT_EQ(ResolutionText(none, on), "??? x ??? dpi");
}

TEST(PrinterDialogNumbers, TheFieldsTakeDecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"12.75", true, 12.75}, {" 3,5 ", true, 3.5}, {"0", true, 0},   {"-2", true, -2},
      {"", false, 0},         {"   ", false, 0},    {"4x", false, 0}, {"zehn", false, 0},
      {"1e3", false, 0},      {"1.2.3", false, 0},  {"+4", false, 0}, {"inf", false, 0},
      {"nan", false, 0},      {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case has the value -99, so finding it afterwards proves that a refused text left the
    // caller's number untouched.
    double value = -99;
    EXPECT_EQ(ParseDialogNumber(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -99);
  }
}

}  // namespace
}  // namespace zelm
