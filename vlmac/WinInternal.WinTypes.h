// Win32 handle and record types as the layer uses them on 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vlmac {

using BOOL = int32_t;          // TRUE is stored as -1 (all bits set)
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using ATOM = uint16_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using COLORREF = uint32_t;

using HANDLE = uintptr_t;
using HWND = uintptr_t;
using HDC = uintptr_t;
using HGDIOBJ = uintptr_t;
using HBITMAP = uintptr_t;
using HBRUSH = uintptr_t;
using HFONT = uintptr_t;
using HPEN = uintptr_t;
using HRGN = uintptr_t;
using HPALETTE = uintptr_t;
using HMENU = uintptr_t;
using HCURSOR = uintptr_t;
using HICON = uintptr_t;
using HGLOBAL = uintptr_t;
using HMODULE = uintptr_t;
using HINSTANCE = uintptr_t;

// Tests of a BOOL should check for nonzero rather than compare with 1, because TRUE here is -1 and
// a comparison with 1 would treat it as false.
constexpr BOOL TRUE = -1;
constexpr BOOL FALSE = 0;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// The edges are stored exactly as given; nothing here puts left before right or top before bottom.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// ---- GDI records, in their Win32 layouts on 64 bits --------------------------------

constexpr int LF_FACESIZE = 32;

struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTW = tagLOGFONTW;
// The build fails if the layout drifts: five LONGs take 20 bytes, the eight BYTEs take 8 more, and
// the 32 WCHARs of the face name take 64, which makes 92 with no padding.
static_assert(sizeof(tagLOGFONTW) == 92);

struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The field is pointer-sized so that a handle fits in it, which gives 4 + 4 + 8 = 16 bytes.
    UINT_PTR lbHatch;   // hatch style, or the pattern bitmap's handle
};
using LOGBRUSH = tagLOGBRUSH;
static_assert(sizeof(tagLOGBRUSH) == 16);

struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
using LOGPEN = tagLOGPEN;
// The four-byte fields leave no padding: 4 + 8 for the POINT + 4 gives 16.
static_assert(sizeof(tagLOGPEN) == 16);

// 28 bytes plus 4 per style entry: elpStyleEntry runs on past the record.
struct tagEXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    UINT_PTR elpHatch;
    DWORD elpNumEntries;
    DWORD elpStyleEntry[1];
};
using EXTLOGPEN = tagEXTLOGPEN;
// elpHatch is pointer-sized, so it starts at the 8-aligned offset 16, and elpNumEntries ends at
// 28. sizeof the struct is 32 because of that alignment, so a buffer for n entries needs 28 + 4 *
// n bytes and not a size based on sizeof.
static_assert(offsetof(tagEXTLOGPEN, elpStyleEntry) == 28);

struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
using BITMAP = tagBITMAP;
// The four LONGs and two WORDs end at 20; bmBits is aligned up to offset 24, which makes 32 bytes.
static_assert(sizeof(tagBITMAP) == 32);

struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;   // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
static_assert(sizeof(tagBITMAPINFOHEADER) == 40);

struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
using RGBQUAD = tagRGBQUAD;

struct tagBITMAPINFO {
    tagBITMAPINFOHEADER bmiHeader;
    tagRGBQUAD bmiColors[1];
};
using BITMAPINFO = tagBITMAPINFO;
// The 40-byte header plus one RGBQUAD gives 44. Further colour entries lie past the record, as
// with elpStyleEntry.
static_assert(sizeof(tagBITMAPINFO) == 44);

struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using PAINTSTRUCT = tagPAINTSTRUCT;
// The eight-byte hdc comes first. fErase ends at 12, and rcPaint needs only 4-byte alignment, so
// it starts right there. The reserved bytes end at 68, and the record is padded to 72 to keep the
// handle aligned.
static_assert(sizeof(tagPAINTSTRUCT) == 72 && offsetof(tagPAINTSTRUCT, rcPaint) == 12);

// The library's text metrics: the Win32 order and size, but the members from
// tmInternalLeading to tmDigitizedAspectY are floats.
struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    float tmInternalLeading;
    float tmExternalLeading;
    float tmAveCharWidth;
    float tmMaxCharWidth;
    float tmWeight;
    float tmOverhang;
    float tmDigitizedAspectX;
    float tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRICW = tagTEXTMETRICW;
// Three LONGs and eight floats take 44 bytes, the four WCHARs add 8 to reach 52, and the five
// BYTEs reach 57, which is padded to 60.
static_assert(sizeof(tagTEXTMETRICW) == 60);

// The PANOSE classification block of a font (10 bytes).
struct tagPANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
};
static_assert(sizeof(tagPANOSE) == 10);

// The library's outline metrics: the Win32 layout, with otmAscent, otmDescent,
// otmMacAscent and otmMacDescent as floats. The name fields hold byte offsets from the
// start of the record.
struct _OUTLINETEXTMETRICW {
    UINT otmSize;
    tagTEXTMETRICW otmTextMetrics;
    BYTE otmFiller;
    tagPANOSE otmPanoseNumber;
    UINT otmfsSelection;
    UINT otmfsType;
    int32_t otmsCharSlopeRise;
    int32_t otmsCharSlopeRun;
    int32_t otmItalicAngle;
    UINT otmEMSquare;
    float otmAscent;
    float otmDescent;
    UINT otmLineGap;
    UINT otmsCapEmHeight;
    UINT otmsXHeight;
    RECT otmrcFontBox;
    float otmMacAscent;
    float otmMacDescent;
    UINT otmMacLineGap;
    UINT otmusMinimumPPEM;
    POINT otmptSubscriptSize;
    POINT otmptSubscriptOffset;
    POINT otmptSuperscriptSize;
    POINT otmptSuperscriptOffset;
    UINT otmsStrikeoutSize;
    int32_t otmsStrikeoutPosition;
    int32_t otmsUnderscoreSize;
    int32_t otmsUnderscorePosition;
    UINT_PTR otmpFamilyName;
    UINT_PTR otmpFaceName;
    UINT_PTR otmpStyleName;
    UINT_PTR otmpFullName;
};
using OUTLINETEXTMETRICW = _OUTLINETEXTMETRICW;
// A trace of the asserted offsets: otmSize takes 4 bytes and the metrics take 60, so otmFiller
// sits at 64 and PANOSE covers 65 to 74. otmfsSelection is aligned up to 76, which places
// otmrcFontBox at 120. otmsUnderscorePosition falls at 196, and the four UINT_PTR name offsets run
// from 200 to 232.
static_assert(sizeof(_OUTLINETEXTMETRICW) == 232 && offsetof(_OUTLINETEXTMETRICW, otmfsSelection) == 76
              && offsetof(_OUTLINETEXTMETRICW, otmrcFontBox) == 120
              && offsetof(_OUTLINETEXTMETRICW, otmsUnderscorePosition) == 196);

}
