#pragma once
// Error numbers of the reader of Structorizer diagrams (.nsd). A text that cannot be stored and
// the platform's file numbers are passed on as the structogram file reader has them.
#include "model/error_code.h"

namespace zelm {

enum NsdError : ErrorCode {
  kNsdBadXml = 1290,         // the file is no well-formed XML document
  kNsdNoDiagram = 1291,      // the document has no "root" element: no Structorizer diagram
  kNsdTooDeep = 1292,        // elements nested deeper than the reader follows
  kNsdBoxNotCreated = 1293,  // a box could not be created (memory)
};

}  // namespace zelm
