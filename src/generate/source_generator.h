#pragma once
// The translation of structograms into source text: every box is translated by expanding the
// template its kind has in the language definition. Templates hold escapes, a backslash and one
// character, that insert the box's texts, name and parameters, jump labels, the translations of
// its columns and of the boxes below it, files of the definitions' directory, and that end lines,
// change the indentation and align to a column:
//
//   \\ backslash        \0..\9 label L0000..   \# text           \+ FOR's upper text
//   \P parameters       \$ name                \@ next column    \% the boxes below
//   \N line end         \> indent              \< outdent        \&nnn align to column nnn
//   \I NAME include     \? not translatable    \x any other: the character x
//
// Each box reserves as many label numbers as the highest label digit of its template asks for;
// a CASE or PARALLEL reserves ten for its head, branches and tail together.
#include <functional>
#include <string>
#include <string_view>

#include "generate/language_definition.h"
#include "generate/source_output.h"
#include "model/error_code.h"
#include "model/structogram_stack.h"

namespace zelm {

struct GenerateHooks {
  // The box "Sie haben in einem Struktogramm|ein Sinnbild verwendet, ...|Objekt-Typ: " + kind;
  // true to go on without writing anything ("    OK"), false for "ABBRUCH". Without a hook the
  // generation goes on.
  std::function<bool(std::string_view text)> confirmUntranslatable;
  // Reads a file named by \I (upper case, without a path) from the definitions' directory:
  // 0 with its bytes, or the platform's file number.
  std::function<ErrorCode(const std::string& name, std::string& bytes)> readInclude;
};

// The text of the "cannot be translated" box for a kind name.
std::string UntranslatableText(std::string_view kindName);
// The kind name that box shows for the program frame, which belongs to no box.
inline constexpr const char* kProgramFrameKindName = "Programmrahmen";

class SourceGenerator {
 public:
  SourceGenerator(const LanguageDefinition& definition, SourceOutput& out,
                  std::string_view programName, GenerateHooks hooks);

  // Translates one box (null: the program frame); stops at the first error.
  ErrorCode TranslateObject(const StrukObject* object);
  // Translates a box and every box below it in its column; stops at the first error.
  ErrorCode TranslateSequence(const StrukObject* first);
  // Expands one template for `object` (null: no current object) with labels from `base`.
  ErrorCode ExpandTemplate(std::string_view text, const StrukObject* object, int base);

  int labelCounter = 0;

 private:
  ErrorCode ExpandBranch(std::string_view text, const StrukObject* object, int base,
                         bool wholeColumn);
  ErrorCode MultiLineText(const TextLines& text);
  ErrorCode Include(std::string_view text, std::size_t& i);
  ErrorCode Align(int column);

  const LanguageDefinition& def_;
  SourceOutput& out_;
  std::string programName_;
  GenerateHooks hooks_;
};

// Which structograms are generated.
struct GenerateScope {
  // true: the program frame, then every structogram ("Alles"); false: the active one only.
  bool all = true;
  // With `all`: only the structograms for which isMarked answers true.
  bool onlyMarked = false;
  std::function<bool(const StrukObject& root)> isMarked;
};

// The whole generation of a program into `out`, the ended lines handed to its sink: the first
// error of translating or writing, 0 on success. Text left in the last line is not written.
ErrorCode GenerateProgram(const LanguageDefinition& definition, const StructogramStack& stack,
                          const GenerateScope& scope, SourceOutput& out,
                          const GenerateHooks& hooks);

}  // namespace zelm
