#pragma once
// ObjectRecord: everything a box knows besides its place in the tree: the text with its extents
// and size, the box sizes in screen and output units, the kind, and the fields of its kind.
// The kind-specific fields live in a variant whose alternative always matches `kind`
// (InitRecord keeps them in step); the accessors below return null for kinds without that part.
#include <cstdint>
#include <variant>

#include "model/column_geometry.h"
#include "model/heap.h"
#include "model/object_kind.h"
#include "model/short_string.h"
#include "model/text_lines.h"

namespace zelm {

// ROOT: a structogram.
struct RootFields {
  explicit RootFields(Heap& heap) : parameters(heap) {}
  ObjectName name{"OHNE_NAME"};
  double nameSize = 2.0;  // GROESSE_ROOTNAME
  TextLines parameters;
  ColumnGeometry body;      // the statement column (layout)
  bool centerName = false;  // CENTER_ROOT: printed centred on the sheet
  bool rotateName = false;  // ROTATE_ROOT: printed turned by 90 degrees
  bool marked = false;      // selected in the stack dialog
};

// PROCEDURE and EXIT.
struct CallFields {
  explicit CallFields(Heap& heap) : parameters(heap) {}
  ObjectName name{"#"};
  double nameSize = 1.5;  // GROESSE_NAME
  TextLines parameters;   // null for a new EXIT
};

// WHILE and REPEAT.
struct LoopFields {
  ColumnGeometry body;
};

// FOR: the body and the upper text block (drawn above the body; the common text is below it).
struct ForFields {
  explicit ForFields(Heap& heap) : text2(heap) {}
  ColumnGeometry body;
  std::int32_t text2Width = 0;
  std::int32_t text2Height = 0;
  std::int32_t text2WidthOut = 0;
  std::int32_t text2HeightOut = 0;
  TextLines text2;
  double text2Size = 1.0;     // GROESSE2
  bool text2Rotated = false;  // ROTATE2
};

// IF.
struct IfFields {
  ColumnGeometry thenColumn;
  ColumnGeometry elseColumn;
};

// CASE and PARALLEL.
struct ColumnsFields {
  ColumnTable columns;  // kMaxColumns entries, allocated when the box is created
  std::int16_t columnCount = 0;
  double slope = 3.0;  // CASE head diagonal: run per pixel of drop
};

// The box sizes and the kind, which every layout pass reads of every box, come first, then the
// text for measuring it, then the kind's fields (see StrukObject for the order of the block).
struct ObjectRecord {
  explicit ObjectRecord(Heap& heap) : text(heap) {}

  std::int32_t boxWidth = 0;  // whole box, screen units (layout)
  std::int32_t boxHeight = 0;
  std::int32_t boxWidthOut = 0;  // whole box, output units
  std::int32_t boxHeightOut = 0;
  ObjectKind kind = ObjectKind::kUndefined;
  bool textRotated = false;    // ROTATE
  std::int32_t textWidth = 0;  // text block, screen units
  std::int32_t textHeight = 0;
  std::int32_t textWidthOut = 0;  // text block, output units
  std::int32_t textHeightOut = 0;
  double textSize = 1.0;  // GROESSE
  TextLines text;         // for FOR the lower text

  std::variant<std::monostate, RootFields, CallFields, LoopFields, ForFields, IfFields,
               ColumnsFields>
      kindFields;

  RootFields* RootPart() { return std::get_if<RootFields>(&kindFields); }
  const RootFields* RootPart() const { return std::get_if<RootFields>(&kindFields); }
  CallFields* CallPart() { return std::get_if<CallFields>(&kindFields); }
  const CallFields* CallPart() const { return std::get_if<CallFields>(&kindFields); }
  LoopFields* LoopPart() { return std::get_if<LoopFields>(&kindFields); }
  const LoopFields* LoopPart() const { return std::get_if<LoopFields>(&kindFields); }
  ForFields* ForPart() { return std::get_if<ForFields>(&kindFields); }
  const ForFields* ForPart() const { return std::get_if<ForFields>(&kindFields); }
  IfFields* IfPart() { return std::get_if<IfFields>(&kindFields); }
  const IfFields* IfPart() const { return std::get_if<IfFields>(&kindFields); }
  ColumnsFields* ColumnsPart() { return std::get_if<ColumnsFields>(&kindFields); }
  const ColumnsFields* ColumnsPart() const { return std::get_if<ColumnsFields>(&kindFields); }

  // Shared views across kinds: name and nameSize (ROOT, PROCEDURE, EXIT), parameters (the
  // same), body (ROOT, WHILE, REPEAT, FOR).
  ObjectName* Name();
  const ObjectName* Name() const;
  double* NameSize();
  const double* NameSize() const;
  TextLines* Parameters();
  const TextLines* Parameters() const;
  ColumnGeometry* Body();
  const ColumnGeometry* Body() const;
};

}  // namespace zelm
