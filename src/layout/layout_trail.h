#pragma once
// LayoutTrail: the order in which a full layout visits the boxes, with the memory each box's
// passes read, so that the passes can ask for a box's memory well before they reach it.
//
// A full layout visits every box in the same order in each of its four passes: a box, then its
// child columns from the left, then the box below. A large structogram lies far beyond the
// caches, and a walk that follows the links waits for every box in turn. Pass 1 writes down, per
// box, the cache lines it reads: the box's leading lines (all of them for a kind with fields of
// its own), its texts' first line node and characters, the column table of a CASE or PARALLEL
// and the chunk of an indexed column. The later walks of the same run (passes 2 and 3 together,
// then pass 4), and pass 1 of the next full run of the same structogram, then prefetch the lines
// of the box a fixed number of visits ahead. A full run of a tree that did not change since keeps
// the trail as it is.
//
// The trail only ever asks for memory to be fetched: it is never read through, so a trail that
// no longer fits the tree (after an edit, or with freed boxes) costs time, never a result. Runs
// that keep unchanged parts visit only some boxes: they leave the trail alone and outdate it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelm {

struct StrukObject;

class LayoutTrail {
 public:
  // How many visits ahead a box's memory is asked for.
  static constexpr std::size_t kAhead = 24;
  // From how many boxes on a structogram gets a trail: a smaller one stays in the caches, and
  // its passes only count their visits.
  static constexpr std::size_t kFrom = 4096;

  // Starts a pass over the structogram `root`. The lines of the boxes the last recorded pass of
  // the same root visited are prefetched ahead of the visits (with `texts`, their texts' lines
  // as well). With `record`, the pass writes the trail anew; the characters of the texts are
  // noted only with `texts` (pass 1 reads them only when it measures).
  // A recording pass keeps the trail instead when `unchanged` says that the tree is as the
  // pass that wrote it left it (and the trail has the characters, if `texts` asks for them).
  void Start(const StrukObject* root, bool record, bool texts, bool unchanged = false);
  // Called as a pass enters a box.
  void Visit(const StrukObject* box) {
    if (mode_ == Mode::kIdle) return;
    ++visits_;
    if (mode_ == Mode::kCount) return;
    Advance();
    if (mode_ == Mode::kRecord) Record(box);
  }
  // Ends the pass; a recording pass makes its trail the one of `root`.
  void Stop();
  // A run that does not write the trail may leave the tree otherwise than the trail has it: the
  // next recording pass writes it anew in any case.
  void Outdate() { current_ = false; }

  // What the last recorded pass noted: bytes kept, cache lines named, boxes visited.
  std::size_t Bytes() const { return (boxes_.size() + texts_.size()) * sizeof(std::uintptr_t); }
  std::size_t Lines() const;
  std::size_t Boxes() const { return visited_; }

 private:
  enum class Mode : std::uint8_t { kIdle, kCount, kReplay, kRecord };
  // Per box, one group of entries in each list, opened by an entry with the first flag: the
  // address of a cache line with the number of lines from it (0 to 31) in the low bits.
  using Entries = std::vector<std::uintptr_t>;
  struct Cursor {
    std::size_t ahead = 0;    // the next entry to prefetch
    std::size_t written = 0;  // recording: the next entry to write
  };

  void Advance();
  void Record(const StrukObject* box);
  void Note(Entries& list, Cursor& at, const void* from, std::size_t bytes, bool first);
  void Forget();

  Entries boxes_;  // the boxes' lines, their column tables and chunks: read by every pass
  Entries texts_;  // the texts' line nodes and characters: read by pass 1
  Cursor boxAt_;
  Cursor textAt_;
  const StrukObject* owner_ = nullptr;      // the structogram the trail belongs to
  const StrukObject* recording_ = nullptr;  // the one a recording pass walks
  std::size_t visited_ = 0;                 // boxes the last recording pass visited
  std::size_t visits_ = 0;
  Mode mode_ = Mode::kIdle;
  bool withTexts_ = false;
  bool charsNoted_ = false;  // the trail was written with the texts' characters
  bool current_ = false;     // no run since the trail was written left it out
};

}  // namespace zelm
