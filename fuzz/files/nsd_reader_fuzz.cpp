// libFuzzer target for the reader of Structorizer diagrams. Whatever the bytes, reading must end
// and leave a valid program; the diagram written of what was read must read back without error
// and without anything dropped, and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/nsd_reader.h"
#include "files/nsd_writer.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/tree_check.h"

namespace {

using namespace zelm;

struct Program {
  Program() {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
  }

  NsdReadResult Read(std::string_view bytes, NsdDropped& dropped) {
    return ReadNsd(bytes, ctx, stack, dropped);
  }

  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
};

void Check(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string name;
  ReadNsdName(bytes, name);

  Program first;
  NsdDropped dropped;
  const NsdReadResult read = first.Read(bytes, dropped);
  Check(CheckStack(first.stack).empty(), "broken tree after reading:", CheckStack(first.stack));
  if (read.root == nullptr) return 0;
  const std::string written = WriteNsd(read.root, read.mainProgram, first.defaults);

  Program second;
  NsdDropped again;
  const NsdReadResult back = second.Read(written, again);
  Check(back.error == kOk && back.root != nullptr, "what was written does not read back");
  Check(!again.Any(), "reading back drops:", DroppedMessage(again));
  Check(CheckStack(second.stack).empty(), "broken tree after reading back");
  Check(WriteNsd(back.root, back.mainProgram, second.defaults) == written,
        "writing again gives other bytes");
  return 0;
}
