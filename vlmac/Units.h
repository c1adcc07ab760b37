// The start-up and shut-down of the library's units, as one ordered list: start-up runs
// the units' initialisations in the order the program's units are linked, shut-down
// their finalisations in the reverse order. The program's start runs them through the
// components layer's list (KWComponents/KWUnits.h); the conversion run, the tests, the
// fuzz targets and the benchmarks start them too.
#pragma once

#include <vector>

namespace vlmac {

// Runs every unit's start-up, in order; a second call does nothing.
void InitializeUnits();
// Runs every unit's shut-down, in reverse order, when InitializeUnits ran; a second
// call does nothing. A later InitializeUnits starts the units again.
void FinalizeUnits();

// The units of the list, in start-up order, by name.
std::vector<const char*> UnitNames();

// Start-up for the scope: the units start when it is made and shut down when it goes.
class TUnitsScope {
public:
    TUnitsScope() { InitializeUnits(); }
    ~TUnitsScope() { FinalizeUnits(); }
    TUnitsScope(const TUnitsScope&) = delete;
    TUnitsScope& operator=(const TUnitsScope&) = delete;
};

}
