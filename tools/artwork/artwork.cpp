// artwork: draws the program's icons with cairo and writes them as PNG files.
//
//     artwork <output folder>
//     artwork --pictures <output folder>
//     artwork --button-glyphs <output folder>
//
// Every icon is drawn here from simple shapes, without antialiasing, so that each pixel
// is either fully opaque or fully transparent and a 1-bit mask taken from the alpha
// channel loses nothing. Add new artwork as another entry of the table below.
//
// --pictures draws the library's control pictures instead (the spin buttons and the
// slider's groove and knob), each at its own size, with or without alpha, under its
// resource name in the folder's RCDATA subfolder.
//
// --button-glyphs draws the stock buttons' glyphs instead: each two images of 18 pixels
// side by side (up, then disabled), 18 rows high (19 for "BBALL"), in the sixteen colours
// of the standard palette on an olive background, written as 4-bit Windows bitmap files
// after their length (a 32-bit little-endian number), each under its resource name.
#include <cairo.h>

#include <cmath>
#include <cstdint>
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

// ---- Stock button glyphs ----

// The sixteen colours of the standard palette, as 0xRRGGBB.
constexpr unsigned Palette16[16] = { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
constexpr unsigned GlyphBackground = 0x808000;   // olive: the glyphs' transparent colour
constexpr int GlyphCell = 18;

// Draws one pictogram into the 18-pixel cell at the origin in the given colours: `ink` the
// main colour, `dark` its outline or second colour.
struct GlyphInk {
    unsigned Ink;
    unsigned Dark;
};

void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, unsigned rgb)
{
    setColor(cr, rgb);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void glyphCheck(cairo_t* cr, const GlyphInk& c)
{
    line(cr, 3, 9, 7, 13, 3, c.Ink);
    line(cr, 7, 13, 15, 4, 3, c.Ink);
}

void glyphCross(cairo_t* cr, const GlyphInk& c)
{
    line(cr, 4, 4, 13, 13, 3, c.Ink);
    line(cr, 13, 4, 4, 13, 3, c.Ink);
}

void glyphQuestion(cairo_t* cr, const GlyphInk& c)
{
    setColor(cr, c.Ink);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 9, 6, 3.5, M_PI, 2.2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, 8, 9, 2.5, 3);
    cairo_rectangle(cr, 8, 13.5, 2.5, 2.5);
    cairo_fill(cr);
}

void glyphNo(cairo_t* cr, const GlyphInk& c)
{
    setColor(cr, c.Ink);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 9, 9, 6, 0, 2 * M_PI);
    cairo_stroke(cr);
    line(cr, 5, 13, 13, 5, 2.5, c.Ink);
}

void glyphDoor(cairo_t* cr, const GlyphInk& c)
{
    setColor(cr, c.Dark);
    cairo_rectangle(cr, 4, 2, 10, 15);
    cairo_fill(cr);
    setColor(cr, c.Ink);
    cairo_rectangle(cr, 6, 4, 6, 13);
    cairo_fill(cr);
    setColor(cr, c.Dark);
    cairo_rectangle(cr, 10, 10, 1, 1);
    cairo_fill(cr);
}

void glyphStop(cairo_t* cr, const GlyphInk& c)
{
    setColor(cr, c.Ink);
    cairo_arc(cr, 9, 9, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, c.Dark);
    cairo_rectangle(cr, 5, 8, 8, 2);
    cairo_fill(cr);
}

void glyphRetry(cairo_t* cr, const GlyphInk& c)
{
    setColor(cr, c.Ink);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 9, 10, 5, -0.2 * M_PI, 1.4 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 11, 1);
    cairo_line_to(cr, 16, 6);
    cairo_line_to(cr, 10, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphIgnore(cairo_t* cr, const GlyphInk& c)
{
    // An arrow hopping over a bar.
    setColor(cr, c.Dark);
    cairo_rectangle(cr, 8, 11, 2, 5);
    cairo_fill(cr);
    setColor(cr, c.Ink);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 9, 12, 6, M_PI, 1.85 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 7);
    cairo_line_to(cr, 16, 13);
    cairo_line_to(cr, 11, 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphAll(cairo_t* cr, const GlyphInk& c)
{
    // Two check marks, one above the other.
    line(cr, 2, 5, 5, 8, 2, c.Ink);
    line(cr, 5, 8, 11, 1, 2, c.Ink);
    line(cr, 6, 13, 9, 16, 2, c.Ink);
    line(cr, 9, 16, 16, 8, 2, c.Ink);
}

struct ButtonGlyph {
    const char* Name;
    int Height;
    void (*Draw)(cairo_t*, const GlyphInk&);
    GlyphInk Colors;
};

const ButtonGlyph ButtonGlyphs[] = {
    { "BBOK", 18, glyphCheck, { 0x008000, 0x000000 } },
    { "BBCANCEL", 18, glyphCross, { 0xFF0000, 0x000000 } },
    { "BBHELP", 18, glyphQuestion, { 0x0000FF, 0x000000 } },
    { "BBYES", 18, glyphCheck, { 0x008000, 0x000000 } },
    { "BBNO", 18, glyphNo, { 0xFF0000, 0x000000 } },
    { "BBCLOSE", 18, glyphDoor, { 0x00FFFF, 0x000080 } },
    { "BBABORT", 18, glyphStop, { 0xFF0000, 0xFFFFFF } },
    { "BBRETRY", 18, glyphRetry, { 0x008000, 0x000000 } },
    { "BBIGNORE", 18, glyphIgnore, { 0x000080, 0x808080 } },
    { "BBALL", 19, glyphAll, { 0x008000, 0x000000 } },
};

int paletteIndex(unsigned rgb)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long distance = 0;
        for (int shift : { 0, 8, 16 }) {
            const long d = long((rgb >> shift) & 0xFF) - long((Palette16[i] >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void put16(std::string& out, unsigned value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, unsigned value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The glyph as a 4-bit bitmap file: up image on the left, disabled image (the pictogram's
// silhouette in grey with a white shadow) on the right.
std::string buttonGlyphFile(const ButtonGlyph& glyph)
{
    const int width = 2 * GlyphCell, height = glyph.Height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setColor(cr, GlyphBackground);
    cairo_paint(cr);
    glyph.Draw(cr, glyph.Colors);
    cairo_translate(cr, GlyphCell + 1, 1);
    glyph.Draw(cr, { 0xFFFFFF, 0xFFFFFF });
    cairo_translate(cr, -1, -1);
    glyph.Draw(cr, { 0x808080, 0x808080 });
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    const int rowBytes = ((width * 4 + 31) / 32) * 4;
    const unsigned pixelOffset = 14 + 40 + 16 * 4;
    const unsigned fileSize = pixelOffset + unsigned(rowBytes * height);
    std::string file;
    file += "BM";
    put32(file, fileSize);
    put32(file, 0);
    put32(file, pixelOffset);
    put32(file, 40);
    put32(file, unsigned(width));
    put32(file, unsigned(height));
    put16(file, 1);
    put16(file, 4);
    put32(file, 0);
    put32(file, unsigned(rowBytes * height));
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 16);
    put32(file, 0);
    for (unsigned rgb : Palette16) {
        file += char(rgb & 0xFF);
        file += char((rgb >> 8) & 0xFF);
        file += char((rgb >> 16) & 0xFF);
        file += char(0);
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(size_t(rowBytes), '\0');
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const int index = paletteIndex(pixels[x] & 0xFFFFFF);
            row[size_t(x / 2)] = char(row[size_t(x / 2)] | (x % 2 == 0 ? index << 4 : index));
        }
        file += row;
    }
    cairo_surface_destroy(surface);
    return file;
}

bool writeButtonGlyph(const ButtonGlyph& glyph, const std::string& folder)
{
    const std::string file = buttonGlyphFile(glyph);
    std::string resource;
    put32(resource, unsigned(file.size()));
    resource += file;
    const std::string path = folder + "/" + glyph.Name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool written = out && std::fwrite(resource.data(), 1, resource.size(), out) == resource.size();
    if (out && std::fclose(out) != 0)
        return false;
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
    if (argc == 3 && std::string(argv[1]) == "--button-glyphs") {
        for (const ButtonGlyph& glyph : ButtonGlyphs)
            if (!writeButtonGlyph(glyph, argv[2]))
                return 1;
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork [--pictures | --button-glyphs] <output folder>\n");
        return 2;
    }
    for (const Artwork& icon : Icons)
        if (!writeIcon(icon, argv[1]))
            return 1;
    return 0;
}
