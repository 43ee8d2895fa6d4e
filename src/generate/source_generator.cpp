// Translating structograms by expanding the language definition's templates (see
// source_generator.h).
#include "generate/source_generator.h"

#include <algorithm>
#include <cstdio>

#include "generate/generate_error.h"
#include "model/object_kind.h"
#include "ui/text_helpers.h"

namespace zelm {
namespace {

constexpr std::size_t kIncludeNameChars = 8;
constexpr std::size_t kIncludeExtensionChars = 3;

// The characters a file name may hold besides letters and digits (code page 437: Ä Ö Ü ß).
constexpr std::string_view kFileNameMarks = "!#$%&'()-^_{}~@`\x8E\x99\x9A\xE1";

bool IsFileNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
  return c != '\0' && kFileNameMarks.find(c) != std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The highest digit that follows a backslash, -1 when there is none.
int HighestLabelDigit(std::string_view text) {
  int highest = -1;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\\' && IsDigit(text[i + 1])) highest = std::max(highest, text[i + 1] - '0');
  }
  return highest;
}

std::string Label(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "L%04d", number);
  return buffer;
}

// The template of a kind whose box is translated by one template; null for the others.
const std::string* SingleTemplate(const LanguageDefinition& d, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kUndefined:
      return &d.undefinedTemplate;
    case ObjectKind::kRoot:
      return &d.rootTemplate;
    case ObjectKind::kAnweisung:
      return &d.statementTemplate;
    case ObjectKind::kProcedure:
      return &d.callTemplate;
    case ObjectKind::kExit:
      return &d.exitTemplate;
    case ObjectKind::kWhile:
      return &d.whileTemplate;
    case ObjectKind::kRepeat:
      return &d.repeatTemplate;
    case ObjectKind::kFor:
      return &d.forTemplate;
    case ObjectKind::kIf:
      return &d.ifTemplate;
    case ObjectKind::kXIf:
      return &d.ifBranchTemplate;
    default:
      return nullptr;
  }
}

// Splits included bytes into lines without their ends, each cut to 255 characters.
template <typename Fn>
ErrorCode ForEachLine(std::string_view bytes, Fn fn) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\n', pos);
    const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    std::string_view line = bytes.substr(pos, stop - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kOutputLineChars) line = line.substr(0, kOutputLineChars);
    if (const ErrorCode code = fn(line); code != kOk) return code;
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
  }
  return kOk;
}

}  // namespace

std::string UntranslatableText(std::string_view kindName) {
  return "Sie haben in einem Struktogramm|ein Sinnbild verwendet, da\x84"
         "\xE1|nicht in ein Quelltext-Konstrukt|\x81"
         "bersetzt werden kann!|Objekt-Typ: " +
         std::string(kindName);
}

SourceGenerator::SourceGenerator(const LanguageDefinition& definition, SourceOutput& out,
                                 std::string_view programName, GenerateHooks hooks)
    : def_(definition), out_(out), programName_(programName), hooks_(std::move(hooks)) {}

ErrorCode SourceGenerator::TranslateSequence(const StrukObject* first) {
  for (const StrukObject* box = first; box != nullptr; box = box->below) {
    if (const ErrorCode code = TranslateObject(box); code != kOk) return code;
  }
  return kOk;
}

ErrorCode SourceGenerator::TranslateObject(const StrukObject* object) {
  const int base = labelCounter;
  if (object == nullptr) {
    out_.indentLevel = 0;
    return ExpandTemplate(def_.programFrame, nullptr, base);
  }
  const ObjectKind kind = object->kind();
  if (const std::string* text = SingleTemplate(def_, kind)) {
    return ExpandTemplate(*text, object, base);
  }
  if (kind == ObjectKind::kXCase) return kOk;
  if (kind != ObjectKind::kCase && kind != ObjectKind::kParallel) return kGenInvalidKind;
  const bool isCase = kind == ObjectKind::kCase;
  labelCounter = base + 10;
  if (ErrorCode code = ExpandTemplate(isCase ? def_.caseHead : def_.parallelHead, object, base);
      code != kOk) {
    return code;
  }
  for (const StrukObject* head = object->firstChild; head != nullptr; head = head->rightColumn) {
    // A PARALLEL column has no head box: its first box stands for the column, and "\%" of the
    // branch translates the whole column, the first box included.
    const ErrorCode code =
        ExpandBranch(isCase ? def_.caseBranch : def_.parallelBranch, head, base, !isCase);
    if (code != kOk) return code;
  }
  return ExpandTemplate(isCase ? def_.caseTail : def_.parallelTail, object, base);
}

ErrorCode SourceGenerator::ExpandTemplate(std::string_view text, const StrukObject* object,
                                          int base) {
  return ExpandBranch(text, object, base, false);
}

ErrorCode SourceGenerator::ExpandBranch(std::string_view text, const StrukObject* object, int base,
                                        bool wholeColumn) {
  if (base == labelCounter) labelCounter += HighestLabelDigit(text) + 1;
  int columnsUsed = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = text.find('\\', i);
    if (run == std::string_view::npos || run + 1 >= text.size()) run = text.size();
    if (run > i) {
      if (const ErrorCode code = out_.AppendOutput(text.substr(i, run - i)); code != kOk) {
        return code;
      }
      i = run;
      continue;
    }
    const char escape = text[i + 1];
    i += 2;
    ErrorCode code = kOk;
    switch (escape) {
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        code = out_.AppendOutput(Label(base + (escape - '0')));
        break;
      case '#':
        if (object != nullptr) code = MultiLineText(object->record.text);
        break;
      case '+':
        if (object != nullptr && object->kind() == ObjectKind::kFor) {
          code = MultiLineText(object->record.ForPart()->text2);
        }
        break;
      case 'P':
      case 'p':
        if (object != nullptr &&
            (object->kind() == ObjectKind::kRoot || object->kind() == ObjectKind::kProcedure)) {
          if (const TextLines* parameters = object->record.Parameters()) {
            code = MultiLineText(*parameters);
          }
        }
        break;
      case '$':
        if (object == nullptr) {
          code = out_.AppendOutput(programName_);
        } else if (const ObjectName* name = object->record.Name()) {
          code = out_.AppendOutput(name->view());
        }
        break;
      case '@':
        if (object != nullptr) {
          const StrukObject* column = object->firstChild;
          if (columnsUsed > 0 && column != nullptr) column = column->rightColumn;
          ++columnsUsed;
          code = TranslateSequence(column);
        }
        break;
      case '%':
        if (object != nullptr) code = TranslateSequence(wholeColumn ? object : object->below);
        break;
      case 'N':
      case 'n':
        code = out_.EndOutputLine({});
        break;
      case '>':
        ++out_.indentLevel;
        break;
      case '<':
        out_.indentLevel = std::max(0, out_.indentLevel - 1);
        code = out_.AppendOutput(std::string_view(&kOutdentMarker, 1));
        out_.ProcessOutdents();
        break;
      case '&': {
        if (i + 3 > text.size() || !IsDigit(text[i]) || !IsDigit(text[i + 1]) ||
            !IsDigit(text[i + 2])) {
          return kOk;
        }
        const int column = (text[i] - '0') * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
        i += 3;
        code = Align(column);
        break;
      }
      case 'I':
      case 'i':
        code = Include(text, i);
        break;
      case '?': {
        const std::string_view kindName =
            object != nullptr ? ObjectKindName(object->kind()) : kProgramFrameKindName;
        if (hooks_.confirmUntranslatable &&
            !hooks_.confirmUntranslatable(UntranslatableText(kindName))) {
          code = kGenCancelled;
        }
        break;
      }
      default:
        code = out_.AppendOutput(std::string_view(&text[i - 1], 1));
        break;
    }
    if (code != kOk) return code;
  }
  return kOk;
}

ErrorCode SourceGenerator::MultiLineText(const TextLines& text) {
  const LineNode* node = text.First();
  if (node == nullptr) return kOk;
  out_.ProcessOutdents();
  const std::size_t indentation =
      static_cast<std::size_t>(out_.indentLevel) * static_cast<std::size_t>(out_.IndentUnit());
  const std::size_t offset = out_.LineLength() > indentation ? out_.LineLength() - indentation : 0;
  const std::string prefix = def_.repeatPrefix ? out_.Line() : std::string();
  for (; node->next != nullptr; node = node->next) {
    if (const ErrorCode code = out_.EndOutputLine(node->line.View()); code != kOk) return code;
    if (def_.repeatPrefix) {
      out_.SetLine(prefix);
    } else if (offset > 0) {
      if (const ErrorCode code = out_.AppendOutput(std::string(offset, ' ')); code != kOk) {
        return code;
      }
    }
  }
  return out_.AppendOutput(node->line.View());
}

ErrorCode SourceGenerator::Align(int column) {
  const std::size_t length = out_.LineLength();
  if (length < static_cast<std::size_t>(column)) {
    return out_.AppendOutput(std::string(static_cast<std::size_t>(column) - length - 1, ' '));
  }
  const std::string& line = out_.Line();
  const bool blank = line.find_first_not_of(std::string_view(" \t\x7F", 3)) == std::string::npos;
  if (!blank) return kOk;
  out_.SetLine({});
  return out_.AppendOutput(std::string(column > 0 ? static_cast<std::size_t>(column) - 1 : 0, ' '));
}

ErrorCode SourceGenerator::Include(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
  std::string name;
  while (i < text.size() && name.size() < kIncludeNameChars && IsFileNameChar(text[i])) {
    name.push_back(text[i++]);
  }
  if (name.empty()) return kGenIncludeWithoutName;
  if (i + 1 < text.size() && text[i] == '.' && IsFileNameChar(text[i + 1])) {
    name.push_back(text[i++]);
    for (std::size_t n = 0;
         n < kIncludeExtensionChars && i < text.size() && IsFileNameChar(text[i]); ++n) {
      name.push_back(text[i++]);
    }
  }
  name = UpperCase(name);
  std::string bytes;
  if (!hooks_.readInclude || hooks_.readInclude(name, bytes) != kOk) return kGenIncludeNotFound;
  return ForEachLine(bytes, [this](std::string_view line) { return out_.EndOutputLine(line); });
}

ErrorCode GenerateProgram(const LanguageDefinition& definition, const StructogramStack& stack,
                          const GenerateScope& scope, SourceOutput& out,
                          const GenerateHooks& hooks) {
  SourceGenerator generator(definition, out, stack.programName.view(), hooks);
  ErrorCode code = kOk;
  if (scope.all) {
    code = generator.TranslateObject(nullptr);
    for (const StrukObject* root = stack.stackHead; root != nullptr && code == kOk;
         root = root->below) {
      if (scope.onlyMarked) {
        const RootFields* fields = root->record.RootPart();
        const bool marked =
            scope.isMarked ? scope.isMarked(*root) : fields != nullptr && fields->marked;
        if (!marked) continue;
      }
      code = generator.TranslateObject(root);
    }
  } else if (stack.active != nullptr) {
    code = generator.TranslateObject(stack.active);
  }
  const ErrorCode flushed = out.Flush();
  return code != kOk ? code : flushed;
}

}  // namespace zelm
