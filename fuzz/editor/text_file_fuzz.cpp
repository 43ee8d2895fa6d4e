// libFuzzer target for the editor's reading of text files: the bytes as the file of a ^KR
// (block read) into a short text, the cursor at a column the first byte chooses, then the
// editor left with Alt+F4. Whatever the file holds, the editor reads it and ends, and every line
// of the text is one the editor can hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "editor/command_codes.h"
#include "editor/edit_text.h"
#include "editor/work_line.h"
#include "fuzz_file.h"
#include "model/heap.h"
#include "model/text_lines.h"

namespace {

using namespace zelm;

class NoScreen final : public EditorScreen {
 public:
  void DrawCells(int, int, std::string_view, std::uint8_t) override {}
  void PlaceCursor(int, int) override {}
  void ShowCursor(bool) override {}
};

// The queued keys, then Esc and Alt+F4 by turns until the editor has ended.
class QueuedKeys final : public EditorInput {
 public:
  bool KeyWaiting() override { return true; }
  int ReadKeyCode() override {
    if (!keys.empty()) {
      const int code = keys.front();
      keys.pop_front();
      return code;
    }
    if (++extra > 100) {
      std::fprintf(stderr, "the editor does not end\n");
      std::abort();
    }
    return extra % 2 == 1 ? kCmdEscape : ExtendedKey(EditorScan::kAltF4);
  }
  void ReadMotion(int& dx, int& dy) override { dx = dy = 0; }
  int ButtonsDown() override { return 0; }
  void Idle() override { ++ticks; }
  std::uint32_t Ticks() override { return ticks; }

  std::deque<int> keys;
  int extra = 0;
  std::uint32_t ticks = 0;
};

class QuietHost final : public EditorHost {
 public:
  void Beep() override {}
  bool ConfirmCancel() override { return false; }
  void ShowHelp() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int column = size > 0 ? 1 + data[0] % 80 : 1;
  const std::string path = fuzz::PutFile("block.txt", data, size);
  CountingHeap heap;
  // Enough for a few thousand lines: larger inputs also reach the memory limit.
  heap.SetBudget(1 << 20);
  {
    TextLines text(heap);
    AppendLine(text, "vor dem Block");
    AppendLine(text, "\tmit Tabulator und Text nach dem Cursor");
    EditorRecords records;
    NoScreen screen;
    QueuedKeys input;
    QuietHost host;
    input.keys = {11, 'R'};
    for (const char c : path) input.keys.push_back(static_cast<unsigned char>(c));
    input.keys.push_back(13);
    input.keys.push_back(ExtendedKey(EditorScan::kAltF4));
    EditTextArgs args;
    args.lineNumber = 2;
    args.column = column;
    args.keepBackup = false;
    EditText(records, EditorDevices{screen, input, host}, text, args);
    for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
      if (!LineFits(ExpandLine(node->line.View(), records.options.tabWidth))) {
        std::fprintf(stderr, "a line the editor cannot hold: %zu characters\n",
                     node->line.View().size());
        std::abort();
      }
    }
    text.Free();
  }
  if (heap.LiveBytes() != 0) {
    std::fprintf(stderr, "%zu bytes of the text heap left\n", heap.LiveBytes());
    std::abort();
  }
  return 0;
}
