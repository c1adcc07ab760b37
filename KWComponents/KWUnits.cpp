#include "KWComponents/KWUnits.h"

#include "KWComponents/KWAutoCompleteEdit.h"
#include "KWComponents/KWColorDialog.h"
#include "KWComponents/TntStdCtrls.h"
#include "vlmac/UnitList.h"
#include "vlmac/Units.h"

#include <array>

namespace kwcomponents {

namespace {

using vlmac::TUnitEntry;

constexpr std::array kUnits {
    // the auto-complete edit for form resources
    TUnitEntry { "KWAutoCompleteEdit", RegisterKWAutoCompleteEdit, UnregisterKWAutoCompleteEdit },
    // the alias classes of the standard controls for form resources
    TUnitEntry { "TntStdCtrls", RegisterTntStdCtrls, UnregisterTntStdCtrls },
    // the library's colour dialog behind ChooseColor
    TUnitEntry { "KWColorDialog", RegisterKWColorDialog, UnregisterKWColorDialog },
};

vlmac::TUnitList unitList { kUnits };

}

std::vector<const char*> UnitNames()
{
    return unitList.Names();
}

void InitializeUnits()
{
    vlmac::InitializeUnits();
    unitList.Initialize();
}

void FinalizeUnits()
{
    unitList.Finalize();
    vlmac::FinalizeUnits();
}

}
