#pragma once
// The error numbers of the print-field unit XPrinter (67xx). Their texts are in ERROR.MSG.
#include "model/error_code.h"

namespace zelm {

enum PrintFieldError : ErrorCode {
  kPrintCancelled = 6701,  // internal: the user cancelled the output
  kRedirectionNotCreated = 6703,
  kRedirectionAlreadyOpen = 6704,
  kSelectedDensityZero = 6705,
  kNoDriverInstalled = 6706,
  kWorkLineMissing = 6708,
  kResetOrEndGraphicsSequence = 6711,
  kMarginXSequence = 6712,
  kFullVerticalSequence = 6713,
  kHalfVerticalSequence = 6714,
  kFullHorizontalSequence = 6715,
  kHalfHorizontalSequence = 6716,
  kNewPageSequence = 6717,
  kPageWidthZero = 6720,
  kPageHeightZero = 6721,
  kMarginYSequence = 6722,
  kFullDensityZero = 6724,
};

}  // namespace zelm
