#pragma once
// The error numbers of source generation (the 12xx of the file unit), in one table.
#include "model/error_code.h"

namespace zelm {

enum GenerateError : ErrorCode {
  kGenIncludeNotFound = 1275,       // a file named by \I cannot be opened
  kGenIncludeWithoutName = 1276,    // \I without a file name
  kGenInvalidKind = 1277,           // an object of invalid kind
  kGenIncompleteDefinition = 1280,  // the language definition lacks a value
  kGenCancelled = 1285,             // "ABBRUCH" at the "cannot be translated" question
};

}  // namespace zelm
