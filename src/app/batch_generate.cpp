// Source generation from the command line (see batch_generate.h).
#include "app/batch_generate.h"

#include <ostream>
#include <string>

#include "app/batch_error.h"
#include "app/command_line.h"
#include "files/file_list.h"
#include "files/nsd_files.h"
#include "files/smd_input.h"
#include "files/smd_reader.h"
#include "generate/generate_command.h"
#include "generate/generate_error.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

std::string DirectoryOf(std::string_view path) {
  return std::string(path.substr(0, path.size() - FileNamePart(path).size()));
}

class Batch {
 public:
  Batch(std::string programDirectory, std::ostream& err)
      : programDirectory_(std::move(programDirectory)), err_(err) {
    ErrorCode code = kOk;
    CreateStack(struk_, stack_, code);
    if (stack_.stackHead != nullptr) SetActive(stack_, stack_.stackHead);
  }

  // The message of `code` from the message file, one line, in UTF-8.
  int Fail(std::string_view file, ErrorCode code) {
    WriteBatchError(err_, programDirectory_, file, code);
    return kBatchFailed;
  }

  // Loads one structogram file, new or added; 0 or the first error the reader met.
  ErrorCode Load(const std::string& path, bool newProgram) {
    std::string bytes;
    if (const ErrorCode code = ReadStructogramFileBytes(path, bytes); code != kOk) return code;
    ErrorCode first = kOk;
    SmdReadHooks hooks;
    hooks.loadFont = [](const std::string&) { return kOk; };
    hooks.reportError = [&first](ErrorCode code) {
      if (first == kOk) first = code;
    };
    hooks.messageBox = [](int, std::string_view, int defaultButton, std::string_view) {
      return defaultButton;
    };
    StrukObject* oldFirst = stack_.stackHead;
    if (newProgram) {
      stack_.programName = "";
      if (const ErrorCode code = DeleteAllButFirst(struk_, stack_); code != kOk) return code;
    }
    ErrorCode read = kOk;
    if (IsNsdName(path)) {
      // A diagram brings the diagrams of its folder that it calls; what the structograms
      // cannot hold is said, but is no failure.
      NsdDropped dropped;
      const NsdReadResult result =
          ReadNsdAndCalled(Files(), struk_, stack_, path, bytes, dropped, hooks.reportError,
                           newProgram ? oldFirst : nullptr);
      if (result.root != nullptr && newProgram) {
        stack_.programName = result.root->record.Name()->view();
      }
      if (dropped.Any()) {
        std::string text = DroppedMessage(dropped);
        for (char& c : text) {
          if (c == '|') c = ' ';
        }
        err_ << "zelm: " << path << ": " << Cp437ToUtf8(text) << "\n";
      }
    } else {
      SmdInput in(std::move(bytes));
      SmdReader reader{in, struk_, stack_, system_, printer_, hooks};
      read = ReadProgram(reader, newProgram);
    }
    if (newProgram) {
      const ErrorCode deleted = DeleteStructogram(struk_, stack_, oldFirst);
      if (stack_.stackHead != nullptr) SetActive(stack_, stack_.stackHead);
      if (deleted != kOk && first == kOk) first = deleted;
    }
    // A program that did not load is not generated: what was read of it goes, so that the
    // error can still be told when reading stopped for want of memory.
    if (read != kOk || first != kOk) DeleteAllButFirst(struk_, stack_);
    return read != kOk ? read : first;
  }

  int Run(const CommandLine& line) {
    const BatchGenerateWords& words = line.generate;
    for (std::size_t i = 0; i < line.fileWords.size(); ++i) {
      const std::string path = ResolveFileWord(line.fileWords[i], "");
      if (const ErrorCode code = Load(path, i == 0); code != kOk) return Fail(path, code);
    }

    LanguageDefinition definition;
    bool valid = false;
    if (const ErrorCode code = ReadLanguageDefinition(words.definition, definition, valid);
        code != kOk) {
      return Fail(words.definition, code);
    }
    if (!valid) return Fail(words.definition, kGenIncompleteDefinition);

    // The output goes through the same writer as the editor's; a headless user interface
    // stands in for the window and is never asked anything.
    std::unique_ptr<Platform> platform = MakeHeadlessPlatform(Script{}, kVgaHi);
    Ui ui(*platform);
    ChooseOutputMode(ui);
    ui.programDirectory = programDirectory_;
    GenerateHooks hooks;
    hooks.readInclude = IncludeReader(platform->files, DirectoryOf(words.definition));
    GenerateScope scope;
    scope.all = !words.activeOnly;
    const SourceFileResult result =
        WriteSourceFile(ui, platform->files, words.output, false, definition, stack_, scope, true,
                        system_.tabWidth, hooks);
    if (result.error != kOk) return Fail(words.output, result.error);
    return 0;
  }

 private:
  std::string programDirectory_;
  std::ostream& err_;
  DefaultTexts defaults_;
  StrukContext struk_{SystemHeap(), defaults_};
  StructogramStack stack_;
  SystemSettings system_;
  PrinterSettings printer_;
};

}  // namespace

int RunBatchGenerate(const CommandLine& line, std::string_view programPath, std::ostream& err) {
  Batch batch(DirectoryOf(programPath), err);
  return batch.Run(line);
}

}  // namespace zelm
