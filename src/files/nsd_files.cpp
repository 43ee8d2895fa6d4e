// Loading and saving Structorizer diagrams (see nsd_files.h).
#include "files/nsd_files.h"

#include <deque>
#include <map>
#include <set>

#include "files/file_list.h"
#include "files/nsd_reader.h"
#include "files/nsd_writer.h"
#include "files/open_text_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/error_report.h"
#include "ui/message_box.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Loads a diagram together with the diagrams of its folder that it calls, and writes structograms
// out as one diagram file each. Both ways of loading run through ReadWithCalled: it reads the
// bytes, then ReadNsdAndCalled appends the named diagram and works off a queue of called names,
// with FolderIndex turning a name into a path. A new load keeps the old first structogram until
// the diagrams are in, because ReadNsd can only append below an existing one. One NsdDropped
// collects the losses of all diagrams for a single notice. Names are compared through Lower, which
// folds only the ASCII letters.
std::string Lower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// What FileNamePart leaves in front is returned with its separator, so a file name can be appended
// directly; a bare file name gives an empty string.
std::string DirectoryPart(std::string_view path) {
  const std::string_view file = FileNamePart(path);
  return std::string(path.substr(0, path.size() - file.size()));
}

// Whether a structogram other than `ignored` has the name, without regard to case.
bool HasStructogram(const StructogramStack& stack, std::string_view name,
                    const StrukObject* ignored) {
  const std::string wanted = Lower(name);
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    if (root != ignored && Lower(root->record.Name()->view()) == wanted) return true;
  }
  return false;
}

// The diagrams of a folder by their names, read once when the first call is looked up.
class FolderIndex {
 public:
  FolderIndex(const Files& files, std::string directory, std::string loaded)
      : files_(files), directory_(std::move(directory)), loaded_(std::move(loaded)) {}

  // The file of the diagram named `name`; empty when the folder has none.
  std::string Find(std::string_view name) {
    if (!built_) Build();
    const auto found = paths_.find(Lower(name));
    return found == paths_.end() ? std::string() : found->second;
  }

 private:
  void Build() {
    // Set before the folder is listed, so a folder that cannot be read is not tried again: the
    // index stays empty and every lookup finds nothing.
    built_ = true;
    std::vector<DirEntry> entries;
    const std::string folder = directory_.empty() ? std::string("./") : directory_;
    if (files_.FindFiles(folder + "*.nsd", kAttrReadOnly, entries) != kOk) return;
    for (const DirEntry& entry : entries) {
      const std::string path = Files::Join(folder, entry.name);
      // The diagram loaded first is left out, compared by expanded path as `loaded_` was expanded
      // too; otherwise a call could load the same file a second time.
      if (files_.ExpandPath(path) == loaded_ || !files_.IsRegularFile(path)) continue;
      std::string bytes, name;
      if (files_.ReadRegularFile(path, bytes, Files::kMaxProgramFileBytes) != kOk ||
          !ReadNsdName(bytes, name))
        continue;
      paths_.emplace(Lower(name), path);  // the first file of a name is the one taken
    }
  }

  const Files& files_;
  std::string directory_;
  std::string loaded_;
  bool built_ = false;
  std::map<std::string, std::string> paths_;
};

// Reads one diagram below the last structogram, lays it out and returns what it read.
NsdReadResult ReadOne(StrukContext& struk, StructogramStack& stack, const std::string& bytes,
                      NsdDropped& dropped, const std::function<void(ErrorCode)>& reportError) {
  NsdReadResult result = ReadNsd(bytes, struk, stack, dropped);
  // A root can come back together with an error; the part that was read is still laid out.
  // layoutActive takes no structogram, so the new one must be made active first.
  if (result.root != nullptr) {
    SetActive(stack, result.root);
    if (stack.hooks.layoutActive) stack.hooks.layoutActive(true);
  }
  if (result.error != kOk && reportError) reportError(result.error);
  return result;
}

// Reads the file `name` and the diagrams of its folder that it calls, as LoadNew or AddProgram.
LoadResult ReadWithCalled(LoadSaveContext& ctx, const std::string& name, bool newProgram) {
  std::string bytes;
  if (const OpenResult open = OpenTextFile(ctx.ui, ctx.files, bytes, name); !open.ok) {
    return {false, open.ioResult};
  }
  LoadResult result;
  result.opened = true;
  StrukObject* oldFirst = ctx.stack.stackHead;
  if (newProgram) {
    ctx.stack.programName = "";
    if (ctx.hooks.resetCallStack) ctx.hooks.resetCallStack();
    result.error = DeleteAllButFirst(ctx.struk, ctx.stack);
    if (result.error != kOk) {
      ReportError(ctx.ui, result.error);
      return result;
    }
  }

  NsdDropped dropped;
  Ui& ui = ctx.ui;
  // The old first structogram is passed as `ignored` since it is deleted below: if it is named
  // "Sort" and the new diagram calls "Sort", the folder's diagram must still be loaded.
  const NsdReadResult first = ReadNsdAndCalled(
      ctx.files, ctx.struk, ctx.stack, name, bytes, dropped,
      [&ui](ErrorCode code) { ReportError(ui, code); }, newProgram ? oldFirst : nullptr);
  // Only the named diagram's error decides the result. Errors of called diagrams are reported
  // while reading and do not keep modified from being cleared.
  result.error = first.error;
  if (newProgram) {
    if (first.root != nullptr) ctx.stack.programName = first.root->record.Name()->view();
    const ErrorCode deleted = DeleteStructogram(ctx.struk, ctx.stack, oldFirst);
    if (deleted != kOk) {
      ReportError(ctx.ui, deleted);
      if (result.error == kOk) result.error = deleted;
    }
    if (result.error == kOk) {
      ctx.stack.modified = false;
      ctx.currentFileName = name;
    }
    // The file named is the one shown: after a new load it is the first structogram.
    if (ctx.stack.stackHead != nullptr) SetActive(ctx.stack, ctx.stack.stackHead);
  } else {
    ctx.stack.modified = true;
    // ReadOne made each called diagram active in turn, so the named one is activated again.
    if (first.root != nullptr) SetActive(ctx.stack, first.root);
  }
  if (dropped.Any()) MessageBox(ctx.ui, 0, DroppedMessage(dropped), 1, kOkButton);
  return result;
}

}  // namespace

NsdReadResult ReadNsdAndCalled(const Files& files, StrukContext& struk, StructogramStack& stack,
                               const std::string& path, const std::string& bytes,
                               NsdDropped& dropped,
                               const std::function<void(ErrorCode)>& reportError,
                               const StrukObject* ignored) {
  const NsdReadResult first = ReadOne(struk, stack, bytes, dropped, reportError);
  const std::string expanded = files.ExpandPath(files.FindDataFile(path));
  FolderIndex folder(files, DirectoryPart(expanded), expanded);
  std::deque<std::string> calls(first.calls.begin(), first.calls.end());
  std::set<std::string> asked;
  std::string called;
  while (!calls.empty()) {
    const std::string call = std::move(calls.front());
    calls.pop_front();
    // Each name is handled once, whatever its case and whether or not its file could be read, so
    // diagrams that call each other cannot keep the loop running.
    if (call.empty() || !asked.insert(Lower(call)).second) continue;
    if (HasStructogram(stack, call, ignored)) continue;
    const std::string file = folder.Find(call);
    if (file.empty() || files.ReadRegularFile(file, called, Files::kMaxProgramFileBytes) != kOk)
      continue;
    const NsdReadResult more = ReadOne(struk, stack, called, dropped, reportError);
    // New names go to the back of the queue: if A calls B and C, and B calls D, the structograms
    // follow in the order B, C, D.
    calls.insert(calls.end(), more.calls.begin(), more.calls.end());
  }
  return first;
}

bool IsNsdName(std::string_view name) {
  const std::string_view file = FileNamePart(name);
  // The dot is looked for in the file name alone, so a directory such as "a.nsd/" does not make
  // "a.nsd/plan" a diagram.
  const std::size_t dot = file.rfind('.');
  return dot != std::string_view::npos && Lower(file.substr(dot + 1)) == "nsd";
}

LoadResult LoadNsdNew(LoadSaveContext& ctx, const std::string& name) {
  return ReadWithCalled(ctx, name, true);
}

LoadResult AddNsdProgram(LoadSaveContext& ctx, const std::string& name) {
  return ReadWithCalled(ctx, name, false);
}

std::string NsdFileNameFor(std::string_view structogramName) {
  std::string name = Cp437ToUtf8(structogramName);
  for (char& c : name) {
    if (c == '/' || c == '\\' || (static_cast<unsigned char>(c) < 32)) c = '_';
  }
  // An empty name becomes "_.nsd", and a leading dot gets "_" before it, so the name does not
  // start as a hidden file or as "..".
  if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
  return name + ".nsd";
}

bool WriteNsdFiles(LoadSaveContext& ctx, const std::string& name,
                   const std::vector<const StrukObject*>& roots) {
  const std::string directory = DirectoryPart(name);
  std::set<std::string> taken;
  bool all = true;
  for (std::size_t k = 0; k < roots.size(); ++k) {
    const StrukObject* root = roots[k];
    std::string path = name;
    if (k > 0) {
      const std::string file = NsdFileNameFor(root->record.Name()->view());
      path = directory + file;
      // Compared in lower case, so "Sort" and "SORT" do not meet in one file where the file system
      // ignores case. A second "Sort" becomes "Sort_2.nsd", a third "Sort_3.nsd"; the 4 cut off is
      // the length of ".nsd".
      for (int n = 2; taken.count(Lower(ctx.files.ExpandPath(path))) > 0; ++n) {
        path = directory + file.substr(0, file.size() - 4) + "_" + std::to_string(n) + ".nsd";
      }
    }
    taken.insert(Lower(ctx.files.ExpandPath(path)));

    TextFileWriter file;
    const OpenResult opened = OpenTextFile(ctx.ui, ctx.files, file, path, true);
    // A file that was not opened makes the result false, but the remaining structograms are still
    // written.
    if (!opened.ok) {
      all = false;
      continue;
    }
    ErrorCode code = file.Write(WriteNsd(root, root == ctx.stack.stackHead, ctx.struk.defaults));
    if (code == kOk) {
      code = file.Close();
    } else {
      file.Discard();
    }
    if (code != kOk) {
      ReportError(ctx.ui, code);
      all = false;
    }
  }
  return all;
}

}  // namespace zelm
