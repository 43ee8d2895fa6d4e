#pragma once
// Error numbers of the structogram drawing. Drawing goes on after each of them.
#include "model/error_code.h"

namespace zelm {

enum DrawError : ErrorCode {
  kDrawUnknownKind = 1181,  // a box of unknown kind
  kDrawNoBox = 1182,        // DrawObject without a box
  kDrawNoColumn = 1183,     // DrawColumn without a column
  kDrawNoRoot = 1184,       // DrawStructogram without a ROOT
};

}  // namespace zelm
