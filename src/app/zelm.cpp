// The application context: wiring the records to the subsystems that read them.
#include "app/zelm.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/help_commands.h"
#include "app/overview_commands.h"
#include "app/pending_operations.h"
#include "layout/layout.h"
#include "model/heap.h"
#include "print/driver_file.h"
#include "print/print_error.h"
#include "ui/sounds.h"

namespace zelm {

Zelm::Zelm(std::unique_ptr<Platform> ownedPlatform)
    : platformOwner(std::move(ownedPlatform)),
      platform(*platformOwner),
      ui(platform),
      struk{programHeap, defaults},
      layout{system, printer, driver, text, defaults, ui.lastError},
      screen{ui, layout, system, printer, driver, stack, view},
      console(&std::cout),
      editor(ui, editorRecords),
      textEditor(editor.Hook(system)),
      editing{ui, screen, struk, areas, edit, textEditor, loop.previousArea},
      printDialogs(ui, paths.programDirectory),
      xprinter(driver, printer, platform.printerPorts, platform.files, ui, printDialogs) {
  editor.host().showHelp = [this] { ShowHelpTopic(*this, kEditorHelpTopic); };
  undo.heap = &undoHeap;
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
  // A typed character that code page 437 cannot hold is refused with the error beep.
  platform.keyboard.onRejectedCharacter = [this] {
    if (ui.feedback.errorBeep) Beep(ui);
  };
  editing.hooks.chooseStructogram = [this] { return ChooseStructogram(*this); };
  // The printer handles are switched to raw mode for the whole run.
  xprinter.port().SetPrinterRawMode();
  // What the settings need of printing and help: the driver the printer configuration names,
  // the left offset of its margin, and the settings dialogs' help topics.
  settingsHooks.loadPrinterDriver = [this](const std::string& path) {
    DriverLoadContext c{platform.files, printDialogs, driver, printer, paths.printersDir};
    return LoadPrinterDriver(c, path) ? kOk : ErrorCode(kNoDriverInstalled);
  };
  settingsHooks.setLeftOffset = [this](double mm) { SetLeftOffset(xprinter, mm); };
  settingsHooks.showHelp = [this](std::string_view topic) { ShowHelpTopic(*this, topic); };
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
