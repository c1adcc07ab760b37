// The cursor service: what sets and reports the application's current cursor, by
// cursor id. The platform installs its own; a layer above may replace it.
#pragma once

#include "platform/fmx/Types.h"

namespace fmx {

class ICursorService {
public:
    virtual ~ICursorService() = default;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual TCursor GetCursor() = 0;
};

// The installed service: the platform's own until one is installed.
ICursorService& CursorService();
// Installs a service in place of the current one (nullptr: the platform's own again);
// returns the one it replaces. The service must live while it is installed.
ICursorService* SetCursorService(ICursorService* service);

}
