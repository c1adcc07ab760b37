/*
 * Keeps the program's printer list. A system printer service reads the names from the native print
 * system, and a file-level TPrinter is created on first use over whichever service is current. The
 * printer reads its device list lazily the first time any list call needs it. A refresh rebuilds
 * the list, so device pointers from before it no longer point into the list.
 */
#include "platform/fmx/Printer.h"

#include "platform/native/Printers.h"

namespace fmx {

namespace {

class TSystemPrinterService final : public IPrinterService {
public:
    std::vector<rtl::String> PrinterNames(int& defaultIndex) override
    {
        std::vector<rtl::String> names;
        defaultIndex = -1;
        for (const native::TPrinterInfo& info : native::EnumeratePrinters()) {
            // Only the first printer marked as default is taken; when none is marked, the index
            // stays -1.
            if (info.IsDefault && defaultIndex < 0)
                defaultIndex = static_cast<int>(names.size());
            names.push_back(info.Name);
        }
        return names;
    }
};

TSystemPrinterService systemService;
std::unique_ptr<TPrinter> printer;
// Printer() builds from this service, which is the system service unless SetPrinterService
// replaced it.
IPrinterService* service = &systemService;

}

void TPrinter::devicesNeeded()
{
    // The list is read at most once until RefreshPrinterDevices is called directly.
    if (FRead)
        return;
    RefreshPrinterDevices();
}

void TPrinter::RefreshPrinterDevices()
{
    // The active device's name is saved before the list is cleared, because clearing destroys the
    // devices.
    const rtl::String active = FActiveIndex >= 0 ? FDevices[static_cast<size_t>(FActiveIndex)]->Title() : rtl::String();
    int defaultIndex = -1;
    const std::vector<rtl::String> names = FService.PrinterNames(defaultIndex);
    FDevices.clear();
    FActiveIndex = -1;
    for (const rtl::String& name : names) {
        // The first new device with the saved name becomes active; if none has it, no device is
        // active.
        if (!active.empty() && name == active && FActiveIndex < 0)
            FActiveIndex = static_cast<int>(FDevices.size());
        FDevices.push_back(std::make_unique<TPrinterDevice>(name));
    }
    // A default index the service reports outside the new list is dropped to -1.
    FDefaultIndex = defaultIndex >= 0 && defaultIndex < static_cast<int>(FDevices.size()) ? defaultIndex : -1;
    FRead = true;
}

int TPrinter::Count()
{
    devicesNeeded();
    return static_cast<int>(FDevices.size());
}

TPrinterDevice* TPrinter::Printers(int index)
{
    devicesNeeded();
    if (index < 0 || index >= static_cast<int>(FDevices.size()))
        throw EPrinter(u"Printer index out of range");
    return FDevices[static_cast<size_t>(index)].get();
}

TPrinterDevice* TPrinter::ActivePrinter()
{
    devicesNeeded();
    if (FActiveIndex < 0)
        SelectDefaultPrinter();
    // The index is -1 only when the list is empty.
    return FActiveIndex >= 0 ? FDevices[static_cast<size_t>(FActiveIndex)].get() : nullptr;
}

void TPrinter::SetActivePrinter(TPrinterDevice* device)
{
    devicesNeeded();
    // Devices are matched by pointer, so a device taken from before a refresh is not found, and
    // the method throws.
    for (size_t i = 0; i < FDevices.size(); ++i)
        if (FDevices[i].get() == device) {
            FActiveIndex = static_cast<int>(i);
            return;
        }
    throw EPrinter(u"Printer is not in the printer list");
}

void TPrinter::SelectDefaultPrinter()
{
    devicesNeeded();
    if (FDevices.empty())
        FActiveIndex = -1;
    else
        FActiveIndex = FDefaultIndex >= 0 ? FDefaultIndex : 0;
}

TPrinter& Printer()
{
    if (!printer)
        printer = std::make_unique<TPrinter>(*service);
    return *printer;
}

void SetPrinterService(IPrinterService* newService)
{
    service = newService ? newService : &systemService;
    // Dropping the printer makes the next Printer() call build a new one over the new service.
    // References to the old printer no longer point to a live object.
    printer.reset();
}

}
