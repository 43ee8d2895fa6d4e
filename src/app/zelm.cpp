// The application context: wiring the records to the subsystems that read them.
#include "app/zelm.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/pending_operations.h"
#include "layout/layout.h"
#include "model/heap.h"

namespace zelm {

Zelm::Zelm(std::unique_ptr<Platform> ownedPlatform)
    : platformOwner(std::move(ownedPlatform)),
      platform(*platformOwner),
      ui(platform),
      struk{SystemHeap(), defaults},
      layout{system, printer, driver, text, defaults, ui.lastError},
      screen{ui, layout, system, printer, driver, stack, view},
      console(&std::cout),
      editor(ui, editorRecords),
      textEditor(editor.Hook(system)),
      editing{ui, screen, struk, areas, edit, textEditor, loop.previousArea},
      printDialogs(ui, paths.programDirectory),
      xprinter(driver, printer, platform.printerPorts, platform.files, ui, printDialogs) {
  stack.hooks.layoutActive = [this](bool remeasure) { LayoutActive(layout, stack, remeasure); };
  stack.hooks.resetScroll = [this] {
    view.sx = 0;
    view.sy = 0;
  };
  view.sources.programFile = [this] {
    const std::size_t slash = files.fileName.rfind(kPathSeparator);
    return slash == std::string::npos ? files.fileName : files.fileName.substr(slash + 1);
  };
  view.sources.clipboardFull = [this] { return ClipboardFilled(*this); };
  view.sources.callDepth = [this] { return edit.callStack.depth; };
  view.sources.freeBytes = [] { return FreeMemoryBytes(); };
  // The printer handles are switched to raw mode for the whole run.
  xprinter.port().SetPrinterRawMode();
}

Zelm::~Zelm() = default;

std::uint64_t FreeMemoryBytes() {
  // FIXME: a platform service; the status line only needs a number.
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kilobytes = 0;
    if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
  }
  return SystemHeap().Available();
}

}  // namespace zelm
