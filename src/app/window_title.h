#pragma once
// The window's title and backdrop follow the program: the file's name and the program's name,
// a mark while there are unsaved changes, and the frame colour around the picture.
#include <string>

namespace zelm {

struct Zelm;

// "*SORTIER.SMD (Bubblesort) - Zelm" (UTF-8): "*" while modified; the program name in
// parentheses when it is not the placeholder of an unnamed program.
std::string WindowTitle(const Zelm& z);
// Gives the display the title and the backdrop colour; cheap when nothing changed.
void UpdateWindow(Zelm& z);

}  // namespace zelm
