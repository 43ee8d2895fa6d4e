// The source generation command (see generate_command.h).
#include "generate/generate_command.h"

#include "files/file_list.h"
#include "files/open_text_file.h"
#include "files/smd_input.h"
#include "generate/generate_error.h"
#include "generate/source_output.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/error_report.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Place of the question boxes: a fixed column, and a line counted up from the bottom of the
// workspace. With workspaceBottom at 424 the line is 304.
constexpr int kQuestionX = 160;
constexpr int kQuestionAbove = 120;

constexpr const char* kScopeQuestion =
    "F\x81r die Ausgabe im Quelltext|stehen zwei Alternativen zur|Verf\x81gung:| - Alle "
    "Struktogramme oder| - Nur das aktive Struktogramm|als Quelltext ausgeben.";
constexpr const char* kScopeButtons = "  Alles| Aktives| ABBRUCH";
// The literal is split after \x9A because a hex escape takes in every hex digit that follows, and
// the "be" of the next word would count as two more.
constexpr const char* kTabsQuestion =
    "|Wollen Sie bei der \x9A"
    "bersetzung|Tabulatoren in Leerzeichen|(SPACEs) wandeln?";
constexpr const char* kTabsButtons = "  SPACEs|   TABs";
constexpr const char* kUntranslatableButtons = "    OK| ABBRUCH";

// Tells file errors from errors of translating: 1 to 255 are file numbers, while the generator's
// own codes, such as 1277, lie above. WriteSourceFile decides by this whether the new file is
// kept.
bool IsIoError(ErrorCode code) { return code > 0 && code <= 255; }

// Position and double beep are state of the shared Ui, so both are put back after the answer;
// otherwise the next message box would inherit them.
int Question(GenerateCommandContext& ctx, std::string_view text, int defaultButton,
             std::string_view buttons, bool warningTone) {
  SetBoxPosition(ctx.ui, kQuestionX, ctx.workspaceBottom - kQuestionAbove);
  ctx.ui.box.requestDoubleBeep = warningTone && ctx.ui.feedback.warningTones;
  const int answer = MessageBox(ctx.ui, 1, text, defaultButton, buttons);
  ctx.ui.box.requestDoubleBeep = false;
  RestoreBoxPosition(ctx.ui);
  return answer;
}

}  // namespace

// The returned function keeps a reference to `files` and must not outlive it; the directory is
// held as its own string.
std::function<ErrorCode(const std::string& name, std::string& bytes)> IncludeReader(
    const Files& files, std::string directory) {
  return [&files, directory = std::move(directory)](const std::string& name, std::string& bytes) {
    // The name holds file-name characters only, never a separator, so it stays in `directory`.
    const std::string path = files.FindDataFile(Files::Join(directory, Cp437ToUtf8(name)));
    // A directory that bears the wanted name is answered as a file not found, without trying to
    // read it.
    if (files.IsDirectory(path)) return ErrorCode{kDosFileNotFound};
    return ReadFileBytes(path, bytes);
  };
}

SourceFileResult WriteSourceFile(Ui& ui, const Files& files, const std::string& name, bool ask,
                                 const LanguageDefinition& definition,
                                 const StructogramStack& stack, const GenerateScope& scope,
                                 bool convertTabs, int tabWidth, const GenerateHooks& hooks) {
  SourceFileResult result;
  TextFileWriter file;
  const OpenResult opened = OpenTextFile(ui, files, file, name, ask);
  if (!opened.ok) {
    result.error = opened.ioResult;
    return result;
  }
  SourceOutput out(&file, convertTabs, tabWidth);
  result.error = GenerateProgram(definition, stack, scope, out, hooks);
  // After a file error the new file is dropped and `written` stays false. Any other error, such as
  // 1277, goes on to Close, so the text generated up to there is kept.
  if (IsIoError(result.error)) {
    file.Discard();
    return result;
  }
  result.written = true;
  const ErrorCode closed = file.Close();
  // The error of generating has precedence over that of closing, but a file error on closing takes
  // `written` back in either case.
  if (result.error == kOk) result.error = closed;
  if (IsIoError(closed)) result.written = false;
  return result;
}

// All choices are made before the source file is opened, so leaving at any question or selector
// touches no output file. The definition is read and checked before the target is asked for,
// because its output mask feeds the second selector.
void GenerateSource(GenerateCommandContext& ctx, bool askScope, bool onlyMarked,
                    std::function<bool(const StrukObject& root)> isMarked) {
  GenerateScope scope;
  scope.onlyMarked = onlyMarked;
  scope.isMarked = std::move(isMarked);
  if (askScope) {
    const int how = Question(ctx, kScopeQuestion, 3, kScopeButtons, true);
    // Buttons count from 1. The third, "ABBRUCH", is the default, and every answer other than 1 or
    // 2 ends the command.
    if (how != 1 && how != 2) return;
    scope.all = how == 1;
    ctx.redrawAll = true;
  }

  // A copy, so that setting the saving mode does not change the caller's selector settings.
  SelectorSettings loading = ctx.selector;
  loading.savingMode = false;
  std::string definitionName;
  ctx.redrawAll = true;
  if (!ChooseFile(ctx.ui, ctx.files, loading, ctx.ssdDir, ctx.programDirectory, ctx.definitionMask,
                  kDefinitionTitle, definitionName)) {
    return;
  }
  LanguageDefinition definition;
  bool valid = false;
  if (const ErrorCode code = ReadLanguageDefinition(definitionName, definition, valid);
      code != kOk) {
    ReportError(ctx.ui, code);
    return;
  }
  if (!valid) {
    ReportError(ctx.ui, kGenIncompleteDefinition);
    return;
  }

  // The previous answer picks the default button: 1 for SPACEs, 2 for TABs. Any answer but 1 is
  // stored as TABs.
  const int tabs = Question(ctx, kTabsQuestion, ctx.convertTabs ? 1 : 2, kTabsButtons, false);
  ctx.convertTabs = tabs == 1;

  SelectorSettings saving = ctx.selector;
  saving.savingMode = true;
  std::string mask = definition.outputMask;
  std::string sourceName;
  if (!ChooseFile(ctx.ui, ctx.files, saving, ctx.ssdOutDir, ctx.programDirectory, mask,
                  kSourceTitle, sourceName)) {
    return;
  }

  GenerateHooks hooks;
  Ui& ui = ctx.ui;
  // Only button 2, "ABBRUCH", gives false; every other answer lets the generation go on.
  hooks.confirmUntranslatable = [&ui](std::string_view text) {
    return MessageBox(ui, 5, text, 1, kUntranslatableButtons) != 2;
  };
  // Cutting the name's length off the path leaves the directory with its separator: "lib/C.SSD"
  // gives "lib/". Included files are thus looked for beside the definition.
  const std::string_view fileName = FileNamePart(definitionName);
  hooks.readInclude =
      IncludeReader(ctx.files, definitionName.substr(0, definitionName.size() - fileName.size()));

  // There is no return between the two pointer changes, so the arrow comes back after a failed
  // generation as well.
  SetPointerShape(ctx.ui, PointerShapeId::kHourglass);
  const SourceFileResult result =
      WriteSourceFile(ctx.ui, ctx.files, sourceName, true, definition, ctx.stack, scope,
                      ctx.convertTabs, ctx.tabWidth, hooks);
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
  if (result.error != kOk) ReportError(ctx.ui, result.error);
}

}  // namespace zelm
