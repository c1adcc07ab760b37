#include "vlmac/MacOS/Graphics.Attributes.h"

#include "platform/rtl/TypInfo.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

class GraphicsAttributes : public testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

// Counts OnChange calls.
class TChangeCounter : public rtl::TObject {
public:
    void Changed(rtl::TObject*) { ++Count; }
    int Count = 0;
};

template <class T>
void Watch(T& object, TChangeCounter& counter)
{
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
    EXPECT_FALSE(font.HandleAllocated());
}

TEST_F(GraphicsAttributes, FontSizeAndHeightConvertAtThePixelsPerInch)
{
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

    font.PixelsPerInch = 0;
    EXPECT_EQ(font.GetSize(), 1);
    font.SetSize(12);
    EXPECT_EQ(font.GetHeight(), 0);

    struct Cocoa {
        int32_t height;
        float size;
    };
    static const Cocoa cocoa[] = { { 0, 17.0f }, { 26, 20.0f }, { -20, 20.0f }, { 13, 10.0f } };
    for (const Cocoa& c : cocoa) {
        SCOPED_TRACE(c.height);
        font.SetHeight(c.height);
        EXPECT_FLOAT_EQ(font.CocoaSize(), c.size);
    }
}

TEST_F(GraphicsAttributes, EqualFontsShareOneRecordAndOneHandle)
{
    const int handles = GdiTable().HandleCount();
    auto first = std::make_unique<TFont>();
    auto second = std::make_unique<TFont>();
    for (TFont* font : { first.get(), second.get() }) {
        font->SetName(u"Arial");
        font->SetSize(15);
    }
    EXPECT_EQ(first->Resource(), second->Resource());
    EXPECT_EQ(first->Resource()->RefCount, 2);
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
    TVLFontLayout* layout = GetFontLayoutManager().GetFontLayout(font);
    EXPECT_EQ(layout, GetFontLayoutManager().GetFontLayout(u"Arial", 20, {}));
    EXPECT_EQ(GetFontLayoutManager().GetFontLayout(font)->GetOrientation(), 300);
    font.SetStyle({ fsBold });
    EXPECT_EQ(GetFontLayoutManager().GetFontLayout(font)->FontStyle(), TFontStyles { fsBold });
}

TEST_F(GraphicsAttributes, FontNamesAndTheirChanges)
{
    TFont font;
    TChangeCounter counter;
    Watch(font, counter);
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
    EXPECT_EQ(counter.Count, 3);
    brush.SetStyle(bsClear);
    EXPECT_EQ(counter.Count, 3);

    brush.SetAlphaColor(0x80FF0000);   // platform red at half opacity
    EXPECT_EQ(brush.GetColor(), 0x0000FF);
    EXPECT_EQ(brush.GetAlpha(), 0x80);
    EXPECT_EQ(brush.GetAlphaColor(), 0x80FF0000u);

    struct Case {
        TBrushStyle style;
        UINT lbStyle;
        INT_PTR hatch;
    };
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
    pen.SetWidth(-1);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(counter.Count, 0);
    pen.SetAlpha(0);
    EXPECT_EQ(pen.GetAlpha(), 0);
    EXPECT_EQ(counter.Count, 1);
    pen.SetMode(pmXor);
    pen.SetMode(pmXor);
    EXPECT_EQ(counter.Count, 2);

    pen.SetColor(0x00FF00);
    pen.SetWidth(3);
    pen.SetStyle(psDashDot);
    TBrushImpl* object = GdiTable().GetPen(DWORD(pen.GetHandle()));
    EXPECT_EQ(object->GetPenStyle(), PS_DASHDOT);
    EXPECT_EQ(object->GetPenWidth(), 3u);
    EXPECT_EQ(object->GetColor(), 0x00FF00);

    TPen other;
    other.Assign(&pen);
    EXPECT_EQ(other.Resource(), pen.Resource());
    EXPECT_EQ(other.GetMode(), pmXor);
    EXPECT_EQ(other.GetHandle(), pen.GetHandle());
}

TEST_F(GraphicsAttributes, RecallsPutTheAttributesBack)
{
    TFont font;
    {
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
        recall.Forget();
    }
    EXPECT_EQ(brush.GetColor(), 0xFF);
}

TEST_F(GraphicsAttributes, CharsetsHaveIdentifiers)
{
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
    EXPECT_EQ(TResourceManager::Hash("\x01\x02", 2), (1 << 5) ^ 2);
    EXPECT_EQ(TResourceManager::Hash("\xFF\x00\x00\x00", 4), 0x807F);   // the rotation wraps round
    TResourceManager manager(sizeof(TPenData));
    TPenData red;
    red.Color = 0xFF;
    PResource a = manager.AllocResource(&red);
    PResource b = manager.AllocResource(&red);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount, 2);
    PResource other = manager.AllocResource(&DefPenData);
    EXPECT_NE(other, a);
    EXPECT_EQ(manager.ResList, other);   // new records at the head
    manager.FreeResource(a);
    manager.FreeResource(b);
    EXPECT_EQ(manager.ResList, other);
    EXPECT_EQ(other->Next, nullptr);
    manager.FreeResource(other);
    EXPECT_EQ(manager.ResList, nullptr);
}
