#pragma once
// The reader of Structorizer diagrams (.nsd): one XML document, one diagram, becomes one
// structogram appended to the stack. The boxes are built through the model's operations, so the
// tree keeps its invariants whatever the file holds.
//
// The elements map onto the kinds of boxes: instruction ANWEISUNG (rotation kept), alternative
// IF, case CASE (the labels into the XCASE heads; a last label "%" over an empty branch drops
// that column), for FOR (the header as the upper text), while WHILE, repeat REPEAT, forever a
// WHILE "endlos", call PROCEDURE (the name before the parenthesis, the arguments as its text and,
// for source generation, its parameters), jump EXIT (the first line as its name), parallel
// PARALLEL. A try becomes its three sequences one after the other, each headed by a statement
// naming its part. The diagram's header gives the structogram's name and parameters, its comment
// the structogram's text.
//
// What a structogram cannot hold is counted in NsdDropped: comments, colours, disabled marks,
// tries, characters outside code page 437 (they become "?"), lines longer than a box text
// (cut), columns beyond 64 and elements of unknown kinds.
//
// The XML is parsed by pugixml, which expands no entities but the five predefined ones and the
// character references and never reads outside files; a document nested deeper than
// kNsdMaxNesting elements is refused with kNsdTooDeep, keeping what was read above that depth.
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"

namespace zelm {

inline constexpr int kNsdMaxNesting = 1000;

struct NsdDropped {
  int comments = 0;
  int colours = 0;
  int disabled = 0;
  int tries = 0;
  int foreignCharacters = 0;
  int cutLines = 0;
  int columns = 0;
  int unknownElements = 0;

  bool Any() const;
  NsdDropped& operator+=(const NsdDropped& other);
};

// The German notice listing what was dropped and how often ("|"-separated lines of at most 32
// characters); empty when nothing was.
std::string DroppedMessage(const NsdDropped& dropped);

struct NsdReadResult {
  ErrorCode error = kOk;
  StrukObject* root = nullptr;     // the new structogram; null when none was made
  bool mainProgram = false;        // type="program"
  std::vector<std::string> calls;  // names of the procedures it calls, as read
};

// Reads the document in `bytes` and appends its diagram below the last structogram of the
// stack (the stack must hold at least one). Counts go into `dropped`.
NsdReadResult ReadNsd(std::string_view bytes, StrukContext& ctx, StructogramStack& stack,
                      NsdDropped& dropped);

// The name of the diagram in `bytes` (code page 437) without building anything; false when the
// bytes are no diagram.
bool ReadNsdName(std::string_view bytes, std::string& name);

}  // namespace zelm
