#pragma once
// Text files as TextLines: the line reader and writer that the text editor also uses, and the
// two whole-file operations with the ".BAK" backup. Files are DOS text files: lines end with
// CR LF when written; LF or CR LF is accepted when read. Failures give the platform's DOS-style
// file numbers so that the message file explains them.
#include <istream>
#include <ostream>
#include <string>

#include "model/error_code.h"
#include "model/text_lines.h"

namespace zelm {

// DOS-style file error numbers given by the functions below.
enum TextFileError : ErrorCode {
  kTextFileNotFound = 2,
  kTextPathNotFound = 3,
  kTextTooManyFiles = 4,
  kTextAccessDenied = 5,
  kTextReadFault = 100,
  kTextWriteFault = 101,
};

// Memory that must stay free while a file is read; reading stops below it.
inline constexpr std::size_t kReadReserveBytes = 1000;

// Reads lines into a new text (replacing `text`) until the end of the stream, until less than
// kReadReserveBytes remain in the text's heap, or until an allocation fails; the lines read so
// far form the result. A line longer than 254 characters keeps its first 254.
void LoadLines(std::istream& in, TextLines& text);
// Writes every line followed by CR LF; stops at the first write error and returns false then.
bool SaveLines(std::ostream& out, const TextLines& text);

// False (and code set) if the file cannot be opened; else reads all lines into text.
bool ReadTextFile(const std::string& fileName, TextLines& text, ErrorCode& code);
// If the file exists, the file of the same directory and name with the extension ".BAK" is
// erased and the file renamed to it; a failed rename gives false and nothing is written. Then the
// file is written. The new contents are written beside the file first and put in place only when
// complete, so a failed write leaves the file and its backup as they were. A file whose own
// extension is ".BAK" is replaced without a backup. True when no I/O error occurred; otherwise
// false with code set.
bool WriteTextFile(const std::string& fileName, const TextLines& text, ErrorCode& code);

// The ".BAK" name of a file: same directory and name, extension replaced (or added).
std::string BackupFileName(const std::string& fileName);

}  // namespace zelm
