// libFuzzer target for the headless mode's scripts: the bytes as a script file, read as
// --script reads it. Whatever the file holds, reading ends with a result; an accepted script
// has its events in time order within its end, each of a known kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "platform/script.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelm;
  Script script;
  const ScriptError error = LoadScript(fuzz::PutFile("script.txt", data, size), script);
  if (!error.Ok()) {
    Check(error.line > 0, "a readable script reported as unreadable");
    return 0;
  }
  std::uint32_t last = 0;
  for (const ScriptEvent& e : script.events) {
    Check(e.tick >= last, "events out of time order");
    Check(e.tick <= script.endTick, "an event after the script's end");
    last = e.tick;
    if (e.type == ScriptEvent::Type::kPress || e.type == ScriptEvent::Type::kRelease) {
      Check(e.button == 1 || e.button == 2 || e.button == 4, "an unknown button");
    }
  }
  return 0;
}
