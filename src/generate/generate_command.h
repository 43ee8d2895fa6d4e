#pragma once
// The source generation command: the scope question ("Alles" or "Aktives"), the selector for
// the language definition, the SPACEs/TABs question, the selector for the source file, and the
// generation into that file with the overwrite question and the ".BAK" copy of the previous
// one. Also the writing step alone, which the batch command uses without any question.
#include <functional>
#include <string>

#include "files/file_selector.h"
#include "generate/language_definition.h"
#include "generate/source_generator.h"
#include "model/error_code.h"
#include "model/structogram_stack.h"

namespace zelm {

class Files;
struct Ui;

inline constexpr const char* kDefinitionTitle = " Sprachdefinition laden ";
inline constexpr const char* kSourceTitle = " Quelltext speichern ";

// Reads a file named by \I from `directory`, found without regard to case.
std::function<ErrorCode(const std::string& name, std::string& bytes)> IncludeReader(
    const Files& files, std::string directory);

struct SourceFileResult {
  bool written = false;  // the file was opened (not declined); what was generated is in it
  ErrorCode error = kOk;
};

// Generates into the file `name`, opened with OpenTextFile (with the overwrite question when
// `ask`). A complete file, or one cut short by an error of translating, takes the place of the
// previous file, which becomes the ".BAK" copy; after a write error the previous file stays
// as it was. Reports nothing.
SourceFileResult WriteSourceFile(Ui& ui, const Files& files, const std::string& name, bool ask,
                                 const LanguageDefinition& definition,
                                 const StructogramStack& stack, const GenerateScope& scope,
                                 bool convertTabs, int tabWidth, const GenerateHooks& hooks);

struct GenerateCommandContext {
  Ui& ui;
  const Files& files;
  const StructogramStack& stack;
  // The selector's place and colours; its saving mode is set for each use.
  SelectorSettings selector;
  // The mask of the definitions' selector ("*.SSD"), and where the two selectors start.
  std::string& definitionMask;
  std::string& ssdDir;
  std::string& ssdOutDir;
  const std::string& programDirectory;
  int tabWidth = 8;
  // The SPACEs/TABs answer, kept from one generation to the next.
  bool& convertTabs;
  // The lowest line of the workspace; the scope question stands 120 pixels above it.
  int workspaceBottom = 424;
  bool& redrawAll;
};

// The command. askScope: the scope question is asked (from the menu); otherwise everything is
// generated. onlyMarked: only the structograms isMarked accepts (without isMarked: those whose
// mark flag is set).
void GenerateSource(GenerateCommandContext& ctx, bool askScope, bool onlyMarked,
                    std::function<bool(const StrukObject& root)> isMarked = {});

}  // namespace zelm
