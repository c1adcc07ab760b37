// Buttons with a picture beside their caption: the glyph machinery they share
// (TButtonGlyph, which makes one image per button state on demand and keeps it in a
// shared image list per image size; TGlyphList and TGlyphCache, the pool of those lists),
// the stock-button kinds and their glyphs, and the copying of an action's image into a
// glyph bitmap.
#pragma once

#include "platform/rtl/Bits.h"
#include "platform/rtl/Lists.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/StdCtrls.h"

#include <array>

namespace vlmac {

// Where the glyph sits relative to the caption.
enum class TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// Images in a glyph bitmap, 1..4.
using TNumGlyphs = int;

// An image list of one image size whose slots are reused: a slot freed by Delete keeps its
// image until AddMasked takes the slot again.
class TGlyphList : public TImageList {
    RTL_CLASS(TGlyphList, TImageList)
public:
    TGlyphList(rtl::TComponent* AOwner, int AWidth, int AHeight);
    ~TGlyphList() override;
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Delete(int Index);
    // Live images.
    int GetCount() const { return FCount; }

private:
    int TakeFreeSlot();

    rtl::TBits* Used = nullptr;
    int FCount = 0;
};

// The lists of all glyphs, one per image size.
class TGlyphCache : public rtl::TObject {
    RTL_CLASS(TGlyphCache)
public:
    TGlyphCache();
    ~TGlyphCache() override;
    // The list of images of that size, made on first need.
    TGlyphList* GetList(int AWidth, int AHeight);
    // Frees the list once it holds no live image.
    void ReturnList(TGlyphList* List);
    bool Empty() const { return GlyphLists->Count() == 0; }

private:
    rtl::TList* GlyphLists = nullptr;
};

// The one glyph cache, or nullptr: made by the first glyph, freed by the last one that
// finds it empty.
TGlyphCache* SharedGlyphCache();

// The glyph bitmap of one button: up to four images side by side (up, disabled, down,
// held down), the image of each state made on demand.
class TButtonGlyph : public rtl::TObject {
    RTL_CLASS(TButtonGlyph)
public:
    TButtonGlyph();
    ~TButtonGlyph() override;

    TBitmap* GetGlyph() const { return FOriginal; }
    // Takes a copy of the bitmap (nullptr clears); a width that is a multiple of the
    // height sets the number of images (more than four count as one).
    void AssignGlyph(TBitmap* Value);
    TNumGlyphs GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    // The list index of the state's image, made when missing; -1 for a bitmap narrower or
    // lower than 2 pixels.
    int StateImageIndex(TButtonState State);
    void ReleaseImages();
    TGlyphList* GlyphList() const { return FGlyphList; }
    TColor GetTransparentColor() const { return FTransparentColor; }

    // Where the glyph goes and the caption's rectangle, within Client moved by Offset.
    // Margin -1 centres glyph and caption together; a negative Spacing centres the caption
    // in the room the glyph leaves.
    void PlaceGlyphAndText(fmx::TCanvas& Canvas, const rtl::TRect& Client, const rtl::TPoint& Offset,
        const rtl::String& Caption, TButtonLayout Layout, int Margin, int Spacing, rtl::TPoint& GlyphPos,
        rtl::TRect& TextBounds, UINT BiDiFlags);
    // Glyph and caption; answers the caption's rectangle.
    rtl::TRect Draw(fmx::TCanvas& Canvas, const rtl::TRect& Client, const rtl::TPoint& Offset,
        const rtl::String& Caption, TButtonLayout Layout, int Margin, int Spacing, TButtonState State,
        bool Transparent, UINT BiDiFlags);

    rtl::TNotifyEvent OnChange;

private:
    void OriginalChanged(rtl::TObject* Sender);
    void PaintStateImage(fmx::TCanvas& Canvas, const rtl::TPoint& GlyphPos, TButtonState State, bool Transparent);
    void PaintCaption(fmx::TCanvas& Canvas, const rtl::String& Caption, rtl::TRect TextBounds, TButtonState State,
        UINT BiDiFlags);

    TBitmap* FOriginal = nullptr;
    TGlyphList* FGlyphList = nullptr;
    std::array<int, 4> FIndexs { -1, -1, -1, -1 };
    TColor FTransparentColor = 0x008080;
    TNumGlyphs FNumGlyphs = 1;
};

// Image Index of the list drawn enabled at (0, 0) into the glyph, sized to the list's
// images over 0xFF00FF.
void CopyActionImage(TBitmap& Glyph, TCustomImageList& Images, int Index);
// Whether the glyph is exactly what CopyActionImage makes of image Index (False without
// images or for a glyph of another size).
bool GlyphMatchesImage(TBitmap& Glyph, TCustomImageList* Images, int Index);

// ---- Speed button

// A caption fitted into Avail pixels as the speed button shows it: the caption itself when
// it fits (with two pixels to spare), else its longest start followed by "..." that fits,
// or "..." alone. A character outside the basic plane (a surrogate pair) goes as a whole.
rtl::String FitButtonCaption(fmx::TCanvas& Canvas, const rtl::String& Caption, int Avail);

// A graphic control that paints its own frame, glyph and caption; with a GroupIndex it
// latches down and releases the other down button of its group under the same parent.
class TSpeedButton : public TGraphicControl {
    RTL_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(rtl::TComponent* AOwner);
    ~TSpeedButton() override;
    void Loaded() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;

    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    int GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool GetDown() const { return FDown; }
    // False with group 0; a down button of a group without AllowAllUp stays down.
    void SetDown(bool Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
    void SetGlyph(TBitmap* Value);
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int GetMargin() const { return FMargin; }
    void SetMargin(int Value);
    TNumGlyphs GetNumGlyphs() const { return FGlyph->GetNumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value);
    int GetSpacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The state painted and whether the pointer shows the hot look.
    TButtonState GetState() const { return FState; }
    bool GetMouseInControl() const { return FMouseInControl; }
    TButtonGlyph& ButtonGlyph() const { return *FGlyph; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void GlyphImageChanged(rtl::TObject* Sender);
    void NotifyGroup();
    void RefreshHotState();
    bool ChainVisible();
    bool Inside(int X, int Y);
    void ButtonPressed(TMessage& Message);

    int FGroupIndex = 0;
    TButtonGlyph* FGlyph = nullptr;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FSpacing = 4;
    bool FTransparent = true;
    int FMargin = -1;
    bool FFlat = true;
    bool FMouseInControl = false;
    TButtonState FState = TButtonState::bsUp;
};

// ---- Stock-button kinds

enum class TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// The kind's glyph bitmap (two images: up and disabled), loaded from the library's
// resources on first use and kept until the unit's finalisation; nullptr for bkCustom.
TBitmap* KindGlyph(TBitBtnKind Kind);

void InitializeButtons();
void FinalizeButtons();

}
