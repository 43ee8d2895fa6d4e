// Boxes: creation with default values and children, insertion, deletion and copies.
#include "model/struk_u.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace zelm {
namespace {

// Checks how boxes are created, inserted, deleted and copied, by comparing trees in a short text
// notation. In it, brackets hold the children, "|" separates columns, blanks separate the boxes of
// a column, and ":x" labels a box. The table tests build a tree with Build, fetch a box by label
// with Find, run one operation and compare the printed result. CheckObject then tests the
// invariants, while CheckLinks is also used on trees that a forced deletion leaves incomplete.
// StrukTest replaces the default texts and sizes with distinct values; StockDefaultsTest uses the
// fixture's own.
class StrukTest : public ModelTest {
 protected:
  // Distinct defaults, so that each kind shows which entry it took.
  void SetUp() override {
    defaults.statement = "S";
    defaults.whileText = "W";
    defaults.repeat = "R";
    defaults.forLower = "FL";
    defaults.forUpper = "FU";
    defaults.ifText = "I";
    defaults.yesBranch = "Y";
    defaults.noBranch = "N";
    defaults.caseText = "C";
    defaults.call = "P";
    defaults.parallel = "PA";
    defaults.exit = "E";
    defaults.parameters = "PARMS";
    // The default pair 11 and 13 and the branch pair 17 and 19 share no number, so a wrong source
    // for an extent shows up at once.
    defaults.defaultWidth = 11;
    defaults.defaultHeight = 13;
    defaults.branchWidth = 17;
    defaults.branchHeight = 19;
    defaults.centerNameDefault = true;
  }

  // The texts of a subtree in walk order, "/"-separated.
  static std::string Texts(const StrukObject* box) {
    std::string out = TextString(box->record.text);
    for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
      for (const StrukObject* e = head; e != nullptr; e = e->below) out += "/" + Texts(e);
    }
    return out;
  }
};

TEST_F(StrukTest, CreateObjectBuildsEachKindWithItsDefaults) {
  struct Case {
    ObjectKind kind;
    std::string shape;
    std::string texts;
  };
  // A lone XIF carries "*", but the two heads inside an IF carry "Y" and "N", so creating an IF
  // has to give its heads their texts. A FOR shows only its lower bound here, because Texts reads
  // record.text and the upper bound is kept in text2.
  const std::vector<Case> cases = {
      {ObjectKind::kUndefined, "UNDEFINED", "*"},
      {ObjectKind::kRoot, "ROOT[UNDEFINED]", "*/*"},
      {ObjectKind::kAnweisung, "ANWEISUNG", "S"},
      {ObjectKind::kProcedure, "PROCEDURE", "P"},
      {ObjectKind::kExit, "EXIT", "E"},
      {ObjectKind::kWhile, "WHILE[UNDEFINED]", "W/*"},
      {ObjectKind::kRepeat, "REPEAT[UNDEFINED]", "R/*"},
      {ObjectKind::kFor, "FOR[UNDEFINED]", "FL/*"},
      {ObjectKind::kIf, "IF[XIF UNDEFINED|XIF UNDEFINED]", "I/Y/*/N/*"},
      {ObjectKind::kCase, "CASE[XCASE UNDEFINED|XCASE UNDEFINED|XCASE UNDEFINED]", "C/?/*/?/*/?/*"},
      {ObjectKind::kParallel, "PARALLEL[UNDEFINED|UNDEFINED|UNDEFINED]", "PA/*/*/*"},
      {ObjectKind::kXIf, "XIF", "*"},
      {ObjectKind::kXCase, "XCASE", "?"},
  };
  // Has to be set before the boxes are created, since a head takes its text from the defaults at
  // creation.
  defaults.caseBranch = "?";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ObjectKindName(c.kind)));
    ObjectPtr box = Create(c.kind);
    ASSERT_TRUE(box);
    EXPECT_EQ(DescribeShape(box.get()), c.shape);
    EXPECT_EQ(Texts(box.get()), c.texts);
    EXPECT_EQ(CheckObject(box.get()), "");
    ExpectDetachedBox(box.get());
    // Only some kinds have this part. Its count of 3 has to agree with the three columns that such
    // a box is created with.
    if (const ColumnsFields* columns = box->record.ColumnsPart()) {
      EXPECT_FALSE(columns->columns.IsNull());
      EXPECT_EQ(columns->columnCount, 3);
      EXPECT_EQ(columns->slope, 3.0);
    }
  }
}

using StockDefaultsTest = ModelTest;

// The suite is an alias of ModelTest, so the SetUp of StrukTest does not run and the untouched
// defaults apply.
TEST_F(StockDefaultsTest, NewBoxesCarryTheStartingDefaults) {
  ObjectPtr alternative = Create(ObjectKind::kIf);
  EXPECT_EQ(TextString(alternative->firstChild->record.text), "+");
  EXPECT_EQ(TextString(alternative->firstChild->rightColumn->record.text), "-");
  ObjectPtr multiple = Create(ObjectKind::kCase);
  EXPECT_EQ(TextString(multiple->firstChild->record.text), "?");
  ObjectPtr call = Create(ObjectKind::kProcedure);
  EXPECT_EQ(TextString(call->record.text), "#");
  // The default call text serves both as the text of the box and as its procedure name.
  EXPECT_EQ(*call->record.Name(), "#");
  EXPECT_EQ(TextString(*call->record.Parameters()), "PARAMETER");
  ObjectPtr root = Create(ObjectKind::kRoot);
  EXPECT_EQ(TextString(root->record.text), "*");
  EXPECT_FALSE(root->record.RootPart()->centerName);
  // The list holds pointers because each ObjectPtr owns its box, and an initializer list would
  // have to copy its elements.
  for (ObjectPtr* box : {&alternative, &call, &root}) {
    EXPECT_EQ((*box)->record.textWidth, 8);
    EXPECT_EQ((*box)->record.textHeight, 10);
    EXPECT_EQ((*box)->record.boxWidthOut, 14);
    EXPECT_EQ((*box)->record.boxHeightOut, 16);
  }
}

TEST_F(StrukTest, CreateObjectRefusesInvalidKinds) {
  // A cast can put any number into the enum, so CreateObject has to test the kind itself. It
  // returns an empty pointer with an error code, whereas ObjectKindName answers with a fallback
  // text.
  for (int code : {13, 99, 255}) {
    // Starts as kOk, so the error code must have been written by the call.
    ErrorCode result = kOk;
    EXPECT_FALSE(CreateObject(ctx, static_cast<ObjectKind>(code), result));
    EXPECT_EQ(result, kStrukCreateFailed);
    EXPECT_EQ(ObjectKindName(static_cast<ObjectKind>(code)), "???unbekannt???");
  }
  EXPECT_EQ(ObjectKindName(ObjectKind::kFor), "Schleife fester Anzahl");
}

TEST_F(StrukTest, InitRecordSetsTheInitialValuesOfEachKind) {
  ObjectPtr root = Create(ObjectKind::kRoot);
  const ObjectRecord& r = root->record;
  // Text extents start from the default pair (11 and 13), box extents from the branch pair (17 and
  // 19). The fields ending in Out start with the same numbers.
  EXPECT_EQ(r.textWidth, 11);
  EXPECT_EQ(r.textHeightOut, 13);
  EXPECT_EQ(r.boxWidth, 17);
  EXPECT_EQ(r.boxHeightOut, 19);
  EXPECT_EQ(r.textSize, 1.0);
  EXPECT_FALSE(r.textRotated);
  ASSERT_NE(r.RootPart(), nullptr);
  EXPECT_EQ(r.RootPart()->name, "OHNE_NAME");
  EXPECT_EQ(r.RootPart()->nameSize, 2.0);
  EXPECT_TRUE(r.RootPart()->centerName);
  EXPECT_FALSE(r.RootPart()->rotateName);
  EXPECT_FALSE(r.RootPart()->marked);
  EXPECT_EQ(TextString(r.RootPart()->parameters), "PARMS");

  ObjectPtr call = Create(ObjectKind::kProcedure);
  // The name is the call default "P". Its size starts at 1.5, where a root's name starts at 2.0.
  EXPECT_EQ(*call->record.Name(), "P");
  EXPECT_EQ(*call->record.NameSize(), 1.5);
  EXPECT_EQ(TextString(*call->record.Parameters()), "PARMS");
  ObjectPtr exit = Create(ObjectKind::kExit);
  // An exit box also takes its name from the call default, although its text is "E". Its
  // parameters start null, not as "PARMS".
  EXPECT_EQ(*exit->record.Name(), "P");
  EXPECT_TRUE(exit->record.Parameters()->IsNull());

  ObjectPtr loop = Create(ObjectKind::kFor);
  const ForFields& f = *loop->record.ForPart();
  // The second text of a FOR is the upper bound and has extents and a size of its own, which start
  // like those of the first text.
  EXPECT_EQ(TextString(f.text2), "FU");
  EXPECT_EQ(f.text2Width, 11);
  EXPECT_EQ(f.text2HeightOut, 13);
  EXPECT_EQ(f.text2Size, 1.0);

  ObjectPtr branch = Create(ObjectKind::kXCase);
  // Branch heads are the exception among the text extents: they start from the branch pair, not
  // from 11 and 13.
  EXPECT_EQ(branch->record.textWidth, 17);
  EXPECT_EQ(branch->record.textHeightOut, 19);
  EXPECT_EQ(branch->record.boxWidth, 17);  // box sizes come from the common extents

  // Re-initialising to another kind drops the old kind's fields (and frees their texts).
  EXPECT_EQ(InitRecord(ctx, call.get(), ObjectKind::kAnweisung), kOk);
  // Name() returns null for a kind without a name, so code that may meet any kind has to test the
  // pointer first.
  EXPECT_EQ(call->record.Name(), nullptr);
  EXPECT_EQ(TextString(call->record.text), "S");
  EXPECT_EQ(InitRecord(ctx, nullptr, ObjectKind::kAnweisung), kStrukInitNull);
}

TEST_F(StrukTest, EditedCaseBranchTextSetsTheWidthOfNewHeads) {
  SetCaseBranchText(defaults, "abc");
  ObjectPtr head = Create(ObjectKind::kXCase);
  // Setting the text also sets its width: three characters give 24, which is 8 for each, and this
  // replaces the 17 from SetUp.
  EXPECT_EQ(head->record.textWidth, 24);
  EXPECT_EQ(TextString(head->record.text), "abc");
}

// One insertion: a box of the given kind is put above or below the box labelled reference. A new
// box has no label and so prints bare in after. For a refused insertion, after repeats tree, as
// nothing may change.
struct InsertCase {
  const char* tree;
  const char* reference;
  bool above;
  ObjectKind kind;
  ErrorCode code;
  const char* after;
};

TEST_F(StrukTest, InsertionsNextToBoxes) {
  // A placeholder UNDEFINED gives way to the new box only if it is the reference itself. Inserting
  // below x in "XCASE:x UNDEFINED:u" keeps u and gives "XCASE:x ANWEISUNG UNDEFINED:u", while
  // inserting above u gives "XCASE:x ANWEISUNG". Nothing may go above a branch head, because the
  // head has to stay the top box of its column; below it is allowed.
  const std::vector<InsertCase> cases = {
      {"WHILE[UNDEFINED:u]", "u", false, ObjectKind::kAnweisung, kOk, "WHILE[ANWEISUNG]"},
      {"WHILE[UNDEFINED:u]", "u", true, ObjectKind::kAnweisung, kOk, "WHILE[ANWEISUNG]"},
      {"WHILE[ANWEISUNG:a]", "a", false, ObjectKind::kRepeat, kOk,
       "WHILE[ANWEISUNG:a REPEAT[UNDEFINED]]"},
      {"WHILE[ANWEISUNG:a]", "a", true, ObjectKind::kExit, kOk, "WHILE[EXIT ANWEISUNG:a]"},
      {"IF[XIF:y UNDEFINED|XIF:n UNDEFINED]", "y", true, ObjectKind::kAnweisung,
       kStrukInsertAboveHead, "IF[XIF:y UNDEFINED|XIF:n UNDEFINED]"},
      {"CASE[XCASE:x UNDEFINED:u]", "x", true, ObjectKind::kAnweisung, kStrukInsertAboveHead,
       "CASE[XCASE:x UNDEFINED:u]"},
      {"CASE[XCASE:x UNDEFINED:u]", "x", false, ObjectKind::kAnweisung, kOk,
       "CASE[XCASE:x ANWEISUNG UNDEFINED:u]"},
      {"CASE[XCASE:x UNDEFINED:u]", "u", true, ObjectKind::kAnweisung, kOk,
       "CASE[XCASE:x ANWEISUNG]"},
      {"PARALLEL[UNDEFINED|ANWEISUNG:a|UNDEFINED]", "a", false, ObjectKind::kIf, kOk,
       "PARALLEL[UNDEFINED|ANWEISUNG:a IF[XIF UNDEFINED|XIF UNDEFINED]|UNDEFINED]"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(std::string(c.tree) + (c.above ? " above " : " below ") + c.reference);
    // The same labels come back in later rows, and the boxes of the previous tree were freed at
    // the end of its pass.
    labelled.clear();
    ObjectPtr tree = Build(c.tree);
    ErrorCode code = -1;
    StrukObject* reference = Find(c.reference);
    StrukObject* box = c.above ? InsertAbove(ctx, reference, c.kind, code)
                               : InsertBelow(ctx, reference, c.kind, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(Labels(tree.get()), c.after);
    EXPECT_EQ(CheckObject(tree.get()), "");
    if (c.code == kOk) {
      ASSERT_NE(box, nullptr);
      // Holds as well where a placeholder was replaced: the caller gets the box that now has the
      // requested kind.
      EXPECT_EQ(box->kind(), c.kind);
      // Each reference is a direct child of the root of its tree, so the new box has to get that
      // root as parent, even when it is not the top of its column.
      EXPECT_EQ(box->parent, tree.get());
    } else {
      EXPECT_EQ(box, nullptr);
    }
  }
  ErrorCode code = kOk;
  EXPECT_EQ(InsertAbove(ctx, nullptr, ObjectKind::kAnweisung, code), nullptr);
  EXPECT_EQ(code, kStrukInsertNull);
  EXPECT_EQ(InsertBelow(ctx, nullptr, ObjectKind::kAnweisung, code), nullptr);
  EXPECT_EQ(code, kStrukInsertNull);
  EXPECT_EQ(AppendColumn(ctx, nullptr, ObjectKind::kAnweisung, code), nullptr);
  EXPECT_EQ(code, kStrukInsertNull);
  EXPECT_EQ(InsertColumnAfter(ctx, nullptr, ObjectKind::kAnweisung, code), nullptr);
  EXPECT_EQ(code, kStrukInsertNull);
}

// InsertColumnAfter returns the box of the requested kind, not the branch head that it adds under
// a CASE or IF. A PARALLEL has no heads, so there the new box is itself the top of the column.
TEST_F(StrukTest, NewColumnsGetTheirBranchHeads) {
  struct Case {
    const char* tree;
    // Label of the reference box, which need not be a column top. In the third row it is u, below
    // the head a, and the new column still goes to the right of the whole column.
    const char* head;
    ObjectKind kind;
    const char* after;
    ObjectKind resultKind;
  };
  const std::vector<Case> cases = {
      {"CASE[XCASE:a UNDEFINED|XCASE:b UNDEFINED]", "a", ObjectKind::kUndefined,
       "CASE[XCASE:a UNDEFINED|XCASE UNDEFINED|XCASE:b UNDEFINED]", ObjectKind::kUndefined},
      {"CASE[XCASE:a UNDEFINED|XCASE:b UNDEFINED]", "b", ObjectKind::kWhile,
       "CASE[XCASE:a UNDEFINED|XCASE:b UNDEFINED|XCASE WHILE[UNDEFINED]]", ObjectKind::kWhile},
      {"CASE[XCASE:a UNDEFINED:u]", "u", ObjectKind::kAnweisung,
       "CASE[XCASE:a UNDEFINED:u|XCASE ANWEISUNG]", ObjectKind::kAnweisung},
      {"PARALLEL[ANWEISUNG:a|ANWEISUNG:b]", "a", ObjectKind::kAnweisung,
       "PARALLEL[ANWEISUNG:a|ANWEISUNG|ANWEISUNG:b]", ObjectKind::kAnweisung},
      {"PARALLEL[ANWEISUNG:a|ANWEISUNG:b]", "b", ObjectKind::kUndefined,
       "PARALLEL[ANWEISUNG:a|ANWEISUNG:b|UNDEFINED]", ObjectKind::kUndefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    labelled.clear();
    ObjectPtr tree = Build(c.tree);
    ErrorCode code = -1;
    StrukObject* result = InsertColumnAfter(ctx, Find(c.head), c.kind, code);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(Labels(tree.get()), c.after);
    EXPECT_EQ(CheckObject(tree.get()), "");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind(), c.resultKind);
    EXPECT_EQ(result->parent, tree.get());
    if (tree->kind() == ObjectKind::kCase) {
      // Under a CASE the requested box hangs below its new head. The head's text "?" is the stock
      // default, which SetUp leaves alone.
      ASSERT_NE(result->above, nullptr);
      EXPECT_EQ(result->above->kind(), ObjectKind::kXCase);
      EXPECT_EQ(TextString(result->above->record.text), "?");
    }
  }
  // Under an IF the new column gets an XIF.
  ObjectPtr alternative = Create(ObjectKind::kIf);
  ErrorCode code = -1;
  // The reference is the first of two columns, so the new one lands between them and the old
  // second column moves to third place.
  InsertColumnAfter(ctx, alternative->firstChild, ObjectKind::kAnweisung, code);
  EXPECT_EQ(code, kOk);
  EXPECT_EQ(DescribeShape(alternative.get()), "IF[XIF UNDEFINED|XIF ANWEISUNG|XIF UNDEFINED]");
}

TEST_F(StrukTest, ACaseTakesNoMoreColumnsThanItsTableHolds) {
  ObjectPtr alternative = Create(ObjectKind::kCase);
  ErrorCode code = -1;
  // A new CASE has three columns and each pass adds one. A failed insertion leaves the test
  // through the ASSERT, so the loop cannot run on without progress.
  while (ColumnCountOf(alternative.get()) < kMaxColumns) {
    ASSERT_NE(InsertColumnAfter(ctx, alternative->firstChild, ObjectKind::kUndefined, code),
              nullptr);
  }
  // Taken at the limit, to show that neither refused call below leaves a half-built column or a
  // changed box behind.
  const std::string full = DescribeTree(alternative.get());
  EXPECT_EQ(InsertColumnAfter(ctx, alternative->firstChild, ObjectKind::kAnweisung, code), nullptr);
  EXPECT_EQ(code, kStrukCreateFailed);
  // AppendColumn is given the containing box and the kind of the new column's top box, and it
  // obeys the same limit.
  EXPECT_EQ(AppendColumn(ctx, alternative.get(), ObjectKind::kXCase, code), nullptr);
  EXPECT_EQ(code, kStrukCreateFailed);
  EXPECT_EQ(DescribeTree(alternative.get()), full);
  EXPECT_EQ(CheckObject(alternative.get()), "");
}

TEST_F(StrukTest, AppendColumnAddsALastColumn) {
  ObjectPtr parallel = Create(ObjectKind::kParallel);
  ErrorCode code = -1;
  StrukObject* box = AppendColumn(ctx, parallel.get(), ObjectKind::kAnweisung, code);
  EXPECT_EQ(code, kOk);
  // The result is the top of the new column, which stands to the right of the three created with
  // the box.
  EXPECT_EQ(box, LastColumn(parallel.get()));
  EXPECT_EQ(DescribeShape(parallel.get()), "PARALLEL[UNDEFINED|UNDEFINED|UNDEFINED|ANWEISUNG]");
  EXPECT_EQ(CheckObject(parallel.get()), "");
}

// Shared by two tests: node is the single box to delete in the first, and the box from which a
// column is deleted downwards in the second.
struct DeleteCase {
  const char* tree;
  const char* node;
  // Lifts the protection of branch heads and the rule that an emptied column gets a placeholder.
  bool force;
  ErrorCode code;
  const char* after;
  bool valid;  // the invariants hold afterwards
};

TEST_F(StrukTest, DeleteObjectRemovesOrResets) {
  // Without force, the last box of a column turns into UNDEFINED, so "WHILE[ANWEISUNG:a]" becomes
  // "WHILE[UNDEFINED]"; with force it becomes a childless "WHILE". A branch head does not count as
  // content, so deleting a below y leaves "XIF:y UNDEFINED". The head itself is refused without
  // force; with force it goes and the box below it moves up to the top. Deleting a box with
  // children removes its whole subtree.
  const std::vector<DeleteCase> cases = {
      {"WHILE[ANWEISUNG:a]", "a", false, kOk, "WHILE[UNDEFINED]", true},
      {"WHILE[ANWEISUNG:a]", "a", true, kOk, "WHILE", false},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b]", "a", false, kOk, "WHILE[ANWEISUNG:b]", true},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b]", "b", false, kOk, "WHILE[ANWEISUNG:a]", true},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b ANWEISUNG:c]", "b", false, kOk,
       "WHILE[ANWEISUNG:a ANWEISUNG:c]", true},
      {"IF[XIF:y ANWEISUNG:a|XIF:n UNDEFINED]", "a", false, kOk,
       "IF[XIF:y UNDEFINED|XIF:n UNDEFINED]", true},
      {"IF[XIF:y ANWEISUNG:a ANWEISUNG:b|XIF:n UNDEFINED]", "b", false, kOk,
       "IF[XIF:y ANWEISUNG:a|XIF:n UNDEFINED]", true},
      {"IF[XIF:y ANWEISUNG:a|XIF:n UNDEFINED]", "y", false, kStrukDeleteHead,
       "IF[XIF:y ANWEISUNG:a|XIF:n UNDEFINED]", true},
      {"CASE[XCASE:x ANWEISUNG:a|XCASE:z UNDEFINED]", "x", true, kOk,
       "CASE[ANWEISUNG:a|XCASE:z UNDEFINED]", false},
      {"FOR[WHILE:w[ANWEISUNG:a ANWEISUNG:b]]", "w", false, kOk, "FOR[UNDEFINED]", true},
      {"FOR[CASE:c[XCASE UNDEFINED] ANWEISUNG:a]", "c", false, kOk, "FOR[ANWEISUNG:a]", true},
      {"FOR[ANWEISUNG:a CASE:c[XCASE ANWEISUNG|XCASE UNDEFINED]]", "c", true, kOk,
       "FOR[ANWEISUNG:a]", true},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(std::string(c.tree) + " without " + c.node);
    labelled.clear();
    ObjectPtr tree = Build(c.tree);
    EXPECT_EQ(DeleteObject(ctx, c.force, Find(c.node)), c.code);
    EXPECT_EQ(Labels(tree.get()), c.after);
    // The links have to agree in every row, even where a forced deletion leaves a loop without
    // children or a column without its head.
    EXPECT_EQ(CheckLinks(tree.get()), "");
    if (c.valid) {
      EXPECT_EQ(CheckObject(tree.get()), "");
    }
  }
  // Force does not excuse a null box.
  EXPECT_EQ(DeleteObject(ctx, true, nullptr), kStrukDeleteNull);
}

TEST_F(StrukTest, ResetBoxIsAFreshUndefinedInThePlaceOfTheOldOne) {
  labelled.clear();
  ObjectPtr tree = Build("WHILE[CASE:c[XCASE ANWEISUNG|XCASE UNDEFINED]]");
  StrukObject* box = Find("c");
  EXPECT_EQ(DeleteObject(ctx, false, box), kOk);
  // The only box of a column is reset in place, not replaced: pointers to it stay valid, while
  // those to its former children do not.
  EXPECT_EQ(tree->firstChild, box);
  EXPECT_EQ(box->kind(), ObjectKind::kUndefined);
  EXPECT_EQ(box->firstChild, nullptr);
  // The fields of the old kind have to go along with the children, or the UNDEFINED box would
  // still carry column data.
  EXPECT_EQ(box->record.ColumnsPart(), nullptr);
  EXPECT_EQ(TextString(box->record.text), "*");
}

TEST_F(StrukTest, DeleteColumnFromAndDeleteChildren) {
  // Deletes the given box and everything below it in the column. Without force a head stays:
  // starting at x or at a gives the same "XCASE:x UNDEFINED". With force from the top, the column
  // disappears and its neighbours close up, and if it was the only one the parent is left
  // childless. Starting at b in a column a, b, c keeps a, and no placeholder is needed.
  const std::vector<DeleteCase> cases = {
      {"CASE[XCASE:x ANWEISUNG:a ANWEISUNG:b|XCASE:z UNDEFINED]", "x", false, kOk,
       "CASE[XCASE:x UNDEFINED|XCASE:z UNDEFINED]", true},
      {"CASE[XCASE:x ANWEISUNG:a ANWEISUNG:b|XCASE:z UNDEFINED]", "x", true, kOk,
       "CASE[XCASE:z UNDEFINED]", true},
      {"CASE[XCASE:x ANWEISUNG:a ANWEISUNG:b|XCASE:z UNDEFINED]", "a", false, kOk,
       "CASE[XCASE:x UNDEFINED|XCASE:z UNDEFINED]", true},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b ANWEISUNG:c]", "b", false, kOk, "WHILE[ANWEISUNG:a]", true},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b ANWEISUNG:c]", "a", false, kOk, "WHILE[UNDEFINED]", true},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b ANWEISUNG:c]", "a", true, kOk, "WHILE", false},
      {"PARALLEL[ANWEISUNG:a|ANWEISUNG:b ANWEISUNG:c]", "b", true, kOk, "PARALLEL[ANWEISUNG:a]",
       true},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(std::string(c.tree) + " from " + c.node);
    labelled.clear();
    ObjectPtr tree = Build(c.tree);
    EXPECT_EQ(DeleteColumnFrom(ctx, Find(c.node), c.force), c.code);
    EXPECT_EQ(Labels(tree.get()), c.after);
    EXPECT_EQ(CheckLinks(tree.get()), "");
    if (c.valid) {
      EXPECT_EQ(CheckObject(tree.get()), "");
    }
  }
  ObjectPtr alternative = Build("CASE[XCASE ANWEISUNG ANWEISUNG|XCASE WHILE|XCASE UNDEFINED]");
  // Each column is emptied on its own, so the CASE keeps its three heads. Only the forced call
  // below removes the columns as well.
  EXPECT_EQ(DeleteChildren(ctx, alternative.get(), false), kOk);
  EXPECT_EQ(DescribeShape(alternative.get()),
            "CASE[XCASE UNDEFINED|XCASE UNDEFINED|XCASE UNDEFINED]");
  EXPECT_EQ(DeleteChildren(ctx, alternative.get(), true), kOk);
  EXPECT_EQ(alternative->firstChild, nullptr);
  EXPECT_EQ(DeleteColumnFrom(ctx, nullptr, false), kStrukDeleteNull);
  EXPECT_EQ(DeleteChildren(ctx, nullptr, false), kStrukDeleteNull);
}

TEST_F(StrukTest, CopyOfACaseWithFiveColumnsKeepsTheirGeometry) {
  ObjectPtr alternative = Create(ObjectKind::kCase);
  ErrorCode code = -1;
  // Two insertions raise the three initial columns to five.
  InsertColumnAfter(ctx, alternative->firstChild, ObjectKind::kAnweisung, code);
  InsertColumnAfter(ctx, LastColumn(alternative.get()), ObjectKind::kWhile, code);
  ColumnsFields& columns = *alternative->record.ColumnsPart();
  columns.columnCount = 5;
  for (int k = 0; k < 5; ++k) {
    // Column k gets the values 10k to 10k+5, for example 30 to 35 for column 3, so a skipped or
    // swapped field or column shows. The casts are needed because v + 1 is an int, which braces do
    // not narrow to 16 bits.
    const auto v = static_cast<std::int16_t>(10 * k);
    columns.columns[k] = {v,
                          static_cast<std::int16_t>(v + 1),
                          static_cast<std::int16_t>(v + 2),
                          static_cast<std::int16_t>(v + 3),
                          static_cast<std::int16_t>(v + 4),
                          static_cast<std::int16_t>(v + 5)};
  }
  ObjectPtr copy = CopyObject(ctx, alternative.get(), code);
  EXPECT_EQ(code, kOk);
  ASSERT_TRUE(copy);
  EXPECT_EQ(ColumnCountOf(copy.get()), 5);
  EXPECT_EQ(copy->record.ColumnsPart()->columnCount, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(copy->record.ColumnsPart()->columns[k], columns.columns[k]);
  EXPECT_EQ(DescribeTree(copy.get()), DescribeTree(alternative.get()));
  EXPECT_EQ(CheckObject(copy.get()), "");
  ExpectDetachedBox(copy.get());
}

TEST_F(StrukTest, CopyObjectIsDeepAndSharesNothing) {
  ObjectPtr tree = Build(
      "WHILE:w[FOR:f[PROCEDURE:p EXIT:e] IF[XIF:y ANWEISUNG:a|XIF:n UNDEFINED] "
      "PARALLEL[ANWEISUNG|REPEAT:r]]");
  // The fields set from here on are moved off their defaults. A field that the copy forgot would
  // keep its default and make the two descriptions differ.
  ObjectRecord& loop = Find("f")->record;
  AppendLine(loop.text, "second line");
  SetText("upper", loop.ForPart()->text2);
  loop.ForPart()->text2Rotated = true;
  loop.ForPart()->text2Size = 0.5;
  loop.textRotated = true;
  loop.textSize = 1.25;
  loop.ForPart()->body = {1, 2, 3, 4, 5, 6};
  ObjectRecord& call = Find("p")->record;
  *call.Name() = "Quicksort";
  *call.NameSize() = 3.0;
  SetText("links, rechts", *call.Parameters());
  SetText("code", *Find("e")->record.Parameters());
  Find("a")->record.boxWidth = 77;
  Find("a")->record.textWidth = 33;

  ErrorCode code = -1;
  ObjectPtr copy = CopyObject(ctx, tree.get(), code);
  EXPECT_EQ(code, kOk);
  ASSERT_TRUE(copy);
  EXPECT_EQ(DescribeTree(copy.get()), DescribeTree(tree.get()));
  EXPECT_EQ(CheckObject(copy.get()), "");
  // Equal descriptions do not prove separate boxes, so each address in the copy is also looked up
  // among the original ones.
  const std::vector<const StrukObject*> original = Nodes(tree.get());
  for (const StrukObject* node : Nodes(copy.get())) {
    EXPECT_EQ(std::find(original.begin(), original.end(), node), original.end());
  }
  // Changing a text in the original must not reach the copy, which it would if both used the same
  // lines.
  SetText("changed", Find("a")->record.text);
  EXPECT_NE(DescribeTree(copy.get()), DescribeTree(tree.get()));

  // The output-unit text extents are left to the next layout.
  Find("a")->record.textWidthOut = 99;
  ObjectPtr single = CopyObject(ctx, Find("a"), code);
  EXPECT_EQ(single->record.textWidth, 33);
  // The copy has the default 11, not the 99 set in the original, while textWidth is carried over
  // as 33.
  EXPECT_EQ(single->record.textWidthOut, defaults.defaultWidth);
}

TEST_F(StrukTest, CopyColumnFromAndCopyChildren) {
  ObjectPtr tree = Build("PARALLEL[ANWEISUNG:a ANWEISUNG:b WHILE:c|EXIT:d]");
  ErrorCode code = -1;
  // Copies b and what stands below it; a, above it, and the second column are left out.
  ObjectPtr chain = CopyColumnFrom(ctx, Find("b"), code);
  EXPECT_EQ(code, kOk);
  EXPECT_EQ(DescribeChainShape(chain.get()), "ANWEISUNG WHILE[UNDEFINED]");
  EXPECT_EQ(CheckChain(chain.get()), "");

  ObjectPtr columns = CopyChildren(ctx, tree.get(), code);
  EXPECT_EQ(code, kOk);
  ASSERT_TRUE(columns);
  EXPECT_EQ(DescribeChainShape(columns.get()), "ANWEISUNG ANWEISUNG WHILE[UNDEFINED]");
  // CopyChildren returns the top of the first column, and that column owns or leads to the others
  // through rightColumn. The columns have no parent yet, so whoever attaches them has to set it.
  ASSERT_NE(columns->rightColumn, nullptr);
  EXPECT_EQ(DescribeChainShape(columns->rightColumn), "EXIT");
  EXPECT_EQ(columns->parent, nullptr);
  EXPECT_EQ(columns->rightColumn->parent, nullptr);
  EXPECT_EQ(columns->rightColumn->leftColumn, columns.get());

  EXPECT_FALSE(CopyObject(ctx, nullptr, code));
  EXPECT_EQ(code, kStrukCopyInvalid);
  EXPECT_FALSE(CopyColumnFrom(ctx, nullptr, code));
  EXPECT_EQ(code, kStrukCopyInvalid);
  EXPECT_FALSE(CopyChildren(ctx, nullptr, code));
  EXPECT_EQ(code, kStrukCopyInvalid);
  // A box without children is refused like a null one. An empty result therefore comes with an
  // error code here, not with kOk.
  EXPECT_FALSE(CopyChildren(ctx, Find("d"), code));
  EXPECT_EQ(code, kStrukCopyInvalid);
}

}  // namespace
}  // namespace zelm
