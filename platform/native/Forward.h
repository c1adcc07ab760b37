// Forward declarations of the native layer (GTK 3 on X11), for headers that only name
// its types. No GTK header is ever included by a public header of this layer.
#pragma once

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GtkWidget GtkWidget;

namespace native {

class IWindowClient;
class TNativeWindow;
class TToolbar;
class TToolbarItem;
struct TInputEvent;
struct TMonitor;

}
