#pragma once
// A started Zelm for the undo tests, played by scripts through the real main loop: the program
// as the structogram file holds it, visible boxes found by the hit test, and script pieces for
// the drags that change the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "edit/edit_support.h"
#include "edit_world.h"
#include "files/smd_output.h"
#include "files/smd_writer.h"
#include "layout/layout.h"
#include "layout/workspace_view.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "platform/script.h"
#include "ui/sounds.h"

namespace zelm::test {

struct UndoProgram {
  UndoProgram() : started(""), z(*started.z) { EXPECT_FALSE(started.result.has_value()); }

  // Passes of the main loop until the script is used up.
  void Run(const std::string& text) {
    Script script;
    const ScriptError error = ParseScript(text, script);
    ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
    z.platform.SetScript(std::move(script));
    while (!z.platform.ScriptExhausted()) LoopPass(z);
  }

  // The whole program as the structogram file holds it.
  std::string Bytes() const {
    SmdOutput out;
    SmdWriter writer{out, z.system, z.printer};
    EXPECT_EQ(WriteProgram(writer, z.stack), kOk);
    return out.Bytes();
  }

  // Every box of the active structogram that the hit test finds in the workspace (the ROOT
  // left out), with a point near the middle of its points.
  std::vector<std::pair<StrukObject*, ScreenPoint>> VisibleBoxes() {
    const ErrorCode saved = z.ui.lastError;
    const ScreenGeometry& g = z.view.geometry;
    std::map<StrukObject*, std::vector<ScreenPoint>> hits;
    std::vector<StrukObject*> order;
    for (int y = g.WorkspaceY() + 1; y < g.WorkspaceY() + g.WorkspaceHeight() - 1; y += 3) {
      for (int x = g.WorkspaceX() + 1; x < g.WorkspaceX() + g.WorkspaceWidth() - 1; x += 3) {
        const HitResult r = BoxAtScreen(z.editing, x, y);
        if (r.hit == nullptr || r.onName || r.hit->kind() == ObjectKind::kRoot) continue;
        if (hits[r.hit].empty()) order.push_back(r.hit);
        hits[r.hit].push_back({x, y});
      }
    }
    z.ui.lastError = saved;
    std::vector<std::pair<StrukObject*, ScreenPoint>> boxes;
    for (StrukObject* box : order) {
      const std::vector<ScreenPoint>& points = hits[box];
      boxes.emplace_back(box, points[points.size() / 2]);
    }
    return boxes;
  }

  // The main structogram gets a statement, a WHILE with a statement, an IF, a CASE and a call,
  // laid out and drawn; the program counts as unchanged.
  void Fill() {
    ErrorCode code = kOk;
    StrukObject* a = InsertBelow(z.struk, Body(), ObjectKind::kAnweisung, code);
    SetText("a := 1", a->record.text);
    StrukObject* loop = InsertBelow(z.struk, a, ObjectKind::kWhile, code);
    SetText("b < 3", loop->record.text);
    StrukObject* b = InsertBelow(z.struk, loop->firstChild, ObjectKind::kAnweisung, code);
    SetText("b := b + 1", b->record.text);
    StrukObject* choice = InsertBelow(z.struk, loop, ObjectKind::kIf, code);
    StrukObject* cases = InsertBelow(z.struk, choice, ObjectKind::kCase, code);
    StrukObject* call = InsertBelow(z.struk, cases, ObjectKind::kProcedure, code);
    call->record.Name()->Assign("DRUCKE");
    ASSERT_EQ(code, kOk);
    LayoutActive(z.layout, z.stack, true);
    RedrawAll(z.screen);
    z.stack.modified = false;
  }

  // Double beeps the speaker played so far.
  int DoubleBeeps() const {
    const std::vector<Tone>& tones = z.platform.speaker.Recorded();
    const std::vector<Tone> pattern = DoubleBeepTones();
    int count = 0;
    for (std::size_t i = 0; i + pattern.size() <= tones.size(); ++i) {
      if (std::equal(pattern.begin(), pattern.end(), tones.begin() + static_cast<long>(i))) {
        ++count;
        i += pattern.size() - 1;
      }
    }
    return count;
  }

  ScreenPoint On(const StrukObject* box) { return FindPointOn(z.editing, box); }
  StrukObject* Body() const { return z.stack.active->firstChild; }

  StartedZelm started;
  Zelm& z;
};

// A key, a tick after the redraw of the pass before, which reads the keys that wait.
inline std::string Key(const std::string& name) { return "wait 2\nkey " + name + "\nwait 2\n"; }

}  // namespace zelm::test
