// The batch commands' error line (see batch_error.h).
#include "app/batch_error.h"

#include <ostream>
#include <string>

#include "platform/cp437.h"
#include "ui/error_text.h"

namespace zelm {

// Looks the code's text up by way of the program directory and turns each '|' in it into a blank
// before converting from code page 437 to UTF-8.
void WriteBatchError(std::ostream& errors, std::string_view programDirectory, std::string_view file,
                     ErrorCode code) {
  std::string text = ErrorText(std::string(programDirectory), code);
  for (char& c : text) {
    if (c == '|') c = ' ';
  }
  errors << "zelm: " << file << ": Fehler " << code << ": " << Cp437ToUtf8(text) << "\n";
}

}  // namespace zelm
