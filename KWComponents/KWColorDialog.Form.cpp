/*
 * Builds a modal colour dialog in code and keeps its parts in step: a square picker, a vertical
 * bar, an optional transparency bar, an old/new field, H/S/B and R/G/B edits with mode radios, a
 * hex edit, sixteen favourite swatches and OK/Cancel. The controls appear only when SetAlpha or
 * ShowModal first calls CreateControls. Dragging the bar sets the square's base value, and the
 * square's OnChange (PickerChange) rewrites the edits. Typing in an edit runs applyRGB or
 * edHSVChange, which set the bar and the square back. FUpdating and TUpdating stop these handlers
 * from feeding each other. TKWColorDialog creates one form for each Execute, and TKWColorChooser
 * puts that dialog behind the SetColorChooser hook.
 */
#include "KWComponents/KWColorDialog.h"

#include "Units/DUtil.h"
#include "platform/fmx/Consts.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ResourceString.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/CommDlg.h"
#include "vlmac/MacOS/Graphics.Colors.h"

#include <algorithm>

namespace kwcomponents {

using namespace vlmac;
using dutil::ColorToHex;
using dutil::HexToColor;
using dutil::THSV;
using dutil::TRGB;

namespace {

// rsColorPicker is the form's caption and also the starting caption of every TKWColorDialog.
rtl::TResourceString rsColorPicker(u"Color Picker");
rtl::TResourceString rsCustomColors(u"Custom Colors:");
rtl::TResourceString rsAddToCustomColors(u"&Add to Custom Colors");

// The favourites' built-in colours.
constexpr TColor kFavoriteColors[16] = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80, 0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,
    0xFF0000, 0xFF0080, 0x7FFFFD, 0xFFFFFF, 0xBFBFBF, 0x808080, 0x404040, 0x000000,
};

// The new control is owned by and parented to the form, and keeps its own default size, so callers
// read GetWidth or GetHeight afterwards to place the next control.
template <class T>
T* make(TKWColorDialogForm& form, int left, int top)
{
    T* control = rtl::New<T>(&form);
    control->SetParent(&form);
    control->SetLeft(left);
    control->SetTop(top);
    return control;
}

rtl::String decimal(int value)
{
    return rtl::IntToStr(value);
}

// Rounds with rtl::Round and narrows to int; the unqualified round calls below use this helper for
// edit texts and bar values.
int round(double value)
{
    return int(rtl::Round(value));
}

}

// Sets FUpdating and detaches the square's OnChange for a handler, and puts both back on
// every way out: an exception from a text must not leave the form deaf to later input.
class TKWColorDialogForm::TUpdating {
public:
    // With OnChange detached, the SetColorHSV and SetColorRGB calls a handler makes on the square
    // do not run PickerChange, so the texts the handler writes are not overwritten from the
    // square's position.
    explicit TUpdating(TKWColorDialogForm& form) : FForm(form)
    {
        FForm.FUpdating = true;
        FForm.FColorPickerRect->OnChange = {};
    }
    ~TUpdating()
    {
        // PickerChange is attached again whatever OnChange held before the guard was created.
        FForm.FColorPickerRect->OnChange = rtl::TNotifyEvent(&FForm, &TKWColorDialogForm::PickerChange);
        FForm.FUpdating = false;
    }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    TKWColorDialogForm& FForm;
};

// TCreateNew loads no form resource; every control comes from CreateControls.
TKWColorDialogForm::TKWColorDialogForm(rtl::TComponent* AOwner) : TForm(AOwner, fmx::TCreateNew {}) { }

void TKWColorDialogForm::InitializeNewForm()
{
    TForm::InitializeNewForm();
    // White is the colour that ShowModal puts into the hex edit when no SetColor comes first.
    FColor = 0xFFFFFF;
}

void TKWColorDialogForm::CreateControls()
{
    // FUpdating stays set until the end, so edit handlers reached during the build (edHSVChange
    // through modeClick when FrbH is checked) return at once while some controls are still
    // missing.
    FUpdating = true;
    SetClientHeight(348);
    SetCaption(rsColorPicker);
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    // x is the running left edge of the next column; each column adds its width plus an 8-pixel
    // gap.
    int x = 10;

    FColorPickerRect = make<TKWColorPickerRect>(*this, x, 13);
    FColorPickerRect->OnChange = rtl::TNotifyEvent(this, &TKWColorDialogForm::PickerChange);
    x += FColorPickerRect->GetWidth() + 8;
    FColorBar = make<TKWColorBar>(*this, x, 10);
    FColorBar->OnChange = rtl::TNotifyEvent(this, &TKWColorDialogForm::ColorBarChange);
    x += FColorBar->GetWidth() + 8;
    FTransparencyBar = make<TKWTransparencyBar>(*this, x, 10);
    FTransparencyBar->OnChange = rtl::TNotifyEvent(this, &TKWColorDialogForm::TransparencyBarChange);
    // The transparency bar always exists but takes space only when FEnableAlpha is set, so
    // SetEnableAlpha has to come before the first SetAlpha or ShowModal.
    FTransparencyBar->SetVisible(FEnableAlpha);
    if (FEnableAlpha)
        x += FTransparencyBar->GetWidth() + 8;
    FColorField = make<TKWColorFieldOldNew>(*this, x, 13);
    FColorField->SetAcceptColorDrag(false);
    FColorField->OnColorDropped = rtl::TNotifyEvent(this, &TKWColorDialogForm::ColorFieldColorDropped);

    // The mode rows: a radio button, 2 pixels higher its edit 33 to the right.
    struct TRow {
        TRadioButton** Radio;
        TEdit** Edit;
        const char16_t* Caption;
        int Gap;
        void (TKWColorDialogForm::*Click)(rtl::TObject*);
        void (TKWColorDialogForm::*Change)(rtl::TObject*);
    };
    // Gap is added before each row, so the radio tops are 100, 126, 152, 186, 212 and 238, with
    // the larger step separating the HSB group from the RGB group.
    const TRow rows[] = {
        { &FrbH, &FedH, u"H:", 0, &TKWColorDialogForm::rbHClick, &TKWColorDialogForm::edHSVChange },
        { &FrbS, &FedS, u"S:", 26, &TKWColorDialogForm::rbSClick, &TKWColorDialogForm::edHSVChange },
        { &FrbV, &FedV, u"B:", 26, &TKWColorDialogForm::rbVClick, &TKWColorDialogForm::edHSVChange },
        { &FrbR, &FedR, u"R:", 34, &TKWColorDialogForm::rbRClick, &TKWColorDialogForm::edRGBChange },
        { &FrbG, &FedG, u"G:", 26, &TKWColorDialogForm::rbGClick, &TKWColorDialogForm::edRGBChange },
        { &FrbB, &FedB, u"B:", 26, &TKWColorDialogForm::rbBClick, &TKWColorDialogForm::edRGBChange },
    };
    int top = 100;
    for (const TRow& row : rows) {
        top += row.Gap;
        TRadioButton* radio = make<TRadioButton>(*this, x, top);
        radio->SetText(row.Caption);
        radio->SetOnClick(rtl::TNotifyEvent(this, row.Click));
        *row.Radio = radio;
        TEdit* edit = make<TEdit>(*this, x + 33, top - 2);
        edit->SetWidth(32);
        edit->SetNumbersOnly(true);
        edit->SetOnChange(rtl::TNotifyEvent(this, row.Change));
        *row.Edit = edit;
    }
    // Only the R, G and B edits get the exit handler that rewrites their text as 0..255.
    for (TEdit* edit : { FedR, FedG, FedB })
        edit->SetOnExit(rtl::TNotifyEvent(this, &TKWColorDialogForm::edRGBExit));
    // Places a unit sign 4 pixels right of an edit, at the height of the radio on its row.
    auto unitLabel = [&](TEdit* edit, TRadioButton* radio, const char16_t* text) {
        TLabel* label = make<TLabel>(*this, edit->GetLeft() + edit->GetWidth() + 4, radio->GetTop());
        label->SetText(text);
        return label;
    };
    lblDegree = unitLabel(FedH, FrbH, u"\u00B0");
    lblPercent1 = unitLabel(FedS, FrbS, u"%");
    lblPercent2 = unitLabel(FedV, FrbV, u"%");
    FrbH->SetChecked(true);

    FlblHex = make<TLabel>(*this, x, FrbB->GetTop() + 34);
    FlblHex->SetText(u"#");
    // Clicking "#" runs the same handler as the FrbV radio.
    FlblHex->SetOnClick(rtl::TNotifyEvent(this, &TKWColorDialogForm::rbVClick));
    FedHex = make<TEdit>(*this, x + 17, FlblHex->GetTop() - 2);
    FedHex->SetWidth(48);
    // "#RRGGBB" or "$BBGGRR": a longer text names no colour, and digits beyond what a
    // 64-bit number holds would make the reading raise.
    FedHex->SetMaxLength(7);
    FedHex->SetOnChange(rtl::TNotifyEvent(this, &TKWColorDialogForm::edHexChange));

    lblCustomColors = make<TLabel>(*this, FColorPickerRect->GetLeft(),
        FColorPickerRect->GetTop() + FColorPickerRect->GetHeight() + 6);
    lblCustomColors->SetText(rsCustomColors);
    // Eight swatches with seven 8-pixel gaps share the square's width; at the default width of 257
    // this gives (257 - 56) / 8 = 25.
    const int swatchWidth = (FColorPickerRect->GetWidth() - 56) / 8;
    const int swatchTop = lblCustomColors->GetTop() + lblCustomColors->GetHeight() + 8;
    for (int i = 0; i < 16; ++i) {
        // i % 8 picks the column and i / 8 the row, with rows 25 pixels apart; swatch 9 is in
        // column 1 of row 1, at left 10 + 33 = 43.
        TColorField* swatch = make<TColorField>(*this, 10 + (i % 8) * (swatchWidth + 8), swatchTop + (i / 8) * (17 + 8));
        swatch->SetBounds(swatch->GetLeft(), swatch->GetTop(), swatchWidth, 17);
        swatch->SetOnClick(rtl::TNotifyEvent(this, &TKWColorDialogForm::FavoriteClick));
        swatch->SetColor(kFavoriteColors[i]);
        swatch->SetDefaultColor(kFavoriteColors[i]);
        FFavorites[size_t(i)] = swatch;
    }

    x += FColorField->GetWidth() + 21;
    FbtnOK = make<TButton>(*this, x, 13);
    FbtnOK->SetWidth(81);
    FbtnOK->SetText(fmx::SMsgDlgOK);
    FbtnOK->SetModalResult(fmx::mrOk);
    FbtnOK->SetDefault(true);
    FbtnCancel = make<TButton>(*this, x, FbtnOK->GetTop() + FbtnOK->GetHeight() + 8);
    FbtnCancel->SetWidth(81);
    FbtnCancel->SetText(fmx::SMsgDlgCancel);
    FbtnCancel->SetModalResult(fmx::mrCancel);
    FbtnCancel->SetCancel(true);
    // x is now the right edge of the buttons; the favourites button stretches to it and the client
    // width adds 8.
    x += FbtnOK->GetWidth();

    const TColorField* last = FFavorites.back();
    FbtnFavorites = rtl::New<TButton>(this);
    FbtnFavorites->SetParent(this);
    FbtnFavorites->SetText(rsAddToCustomColors);
    const int left = FColorBar->GetLeft();
    // The button's bottom sits 3 pixels below the last swatch's bottom, and it spans from the
    // bar's left edge to the buttons' right edge.
    FbtnFavorites->SetBounds(left, last->GetTop() + last->GetHeight() + 3 - FbtnFavorites->GetHeight(), x - left,
        FbtnFavorites->GetHeight());
    FbtnFavorites->SetOnClick(rtl::TNotifyEvent(this, &TKWColorDialogForm::btnFavoritesClick));

    SetClientWidth(x + 8);
    FUpdating = false;
    // FInitialized makes later SetAlpha and ShowModal calls skip the build.
    FInitialized = true;
}

uint8_t TKWColorDialogForm::GetAlpha() const
{
    // Gives opaque 255 before the controls exist.
    return FTransparencyBar ? FTransparencyBar->GetAlpha() : 255;
}

void TKWColorDialogForm::SetAlpha(uint8_t Value)
{
    // Builds the controls first so the value reaches a real bar; this is also what makes the
    // swatches exist for SetFavoriteColors.
    if (!FInitialized)
        CreateControls();
    FTransparencyBar->SetAlpha(Value);
}

TColor TKWColorDialogForm::GetFavoriteColors(int Index) const
{
    // Gives clNone for an index outside 0..15 and for any index before CreateControls has run; the
    // setter below ignores the same cases.
    if (Index < 0 || Index > 15 || !FFavorites[size_t(Index)])
        return clNone;
    return FFavorites[size_t(Index)]->GetColor();
}

void TKWColorDialogForm::SetFavoriteColors(int Index, TColor Value)
{
    if (Index >= 0 && Index <= 15 && FFavorites[size_t(Index)])
        FFavorites[size_t(Index)]->SetColor(Value);
}

char16_t TKWColorDialogForm::GetMode() const
{
    // The first checked radio wins; 0 means none is checked or the radios do not exist yet. The
    // radio captioned "B:" in the HSB group gives 'V'.
    const std::pair<TRadioButton*, char16_t> modes[] = {
        { FrbH, u'H' }, { FrbS, u'S' }, { FrbV, u'V' }, { FrbR, u'R' }, { FrbG, u'G' }, { FrbB, u'B' },
    };
    for (auto [radio, mode] : modes)
        if (radio && radio->GetIsChecked())
            return mode;
    return 0;
}

int TKWColorDialogForm::ShowModal()
{
    if (!FInitialized)
        CreateControls();
    // The hex edit is the source of truth: edHexChange is run directly so the square, bars and
    // other edits follow FColor before the form shows.
    FedHex->SetText(ColorToHex(FColor));
    edHexChange(FedHex);
    FColorField->SetOldColor(FColor);
    // The old alpha is the bar's only when alpha is enabled, otherwise opaque.
    FColorField->SetOldAlpha(FEnableAlpha ? FTransparencyBar->GetAlpha() : 255);
    FColorField->SetColor(FColor);
    FColorField->SetAlpha(GetAlpha());
    // Favourites are read from section "Colors", keys Color0 to Color15, with the current swatch
    // colours as defaults; they are written back only when the result is OK.
    if (FIniFile)
        for (int i = 0; i < 16; ++i)
            FFavorites[size_t(i)]->SetColor(
                FIniFile->ReadInteger(u"Colors", u"Color" + decimal(i), FFavorites[size_t(i)]->GetColor()));
    const int result = TForm::ShowModal();
    if (result == fmx::mrOk && FIniFile)
        for (int i = 0; i < 16; ++i)
            FIniFile->WriteInteger(u"Colors", u"Color" + decimal(i), FFavorites[size_t(i)]->GetColor());
    // FColor is read back from the hex edit whatever the result; TKWColorDialog copies it out only
    // on OK.
    FColor = HexToColor(FedHex->GetText());
    return result;
}

bool TKWColorDialogForm::Execute()
{
    SetPopupMode(TPopupMode::pmAuto);
    return ShowModal() == fmx::mrOk;
}

// ---- The colour flow -----------------------------------------------------------------------------

void TKWColorDialogForm::PickerChange(rtl::TObject*)
{
    // Unlike TUpdating, this guard only clears the flag. The square stays attached, but the edit
    // handlers fired by the SetText calls below return early.
    FUpdating = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done { FUpdating };
    TKWColorPickerRect& square = *FColorPickerRect;
    FTransparencyBar->SetColor(square.GetColor());
    FColor = square.GetColor();
    // In H mode the hue comes from the bar, with value 0 at 360 degrees and 255 at 0; value 64
    // gives round(360 - 90.35) = 270. In S and V modes the inverted base value gives the
    // percentage; base 51 gives 80.
    switch (square.GetMode()) {
    case u'H':
        FedH->SetText(decimal(round(360 - 360.0 * FColorBar->GetValue() / 255)));
        FedS->SetText(decimal(round(100.0 * square.GetSaturation())));
        FedV->SetText(decimal(round(100.0 * square.GetBrightness())));
        break;
    case u'S':
        FColorBar->SetHue(square.GetHue());
        FColorBar->SetBrightness(square.GetBrightness());
        FedH->SetText(decimal(round(360.0 * square.GetHue())));
        FedS->SetText(decimal(round(100 - 100.0 * square.GetBaseValue() / 255)));
        FedV->SetText(decimal(round(100.0 * square.GetBrightness())));
        break;
    case u'V':
        FColorBar->SetHue(square.GetHue());
        FColorBar->SetSaturation(square.GetSaturation());
        FedH->SetText(decimal(round(360.0 * square.GetHue())));
        FedS->SetText(decimal(round(100.0 * square.GetSaturation())));
        FedV->SetText(decimal(round(100 - 100.0 * square.GetBaseValue() / 255)));
        break;
    case u'R':
    case u'G':
    // In the RGB modes the square's axes hold channels, so H, S and B are derived from its colour.
    case u'B': {
        const THSV hsv(square.GetColor());
        FColorBar->SetRed(square.GetRed());
        FColorBar->SetGreen(square.GetGreen());
        FColorBar->SetBlue(square.GetBlue());
        FedH->SetText(decimal(round(360.0 * hsv.H)));
        FedS->SetText(decimal(round(100.0 * hsv.S)));
        FedV->SetText(decimal(round(100.0 * hsv.V)));
        break;
    }
    default: break;
    }
    // The RGB edits and the hex edit are always taken from the square, whatever the mode.
    FedR->SetText(decimal(square.GetRed()));
    FedG->SetText(decimal(square.GetGreen()));
    FedB->SetText(decimal(square.GetBlue()));
    FedHex->SetText(ColorToHex(square.GetColor()));
}

void TKWColorDialogForm::ColorBarChange(rtl::TObject*)
{
    // Outside any guard this sets off the square's OnChange, so the edits follow a drag of the
    // bar. Under TUpdating the chain stops at the square.
    FColorPickerRect->SetBaseValue(FColorBar->GetValue());
}

void TKWColorDialogForm::TransparencyBarChange(rtl::TObject*)
{
    // The old/new field's new half shows the bar's colour and alpha.
    FColorField->SetColor(FTransparencyBar->GetColor());
    FColorField->SetAlpha(FTransparencyBar->GetAlpha());
}

void TKWColorDialogForm::ColorFieldColorDropped(rtl::TObject*)
{
    // Dropping the old colour onto the field restores it and its alpha, going through the hex edit
    // like any other change.
    FedHex->SetText(ColorToHex(FColorField->GetOldColor()));
    edHexChange(FedHex);
    SetAlpha(FColorField->GetOldAlpha());
}

// Both controls switch to the new mode, and the colour is then rebuilt from the edits of that
// mode's family.
void TKWColorDialogForm::modeClick(char16_t mode, bool rgb)
{
    FColorPickerRect->SetMode(mode);
    FColorBar->SetMode(mode);
    if (rgb)
        edRGBChange(nullptr);
    else
        edHSVChange(nullptr);
}

void TKWColorDialogForm::edHSVChange(rtl::TObject*)
{
    if (FUpdating)
        return;
    TUpdating updating(*this);
    // The hue text wraps by 360: "450" becomes 90, which gives 0.25. Saturation and brightness are
    // clamped, so "150" gives 1.0.
    const float h = float(dutil::StrToIntDefEx(FedH->GetText(), 0) % 360) / 360;
    const float s = std::clamp(dutil::StrToIntDefEx(FedS->GetText(), 0) / 100.0f, 0.0f, 1.0f);
    const float v = std::clamp(dutil::StrToIntDefEx(FedV->GetText(), 0) / 100.0f, 0.0f, 1.0f);
    // The RGB values come from the square's current colour, not from the R, G and B edits; they
    // drive the bar in the RGB modes.
    const TRGB rgb(FColorPickerRect->GetColor());
    const char16_t mode = FColorPickerRect->GetMode();
    switch (mode) {
    // The bar is inverted, with the maximum at the top: h = 0.25 gives 255 - round(63.75) = 191.
    case u'H': FColorBar->SetValue(uint8_t(255 - round(255.0 * h))); break;
    case u'S': FColorBar->SetValue(uint8_t(255 - round(255.0 * s))); break;
    case u'V': FColorBar->SetValue(uint8_t(255 - round(255.0 * v))); break;
    case u'R': FColorBar->SetValue(uint8_t(255 - rgb.R)); break;
    case u'G': FColorBar->SetValue(uint8_t(255 - rgb.G)); break;
    case u'B': FColorBar->SetValue(uint8_t(255 - rgb.B)); break;
    default: break;
    }
    FColorBar->SetHue(h);
    FColorBar->SetSaturation(s);
    FColorBar->SetBrightness(v);
    FColorBar->SetRed(rgb.R);
    FColorBar->SetGreen(rgb.G);
    FColorBar->SetBlue(rgb.B);
    FTransparencyBar->SetColor(dutil::HSVToRGB(THSV(h, s, v)));
    // HSV modes place the square's point from h, s and v; RGB modes place it from the current
    // colour.
    if (mode == u'H' || mode == u'S' || mode == u'V')
        FColorPickerRect->SetColorHSV(THSV(h, s, v), mode);
    else
        FColorPickerRect->SetColorRGB(rgb.Color(), mode);
    // The HSV edits are left as typed; only the RGB and hex edits are rewritten.
    FedR->SetText(decimal(FColorPickerRect->GetRed()));
    FedG->SetText(decimal(FColorPickerRect->GetGreen()));
    FedB->SetText(decimal(FColorPickerRect->GetBlue()));
    FedHex->SetText(ColorToHex(FColorPickerRect->GetColor()));
}

// The flags let the caller leave alone the edits the change came from, so text still being typed
// is not replaced.
void TKWColorDialogForm::applyRGB(TColor color, bool setRGBEdits, bool setHexEdit)
{
    const TRGB rgb(color);
    const THSV hsv(color);
    const char16_t mode = FColorPickerRect->GetMode();
    switch (mode) {
    // Same inversion as in edHSVChange: hsv.S = 0.5 gives 255 - round(127.5) = 127.
    case u'H': FColorBar->SetValue(uint8_t(255 - round(255.0 * hsv.H))); break;
    case u'S': FColorBar->SetValue(uint8_t(255 - round(255.0 * hsv.S))); break;
    case u'V': FColorBar->SetValue(uint8_t(255 - round(255.0 * hsv.V))); break;
    case u'R': FColorBar->SetValue(uint8_t(255 - rgb.R)); break;
    case u'G': FColorBar->SetValue(uint8_t(255 - rgb.G)); break;
    case u'B': FColorBar->SetValue(uint8_t(255 - rgb.B)); break;
    default: break;
    }
    FColorBar->SetHue(hsv.H);
    FColorBar->SetSaturation(hsv.S);
    FColorBar->SetBrightness(hsv.V);
    FColorBar->SetRed(rgb.R);
    FColorBar->SetGreen(rgb.G);
    FColorBar->SetBlue(rgb.B);
    FTransparencyBar->SetColor(color);
    if (mode == u'H' || mode == u'S' || mode == u'V')
        FColorPickerRect->SetColorHSV(hsv, mode);
    else
        FColorPickerRect->SetColorRGB(color, mode);
    FedH->SetText(decimal(round(360.0 * hsv.H)));
    FedS->SetText(decimal(round(100.0 * hsv.S)));
    FedV->SetText(decimal(round(100.0 * hsv.V)));
    if (setRGBEdits) {
        FedR->SetText(decimal(rgb.R));
        FedG->SetText(decimal(rgb.G));
        FedB->SetText(decimal(rgb.B));
    }
    if (setHexEdit)
        FedHex->SetText(ColorToHex(color));
}

void TKWColorDialogForm::edRGBChange(rtl::TObject*)
{
    if (FUpdating)
        return;
    TUpdating updating(*this);
    // Each channel is clamped to 0..255 before the colour is packed; the hex edit is updated, but
    // the RGB edits are not.
    auto channel = [](TEdit* edit) { return int(std::clamp<int64_t>(dutil::StrToIntEx(edit->GetText()), 0, 255)); };
    const int r = channel(FedR), g = channel(FedG), b = channel(FedB);
    applyRGB(TRGB(uint8_t(r), uint8_t(g), uint8_t(b)).Color(), false, true);
}

void TKWColorDialogForm::edHexChange(rtl::TObject*)
{
    if (FUpdating)
        return;
    TUpdating updating(*this);
    // Every control except the hex edit follows the parsed colour.
    applyRGB(HexToColor(FedHex->GetText()), true, false);
}

void TKWColorDialogForm::edRGBExit(rtl::TObject* Sender)
{
    // On leaving an RGB edit, text that is not a number becomes 0 and values are clamped, so "300"
    // becomes "255".
    if (auto* edit = dynamic_cast<TEdit*>(Sender))
        edit->SetText(decimal(int(std::clamp<int64_t>(dutil::StrToIntDefEx(edit->GetText(), 0), 0, 255))));
}

void TKWColorDialogForm::FavoriteClick(rtl::TObject* Sender)
{
    auto* swatch = dynamic_cast<TColorField*>(Sender);
    if (!swatch)
        return;
    FedHex->SetText(ColorToHex(swatch->GetColor()));
    edHexChange(FedHex);
    SetAlpha(swatch->GetAlpha());
    // Remembers the clicked swatch, so the next "Add to Custom Colors" overwrites it.
    const auto it = std::find(FFavorites.begin(), FFavorites.end(), swatch);
    if (it != FFavorites.end())
        FFavoriteIndex = int(it - FFavorites.begin());
}

void TKWColorDialogForm::btnFavoritesClick(rtl::TObject*)
{
    // Overwrites the current swatch with the hex colour and the bar's alpha, then moves on
    // cyclically, from 15 back to 0.
    TColorField* swatch = FFavorites[size_t(FFavoriteIndex)];
    swatch->SetColor(HexToColor(FedHex->GetText()));
    swatch->SetAlpha(FTransparencyBar->GetAlpha());
    FFavoriteIndex = (FFavoriteIndex + 1) % 16;
}

// ---- TKWColorDialog -------------------------------------------------------------------------------

TKWColorDialog::TKWColorDialog(rtl::TComponent* AOwner) : TComponent(AOwner), FCaption(rsColorPicker)
{
    // clNone marks a slot as unset; Execute copies only the slots that are set into the form.
    FFavoriteColors.fill(clNone);
}

TColor TKWColorDialog::GetFavoriteColors(int Index) const
{
    return Index >= 0 && Index <= 15 ? FFavoriteColors[size_t(Index)] : clNone;
}

void TKWColorDialog::SetFavoriteColors(int Index, TColor Value)
{
    if (Index >= 0 && Index <= 15)
        FFavoriteColors[size_t(Index)] = Value;
}

bool TKWColorDialog::Execute()
{
    // A fresh form, owned by the dialog, is made for each call and freed on both the normal and
    // the exception path.
    auto* form = rtl::New<TKWColorDialogForm>(this);
    try {
        form->SetEnableAlpha(FEnableAlpha);
        form->SetColor(FColor);
        // SetAlpha builds the controls, after EnableAlpha has been set so the layout knows about
        // the bar, and before the favourites, which need swatches to hold them.
        form->SetAlpha(FAlpha);
        form->SetCaption(FCaption);
        form->SetPopupMode(TPopupMode::pmAuto);
        form->SetIniFile(FIniFile);
        for (int i = 0; i < 16; ++i)
            if (FFavoriteColors[size_t(i)] != clNone)
                form->SetFavoriteColors(i, FFavoriteColors[size_t(i)]);
        const bool ok = form->ShowModal() == fmx::mrOk;
        // Properties come back only on OK; a cancel leaves the dialog unchanged.
        if (ok) {
            FColor = form->GetColor();
            FAlpha = form->GetAlpha();
            FCaption = form->GetCaption();
            FEnableAlpha = form->GetEnableAlpha();
        }
        rtl::Free(form);
        return ok;
    } catch (...) {
        rtl::Free(form);
        throw;
    }
}

// ---- The colour chooser behind ChooseColor ----------------------------------------------------

namespace {

class TKWColorChooser final : public IColorChooser {
public:
    bool ChooseColor(TColor& Color) override
    {
        // A temporary dialog with no owner, freed on every path; Color changes only on OK.
        auto* dialog = rtl::New<TKWColorDialog>(nullptr);
        try {
            dialog->SetColor(Color);
            const bool ok = dialog->Execute();
            if (ok)
                Color = dialog->GetColor();
            rtl::Free(dialog);
            return ok;
        } catch (...) {
            rtl::Free(dialog);
            throw;
        }
    }
};

// One chooser object; the chooser it replaces is kept so unregistering can put it back.
TKWColorChooser colorChooser;
IColorChooser* previousChooser = nullptr;

}

void TKWColorDialog::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TKWColorDialog>);
    // Exposes the dialog's properties to the class registry, with defaults of off for EnableAlpha
    // and 255 for Alpha.
    builder.Boolean(u"EnableAlpha", &TKWColorDialog::GetEnableAlpha, &TKWColorDialog::SetEnableAlpha).Default(0);
    builder.Integer(u"Color", &TKWColorDialog::GetColor, &TKWColorDialog::SetColor, &vlmac::TypeInfoColor());
    builder.Text(u"Caption", &TKWColorDialog::GetCaption, &TKWColorDialog::SetCaption);
    builder.Integer(u"Alpha", &TKWColorDialog::GetAlpha, &TKWColorDialog::SetAlpha).Default(255);
}

void RegisterKWColorDialog()
{
    // Installs this chooser and remembers the previous one; UnregisterKWColorDialog undoes both
    // steps in reverse order.
    previousChooser = SetColorChooser(&colorChooser);
    rtl::RegisterClass(TKWColorDialog::StaticClassType());
}

void UnregisterKWColorDialog()
{
    rtl::UnRegisterClass(TKWColorDialog::StaticClassType());
    SetColorChooser(previousChooser);
    previousChooser = nullptr;
}

}
