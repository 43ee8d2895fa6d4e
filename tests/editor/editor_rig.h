#pragma once
// A headless rig for the editor: a grid of character cells for the screen, a script of keys and
// pointer actions for the input, a host that counts bells and answers the cancel question, and
// helpers to build texts and to read them back. Scripts are written as strings: plain bytes are
// typed, "^X" is a control key, "<Name>" a named key (see Keys).
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/command_codes.h"
#include "editor/edit_text.h"
#include "editor/editor_devices.h"
#include "editor/editor_records.h"
#include "model/heap.h"
#include "model/text_lines.h"

namespace zelm::test {

class GridScreen final : public EditorScreen {
 public:
  GridScreen(int width, int height)
      : width_(width),
        height_(height),
        cells_(static_cast<std::size_t>(width * height), '.'),
        attributes_(static_cast<std::size_t>(width * height), 0) {}

  void DrawCells(int column, int row, std::string_view text, std::uint8_t attribute) override {
    if (row < 1 || row > height_) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = column + static_cast<int>(i);
      if (c < 1 || c > width_) continue;
      const auto at = static_cast<std::size_t>((row - 1) * width_ + c - 1);
      cells_[at] = text[i];
      attributes_[at] = attribute;
    }
  }
  void PlaceCursor(int column, int row) override {
    cursorColumn = column;
    cursorRow = row;
    statusAtWait.push_back(Row(1));
  }
  void ShowCursor(bool on) override {
    cursorOn = on;
    ++cursorChanges;
  }

  std::string Row(int row) const {
    return cells_.substr(static_cast<std::size_t>((row - 1) * width_),
                         static_cast<std::size_t>(width_));
  }
  std::string Cells(int column, int row, int count) const {
    return Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
  }
  std::uint8_t Attribute(int column, int row) const {
    return attributes_[static_cast<std::size_t>((row - 1) * width_ + column - 1)];
  }

  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorOn = false;
  int cursorChanges = 0;
  // The first window row each time the editor began to wait for input.
  std::vector<std::string> statusAtWait;

 private:
  int width_;
  int height_;
  std::string cells_;
  std::vector<std::uint8_t> attributes_;
};

inline constexpr int kWaitCode = -1;

class ScriptedInput final : public EditorInput {
 public:
  struct Event {
    enum Kind { kKey, kMotion, kButton, kPause } kind = kKey;
    int code = 0;  // key code, or the buttons of a press
    int dx = 0;
    int dy = 0;
  };

  void AddKeys(const std::vector<int>& codes) {
    for (int c : codes) {
      if (c == kWaitCode) {
        AddPause(1);
      } else {
        events_.push_back({Event::kKey, c, 0, 0});
      }
    }
  }
  void AddMotion(int dx, int dy) { events_.push_back({Event::kMotion, 0, dx, dy}); }
  // A press of `buttons` held for `polls` further polls.
  void AddClick(int buttons, int polls = 3) {
    events_.push_back({Event::kButton, buttons, polls, 0});
  }
  // Nothing happens for `polls` idle polls.
  void AddPause(int polls) { events_.push_back({Event::kPause, 0, polls, 0}); }

  bool KeyWaiting() override { return events_.empty() || events_.front().kind == Event::kKey; }
  int ReadKeyCode() override {
    if (events_.empty()) return Exhausted();
    const int code = events_.front().code;
    events_.pop_front();
    return code;
  }
  void ReadMotion(int& dx, int& dy) override {
    dx = dy = 0;
    if (!events_.empty() && events_.front().kind == Event::kMotion) {
      dx = events_.front().dx;
      dy = events_.front().dy;
      events_.pop_front();
    }
  }
  int ButtonsDown() override {
    if (held_ > 0) {
      --held_;
      return heldButtons_;
    }
    if (!events_.empty() && events_.front().kind == Event::kButton) {
      heldButtons_ = events_.front().code;
      held_ = events_.front().dx;
      events_.pop_front();
      return heldButtons_;
    }
    return 0;
  }
  void Idle() override {
    ++idles;
    if (!events_.empty() && events_.front().kind == Event::kPause && --events_.front().dx <= 0) {
      events_.pop_front();
    }
  }

  // One tick passes per idle poll.
  std::uint32_t Ticks() override { return static_cast<std::uint32_t>(idles); }

  bool Consumed() const { return events_.empty(); }
  int exhaustedReads = 0;
  long idles = 0;

 private:
  // Past the end of the script the editor gets Esc and Alt+F4 by turns, which leaves every
  // prompt and then the editor; a run that still does not end is a failing test.
  int Exhausted() {
    if (++exhaustedReads > 200) throw std::runtime_error("editor did not end after the script");
    return exhaustedReads % 2 == 1 ? kCmdEscape : ExtendedKey(EditorScan::kAltF4);
  }

  std::deque<Event> events_;
  int held_ = 0;
  int heldButtons_ = 0;
};

class FakeHost final : public EditorHost {
 public:
  void Beep() override { ++beeps; }
  bool ConfirmCancel() override {
    ++questions;
    return confirmCancel;
  }
  void ShowHelp() override { ++helpShown; }
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }

  int beeps = 0;
  int questions = 0;
  int helpShown = 0;
  std::vector<std::string> notices;
  bool confirmCancel = true;
};

// Key codes of a script: "^A".."^Z" control keys, "<Name>" named keys, anything else typed.
// "<Wait>" is no key: the next keys arrive only after the editor waited once.
std::vector<int> Keys(std::string_view script);

void FillText(TextLines& text, const std::vector<std::string>& lines);
std::vector<std::string> LinesOf(const TextLines& text);

struct EditorRig {
  EditorRig() : text(heap) {
    args.column = 1;
    args.row = 1;
    args.lineNumber = 1;
  }
  explicit EditorRig(const std::vector<std::string>& lines) : EditorRig() { FillText(text, lines); }

  // Runs the editor over the script; with `accept`, Alt+F4 ends it afterwards. Checks that the
  // script was used up exactly.
  void Run(std::string_view script, bool accept = true) {
    std::vector<int> codes = Keys(script);
    if (accept) codes.push_back(ExtendedKey(EditorScan::kAltF4));
    input.AddKeys(codes);
    Start();
  }
  // Runs over what was queued on `input` already.
  void Start() {
    EditorDevices devices{screen, input, host};
    EditText(records, devices, text, args);
    EXPECT_TRUE(input.Consumed()) << "keys left over after the editor ended";
    EXPECT_EQ(input.exhaustedReads, 0) << "the editor wanted more keys than the script had";
  }
  std::vector<std::string> Lines() const { return LinesOf(text); }

  CountingHeap heap;
  EditorRecords records;
  GridScreen screen{72, 17};
  ScriptedInput input;
  FakeHost host;
  TextLines text;
  EditTextArgs args;
};

}  // namespace zelm::test
