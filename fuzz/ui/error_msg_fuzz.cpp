// libFuzzer target for ERROR.MSG: the bytes as the message file, looked up for the numbers the
// program asks for. Whatever the file holds, every lookup ends with a text of at most one
// string's length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "ui/error_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelm;
  fuzz::PutFile("ERROR.MSG", data, size);
  const std::string dir = fuzz::FuzzDirectory().string();
  for (const ErrorCode code : {0, 2, 5, 101, 1282, 1401, 2002, 99999}) {
    const std::string text = ErrorText(dir, code);
    if (text.size() > 255) {
      std::fprintf(stderr, "a message text of %zu characters\n", text.size());
      std::abort();
    }
  }
  return 0;
}
