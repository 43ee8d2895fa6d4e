// Random sequences of editing commands played through the real main loop, interleaved with
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, checked against a linear history of the program's file bytes:
// every undo and redo gives back exactly the program of its place in the line (every field of
// every box, layout included), a new change after an undo discards the steps ahead, undoing to the
// start gives the start byte for byte and clears "modified", redoing to the end gives the end.
// After every command and every undo and redo, the history's state is the program.
// The same with random tree operations on a structogram of long columns and deep nests, where
// the history shares most of each state with the one before and undo patches the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/undo_commands.h"
#include "app/undo_frozen.h"
#include "model/column_index.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "undo_accounting.h"
#include "undo_fixture.h"

namespace zelm::test {
namespace {

// The program's states along the history and the place the program should be in.
struct Line {
  std::vector<std::string> states;
  std::vector<std::string> trees;  // the same, every field of every box
  std::size_t at = 0;

  // A change after the state now: the states ahead are cut off.
  void Push(std::string state, std::string tree) {
    states.resize(at + 1);
    trees.resize(at + 1);
    states.push_back(std::move(state));
    trees.push_back(std::move(tree));
    ++at;
  }
};

// Every structogram exactly as it stands, layout included.
std::string Trees(const Zelm& z) {
  std::string all;
  for (const StrukObject* root = z.stack.stackHead; root != nullptr; root = root->below) {
    all += DescribeTree(root) + "\n";
  }
  return all;
}

// The history's state now holds the program as it is: every box that changed was marked, so that
// the snapshot after the command froze it again.
void ExpectSnapshotIsProgram(const Zelm& z, const std::string& what) {
  const ProgramSnapshot* now = z.undo.history.Current();
  if (now == nullptr) return;  // no command yet
  std::size_t i = 0;
  for (const StrukObject* root = z.stack.stackHead; root != nullptr; root = root->below, ++i) {
    ASSERT_LT(i, now->structograms.size()) << what;
    EXPECT_TRUE(SameAsFrozen(root, *now->structograms[i])) << what << ": structogram " << i;
  }
  EXPECT_EQ(i, now->structograms.size()) << what;
}

// One editing command on boxes that can be seen, as a script: new boxes, boxes and columns to
// the waste bin, the clipboard, texts handed over, calls opened and left, the program name. Every
// command ends with an Enter that answers a question or an error box left open, and otherwise does
// nothing.
std::string RandomCommand(UndoProgram& p, std::mt19937& random) {
  const auto boxes = p.VisibleBoxes();
  EXPECT_FALSE(boxes.empty());
  auto pick = [&] { return boxes[random() % boxes.size()].second; };
  const char* buttons[] = {"left", "right"};
  std::string script;
  switch (random() % 10) {
    case 0:
    case 1:  // a new box from the palette, below or above
      script =
          Drag(buttons[random() % 2], PaletteSymbol(1 + static_cast<int>(random() % 9)), pick());
      break;
    case 2:  // a box to the waste bin
      script = Drag("left", pick(), kWasteBin);
      break;
    case 3:  // a column to the waste bin
      script = Drag("middle", pick(), kWasteBin);
      break;
    case 4:  // cut to the clipboard, or paste it below, above or as a column
      if (random() % 2 == 0) {
        script = Drag("right", pick(), kClipboardButton);
      } else {
        const char* paste[] = {"left", "right", "middle"};
        script = Drag(paste[random() % 3], kClipboardButton, pick());
      }
      break;
    case 5:  // a text from one box to another
      script = Drag("left", pick(), pick());
      break;
    case 6:    // a call opened ("Erzeugen" when its structogram is missing)
    case 7: {  // back along the call stack
      const ScreenPoint at = pick();
      const std::string button = random() % 3 == 0 ? "right" : "left";
      const std::string move = "move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
      script = "wait 5\n" + move + "click " + button + "\nwait 1\nclick " + button + "\nwait 10\n" +
               move + "wait 10\n";
      break;
    }
    case 8: {  // a statement's text edited in place: its line replaced in the editor
      std::vector<ScreenPoint> statements;
      for (const auto& [box, at] : boxes) {
        if (box->kind() == ObjectKind::kAnweisung) statements.push_back(at);
      }
      if (!statements.empty()) {
        script = ClickAt(statements[random() % statements.size()]) +
                 "wait 10\nkey Ctrl+Y\ntext \"x" + std::to_string(random() % 10) +
                 "\"\nkey Alt+F4\n";
        break;
      }
      [[fallthrough]];
    }
    default:  // the program name
      script = ClickAt(ScreenPoint{200, 8}) + "wait 10\ntext \"N" + std::to_string(random() % 100) +
               "\"\nkey Enter\n";
      break;
  }
  return script + "wait 5\nkey Enter\nwait 5\n";
}

// After an undo or redo "modified" says whether the program differs from the start, the state
// it was loaded in; a command may set it without a change of the bytes.
void ExpectAt(UndoProgram& p, const Line& line, const std::string& what, bool checkModified) {
  ASSERT_EQ(p.Bytes(), line.states[line.at]) << what << " at step " << line.at;
  ASSERT_EQ(Trees(p.z), line.trees[line.at]) << what << " at step " << line.at;
  ExpectSnapshotIsProgram(p.z, what);
  if (checkModified) {
    EXPECT_EQ(p.z.stack.modified, line.at != 0) << what << " at step " << line.at;
  }
}

TEST(UndoProperty, RandomCommandsUndoAndRedoFollowALinearHistory) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    UndoProgram p;
    Zelm& z = p.z;
    z.system.binConfirm = false;
    z.system.clipboardConfirm = false;
    z.system.extraHelp = false;
    z.ui.feedback.extraHelp = false;
    p.Fill();
    std::mt19937 random(seed);
    Line line;
    line.states.push_back(p.Bytes());
    line.trees.push_back(Trees(z));
    int changes = 0;

    for (int action = 0; action < 60; ++action) {
      const unsigned choice = random() % 10;
      if (choice < 2) {
        p.Run(Key("Ctrl+Z"));
        const bool moves = line.at > 0;
        if (moves) --line.at;
        ExpectAt(p, line, "undo", moves);
      } else if (choice < 3) {
        p.Run(Key(random() % 2 == 0 ? "Ctrl+Y" : "Ctrl+Shift+Z"));
        const bool moves = line.at + 1 < line.states.size();
        if (moves) ++line.at;
        ExpectAt(p, line, "redo", moves);
      } else {
        p.Run(RandomCommand(p, random));
        const std::string now = p.Bytes();
        if (now != line.states[line.at]) {
          line.Push(now, Trees(z));
          ++changes;
        } else {
          // A command that changed nothing the file holds may still have moved the layout.
          line.trees[line.at] = Trees(z);
        }
        ExpectAt(p, line, "command", false);
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_GE(changes, 15) << "the commands should have changed the program";

    const std::size_t end = line.states.size() - 1;
    while (line.at > 0) {
      p.Run(Key("Ctrl+Z"));
      --line.at;
      ExpectAt(p, line, "undo to the start", true);
    }
    const int beeps = p.DoubleBeeps();
    p.Run(Key("Ctrl+Z"));
    ExpectAt(p, line, "undo beyond the start", true);
    EXPECT_EQ(p.DoubleBeeps(), beeps + 1);
    while (line.at < end) {
      p.Run(Key("Ctrl+Y"));
      ++line.at;
      ExpectAt(p, line, "redo to the end", true);
    }
    p.Run(Key("Ctrl+Y"));
    ExpectAt(p, line, "redo beyond the end", true);
    EXPECT_EQ(CheckStack(z.stack), "");
  }
}

}  // namespace
}  // namespace zelm::test

namespace zelm::test {
namespace {

// Every box of a subtree, the box first.
void Collect(StrukObject* box, std::vector<StrukObject*>& out) {
  out.push_back(box);
  for (StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    for (StrukObject* b = head; b != nullptr; b = b->below) Collect(b, out);
  }
}

bool Inside(const StrukObject* box, const StrukObject* ancestor) {
  for (; box != nullptr; box = box->parent) {
    if (box == ancestor) return true;
  }
  return false;
}

// One tree operation as the editing commands make them, on a random box of the active
// structogram: new boxes, deletions, texts and sizes changed in place, boxes moved and copied.
void RandomOperation(Zelm& z, std::mt19937& random) {
  std::vector<StrukObject*> boxes;
  Collect(z.stack.active, boxes);
  StrukObject* box = boxes[1 + random() % (boxes.size() - 1)];
  StrukObject* other = boxes[1 + random() % (boxes.size() - 1)];
  const bool head = IsBranchHead(box->kind());
  static const ObjectKind kKinds[] = {ObjectKind::kAnweisung, ObjectKind::kWhile,
                                      ObjectKind::kIf,        ObjectKind::kCase,
                                      ObjectKind::kFor,       ObjectKind::kProcedure};
  ErrorCode code = kOk;
  switch (random() % 7) {
    case 0:
      InsertBelow(z.struk, box, kKinds[random() % 6], code);
      break;
    case 1:
      if (!head) InsertAbove(z.struk, box, kKinds[random() % 6], code);
      break;
    case 2:
      if (!head) DeleteObject(z.struk, false, box);
      break;
    case 3:  // a text changed in place
      SetText("neu " + std::to_string(random() % 50), box->record.text);
      MarkLayoutChanged(box);
      break;
    case 4:  // a size changed in place
      box->record.textSize = 0.5 + 0.5 * static_cast<double>(random() % 4);
      MarkLayoutChanged(box);
      break;
    case 5: {  // a box moved below another one outside it
      if (head || box->above == nullptr || Inside(other, box)) break;
      ObjectPtr moved;
      ASSERT_EQ(UnlinkNode(box, moved), kOk);
      ASSERT_EQ(LinkBelow(std::move(moved), other), kOk);
      break;
    }
    default: {  // a copy below another box
      if (head) break;
      ObjectPtr copy = CopyObject(z.struk, box, code);
      ASSERT_TRUE(copy);
      ASSERT_EQ(LinkBelow(std::move(copy), other), kOk);
      break;
    }
  }
  RelayoutActive(z.layout, z.stack);
}

// A structogram with a column of 600 statements, and in its middle WHILEs nested eight deep
// with an IF inside.
void FillLarge(Zelm& z) {
  ErrorCode code = kOk;
  StrukObject* cursor = z.stack.active->firstChild;
  for (int i = 0; i < 600; ++i) {
    cursor = InsertBelow(z.struk, cursor, ObjectKind::kAnweisung, code);
    SetText("s" + std::to_string(i), cursor->record.text);
    if (i != 300) continue;
    StrukObject* inner = InsertBelow(z.struk, cursor, ObjectKind::kWhile, code);
    for (int depth = 0; depth < 8; ++depth) {
      inner = InsertBelow(z.struk, inner->firstChild, ObjectKind::kWhile, code);
    }
    InsertBelow(z.struk, inner->firstChild, ObjectKind::kIf, code);
  }
  ASSERT_EQ(code, kOk);
  LayoutActive(z.layout, z.stack, true);
}

TEST(UndoProperty, TreeOperationsOnLongColumnsAndDeepNestsUndoToEveryField) {
  for (unsigned seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    UndoProgram p;
    Zelm& z = p.z;
    FillLarge(z);
    std::mt19937 random(seed);
    Line line;
    line.states.push_back(p.Bytes());
    line.trees.push_back(Trees(z));
    for (int action = 0; action < 120; ++action) {
      const unsigned choice = random() % 10;
      if (choice < 2) {
        Undo(z);
        if (line.at > 0) --line.at;
        ExpectAt(p, line, "undo", false);
      } else if (choice < 3) {
        Redo(z);
        if (line.at + 1 < line.states.size()) ++line.at;
        ExpectAt(p, line, "redo", false);
      } else {
        BeginUndoStep(z, "Schritt");
        RandomOperation(z, random);
        EndUndoStep(z);
        const std::string now = p.Bytes();
        if (now != line.states[line.at]) line.Push(now, Trees(z));
        ExpectAt(p, line, "operation", false);
      }
      ASSERT_EQ(CheckStack(z.stack), "") << "after action " << action;
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Back to the start and forward to the end again.
    while (line.at > 0) {
      Undo(z);
      --line.at;
      ExpectAt(p, line, "undo to the start", false);
    }
    while (line.at + 1 < line.states.size()) {
      Redo(z);
      ++line.at;
      ExpectAt(p, line, "redo to the end", false);
    }
  }
}

// A step in a long column costs about what it changed: a small part of what the first state,
// which holds the whole structogram, costs.
TEST(UndoProperty, AStepInALongColumnSharesTheRestWithTheStateBefore) {
  UndoProgram p;
  Zelm& z = p.z;
  FillLarge(z);
  StrukObject* middle = z.stack.active->firstChild;
  for (int i = 0; i < 450; ++i) middle = middle->below;
  BeginUndoStep(z, "Schritt");
  EndUndoStep(z);
  const std::size_t first = z.undo.history.Bytes();
  for (int i = 0; i < 10; ++i) {
    BeginUndoStep(z, "Schritt");
    ErrorCode code = kOk;
    InsertBelow(z.struk, middle, ObjectKind::kAnweisung, code);
    RelayoutActive(z.layout, z.stack);
    EndUndoStep(z);
  }
  ASSERT_EQ(z.undo.history.UndoSteps(), 10);
  EXPECT_LT(z.undo.history.Bytes() - first, first / 5);
  for (int i = 0; i < 10; ++i) Undo(z);
  EXPECT_EQ(ColumnLength(z.stack.active->firstChild), 601);
}

// A long column with a layout index is frozen chunk by chunk of the index: after edits in two
// places and a relayout, the chunks between them are those of the state before, and a freeze
// that runs short at any request leaves the next one exact.
TEST(UndoProperty, AnIndexedColumnIsFrozenByItsChunksAndAShortFreezeLeavesTheNextExact) {
  UndoProgram p;
  Zelm& z = p.z;
  FillLarge(z);
  StrukObject* root = z.stack.active;
  CountingHeap heap;
  const FrozenBoxPtr before = FreezeStructogram(heap, root);
  ASSERT_TRUE(root->firstChild->layoutCache.chunk != nullptr);
  auto at = [root](int n) {
    StrukObject* box = root->firstChild;
    for (int i = 0; i < n; ++i) box = box->below;
    return box;
  };
  // A text near the top, and below the middle a box deleted and one inserted.
  SetText("anders", at(40)->record.text);
  MarkLayoutChanged(at(40));
  DeleteObject(z.struk, false, at(500));
  ErrorCode code = kOk;
  InsertBelow(z.struk, at(520), ObjectKind::kWhile, code);
  ASSERT_EQ(code, kOk);
  RelayoutActive(z.layout, z.stack);
  int failures = 0;
  for (std::uint64_t n = 1; n < 100000; ++n) {
    heap.ResetRequests();
    heap.FailFrom(n);
    try {
      FreezeStructogram(heap, root);
      break;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
  }
  EXPECT_GT(failures, 1);
  heap.ResetRequests();
  const FrozenBoxPtr after = FreezeStructogram(heap, root);
  EXPECT_TRUE(SameAsFrozen(root, *after));
  EXPECT_FALSE(SameAsFrozen(root, *before));
  // Chunks of the old column that the new one holds again, beyond its first and its last.
  const auto& was = before->columns[0].chunks;
  const auto& now = after->columns[0].chunks;
  int inner = 0;
  for (std::size_t i = 1; i + 1 < now.size(); ++i)
    inner += std::find(was.begin() + 1, was.end() - 1, now[i]) != was.end() - 1 ? 1 : 0;
  EXPECT_GE(inner, 3);
  EXPECT_LT(inner, static_cast<int>(now.size()) - 2);
}

// Steps that take out the boxes of the first chunk of an indexed column and of its last one, in
// either order, undo and redo exactly: the boxes come back above (below) the chunks that stayed
// as they were.
TEST(UndoProperty, StepsThatEmptyTheEndChunksOfAnIndexedColumnUndoAndRedo) {
  for (bool topFirst : {true, false}) {
    SCOPED_TRACE(topFirst ? "first chunk first" : "last chunk first");
    UndoProgram p;
    Zelm& z = p.z;
    FillLarge(z);
    BeginUndoStep(z, "Schritt");
    EndUndoStep(z);
    std::vector<std::string> states{p.Bytes()};
    for (bool fromTop : {topFirst, !topFirst}) {
      const ColumnChunk* chunk = z.stack.active->firstChild->layoutCache.chunk;
      ASSERT_NE(chunk, nullptr);
      const ColumnIndex& index = *chunk->index;
      ASSERT_GT(index.size, 3);
      const int count = index.chunks[fromTop ? 0 : index.size - 1]->count;
      BeginUndoStep(z, "Schritt");
      for (int i = 0; i < count; ++i) {
        StrukObject* box = z.stack.active->firstChild;
        if (!fromTop)
          while (box->below != nullptr) box = box->below;
        DeleteObject(z.struk, false, box);
      }
      RelayoutActive(z.layout, z.stack);
      EndUndoStep(z);
      states.push_back(p.Bytes());
    }
    ASSERT_NE(states[1], states[0]);
    ASSERT_NE(states[2], states[1]);
    for (int i = 2; i > 0; --i) {
      Undo(z);
      EXPECT_EQ(p.Bytes(), states[i - 1]) << "undo to " << i - 1;
      EXPECT_EQ(CheckStack(z.stack), "");
    }
    for (int i = 1; i <= 2; ++i) {
      Redo(z);
      EXPECT_EQ(p.Bytes(), states[i]) << "redo to " << i;
    }
  }
}

// A program whose first state alone holds more than the byte bound keeps its steps: the bound
// counts what the steps hold beyond the state the program is in, the oldest going first when
// they hold more; each kept step undoes and redoes to every field.
TEST(UndoProperty, AProgramLargerThanTheByteBoundKeepsItsNewestSteps) {
  UndoProgram p;
  Zelm& z = p.z;
  FillLarge(z);
  z.undo.history = UndoHistory({100, 16 * 1024});
  BeginUndoStep(z, "Schritt");
  EndUndoStep(z);
  ASSERT_GT(z.undo.history.Bytes(), 4 * z.undo.history.Limits().maxBytes);
  std::mt19937 random(5);
  Line line;
  line.states.push_back(p.Bytes());
  line.trees.push_back(Trees(z));
  for (int step = 0; step < 40; ++step) {
    BeginUndoStep(z, "Schritt");
    RandomOperation(z, random);
    EndUndoStep(z);
    const std::string now = p.Bytes();
    if (now != line.states[line.at]) line.Push(now, Trees(z));
    EXPECT_LE(z.undo.history.BytesBeyondCurrent(), z.undo.history.Limits().maxBytes);
  }
  const int kept = z.undo.history.UndoSteps();
  EXPECT_GE(kept, 5);
  EXPECT_LT(static_cast<std::size_t>(kept), line.at);  // the oldest went
  ExpectBytesHeld(z.undo.history, z.undoHeap);
  for (int i = 0; i < kept; ++i) {
    Undo(z);
    --line.at;
    ExpectAt(p, line, "undo", false);
  }
  const int beeps = p.DoubleBeeps();
  Undo(z);
  EXPECT_EQ(p.DoubleBeeps(), beeps + 1);
  ExpectAt(p, line, "undo beyond the oldest kept step", false);
  for (int i = 0; i < kept / 2; ++i) {
    Redo(z);
    ++line.at;
    ExpectAt(p, line, "redo", false);
  }
  ExpectBytesHeld(z.undo.history, z.undoHeap);
  ExpectBytesBeyondCurrentGoWithTheOthers(z.undo.history, z.undoHeap);
}

}  // namespace
}  // namespace zelm::test
