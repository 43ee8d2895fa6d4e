#pragma once
// Error numbers of the structogram file reader and writer (unit STR_DSK, 12xx). Besides these,
// the writer passes on the platform's file numbers (101 for a failed write) unchanged.
#include "model/error_code.h"

namespace zelm {

enum SmdError : ErrorCode {
  kSmdTextNotStored = 1261,       // a text read from the file could not be stored
  kSmdNullObject = 1267,          // the writer was given a null object
  kSmdNullCursor = 1269,          // the reader was given a null cursor
  kSmdBadNumber = 1270,           // a number could not be converted
  kSmdEndInAttributes = 1271,     // the file ended inside an attribute block
  kSmdUnknownObject = 1272,       // an object keyword the reader does not know
  kSmdNoBegin = 1273,             // a structogram's attributes are not followed by "BEGIN"
  kSmdBadStructogramLine = 1274,  // a line between structograms that is no structogram
  kSmdStrayBranchHead = 1278,     // "XIF"/"XCASE" where no branch head is; skipped, not returned
  kSmdNoAttributes = 1279,        // an attribute block does not begin with "ATTRIBUTE"
  kSmdTooManyColumns = 1281,      // a CASE or PARALLEL with more than 64 "BEGIN" blocks
  kSmdNestingTooDeep = 1282,      // constructs nested deeper than the reader follows
  kSmdBadStructure = 1285,        // how 1272..1274 are shown to the user
};

// The platform's number for a write that failed (disk write error).
inline constexpr ErrorCode kSmdWriteFault = 101;

// How a reader error is shown at the end of reading: the three structure errors as 1285.
constexpr ErrorCode ShownReadError(ErrorCode code) {
  return (code == kSmdUnknownObject || code == kSmdNoBegin || code == kSmdBadStructogramLine)
             ? kSmdBadStructure
             : code;
}

}  // namespace zelm
