#pragma once
// The writer of Structorizer diagrams (.nsd): one structogram as one UTF-8 XML document, the
// main program with type="program", every other with type="sub". What the reader maps onto the
// kinds of boxes, the writer maps back: a WHILE whose text is "endlos" becomes a forever loop,
// a PROCEDURE its name with the text as arguments, an EXIT its name followed by its text, the
// structogram's name and parameters the header and its text the diagram's comment. Rotated
// texts are marked rotated="1". Sizes, text sizes, the branch heads of an IF and the print
// attributes have no place in the format and are left out; the texts of a CASE and of its heads
// are joined to one line each. An UNDEFINED is no element either: beside other boxes it is left
// out, with its text, and a column of UNDEFINEDs only is an empty sequence, which reads back as
// the column's one place holder.
#include <string>

#include "model/default_texts.h"
#include "model/struk_object.h"

namespace zelm {

// The document of one structogram. Parameters equal to the default parameter text are the
// structogram's own default and are left out of the header.
std::string WriteNsd(const StrukObject* root, bool mainProgram, const DefaultTexts& defaults);

}  // namespace zelm
