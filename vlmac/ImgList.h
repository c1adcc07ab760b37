// VLMac.ImgList: the image-list component: images of one size in an image-list handle,
// loaded from the "Bitmap" property of a form resource, added, replaced, moved and
// drawn, and the change links that tell its users about every change.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Types.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <functional>
#include <vector>

namespace rtl {
class TStream;
}

namespace vlmac {

class TBitmap;
class TIcon;
class TCustomImageList;
class TVCLCanvas;

enum class TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
enum class TImageType : uint8_t { itImage, itMask };
enum class TColorDepth : uint8_t { cdDefault, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
enum class TResType : uint8_t { rtBitmap, rtCursor, rtIcon };
// TLoadResources: bit n is member n.
enum TLoadResource : uint8_t {
    lrDefaultColor = 1 << 0,
    lrDefaultSize = 1 << 1,
    lrFromFile = 1 << 2,
    lrMap3DColors = 1 << 3,
    lrTransparent = 1 << 4,
    lrMonoChrome = 1 << 5,
};
using TLoadResources = uint8_t;
using TOverlay = int;   // 0 .. 14

// A user's registration with an image list: OnChange(the list) after every change. A
// link freed first leaves its list; a list freed first leaves the link with no sender.
class TChangeLink : public rtl::TObject {
    RTL_CLASS(TChangeLink, rtl::TObject)
public:
    TChangeLink() = default;
    ~TChangeLink() override;
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;

    virtual void Change();
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }

    rtl::TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

// The image-list component: images of one size in a list handle (made on first use),
// and the change links of its users. Errors: EInvalidOperation "Invalid image size",
// "Invalid ImageList", "Invalid ImageList Index", "Unable to Replace Image"; EReadError
// "Failed to read ImageList data from stream"; EWriteError "Failed to write ImageList
// data to stream" (nothing writes the stream here).
class TCustomImageList : public rtl::TComponent {
    RTL_CLASS(TCustomImageList, rtl::TComponent)
public:
    // 16 x 16; the initialisation step runs when the object is whole.
    explicit TCustomImageList(rtl::TComponent* AOwner);
    TCustomImageList(rtl::TComponent* AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;
    // The initialisation step (EInvalidOperation "Invalid image size" for a height
    // outside 1..32768 or a width below 1).
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // A list of that size without owner.
    template <class T = TCustomImageList>
    static T* CreateSize(int AWidth, int AHeight)
    {
        return rtl::New<T>(nullptr, AWidth, AHeight);
    }

    // ---- Virtual operations
    virtual void DoDraw(int Index, TVCLCanvas* Canvas, int X, int Y, UINT Style, bool Enabled = true);
    virtual void Initialize();
    virtual void ReadData(rtl::TStream& Stream);
    virtual void WriteData(rtl::TStream& Stream);
    virtual rtl::TPoint GetHotSpot() { return { 0, 0 }; }
    // Every link in order, then OnChange; inside an update only noted for EndUpdate.
    virtual void Change();

    void Assign(rtl::TPersistent* Source) override;
    void DefineProperties(rtl::TFiler& Filer) override;

    // ---- Handle
    // Made on first read; EInvalidOperation "Invalid ImageList" when none can be made.
    HANDLE GetHandle();
    // Frees the own handle and takes the given one (its icon size becomes the list's).
    void SetHandle(HANDLE Value);
    bool HandleAllocated() const { return FHandle != 0; }
    int Count();

    // ---- Change notification
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // ---- Images
    int Add(TBitmap* Image, TBitmap* Mask);
    int AddMasked(TBitmap* Image, TColor MaskColor);
    int AddIcon(TIcon* Image);
    int AddImage(TCustomImageList* Value, int Index);
    void AddImages(TCustomImageList* Value);
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
    void InsertIcon(int Index, TIcon* Image);
    void Delete(int Index);
    void Clear() { Delete(-1); }
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceIcon(int Index, TIcon* Image);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    void Move(int CurIndex, int NewIndex);
    bool Overlay(int ImageIndex, TOverlay Overlay);
    // Draws image Index into the bitmap, sized to the list's images; False (and the
    // bitmap untouched) without such an image.
    bool GetBitmap(int Index, TBitmap* Image);
    void GetIcon(int Index, TIcon* Image);
    HBITMAP GetImageBitmap();
    HBITMAP GetMaskBitmap();
    bool GetResource(TResType ResType, rtl::StringView Name, int Width, TLoadResources LoadFlags, TColor MaskColor);
    bool FileLoad(TResType ResType, rtl::StringView Name, TColor MaskColor);

    // ---- Drawing (nothing without a handle)
    void Draw(TVCLCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TVCLCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    void DrawOverlay(TVCLCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
    void DrawOverlay(TVCLCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, TDrawingStyle ADrawingStyle,
                     TImageType AImageType, bool Enabled = true);

    // ---- Properties
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    int GetAllocBy() const { return FAllocBy; }
    void SetAllocBy(int Value) { FAllocBy = Value; }
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value);
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool Value);
    bool GetShareImages() const { return FShareImages; }
    void SetShareImages(bool Value) { FShareImages = Value; }
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType Value);
    TColor GetBkColor();
    void SetBkColor(TColor Value);
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value);
    TColorDepth GetColorDepth() const { return FColorDepth; }
    void SetColorDepth(TColorDepth Value);
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

protected:
    void AssignTo(rtl::TPersistent* Dest) override;

    int FHeight = 16;
    int FWidth = 16;
    int FAllocBy = 4;
    HANDLE FHandle = 0;
    TDrawingStyle FDrawingStyle = TDrawingStyle::dsNormal;
    bool FMasked = true;
    bool FShareImages = false;
    TImageType FImageType = TImageType::itImage;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    std::vector<TChangeLink*> FClients;
    TBitmap* FBitmap = nullptr;
    TBitmap* FMonoBitmap = nullptr;
    bool FChanged = false;
    int FUpdateCount = 0;
    rtl::TNotifyEvent FOnChange;
    TColorDepth FColorDepth = TColorDepth::cdDeviceDependent;

private:
    void FreeHandle();
    void CreateImageList();
    void InitBitmap();
    // Image i of another handle copied in (image and mask drawn into new bitmaps).
    void CopyImages(HANDLE Value, int Index);
    void CheckImage(TBitmap* Image);
    // Inside an update: EInvalidOperation "Invalid ImageList Index" past the count, else
    // add the image and walk it down to Index.
    void InsertWith(int Index, const std::function<void()>& add);
    void ReadLeft(rtl::TStream& Stream);
    void ReadNewLayout(rtl::TStream& Stream);
    void ReadOldLayout(rtl::TStream& Stream);
    void DrawDC(int Index, HDC Dc, int X, int Y, UINT Style);
};

// The image list's flags of a drawing style and an image type.
UINT ImageListDrawFlags(TDrawingStyle Style, TImageType Type);

}
