/*
 * Keeps the application's cursor behind a replaceable service. CursorService returns the installed
 * service, or a function-local platform service when none is installed. The platform service maps
 * each cursor id to a theme cursor name. It creates each native cursor once per name, caches it in
 * a map and passes it to the application.
 */
#include "platform/fmx/CursorService.h"

#include "platform/native/Cursor.h"

#include <map>
#include <memory>
#include <string>

namespace fmx {

namespace {

// The platform's own service: the theme's cursor for each id it knows, else the arrow.
class TPlatformCursorService : public ICursorService {
public:
    void SetCursor(TCursor cursor) override
    {
        FCursor = cursor;
        // Ids that share a name, such as crSizeWE and crHSplit, share one cached cursor;
        // operator[] inserts an empty pointer on first lookup, which the next lines fill.
        std::unique_ptr<native::TNativeCursor>& cell = FCursors[nameOf(cursor)];
        if (!cell)
            cell = native::TNativeCursor::FromName(nameOf(cursor));
        native::SetApplicationCursor(cell.get());
    }
    TCursor GetCursor() override { return FCursor; }

private:
    static std::string nameOf(TCursor cursor)
    {
        switch (cursor) {
        case crIBeam: return "text";
        case crCross: return "crosshair";
        case crSizeWE: case crHSplit: return "ew-resize";
        case crSizeNS: case crVSplit: return "ns-resize";
        case crNo: case crNoDrop: return "not-allowed";
        case crHandPoint: return "pointer";
        case crHourGlass: case crSQLWait: return "wait";
        case crAppStart: return "progress";
        case crHelp: return "help";
        case crSizeAll: return "move";
        case crSizeNESW: return "nesw-resize";
        case crSizeNWSE: return "nwse-resize";
        case crDrag: case crMultiDrag: return "copy";
        default: return "default";
        }
    }

    TCursor FCursor = crDefault;
    std::map<std::string, std::unique_ptr<native::TNativeCursor>> FCursors;
};

TPlatformCursorService& platformService()
{
    static TPlatformCursorService service;
    return service;
}

ICursorService* installed = nullptr;

}

ICursorService& CursorService()
{
    return installed ? *installed : platformService();
}

ICursorService* SetCursorService(ICursorService* service)
{
    // Reports the platform's own service instead of nullptr, so passing the result back restores
    // the previous state.
    ICursorService* previous = installed ? installed : &platformService();
    installed = service;
    return previous;
}

}
