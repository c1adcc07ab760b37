// Buttons with a picture beside their caption: the glyph machinery they share
// (TButtonGlyph, which makes one image per button state on demand and keeps it in a
// shared image list per image size; TGlyphList and TGlyphCache, the pool of those lists),
// the stock-button kinds and their glyphs, and the copying of an action's image into a
// glyph bitmap.
#pragma once

#include "platform/rtl/Bits.h"
#include "platform/rtl/Lists.h"
#include "vlmac/ActnList.h"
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

// ---- The picture buttons' action links

// The link of a picture button: besides what a control follows, the action's image is
// copied into the button's glyph bitmap, as long as the glyph still shows the image copied
// last (a glyph of the user's own stays).
class TGlyphButtonActionLink : public TControlActionLink {
    RTL_CLASS(TGlyphButtonActionLink, TControlActionLink)
public:
    explicit TGlyphButtonActionLink(rtl::TObject* AClient) : TControlActionLink(AClient) { }
    // Linked while the image copied last is the action's image.
    bool IsImageIndexLinked() override;
    // Without images of the action's list only the index is kept; an index outside the
    // list clears the glyph; a glyph that is empty or shows the image copied last takes
    // the new image.
    void SetImageIndex(int Value) override;
    // Whether the client's glyph is image Index of the action's list as copied.
    bool GlyphMatchesImage(int Index);
    // The glyph is the linked action's image (then it is not stored with the form).
    bool GlyphIsActionImage() { return IsImageIndexLinked() && GlyphMatchesImage(FImageIndex); }
    // The image index last copied into the glyph; -1 at first.
    int GetImageIndex() const { return FImageIndex; }

    // The image steps of the client's ActionChange. TakeActionImageIndex answers False
    // when CheckDefaults finds a glyph of the user's own (the client then stops); else
    // it takes the action's index and clears the glyph for an action with an image.
    bool TakeActionImageIndex(TCustomAction& Action, bool CheckDefaults);
    // An empty glyph takes the action's image when its list has it.
    void CopyImageIntoEmptyGlyph(TCustomAction& Action);

protected:
    // The client's glyph bitmap, Glyph := nil on the client, and the client's reaction
    // to a new image index.
    virtual TBitmap& ClientGlyph() = 0;
    virtual void ClearClientGlyph() = 0;
    virtual void ImageIndexChanged() = 0;

    int FImageIndex = -1;
};

// What both picture buttons have on top of their base control: the glyph, where it goes
// beside the caption (Layout, Margin, Spacing) and its image count. Each setter stores a
// changed value and repaints.
template <class TBase>
class TGlyphButton : public TBase {
public:
    explicit TGlyphButton(rtl::TComponent* AOwner);
    ~TGlyphButton() override;

    TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Values below -1 are ignored.
    int GetMargin() const { return FMargin; }
    void SetMargin(int Value);
    // Values above 4 count as 4; 0 is ignored.
    TNumGlyphs GetNumGlyphs() const { return FGlyph->GetNumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value);
    int GetSpacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TButtonGlyph& ButtonGlyph() const { return *FGlyph; }
    // The button's action link, nullptr without an action.
    TGlyphButtonActionLink* GlyphActionLink() const;

protected:
    TButtonGlyph* FGlyph = nullptr;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
};

// ---- Speed button

// A caption fitted into Avail pixels as the speed button shows it: the caption itself when
// it fits (with two pixels to spare), else its longest start followed by "..." that fits,
// or "..." alone. A character outside the basic plane (a surrogate pair) goes as a whole.
rtl::String FitButtonCaption(fmx::TCanvas& Canvas, const rtl::String& Caption, int Avail);

// A graphic control that paints its own frame, glyph and caption; with a GroupIndex it
// latches down and releases the other down button of its group under the same parent.
class TSpeedButton : public TGlyphButton<TGraphicControl> {
    RTL_CLASS(TSpeedButton, TGlyphButton<TGraphicControl>)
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
    void SetGlyph(TBitmap* Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The state painted and whether the pointer shows the hot look.
    TButtonState GetState() const { return FState; }
    bool GetMouseInControl() const { return FMouseInControl; }
    // The stored test of Glyph: not when it is the image of a linked action.
    bool GlyphIsStored();

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    TControlActionLink* CreateActionLink() override;
    void ActionChange(rtl::TObject* Sender, bool CheckDefaults) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    friend class TSpeedButtonActionLink;
    void GlyphImageChanged(rtl::TObject* Sender);
    void NotifyGroup();
    void RefreshHotState();
    bool ChainVisible();
    bool Inside(int X, int Y);
    void ButtonPressed(TMessage& Message);

    int FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    bool FTransparent = true;
    bool FFlat = true;
    bool FMouseInControl = false;
    TButtonState FState = TButtonState::bsUp;
};

// Checked and GroupIndex of the action reach a latching button of a group that may be
// all up, while the button still shows the action's values.
class TSpeedButtonActionLink : public TGlyphButtonActionLink {
    RTL_CLASS(TSpeedButtonActionLink, TGlyphButtonActionLink)
public:
    // Raises EInvalidCast for a client that is no speed button.
    explicit TSpeedButtonActionLink(rtl::TObject* AClient);
    bool IsCheckedLinked() override;
    bool IsGroupIndexLinked() override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

protected:
    TBitmap& ClientGlyph() override { return *FClient->GetGlyph(); }
    void ClearClientGlyph() override { FClient->SetGlyph(nullptr); }
    void ImageIndexChanged() override { FClient->GlyphImageChanged(FClient); }

private:
    TSpeedButton* FClient;
};

// ---- Stock-button kinds

enum class TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// The kind's glyph bitmap (two images: up and disabled), loaded from the library's
// resources on first use and kept until the unit's finalisation; nullptr for bkCustom.
TBitmap* KindGlyph(TBitBtnKind Kind);
// The kind's caption ("OK", "&Yes" ...; empty for bkCustom), its modal result, and
// whether it is a default or a cancel button.
rtl::String KindCaption(TBitBtnKind Kind);
TModalResult KindModalResult(TBitBtnKind Kind);
bool KindIsDefault(TBitBtnKind Kind);
bool KindIsCancel(TBitBtnKind Kind);

// ---- Bit button

// Kept for form resources; nothing but a repaint follows from it.
enum class TButtonStyle : uint8_t { bsAutoDetect, bsWin31, bsNew };

// A push button with a glyph: the button's style draws the body, the button draws glyph
// and caption on it. A Kind other than bkCustom fills in caption, glyph, default or cancel
// role and modal result; once any of those is changed by hand the kind reads bkCustom.
class TBitBtn : public TGlyphButton<TCustomButton> {
    RTL_CLASS(TBitBtn, TGlyphButton<TCustomButton>)
public:
    explicit TBitBtn(rtl::TComponent* AOwner);
    ~TBitBtn() override;
    void Dispatch(TMessage& Message) override;
    // bkClose closes the parent form (OnClick does not run); without one, and for the
    // other kinds, the push button's click.
    void Click() override;
    void SetFocusLook(bool Value) override;

    // A glyph of the user's own: the kind reads bkCustom from now on.
    void SetGlyph(TBitmap* Value);
    // bkCustom as soon as Default, Cancel, ModalResult or the glyph no longer match the
    // kind (and from then on).
    TBitBtnKind GetKind();
    void SetKind(TBitBtnKind Value);
    TButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TButtonStyle Value);
    bool GetIsFocused() const { return IsFocused; }
    bool GetMouseInControl() const { return FMouseInControl; }

    // The stored tests: Cancel, Default, Glyph and ModalResult are stored only for a
    // custom button whose glyph is not the action's image; Caption only when it is not
    // the kind's.
    bool KindIsCustom();
    bool CaptionIsStored();

protected:
    TControlActionLink* CreateActionLink() override;
    void ActionChange(rtl::TObject* Sender, bool CheckDefaults) override;
    void ApplyStyle() override;
    void CreateHandle() override;
    void CreateParams(TCreateParams& Params) override;
    void PlatformPaint() override;
    // Glyph and caption over the styled body, in the push button's state.
    void AfterPaint();
    static void Publish(rtl::TClassBuilder& builder);

private:
    friend class TBitBtnActionLink;
    void GlyphChanged(rtl::TObject* Sender);

    TButtonStyle FStyle = TButtonStyle::bsAutoDetect;
    TBitBtnKind FKind = TBitBtnKind::bkCustom;
    bool IsFocused = false;
    bool FModifiedGlyph = false;
    bool FMouseInControl = false;
};

class TBitBtnActionLink : public TGlyphButtonActionLink {
    RTL_CLASS(TBitBtnActionLink, TGlyphButtonActionLink)
public:
    // Raises EInvalidCast for a client that is no bit button.
    explicit TBitBtnActionLink(rtl::TObject* AClient);

protected:
    TBitmap& ClientGlyph() override { return *FClient->GetGlyph(); }
    void ClearClientGlyph() override { FClient->SetGlyph(nullptr); }
    void ImageIndexChanged() override { FClient->Invalidate(); }

private:
    TBitBtn* FClient;
};

void InitializeButtons();
void FinalizeButtons();

}
