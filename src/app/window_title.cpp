// The window's title and backdrop.
#include "app/window_title.h"

#include "app/zelm.h"
#include "platform/cp437.h"

namespace zelm {

std::string WindowTitle(const Zelm& z) {
  const std::string& path = z.files.fileName;
  const std::size_t slash = path.rfind(kPathSeparator);
  std::string title = z.stack.modified ? "*" : "";
  // Without a separator rfind gives npos and the whole path is used; the cut is made before the
  // conversion, on the code page 437 bytes.
  title += Cp437ToUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
  const auto& name = z.stack.programName;
  // An empty name is skipped as well, which avoids a bare pair of parentheses.
  if (!name.empty() && !(name == std::string_view("UNBEKANNT")))
    title += " (" + Cp437ToUtf8(name.view()) + ")";
  return title + " - Zelm";
}

void UpdateWindow(Zelm& z) {
  z.platform.display.SetTitle(WindowTitle(z));
  z.platform.display.SetBackdropColour(z.system.frameBg);
}

}  // namespace zelm
