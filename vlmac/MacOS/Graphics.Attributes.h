// VLMac.Graphics, drawing attributes: TFont, TPen and TKWBrush on the shared records of
// their resource managers, with GDI handles made on demand; the module state they share
// (screen resolution, stock handles, default records, managers) and its start-up and
// shut-down (Graphics.Startup.cpp); the recall classes and the character-set identifiers.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Recall.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Resources.h"
#include "vlmac/Windows.h"

#include <memory>

namespace rtl {
class TTypeInfo;
}

namespace vlmac {

// ---- module state ---------------------------------------------------------------------

// Pixels per inch of the screen: 96 from start-up on.
extern int32_t ScreenLogPixels;
// GetStockObject 7, 5 and 13, taken at start-up.
extern HGDIOBJ StockPen;
extern HGDIOBJ StockBrush;
extern HGDIOBJ StockFont;
extern TFontData DefFontData;
extern const TPenData DefPenData;
extern const TBrushData DefBrushData;
// The managers of the three kinds; the font manager may be made by the first TFont.
TResourceManager& FontManager();
TResourceManager& PenManager();
TResourceManager& BrushManager();

// DefFontData's Height from 8 points at ScreenLogPixels (-11), its Name "LucidaGrande".
void InitDefFontData();
// Start-up and shut-down of the graphics module; each runs once until the other ran.
void InitializeGraphics();
void FinalizeGraphics();

// ---- attributes -----------------------------------------------------------------------

// Told after every change of a font (the font adapter of a control).
class IChangeNotifier {
public:
    virtual void Changed() = 0;

protected:
    ~IChangeNotifier() = default;
};

// The shared base of fonts, pens and brushes: one reference to one shared record.
class TGraphicsObject : public rtl::TPersistent {
    RTL_CLASS(TGraphicsObject, rtl::TPersistent)
public:
    // Calls OnChange when set.
    virtual void Changed();
    rtl::TNotifyEvent OnChange;
    // The owner's lock, taken while the object changes its record; nil for free objects.
    RTL_CRITICAL_SECTION* OwnerCriticalSection = nullptr;
    PResource Resource() const { return FResource; }
    bool HandleAllocated() const { return FResource->Handle != 0; }

protected:
    friend class TResourceManager;
    // Commits changed data: the owner lock around the manager's ChangeResource.
    void commit(TResourceManager& manager, const void* data);
    // Shares the source's record, both owner locks taken (this one first).
    void share(TResourceManager& manager, TGraphicsObject& source);
    PResource FResource = nullptr;
};

class TFont : public TGraphicsObject {
    RTL_CLASS(TFont, TGraphicsObject)
public:
    // DefFontData's values, colour clWindowText, ScreenLogPixels.
    TFont();
    ~TFont() override;

protected:
    // Form resources give a font's colour, height, name and size.
    static void Publish(rtl::TClassBuilder& builder);

public:

    rtl::String GetName() const;
    // An empty name is ignored; a name longer than 123 UTF-8 bytes is cut at the last
    // whole character within them.
    void SetName(rtl::StringView value);
    int32_t GetHeight() const { return data().Height; }
    void SetHeight(int32_t value);
    // -Round(Height x 72 / PixelsPerInch); 1 when PixelsPerInch is 0 or it overflows.
    int32_t GetSize() const;
    // Height := -Round(Size x PixelsPerInch / 72); 1 on overflow.
    void SetSize(int32_t value);
    TFontStyles GetStyle() const;
    void SetStyle(TFontStyles value);
    // The style as form resources carry it: style n is bit n.
    uint8_t GetStyleBits() const { return GetStyle().Bits(); }
    void SetStyleBits(uint8_t value) { SetStyle(TFontStyles::FromBits(value)); }
    TFontCharset GetCharset() const { return data().Charset; }
    void SetCharset(TFontCharset value);
    TFontPitch GetPitch() const { return data().Pitch; }
    void SetPitch(TFontPitch value);
    int32_t GetOrientation() const { return data().Orientation; }
    void SetOrientation(int32_t value);
    TFontQuality GetQuality() const { return data().Quality; }
    void SetQuality(TFontQuality value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    int32_t PixelsPerInch = 96;
    IChangeNotifier* FontAdapter = nullptr;
    // The record's HFONT, made on the first read (0 when the table is full, tried
    // again next time).
    HFONT GetHandle();
    // The size in pixels: -Height, Height / 1.3, 17 for 0.
    float CocoaSize() const;

    // Takes the attributes of a font handle (the default ones when it is 0 or no font);
    // the font then owns the handle through its record.
    void SetHandle(HFONT value);
    // The platform font with this font's name, CocoaSize and style.
    fmx::TFont& FMXFont();

    void Assign(rtl::TPersistent* source) override;
    // Name, style and size of a platform font; its size in pixels becomes the height
    // -Round(size) (height 1 for a size beyond 32 bits).
    void Assign(const fmx::TFont& source);
    // The platform font gets FMXFont.
    void AssignTo(fmx::TFont& dest) { dest = FMXFont(); }
    void Changed() override;

private:
    const TFontData& data() const { return FResource->Data.Font; }
    void change(void (*edit)(TFontData&, const void*), const void* value);
    TColor FColor = clWindowText;
    fmx::TFont FFMXFont { u"Helvetica", 11, 0 };
};

enum TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};

class TPen : public TGraphicsObject {
    RTL_CLASS(TPen, TGraphicsObject)
public:
    TPen();
    ~TPen() override;

    TColor GetColor() const { return data().Color; }
    void SetColor(TColor value);
    uint8_t GetAlpha() const { return data().Alpha; }
    void SetAlpha(uint8_t value);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode value);
    TPenStyle GetStyle() const { return data().Style; }
    void SetStyle(TPenStyle value);
    int32_t GetWidth() const { return data().Width; }
    // A negative width is ignored.
    void SetWidth(int32_t value);
    // The record's HPEN, made on the first read.
    HPEN GetHandle();
    // Takes the attributes of a pen handle (LOGPEN or EXTLOGPEN; the default ones when
    // it is 0 or neither); the pen then owns the handle through its record.
    void SetHandle(HPEN value);
    // The platform stroke in the pen's colour (always opaque) and kind; no dash is set.
    fmx::TStrokeBrush& FMXPen();

    void Assign(rtl::TPersistent* source) override;

protected:
    // Form resources give a pen's colour, mode, style and width.
    static void Publish(rtl::TClassBuilder& builder);

private:
    const TPenData& data() const { return FResource->Data.Pen; }
    void commitData(const TPenData& changed) { commit(PenManager(), &changed); }
    TPenMode FMode = pmCopy;
    fmx::TStrokeBrush FFMXPen { fmx::TBrushKind::Solid, 0xFF000000 };
};

class TKWBrush : public TGraphicsObject {
    RTL_CLASS(TKWBrush, TGraphicsObject)
public:
    TKWBrush();
    ~TKWBrush() override;

    TColor GetColor() const { return data().Color; }
    // A bsClear brush becomes bsSolid; the current colour again changes nothing.
    void SetColor(TColor value);
    TBrushStyle GetStyle() const { return data().Style; }
    // bsClear also makes the colour white.
    void SetStyle(TBrushStyle value);
    uint8_t GetAlpha() const { return data().Alpha; }
    void SetAlpha(uint8_t value);
    TBitmap* GetBitmap() const { return data().Bitmap; }
    // The default brush with this pattern bitmap (not owned).
    void SetBitmap(TBitmap* value);
    // (Alpha shl 24) or the colour's platform RGB.
    TAlphaColor GetAlphaColor() const;
    void SetAlphaColor(TAlphaColor value);
    // The record's HBRUSH, made on the first read; a pattern bitmap's brush is a
    // pattern brush of it.
    HBRUSH GetHandle();
    // Takes the attributes of a brush handle (the default ones when it is 0 or no
    // brush); a pattern brush gets a new empty bitmap of its own. The brush then owns
    // the handle through its record.
    void SetHandle(HBRUSH value);
    // The platform fill in AlphaColor, with the style's kind and the pattern bitmap.
    fmx::TBrush& FMXBrush();

    void Assign(rtl::TPersistent* source) override;
    // AlphaColor and the style of a platform fill's kind.
    void Assign(const fmx::TBrush& source);

protected:
    // Form resources give a brush's colour and style.
    static void Publish(rtl::TClassBuilder& builder);

private:
    const TBrushData& data() const { return FResource->Data.Brush; }
    fmx::TBrush FFMXBrush { fmx::TBrushKind::Solid, 0xFF000000 };
    // A change of colour, style or alpha drops a pattern bitmap.
    TBrushData changeable() const;
    void commitData(const TBrushData& changed) { commit(BrushManager(), &changed); }
};

// ---- platform fills and strokes -------------------------------------------------------

// TBrushHelper: the VCL vocabulary on a platform fill.
struct TBrushHelper {
    static std::unique_ptr<TKWBrush> Create() { return std::make_unique<TKWBrush>(); }
    // None reads bsClear, Bitmap bsImage, Solid bsSolid; bsSolid, bsClear and bsImage
    // write Solid, None and Bitmap, other styles change nothing.
    static TBrushStyle Style(const fmx::TBrush& brush);
    static void SetStyle(fmx::TBrush& brush, TBrushStyle value);
    static TColor Color(const fmx::TBrush& brush) { return AlphaColorToColor(brush.Color); }
    // A fill of kind None becomes Solid; the colour is ColorToAlphaColor's (opaque).
    static void SetColor(fmx::TBrush& brush, TColor value);
    static TAlphaColor AlphaColor(const fmx::TBrush& brush) { return brush.Color; }
    static void SetAlphaColor(fmx::TBrush& brush, TAlphaColor value) { brush.Color = value; }
};

// TPenHelper: the VCL vocabulary on a platform stroke.
struct TPenHelper {
    // Solid and black.
    static fmx::TStrokeBrush Create() { return { fmx::TBrushKind::Solid, 0xFF000000 }; }
    // The dash as a pen style (Custom reads psUserStyle).
    static TPenStyle Style(const fmx::TStrokeBrush& pen);
    // psDashDot and psDashDotDot both give the dash-dot-dot dash; psClear makes the kind
    // None, every other style Solid; psInsideFrame and psAlternate keep the dash.
    static void SetStyle(fmx::TStrokeBrush& pen, TPenStyle value);
    static int32_t Width(const fmx::TStrokeBrush& pen);
    static void SetWidth(fmx::TStrokeBrush& pen, int32_t value) { pen.Thickness = float(value); }
};

// ---- recall classes -------------------------------------------------------------------

// Copies the font into a storage font when made and assigns it back when it goes.
class TFontRecall : public rtl::TRecall {
public:
    explicit TFontRecall(TFont* AFont) : rtl::TRecall(new TFont, AFont) { }
};
class TPenRecall : public rtl::TRecall {
public:
    explicit TPenRecall(TPen* APen) : rtl::TRecall(new TPen, APen) { }
};
class TBrushRecall : public rtl::TRecall {
public:
    explicit TBrushRecall(TKWBrush* ABrush) : rtl::TRecall(new TKWBrush, ABrush) { }
};

// ---- character sets -------------------------------------------------------------------

bool CharsetToIdent(int32_t Charset, rtl::String& Ident);
bool IdentToCharset(const rtl::String& Ident, int32_t& Charset);
// The type information of TFontCharset, with the two conversions once start-up ran.
const rtl::TTypeInfo& FontCharsetType();

}
