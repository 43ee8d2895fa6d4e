// Reading ".SSD" language definitions (see language_definition.h).
#include "generate/language_definition.h"

#include <array>

#include "files/smd_input.h"
#include "ui/text_helpers.h"

namespace zelm {
namespace {

using Field = std::string LanguageDefinition::*;
// The order is that of the values in the file; moving an entry sends lines to other templates. A
// new required value needs an entry here and a higher kRequiredValues, since a list that is too
// short would end in null member pointers.
constexpr std::array<Field, kRequiredValues> kFields = {
    &LanguageDefinition::outputMask,        &LanguageDefinition::programFrame,
    &LanguageDefinition::rootTemplate,      &LanguageDefinition::undefinedTemplate,
    &LanguageDefinition::statementTemplate, &LanguageDefinition::whileTemplate,
    &LanguageDefinition::repeatTemplate,    &LanguageDefinition::forTemplate,
    &LanguageDefinition::ifTemplate,        &LanguageDefinition::caseHead,
    &LanguageDefinition::caseTail,          &LanguageDefinition::ifBranchTemplate,
    &LanguageDefinition::caseBranch,        &LanguageDefinition::callTemplate,
    &LanguageDefinition::exitTemplate,      &LanguageDefinition::parallelHead,
    &LanguageDefinition::parallelTail,      &LanguageDefinition::parallelBranch,
};

// Hands out the lines of a file, without their line ends, cut to 255 characters.
class LineReader {
 public:
  // One 0x1A at the very end, the DOS end-of-file mark, is dropped; it would otherwise be read as
  // part of the last line or as a line of its own.
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {
    if (!bytes_.empty() && bytes_.back() == '\x1a') bytes_.remove_suffix(1);
  }
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(pos_, stop - pos_);
    // The CR goes before the cut, so it does not count towards the 255 characters.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kTemplateChars) line = line.substr(0, kTemplateChars);
    // Behind a final LF the position equals the size, so no extra empty line follows the last one.
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return true;
  }
  // The next line that is not a comment; false at the end of the file.
  bool NextValue(std::string_view& line) {
    while (Next(line)) {
      // An empty line is no comment and is returned as a value. A blank line between templates
      // therefore fills a field and makes the definition invalid.
      if (line.empty() || line.front() != ';') return true;
    }
    return false;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ParseLanguageDefinition(std::string_view bytes, LanguageDefinition& definition) {
  definition = LanguageDefinition{};
  LineReader reader(bytes);
  bool valid = true;
  std::string_view line;
  for (Field field : kFields) {
    // At the end of the file `line` still holds the previous value; without clearing it, that
    // value would be copied into the missing fields. The loop runs on so that the remaining fields
    // are visited too.
    if (!reader.NextValue(line)) line = {};
    if (line.empty()) valid = false;
    definition.*field = std::string(line);
  }
  if (definition.outputMask.size() > kOutputMaskChars)
    definition.outputMask.resize(kOutputMaskChars);
  // Read after the required values and without effect on `valid`: a missing line or any other word
  // just means false.
  definition.repeatPrefix = reader.NextValue(line) && UpperCase(line) == "JA";
  return valid;
}

// Callers must look at both results: a file that can be read but is incomplete gives kOk with
// `valid` false. When reading fails, `definition` is left untouched.
ErrorCode ReadLanguageDefinition(const std::string& path, LanguageDefinition& definition,
                                 bool& valid) {
  valid = false;
  std::string bytes;
  if (const ErrorCode code = ReadFileBytes(path, bytes); code != kOk) return code;
  valid = ParseLanguageDefinition(bytes, definition);
  return kOk;
}

}  // namespace zelm
