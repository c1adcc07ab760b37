/*
 * Copies picker values and finds the registered picker service by name.
 */
#include "platform/fmx/Pickers.h"

namespace fmx {

void TCustomListPicker::SetValues(const rtl::TStringList& values)
{
    FValues.Clear();
    FValues.AddStrings(values);
}

IFMXPickerService* PickerService()
{
    return dynamic_cast<IFMXPickerService*>(PlatformServices().GetPlatformService(kPickerServiceName));
}

}
