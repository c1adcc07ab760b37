/*
 * Renders button pictures and shares their images: TGlyphList is an image list whose slots are
 * reused through a bit set, and TGlyphCache keeps one such list per image size in a process-wide
 * instance. TButtonGlyph keeps the original bitmap, whose width holds NumGlyphs equal images side
 * by side. It renders each state's image on first request into a slot of the list for that size
 * and remembers the slot in FIndexs until the bitmap or count changes. Draw lays out glyph and
 * caption, then paints the state image and the caption. Also covered: action-image copying for the
 * button action links, TGlyphButton setters, stock kind glyphs loaded from resources, and property
 * publishing and class registration.
 */
#include "vlmac/Buttons.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Resources.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <memory>
#include <utility>

extern "C" void lyrimax_vlmac_button_glyphs_register_resource(void);

namespace vlmac {

namespace {

// Raster operation of the disabled-image passes ("where the mask is black, the brush").
// The block transfers of this system layer carry out only BLACKNESS, WHITENESS, DSTINVERT
// and SRCCOPY and leave the destination as it is for any other operation, this one
// included: a disabled glyph therefore shows what the passes leave untouched.
constexpr DWORD MaskBrushRop = 0x00E20746;

// Created by the first TButtonGlyph (or by StateImageIndex if missing) and freed by a glyph
// destructor once the cache reports itself empty.
TGlyphCache* glyphCache = nullptr;

using rtl::TOwned;

// Moves the rectangle without changing its size.
void offset(rtl::TRect& r, int dx, int dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

HDC dcOf(TBitmap& bitmap)
{
    return TCanvasCHelper::Handle(bitmap.Canvas());
}

// The list's image drawn at (x, y) into the device context.
void drawListImage(TGlyphList& list, int index, HDC dc, int x, int y, COLORREF background, UINT style)
{
    // Width and height 0 draw the list's full image size; the foreground colour is always
    // CLR_NONE.
    ImageList_DrawEx(HIMAGELIST(list.GetHandle()), index, dc, x, y, 0, 0, background, CLR_NONE, style);
}

}

// ---- TGlyphList --------------------------------------------------------------------------------

TGlyphList::TGlyphList(rtl::TComponent* AOwner, int AWidth, int AHeight)
    : TImageList(AOwner, AWidth, AHeight), Used(rtl::New<rtl::TBits>())
{
}

TGlyphList::~TGlyphList()
{
    rtl::Free(Used);
}

// Reuses the lowest clear bit; OpenBit at or past the size means none is free, so a blank image is
// appended and the bit set grows, e.g. bits 1,1,1 give Add's index 3 and size 4.
int TGlyphList::TakeFreeSlot()
{
    int slot = Used->OpenBit();
    if (slot >= Used->GetSize()) {
        slot = TImageList::Add(nullptr, nullptr);
        Used->SetSize(slot + 1);
    }
    Used->SetBit(slot, true);
    return slot;
}

// FCount counts live slots, which is what ReturnList checks before freeing the list.
int TGlyphList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    const int slot = TakeFreeSlot();
    ReplaceMasked(slot, Image, MaskColor);
    ++FCount;
    return slot;
}

// Only marks the slot free; its image stays until ReplaceMasked overwrites it, and deleting a free
// slot leaves the count alone.
void TGlyphList::Delete(int Index)
{
    if (Used->GetBit(Index)) {
        --FCount;
        Used->SetBit(Index, false);
    }
}

// ---- TGlyphCache -------------------------------------------------------------------------------

TGlyphCache::TGlyphCache() : GlyphLists(rtl::New<rtl::TList>())
{
}

TGlyphCache::~TGlyphCache()
{
    for (int i = GlyphLists->Count() - 1; i >= 0; --i)
        rtl::Free(static_cast<TGlyphList*>(GlyphLists->Get(i)));
    rtl::Free(GlyphLists);
}

TGlyphList* TGlyphCache::GetList(int AWidth, int AHeight)
{
    // Exact width-and-height match; with none, a new list of that size is created and owned by the
    // cache.
    for (int i = GlyphLists->Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TGlyphList*>(GlyphLists->Get(i));
        if (list->GetWidth() == AWidth && list->GetHeight() == AHeight)
            return list;
    }
    auto* list = TGlyphList::CreateSize<TGlyphList>(AWidth, AHeight);
    GlyphLists->Add(list);
    return list;
}

void TGlyphCache::ReturnList(TGlyphList* List)
{
    // Null lists and lists with live slots stay; an emptied list is removed and freed.
    if (!List || List->GetCount() != 0)
        return;
    GlyphLists->Remove(List);
    rtl::Free(List);
}

TGlyphCache* SharedGlyphCache()
{
    return glyphCache;
}

// ---- TButtonGlyph ------------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() : FOriginal(rtl::New<TBitmap>())
{
    FOriginal->OnChange = rtl::TNotifyEvent(this, &TButtonGlyph::OriginalChanged);
    if (!glyphCache)
        glyphCache = rtl::New<TGlyphCache>();
}

TButtonGlyph::~TButtonGlyph()
{
    // The bitmap is freed before the slots are released; the cache is freed only after this
    // glyph's list has gone back to it.
    rtl::Free(FOriginal);
    ReleaseImages();
    if (glyphCache && glyphCache->Empty())
        rtl::Free(std::exchange(glyphCache, nullptr));
}

void TButtonGlyph::ReleaseImages()
{
    // Each state's slot, -1 meaning not yet rendered; every slot is freed and reset.
    for (int& index : FIndexs)
        if (index != -1) {
            FGlyphList->Delete(index);
            index = -1;
        }
    if (FGlyphList)
        glyphCache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TButtonGlyph::AssignGlyph(TBitmap* Value)
{
    ReleaseImages();
    FOriginal->Assign(Value);
    // Height 0 is skipped to avoid dividing by it; the count comes from the width-to-height ratio,
    // e.g. 64x16 gives 4, 80x16 gives 5 which falls back to 1, and 40x16 leaves the count
    // unchanged.
    if (Value && Value->GetHeight() >= 1) {
        FTransparentColor = Value->GetTransparentColor();
        if (Value->GetWidth() % Value->GetHeight() == 0) {
            int count = Value->GetWidth() / Value->GetHeight();
            if (count > 4)
                count = 1;
            SetNumGlyphs(count);
        }
    }
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value)
{
    // Zero and the current count are ignored; otherwise cached images are dropped and OnChange
    // fires so the owner repaints.
    if (Value == 0 || Value == FNumGlyphs)
        return;
    ReleaseImages();
    FNumGlyphs = Value;
    OriginalChanged(FOriginal);
}

void TButtonGlyph::OriginalChanged(rtl::TObject* Sender)
{
    // Only the original bitmap's changes refresh the transparent colour and drop the rendered
    // images.
    if (Sender != FOriginal)
        return;
    FTransparentColor = FOriginal->GetTransparentColor();
    ReleaseImages();
    if (OnChange)
        OnChange(this);
}

int TButtonGlyph::StateImageIndex(TButtonState State)
{
    // With two images or fewer there is no separate down image, so the up image is used and
    // cached.
    if (State == TButtonState::bsDown && FNumGlyphs <= 2)
        State = TButtonState::bsUp;
    int& stored = FIndexs[size_t(State)];
    if (stored != -1)
        return stored;
    const int width = FOriginal->GetWidth(), height = FOriginal->GetHeight();
    // Gives up only when both sides are below 2; PaintStateImage has already required each side to
    // be at least 2.
    if ((width | height) < 2)
        return -1;
    // Each image is an equal share of the width, e.g. 64x16 with four images gives 16x16.
    const int imageWidth = width / FNumGlyphs, imageHeight = height;
    if (!FGlyphList) {
        if (!glyphCache)
            glyphCache = rtl::New<TGlyphCache>();
        FGlyphList = glyphCache->GetList(imageWidth, imageHeight);
    }
    TOwned<TBitmap> image(rtl::New<TBitmap>(imageWidth, imageHeight));
    TCanvasCHelper::Brush(image->Canvas()).SetColor(clBtnFace);
    int source = int(State);
    // The state's ordinal picks the column and a column past the image count falls back to the
    // first, e.g. two images and ordinal 3 use column 0.
    if (source >= FNumGlyphs)
        source = 0;
    const rtl::TRect sourceRect { source * imageWidth, 0, (source + 1) * imageWidth, imageHeight };
    const rtl::TRect target { 0, 0, imageWidth, imageHeight };
    if (State != TButtonState::bsDisabled) {
        {
            TCanvasSceneScope scene(image->Canvas());
            TCanvasCHelper::CopyRect(image->Canvas(), target, FOriginal->Canvas(), sourceRect);
        }
        // Only a fixed transparent mode masks out the stored colour; otherwise clDefault is
        // passed.
        const TColor mask = FOriginal->GetTransparentMode() == TTransparentMode::tmFixed ? FTransparentColor : clDefault;
        stored = FGlyphList->AddMasked(image.get(), mask);
        return stored;
    }
    // With at least two images the state's own column is copied and recoloured; a single image is
    // rebuilt as a silhouette below.
    if (FNumGlyphs >= 2) {
        // The disabled image recoloured in three passes through a mask of each colour.
        TOwned<TBitmap> copy(rtl::New<TBitmap>());
        copy->Assign(FOriginal);
        TOwned<TBitmap> mask(rtl::New<TBitmap>(imageWidth, imageHeight));
        mask->SetMonochrome(true);
        {
            TCanvasSceneScope scene(image->Canvas());
            TCanvasCHelper::CopyRect(image->Canvas(), target, copy->Canvas(), sourceRect);
        }
        // Each pair is the colour sought in the copy and the brush colour given to the image
        // through the mask.
        const std::pair<TColor, TColor> passes[] = {
            { 0xFFFFFF, 0xFFFFFF },
            { 0x808080, clBtnShadow },
            { ColorToRGB(FTransparentColor), clBtnFace },
        };
        for (const auto& [from, to] : passes) {
            // The copy's brush names the colour to pick out as the source column is rendered into
            // the monochrome mask.
            TCanvasCHelper::Brush(copy->Canvas()).SetColor(from);
            {
                TCanvasSceneScope scene(mask->Canvas());
                TCanvasCHelper::CopyRect(mask->Canvas(), target, copy->Canvas(), sourceRect);
            }
            TCanvasSceneScope scene(image->Canvas());
            TCanvasCHelper::Brush(image->Canvas()).SetColor(to);
            const HDC dc = dcOf(*image);
            // Text and background colours of the image's device context feed the mask blit below.
            SetTextColor(dc, 0);
            SetBkColor(dc, 0xFFFFFF);
            BitBlt(dc, 0, 0, imageWidth, imageHeight, dcOf(*mask), 0, 0, MaskBrushRop);
        }
    } else {
        // One image: an embossed silhouette through a monochrome mask of the glyph.
        TOwned<TBitmap> mask(rtl::New<TBitmap>());
        mask->Assign(FOriginal);
        TCanvasCHelper::Brush(mask->Canvas()).SetColor(0);
        // Sized to one image after assigning the full strip, so only the first column remains.
        mask->SetSize(imageWidth, imageHeight);
        // A monochrome original is switched to colour with white font and brush first, so the next
        // switch back to monochrome starts from that.
        if (mask->GetMonochrome()) {
            TCanvasCHelper::Font(mask->Canvas()).SetColor(0xFFFFFF);
            TCanvasCHelper::Brush(mask->Canvas()).SetColor(0xFFFFFF);
            mask->SetMonochrome(false);
        }
        mask->SetMonochrome(true);
        TCanvasSceneScope scene(image->Canvas());
        TCanvasCHelper::Brush(image->Canvas()).SetColor(clBtnFace);
        TCanvasCHelper::FillRect(image->Canvas(), target);
        const HDC dc = dcOf(*image);
        TCanvasCHelper::Brush(image->Canvas()).SetColor(0xFFFFFF);
        SetTextColor(dc, 0);
        SetBkColor(dc, 0xFFFFFF);
        // Two blits of the same mask, white shifted by one pixel and shadow at the origin, build
        // the embossed look.
        BitBlt(dc, 1, 1, imageWidth, imageHeight, dcOf(*mask), 0, 0, MaskBrushRop);
        TCanvasCHelper::Brush(image->Canvas()).SetColor(clBtnShadow);
        BitBlt(dc, 0, 0, imageWidth, imageHeight, dcOf(*mask), 0, 0, MaskBrushRop);
    }
    // The disabled image is stored without a mask colour.
    stored = FGlyphList->AddMasked(image.get(), clDefault);
    return stored;
}

void TButtonGlyph::PlaceGlyphAndText(fmx::TCanvas& Canvas, const rtl::TRect& Client, const rtl::TPoint& Offset,
    const rtl::String& Caption, TButtonLayout Layout, int Margin, int Spacing, rtl::TPoint& GlyphPos,
    rtl::TRect& TextBounds, UINT BiDiFlags)
{
    // Right-to-left text swaps left and right layouts; top and bottom stay.
    if (BiDiFlags & DT_RIGHT) {
        if (Layout == TButtonLayout::blGlyphLeft)
            Layout = TButtonLayout::blGlyphRight;
        else if (Layout == TButtonLayout::blGlyphRight)
            Layout = TButtonLayout::blGlyphLeft;
    }
    const rtl::TPoint clientSize { Client.Width(), Client.Height() };
    // One image's size, not the whole strip.
    const rtl::TPoint glyphSize { FOriginal->GetWidth() / FNumGlyphs, FOriginal->GetHeight() };
    rtl::TPoint textSize { 0, 0 };
    if (!Caption.empty()) {
        // Measures the caption with the client width as limit, so DT_WORDBREAK in the flags wraps
        // it.
        RECT bounds { 0, 0, Client.Width(), 0 };
        DrawText(TCanvasCHelper::Handle(Canvas), Caption, int(Caption.size()), &bounds, DT_CALCRECT | BiDiFlags);
        TextBounds = { bounds.left, bounds.top, bounds.right, bounds.bottom };
        textSize = { bounds.right - bounds.left, bounds.bottom - bounds.top };
    } else {
        TextBounds = { 0, 0, 0, 0 };
    }
    rtl::TPoint textPos { 0, 0 };
    GlyphPos = { 0, 0 };
    const bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
    if (horizontal) {
        // Centres across the layout axis, e.g. client height 25 and glyph 16 give (25-16+1)/2 = 5.
        GlyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
        textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
    } else {
        GlyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
        textPos.X = (clientSize.X - textSize.X + 1) / 2;
    }
    // Spacing only separates a glyph from a caption; if either is missing it is zero.
    if (textSize.X == 0 || glyphSize.X == 0)
        Spacing = 0;
    const int room = horizontal ? clientSize.X : clientSize.Y;
    const int glyphExtent = horizontal ? glyphSize.X : glyphSize.Y;
    const int textExtent = horizontal ? textSize.X : textSize.Y;
    const int total = glyphExtent + textExtent;
    // Margin -1 centres the pair: spacing 4 in room 75 with glyph 16 and text 30 gives (75-50+1)/2
    // = 13, while negative spacing splits the leftover three ways, (75-46)/3 = 9 each.
    if (Margin == -1) {
        if (Spacing < 0) {
            Margin = (room - total) / 3;
            Spacing = Margin;
        } else {
            Margin = (room - (total + Spacing) + 1) / 2;
        }
    } else if (Spacing < 0) {
        // A fixed margin with negative spacing centres the caption in what is left, e.g. margin 5
        // gives (75-5-46)/2 = 12.
        Spacing = (room - Margin - glyphExtent - textExtent) / 2;
    }
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
        GlyphPos.X = Margin;
        textPos.X = GlyphPos.X + glyphSize.X + Spacing;
        break;
    case TButtonLayout::blGlyphRight:
        // Right and bottom layouts measure the margin from the far edge and place the caption
        // before the glyph.
        GlyphPos.X = clientSize.X - Margin - glyphSize.X;
        textPos.X = GlyphPos.X - Spacing - textSize.X;
        break;
    case TButtonLayout::blGlyphTop:
        GlyphPos.Y = Margin;
        textPos.Y = GlyphPos.Y + glyphSize.Y + Spacing;
        break;
    case TButtonLayout::blGlyphBottom:
        GlyphPos.Y = clientSize.Y - Margin - glyphSize.Y;
        textPos.Y = GlyphPos.Y - Spacing - textSize.Y;
        break;
    }
    // Positions so far are client-relative; the client origin and Offset are added last.
    GlyphPos.X += Client.Left + Offset.X;
    GlyphPos.Y += Client.Top + Offset.Y;
    offset(TextBounds, textPos.X + Client.Left + Offset.X, textPos.Y + Client.Top + Offset.Y);
}

void TButtonGlyph::PaintStateImage(fmx::TCanvas& Canvas, const rtl::TPoint& GlyphPos, TButtonState State,
    bool Transparent)
{
    // Too-small originals draw nothing and never reach the glyph list.
    if (FOriginal->GetWidth() < 2 || FOriginal->GetHeight() < 2)
        return;
    const int index = StateImageIndex(State);
    const HDC dc = TCanvasCHelper::Handle(Canvas);
    // Transparent drawing and the exclusive state keep the background; otherwise the image is
    // blended over the button face colour.
    if (Transparent || State == TButtonState::bsExclusive)
        drawListImage(*FGlyphList, index, dc, GlyphPos.X, GlyphPos.Y, CLR_NONE, ILD_TRANSPARENT);
    else
        drawListImage(*FGlyphList, index, dc, GlyphPos.X, GlyphPos.Y, COLORREF(ColorToRGB(clBtnFace)), ILD_NORMAL);
}

void TButtonGlyph::PaintCaption(fmx::TCanvas& Canvas, const rtl::String& Caption, rtl::TRect TextBounds,
    TButtonState State, UINT BiDiFlags)
{
    // A clear brush keeps the caption from painting a background box.
    TCanvasCHelper::Brush(Canvas).SetStyle(bsClear);
    const UINT format = DT_CENTER | DT_VCENTER | BiDiFlags;
    const HDC dc = TCanvasCHelper::Handle(Canvas);
    auto draw = [&] {
        RECT r { TextBounds.Left, TextBounds.Top, TextBounds.Right, TextBounds.Bottom };
        DrawText(dc, Caption, int(Caption.size()), &r, format);
    };
    // A disabled caption is drawn twice, white one pixel down and right, then in shadow colour at
    // its place.
    if (State == TButtonState::bsDisabled) {
        offset(TextBounds, 1, 1);
        TCanvasCHelper::Font(Canvas).SetColor(0xFFFFFF);
        draw();
        offset(TextBounds, -1, -1);
        TCanvasCHelper::Font(Canvas).SetColor(clBtnShadow);
        draw();
    } else {
        draw();
    }
}

rtl::TRect TButtonGlyph::Draw(fmx::TCanvas& Canvas, const rtl::TRect& Client, const rtl::TPoint& Offset,
    const rtl::String& Caption, TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool Transparent,
    UINT BiDiFlags)
{
    rtl::TPoint glyphPos;
    rtl::TRect textBounds;
    PlaceGlyphAndText(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, glyphPos, textBounds, BiDiFlags);
    PaintStateImage(Canvas, glyphPos, State, Transparent);
    PaintCaption(Canvas, Caption, textBounds, State, BiDiFlags);
    return textBounds;
}

// ---- Action images -----------------------------------------------------------------------------

void CopyActionImage(TBitmap& Glyph, TCustomImageList& Images, int Index)
{
    // The glyph takes the list's image size and is filled with one fixed colour before the image
    // is drawn over it.
    Glyph.SetSize(Images.GetWidth(), Images.GetHeight());
    TCanvasSceneScope scene(Glyph.Canvas());
    TCanvasCHelper::Brush(Glyph.Canvas()).SetColor(0xFF00FF);
    TCanvasCHelper::FillRect(Glyph.Canvas(), rtl::TRect { 0, 0, Glyph.GetWidth(), Glyph.GetHeight() });
    TVCLCanvas canvas;
    // A temporary canvas borrows the bitmap's device context; the handle is cleared before the
    // canvas is destroyed.
    canvas.SetHandle(dcOf(Glyph));
    Images.Draw(&canvas, 0, 0, Index, true);
    canvas.SetHandle(0);
}

bool GlyphMatchesImage(TBitmap& Glyph, TCustomImageList* Images, int Index)
{
    // No list, an empty list or a size mismatch answer false without rendering.
    if (!Images || Images->Count() == 0 || Glyph.GetWidth() != Images->GetWidth()
        || Glyph.GetHeight() != Images->GetHeight())
        return false;
    TOwned<TBitmap> image(rtl::New<TBitmap>());
    CopyActionImage(*image, *Images, Index);
    // Renders the index afresh and compares it with the glyph.
    return image->Equals(&Glyph);
}

// ---- The picture buttons' action links ---------------------------------------------------------

namespace {

TCustomImageList* imagesOf(rtl::TBasicAction* Action)
{
    auto* action = dynamic_cast<TCustomAction*>(Action);
    return action ? action->GetImages() : nullptr;
}

}

bool TGlyphButtonActionLink::IsImageIndexLinked()
{
    auto* action = dynamic_cast<rtl::TContainedAction*>(GetAction());
    // Linked only while the stored index still equals the action's current index.
    return TControlActionLink::IsImageIndexLinked() && action && FImageIndex == action->GetImageIndex();
}

bool TGlyphButtonActionLink::GlyphMatchesImage(int Index)
{
    return vlmac::GlyphMatchesImage(ClientGlyph(), imagesOf(GetAction()), Index);
}

void TGlyphButtonActionLink::SetImageIndex(int Value)
{
    // A non-empty glyph of the user's is left alone when the index is not linked.
    if (!IsImageIndexLinked() && !ClientGlyph().Empty())
        return;
    if (TCustomImageList* images = imagesOf(GetAction())) {
        // An out-of-range index clears the glyph; a valid one replaces it only if empty or still
        // showing the previous action image.
        if (Value < 0 || Value >= images->Count())
            ClearClientGlyph();
        else if (ClientGlyph().Empty() || GlyphMatchesImage(FImageIndex))
            CopyActionImage(ClientGlyph(), *images, Value);
    }
    // The index is recorded and announced even when the action has no image list.
    FImageIndex = Value;
    ImageIndexChanged();
}

bool TGlyphButtonActionLink::TakeActionImageIndex(TCustomAction& Action, bool CheckDefaults)
{
    // With CheckDefaults, a non-empty glyph that is not the previous action image is kept and
    // false is returned.
    if (CheckDefaults && !GlyphMatchesImage(FImageIndex) && !ClientGlyph().Empty())
        return false;
    FImageIndex = Action.GetImageIndex();
    // Index -1 keeps the current glyph; any other index clears it for CopyImageIntoEmptyGlyph to
    // fill.
    if (FImageIndex != -1)
        ClearClientGlyph();
    return true;
}

void TGlyphButtonActionLink::CopyImageIntoEmptyGlyph(TCustomAction& Action)
{
    TCustomImageList* images = Action.GetImages();
    const int index = Action.GetImageIndex();
    if (ClientGlyph().Empty() && images && index >= 0 && index < images->Count())
        CopyActionImage(ClientGlyph(), *images, index);
}

// ---- TGlyphButton --------------------------------------------------------------------------------

template <class TBase>
TGlyphButton<TBase>::TGlyphButton(rtl::TComponent* AOwner) : TBase(AOwner), FGlyph(rtl::New<TButtonGlyph>())
{
}

template <class TBase>
TGlyphButton<TBase>::~TGlyphButton()
{
    rtl::Free(FGlyph);
}

template <class TBase>
void TGlyphButton<TBase>::SetLayout(TButtonLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetMargin(int Value)
{
    // Values below -1 are rejected; -1 selects centring in PlaceGlyphAndText.
    if (Value == FMargin || Value < -1)
        return;
    FMargin = Value;
    this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetNumGlyphs(TNumGlyphs Value)
{
    // Counts above 4 are capped; TButtonGlyph ignores 0.
    Value = std::min(Value, 4);
    if (Value == FGlyph->GetNumGlyphs())
        return;
    FGlyph->SetNumGlyphs(Value);
    this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetSpacing(int Value)
{
    if (Value == FSpacing)
        return;
    FSpacing = Value;
    this->Invalidate();
}

template <class TBase>
TGlyphButtonActionLink* TGlyphButton<TBase>::GlyphActionLink() const
{
    return dynamic_cast<TGlyphButtonActionLink*>(this->ActionLink());
}

// Explicit instantiations for the two base classes let other files use the template defined here.
template class TGlyphButton<TCustomButton>;
template class TGlyphButton<TGraphicControl>;

// ---- Kind glyphs -------------------------------------------------------------------------------

namespace {

// Indexed by kind ordinal like the caption table; the bkCustom entry is never read.
constexpr std::array<rtl::StringView, 11> KindResourceNames { u"", u"BBOK", u"BBCANCEL", u"BBHELP", u"BBYES", u"BBNO",
    u"BBCLOSE", u"BBABORT", u"BBRETRY", u"BBIGNORE", u"BBALL" };

// Stock glyphs, each loaded on first request and owned here until FinalizeButtons.
std::array<TBitmap*, 11> kindGlyphs {};

}

TBitmap* KindGlyph(TBitBtnKind Kind)
{
    if (Kind == TBitBtnKind::bkCustom)
        return nullptr;
    TBitmap*& glyph = kindGlyphs[size_t(Kind)];
    if (!glyph) {
        // Registers the resource once, before the first stream is opened.
        static const bool registered = (lyrimax_vlmac_button_glyphs_register_resource(), true);
        (void)registered;
        // The resource holds the bitmap file's length, then the file.
        rtl::TResourceStream stream(0, KindResourceNames[size_t(Kind)], rtl::RT_RCDATA);
        TOwned<TBitmap> bitmap(rtl::New<TBitmap>());
        bitmap->ReadData(stream);
        // The cache owns the bitmap; callers get a borrowed pointer, which SetKind copies into its
        // own glyph.
        glyph = bitmap.release();
    }
    return glyph;
}

// ---- Form resources ----------------------------------------------------------------------------

namespace {

const rtl::TTypeInfo& typeInfoButtonLayout()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TButtonLayout",
        { u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom" });
    return type;
}

const rtl::TTypeInfo& typeInfoBitBtnKind()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBitBtnKind",
        { u"bkCustom", u"bkOK", u"bkCancel", u"bkHelp", u"bkYes", u"bkNo", u"bkClose", u"bkAbort", u"bkRetry",
            u"bkIgnore", u"bkAll" });
    return type;
}

const rtl::TTypeInfo& typeInfoButtonStyle()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TButtonStyle", { u"bsAutoDetect", u"bsWin31", u"bsNew" });
    return type;
}

// What both picture buttons publish; the glyph's and the caption's stored tests are each
// button's own.
template <class T>
void publishPictureButton(rtl::TClassBuilder& builder, bool (*captionStored)(const rtl::TObject*),
    bool (*glyphStored)(const rtl::TObject*))
{
    builder.Factory(rtl::ComponentFactory<T>);
    T::PublishCommon(builder, u"Caption").Stored(captionStored);
    T::PublishCommon(builder, { u"BiDiMode", u"Constraints", u"Enabled", u"Font", u"ParentBiDiMode",
        u"ParentFont", u"ParentShowHint", u"ShowHint", u"Visible", u"OnClick", u"OnMouseActivate",
        u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp" });
    builder.Object(u"Glyph", &T::GetGlyph, &T::SetGlyph).Stored(glyphStored);
    builder.Enumeration(u"Layout", typeInfoButtonLayout(), &T::GetLayout, &T::SetLayout)
        .Default(int64_t(TButtonLayout::blGlyphLeft));
    // Defaults match the fresh button: centred margin, one image, spacing 4.
    builder.Integer(u"Margin", &T::GetMargin, &T::SetMargin).Default(-1);
    builder.Integer(u"NumGlyphs", &T::GetNumGlyphs, &T::SetNumGlyphs).Default(1);
    builder.Integer(u"Spacing", &T::GetSpacing, &T::SetSpacing).Default(4);
}

}

void TBitBtn::Publish(rtl::TClassBuilder& builder)
{
    // One test serves Glyph, Cancel, Default and ModalResult, so a stock kind stores little more
    // than Kind and a changed caption.
    auto kindIsCustom = [](const rtl::TObject* o) { return const_cast<TBitBtn*>(static_cast<const TBitBtn*>(o))->KindIsCustom(); };
    publishPictureButton<TBitBtn>(builder,
        [](const rtl::TObject* o) { return const_cast<TBitBtn*>(static_cast<const TBitBtn*>(o))->CaptionIsStored(); },
        kindIsCustom);
    builder.Boolean(u"Cancel", &TCustomButton::GetCancel, &TCustomButton::SetCancel).Default(0).Stored(kindIsCustom);
    builder.Boolean(u"Default", &TCustomButton::GetDefault, &TCustomButton::SetDefault).Default(0).Stored(kindIsCustom);
    builder.Integer(u"ModalResult", &TCustomButton::GetModalResult, &TCustomButton::SetModalResult)
        .Default(0)
        .Stored(kindIsCustom);
    builder.Enumeration(u"Kind", typeInfoBitBtnKind(), &TBitBtn::GetKind, &TBitBtn::SetKind)
        .Default(int64_t(TBitBtnKind::bkCustom));
    builder.Enumeration(u"Style", typeInfoButtonStyle(), &TBitBtn::GetStyle, &TBitBtn::SetStyle)
        .Default(int64_t(TButtonStyle::bsAutoDetect));
    PublishCommon(builder, u"DoubleBuffered").Default(1);
    PublishCommon(builder, u"ParentDoubleBuffered").Default(0);
    PublishCommon(builder, u"TabStop").Default(1);
    builder.Boolean(u"WordWrap", &TButtonControl::GetWordWrap, &TButtonControl::SetWordWrap).Default(0);
    PublishCommon(builder, { u"DragCursor", u"DragKind", u"DragMode", u"TabOrder", u"OnContextPopup",
        u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnKeyDown",
        u"OnKeyPress", u"OnKeyUp", u"OnStartDock", u"OnStartDrag" });
}

void TSpeedButton::Publish(rtl::TClassBuilder& builder)
{
    // The speed button gives no caption stored test.
    publishPictureButton<TSpeedButton>(builder, nullptr,
        [](const rtl::TObject* o) { return const_cast<TSpeedButton*>(static_cast<const TSpeedButton*>(o))->GlyphIsStored(); });
    builder.Boolean(u"AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp).Default(0);
    builder.Integer(u"GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    builder.Boolean(u"Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(0);
    // Declared False while a new button is flat: a form that says nothing keeps it flat.
    // A new speed button is flat: the default is that value, so a form storing
    // Flat = False writes it and reads it back.
    builder.Boolean(u"Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(1);
    builder.Boolean(u"Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent).Default(1);
    PublishCommon(builder, u"OnDblClick");
}

void InitializeButtons()
{
    rtl::RegisterClasses({ TBitBtn::StaticClassType(), TSpeedButton::StaticClassType() });
}

void FinalizeButtons()
{
    for (rtl::TClass type : { TBitBtn::StaticClassType(), TSpeedButton::StaticClassType() })
        rtl::UnRegisterClass(type);
    // Frees each stock glyph and nulls its entry, so a later KindGlyph loads it again.
    for (TBitmap*& glyph : kindGlyphs)
        rtl::Free(std::exchange(glyph, nullptr));
}

}
