#pragma once
// A fresh heap, default texts and context per test; the heap must be empty again at the end, so
// every test also checks that it leaked nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "model/heap.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"

namespace zelm {

class ModelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(heap.LiveBlocks(), 0u) << "blocks leaked";
    EXPECT_EQ(heap.LiveBytes(), 0u) << "bytes leaked";
  }

  // Builds a tree from a shape such as "WHILE[ANWEISUNG:a ANWEISUNG:b]": each box is made with
  // CreateObject, then its default columns are replaced by the ones given; ":label" becomes the
  // box's text and the key for Find().
  ObjectPtr Build(const std::string& shape) {
    std::size_t pos = 0;
    ObjectPtr box = BuildBox(shape, pos);
    EXPECT_EQ(pos, shape.size()) << "unparsed rest of " << shape;
    return box;
  }

  StrukObject* Find(const std::string& label) {
    auto it = labelled.find(label);
    EXPECT_NE(it, labelled.end()) << label;
    return it == labelled.end() ? nullptr : it->second;
  }

  // DescribeShape with the labels: "WHILE[ANWEISUNG:a UNDEFINED]". A text counts as a label when
  // it starts with a lower-case letter.
  static std::string Labels(const StrukObject* box) {
    std::string out(ObjectKindKeyword(box->kind()));
    const std::string text = GetLine(box->record.text, 1);
    if (!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) out += ":" + text;
    if (box->firstChild == nullptr) return out;
    out += '[';
    for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
      if (head != box->firstChild) out += '|';
      for (const StrukObject* e = head; e != nullptr; e = e->below) {
        if (e != head) out += ' ';
        out += Labels(e);
      }
    }
    return out + ']';
  }

  static void ExpectDetachedBox(const StrukObject* box) {
    EXPECT_EQ(box->parent, nullptr);
    EXPECT_EQ(box->leftColumn, nullptr);
    EXPECT_EQ(box->rightColumn, nullptr);
    EXPECT_EQ(box->above, nullptr);
    EXPECT_EQ(box->below, nullptr);
  }

  ObjectPtr Create(ObjectKind kind) {
    ErrorCode code = -1;
    ObjectPtr box = CreateObject(ctx, kind, code);
    EXPECT_EQ(code, kOk);
    return box;
  }

  CountingHeap heap;
  DefaultTexts defaults;
  StrukContext ctx{heap, defaults};
  std::map<std::string, StrukObject*> labelled;

 private:
  static ObjectKind KindOf(const std::string& keyword) {
    for (int k = 0; k < kObjectKindCount; ++k) {
      if (ObjectKindKeyword(static_cast<ObjectKind>(k)) == keyword)
        return static_cast<ObjectKind>(k);
    }
    ADD_FAILURE() << "no kind " << keyword;
    return ObjectKind::kUndefined;
  }

  ObjectPtr BuildBox(const std::string& s, std::size_t& pos) {
    std::size_t end = pos;
    while (end < s.size() && std::isupper(static_cast<unsigned char>(s[end]))) ++end;
    ObjectPtr box = Create(KindOf(s.substr(pos, end - pos)));
    pos = end;
    if (pos < s.size() && s[pos] == ':') {
      end = ++pos;
      while (end < s.size() && std::isalnum(static_cast<unsigned char>(s[end]))) ++end;
      const std::string label = s.substr(pos, end - pos);
      SetText(label, box->record.text);
      labelled[label] = box.get();
      pos = end;
    }
    if (pos < s.size() && s[pos] == '[') {
      FreeChildren(box.get());
      do {
        ++pos;  // '[' or '|'
        ObjectPtr column = BuildBox(s, pos);
        StrukObject* last = column.get();
        while (pos < s.size() && s[pos] == ' ') {
          ++pos;
          ObjectPtr next = BuildBox(s, pos);
          StrukObject* raw = next.get();
          EXPECT_EQ(LinkBelow(std::move(next), last), kOk);
          last = raw;
        }
        EXPECT_EQ(AppendColumns(std::move(column), box.get()), kOk);
      } while (pos < s.size() && s[pos] == '|');
      EXPECT_EQ(pos < s.size() ? s[pos] : '\0', ']');
      ++pos;
    }
    return box;
  }
};

// Every node of a subtree in walk order, to show that an operation kept the very same nodes.
inline void CollectNodes(const StrukObject* box, std::vector<const StrukObject*>& out) {
  out.push_back(box);
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    for (const StrukObject* e = head; e != nullptr; e = e->below) CollectNodes(e, out);
  }
}

inline std::vector<const StrukObject*> Nodes(const StrukObject* box) {
  std::vector<const StrukObject*> out;
  CollectNodes(box, out);
  return out;
}

}  // namespace zelm
