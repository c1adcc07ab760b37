// The start-up list of the components layer: the library's units (vlmac/Units.h) first,
// then the units of this layer, in link order; shut-down the other way round. The
// library cannot name the classes of this layer, so a program or test that uses them
// starts its units through this list instead of the library's.
#pragma once

#include <vector>

namespace kwcomponents {

// Starts the library's units, then this layer's; a second call does nothing.
void InitializeUnits();
// Shuts this layer's units down in reverse order, then the library's.
void FinalizeUnits();

// The units of this layer's part of the list, in start-up order.
std::vector<const char*> UnitNames();

}
