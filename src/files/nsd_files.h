#pragma once
// Loading and saving Structorizer diagrams (.nsd) for the load and save commands, which choose
// them by the file name's extension.
//
// A diagram is loaded with the diagrams of the same folder that it calls, found by their names
// (the name in each file's header, without regard to case), and theirs in turn; a called name
// that is already a structogram of the program is not loaded again. After loading, one notice
// lists what the structograms could not hold.
//
// Saving writes one file per structogram: the first (or only) into the chosen file, every
// further one into a file of the same folder named after the structogram, each with the
// overwrite question and the safe replacement of every saved file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/load_save.h"
#include "files/nsd_reader.h"

namespace zelm {

// True for a name whose extension is "nsd" in any case.
bool IsNsdName(std::string_view name);

// Appends the diagram `bytes` read from `path` and, after it, the diagrams of its folder that it
// calls, each laid out through stack.hooks when read. A call names no further diagram when a
// structogram other than `ignored` has its name. Errors of every diagram go to reportError; the
// result is that of the first.
NsdReadResult ReadNsdAndCalled(const Files& files, StrukContext& struk, StructogramStack& stack,
                               const std::string& path, const std::string& bytes,
                               NsdDropped& dropped,
                               const std::function<void(ErrorCode)>& reportError,
                               const StrukObject* ignored);

// As LoadNew and AddProgram for a diagram file.
LoadResult LoadNsdNew(LoadSaveContext& ctx, const std::string& name);
LoadResult AddNsdProgram(LoadSaveContext& ctx, const std::string& name);

// Writes `roots` as diagrams: the first into `name`, the others beside it named after their
// structograms (a name taken twice gets a number). The main program (stackHead) is written
// with type="program". True when every file was written; errors are reported.
bool WriteNsdFiles(LoadSaveContext& ctx, const std::string& name,
                   const std::vector<const StrukObject*>& roots);

// The file name a structogram is saved under beside `name`: its name in UTF-8 with the
// characters a file name cannot hold replaced by "_", and the extension ".nsd".
std::string NsdFileNameFor(std::string_view structogramName);

}  // namespace zelm
