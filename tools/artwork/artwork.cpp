// artwork: draws the program's icons with cairo and writes them as PNG files.
//
//     artwork <output folder>
//     artwork --pictures <output folder>
//
// Every icon is drawn here from simple shapes, without antialiasing, so that each pixel
// is either fully opaque or fully transparent and a 1-bit mask taken from the alpha
// channel loses nothing. Add new artwork as another entry of the table below.
//
// --pictures draws the library's control pictures instead (the spin buttons and the
// slider's groove and knob), each at its own size, with or without alpha, under its
// resource name in the folder's RCDATA subfolder.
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

// ---- Control pictures ----

void setColorA(cairo_t* cr, unsigned rgb, double alpha)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The spin buttons, 15 x 23: a soft shadow below a rounded light-grey pair (rows 0 to
// 20, split after row 10), an upward triangle in the upper half and a downward one in the
// lower half; `pressed` 1 paints the upper half blue, 2 the lower half.
void drawUpDown(cairo_t* cr, int pressed)
{
    // The shadow along the bottom edge.
    setColorA(cr, 0x000000, 0.18);
    roundedRect(cr, 1, 2, 13, 21, 4);
    cairo_fill(cr);
    // The frame and the face.
    setColor(cr, 0x8E8E8E);
    roundedRect(cr, 0, 0, 15, 21, 4);
    cairo_fill(cr);
    setColor(cr, 0xF2F2F2);
    roundedRect(cr, 1, 1, 13, 19, 3);
    cairo_fill(cr);
    // The pressed half in blue, clipped to the face.
    if (pressed != 0) {
        cairo_save(cr);
        roundedRect(cr, 1, 1, 13, 19, 3);
        cairo_clip(cr);
        setColor(cr, 0x3C7FD9);
        if (pressed == 1)
            cairo_rectangle(cr, 0, 0, 15, 11);
        else
            cairo_rectangle(cr, 0, 11, 15, 10);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The line between the halves.
    setColor(cr, 0xA8A8A8);
    cairo_rectangle(cr, 1, 10, 13, 1);
    cairo_fill(cr);
    // The arrows: white on the pressed half, dark otherwise.
    setColor(cr, pressed == 1 ? 0xFFFFFF : 0x333333);
    cairo_move_to(cr, 7.5, 3);
    cairo_line_to(cr, 11, 8);
    cairo_line_to(cr, 4, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, pressed == 2 ? 0xFFFFFF : 0x333333);
    cairo_move_to(cr, 4, 13);
    cairo_line_to(cr, 11, 13);
    cairo_line_to(cr, 7.5, 18);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawUpDownNormal(cairo_t* cr) { drawUpDown(cr, 0); }
void drawUpDownUp(cairo_t* cr) { drawUpDown(cr, 1); }
void drawUpDownDown(cairo_t* cr) { drawUpDown(cr, 2); }

// The groove, 5 rows: a dark top row, mid-grey, two light-grey rows, a grey bottom row.
void drawGrooveRows(cairo_t* cr, double x, double width)
{
    const unsigned rows[5] = { 0x5A5A5A, 0x9A9A9A, 0xD2D2D2, 0xD2D2D2, 0xA6A6A6 };
    for (int y = 0; y < 5; ++y) {
        setColor(cr, rows[y]);
        cairo_rectangle(cr, x, y, width, 1);
        cairo_fill(cr);
    }
}

void drawGrooveMain(cairo_t* cr) { drawGrooveRows(cr, 0, 88); }

// The end caps: the groove's rows, with the outer column a step lighter (rounded ends).
void drawGrooveCap(cairo_t* cr, int outerColumn)
{
    drawGrooveRows(cr, 0, 2);
    setColorA(cr, 0xFFFFFF, 0.45);
    cairo_rectangle(cr, outerColumn, 0, 1, 5);
    cairo_fill(cr);
}

void drawGrooveLeft(cairo_t* cr) { drawGrooveCap(cr, 0); }
void drawGrooveRight(cairo_t* cr) { drawGrooveCap(cr, 1); }

// The knob, 17 x 19: a soft shadow below a round knob of the colour, lighter at the top.
void drawKnob(cairo_t* cr, unsigned edge, unsigned body, unsigned light)
{
    setColorA(cr, 0x000000, 0.22);
    cairo_arc(cr, 8.5, 10.5, 8.2, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, edge);
    cairo_arc(cr, 8.5, 9, 8, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, body);
    cairo_arc(cr, 8.5, 9, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, light);
    cairo_arc(cr, 8.5, 6.5, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawThumb(cairo_t* cr) { drawKnob(cr, 0x1F5FB8, 0x3D86E6, 0x8FBFF5); }
void drawThumbDown(cairo_t* cr) { drawKnob(cr, 0x2C2A8C, 0x4A45B8, 0x8A86E0); }

struct Picture {
    const char* Name;
    int Width;
    int Height;
    bool Alpha;   // 8-bit RGBA; otherwise 8-bit RGB
    void (*Draw)(cairo_t*);
};

const Picture Pictures[] = {
    { "OSX_UpDown", 15, 23, true, drawUpDownNormal },
    { "OSX_UpDown_Up", 15, 23, true, drawUpDownUp },
    { "OSX_UpDown_Down", 15, 23, true, drawUpDownDown },
    { "OSX_Trackbar_Left", 2, 5, false, drawGrooveLeft },
    { "OSX_Trackbar_Main", 88, 5, false, drawGrooveMain },
    { "OSX_Trackbar_Right", 2, 5, false, drawGrooveRight },
    { "OSX_Trackbar_Thumb", 17, 19, true, drawThumb },
    { "OSX_Trackbar_Thumb_Down", 17, 19, true, drawThumbDown },
};

bool writePicture(const Picture& picture, const std::string& folder)
{
    cairo_surface_t* surface = cairo_image_surface_create(picture.Alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
        picture.Width, picture.Height);
    cairo_t* cr = cairo_create(surface);
    picture.Draw(cr);
    cairo_destroy(cr);
    const std::string path = folder + "/" + picture.Name;
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
    return written;
}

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
    if (argc == 3 && std::string(argv[1]) == "--pictures") {
        for (const Picture& picture : Pictures)
            if (!writePicture(picture, argv[2]))
                return 1;
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork [--pictures] <output folder>\n");
        return 2;
    }
    for (const Artwork& icon : Icons)
        if (!writeIcon(icon, argv[1]))
            return 1;
    return 0;
}
