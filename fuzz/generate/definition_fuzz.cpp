// libFuzzer target for language definitions: whatever the bytes, reading the definition and
// expanding its templates over a small program holding every kind of box must end without a
// fault. The definition is expanded even when it is incomplete, so that every template byte
// reaches the expansion. The first byte chooses the scope, the tabs and the answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/smd_input.h"
#include "files/smd_reader.h"
#include "generate/language_definition.h"
#include "generate/source_generator.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"

namespace {

using namespace zelm;

// A program with every kind of box, written as the editor writes it.
const char* const kProgram =
    "PROGRAM Fuzz\r\n"
    "PROCEDURE Haupt\r\nATTRIBUTE\r\nTEXT\r\nkopf\r\nTEXTEND\r\nPARAMETER\r\na,\r\nb\r\nTEXTEND\r\n"
    "ATTR_END\r\nBEGIN\r\n"
    "ANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\na := 1\r\n\tb := 2\r\nTEXTEND\r\nATTR_END\r\n"
    "IF\r\nATTRIBUTE\r\nTEXT\r\nc\r\nTEXTEND\r\nATTR_END\r\n"
    "XIF\r\nATTRIBUTE\r\nTEXT\r\nja\r\nTEXTEND\r\nATTR_END\r\n"
    "EXIT Haupt\r\nATTRIBUTE\r\nTEXT\r\nx\r\nTEXTEND\r\nNAME\r\nHaupt\r\nATTR_END\r\n"
    "ELSE\r\nXIF\r\nATTRIBUTE\r\nTEXT\r\nnein\r\nTEXTEND\r\nATTR_END\r\n"
    "UNDEFINED\r\nATTRIBUTE\r\nTEXT\r\n*\r\nTEXTEND\r\nATTR_END\r\nEND\r\n"
    "WHILE\r\nATTRIBUTE\r\nTEXT\r\nw\r\nTEXTEND\r\nATTR_END\r\n"
    "REPEAT\r\nATTRIBUTE\r\nTEXT\r\nr\r\nTEXTEND\r\nATTR_END\r\n"
    "FOR\r\nATTRIBUTE\r\nTEXT\r\nunten\r\nTEXTEND\r\nTEXT2\r\noben\r\nTEXTEND\r\nATTR_END\r\n"
    "PROCEDURE P\r\nATTRIBUTE\r\nTEXT\r\np\r\nTEXTEND\r\nNAME\r\nP\r\nPARAMETER\r\n1\r\nTEXTEND\r\n"
    "ATTR_END\r\nEND\r\nEND\r\nEND\r\n"
    "CASE\r\nATTRIBUTE\r\nTEXT\r\nk\r\nTEXTEND\r\nATTR_END\r\n"
    "BEGIN\r\nXCASE\r\nATTRIBUTE\r\nTEXT\r\n1\r\nTEXTEND\r\nATTR_END\r\n"
    "ANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\neins\r\nTEXTEND\r\nATTR_END\r\nEND\r\n"
    "BEGIN\r\nXCASE\r\nATTRIBUTE\r\nTEXT\r\n2\r\nTEXTEND\r\nATTR_END\r\n"
    "ANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\nzwei\r\nTEXTEND\r\nATTR_END\r\nEND\r\nEND\r\n"
    "PARALLEL\r\nATTRIBUTE\r\nTEXT\r\n*\r\nTEXTEND\r\nATTR_END\r\n"
    "BEGIN\r\nANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\np1\r\nTEXTEND\r\nATTR_END\r\nEND\r\n"
    "BEGIN\r\nANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\np2\r\nTEXTEND\r\nATTR_END\r\nEND\r\nEND\r\n"
    "END\r\n\r\n"
    "PROCEDURE Zwei\r\nATTRIBUTE\r\nTEXT\r\nz\r\nTEXTEND\r\nATTR_END\r\nBEGIN\r\n"
    "ANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\nletzte\r\nTEXTEND\r\nATTR_END\r\nEND\r\n";

struct Program {
  Program() {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
    StrukObject* oldFirst = stack.stackHead;
    DeleteAllButFirst(ctx, stack);
    SmdInput in{std::string(kProgram)};
    SmdReader reader{in, ctx, stack, system, printer, {}};
    if (ReadProgram(reader, true) != kOk) std::abort();
    DeleteStructogram(ctx, stack, oldFirst);
    SetActive(stack, stack.stackHead);
  }
  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
};

// Memory for the generated text; full after a megabyte, as a disk would be.
class Sink final : public SmdSink {
 public:
  ErrorCode Write(std::string_view bytes) override {
    if (size_ + bytes.size() > (1u << 20)) return 101;
    size_ += bytes.size();
    return kOk;
  }

 private:
  std::size_t size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Program* program = new Program;
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LanguageDefinition definition;
  ParseLanguageDefinition(bytes, definition);

  GenerateHooks hooks;
  int asked = 0;
  hooks.confirmUntranslatable = [&asked, flags](std::string_view) {
    return ((flags >> 3) & 1) == 0 || ++asked < 3;
  };
  hooks.readInclude = [](const std::string& name, std::string& included) -> ErrorCode {
    if (name.size() % 2 == 0) return 2;
    included = "eingef\x81gt\r\n" + name + "\n\x1a";
    return kOk;
  };
  GenerateScope scope;
  scope.all = (flags & 1) == 0;
  scope.onlyMarked = (flags & 4) != 0;
  Sink sink;
  SourceOutput out(&sink, (flags & 2) != 0, (flags >> 4) & 15);
  GenerateProgram(definition, program->stack, scope, out, hooks);
  return 0;
}
