// KWColorDialog: the colour picker controls.
//   [pickers]  the square, the component bars, the hue disc      KWColorDialog.Pickers.cpp
//   [swatches] swatch and checkerboard painting                   KWColorDialog.Pickers.cpp
//   [fields]   the swatch controls and the ring of hues           KWColorDialog.Fields.cpp
//   [dialog]   the colour dialog, its form and the colour chooser  KWColorDialog.Form.cpp
// A mode is one letter: 'H' hue, 'S' saturation, 'V' brightness, 'R', 'G', 'B'. A bar
// shows the mode's component; the square shows the two others.
#pragma once

#include "Units/KWColorUtils.h"
#include "platform/rtl/IniFiles.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/StdCtrls.h"

#include <array>

namespace kwcomponents {

using vlmac::TColor;

// ---- [swatches] ----------------------------------------------------------------------------

// Fills the rectangle with a white and 0xCCCCCC checkerboard of the cell size, through a
// pattern brush on the canvas's device context.
void DrawCheckerboard(fmx::TCanvas& Canvas, const rtl::TRect& Rect, int CellSize);
// One swatch: clNone a red cross on button face, clDefault a green one; an opaque colour
// filled; otherwise the colour at its alpha over a checkerboard. Disabled: the colour's
// luma grey at alpha 127 over a fine checkerboard.
void DrawColorSwatch(vlmac::TVclControl& Control, fmx::TCanvas& Canvas, const rtl::TRect& Rect, TColor Color,
    uint8_t Alpha, bool Disabled);

// ---- [fields] ------------------------------------------------------------------------------

// A colour swatch: Shift+click resets it to DefaultColor, a left press that moves more
// than 3 pixels drags its colour, and a swatch dropped on it gives it its colour.
class TColorField : public vlmac::TCustomControl {
    RTL_CLASS(TColorField, vlmac::TCustomControl)
public:
    explicit TColorField(rtl::TComponent* AOwner);
    void Dispatch(vlmac::TMessage& Message) override;
    void Paint() override;
    void SetEnabled(bool Value) override;
    void DragDrop(rtl::TObject* Source, int X, int Y) override;
    // Alpha 255 and Color := DefaultColor, unless DefaultColor is clNone.
    void Reset();

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    uint8_t GetAlpha() const { return FAlpha; }
    void SetAlpha(uint8_t Value);
    TColor GetDefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value) { FDefaultColor = Value; }
    bool GetAcceptColorDrag() const { return FAcceptColorDrag; }
    void SetAcceptColorDrag(bool Value) { FAcceptColorDrag = Value; }
    rtl::TNotifyEvent OnChange;
    rtl::TNotifyEvent OnColorDropped;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    virtual void Change();
    void MouseDown(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;
    void MouseMove(vlmac::TShiftState Shift, int X, int Y) override;
    void MouseUp(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;
    void DragOver(rtl::TObject* Source, int X, int Y, vlmac::TDragState State, bool& Accept) override;
    void colorDropped();

    rtl::TPoint FStartDragPoint { -1, -1 };

private:
    TColor FColor = vlmac::clNone;
    TColor FDefaultColor = vlmac::clNone;
    bool FAcceptColorDrag = true;
    uint8_t FAlpha = 255;
};

// The new colour above, the old one below; a press on the lower half takes the old
// colour back.
class TKWColorFieldOldNew : public TColorField {
    RTL_CLASS(TKWColorFieldOldNew, TColorField)
public:
    explicit TKWColorFieldOldNew(rtl::TComponent* AOwner);
    void Paint() override;

    TColor GetOldColor() const { return FOldColor; }
    void SetOldColor(TColor Value);
    uint8_t GetOldAlpha() const { return FOldAlpha; }
    void SetOldAlpha(uint8_t Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void MouseDown(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;

private:
    TColor FOldColor = vlmac::clNone;
    uint8_t FOldAlpha = 255;
};

// Twelve swatches round the border, the colour in the first (top left) and its hue 30
// degrees further back in each next one, clockwise; a click on one takes its colour.
class TColorRect : public vlmac::TCustomControl {
    RTL_CLASS(TColorRect, vlmac::TCustomControl)
public:
    explicit TColorRect(rtl::TComponent* AOwner);
    void Dispatch(vlmac::TMessage& Message) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    // Swatch 1..12.
    TColorField* Field(int Index) const { return FColorFields[size_t(Index - 1)]; }
    rtl::TNotifyEvent OnChange;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    virtual void Change();
    // The swatches follow the size.
    void PlatformResize() override;

private:
    void fieldClick(rtl::TObject* Sender);
    void placeFields();

    std::array<TColorField*, 12> FColorFields {};
    TColor FColor = 0;
};

// ---- [pickers] -----------------------------------------------------------------------------

// The two-component square: a marker at (X, Y) of the gradient IW x IH (the control less
// its one-pixel frame); the third component is BaseValue (0 = full).
class TKWColorPickerRect : public vlmac::TCustomControl {
    RTL_CLASS(TKWColorPickerRect, vlmac::TCustomControl)
public:
    explicit TKWColorPickerRect(rtl::TComponent* AOwner);

    // The colour at a gradient position; clNone for an unknown mode.
    TColor ColorAt(int X, int Y) const;
    // Mode := mode (no repaint), then the marker moves to where the colour lies.
    void SetColorHSV(const dutil::THSV& hsv, char16_t mode);
    void SetColorRGB(TColor color, char16_t mode);
    // A new position: the colour there, a repaint and OnChange.
    void SetXY(int X, int Y);
    // The gradient, one ColorAt per pixel, into a bitmap of the inner size.
    void PaintGradient(vlmac::TBitmap& Bitmap) const;
    void Paint() override;

    // From the marker, the base value and the colour; 0 where the inner size is 0.
    float GetHue() const;
    float GetSaturation() const;
    float GetBrightness() const;
    uint8_t GetRed() const;
    uint8_t GetGreen() const;
    uint8_t GetBlue() const;

    char16_t GetMode() const { return FMode; }
    void SetMode(char16_t Value);
    // The mode as form resources carry it: one character.
    rtl::String GetModeText() const { return rtl::String(1, FMode); }
    void SetModeText(const rtl::String& Value);
    uint8_t GetBaseValue() const { return FBaseValue; }
    void SetBaseValue(uint8_t Value);
    // Stores the colour and repaints; the marker stays and OnChange does not fire.
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    rtl::TPoint GetMarker() const { return { FX, FY }; }
    rtl::TNotifyEvent OnChange;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void MouseDown(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;
    void MouseMove(vlmac::TShiftState Shift, int X, int Y) override;

private:
    int innerWidth() const { return GetWidth() - 2; }
    int innerHeight() const { return GetHeight() - 2; }
    void pick(int X, int Y);

    char16_t FMode = u'H';
    uint8_t FBaseValue = 0;
    int FX = 0;
    int FY = 0;
    TColor FColor = 0;
    float FScale = 1;
};

// A vertical bar of one component: Value 0 (the full component) at the top, markers on
// both sides pointing at the gradient.
class TKWCustomColorBar : public vlmac::TCustomControl {
    RTL_CLASS(TKWCustomColorBar, vlmac::TCustomControl)
public:
    explicit TKWCustomColorBar(rtl::TComponent* AOwner);

    // The colour of gradient row i (0 = top).
    TColor BarColorAt(int I) const;
    void Paint() override;
    void ChangeScale(int M, int D) override;

    char16_t GetMode() const { return FMode; }
    void SetMode(char16_t Value);
    // The mode as form resources carry it: one character.
    rtl::String GetModeText() const { return rtl::String(1, FMode); }
    void SetModeText(const rtl::String& Value);
    float GetHue() const { return FHue; }
    void SetHue(float Value);
    float GetSaturation() const { return FSaturation; }
    void SetSaturation(float Value);
    float GetBrightness() const { return FBrightness; }
    void SetBrightness(float Value);
    uint8_t GetRed() const { return FRed; }
    void SetRed(uint8_t Value);
    uint8_t GetGreen() const { return FGreen; }
    void SetGreen(uint8_t Value);
    uint8_t GetBlue() const { return FBlue; }
    void SetBlue(uint8_t Value);
    // A change repaints and fires OnChange.
    uint8_t GetValue() const { return FValue; }
    void SetValue(uint8_t Value);
    // The height of the gradient less one: 255 at the created size.
    int InnerHeight() const { return GetHeight() - 2 * FTopBottom - 3; }
    int GetTopBottom() const { return FTopBottom; }
    int GetMarkerWidth() const { return FMarkerWidth; }
    rtl::TNotifyEvent OnChange;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void MouseDown(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;
    void MouseMove(vlmac::TShiftState Shift, int X, int Y) override;
    // The marker at (X, Y), pointing right (the right-hand one) or left.
    void DrawMarker(fmx::TCanvas& Canvas, int X, int Y, bool Right);
    void PaintMarkersAndFrame(fmx::TCanvas& Canvas);

private:
    void valueFromY(int Y);

    char16_t FMode = u'H';
    uint8_t FValue = 0;
    float FHue = 0;
    float FBrightness = 0;
    float FSaturation = 0;
    uint8_t FRed = 0;
    uint8_t FGreen = 0;
    uint8_t FBlue = 0;
    float FScale = 1;
    int FMarkerWidth = 8;
    int FTopBottom = 4;
};

class TKWColorBar : public TKWCustomColorBar {
    RTL_CLASS(TKWColorBar, TKWCustomColorBar)
public:
    using TKWCustomColorBar::TKWCustomColorBar;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The opacity bar: the colour at the top, more of a checkerboard through it downwards.
// Alpha is 255 - Value.
class TKWTransparencyBar : public TKWCustomColorBar {
    RTL_CLASS(TKWTransparencyBar, TKWCustomColorBar)
public:
    using TKWCustomColorBar::TKWCustomColorBar;
    void Paint() override;

    TColor GetColor() const { return FColor; }
    // A change repaints and fires OnChange.
    void SetColor(TColor Value);
    uint8_t GetAlpha() const { return uint8_t(255 - GetValue()); }
    void SetAlpha(uint8_t Value) { SetValue(uint8_t(255 - Value)); }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TColor FColor = 0;
};

// Fills the disc of diameter D (radius D div 2, centred at (r, r)) with hue round the
// centre and saturation outwards, at brightness Value / 255; pixels outside stay. A bitmap
// that is not pf24bit raises EInvalidGraphic.
void CreateHueSaturationCircle(vlmac::TBitmap& Bitmap, int D, int Value);

// The hue and saturation disc; a left press inside picks the colour under it.
class THueSaturationCircle : public vlmac::TCustomControl {
    RTL_CLASS(THueSaturationCircle, vlmac::TCustomControl)
public:
    explicit THueSaturationCircle(rtl::TComponent* AOwner);
    ~THueSaturationCircle() override;
    void Paint() override;
    void Dispatch(vlmac::TMessage& Message) override;

    TColor GetColor() const { return FColor; }
    float GetValueLevel() const { return FValueLevel; }
    void SetValueLevel(float Value);
    vlmac::TBitmap& Bitmap() const { return *FBitmap; }
    rtl::TNotifyEvent OnChange;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    virtual void Change();
    void MouseDown(vlmac::TMouseButton Button, vlmac::TShiftState Shift, int X, int Y) override;
    void MouseMove(vlmac::TShiftState Shift, int X, int Y) override;

private:
    // Color is read only: a value a form resource gives it is dropped (it is never written).
    void dropColor(TColor) { }
    // False for a press outside the disc.
    bool pick(int X, int Y);

    TColor FColor = 0;
    vlmac::TBitmap* FBitmap;
    float FValueLevel = 1;
};

// ---- [dialog] ------------------------------------------------------------------------------

// The colour dialog's form, built in code: the square, the bar of the mode's component,
// the opacity bar (EnableAlpha), the old/new swatch, the mode rows with their edits, the
// hexadecimal edit, sixteen favourite swatches, OK and Cancel.
class TKWColorDialogForm : public vlmac::TForm {
    RTL_CLASS(TKWColorDialogForm, vlmac::TForm)
public:
    // Reads no form resource.
    explicit TKWColorDialogForm(rtl::TComponent* AOwner);
    void InitializeNewForm() override;
    virtual void CreateControls();
    // Shows the colour and the ini object's favourites; on OK writes the favourites back.
    // Color is what the hexadecimal edit holds afterwards.
    int ShowModal() override;
    bool Execute();

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // The opacity bar's; setting builds the controls first.
    uint8_t GetAlpha() const;
    void SetAlpha(uint8_t Value);
    bool GetEnableAlpha() const { return FEnableAlpha; }
    void SetEnableAlpha(bool Value) { FEnableAlpha = Value; }
    // clNone outside 0..15.
    TColor GetFavoriteColors(int Index) const;
    void SetFavoriteColors(int Index, TColor Value);
    rtl::TCustomIniFile* GetIniFile() const { return FIniFile; }
    void SetIniFile(rtl::TCustomIniFile* Value) { FIniFile = Value; }
    // The mode of the first checked radio button (H, S, V, R, G, B), else 0.
    char16_t GetMode() const;

    // The colour flow: each handler sets the others' controls while FUpdating keeps the
    // edits' handlers out. An exception from a text leaves the form working.
    void PickerChange(rtl::TObject* Sender);
    void ColorBarChange(rtl::TObject* Sender);
    void TransparencyBarChange(rtl::TObject* Sender);
    void ColorFieldColorDropped(rtl::TObject* Sender);
    void edHSVChange(rtl::TObject* Sender);
    void edRGBChange(rtl::TObject* Sender);
    void edRGBExit(rtl::TObject* Sender);
    void edHexChange(rtl::TObject* Sender);
    void rbHClick(rtl::TObject* Sender) { modeClick(u'H', false); }
    void rbSClick(rtl::TObject* Sender) { modeClick(u'S', false); }
    void rbVClick(rtl::TObject* Sender) { modeClick(u'V', false); }
    void rbRClick(rtl::TObject* Sender) { modeClick(u'R', true); }
    void rbGClick(rtl::TObject* Sender) { modeClick(u'G', true); }
    void rbBClick(rtl::TObject* Sender) { modeClick(u'B', true); }
    void FavoriteClick(rtl::TObject* Sender);
    void btnFavoritesClick(rtl::TObject* Sender);
    int FavoriteIndex() const { return FFavoriteIndex; }

    TKWColorPickerRect* ColorPickerRect() const { return FColorPickerRect; }
    TKWColorBar* ColorBar() const { return FColorBar; }
    TKWTransparencyBar* TransparencyBar() const { return FTransparencyBar; }
    TKWColorFieldOldNew* ColorField() const { return FColorField; }
    TColorField* Favorite(int Index) const { return FFavorites[size_t(Index)]; }
    vlmac::TEdit* edH() const { return FedH; }
    vlmac::TEdit* edS() const { return FedS; }
    vlmac::TEdit* edV() const { return FedV; }
    vlmac::TEdit* edR() const { return FedR; }
    vlmac::TEdit* edG() const { return FedG; }
    vlmac::TEdit* edB() const { return FedB; }
    vlmac::TEdit* edHex() const { return FedHex; }
    vlmac::TRadioButton* rbR() const { return FrbR; }
    vlmac::TButton* btnOK() const { return FbtnOK; }
    vlmac::TButton* btnCancel() const { return FbtnCancel; }
    vlmac::TButton* btnFavorites() const { return FbtnFavorites; }

private:
    class TUpdating;
    void modeClick(char16_t mode, bool rgb);
    // The bar, the opacity bar, the square and the edits from a colour given as text.
    void applyRGB(TColor color, bool setRGBEdits, bool setHexEdit);

    TKWColorPickerRect* FColorPickerRect = nullptr;
    TKWColorBar* FColorBar = nullptr;
    TKWTransparencyBar* FTransparencyBar = nullptr;
    TKWColorFieldOldNew* FColorField = nullptr;
    bool FEnableAlpha = false;
    TColor FColor = 0xFFFFFF;
    vlmac::TButton* FbtnOK = nullptr;
    vlmac::TButton* FbtnCancel = nullptr;
    vlmac::TButton* FbtnFavorites = nullptr;
    vlmac::TRadioButton* FrbH = nullptr;
    vlmac::TRadioButton* FrbS = nullptr;
    vlmac::TRadioButton* FrbV = nullptr;
    vlmac::TEdit* FedH = nullptr;
    vlmac::TEdit* FedS = nullptr;
    vlmac::TEdit* FedV = nullptr;
    vlmac::TRadioButton* FrbR = nullptr;
    vlmac::TRadioButton* FrbG = nullptr;
    vlmac::TRadioButton* FrbB = nullptr;
    vlmac::TEdit* FedR = nullptr;
    vlmac::TEdit* FedG = nullptr;
    vlmac::TEdit* FedB = nullptr;
    vlmac::TLabel* FlblHex = nullptr;
    vlmac::TEdit* FedHex = nullptr;
    bool FUpdating = false;
    vlmac::TLabel* lblCustomColors = nullptr;
    vlmac::TLabel* lblDegree = nullptr;
    vlmac::TLabel* lblPercent1 = nullptr;
    vlmac::TLabel* lblPercent2 = nullptr;
    std::array<TColorField*, 16> FFavorites {};
    rtl::TCustomIniFile* FIniFile = nullptr;
    int FFavoriteIndex = 0;
    bool FInitialized = false;
};

// The library's colour picker as a component: Execute shows a new form and, on OK, takes
// its colour, alpha, caption and EnableAlpha. Favourites reach only the ini object.
class TKWColorDialog : public rtl::TComponent {
    RTL_CLASS(TKWColorDialog, rtl::TComponent)
public:
    explicit TKWColorDialog(rtl::TComponent* AOwner);
    bool Execute();

    bool GetEnableAlpha() const { return FEnableAlpha; }
    void SetEnableAlpha(bool Value) { FEnableAlpha = Value; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    const rtl::String& GetCaption() const { return FCaption; }
    void SetCaption(const rtl::String& Value) { FCaption = Value; }
    uint8_t GetAlpha() const { return FAlpha; }
    void SetAlpha(uint8_t Value) { FAlpha = Value; }
    // Not owned.
    rtl::TCustomIniFile* GetIniFile() const { return FIniFile; }
    void SetIniFile(rtl::TCustomIniFile* Value) { FIniFile = Value; }
    // clNone outside 0..15; a write outside is ignored.
    TColor GetFavoriteColors(int Index) const;
    void SetFavoriteColors(int Index, TColor Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    bool FEnableAlpha = false;
    TColor FColor = 0;
    rtl::String FCaption;
    uint8_t FAlpha = 255;
    rtl::TCustomIniFile* FIniFile = nullptr;
    std::array<TColor, 16> FFavoriteColors;
};

// The unit's start-up: ChooseColor of the library runs TKWColorDialog, and form
// resources may name the class.
void RegisterKWColorDialog();
void UnregisterKWColorDialog();

}
