/*
 * Implements fonts, pens and brushes whose values live in records shared through one resource
 * manager per kind. Every setter first compares with the current record and returns when nothing
 * changes. Otherwise it copies the record, zeroes its Handle, edits one field and hands the copy
 * to commit, which calls the manager's ChangeResource under the owner's lock. Font colour and pen
 * mode live on the object rather than in the record, so Assign shares the source's record and then
 * copies them separately. GDI handles are made lazily in GetHandle, SetHandle reads a handle back
 * into a record, and free helpers map these attributes onto platform fills, strokes and
 * character-set identifiers.
 */
#include "vlmac/MacOS/Graphics.Attributes.h"

#include "platform/fmx/Canvas.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Caret.h"
#include "vlmac/MacOS/Graphics.Patterns.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vlmac {

// ---- default attributes ----------------------------------------------------------------

namespace {

// Height 0 holds until InitDefFontData replaces it; the name is copied without a terminator
// because Length carries its size.
TFontData initialFontData()
{
    // Before start-up the default font is the platform's plain default.
    TFontData data;
    data.Height = 0;
    std::memcpy(data.Name.Bytes, "Helvetica", 9);
    data.Name.Length = 9;
    return data;
}

// Stores text as a record's name: its UTF-8 bytes, cut to 123 at the last whole
// character within them, unused bytes zero.
void storeName(TFontDataName& name, rtl::StringView text)
{
    // Length is a uint8_t, so the cut keeps it within one byte.
    const std::string utf8 = rtl::ToUtf8(text);
    size_t length = std::min(utf8.size(), sizeof name.Bytes);
    // A cut inside a character backs up to its first byte.
    if (length < utf8.size()) {
        // utf8[length] is the first byte left out; while it is a continuation byte (10xxxxxx) the
        // cut falls inside a character. Example: with C3 at index 122 and A9 at 123, utf8[123] is
        // A9, so length drops to 122, and C3 at 122 stops the loop, leaving out the whole
        // character.
        while (length > 0 && (uint8_t(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    // Zeroing the whole record first is what lets SetName compare two stored names byte for byte
    // with memcmp.
    name = {};
    std::memcpy(name.Bytes, utf8.data(), length);
    name.Length = uint8_t(length);
}

rtl::String nameOf(const TFontDataName& name)
{
    // The min keeps a Length larger than the array from reading past it.
    return rtl::FromUtf8(std::string_view(name.Bytes, std::min<size_t>(name.Length, sizeof name.Bytes)));
}

// -Round(value x numerator / denominator), or 1 when it does not fit 32 bits.
int32_t scaledHeight(int64_t value, int64_t numerator, int64_t denominator)
{
    // Example: InitDefFontData passes 8, 96 and 72, so 8 × 96 / 72 = 10.67 rounds to 11 and the
    // result is -11.
    const int64_t result = -rtl::Round(double(value) * double(numerator) / double(denominator));
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return 1;
    return int32_t(result);
}

}

// Not const because InitDefFontData rewrites its Height and Name at start-up.
TFontData DefFontData = initialFontData();
const TPenData DefPenData {};
const TBrushData DefBrushData {};

void InitDefFontData()
{
    // At ScreenLogPixels 96 this gives Height -11, that is 8 points.
    DefFontData.Height = scaledHeight(8, ScreenLogPixels, 72);
    storeName(DefFontData.Name, u"LucidaGrande");
}

// ---- TGraphicsObject ------------------------------------------------------------------

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The catch releases the owner lock before rethrowing, so a failing ChangeResource does not leave
// the lock held.
void TGraphicsObject::commit(TResourceManager& manager, const void* data)
{
    if (OwnerCriticalSection)
        EnterCriticalSection(*OwnerCriticalSection);
    try {
        manager.ChangeResource(*this, data);
    } catch (...) {
        if (OwnerCriticalSection)
            LeaveCriticalSection(*OwnerCriticalSection);
        throw;
    }
    if (OwnerCriticalSection)
        LeaveCriticalSection(*OwnerCriticalSection);
}

// The lock of this object is taken first and released last, with the source's lock nested inside
// it.
void TGraphicsObject::share(TResourceManager& manager, TGraphicsObject& source)
{
    if (OwnerCriticalSection)
        EnterCriticalSection(*OwnerCriticalSection);
    if (source.OwnerCriticalSection)
        EnterCriticalSection(*source.OwnerCriticalSection);
    manager.AssignResource(*this, source.FResource);
    if (source.OwnerCriticalSection)
        LeaveCriticalSection(*source.OwnerCriticalSection);
    if (OwnerCriticalSection)
        LeaveCriticalSection(*OwnerCriticalSection);
}

// ---- TFont ----------------------------------------------------------------------------

namespace {

// Each type-info function builds its object once, on first call, as a function-local static and
// returns it by reference.
const rtl::TTypeInfo& typeInfoPenStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPenStyle", { u"psSolid", u"psDash", u"psDot",
        u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame", u"psUserStyle", u"psAlternate" });
    return type;
}

const rtl::TTypeInfo& typeInfoPenMode()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPenMode",
        { u"pmBlack", u"pmWhite", u"pmNop", u"pmNot", u"pmCopy", u"pmNotCopy", u"pmMergePenNot", u"pmMaskPenNot",
            u"pmMergeNotPen", u"pmMaskNotPen", u"pmMerge", u"pmNotMerge", u"pmMask", u"pmNotMask", u"pmXor",
            u"pmNotXor" });
    return type;
}

const rtl::TTypeInfo& typeInfoBrushStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBrushStyle",
        { u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal", u"bsBDiagonal", u"bsCross",
            u"bsDiagCross", u"bsImage", u"bsGradient", u"bsResource" });
    return type;
}

}

void TPen::Publish(rtl::TClassBuilder& builder)
{
    // The Default values are black, pmCopy, psSolid and width 1.
    builder.Integer(u"Color", &TPen::GetColor, &TPen::SetColor, &TypeInfoColor()).Default(0);
    builder.Enumeration(u"Mode", typeInfoPenMode(), &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
    builder.Enumeration(u"Style", typeInfoPenStyle(), &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
    builder.Integer(u"Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

void TKWBrush::Publish(rtl::TClassBuilder& builder)
{
    // A brush's defaults are white (0xFFFFFF) and bsSolid; SetStyle(bsClear) also resets the
    // colour to this white.
    builder.Integer(u"Color", &TKWBrush::GetColor, &TKWBrush::SetColor, &TypeInfoColor()).Default(0xFFFFFF);
    builder.Enumeration(u"Style", typeInfoBrushStyle(), &TKWBrush::GetStyle, &TKWBrush::SetStyle).Default(bsSolid);
}

void TFont::Publish(rtl::TClassBuilder& builder)
{
    static const rtl::TTypeInfo pitch =
        rtl::TTypeInfo::Enumeration(u"TFontPitch", { u"fpDefault", u"fpVariable", u"fpFixed" });
    static const rtl::TTypeInfo quality = rtl::TTypeInfo::Enumeration(u"TFontQuality", { u"fqDefault", u"fqDraft",
        u"fqProof", u"fqNonAntialiased", u"fqAntialiased", u"fqClearType", u"fqClearTypeNatural" });
    static const rtl::TTypeInfo styleElement =
        rtl::TTypeInfo::Enumeration(u"TFontStyle", { u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut" });
    static const rtl::TTypeInfo style = rtl::TTypeInfo::SetOf(u"TFontStyles", styleElement);
    // As every font a form resource carries: Charset, Color, Height, Name and Style always.
    builder.Integer(u"Charset", &TFont::GetCharset, &TFont::SetCharset, &FontCharsetType());
    builder.Integer(u"Color", &TFont::GetColor, &TFont::SetColor, &TypeInfoColor());
    builder.Integer(u"Height", &TFont::GetHeight, &TFont::SetHeight);
    builder.Text(u"Name", &TFont::GetName, &TFont::SetName);
    builder.Integer(u"Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
    builder.Enumeration(u"Pitch", pitch, &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
    // Size is derived from Height and PixelsPerInch, so it is not stored; Height carries the
    // value.
    builder.Integer(u"Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    builder.Set(u"Style", style, &TFont::GetStyleBits, &TFont::SetStyleBits);
    builder.Enumeration(u"Quality", quality, &TFont::GetQuality, &TFont::SetQuality).Default(fqDefault);
}

// The record is requested with DefFontData's values as they stand at construction, so a font made
// before InitDefFontData gets height 0 and Helvetica.
TFont::TFont()
    : PixelsPerInch(ScreenLogPixels)
{
    FResource = FontManager().AllocResource(&DefFontData);
}

// Releases this font's reference to its shared record.
TFont::~TFont()
{
    FontManager().FreeResource(FResource);
}

// The edit function receives the copy and a pointer to the new value, so each setter supplies only
// its field write as a capture-free lambda. Handle is zeroed so the committed record does not
// claim the old record's HFONT.
void TFont::change(void (*edit)(TFontData&, const void*), const void* value)
{
    TFontData changed = data();
    changed.Handle = 0;
    edit(changed, value);
    commit(FontManager(), &changed);
}

rtl::String TFont::GetName() const
{
    return nameOf(data().Name);
}

void TFont::SetName(rtl::StringView value)
{
    // An empty name is ignored rather than stored.
    if (value.empty())
        return;
    TFontDataName name;
    storeName(name, value);
    // Comparing the stored form means two names that differ only beyond the cut count as equal and
    // cause no change.
    if (std::memcmp(&name, &data().Name, sizeof name) == 0)
        return;
    change([](TFontData& d, const void* v) { d.Name = *static_cast<const TFontDataName*>(v); }, &name);
}

void TFont::SetHeight(int32_t value)
{
    if (value != data().Height)
        change([](TFontData& d, const void* v) { d.Height = *static_cast<const int32_t*>(v); }, &value);
}

int32_t TFont::GetSize() const
{
    // A zero resolution would divide by zero, so 1 is returned instead.
    if (PixelsPerInch == 0)
        return 1;
    // Example: Height -11 at 96 gives -Round(-11 × 72 / 96 = -8.25) = 8.
    return scaledHeight(data().Height, 72, PixelsPerInch);
}

void TFont::SetSize(int32_t value)
{
    // Example: Size 8 at 96 gives Height -Round(8 × 96 / 72 = 10.67) = -11; with PixelsPerInch 0
    // the height becomes 0.
    SetHeight(PixelsPerInch == 0 ? 0 : scaledHeight(value, PixelsPerInch, 72));
}

TFontStyles TFont::GetStyle() const
{
    return TFontStyles::FromBits(data().Style);
}

void TFont::SetStyle(TFontStyles value)
{
    const uint8_t bits = value.Bits();
    if (bits != data().Style)
        change([](TFontData& d, const void* v) { d.Style = *static_cast<const uint8_t*>(v); }, &bits);
}

void TFont::SetCharset(TFontCharset value)
{
    if (value != data().Charset)
        change([](TFontData& d, const void* v) { d.Charset = *static_cast<const TFontCharset*>(v); }, &value);
}

void TFont::SetPitch(TFontPitch value)
{
    if (value != data().Pitch)
        change([](TFontData& d, const void* v) { d.Pitch = *static_cast<const TFontPitch*>(v); }, &value);
}

void TFont::SetOrientation(int32_t value)
{
    if (value != data().Orientation)
        change([](TFontData& d, const void* v) { d.Orientation = *static_cast<const int32_t*>(v); }, &value);
}

void TFont::SetQuality(TFontQuality value)
{
    if (value != data().Quality)
        change([](TFontData& d, const void* v) { d.Quality = *static_cast<const TFontQuality*>(v); }, &value);
}

void TFont::SetColor(TColor value)
{
    // Colour is held on the object, not in the shared record, so no commit happens; only Changed
    // fires.
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

float TFont::CocoaSize() const
{
    return vlmac::CocoaSize(data().Height);
}

// The first check avoids the lock when a handle exists; the second, under the lock, stops two
// callers from both creating one.
HFONT TFont::GetHandle()
{
    if (FResource->Handle != 0)
        return FResource->Handle;
    TResourceLock lock(FontManager());
    if (FResource->Handle != 0)
        return FResource->Handle;
    const TFontData& d = data();
    const TFontStyles style = GetStyle();
    tagLOGFONTW lf {};
    lf.lfHeight = d.Height;
    lf.lfEscapement = d.Orientation;
    lf.lfOrientation = d.Orientation;
    // 700 and 400 are the bold and normal GDI weights.
    lf.lfWeight = style.Contains(fsBold) ? 700 : 400;
    lf.lfItalic = style.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
    // Charset 1 (DEFAULT_CHARSET in the table below) is replaced by the default font's charset
    // unless that is 1 too.
    lf.lfCharSet = d.Charset == 1 && DefFontData.Charset != 1 ? DefFontData.Charset : d.Charset;
    lf.lfOutPrecision = d.Orientation != 0 ? 7 : 0;   // OUT_TT_ONLY_PRECIS
    lf.lfQuality = d.Quality;
    // fpVariable maps to 2 and fpFixed to 1, the GDI VARIABLE_PITCH and FIXED_PITCH values;
    // fpDefault maps to 0.
    lf.lfPitchAndFamily = d.Pitch == fpVariable ? 2 : (d.Pitch == fpFixed ? 1 : 0);
    rtl::String face = GetName();
    // Only ASCII A to Z are lowered, so any case of "default" selects the default font's name.
    if (face.size() == 7 && std::equal(face.begin(), face.end(), u"default", [](char16_t a, char16_t b) {
            return (a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a) == b;
        }))
        face = nameOf(DefFontData.Name);
    // One element is left free so the zero from lf's initialisation ends the face name.
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    // If creation returns 0, Handle stays 0 and the next call tries again.
    FResource->Handle = CreateFontIndirectW(lf);
    return FResource->Handle;
}

void TFont::Assign(rtl::TPersistent* source)
{
    // The record is shared first, then the colour, which lives outside it. Example: a source at 96
    // dpi with height -11 has Size 8; at 120 dpi this font then gets -Round(8 × 120 / 72 = 13.33)
    // = -13.
    if (auto* font = dynamic_cast<TFont*>(source)) {
        share(FontManager(), *font);
        SetColor(font->FColor);
        if (PixelsPerInch != font->PixelsPerInch)
            SetSize(font->GetSize());
        return;
    }
    TGraphicsObject::Assign(source);
}

void TFont::Assign(const fmx::TFont& source)
{
    SetName(source.Family);
    // A platform font's size is in pixels (FMXFont gives it CocoaSize), so it comes back
    // as the character height: a font survives the round trip through its platform font.
    // A size that is no number or beyond 32 bits gives height 1, as an overflowing Size.
    const double pixels = std::nearbyint(double(source.Size));
    const bool fits = std::isfinite(pixels) && pixels >= -double(std::numeric_limits<int32_t>::max())
        && pixels <= double(std::numeric_limits<int32_t>::max());
    SetHeight(fits ? -int32_t(pixels) : 1);
    SetStyle(TFontStyles::FromBits(source.Style));
}

// The member is refreshed from the record on every call, and callers get a reference to it.
fmx::TFont& TFont::FMXFont()
{
    FFMXFont.Family = GetName();
    FFMXFont.Size = CocoaSize();
    FFMXFont.Style = data().Style;
    return FFMXFont;
}

// Starting from DefFontData keeps the fields a LOGFONT does not fill, such as Quality, at their
// defaults. A zero handle, or one whose GetObject does not return a full LOGFONT, commits these
// defaults with Handle 0.
void TFont::SetHandle(HFONT value)
{
    TFontData changed = DefFontData;
    changed.Handle = 0;
    tagLOGFONTW lf {};
    if (value != 0 && GetObject(value, sizeof lf, &lf) == int(sizeof lf)) {
        changed.Height = lf.lfHeight;
        uint8_t style = 0;
        // Any weight of 700 or more reads as bold.
        if (lf.lfWeight >= 700)
            style |= 1 << fsBold;
        if (lf.lfItalic == 1)
            style |= 1 << fsItalic;
        if (lf.lfUnderline == 1)
            style |= 1 << fsUnderline;
        if (lf.lfStrikeOut == 1)
            style |= 1 << fsStrikeOut;
        changed.Style = style;
        changed.Charset = lf.lfCharSet;
        // The face name may fill the array without a terminator; find stops at its end in that
        // case.
        const WCHAR* end = std::find(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
        storeName(changed.Name, rtl::StringView(lf.lfFaceName, size_t(end - std::begin(lf.lfFaceName))));
        // The low four bits hold the pitch; the family bits above them are dropped.
        const uint8_t pitch = lf.lfPitchAndFamily & 0xF;
        changed.Pitch = pitch == 1 ? fpFixed : (pitch == 2 ? fpVariable : fpDefault);
        changed.Orientation = lf.lfOrientation;
        // Keeping the given handle in the record lets GetHandle return it without creating a new
        // one.
        changed.Handle = value;
    }
    commit(FontManager(), &changed);
}

void TFont::Changed()
{
    TGraphicsObject::Changed();
    // The adapter is told after the OnChange handlers have run.
    if (FontAdapter)
        FontAdapter->Changed();
}

// ---- TPen -----------------------------------------------------------------------------

TPen::TPen()
{
    FResource = PenManager().AllocResource(&DefPenData);
}

TPen::~TPen()
{
    PenManager().FreeResource(FResource);
}

void TPen::SetColor(TColor value)
{
    if (value == data().Color)
        return;
    TPenData changed = data();
    changed.Handle = 0;
    changed.Color = value;
    // Pen setters follow the same pattern as the font's change: a copy with Handle zeroed,
    // committed through the pen manager.
    commitData(changed);
}

void TPen::SetAlpha(uint8_t value)
{
    if (value == data().Alpha)
        return;
    TPenData changed = data();
    changed.Handle = 0;
    changed.Alpha = value;
    commitData(changed);
}

void TPen::SetMode(TPenMode value)
{
    // Mode is held on the object, like a font's colour, so only Changed fires.
    if (value == FMode)
        return;
    FMode = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == data().Style)
        return;
    TPenData changed = data();
    changed.Handle = 0;
    changed.Style = value;
    commitData(changed);
}

void TPen::SetWidth(int32_t value)
{
    // A negative width is ignored.
    if (value < 0 || value == data().Width)
        return;
    TPenData changed = data();
    changed.Handle = 0;
    changed.Width = value;
    commitData(changed);
}

HPEN TPen::GetHandle()
{
    if (FResource->Handle != 0)
        return FResource->Handle;
    TResourceLock lock(PenManager());
    if (FResource->Handle == 0) {
        const TPenData& d = data();
        // The pen style's value goes straight in as the GDI pen style, with the width as the x of
        // the LOGPEN point.
        FResource->Handle = CreatePenIndirect({ UINT(d.Style), { d.Width, 0 }, COLORREF(ColorToRGB(d.Color)) });
    }
    return FResource->Handle;
}

void TPen::SetHandle(HPEN value)
{
    TPenData changed = DefPenData;
    // GetObject with no buffer returns the size of the handle's record; that size chooses between
    // reading a LOGPEN and an extended pen.
    const int size = value != 0 ? GetObject(value, 0, nullptr) : 0;
    const auto takeStyle = [&](DWORD style) {
        // Styles above PS_ALTERNATE have no pen style of their own: they read solid.
        changed.Style = (style & 0xF) <= psAlternate ? TPenStyle(style & 0xF) : psSolid;
    };
    if (size == int(sizeof(tagLOGPEN))) {
        tagLOGPEN lp {};
        if (GetObject(value, sizeof lp, &lp) == size) {
            takeStyle(lp.lopnStyle);
            changed.Width = lp.lopnWidth.x;
            changed.Color = TColor(lp.lopnColor);
            changed.Handle = value;
        }
    } else if (size >= 28) {
        // An extended pen record can be longer than tagEXTLOGPEN when it carries style entries;
        // only the fixed part is copied into ep.
        std::vector<uint8_t> buffer(std::max<size_t>(size_t(size), 32));
        if (GetObject(value, size, buffer.data()) == size) {
            tagEXTLOGPEN ep {};
            std::memcpy(&ep, buffer.data(), std::min(buffer.size(), sizeof ep));
            takeStyle(ep.elpPenStyle);
            changed.Width = int32_t(ep.elpWidth);
            changed.Color = TColor(ep.elpColor);
            changed.Handle = value;
        }
    }
    commitData(changed);
}

fmx::TStrokeBrush& TPen::FMXPen()
{
    // The pen's colour, opaque: a system colour resolves whatever the alpha; any other
    // value counts by its low three bytes, so clNone strokes white. The alpha is left out
    // of the value: with it, a dark RGB colour (black at alpha 255) would read as a
    // system colour.
    const TColor color = data().Color;
    const bool system = color >= clBackground && color <= clMenuBar;
    TBrushHelper::SetColor(FFMXPen, system ? color : TColor(uint32_t(color) & 0xFFFFFF));
    // Styles other than psSolid and psClear leave Kind as it was.
    if (data().Style == psSolid)
        FFMXPen.Kind = fmx::TBrushKind::Solid;
    else if (data().Style == psClear)
        FFMXPen.Kind = fmx::TBrushKind::None;
    return FFMXPen;
}

void TPen::Assign(rtl::TPersistent* source)
{
    // The mode is copied separately because it is not part of the shared record.
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        share(PenManager(), *pen);
        SetMode(pen->FMode);
        return;
    }
    TGraphicsObject::Assign(source);
}

// ---- TKWBrush -------------------------------------------------------------------------

TKWBrush::TKWBrush()
{
    FResource = BrushManager().AllocResource(&DefBrushData);
}

TKWBrush::~TKWBrush()
{
    BrushManager().FreeResource(FResource);
}

TBrushData TKWBrush::changeable() const
{
    TBrushData changed = data();
    changed.Handle = 0;
    // Dropping the bitmap and its ownership means any change of colour, style or alpha yields a
    // plain brush.
    changed.Bitmap = nullptr;
    changed.OwnsBitmap = 0;
    return changed;
}

void TKWBrush::SetColor(TColor value)
{
    // A bsClear brush never takes the early return. Example: a clear brush, white because of
    // SetStyle, given white becomes solid white.
    if (value == data().Color && data().Style != bsClear)
        return;
    TBrushData changed = changeable();
    changed.Color = value;
    if (changed.Style == bsClear)
        changed.Style = bsSolid;
    commitData(changed);
}

void TKWBrush::SetStyle(TBrushStyle value)
{
    // Setting bsClear again still commits when the colour has drifted from white, restoring it.
    if (value == data().Style && !(value == bsClear && data().Color != 0xFFFFFF))
        return;
    TBrushData changed = changeable();
    changed.Style = value;
    if (value == bsClear)
        changed.Color = 0xFFFFFF;
    commitData(changed);
}

void TKWBrush::SetAlpha(uint8_t value)
{
    if (value == data().Alpha)
        return;
    TBrushData changed = changeable();
    changed.Alpha = value;
    commitData(changed);
}

TAlphaColor TKWBrush::GetAlphaColor() const
{
    // Alpha fills the top byte and the colour's RGB the low three bytes.
    return TAlphaColor(data().Alpha) << 24 | (ColorToAlphaColor(data().Color) & 0xFFFFFF);
}

void TKWBrush::SetAlphaColor(TAlphaColor value)
{
    // The colour goes first; it may turn a bsClear brush into bsSolid before the alpha is set.
    SetColor(AlphaColorToColor(value));
    SetAlpha(uint8_t(value >> 24));
}

void TKWBrush::SetBitmap(TBitmap* value)
{
    // Starting from DefBrushData resets colour, style and alpha to the defaults alongside the
    // bitmap.
    TBrushData changed = DefBrushData;
    changed.Bitmap = value;
    commitData(changed);
}

HBRUSH TKWBrush::GetHandle()
{
    if (FResource->Handle != 0)
        return FResource->Handle;
    TResourceLock lock(BrushManager());
    if (FResource->Handle == 0) {
        const TBrushData& d = data();
        // A bitmap takes precedence over the style; it is switched to a DDB before its handle is
        // used for the pattern.
        tagLOGBRUSH lb { BS_SOLID, COLORREF(ColorToRGB(d.Color)), 0 };
        if (d.Bitmap) {
            d.Bitmap->SetHandleType(TBitmapHandleType::bmDDB);
            lb.lbStyle = BS_PATTERN;
            lb.lbHatch = UINT_PTR(d.Bitmap->Handle());
        } else if (d.Style == bsClear) {
            lb.lbStyle = BS_HOLLOW;
        } else if (d.Style != bsSolid) {
            lb.lbStyle = BS_HATCHED;
            // Example: bsVertical is one past bsHorizontal, giving hatch 1, HS_VERTICAL.
            lb.lbHatch = UINT_PTR(d.Style - bsHorizontal);   // bsHorizontal .. bsDiagCross: HS_*
        }
        FResource->Handle = CreateBrushIndirect(lb);
    }
    return FResource->Handle;
}

void TKWBrush::SetHandle(HBRUSH value)
{
    TBrushData changed = DefBrushData;
    tagLOGBRUSH lb {};
    // The unique_ptr deletes the new bitmap if commitData throws; after a successful commit it is
    // released.
    std::unique_ptr<TBitmap> pattern;
    if (value != 0 && GetObject(value, sizeof lb, &lb) == int(sizeof lb)) {
        switch (lb.lbStyle) {
        case BS_SOLID:
            changed.Style = bsSolid;
            break;
        case BS_NULL:
            changed.Style = bsClear;
            break;
        case BS_PATTERN:
            // The pattern's pixels are not copied.
            pattern = std::make_unique<TBitmap>();
            changed.Bitmap = pattern.get();
            changed.OwnsBitmap = 1;
            break;
        default:
            // Example: hatch 4, HS_CROSS, gives bsHorizontal + 4 = bsCross.
            changed.Style = TBrushStyle(bsHorizontal + lb.lbHatch);
            break;
        }
        changed.Color = TColor(lb.lbColor);
        changed.Handle = value;
    }
    commitData(changed);
    // The record owns the bitmap now.
    pattern.release();
}

fmx::TBrush& TKWBrush::FMXBrush()
{
    FFMXBrush.Color = GetAlphaColor();
    // Styles other than these three keep the previous Kind; a bitmap then forces Bitmap.
    switch (data().Style) {
    case bsSolid: FFMXBrush.Kind = fmx::TBrushKind::Solid; break;
    case bsClear: FFMXBrush.Kind = fmx::TBrushKind::None; break;
    case bsImage: FFMXBrush.Kind = fmx::TBrushKind::Bitmap; break;
    default: break;
    }
    if (TBitmap* bitmap = data().Bitmap) {
        FFMXBrush.SetBitmap(&bitmap->FMXBitmap());
        FFMXBrush.Kind = fmx::TBrushKind::Bitmap;
    } else {
        FFMXBrush.SetBitmap(nullptr);
    }
    return FFMXBrush;
}

void TKWBrush::Assign(const fmx::TBrush& source)
{
    // The colour goes first because SetColor turns a clear brush solid. Example: a None fill in
    // red becomes solid red, then SetStyle(bsClear) makes it clear and white.
    SetAlphaColor(source.Color);
    switch (source.Kind) {
    case fmx::TBrushKind::None: SetStyle(bsClear); break;
    case fmx::TBrushKind::Solid: SetStyle(bsSolid); break;
    case fmx::TBrushKind::Bitmap: SetStyle(bsImage); break;
    }
}

void TKWBrush::Assign(rtl::TPersistent* source)
{
    if (auto* brush = dynamic_cast<TKWBrush*>(source)) {
        // A brush has no fields outside its record, so sharing the record copies everything.
        share(BrushManager(), *brush);
        return;
    }
    TGraphicsObject::Assign(source);
}

// ---- platform fills and strokes -------------------------------------------------------

TBrushStyle TBrushHelper::Style(const fmx::TBrush& brush)
{
    switch (brush.Kind) {
    case fmx::TBrushKind::None: return bsClear;
    case fmx::TBrushKind::Bitmap: return bsImage;
    case fmx::TBrushKind::Solid: break;
    }
    // Solid, and any kind not listed, reads bsSolid.
    return bsSolid;
}

void TBrushHelper::SetStyle(fmx::TBrush& brush, TBrushStyle value)
{
    switch (value) {
    case bsSolid: brush.Kind = fmx::TBrushKind::Solid; break;
    case bsClear: brush.Kind = fmx::TBrushKind::None; break;
    case bsImage: brush.Kind = fmx::TBrushKind::Bitmap; break;
    default: break;
    }
}

void TBrushHelper::SetColor(fmx::TBrush& brush, TColor value)
{
    // A colour makes a None fill visible by switching it to Solid.
    if (brush.Kind == fmx::TBrushKind::None)
        brush.Kind = fmx::TBrushKind::Solid;
    brush.Color = ColorToAlphaColor(value);
}

TPenStyle TPenHelper::Style(const fmx::TStrokeBrush& pen)
{
    switch (pen.Dash) {
    case fmx::TStrokeDash::Solid: return psSolid;
    case fmx::TStrokeDash::Dash: return psDash;
    case fmx::TStrokeDash::Dot: return psDot;
    case fmx::TStrokeDash::DashDot: return psDashDot;
    case fmx::TStrokeDash::DashDotDot: return psDashDotDot;
    case fmx::TStrokeDash::Custom: return psUserStyle;
    }
    return psSolid;
}

void TPenHelper::SetStyle(fmx::TStrokeBrush& pen, TPenStyle value)
{
    switch (value) {
    case psSolid: pen.Dash = fmx::TStrokeDash::Solid; break;
    case psDash: pen.Dash = fmx::TStrokeDash::Dash; break;
    case psDot: pen.Dash = fmx::TStrokeDash::Dot; break;
    case psDashDot:
    case psDashDotDot: pen.Dash = fmx::TStrokeDash::DashDotDot; break;
    case psUserStyle: pen.Dash = fmx::TStrokeDash::Custom; break;
    case psClear:
        // psClear returns before the final line, so Kind stays None and the dash is untouched.
        pen.Kind = fmx::TBrushKind::None;
        return;
    case psInsideFrame:
    case psAlternate: break;
    }
    pen.Kind = fmx::TBrushKind::Solid;
}

int32_t TPenHelper::Width(const fmx::TStrokeBrush& pen)
{
    // The float thickness is rounded to a whole width.
    return int32_t(rtl::Round(pen.Thickness));
}

// ---- character sets -------------------------------------------------------------------

namespace {

// Pairs each charset number with its identifier; both conversions below search this table.
constexpr rtl::TIdentMapEntry kCharsets[] = {
    { 0, u"ANSI_CHARSET" },        { 1, u"DEFAULT_CHARSET" },    { 2, u"SYMBOL_CHARSET" },
    { 77, u"MAC_CHARSET" },        { 128, u"SHIFTJIS_CHARSET" }, { 129, u"HANGEUL_CHARSET" },
    { 130, u"JOHAB_CHARSET" },     { 134, u"GB2312_CHARSET" },   { 136, u"CHINESEBIG5_CHARSET" },
    { 161, u"GREEK_CHARSET" },     { 162, u"TURKISH_CHARSET" },  { 177, u"HEBREW_CHARSET" },
    { 178, u"ARABIC_CHARSET" },    { 186, u"BALTIC_CHARSET" },   { 204, u"RUSSIAN_CHARSET" },
    { 222, u"THAI_CHARSET" },      { 238, u"EASTEUROPE_CHARSET" },
};

}

bool CharsetToIdent(int32_t Charset, rtl::String& Ident)
{
    // Returns false when the number has no entry, leaving the conversion to the caller.
    return rtl::IntToIdent(Charset, Ident, kCharsets);
}

bool IdentToCharset(const rtl::String& Ident, int32_t& Charset)
{
    return rtl::IdentToInt(Ident, Charset, kCharsets);
}

const rtl::TTypeInfo& FontCharsetType()
{
    // TFontCharset is described as a plain integer type, built once on first call.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Integer(u"TFontCharset");
    return type;
}

}
