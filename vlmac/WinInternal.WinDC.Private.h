// What the parts of the own device context share: scoped graphics states and paths,
// colour components and the failure funnel for invalid handles.
#pragma once

#include "vlmac/WinInternal.WinTypes.h"

#include <cairo.h>

namespace vlmac::windc {

// cairo_save now, cairo_restore at the end of the scope.
// BLACKNESS and WHITENESS fill the rectangle black or white, DSTINVERT inverts it, on
// the context (nothing without one), keeping a path being collected: true for those
// three operations, false (nothing drawn) for the others.
bool FillByRasterOperation(cairo_t* cr, double x, double y, double w, double h, DWORD rop);

class TStateGuard {
public:
    explicit TStateGuard(cairo_t* context) : FContext(context) { cairo_save(FContext); }
    ~TStateGuard() { cairo_restore(FContext); }
    TStateGuard(const TStateGuard&) = delete;
    TStateGuard& operator=(const TStateGuard&) = delete;

private:
    cairo_t* FContext;
};

// Operations that draw directly leave the context's current path as it was, so that a
// path being collected between BeginPath and EndPath survives them.
class TPathKeeper {
public:
    explicit TPathKeeper(cairo_t* context) : FContext(context), FPath(cairo_copy_path(context))
    {
        cairo_new_path(FContext);
    }
    ~TPathKeeper()
    {
        cairo_new_path(FContext);
        if (FPath->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(FContext, FPath);
        cairo_path_destroy(FPath);
    }
    TPathKeeper(const TPathKeeper&) = delete;
    TPathKeeper& operator=(const TPathKeeper&) = delete;

private:
    cairo_t* FContext;
    cairo_path_t* FPath;
};

// The red, green and blue bytes of a colour (red lowest) over 255.
inline void SetSourceColor(cairo_t* context, COLORREF color, double alpha = 1)
{
    cairo_set_source_rgba(context, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
        ((color >> 16) & 0xFF) / 255.0, alpha);
}

// errno and the layer's last error both say ERROR_INVALID_HANDLE.
void FailInvalidHandle();

}
