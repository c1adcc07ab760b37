/*
 * Runs the start-up and shut-down hooks of a fixed span of units, skipping null hooks. FStarted
 * makes each pair run once per start, and shut-down walks the span backwards.
 */
#include "vlmac/UnitList.h"

namespace vlmac {

void TUnitList::Initialize()
{
    if (FStarted)
        return;
    FStarted = true;
    for (const TUnitEntry& unit : FUnits)
        if (unit.Initialize)
            unit.Initialize();
}

void TUnitList::Finalize()
{
    if (!FStarted)
        return;
    FStarted = false;
    for (auto unit = FUnits.rbegin(); unit != FUnits.rend(); ++unit)
        if (unit->Finalize)
            unit->Finalize();
}

std::vector<const char*> TUnitList::Names() const
{
    std::vector<const char*> names;
    for (const TUnitEntry& unit : FUnits)
        names.push_back(unit.Name);
    return names;
}

}
