// Installing a driver's values into the PrinterDriver (see install_driver.h).
#include "print/install_driver.h"

#include "print/escapes.h"
#include "print/print_error.h"

namespace zelm {
namespace {

// Decodes `text` into `target`, cut to `limit` bytes; false on a bad "#" number.
bool Decode(std::string_view text, std::string& target, std::size_t limit) {
  // An errorPosition of 0 means that the whole text decoded. On any other value the target keeps
  // its former content, since it is written only at the end.
  ExpandedSequence e = ExpandEscapes(text);
  if (e.errorPosition != 0) return false;
  // The cut comes after decoding, so the limit counts the bytes sent to the printer and not the
  // characters of the notation.
  if (e.bytes.size() > limit) e.bytes.resize(limit);
  target = std::move(e.bytes);
  return true;
}

}  // namespace

ErrorCode InstallDriver(PrinterDriver& d, const DriverValues& v) {
  // Cleared before anything else, so that each early return below leaves the driver refused by
  // OutputField, which tests installed first.
  d.installed = false;
  d.kind = PrinterKind::kNone;
  d.pageWidth = v.pageWidth;
  d.pageHeight = v.pageHeight;
  d.marginTop = v.marginTop;
  d.marginBottom = v.marginBottom;
  d.marginLeft = v.marginLeft;
  d.marginRight = v.marginRight;
  d.densityFullVertical = v.densityFullVertical;
  d.densityHalfVertical = v.densityHalfVertical;
  d.densityFullHorizontal = v.densityFullHorizontal;
  d.densityHalfHorizontal = v.densityHalfHorizontal;
  d.densityMargin = v.densityMargin;

  // Both sequences are decoded before either result is tested because they share one error number.
  // A bad reset sequence therefore does not keep the end sequence from being stored.
  const bool resetOk = Decode(v.resetSeq, d.resetSeq, kLongSequenceMax);
  const bool endOk = Decode(v.endGraphicsSeq, d.endGraphicsSeq, kShortSequenceMax);
  if (!resetOk || !endOk) return kResetOrEndGraphicsSequence;
  if (!Decode(v.marginXSeq, d.marginXSeq, kShortSequenceMax)) return kMarginXSequence;
  if (!Decode(v.marginYSeq, d.marginYSeq, kShortSequenceMax)) return kMarginYSequence;
  if (!Decode(v.fullVerticalSeq, d.fullVerticalSeq, kShortSequenceMax))
    return kFullVerticalSequence;
  if (!Decode(v.halfVerticalSeq, d.halfVerticalSeq, kShortSequenceMax))
    return kHalfVerticalSequence;
  if (!Decode(v.fullHorizontalSeq, d.fullHorizontalSeq, kShortSequenceMax))
    return kFullHorizontalSequence;
  if (!Decode(v.halfHorizontalSeq, d.halfHorizontalSeq, kShortSequenceMax))
    return kHalfHorizontalSequence;
  if (!Decode(v.newPageSeq, d.newPageSeq, kLongSequenceMax)) return kNewPageSequence;
  // Only the full densities are required here. A half density of 0 installs, and OutputField
  // answers kSelectedDensityZero once the matching half switch is on.
  if (v.densityFullVertical == 0 || v.densityFullHorizontal == 0) return kFullDensityZero;
  if (v.pageWidth == 0) return kPageWidthZero;
  if (v.pageHeight == 0) return kPageHeightZero;

  // Kind, mask and the installed mark are set only after the last check has passed.
  d.kind = v.kind;
  d.outputMask = v.outputMask.substr(0, kOutputMaskMax);
  d.installed = true;
  return kOk;
}

ImageDensities DensitiesForImage(const PrinterDriver& d, const PrinterSettings& s) {
  // The order must follow the fields of ImageDensities: horizontal first, then vertical.
  return {s.halfHorizontal ? d.densityHalfHorizontal : d.densityFullHorizontal,
          s.halfVertical ? d.densityHalfVertical : d.densityFullVertical};
}

}  // namespace zelm
