// The ui context and the message-box colour schemes (see ui_context.h).
#include "ui/ui_context.h"

#include <iostream>
#include <new>

#include "platform/platform.h"

namespace zelm {

const BoxColourScheme kMonoBoxColours = {0, 15, 0, 0, 15, 0, 0, 0, 0, 15, 15, 15, 0, 0, 15, 0, 0, 0,
                                         15, 0, 15, 0, 15, 0, 0, 0, 15, 0, 0, 0, 0, 15, 0, 0, 15};
const BoxColourScheme kColourBoxColours = {0, 7, 0, 0, 7, 8, 9, 14, 12, 15, 15, 6, 0, 0, 4, 0, 0, 14,
                                           9, 0, 2, 0, 8, 12, 14, 10, 14, 0, 0, 6, 7, 14, 0, 4, 14};

// Only a reference is kept, so the platform must outlive this object; textScreen likewise points
// at std::cout without owning it.
Ui::Ui(Platform& platformRef) : platform(platformRef), textScreen(&std::cout) {}

void SetMonoBoxColours(Ui& ui, bool monochrome) { ui.box.monochrome = monochrome; }

const BoxColourScheme& BoxColours(const Ui& ui) {
  return ui.box.monochrome ? kMonoBoxColours : kColourBoxColours;
}

// The limit is checked before anything is allocated, and a request of exactly maxBufferBytes still
// passes. On false the buffer keeps its old size and contents; on success bytes already held stay
// and added ones are zero.
bool AllocateBuffer(const Ui& ui, std::size_t bytes, std::vector<std::uint8_t>& buffer) {
  if (bytes > ui.maxBufferBytes) return false;
  try {
    buffer.resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace zelm
