#pragma once
// Text files as TextLines: the line reader and writer that the text editor also uses, and the
// two whole-file operations with the ".BAK" backup. Files are DOS text files: lines end with
// CR LF when written; LF or CR LF is accepted when read. Failures give the platform's DOS-style
// file numbers so that the message file explains them.
#include <cstdint>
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
  kTextTooLarge = 8,  // more than kMaxTextFileBytes: not enough memory
  kTextReadFault = 100,
  kTextWriteFault = 101,
};

// The largest text file ReadTextFile reads; a larger one is refused before it is read.
inline constexpr std::uintmax_t kMaxTextFileBytes = std::uintmax_t(16) << 20;

// Memory that must stay free while a file is read; reading stops below it.
inline constexpr std::size_t kReadReserveBytes = 1000;

// Reads lines into a new text (replacing `text`) until the end of the stream, until less than
// kReadReserveBytes remain in the text's heap, or until an allocation fails; the lines read so
// far form the result. A line longer than 254 characters keeps its first 254.
void LoadLines(std::istream& in, TextLines& text);
// Writes every line followed by CR LF; stops at the first write error and returns false then.
bool SaveLines(std::ostream& out, const TextLines& text);

// False (and code set) if the file cannot be opened, is no regular file (a directory, a pipe, a
// device: kTextAccessDenied) or is larger than kMaxTextFileBytes; else reads all lines into text.
bool ReadTextFile(const std::string& fileName, TextLines& text, ErrorCode& code);
// If the file exists, its previous content becomes the file of the same directory and name with
// the extension ".BAK" (replacing an older one); when that fails the result is false and nothing
// is written. The new contents are written beside the file first under a unique hidden name and
// put in place by renaming only when complete, and the backup is made without ever removing the
// file, so a failed write leaves the file and its backup as they were, and a process killed at
// any point leaves a complete file, old or new, under the name. (This level has the standard
// library only, so nothing is flushed to the disk here; the program's own writers go through the
// platform's Files::ReplaceFile, which also survives a power cut.) A file whose own
// extension is ".BAK" is replaced without a backup. True when no I/O error occurred; otherwise
// false with code set.
bool WriteTextFile(const std::string& fileName, const TextLines& text, ErrorCode& code);

// The ".BAK" name of a file: same directory and name, extension replaced (or added).
std::string BackupFileName(const std::string& fileName);

}  // namespace zelm
