// Reading a Structorizer diagram of 50 000 elements and laying out the structogram it becomes
// (LayoutActive with remeasure), as opening it in the editor does. The diagram is generated:
// wide PARALLEL sections whose columns hold a mix of statements, calls, exits, loops and
// alternatives, so that the structogram stays within the screen geometry.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "files/nsd_reader.h"
#include "layout/layout.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace {

using namespace zelm;

// Least value of `made`, which also counts each PARALLEL and the elements nested in loops and
// alternatives. A full section makes 60 * 40 = 2400 calls of Element, 400 rounds of its six cases
// at 8 elements a round, so 3201 with the PARALLEL. Fifteen sections give 48015, and the sixteenth
// stops at exactly 50000.
constexpr int kElements = 50000;
constexpr int kColumns = 60;
constexpr int kPerColumn = 40;

// `serial % 6` selects the kind. The attributes stand in single quotes, so the double quotes
// around each line of text need no escape; a less-than sign does in XML.
void Element(std::string& doc, int& made, int serial) {
  const std::string n = std::to_string(serial);
  switch (serial % 6) {
    case 0:
      doc += "<instruction text='\"x" + n + " &lt;- x" + n + " + 1\"'/>";
      ++made;
      break;
    case 1:
      doc += "<call text='\"tausche(a, " + n + ")\"'/>";
      ++made;
      break;
    case 2:
      doc += "<while text='\"i &lt; " + n + "\"'><qWhile><instruction text='\"i &lt;- i + 1\"'/>"
             "</qWhile></while>";
      made += 2;
      break;
    case 3:
      doc += "<alternative text='\"a &gt; " + n +
             "\"'><qTrue><instruction text='\"ja\"'/></qTrue><qFalse/></alternative>";
      made += 2;
      break;
    case 4:
      doc += "<instruction text='\"Zeile eins\",\"Zeile zwei " + n + "\"'/>";
      ++made;
      break;
    default:
      doc += "<jump text='\"leave\"'/>";
      ++made;
  }
}

std::string Diagram(int& made) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root xmlns:nsd=\"https://structorizer.fisch.lu\" "
      "text='\"Gross\"' type='program'><children>";
  made = 0;
  int serial = 0;
  while (made < kElements) {
    doc += "<parallel text=''>";
    ++made;
    for (int c = 0; c < kColumns; ++c) {
      doc += "<qPara>";
      // Once the target is reached the remaining columns are still written, but empty, so the last
      // section also has 60 of them.
      for (int k = 0; k < kPerColumn && made < kElements; ++k) Element(doc, made, serial++);
      doc += "</qPara>";
    }
    doc += "</parallel>";
  }
  return doc + "</children></root>";
}

// Members are initialised in the order of their declaration, so what `struk`, `ctx` and `ui` are
// built from must stay above them.
struct World {
  World() : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    LoadFont(text.font, std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR");
  }
  Heap& heap = SystemHeap();
  DefaultTexts defaults;
  StrukContext struk{heap, defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
  PrinterDriver driver;
  VectorText text;
  ErrorCode lastError = kOk;
  LayoutContext ctx{system, printer, driver, text, defaults, lastError};
  std::unique_ptr<Platform> platform;
  Ui ui;
};

void BM_ReadAndLayOut(benchmark::State& s) {
  int made = 0;
  const std::string doc = Diagram(made);
  World w;
  ErrorCode error = kOk;
  for (auto _ : s) {
    NsdDropped dropped;
    const NsdReadResult read = ReadNsd(doc, w.struk, w.stack, dropped);
    error = read.error;
    // LayoutActive works on the active structogram, so the one just read must be activated first.
    SetActive(w.stack, read.root);
    LayoutActive(w.ctx, w.stack, true);
    // The World outlives the iteration; the untimed deletion keeps structograms from piling up in
    // its stack.
    s.PauseTiming();
    DeleteStructogram(w.struk, w.stack, read.root);
    s.ResumeTiming();
  }
  s.counters["elements"] = made;
  s.counters["bytes"] = static_cast<double>(doc.size());
  // `error` comes from the last iteration only. A later SetLabel replaces an earlier one, so a
  // layout error hides a reading error.
  if (error != kOk) s.SetLabel("reading error " + std::to_string(error));
  if (w.lastError != kOk) s.SetLabel("layout error " + std::to_string(w.lastError));
}
BENCHMARK(BM_ReadAndLayOut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
