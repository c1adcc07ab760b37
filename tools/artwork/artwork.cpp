// artwork: draws the program's icons with cairo and writes them as PNG files.
//
//     artwork <output folder>
//
// Every icon is drawn here from simple shapes, without antialiasing, so that each pixel
// is either fully opaque or fully transparent and a 1-bit mask taken from the alpha
// channel loses nothing. Add new artwork as another entry of the table below.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int IconSize = 32;

void setColor(cairo_t* cr, unsigned rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A plus of arm length `arm` and bar width `bar` centred at (x, y).
void plus(cairo_t* cr, double x, double y, double arm, double bar, unsigned rgb)
{
    setColor(cr, rgb);
    cairo_rectangle(cr, x - arm, y - bar / 2, 2 * arm, bar);
    cairo_rectangle(cr, x - bar / 2, y - arm, bar, 2 * arm);
    cairo_fill(cr);
}

// An outlined disc behind the add and remove signs.
void disc(cairo_t* cr, unsigned fill, unsigned edge)
{
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    setColor(cr, edge);
    cairo_fill(cr);
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    setColor(cr, fill);
    cairo_fill(cr);
}

void drawAdd(cairo_t* cr)
{
    disc(cr, 0x3C9A3C, 0x1E5E1E);
    plus(cr, 16, 16, 8, 4, 0xFFFFFF);
}

void drawRemove(cairo_t* cr)
{
    disc(cr, 0xC8402E, 0x7A2216);
    setColor(cr, 0xFFFFFF);
    cairo_rectangle(cr, 8, 14, 16, 4);
    cairo_fill(cr);
}

void drawAddFolder(cairo_t* cr)
{
    // The folder: a tab on the back, the body in front.
    setColor(cr, 0x9C6A12);
    cairo_rectangle(cr, 2, 6, 12, 4);
    cairo_rectangle(cr, 2, 9, 26, 19);
    cairo_fill(cr);
    setColor(cr, 0xE8B440);
    cairo_rectangle(cr, 3, 11, 24, 16);
    cairo_fill(cr);
    // The plus on a green badge at the lower right.
    setColor(cr, 0x1E5E1E);
    cairo_rectangle(cr, 18, 18, 14, 14);
    cairo_fill(cr);
    plus(cr, 25, 25, 5, 3, 0xFFFFFF);
}

void drawStart(cairo_t* cr)
{
    setColor(cr, 0x1E4E8C);
    cairo_move_to(cr, 7, 3);
    cairo_line_to(cr, 29, 16);
    cairo_line_to(cr, 7, 29);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, 0x4A8AD8);
    cairo_move_to(cr, 10, 9);
    cairo_line_to(cr, 23, 16);
    cairo_line_to(cr, 10, 23);
    cairo_close_path(cr);
    cairo_fill(cr);
}

struct Artwork {
    const char* File;
    void (*Draw)(cairo_t*);
};

const Artwork Icons[] = {
    { "add.png", drawAdd },
    { "remove.png", drawRemove },
    { "add-folder.png", drawAddFolder },
    { "start.png", drawStart },
};

bool writeIcon(const Artwork& icon, const std::string& folder)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, IconSize, IconSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    icon.Draw(cr);
    cairo_destroy(cr);
    const std::string path = folder + "/" + icon.File;
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
    return written;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork <output folder>\n");
        return 2;
    }
    for (const Artwork& icon : Icons)
        if (!writeIcon(icon, argv[1]))
            return 1;
    return 0;
}
