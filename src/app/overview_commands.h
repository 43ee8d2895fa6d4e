#pragma once
// The stack dialog and the call hierarchy on the records of the application context: the
// overview's context with the services of the other subsystems filled in.
#include "overview/overview_context.h"

namespace zelm {

struct Zelm;

OverviewContext MakeOverviewContext(Zelm& z);
// The stack dialog as the chooser of the procedure navigation: the structogram double-clicked
// in it (active afterwards), or null.
StrukObject* ChooseStructogram(Zelm& z);
// The selector " Selektierte speichern " and the marked (or all) structograms written
// (load_save_commands.cpp).
bool SaveSelected(Zelm& z, bool onlyMarked);

}  // namespace zelm
