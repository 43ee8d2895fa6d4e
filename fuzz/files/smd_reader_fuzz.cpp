// libFuzzer target for the structogram file reader. Whatever the bytes, reading must end, leave a
// valid program, and what is written of that program must read back without error and write
// again to the same bytes. The first byte's lowest bit chooses adding to the loaded program
// instead of loading a new one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/smd_input.h"
#include "files/smd_output.h"
#include "files/smd_reader.h"
#include "files/smd_writer.h"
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

  ErrorCode Read(std::string bytes, bool newProgram) {
    StrukObject* oldFirst = stack.stackHead;
    if (newProgram) DeleteAllButFirst(ctx, stack);
    SmdInput in(std::move(bytes));
    SmdReader reader{in, ctx, stack, system, printer, {}};
    const ErrorCode code = ReadProgram(reader, newProgram);
    if (newProgram) DeleteStructogram(ctx, stack, oldFirst);
    return code;
  }

  std::string Write() {
    SmdOutput out;
    SmdWriter writer{out, system, printer};
    WriteProgram(writer, stack);
    return out.Bytes();
  }

  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
};

void Check(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool newProgram = size == 0 || (data[0] & 1) == 0;
  Program first;
  first.Read(std::string(reinterpret_cast<const char*>(data), size), newProgram);
  Check(CheckStack(first.stack).empty(), "broken tree after reading:", CheckStack(first.stack));
  const std::string written = first.Write();

  Program second;
  Check(second.Read(written, true) == kOk, "what was written does not read back");
  Check(CheckStack(second.stack).empty(), "broken tree after reading back");
  Check(second.Write() == written, "writing again gives other bytes");
  return 0;
}
