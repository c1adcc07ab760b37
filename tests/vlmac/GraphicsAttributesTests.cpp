/*
 * Tests the font, brush and pen attribute objects: their defaults and setters, how size and height
 * convert, how equal attributes share one reference-counted record and one GDI-style handle, and
 * how they map to and from platform fmx fonts, brushes and strokes. Most tests run in the
 * GraphicsAttributes fixture, which calls InitializeUnits before each test and FinalizeUnits after
 * it. Change notifications are counted by hooking a TChangeCounter to an object's OnChange through
 * Watch. Leaks are checked by comparing GdiTable().HandleCount() before and after the attribute
 * objects are destroyed.
 */
#include "vlmac/MacOS/Graphics.Attributes.h"

#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vlmac;

namespace {

class GraphicsAttributes : public testing::Test {
protected:
    // Units must be initialized before any attribute object is made, and TearDown finalizes them,
    // so each test gets its own setup.
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

// Counts OnChange calls.
class TChangeCounter : public rtl::TObject {
public:
    // The sender is ignored, because only the number of notifications matters: tests compare Count
    // with the number of setters that really changed a value.
    void Changed(rtl::TObject*) { ++Count; }
    int Count = 0;
};

template <class T>
void Watch(T& object, TChangeCounter& counter)
{
    // This replaces any OnChange handler the object had, and the counter must outlive the object's
    // last change.
    object.OnChange = rtl::TNotifyEvent(&counter, &TChangeCounter::Changed);
}

}

TEST_F(GraphicsAttributes, ANewFontHasTheModuleDefaults)
{
    TFont font;
    EXPECT_EQ(font.GetName(), u"LucidaGrande");
    EXPECT_EQ(font.GetHeight(), -11);
    EXPECT_EQ(font.GetSize(), 8);
    EXPECT_EQ(font.PixelsPerInch, 96);
    EXPECT_EQ(font.GetColor(), clWindowText);
    EXPECT_EQ(font.GetCharset(), 1);
    // A font shares its resource with equal ones, so only a font of attributes no other
    // font has shows that making one makes no handle.
    TFont unshared;
    unshared.SetSize(37);
    EXPECT_FALSE(unshared.HandleAllocated());
}

TEST_F(GraphicsAttributes, FontSizeAndHeightConvertAtThePixelsPerInch)
{
    // At 96 pixels per inch a height becomes -height * 72 / 96 points. So -14 gives 10.5, read as
    // 10, and -6 gives 4.5, read as 4. A positive height gives a negative size: 20 gives -15.
    struct Case {
        int32_t height;
        int32_t size;   // read back
    };
    static const Case fromHeight[] = {
        { -14, 10 }, { -6, 4 },   // halves round to even
        { -11, 8 },  { -20, 15 }, { 20, -15 }, { 0, 0 },
    };
    TFont font;
    for (const Case& c : fromHeight) {
        SCOPED_TRACE(c.height);
        font.SetHeight(c.height);
        EXPECT_EQ(font.GetSize(), c.size);
    }
    // The other way, a size becomes -(size * 96 / 72), rounded. So 9 gives -12, and 11 gives
    // -14.67, stored as -15, which still reads back as size 11.
    static const Case fromSize[] = { { -11, 8 }, { -12, 9 }, { -13, 10 }, { -15, 11 }, { -16, 12 }, { -20, 15 } };
    for (const Case& c : fromSize) {
        SCOPED_TRACE(c.size);
        font.SetSize(c.size);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ(font.GetSize(), c.size);
    }
    font.SetSize(INT32_MAX);   // a height that does not fit 32 bits: 1
    EXPECT_EQ(font.GetHeight(), 1);
    font.PixelsPerInch = 1;
    font.SetHeight(INT32_MIN);   // a size that does not fit 32 bits reads 1
    EXPECT_EQ(font.GetSize(), 1);

    // A zero PixelsPerInch is never divided by: the size reads 1, and a size set afterwards yields
    // height 0.
    font.PixelsPerInch = 0;
    EXPECT_EQ(font.GetSize(), 1);
    font.SetSize(12);
    EXPECT_EQ(font.GetHeight(), 0);

    struct Cocoa {
        int32_t height;
        float size;
    };
    // CocoaSize is the float size given to the platform. A cell height of 26 and a character
    // height of -20 both give 20, 13 gives 10, and height 0 gives 17.
    static const Cocoa cocoa[] = { { 0, 17.0f }, { 26, 20.0f }, { -20, 20.0f }, { 13, 10.0f } };
    for (const Cocoa& c : cocoa) {
        SCOPED_TRACE(c.height);
        font.SetHeight(c.height);
        EXPECT_FLOAT_EQ(font.CocoaSize(), c.size);
    }
}

TEST_F(GraphicsAttributes, EqualFontsShareOneRecordAndOneHandle)
{
    // The count taken first lets the end check that the one handle made here is freed together
    // with the last font that shares it.
    const int handles = GdiTable().HandleCount();
    auto first = std::make_unique<TFont>();
    auto second = std::make_unique<TFont>();
    for (TFont* font : { first.get(), second.get() }) {
        font->SetName(u"Arial");
        font->SetSize(15);
    }
    // Both fonts now hold identical attributes, so the second font gets the first one's record and
    // its RefCount rises to 2; no new record is made.
    EXPECT_EQ(first->Resource(), second->Resource());
    EXPECT_EQ(first->Resource()->RefCount, 2);
    // The handle is made on the first GetHandle and belongs to the shared record, so the second
    // font gets the same handle and only one handle is added.
    const HFONT handle = first->GetHandle();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(second->GetHandle(), handle);
    EXPECT_EQ(GdiTable().HandleCount(), handles + 1);

    // The handle is made from the record: LOGFONTW {-20, weight 400, charset 1, "Arial"}.
    TFontImpl* object = GdiTable().GetFont(DWORD(handle));
    EXPECT_EQ(object->GetHeight(), -20);
    EXPECT_EQ(object->GetWeight(), 400);
    EXPECT_EQ(object->GetCharSet(), 1);
    EXPECT_EQ(object->GetFaceName(), u"Arial");
    EXPECT_EQ(object->GetOutPrecision(), 0);

    // Freeing the first font only drops the reference; the handle goes away only when the second
    // and last holder is freed.
    first.reset();
    EXPECT_TRUE(GdiTable().IsHandleValid(DWORD(handle)));
    second.reset();
    EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(handle)));
    EXPECT_EQ(GdiTable().HandleCount(), handles);
}

TEST_F(GraphicsAttributes, AFontFindsItsLayoutByNameSizeAndStyle)
{
    TFont font;
    font.SetName(u"Arial");
    font.SetSize(15);
    font.SetOrientation(300);
    // Layouts are found by name, pixel height and style. Size 15 is height 20, so a lookup by
    // Arial, 20 and no styles finds the same layout. Orientation plays no part in the lookup, yet
    // the layout found reports the font's orientation.
    TVLFontLayout* layout = GetFontLayoutManager().GetFontLayout(font);
    EXPECT_EQ(layout, GetFontLayoutManager().GetFontLayout(u"Arial", 20, {}));
    EXPECT_EQ(GetFontLayoutManager().GetFontLayout(font)->GetOrientation(), 300);
    // A style change gives a different lookup, so the font then finds a layout that carries that
    // style.
    font.SetStyle({ fsBold });
    EXPECT_EQ(GetFontLayoutManager().GetFontLayout(font)->FontStyle(), TFontStyles { fsBold });
}

TEST_F(GraphicsAttributes, FontNamesAndTheirChanges)
{
    TFont font;
    TChangeCounter counter;
    Watch(font, counter);
    // An empty name keeps the default name and fires no change. A value equal to the current one
    // also fires nothing, so the counter stays 0 until the colour really changes.
    font.SetName(u"");
    EXPECT_EQ(font.GetName(), u"LucidaGrande");
    EXPECT_EQ(counter.Count, 0);
    font.SetName(u"LucidaGrande");   // the attributes it already has
    EXPECT_EQ(counter.Count, 0);
    font.SetColor(clWindowText);
    EXPECT_EQ(counter.Count, 0);
    font.SetColor(0xFF);
    EXPECT_EQ(counter.Count, 1);

    // "Default" in any case makes the handle use the default font's name.
    font.SetName(u"default");
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(font.GetName(), u"default");
    EXPECT_EQ(GdiTable().GetFont(DWORD(font.GetHandle()))->GetFaceName(), u"LucidaGrande");

    // A name longer than 123 UTF-8 bytes is cut at the last whole character.
    font.SetName(rtl::String(62, u'\u00E9'));   // 124 bytes
    EXPECT_EQ(font.GetName(), rtl::String(61, u'\u00E9'));
    font.SetName(u"x" + rtl::String(62, u'\u00E9'));   // 125 bytes: the cut falls after a whole one
    EXPECT_EQ(font.GetName(), u"x" + rtl::String(61, u'\u00E9'));
    // The handle's face name keeps at most 31 characters.
    EXPECT_EQ(GdiTable().GetFont(DWORD(font.GetHandle()))->GetFaceName().size(), 31u);

    // Bold becomes weight 700 and italic becomes 1 in the handle's LOGFONT. A non-zero orientation
    // sets the escapement and raises the output precision from the 0 that an unturned font has.
    font.SetStyle({ fsBold, fsItalic });
    font.SetOrientation(900);
    TFontImpl* object = GdiTable().GetFont(DWORD(font.GetHandle()));
    EXPECT_EQ(object->GetWeight(), 700);
    EXPECT_EQ(object->GetItalic(), 1);
    EXPECT_EQ(object->GetEscapement(), 900);
    EXPECT_EQ(object->GetOutPrecision(), 7);   // TrueType only when turned
}

TEST_F(GraphicsAttributes, BrushSettersAndTheirHandles)
{
    TKWBrush brush;
    TChangeCounter counter;
    Watch(brush, counter);
    // A new brush is solid white.
    EXPECT_EQ(brush.GetColor(), 0xFFFFFF);
    brush.SetColor(0xFFFFFF);   // the current colour of a solid brush: nothing
    EXPECT_EQ(counter.Count, 0);
    brush.SetStyle(bsClear);
    EXPECT_EQ(brush.GetColor(), 0xFFFFFF);
    brush.SetColor(0x0000FF);   // a clear brush becomes solid
    EXPECT_EQ(brush.GetStyle(), bsSolid);
    EXPECT_EQ(brush.GetColor(), 0x0000FF);
    brush.SetStyle(bsClear);     // clear makes it white
    EXPECT_EQ(brush.GetColor(), 0xFFFFFF);
    // There are three changes: the first clear style, the colour that made the brush solid, and
    // the clear that reset it to white. The repeated clear that follows changes nothing.
    EXPECT_EQ(counter.Count, 3);
    brush.SetStyle(bsClear);
    EXPECT_EQ(counter.Count, 3);

    // The alpha colour is ARGB with red in its third byte, while TColor keeps red in its low byte.
    // So the same red reads back as 0x0000FF with alpha 0x80.
    brush.SetAlphaColor(0x80FF0000);   // platform red at half opacity
    EXPECT_EQ(brush.GetColor(), 0x0000FF);
    EXPECT_EQ(brush.GetAlpha(), 0x80);
    EXPECT_EQ(brush.GetAlphaColor(), 0x80FF0000u);

    struct Case {
        TBrushStyle style;
        UINT lbStyle;
        INT_PTR hatch;
    };
    // Each brush style maps to a LOGBRUSH style and hatch. Clear gives BS_HOLLOW with a white
    // colour, and hatched styles give BS_HATCHED with their HS_ value. Every other style keeps
    // clBtnFace resolved to RGB.
    static const Case cases[] = {
        { bsSolid, BS_SOLID, 0 },           { bsClear, BS_HOLLOW, 0 },
        { bsHorizontal, BS_HATCHED, HS_HORIZONTAL }, { bsDiagCross, BS_HATCHED, HS_DIAGCROSS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        TKWBrush b;
        b.SetColor(clBtnFace);
        b.SetStyle(c.style);
        TBrushImpl* object = GdiTable().GetBrush(DWORD(b.GetHandle()));
        EXPECT_EQ(object->GetlbStyle(), c.lbStyle);
        EXPECT_EQ(object->GetlbHatch(), c.hatch);
        EXPECT_EQ(object->GetColor(), c.style == bsClear ? 0xFFFFFF : ColorToRGB(clBtnFace));
    }
}

TEST_F(GraphicsAttributes, PenSettersAndItsHandle)
{
    TPen pen;
    TChangeCounter counter;
    Watch(pen, counter);
    // A width below 1 is read as 1, which is the width the pen already has, so nothing is
    // notified.
    pen.SetWidth(-1);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(counter.Count, 0);
    // Alpha 0 is kept as given and counts as a change.
    pen.SetAlpha(0);
    EXPECT_EQ(pen.GetAlpha(), 0);
    EXPECT_EQ(counter.Count, 1);
    // Setting the same mode twice notifies only once.
    pen.SetMode(pmXor);
    pen.SetMode(pmXor);
    EXPECT_EQ(counter.Count, 2);

    pen.SetColor(0x00FF00);
    pen.SetWidth(3);
    pen.SetStyle(psDashDot);
    // The pen's handle carries its style, width and colour.
    TBrushImpl* object = GdiTable().GetPen(DWORD(pen.GetHandle()));
    EXPECT_EQ(object->GetPenStyle(), PS_DASHDOT);
    EXPECT_EQ(object->GetPenWidth(), 3u);
    EXPECT_EQ(object->GetColor(), 0x00FF00);

    TPen other;
    // Assign shares the source's record, so both pens report the same resource and the same
    // handle, and the mode is copied along with the rest.
    other.Assign(&pen);
    EXPECT_EQ(other.Resource(), pen.Resource());
    EXPECT_EQ(other.GetMode(), pmXor);
    EXPECT_EQ(other.GetHandle(), pen.GetHandle());
}

TEST_F(GraphicsAttributes, RecallsPutTheAttributesBack)
{
    TFont font;
    {
        // The recall stores the font's attributes when it is made and writes them back when it
        // goes out of scope.
        TFontRecall recall(&font);
        font.SetName(u"Arial");
        font.SetSize(20);
    }
    EXPECT_EQ(font.GetName(), u"LucidaGrande");
    EXPECT_EQ(font.GetSize(), 8);
    TKWBrush brush;
    {
        TBrushRecall recall(&brush);
        brush.SetColor(0xFF);
        // Forget drops the stored attributes, so the changed colour survives the end of the
        // recall's scope.
        recall.Forget();
    }
    EXPECT_EQ(brush.GetColor(), 0xFF);
}

TEST_F(GraphicsAttributes, CharsetsHaveIdentifiers)
{
    // The charset type has lookups registered in both directions; a value with no identifier, such
    // as 3, fails.
    rtl::TIdentToInt toInt = rtl::FindIdentToInt(FontCharsetType());
    rtl::TIntToIdent toIdent = rtl::FindIntToIdent(FontCharsetType());
    ASSERT_TRUE(toInt && toIdent);
    int32_t value = 0;
    EXPECT_TRUE(toInt(u"RUSSIAN_CHARSET", value));
    EXPECT_EQ(value, 204);
    rtl::String ident;
    EXPECT_TRUE(toIdent(77, ident));
    EXPECT_EQ(ident, u"MAC_CHARSET");
    EXPECT_FALSE(toIdent(3, ident));
}

TEST(ResourceManager, RecordsAreSharedByValueAndHashedByByte)
{
    // The pinned values show that the hash shifts its running value left by 5 and XORs in the next
    // byte, so bytes 1 and 2 give 32 ^ 2. Bits that are shifted out of the top come back in at the
    // bottom.
    EXPECT_EQ(TResourceManager::Hash("\x01\x02", 2), (1 << 5) ^ 2);
    EXPECT_EQ(TResourceManager::Hash("\xFF\x00\x00\x00", 4), 0x807F);   // the rotation wraps round
    // The manager hashes and compares records of exactly the pen data's size, so equal bytes mean
    // a shared record.
    TResourceManager manager(sizeof(TPenData));
    TPenData red;
    red.Color = 0xFF;
    PResource a = manager.AllocResource(&red);
    PResource b = manager.AllocResource(&red);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount, 2);
    // The default pen data differs from red, so it gets a record of its own, linked in at the head
    // of the list.
    PResource other = manager.AllocResource(&DefPenData);
    EXPECT_NE(other, a);
    EXPECT_EQ(manager.ResList, other);   // new records at the head
    // Freeing both references to the red record unlinks it, which leaves the default record alone
    // with no successor. Freeing that record then empties the list.
    manager.FreeResource(a);
    manager.FreeResource(b);
    EXPECT_EQ(manager.ResList, other);
    EXPECT_EQ(other->Next, nullptr);
    manager.FreeResource(other);
    EXPECT_EQ(manager.ResList, nullptr);
}

TEST_F(GraphicsAttributes, PlatformObjectsFollowTheAttributes)
{
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(26);
    font.SetStyle(TFontStyles { fsBold });
    // FMXFont builds the platform font from the attributes; a cell height of 26 gives a platform
    // size of 20 pixels.
    const fmx::TFont& platformFont = font.FMXFont();
    EXPECT_EQ(platformFont.Family, u"Arial");
    EXPECT_FLOAT_EQ(platformFont.Size, 20);
    EXPECT_EQ(platformFont.Style, uint8_t(fmx::TFontStyle::Bold));
    fmx::TFont copy;
    font.AssignTo(copy);
    EXPECT_EQ(copy, platformFont);
    TFont fromPlatform;
    // The platform size of 14.6 pixels rounds to height -15, which is 11.25 points and reads as
    // 11.
    fromPlatform.Assign(fmx::TFont { u"DejaVu Sans", 14.6f, uint8_t(fmx::TFontStyle::Italic) });
    EXPECT_EQ(fromPlatform.GetName(), u"DejaVu Sans");
    EXPECT_EQ(fromPlatform.GetHeight(), -15);   // the platform's size is in pixels
    EXPECT_EQ(fromPlatform.GetSize(), 11);
    EXPECT_TRUE(fromPlatform.GetStyle().Contains(fsItalic));
    // A font taken to its platform font and back keeps its size: 8, 15 and 72 points,
    // and a cell height (26 pixels give the character height 20).
    struct RoundTrip {
        int32_t height;
        int32_t backHeight;
        int32_t backSize;
    };
    for (const RoundTrip& c : { RoundTrip { -11, -11, 8 }, RoundTrip { -20, -20, 15 }, RoundTrip { -96, -96, 72 },
             RoundTrip { 26, -20, 15 } }) {
        TFont original;
        original.SetHeight(c.height);
        fmx::TFont platform;
        original.AssignTo(platform);
        TFont back;
        back.Assign(platform);
        EXPECT_EQ(back.GetHeight(), c.backHeight) << c.height;
        EXPECT_EQ(back.GetSize(), c.backSize) << c.height;
    }
    // Sizes that are no number or beyond 32 bits give height 1, as an overflowing Size.
    for (float size : { std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f }) {
        TFont odd;
        odd.Assign(fmx::TFont { u"Arial", size, 0 });
        EXPECT_EQ(odd.GetHeight(), 1) << size;
    }

    // Pens are always opaque; a dark red of 5 stays a colour, not a system colour, and a
    // system colour resolves whatever the alpha. clNone counts by its low bytes: white.
    struct PenCase {
        TColor Color;
        uint8_t Alpha;
        TAlphaColor Stroke;
    };
    const PenCase penCases[] = {
        { 0x0000FF, 128, 0xFFFF0000 },
        { 0x000005, 255, 0xFF050000 },
        { clBlack, 255, 0xFF000000 },
        { clNone, 255, 0xFFFFFFFF },
        { clNone, 0, 0xFFFFFFFF },
        { clBtnFace, 128, 0xFF000000 | ColorToAlphaColor(clBtnFace) },
        { clWindowText, 0, 0xFF000000 | ColorToAlphaColor(clWindowText) },
    };
    TPen pen;
    for (const PenCase& c : penCases) {
        pen.SetColor(c.Color);
        pen.SetAlpha(c.Alpha);
        EXPECT_EQ(pen.FMXPen().Color, c.Stroke) << std::hex << c.Color << " alpha " << int(c.Alpha);
    }
    // A clear pen gives a stroke whose kind is None.
    pen.SetStyle(psClear);
    EXPECT_EQ(pen.FMXPen().Kind, fmx::TBrushKind::None);

    // Unlike a pen, a brush keeps its alpha: red at 128 becomes 0x80FF0000.
    TKWBrush brush;
    brush.SetColor(0x0000FF);
    brush.SetAlpha(128);
    EXPECT_EQ(brush.FMXBrush().Color, 0x80FF0000u);
    EXPECT_EQ(brush.FMXBrush().Kind, fmx::TBrushKind::Solid);
    brush.SetStyle(bsClear);
    EXPECT_EQ(brush.FMXBrush().Kind, fmx::TBrushKind::None);
    TKWBrush fromFill;
    // A platform brush of kind None gives a clear white brush whatever its colour, while a solid
    // one keeps both its colour and its alpha.
    fromFill.Assign(fmx::TBrush { fmx::TBrushKind::None, 0xFF00FF00 });
    EXPECT_EQ(fromFill.GetStyle(), bsClear);
    EXPECT_EQ(fromFill.GetColor(), 0xFFFFFF);
    fromFill.Assign(fmx::TBrush { fmx::TBrushKind::Solid, 0x8000FF00 });
    EXPECT_EQ(fromFill.GetStyle(), bsSolid);
    EXPECT_EQ(fromFill.GetAlphaColor(), 0x8000FF00u);
}

TEST_F(GraphicsAttributes, BrushAndPenHelpersOnPlatformObjects)
{
    // The helpers work directly on platform brushes. Kind None reads as bsClear, and setting a
    // colour makes the brush solid and fully opaque.
    fmx::TBrush fill { fmx::TBrushKind::None, 0 };
    EXPECT_EQ(TBrushHelper::Style(fill), bsClear);
    TBrushHelper::SetColor(fill, TColor(0x0000FF));
    EXPECT_EQ(fill.Kind, fmx::TBrushKind::Solid);
    EXPECT_EQ(fill.Color, 0xFFFF0000u);
    EXPECT_EQ(TBrushHelper::Color(fill), TColor(0x0000FF));
    TBrushHelper::SetStyle(fill, bsImage);
    EXPECT_EQ(TBrushHelper::Style(fill), bsImage);
    TBrushHelper::SetStyle(fill, bsCross);   // no kind of its own
    EXPECT_EQ(TBrushHelper::Style(fill), bsImage);

    fmx::TStrokeBrush stroke = TPenHelper::Create();
    // The stroke has fewer dash patterns than there are pen styles, so dash-dot reads back as
    // dash-dot-dot. Clear sets the kind to None but leaves the dash pattern as it was, and
    // psAlternate also reads as dash-dot-dot with the kind back at Solid.
    const struct {
        TPenStyle written;
        TPenStyle read;
        fmx::TBrushKind kind;
    } styles[] = {
        { psDash, psDash, fmx::TBrushKind::Solid },
        { psDashDot, psDashDotDot, fmx::TBrushKind::Solid },
        { psClear, psDashDotDot, fmx::TBrushKind::None },
        { psAlternate, psDashDotDot, fmx::TBrushKind::Solid },
        { psUserStyle, psUserStyle, fmx::TBrushKind::Solid },
        { psDot, psDot, fmx::TBrushKind::Solid },
    };
    for (const auto& row : styles) {
        TPenHelper::SetStyle(stroke, row.written);
        EXPECT_EQ(TPenHelper::Style(stroke), row.read) << int(row.written);
        EXPECT_EQ(stroke.Kind, row.kind) << int(row.written);
    }
    TPenHelper::SetWidth(stroke, 3);
    EXPECT_EQ(TPenHelper::Width(stroke), 3);
}

TEST_F(GraphicsAttributes, HandlesGivenToAttributesAreTakenOverAndPatternsUsed)
{
    // Every handle made here is handed to an attribute object, which owns it from then on; the
    // count after the block shows that each one was freed with its owner.
    const int before = GdiTable().HandleCount();
    {
        // The font reads its attributes back from the handle's LOGFONT. Weight 700 reads as bold
        // and italic 1 as italic, underline 2 reads as no underline, and the pitch bits of 0x31
        // read as fixed.
        tagLOGFONTW lf {};
        lf.lfHeight = -17;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfUnderline = 2;   // only exactly 1 counts
        lf.lfCharSet = 204;
        lf.lfPitchAndFamily = 0x31;
        std::u16string_view(u"Liberation Serif").copy(lf.lfFaceName, 16);
        TFont font;
        const HFONT handle = CreateFontIndirectW(lf);
        font.SetHandle(handle);
        EXPECT_EQ(font.GetHandle(), handle);
        EXPECT_EQ(font.GetHeight(), -17);
        EXPECT_EQ(font.GetName(), u"Liberation Serif");
        EXPECT_TRUE(font.GetStyle().Contains(fsBold));
        EXPECT_TRUE(font.GetStyle().Contains(fsItalic));
        EXPECT_FALSE(font.GetStyle().Contains(fsUnderline));
        EXPECT_EQ(font.GetCharset(), 204);
        EXPECT_EQ(font.GetPitch(), fpFixed);

        TPen pen;
        const HPEN penHandle = CreatePen(PS_DOT, 3, 0x00FF00);
        pen.SetHandle(penHandle);
        EXPECT_EQ(pen.GetHandle(), penHandle);
        EXPECT_EQ(pen.GetStyle(), psDot);
        EXPECT_EQ(pen.GetWidth(), 3);
        EXPECT_EQ(pen.GetColor(), 0x00FF00);

        TKWBrush brush;
        // Hatch 4 is HS_CROSS, so the brush reads back as bsCross with the handle's colour.
        const HBRUSH brushHandle = CreateBrushIndirect({ BS_HATCHED, 0x0000FF, 4 });
        brush.SetHandle(brushHandle);
        EXPECT_EQ(brush.GetHandle(), brushHandle);
        EXPECT_EQ(brush.GetStyle(), bsCross);
        EXPECT_EQ(brush.GetColor(), 0x0000FF);

        // A pattern brush's handle gives the brush an empty bitmap of its own.
        TBitmap source(2, 2);
        TKWBrush patterned;
        patterned.SetHandle(CreatePatternBrush(source.Handle()));
        ASSERT_NE(patterned.GetBitmap(), nullptr);
        EXPECT_NE(patterned.GetBitmap(), &source);

        // Handle 0 gives the defaults.
        TKWBrush plain;
        plain.SetColor(TColor(0x0000FF));
        plain.SetHandle(0);
        EXPECT_EQ(plain.GetColor(), 0xFFFFFF);
        EXPECT_EQ(plain.GetStyle(), bsSolid);
    }
    // Every handle given went with its record, the pattern bitmap with it.
    EXPECT_EQ(GdiTable().HandleCount(), before);

    // A pattern bitmap set on a brush makes a pattern brush of it; a change drops it.
    TBitmap pattern(2, 2);
    TKWBrush brush;
    brush.SetBitmap(&pattern);
    // Setting a bitmap leaves the brush's colour white.
    EXPECT_EQ(brush.GetColor(), 0xFFFFFF);
    const HBRUSH handle = brush.GetHandle();
    // Making the handle turns the pattern bitmap into a device-dependent bitmap and gives the
    // handle the BS_PATTERN style. The platform brush becomes a bitmap brush that has pixels.
    EXPECT_EQ(pattern.GetHandleType(), TBitmapHandleType::bmDDB);
    EXPECT_EQ(GdiTable().GetBrush(DWORD(handle))->GetlbStyle(), BS_PATTERN);
    EXPECT_EQ(brush.FMXBrush().Kind, fmx::TBrushKind::Bitmap);
    EXPECT_NE(brush.FMXBrush().BitmapPixels(), nullptr);
    // Any colour change drops the pattern from both the brush and its platform brush.
    brush.SetColor(TColor(0x0000FF));
    EXPECT_EQ(brush.GetBitmap(), nullptr);
    EXPECT_EQ(brush.FMXBrush().BitmapPixels(), nullptr);
}
