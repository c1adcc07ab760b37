/*
 * Wraps a system image-list handle in a component whose images are added, replaced, moved and
 * drawn through ImageList_* calls. A blank bitmap of the list's size is used for any missing image
 * or mask. GetHandle creates the handle lazily from the size, colour depth, mask flag and
 * background colour, and the list destroys it only when it is not shared. Each mutation ends in
 * Change, which notifies registered change links and OnChange unless BeginUpdate holds it back;
 * TUpdateScope folds multi-step edits into one notification at EndUpdate. Streaming reads either
 * the system's own layout or an older pair of tiled bitmaps, and writing raises.
 */
#include "vlmac/ImgList.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "vlmac/ActiveX.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/Themes.h"
#include "vlmac/VLMacUtils.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace vlmac {

namespace {

// Flag tables, indexed by the enumeration value.
constexpr UINT kDrawingStyles[] = { ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT };
constexpr UINT kImageTypes[] = { 0, ILD_MASK };
constexpr UINT kColorDepths[] = { ILC_COLOR, ILC_COLORDDB, ILC_COLOR4, ILC_COLOR8, ILC_COLOR16, ILC_COLOR24, ILC_COLOR32 };
constexpr UINT kMasked[] = { 0, ILC_MASK };
// The loader's resource kinds in TResType order, which is not the numeric order of the values.
constexpr UINT kResTypes[] = { 0 /* IMAGE_BITMAP */, 2 /* IMAGE_CURSOR */, 1 /* IMAGE_ICON */ };
// Holds the table to one entry for each depth up to cd32Bit, since CreateImageList indexes it by
// FColorDepth.
static_assert(std::size(kColorDepths) == size_t(TColorDepth::cd32Bit) + 1);

// The raster operation of the disabled drawing (the system layer leaves it undone).
constexpr DWORD kDisabledRop = 0x00E20746;

[[noreturn]] void invalidOperation(const char16_t* message)
{
    throw rtl::EInvalidOperation(message);
}

// The two special colours become the list's sentinels. Any other colour, system colours included,
// goes through ColorToRGB.
COLORREF colorToHandle(TColor color)
{
    if (color == clNone)
        return CLR_NONE;
    if (color == clDefault)
        return CLR_DEFAULT;
    return COLORREF(ColorToRGB(color));
}

// Inverse of colorToHandle for the sentinels only. Any other value is taken as plain RGB, so a
// system colour set earlier reads back as its RGB value.
TColor colorFromHandle(COLORREF color)
{
    if (color == CLR_DEFAULT)
        return clDefault;
    if (color == CLR_NONE)
        return clNone;
    return TColor(color);
}

// BeginUpdate now, EndUpdate when the scope ends (also when it raises).
class TUpdateScope {
public:
    explicit TUpdateScope(TCustomImageList& list) : FList(list) { FList.BeginUpdate(); }
    ~TUpdateScope() { FList.EndUpdate(); }

private:
    TCustomImageList& FList;
};

// Returns 0 when the bitmap's canvas is of another kind, and the drawing calls receive that 0 as
// it is.
HDC dcOf(TBitmap& bitmap)
{
    auto* canvas = dynamic_cast<TCanvasQuartzEx*>(&bitmap.Canvas());
    return canvas ? canvas->Handle() : 0;
}

// Image i of the handle drawn (style 0) into the image bitmap and its mask (style 0x10)
// into the mask bitmap, each filled first.
void drawImageAndMask(HANDLE list, int i, TBitmap& image, TBitmap& mask)
{
    {
        // Each bitmap gets its own scene scope, closed before the next opens. The image is cleared
        // to black and the mask to white, so pixels the mask drawing leaves untouched count as
        // transparent.
        TCanvasSceneScope scene(image.Canvas());
        image.Clear(0);
        ImageList_Draw(list, i, dcOf(image), 0, 0, ILD_NORMAL);
    }
    TCanvasSceneScope scene(mask.Canvas());
    mask.Clear(0xFFFFFF);
    ImageList_Draw(list, i, dcOf(mask), 0, 0, ILD_MASK);
}

}

// Both enumerations are looked up in their flag tables and ORed, giving the style argument of
// DrawDC and DoDraw.
UINT ImageListDrawFlags(TDrawingStyle Style, TImageType Type)
{
    return kDrawingStyles[size_t(Style)] | kImageTypes[size_t(Type)];
}

// ---- TChangeLink -----------------------------------------------------------------------

TChangeLink::~TChangeLink()
{
    // Detaches from a list that still holds this link, so the list's client vector keeps no
    // pointer to a destroyed link.
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    // Passes the sender as SetSender last set it, so it is nullptr once the link has been
    // unregistered.
    if (OnChange)
        OnChange(FSender);
}

// ---- TCustomImageList: life cycle and handle -------------------------------------------

TCustomImageList::TCustomImageList(rtl::TComponent* AOwner) : TComponent(AOwner) { }

// Only stores the size; checking it and creating the blank bitmap wait for AfterConstruction.
TCustomImageList::TCustomImageList(rtl::TComponent* AOwner, int AWidth, int AHeight)
    : TComponent(AOwner), FHeight(AHeight), FWidth(AWidth)
{
}

void TCustomImageList::AfterConstruction()
{
    TComponent::AfterConstruction();
    Initialize();
}

void TCustomImageList::Initialize()
{
    // Any positive width and any height from 1 to 32768 pass. For example, 16x0 raises.
    if (FHeight < 1 || FHeight > 32768 || FWidth < 1)
        invalidOperation(u"Invalid image size");
    FAllocBy = 4;
    FMasked = true;
    FDrawingStyle = TDrawingStyle::dsNormal;
    FImageType = TImageType::itImage;
    FBkColor = clNone;
    FBlendColor = clNone;
    FColorDepth = TColorDepth::cdDeviceDependent;
    InitBitmap();
}

// The blank bitmap is reused across size changes: it is resized and cleared rather than made anew.
void TCustomImageList::InitBitmap()
{
    if (!FBitmap)
        FBitmap = new TBitmap();
    FBitmap->SetSize(FWidth, FHeight);
    FBitmap->Clear(0);
}

TCustomImageList::~TCustomImageList()
{
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
    rtl::FreeAndNil(FBitmap);
    // A handle shared with another owner is left alive.
    if (FHandle && !FShareImages)
        ImageList_Destroy(FHandle);
    FHandle = 0;
    rtl::FreeAndNil(FMonoBitmap);
}

void TCustomImageList::BeforeDestruction()
{
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
    TComponent::BeforeDestruction();
}

// An explicit colour depth replaces the mask flag entirely, so only the device-dependent depth
// uses FMasked. FAllocBy is both the initial capacity and the growth step.
void TCustomImageList::CreateImageList()
{
    const UINT flags = FColorDepth != TColorDepth::cdDeviceDependent ? kColorDepths[size_t(FColorDepth)] : kMasked[FMasked];
    FHandle = ImageList_Create(FWidth, FHeight, flags, FAllocBy, FAllocBy);
    if (!FHandle)
        invalidOperation(u"Invalid ImageList");
    // Applies a background colour that was set while there was no handle; clNone leaves the list's
    // own default.
    if (FBkColor != clNone)
        ImageList_SetBkColor(FHandle, colorToHandle(FBkColor));
}

// Reading the handle can raise, because it creates the list on first use.
HANDLE TCustomImageList::GetHandle()
{
    if (!FHandle)
        CreateImageList();
    return FHandle;
}

// The list adopts the incoming handle's icon size and resizes the blank bitmap to match; a null
// value just leaves the list freed. FreeHandle and this method both call Change, so two
// notifications go out unless an update is open.
void TCustomImageList::SetHandle(HANDLE Value)
{
    FreeHandle();
    if (Value) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(Value, &cx, &cy);
        FWidth = cx;
        FHeight = cy;
        FHandle = Value;
        InitBitmap();
    }
    Change();
}

void TCustomImageList::FreeHandle()
{
    if (FHandle && !FShareImages)
        ImageList_Destroy(FHandle);
    FHandle = 0;
    Change();
}

// No handle means no images, and Count never creates one.
int TCustomImageList::Count()
{
    return FHandle ? ImageList_GetImageCount(FHandle) : 0;
}

// ---- Change notification ---------------------------------------------------------------

void TCustomImageList::RegisterChanges(TChangeLink* Value)
{
    // A link already registered is appended again, and each UnRegisterChanges call removes one
    // entry.
    Value->SetSender(this);
    FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value)
{
    auto it = std::find(FClients.begin(), FClients.end(), Value);
    if (it == FClients.end())
        return;
    FClients.erase(it);
    Value->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    // FChanged stays set while updates are open, so EndUpdate can send the one delayed
    // notification.
    FChanged = true;
    if (FUpdateCount > 0)
        return;
    // A link's handler may unregister links: walk a copy and skip those that left.
    for (TChangeLink* link : std::vector(FClients)) {
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
    }
    if (FOnChange)
        FOnChange(this);
}

void TCustomImageList::EndUpdate()
{
    // Unbalanced calls stop the count at zero. When the count is still above zero, Change only
    // sets FChanged again, so the notice is kept for the outer EndUpdate.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FChanged) {
        FChanged = false;
        Change();
    }
}

// ---- Properties ------------------------------------------------------------------------

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    // ImageList_SetIconSize also drops the handle's images, since they have the old size. The
    // blank bitmap then follows the new size.
    if (FHandle)
        ImageList_SetIconSize(FHandle, FWidth, FHeight);
    Clear();
    InitBitmap();
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value)
{
    if (Value == FDrawingStyle)
        return;
    FDrawingStyle = Value;
    Change();
}

void TCustomImageList::SetMasked(bool Value)
{
    if (Value == FMasked)
        return;
    FMasked = Value;
    // Masking is a creation flag, so an existing handle is rebuilt empty. The update bracket folds
    // FreeHandle's notification into one.
    if (FHandle) {
        BeginUpdate();
        FreeHandle();
        CreateImageList();
        EndUpdate();
    }
}

void TCustomImageList::SetImageType(TImageType Value)
{
    if (Value == FImageType)
        return;
    FImageType = Value;
    Change();
}

TColor TCustomImageList::GetBkColor()
{
    // With a handle the colour is read back from it, because SetBkColor stores FBkColor only when
    // there is no handle.
    return FHandle ? colorFromHandle(ImageList_GetBkColor(FHandle)) : FBkColor;
}

void TCustomImageList::SetBkColor(TColor Value)
{
    if (FHandle)
        ImageList_SetBkColor(FHandle, colorToHandle(Value));
    else
        FBkColor = Value;
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value)
{
    if (Value == FBlendColor)
        return;
    FBlendColor = Value;
    Change();
}

void TCustomImageList::SetColorDepth(TColorDepth Value)
{
    if (Value == FColorDepth)
        return;
    // Rebuilds the handle the same way as SetMasked, so its images are lost. A list without a
    // handle stays without one until GetHandle.
    TUpdateScope update(*this);
    const bool hadHandle = FHandle != 0;
    FreeHandle();
    FColorDepth = Value;
    if (hadHandle)
        CreateImageList();
}

// ---- Images ----------------------------------------------------------------------------

void TCustomImageList::CheckImage(TBitmap* Image)
{
    // Images larger than the list's size pass and smaller ones raise. A null image passes, because
    // the blank bitmap will be used for it.
    if (Image && (Image->GetWidth() < FWidth || Image->GetHeight() < FHeight))
        invalidOperation(u"Invalid image size");
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    CheckImage(Image);
    CheckImage(Mask);
    // The strips are of the platform's one pixel format, so no conversion is due.
    const int index = ImageList_Add(GetHandle(), (Image ? Image : FBitmap)->Handle(), (Mask ? Mask : FBitmap)->Handle());
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    CheckImage(Image);
    int index;
    // A MaskColor of -1, an unmasked list or a null image adds the image without a mask.
    if (FMasked && MaskColor != -1 && Image) {
        // The mask is the copy's transparent colour: clDefault reads the colour of the
        // bottom-left pixel, as a bitmap in automatic transparency does.
        TBitmap mask;
        mask.Assign(Image);
        mask.SetTransparentColor(MaskColor);
        mask.Mask(mask.GetTransparentColor());
        index = ImageList_Add(GetHandle(), Image->Handle(), mask.Handle());
    } else {
        index = ImageList_Add(GetHandle(), (Image ? Image : FBitmap)->Handle(), 0);
    }
    Change();
    return index;
}

int TCustomImageList::AddIcon(TIcon* Image)
{
    int index;
    // A null icon adds the blank bitmap as both image and mask.
    if (!Image) {
        index = ImageList_Add(GetHandle(), FBitmap->Handle(), FBitmap->Handle());
    } else {
        if (Image->GetWidth() < FWidth || Image->GetHeight() < FHeight)
            invalidOperation(u"Invalid image size");
        // Index -1 makes the replace call append the icon.
        index = ImageList_ReplaceIcon(GetHandle(), -1, Image->GetHandle());
    }
    Change();
    return index;
}

void TCustomImageList::CopyImages(HANDLE Value, int Index)
{
    // Each selected source image is drawn into fresh bitmaps of this list's size and added. A
    // source of another size is therefore clipped or left partly blank, not scaled. Index -1
    // copies every image.
    TUpdateScope update(*this);
    const int count = ImageList_GetImageCount(Value);
    for (int i = 0; i < count; ++i) {
        if (Index != -1 && i != Index)
            continue;
        TBitmap image(FWidth, FHeight);
        TBitmap mask(FWidth, FHeight);
        drawImageAndMask(Value, i, image, mask);
        Add(&image, &mask);
    }
}

int TCustomImageList::AddImage(TCustomImageList* Value, int Index)
{
    if (!Value)
        return -1;
    // The first copied image's index is the old count; for example, a list of 3 returns 3. The old
    // count is returned even when Index selects no source image.
    const int result = Count();
    CopyImages(Value->GetHandle(), Index);
    return result;
}

void TCustomImageList::AddImages(TCustomImageList* Value)
{
    if (Value)
        CopyImages(Value->GetHandle(), -1);
}

void TCustomImageList::InsertWith(int Index, const std::function<void()>& add)
{
    TUpdateScope update(*this);
    // An Index equal to Count appends. The callback must append exactly one image for the swaps
    // below to place it.
    if (Index > Count())
        invalidOperation(u"Invalid ImageList Index");
    // For example, with A,B,C and Index 1, D lands at 3, and swaps at 2 and then 1 give A,D,B,C.
    add();
    // The new image walks down to its place, one exchange with its neighbour at a time.
    for (int i = Count() - 2; i >= Index; --i)
        ImageList_Copy(FHandle, i + 1, FHandle, i, ILCF_SWAP);
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask)
{
    InsertWith(Index, [&] { Add(Image, Mask); });
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor)
{
    InsertWith(Index, [&] { AddMasked(Image, MaskColor); });
}

void TCustomImageList::InsertIcon(int Index, TIcon* Image)
{
    // Through a temporary copy of the list, filled by Assign: that raises EWriteError,
    // since nothing writes an image list's stream here.
    std::unique_ptr<TCustomImageList, void (*)(rtl::TObject*)> copy(CreateSize(5, 5), rtl::Free);
    copy->Assign(this);
    InsertWith(Index, [&] { AddIcon(Image); });
}

void TCustomImageList::Delete(int Index)
{
    // Without a handle Count is 0, so any non-negative index raises before the removal.
    if (Index >= Count())
        invalidOperation(u"Invalid ImageList Index");
    if (FHandle)
        ImageList_Remove(FHandle, Index);
    Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask)
{
    // The replace methods do nothing without a handle and never create one.
    if (!FHandle)
        return;
    // A null image or mask falls back to the blank bitmap, as in Add.
    if (!ImageList_Replace(FHandle, Index, (Image ? Image : FBitmap)->Handle(), (Mask ? Mask : FBitmap)->Handle()))
        invalidOperation(u"Unable to Replace Image");
    Change();
}

void TCustomImageList::ReplaceIcon(int Index, TIcon* Image)
{
    if (!FHandle)
        return;
    if (!Image) {
        Replace(Index, nullptr, nullptr);
        return;
    }
    if (Image->GetWidth() < FWidth || Image->GetHeight() < FHeight)
        invalidOperation(u"Invalid image size");
    if (ImageList_ReplaceIcon(FHandle, Index, Image->GetHandle()) == -1)
        invalidOperation(u"Unable to Replace Image");
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor)
{
    if (!FHandle)
        return;
    CheckImage(NewImage);
    TUpdateScope update(*this);
    // The new image is appended with its computed mask and drawn back out into plain bitmaps.
    // Those are written over Index and the appended copy is deleted, all within one update, so
    // listeners see a single change.
    const int temporary = AddMasked(NewImage, MaskColor);
    if (temporary == -1)
        invalidOperation(u"Unable to Replace Image");
    TBitmap image(FWidth, FHeight);
    TBitmap mask(FWidth, FHeight);
    drawImageAndMask(FHandle, temporary, image, mask);
    if (!ImageList_Replace(FHandle, Index, image.Handle(), mask.Handle()))
        invalidOperation(u"Unable to Replace Image");
    Delete(temporary);
}

void TCustomImageList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex || !FHandle)
        return;
    TUpdateScope update(*this);
    // Adjacent swaps carry the image step by step and shift the images in between. For example,
    // moving 0 to 2 in A,B,C swaps 1 with 0, then 2 with 1, giving B,C,A.
    const int step = NewIndex > CurIndex ? 1 : -1;
    for (int i = CurIndex; i != NewIndex; i += step)
        ImageList_Copy(FHandle, i + step, FHandle, i, ILCF_SWAP);
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay AOverlay)
{
    if (!FHandle)
        return false;
    // The system numbers overlay slots from 1, hence AOverlay + 1. No Change is sent.
    return ImageList_SetOverlayImage(FHandle, ImageIndex, AOverlay + 1);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image)
{
    // Returns false without touching the target for a null target, no handle or a bad index.
    // Otherwise the target takes the list's size and is drawn with the current style and image
    // type.
    if (!Image || !FHandle || Index < 0 || Index >= Count())
        return false;
    Image->SetSize(FWidth, FHeight);
    TCanvasSceneScope scene(Image->Canvas());
    DrawDC(Index, dcOf(*Image), 0, 0, ImageListDrawFlags(FDrawingStyle, FImageType));
    return true;
}

void TCustomImageList::GetIcon(int Index, TIcon* Image)
{
    // The icon receives a new handle made by the list; nothing happens when the handle or the icon
    // is missing.
    if (FHandle && Image)
        Image->SetHandle(ImageList_GetIcon(FHandle, Index, ILD_NORMAL));
}

HBITMAP TCustomImageList::GetImageBitmap()
{
    // Count is 0 without a handle, so the info call only runs on a live list. Image 0's info names
    // the strip bitmaps that hold every image.
    if (Count() == 0)
        return 0;
    IMAGEINFO info;
    ImageList_GetImageInfo(FHandle, 0, &info);
    return info.hbmImage;
}

HBITMAP TCustomImageList::GetMaskBitmap()
{
    if (Count() == 0)
        return 0;
    IMAGEINFO info;
    ImageList_GetImageInfo(FHandle, 0, &info);
    return info.hbmMask;
}

bool TCustomImageList::GetResource(TResType ResType, rtl::StringView Name, int Width, TLoadResources LoadFlags,
                                   TColor MaskColor)
{
    // Copied into a String so a null-terminated pointer can be passed on.
    const rtl::String name(Name);
    HANDLE loaded = ImageList_LoadImage(0, name.c_str(), Width, FAllocBy, colorToHandle(MaskColor),
                                        kResTypes[size_t(ResType)], LoadFlags);
    if (!loaded)
        return false;
    // The loaded list's images are redrawn into this one at this list's size, and then the
    // temporary handle is destroyed.
    CopyImages(loaded, -1);
    ImageList_Destroy(loaded);
    return true;
}

bool TCustomImageList::FileLoad(TResType ResType, rtl::StringView Name, TColor MaskColor)
{
    return GetResource(ResType, Name, 0, lrFromFile, MaskColor);
}

// ---- Drawing ---------------------------------------------------------------------------

void TCustomImageList::DrawDC(int Index, HDC Dc, int X, int Y, UINT Style)
{
    // A width and height of 0 draw the whole image. The background comes from GetBkColor, so from
    // the handle whenever one exists.
    ImageList_DrawEx(FHandle, Index, Dc, X, Y, 0, 0, colorToHandle(GetBkColor()), colorToHandle(FBlendColor), Style);
}

void TCustomImageList::DoDraw(int Index, TVCLCanvas* Canvas, int X, int Y, UINT Style, bool Enabled)
{
    if (!FHandle || !Canvas)
        return;
    if (Enabled) {
        DrawDC(Index, Canvas->GetHandle(), X, Y, Style);
        return;
    }
    // The monochrome scratch bitmap is made on the first disabled draw and kept for later ones.
    if (!FMonoBitmap) {
        FMonoBitmap = new TBitmap(FWidth, FHeight);
        FMonoBitmap->SetMonochrome(true);
    }
    {
        TCanvasSceneScope scene(FMonoBitmap->Canvas());
        // Cleared to white, then the image is drawn over it with no background colour.
        FMonoBitmap->Clear(0xFFFFFF);
        ImageList_DrawEx(FHandle, Index, dcOf(*FMonoBitmap), 0, 0, 0, 0, CLR_NONE, 0, ILD_NORMAL);
    }
    // The system layer leaves this raster operation undone: the canvas stays as it was.
    const HDC dc = Canvas->GetHandle();
    const HDC source = dcOf(*FMonoBitmap);
    Canvas->Brush().SetColor(0xFFFFFF);
    SetTextColor(dc, 0xFFFFFF);
    vlmac::SetBkColor(dc, 0);
    // Two passes with the same source: one offset by a pixel with a white brush, then one in place
    // with a clBtnShadow brush.
    BitBlt(dc, X + 1, Y + 1, FWidth, FHeight, source, 0, 0, kDisabledRop);
    Canvas->Brush().SetColor(clBtnShadow);
    SetTextColor(dc, 0xFFFFFF);
    vlmac::SetBkColor(dc, 0);
    BitBlt(dc, X, Y, FWidth, FHeight, source, 0, 0, kDisabledRop);
}

void TCustomImageList::Draw(TVCLCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    // Uses the list's current drawing style and image type.
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TVCLCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled)
{
    if (FHandle)
        DoDraw(Index, Canvas, X, Y, ImageListDrawFlags(ADrawingStyle, AImageType), Enabled);
}

void TCustomImageList::DrawOverlay(TVCLCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay AOverlay, bool Enabled)
{
    DrawOverlay(Canvas, X, Y, ImageIndex, AOverlay, TDrawingStyle::dsNormal, TImageType::itImage, Enabled);
}

void TCustomImageList::DrawOverlay(TVCLCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay AOverlay,
                                   TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled)
{
    if (!FHandle)
        return;
    // The one-based overlay number goes in bit 8 and above; for example, AOverlay 0 gives 0x100
    // after masking.
    const UINT overlay = (UINT(AOverlay + 1) << 8) & ILD_OVERLAYMASK;
    DoDraw(ImageIndex, Canvas, X, Y, ImageListDrawFlags(ADrawingStyle, AImageType) | overlay, Enabled);
}

// ---- Streaming -------------------------------------------------------------------------

void TCustomImageList::DefineProperties(rtl::TFiler& Filer)
{
    TComponent::DefineProperties(Filer);
    // The binary property is written only while the list has images, and its writer is WriteData.
    Filer.DefineBinaryProperty(
        u"Bitmap", [this](rtl::TStream& stream) { ReadData(stream); }, [this](rtl::TStream& stream) { WriteData(stream); },
        Count() > 0);
}

void TCustomImageList::ReadData(rtl::TStream& Stream)
{
    // Existing images are dropped before either reader runs.
    FreeHandle();
    const int64_t start = Stream.GetPosition();
    uint8_t head[8] = {};
    const int64_t got = Stream.Read(head, 8);
    // The eight header bytes are only peeked at: the stream is rewound, so the chosen reader sees
    // the data from its start.
    Stream.Seek(start, rtl::TSeekOrigin::soBeginning);
    uint32_t first = 0;
    uint32_t second = 0;
    std::memcpy(&first, head, 4);
    std::memcpy(&second, head + 4, 4);
    // The new layout needs the 'IL' signature and two differing first words; anything shorter than
    // eight bytes goes to the old reader.
    if (got == 8 && first != second && head[0] == 'I' && head[1] == 'L')
        ReadNewLayout(Stream);
    else
        ReadOldLayout(Stream);
    if (FHandle && !ThemeServices().ThemesEnabled())
        ImageList_SetImageCount(FHandle, UINT(ImageList_GetImageCount(FHandle)));
}

void TCustomImageList::ReadNewLayout(rtl::TStream& Stream)
{
    const int64_t start = Stream.GetPosition();
    // The adapter is released as soon as the system reader is done with it.
    auto* adapter = new TStreamAdapter(Stream);
    HANDLE handle = ImageList_Read(adapter);
    adapter->Release();
    if (!handle) {
        // An older writer left the bit count of the first bitmap out of the flags: read
        // the data again with it.
        Stream.Seek(start, rtl::TSeekOrigin::soBeginning);
        rtl::TMemoryStream copy;
        copy.LoadFromStream(Stream);
        std::string bytes = copy.Bytes();
        // The byte is patched only when the data is long enough and the flag byte holds the value
        // this retry handles.
        if (bytes.size() > 56 && uint8_t(bytes[18]) == 1) {
            bytes[18] = char(uint8_t(bytes[18]) | uint8_t(bytes[56]));
            rtl::TMemoryStream retry(std::move(bytes));
            auto* retryAdapter = new TStreamAdapter(retry);
            handle = ImageList_Read(retryAdapter);
            retryAdapter->Release();
        }
    }
    // Raises only after both attempts fail. On success SetHandle adopts the handle along with its
    // icon size.
    if (!handle)
        throw rtl::EReadError(u"Failed to read ImageList data from stream");
    SetHandle(handle);
}

void TCustomImageList::ReadOldLayout(rtl::TStream& Stream)
{
    // The old layout is a 32-bit image length and an image count, then an image bitmap of that
    // length, then the mask bitmap.
    int32_t size = 0;
    int32_t count = 0;
    // The list's own size must be positive, because it sets the tile grid.
    if (Stream.Read(&size, 4) != 4 || Stream.Read(&count, 4) != 4 || FWidth < 1 || FHeight < 1)
        throw rtl::EReadError(u"Failed to read ImageList data from stream");
    const int64_t imageStart = Stream.GetPosition();
    // A length beyond the data left names no bitmap (and would be allocated as it stands).
    if (int64_t(size) > Stream.GetSize() - imageStart)
        throw rtl::EReadError(u"Failed to read ImageList data from stream");
    TBitmap images;
    TBitmap masks;
    try {
        // The image bitmap is read through a window of exactly size bytes. The mask read starts
        // right after that window, however much the image reader used, and a negative size counts
        // as 0.
        TVLMacClippedStream window(Stream, imageStart, std::max<int64_t>(int64_t(size), 0));
        images.LoadFromStream(window);
        Stream.Seek(imageStart + std::max<int64_t>(int64_t(size), 0), rtl::TSeekOrigin::soBeginning);
        masks.LoadFromStream(Stream);
    } catch (const rtl::Exception&) {
        throw rtl::EReadError(u"Failed to read ImageList data from stream");
    }

    TUpdateScope update(*this);
    // Tiles run row by row. For example, a 64x32 strip of 16x16 tiles gives 4 columns and 2 rows,
    // so image 5 sits at left 16, top 16. A strip narrower than a tile gives 0 tiles, so the loop
    // never divides by 0 columns.
    const int columns = images.GetWidth() / FWidth;
    const int rows = images.GetHeight() / FHeight;
    // Only the tiles the bitmap holds.
    const int64_t available = int64_t(columns) * rows;
    const int64_t wanted = std::min<int64_t>(std::max(count, 0), available);
    for (int64_t i = 0; i < wanted; ++i) {
        const int left = int(i % columns) * FWidth;
        const int top = int(i / columns) * FHeight;
        TBitmap image(FWidth, FHeight);
        image.CopyFromBitmap(images, { left, top, left + FWidth, top + FHeight }, 0, 0);
        TBitmap mask(FWidth, FHeight);
        mask.Clear(0);
        // When the mask strip is too small for a tile, that tile's mask stays cleared to 0.
        if (left + FWidth <= masks.GetWidth() && top + FHeight <= masks.GetHeight())
            mask.CopyFromBitmap(masks, { left, top, left + FWidth, top + FHeight }, 0, 0);
        mask.SetMonochrome(true);
        Add(&image, &mask);
    }
}

void TCustomImageList::WriteData(rtl::TStream&)
{
    // Raises on every call; DefineProperties names it as the writer only while Count is above 0.
    throw rtl::EWriteError(u"Failed to write ImageList data to stream");
}

void TCustomImageList::Assign(rtl::TPersistent* Source)
{
    // Assigning null frees the handle and leaves an empty list.
    if (!Source) {
        FreeHandle();
        return;
    }
    if (auto* list = dynamic_cast<TCustomImageList*>(Source)) {
        // Through the list's stream, which nothing writes here.
        rtl::TMemoryStream stream;
        list->WriteData(stream);
        stream.SetPosition(0);
        ReadData(stream);
        return;
    }
    TComponent::Assign(Source);
}

void TCustomImageList::AssignTo(rtl::TPersistent* Dest)
{
    // A list destination is filled by its own Assign, so copying in either direction takes one
    // path.
    if (auto* list = dynamic_cast<TCustomImageList*>(Dest)) {
        list->Assign(this);
        return;
    }
    TComponent::AssignTo(Dest);
}

}
