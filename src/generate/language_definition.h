#pragma once
// LanguageDefinition: what a ".SSD" file tells the generator about one programming language.
// The file is text; lines starting with ";" are comments and are skipped wherever a value is
// expected. The values are the next lines in a fixed order: the output file mask, the program
// frame, one template per object kind and the heads, branches and tails of CASE and PARALLEL,
// and finally "JA" (any case) when continuation lines of multi-line texts repeat the prefix of
// their first line. The first 18 values must be present and not empty; the last may be missing.
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

// The output mask keeps at most this many characters ("*.PAS").
inline constexpr std::size_t kOutputMaskChars = 5;
inline constexpr std::size_t kTemplateChars = 255;
inline constexpr std::size_t kRequiredValues = 18;

struct LanguageDefinition {
  std::string outputMask;
  std::string programFrame;
  std::string rootTemplate;
  std::string undefinedTemplate;
  std::string statementTemplate;
  std::string whileTemplate;
  std::string repeatTemplate;
  std::string forTemplate;
  std::string ifTemplate;
  std::string caseHead;
  std::string caseTail;
  std::string ifBranchTemplate;
  std::string caseBranch;
  std::string callTemplate;
  std::string exitTemplate;
  std::string parallelHead;
  std::string parallelTail;
  std::string parallelBranch;
  bool repeatPrefix = false;
};

// Reads the definition from the bytes of a ".SSD" file (lines end in LF or CR LF; each value
// keeps at most 255 characters). False when a required value is missing or empty; `definition`
// then holds what was read.
bool ParseLanguageDefinition(std::string_view bytes, LanguageDefinition& definition);

// Reads the file at `path`: 0 and the definition's validity in `valid`, or the platform's file
// number when the file cannot be read.
ErrorCode ReadLanguageDefinition(const std::string& path, LanguageDefinition& definition,
                                 bool& valid);

}  // namespace zelm
