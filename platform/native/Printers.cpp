/*
 * Lists the printers that GTK's print backends offer, each with its name and whether it is the
 * default; addPrinter appends one entry to the vector passed as data.
 */
#include "platform/native/Printers.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Display.h"

#include <gtk/gtkunixprint.h>

namespace native {

namespace {

gboolean addPrinter(GtkPrinter* printer, gpointer data)
{
    Guarded([&] {
        auto* list = static_cast<std::vector<TPrinterInfo>*>(data);
        const char* name = gtk_printer_get_name(printer);
        list->push_back({ rtl::FromUtf8(name ? name : ""), gtk_printer_is_default(printer) != FALSE });
    });
    return FALSE;   // go on with the next printer
}

}

std::vector<TPrinterInfo> EnumeratePrinters()
{
    std::vector<TPrinterInfo> printers;
    if (!Initialize())
        return printers;
    // TRUE: waits until every backend has answered.
    gtk_enumerate_printers(addPrinter, &printers, nullptr, TRUE);
    return printers;
}

}
