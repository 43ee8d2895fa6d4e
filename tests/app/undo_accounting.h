#pragma once
// Checks that the memory an undo history reports is what it holds, measured apart from its own
// bookkeeping: the heap of its frozen pieces (held by nothing else but the program's twins of
// the current state) and what dropping all but the current state gives back.
#include <gtest/gtest.h>

#include <cstddef>

#include "app/undo_history.h"
#include "model/heap.h"

namespace zelm::test {

// The bookkeeping of every snapshot of the line; the history's place stays.
inline std::size_t LineBookkeeping(UndoHistory& h) {
  const int at = h.UndoSteps();
  while (h.UndoSteps() > 0) h.StepBack();
  std::size_t bytes = BookkeepingBytes(*h.Current());
  while (h.RedoSteps() > 0) {
    h.StepForward();
    bytes += BookkeepingBytes(*h.Current());
  }
  while (h.UndoSteps() > at) h.StepBack();
  return bytes;
}

// Bytes() is every frozen piece of `heap` once and the snapshots' bookkeeping.
inline void ExpectBytesHeld(UndoHistory& h, const CountingHeap& heap) {
  EXPECT_EQ(h.Bytes(), heap.LiveBytes() + LineBookkeeping(h));
}

// BytesBeyondCurrent() is what clearing the history gives back while the current state is still
// held. Clears the history.
inline void ExpectBytesBeyondCurrentGoWithTheOthers(UndoHistory& h, const CountingHeap& heap) {
  const ProgramSnapshot kept = *h.Current();
  const std::size_t others = LineBookkeeping(h) - BookkeepingBytes(*h.Current());
  const std::size_t beyond = h.BytesBeyondCurrent();
  const std::size_t live = heap.LiveBytes();
  h.Clear();
  EXPECT_EQ(beyond, live - heap.LiveBytes() + others);
  EXPECT_GT(heap.LiveBytes(), 0u);  // the current state's pieces
}

}  // namespace zelm::test
