#pragma once
// SystemSettings: colours, drawing options, the vector font and the confirmation switches that
// the system settings dialog edits and the system configuration file keeps. The values below
// are the ones in force before any configuration file is read.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelm {

inline constexpr std::size_t kFontNameMax = 80;

struct SystemSettings {
  // Colour numbers 0..15, foreground / background of each screen part.
  std::uint8_t symbolFg = 0;
  std::uint8_t symbolBg = 15;
  std::uint8_t controlFg = 0;
  std::uint8_t controlBg = 15;
  std::uint8_t frameFg = 0;
  std::uint8_t frameBg = 3;
  std::uint8_t workspaceFg = 0;
  std::uint8_t workspaceBg = 15;
  std::uint8_t editorFg = 0;
  std::uint8_t editorBg = 14;
  std::uint8_t surfaceFg = 8;
  std::uint8_t surfaceBg = 7;

  bool thickFrames = true;
  bool centreHorizontally = false;
  bool centreVertically = true;
  // true: header margins aligned to the box ("objektbündig"); false: to the body ("sohnbündig").
  bool objectAligned = true;
  double globalTextFactor = 0.3;
  std::string fontName = "SANS.CHR";  // at most kFontNameMax characters
  // The print image (vector metrics on screen) is on when this flag is false.
  bool printImageOff = true;
  std::uint8_t tabWidth = 8;
  bool mouseSteering = true;
  bool extraHelp = true;
  bool binConfirm = true;
  bool printAllConfirm = true;
  bool clipboardConfirm = true;

  bool PrintImage() const { return !printImageOff; }
};

}  // namespace zelm
