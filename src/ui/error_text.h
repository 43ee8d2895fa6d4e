#pragma once
// Error texts: the origin label of an ErrorCode (its value div 100 names the unit that raised it)
// and the message text read from the message file ERROR.MSG in the program directory. The file is
// searched anew for every lookup, so its texts can be changed without rebuilding; an entry is one
// line "number: text", kept in ascending numeric order (the first matching line wins).
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

inline constexpr const char* kMessageFileName = "ERROR.MSG";

// The label of the unit that raised code, ending in "|" for the units of the table; for any other
// origin "Ort nicht gefunden:" directly followed by the decimal code.
std::string OriginLabel(ErrorCode code);

// The message text of code from programDirectory + "ERROR.MSG" (found regardless of case when the
// exact name is missing): "Datei ERROR.MSG nicht gefunden!" when the file cannot be opened,
// "Unbekannter Fehler! Nr:>code<" when no line matches.
std::string ErrorText(std::string_view programDirectory, ErrorCode code);

}  // namespace zelm
