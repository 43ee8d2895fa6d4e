// The program heap: blocks in the order they were asked for, reuse by rounded size, large blocks
// from the process heap, and a program built on it that lies in memory in walk order.
#include "model/pool_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"

namespace zelm {
namespace {

std::uintptr_t At(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(PoolHeap, BlocksFollowOneAnotherInTheOrderAsked) {
  PoolHeap heap;
  // A box, its line and its characters, many times: the boxes follow each other on cache lines,
  // the small blocks follow each other in their own run.
  std::vector<void*> boxes, smalls;
  for (int i = 0; i < 100; ++i) {
    boxes.push_back(heap.Allocate(304));
    smalls.push_back(heap.Allocate(32));
    smalls.push_back(heap.Allocate(1 + i % 15));
  }
  EXPECT_EQ(heap.LiveBlocks(), 300u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    ASSERT_NE(boxes[i], nullptr);
    EXPECT_EQ(At(boxes[i]) % 64, 0u) << i;
    if (i > 0) {
      EXPECT_EQ(At(boxes[i]), At(boxes[i - 1]) + 320) << i;
    }
  }
  for (std::size_t i = 0; i < smalls.size(); ++i) {
    ASSERT_NE(smalls[i], nullptr);
    EXPECT_EQ(At(smalls[i]) % 16, 0u) << i;
    if (i > 0) {
      EXPECT_EQ(At(smalls[i]), At(smalls[i - 1]) + (i % 2 == 1 ? 32 : 16)) << i;
    }
  }
  // Every byte of every block is the caller's.
  for (void* b : boxes) std::memset(b, 0xAB, 304);
  for (std::size_t i = 0; i < boxes.size(); ++i) heap.Release(boxes[i], 304);
  for (std::size_t i = 0; i < smalls.size(); ++i)
    heap.Release(smalls[i], i % 2 == 0 ? 32 : 1 + (i / 2) % 15);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(PoolHeap, AReleasedBlockIsHandedOutAgainForItsRoundedSizeWhenTheSlabIsUsedUp) {
  struct Case {
    std::size_t released, other, same;  // the block released, a size of another round, the same
  };
  const Case cases[] = {{1, 17, 16}, {16, 32, 9},     {17, 16, 32},
                        {0, 17, 1},  {300, 288, 304}, {1024, 1008, 1009}};
  for (const Case& c : cases) {
    PoolHeap heap;
    void* keep = heap.Allocate(8);  // so that releasing the block does not empty the heap
    void* block = heap.Allocate(c.released);
    ASSERT_NE(block, nullptr);
    heap.Release(block, c.released);
    // Blocks of another rounded size use up the slab and then take a new one, never the block.
    std::vector<void*> others, sames;
    const std::size_t slabs = heap.Slabs();
    while (heap.Slabs() == slabs) {
      others.push_back(heap.Allocate(c.other));
      ASSERT_NE(others.back(), nullptr);
      ASSERT_NE(others.back(), block) << c.released << " then " << c.other;
    }
    // Blocks of the same rounded size are cut from the slab while it lasts; then the block
    // released comes back before a new slab is taken.
    const std::size_t before = heap.Slabs();
    do {
      sames.push_back(heap.Allocate(c.same));
      ASSERT_NE(sames.back(), nullptr);
    } while (sames.back() != block && heap.Slabs() == before);
    EXPECT_EQ(sames.back(), block) << c.released << " then " << c.same;
    EXPECT_EQ(heap.Slabs(), before);
    EXPECT_GT(sames.size(), 1u);
    for (void* b : others) heap.Release(b, c.other);
    for (void* b : sames) heap.Release(b, c.same);
    heap.Release(keep, 8);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.Slabs(), 0u);
  }
}

TEST(PoolHeap, LargeBlocksComeFromTheProcessHeap) {
  PoolHeap heap;
  void* large = heap.Allocate(PoolHeap::kMaxPooledBytes + 1);
  void* table = heap.Allocate(64 * 24);
  ASSERT_NE(large, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  std::memset(large, 1, PoolHeap::kMaxPooledBytes + 1);
  std::memset(table, 2, 64 * 24);
  heap.Release(large, PoolHeap::kMaxPooledBytes + 1);
  heap.Release(table, 64 * 24);
  heap.Release(nullptr, 10);
  EXPECT_GT(heap.Available(), std::size_t{1} << 30);
}

// A slab source that counts what it hands out and can refuse.
class CountingSlabs final : public SlabSource {
 public:
  void* TakeSlab(std::size_t bytes) noexcept override {
    EXPECT_EQ(bytes, PoolHeap::kSlabBytes);
    if (refuse) return nullptr;
    ++live;
    return ProcessHeapSlabs().TakeSlab(bytes);
  }
  void GiveBack(void* slab, std::size_t bytes) noexcept override {
    EXPECT_EQ(bytes, PoolHeap::kSlabBytes);
    --live;
    ProcessHeapSlabs().GiveBack(slab, bytes);
  }
  bool refuse = false;
  int live = 0;
};

TEST(PoolHeap, SlabsComeFromItsSourceAndGoBackWhenTheLastBlockGoes) {
  CountingSlabs source;
  PoolHeap heap(source);
  // A refused slab is a refused block; the heap stays usable.
  source.refuse = true;
  EXPECT_EQ(heap.Allocate(320), nullptr);
  EXPECT_EQ(heap.Allocate(16), nullptr);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  source.refuse = false;
  // Enough boxes for several slabs, and one small block in the other run.
  std::vector<void*> boxes;
  for (std::size_t i = 0; i < 3 * PoolHeap::kSlabBytes / 320; ++i) {
    boxes.push_back(heap.Allocate(320));
    ASSERT_NE(boxes.back(), nullptr);
  }
  void* small = heap.Allocate(16);
  ASSERT_NE(small, nullptr);
  EXPECT_GE(source.live, 5);
  EXPECT_EQ(static_cast<std::size_t>(source.live), heap.Slabs());
  // When the current slab is used up and the source refuses, the block is refused.
  source.refuse = true;
  bool refused = false;
  for (std::size_t i = 0; i <= PoolHeap::kSlabBytes / 320 && !refused; ++i) {
    void* b = heap.Allocate(320);
    refused = b == nullptr;
    if (!refused) boxes.push_back(b);
  }
  EXPECT_TRUE(refused);
  source.refuse = false;
  for (void* b : boxes) heap.Release(b, 320);
  EXPECT_GT(source.live, 0);
  heap.Release(small, 16);
  EXPECT_EQ(source.live, 0);
  EXPECT_EQ(heap.Slabs(), 0u);
}

// Every box of a structogram in the order the layout walks it: a box, its child columns from the
// left, then the box below.
void Walk(const StrukObject* head, std::vector<const StrukObject*>& order) {
  for (const StrukObject* b = head; b != nullptr; b = b->below) {
    order.push_back(b);
    for (const StrukObject* c = b->firstChild; c != nullptr; c = c->rightColumn) Walk(c, order);
  }
}

// A structogram built front to back as the file reader does: loops and IFs with statements
// inside, every box given its text.
void BuildProgram(StrukContext& ctx, StructogramStack& stack, int count) {
  ErrorCode code = kOk;
  ASSERT_NE(CreateStack(ctx, stack, code), nullptr);
  StrukObject* last = stack.active->firstChild;
  for (int i = 0; i < count; ++i) {
    const ObjectKind kind = i % 3 == 0   ? ObjectKind::kWhile
                            : i % 3 == 1 ? ObjectKind::kIf
                                         : ObjectKind::kAnweisung;
    last = InsertBelow(ctx, last, kind, code);
    ASSERT_NE(last, nullptr);
    SetText("Schritt " + std::to_string(i), last->record.text);
    if (kind == ObjectKind::kAnweisung) continue;
    StrukObject* inner = last->firstChild;
    if (IsBranchHead(inner->kind())) inner = inner->below;
    for (int j = 0; j < 3; ++j) {
      inner = InsertBelow(ctx, inner, ObjectKind::kAnweisung, code);
      ASSERT_NE(inner, nullptr);
      SetText("x := " + std::to_string(j), inner->record.text);
    }
  }
}

// Consecutive boxes of the walk that lie ahead of each other within a few boxes, and every box on
// a cache line.
double ShareAhead(const StrukObject* root) {
  std::vector<const StrukObject*> order;
  Walk(root, order);
  int ahead = 0;
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_EQ(At(order[i]) % 64, 0u);
    if (At(order[i]) > At(order[i - 1]) && At(order[i]) - At(order[i - 1]) <= 4 * 320) ++ahead;
  }
  return static_cast<double>(ahead) / static_cast<double>(order.size() - 1);
}

TEST(PoolHeap, AProgramBuiltFrontToBackLiesInWalkOrderAgainAfterTheLastOneWent) {
  PoolHeap heap;
  DefaultTexts defaults;
  StrukContext ctx{heap, defaults};
  for (int round = 0; round < 2; ++round) {
    {
      StructogramStack stack;
      BuildProgram(ctx, stack, 300);
      EXPECT_EQ(CheckStack(stack), "");
      // The else column of an IF is made with the IF, before its then column is filled: the walk
      // goes back to it once per IF, and ahead everywhere else.
      EXPECT_GT(ShareAhead(stack.active), 0.85) << "round " << round;
      // Editing frees and reuses blocks without disturbing the tree.
      ErrorCode code = kOk;
      StrukObject* first = stack.active->firstChild;
      for (int i = 0; i < 50; ++i) {
        StrukObject* added = InsertBelow(ctx, first, ObjectKind::kFor, code);
        ASSERT_NE(added, nullptr);
        SetText("neu", added->record.text);
        if (i % 2 == 0) DeleteObject(ctx, true, added);
      }
      EXPECT_EQ(CheckStack(stack), "");
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
  }
}

}  // namespace
}  // namespace zelm
