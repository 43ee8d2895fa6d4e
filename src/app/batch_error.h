#pragma once
// The one-line error of the batch commands on the error stream:
// "zelm: FILE: Fehler N: text", the text from the message file in UTF-8.
#include <iosfwd>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

void WriteBatchError(std::ostream& errors, std::string_view programDirectory, std::string_view file,
                     ErrorCode code);

}  // namespace zelm
