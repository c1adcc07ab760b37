// VLMac.CommCtrl: the Win32 image lists: images of one size in one bitmap strip and
// their masks in a second, behind an HIMAGELIST, and the reader of the image-list
// stream that form resources carry.
//
// An HIMAGELIST is the address of a TWinInternalHandle holding one reference on the
// TImageListImpl. The strips are platform bitmaps (32 bits per pixel); a mask pixel whose
// blue is 255 makes the image pixel transparent. Functions answer with the Win32 truth
// values (TRUE -1, FALSE 0). Main thread only.
#pragma once

#include "vlmac/ActiveX.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <cstdint>

namespace fmx {
class TCanvas;
}

namespace vlmac {

class TBitmap;

using HIMAGELIST = HANDLE;

// Creation flags.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing styles.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_FOCUS = 0x0002;
constexpr UINT ILD_SELECTED = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;

// Copy flags of ImageList_Copy.
constexpr UINT ILCF_MOVE = 0x0000;
constexpr UINT ILCF_SWAP = 0x0001;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// The largest side of a strip (what a cairo image can be) and the most pixels a strip
// may hold, so that a list read from a stream stays within memory.
constexpr int kMaxStripSide = 32767;
constexpr int64_t kMaxStripPixels = int64_t(1) << 24;

struct IMAGELISTDRAWPARAMS {
    DWORD cbSize = 0;
    HIMAGELIST himl = 0;
    int i = 0;
    HDC hdcDst = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int xBitmap = 0;
    int yBitmap = 0;
    COLORREF rgbBk = 0;
    COLORREF rgbFg = 0;
    UINT fStyle = 0;
    DWORD dwRop = 0;
    DWORD fState = 0;
    DWORD Frame = 0;
    COLORREF crEffect = 0;
};
static_assert(sizeof(IMAGELISTDRAWPARAMS) == 88);

struct IMAGEINFO {
    HBITMAP hbmImage = 0;
    HBITMAP hbmMask = 0;
    int Unused1 = 0;
    int Unused2 = 0;
    RECT rcImage {};
};

// The image list behind a handle.
class TImageListImpl : public THandleObject {
    RTL_CLASS(TImageListImpl)
public:
    // Raises EInvalidOperation "Invalid ImageList" when the strips could not be made
    // (a side below 1, or larger than kMaxStripSide / kMaxStripPixels allow).
    TImageListImpl(int cx, int cy, UINT flags, int Initial, int Grow);
    ~TImageListImpl() override;

    int Count() const { return FCount; }
    // The capacity becomes exactly N, then the count N.
    void SetCount(int N);
    // Copies the image (and the mask, when given) into the next place; its index.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Copies into place i (and into the mask strip when there is one); 1.
    int Replace(int i, TBitmap* Image, TBitmap* Mask);
    // -1 clears; other places move the images below up by one. False outside -1..Count-1.
    bool Delete(int i);
    void Clear() { SetCount(0); }
    void DrawIndirect(const IMAGELISTDRAWPARAMS& Params);
    bool SetIconSize(int cx, int cy);
    // The strips and settings of another list.
    void Assign(TImageListImpl& Source);
    // Exchanges the images (and masks) of two places; a place outside the capacity is
    // left alone.
    void Exchange(int a, int b);
    // Copies place b's image (and mask) into place a.
    void CopyPlace(int a, int b);

    int FCount = 0;
    int FCapacity = 0;
    int FGrow = 0;
    int Fcx = 0;
    int Fcy = 0;
    uint32_t Fx4 = 0;
    uint32_t Fflags = 0;
    uint32_t FclrFg = CLR_DEFAULT;
    uint32_t FclrBk = CLR_NONE;
    TBitmap* FImages = nullptr;
    TBitmap* FMask = nullptr;

    // Makes the mask strip (cleared to 0) when there is none.
    void MaskNeeded();
    // Room for image n: the capacity grows to the next multiple of the growth step above
    // n. EInvalidOperation "Invalid ImageList" when the strip would be too large.
    void EnsureCapacity(int n);

private:
    void SetCapacity(int n);
};

// True when strips of that image size and capacity can be made.
bool ImageListStripFits(int64_t cx, int64_t cy, int64_t capacity);

// 0 for sizes whose strips cannot be made.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
BOOL ImageList_Remove(HIMAGELIST himl, int i);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle);
// Styles 0, 1 and 0x10; any other raises EVLMACNotImplemented "DrawIndirect:
// Unsupported Style".
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
// Between two lists: the source list is assigned whole to the destination. Within one
// list: ILCF_SWAP exchanges the two places' images and masks, ILCF_MOVE copies iSrc
// into iDst.
BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags);
// These raise EVLMACNotImplemented "CommCtrl: not implemented yet".
BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay);
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
HIMAGELIST ImageList_LoadImage(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType, UINT uFlags);
// Drag images are not shown here: TRUE and nothing else.
BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot);
BOOL ImageList_EndDrag();
BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
BOOL ImageList_DragLeave(HWND hwndLock);
BOOL ImageList_DragMove(int x, int y);
// A new list from the image-list stream ("IL" header, the image BMP, the mask BMP when
// the header's flags have ILC_MASK); 0 for a stream it refuses.
HIMAGELIST ImageList_Read(IStream* pstm);
// Nothing is written: FALSE.
BOOL ImageList_Write(HIMAGELIST himl, IStream* pstm);
HRESULT ImageList_WriteEx(HIMAGELIST himl, DWORD dwFlags, IStream* pstm);

// The object behind the handle; EInvalidCast for a handle of another kind.
TImageListImpl& ImageListOf(HIMAGELIST himl);

}
