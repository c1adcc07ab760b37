// The library's own message form, laid out in dialog units, and the icons its styles
// show.
#include "platform/fmx/Application.h"
#include "platform/fmx/Consts.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/Dialogs.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vlmac {

namespace {

// Builds the library's own message form and draws the four icons it can show. CreateMessageDialog
// measures the form's font to get dialog units, sizes the buttons and the wrapped text, places the
// icon, the label and a centred row of buttons, and frees the form again if any step throws. The
// icons are TMessageIcon controls that RegisterMessageIconStyles registers under the first four
// names of kIconStyles. A style is used only when the active style can find it by name. Button
// widths are kept in a table shared by every call for the rest of the run. kIconStyles is indexed
// by TMsgDlgType's value, so its order must follow the enum.
constexpr const char16_t* kIconStyles[] = {
    u"iconwarning",       // mtWarning
    u"iconerror",         // mtError
    u"iconinformation",   // mtInformation
    u"iconconfirmation",  // mtConfirmation
    nullptr,              // mtCustom
};
// Five entries, the same count as Captions, so both tables can be indexed by the same dialog type.
static_assert(std::size(kIconStyles) == 5);

// The icon's side in its drawing units and, on the form, in pixels; the icon's paint code scales
// from this size.
constexpr float kIconSize = 64;

// Button widths measured once per run: a width, once known, stays even when the font
// changes later.
std::array<float, fmx::kMsgDlgBtnCount> buttonWidths {};

bool styleExists(rtl::StringView name)
{
    // True when the active style holds a resource of that name; CreateMessageDialog checks
    // "messagestyle" and each icon name with it.
    return ApplicationHelper::GetActiveStyle()->FindStyleResource(name) != nullptr;
}

// The text's size on the canvas as one line, or wrapped at the rectangle's width.
rtl::TRectF measure(fmx::TCanvas& canvas, rtl::TRectF rect, rtl::StringView text, bool wordWrap)
{
    // The scene scope wraps the measurement; MeasureText works on the local copy of rect, and that
    // copy is what the function returns.
    TCanvasSceneScope scene(canvas);
    TCanvasCHelper::MeasureText(canvas, rect, text, wordWrap);
    return rect;
}

// The canvas's VCL font for the scope.
class TCanvasFontScope {
public:
    // Saves the canvas's font into FSaved before installing the given one, so the destructor can
    // put the old font back even when measuring throws.
    TCanvasFontScope(fmx::TCanvas& canvas, TFont* font) : FCanvas(canvas)
    {
        FSaved.Assign(&TCanvasCHelper::Font(canvas));
        TCanvasCHelper::Font(canvas).Assign(font);
    }
    ~TCanvasFontScope() { TCanvasCHelper::Font(FCanvas).Assign(&FSaved); }
    TCanvasFontScope(const TCanvasFontScope&) = delete;
    TCanvasFontScope& operator=(const TCanvasFontScope&) = delete;

private:
    fmx::TCanvas& FCanvas;
    TFont FSaved;
};

// A button that does nothing when clicked (Help).
struct THelpClick {
    // Does nothing; it exists so that Help has an OnClick handler, because its modal result mrNone
    // does not close the form.
    void Click(rtl::TObject*) { }
};
// One object shared as the target of every Help button's event, so it has to outlive every form.
THelpClick helpClick;

// ---- The icons ---------------------------------------------------------------------------

enum class TIconKind : uint8_t { Warning, Error, Information, Confirmation };

// A 64 x 64 picture drawn with shapes: a yellow triangle with "!", a red disc with a
// white cross, a blue disc with "i", a green disc with "?".
class TMessageIcon : public fmx::TControl {
public:
    // The style name is the same one the style is registered under, so a style lookup finds this
    // control.
    TMessageIcon(TIconKind kind, const char16_t* name) : TControl(nullptr), FKind(kind) { SetStyleName(name); }

protected:
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        // Scales the 64-unit drawing to the smaller side: for 64 x 64, s is 1; for 128 x 96, s is
        // 96 / 64 = 1.5, so the drawing stays square and fits.
        const float s = std::min(PlatformGetWidth(), PlatformGetHeight()) / kIconSize;
        // Converts a point given in 64-unit drawing coordinates to canvas coordinates.
        auto at = [s](float x, float y) { return fmx::TPointF { x * s, y * s }; };
        canvas->Fill().Kind = fmx::TBrushKind::Solid;
        canvas->Stroke().Kind = fmx::TBrushKind::Solid;
        canvas->Stroke().Cap = fmx::TStrokeCap::Round;
        canvas->Stroke().Join = fmx::TStrokeJoin::Round;
        const fmx::TAlphaColor ink = 0xFFFFFFFF;
        // Each case sets its own fill, stroke colour and stroke thickness, and each thickness is
        // multiplied by s so the lines scale with the icon.
        switch (FKind) {
        case TIconKind::Warning:
            canvas->Fill().Color = 0xFFF6C21C;
            canvas->Stroke().Color = 0xFFB8860B;
            canvas->Stroke().Thickness = 2 * s;
            canvas->FillPolygon({ at(32, 4), at(61, 58), at(3, 58) });
            canvas->DrawPolygon({ at(32, 4), at(61, 58), at(3, 58) });
            canvas->Fill().Color = 0xFF202020;
            canvas->FillRect({ 29 * s, 20 * s, 35 * s, 44 * s }, 3 * s, 3 * s, fmx::AllCorners);
            canvas->FillEllipse({ 28.5f * s, 47 * s, 35.5f * s, 54 * s });
            break;
        case TIconKind::Error:
            canvas->Fill().Color = 0xFFD62C2C;
            canvas->FillEllipse({ 2 * s, 2 * s, 62 * s, 62 * s });
            canvas->Stroke().Color = ink;
            canvas->Stroke().Thickness = 7 * s;
            canvas->DrawLine(at(20, 20), at(44, 44));
            canvas->DrawLine(at(44, 20), at(20, 44));
            break;
        case TIconKind::Information:
            canvas->Fill().Color = 0xFF2F6FD0;
            canvas->FillEllipse({ 2 * s, 2 * s, 62 * s, 62 * s });
            canvas->Fill().Color = ink;
            canvas->FillEllipse({ 28 * s, 12 * s, 36 * s, 20 * s });
            canvas->FillRect({ 28.5f * s, 25 * s, 35.5f * s, 51 * s }, 2 * s, 2 * s, fmx::AllCorners);
            break;
        case TIconKind::Confirmation:
            canvas->Fill().Color = 0xFF2E9E5B;
            canvas->FillEllipse({ 2 * s, 2 * s, 62 * s, 62 * s });
            canvas->Stroke().Color = ink;
            canvas->Stroke().Thickness = 6 * s;
            canvas->DrawPolyline({ at(22, 24), at(24, 17), at(32, 13), at(40, 17), at(42, 24), at(38, 30),
                at(32, 34), at(32, 40) });
            canvas->Fill().Color = ink;
            canvas->FillEllipse({ 28.5f * s, 45 * s, 35.5f * s, 52 * s });
            break;
        }
    }

private:
    TIconKind FKind;
};

// Each factory returns a new icon; the kind and the style name always belong together.
fmx::TControl* makeWarningIcon() { return new TMessageIcon(TIconKind::Warning, u"iconwarning"); }
fmx::TControl* makeErrorIcon() { return new TMessageIcon(TIconKind::Error, u"iconerror"); }
fmx::TControl* makeInformationIcon() { return new TMessageIcon(TIconKind::Information, u"iconinformation"); }
fmx::TControl* makeConfirmationIcon() { return new TMessageIcon(TIconKind::Confirmation, u"iconconfirmation"); }

}

void RegisterMessageIconStyles(bool Register)
{
    // Same order as the first four kIconStyles entries; the fifth entry (mtCustom, null) is never
    // registered.
    const fmx::TStyleFactory factories[] = { makeWarningIcon, makeErrorIcon, makeInformationIcon, makeConfirmationIcon };
    for (size_t i = 0; i < std::size(factories); ++i) {
        if (Register)
            fmx::TStyleManager::RegisterStyle(kIconStyles[i], factories[i]);
        else
            fmx::TStyleManager::UnregisterStyle(kIconStyles[i]);
    }
}

rtl::TPointF GetAveCharSize(fmx::TCanvas& Canvas)
{
    rtl::String letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += c;
    const rtl::TRectF r = measure(Canvas, {}, letters, false);
    // The mean width of the 52 letters, not rounded, and the height of one line of them.
    return { r.Width() / 52, r.Height() };
}

TForm* CreateMessageDialog(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // With neither OK nor Yes the default is Retry, even when Retry is not one of the buttons, and
    // then no button becomes the default.
    TMsgDlgBtn defaultButton = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbRetry;
    return CreateMessageDialog(Msg, DlgType, Buttons, defaultButton);
}

TForm* CreateMessageDialog(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
    TMsgDlgBtn DefaultButton)
{
    // Created with TCreateNew, so the form has no designed content; everything on it is added
    // below.
    auto* form = rtl::New<TMessageForm>(&fmx::Application(), fmx::TCreateNew {});
    // From here on, any exception frees the half-built form and is thrown again, so the caller
    // never receives a partial form.
    try {
        // If the style has a background for message forms, it fills the whole form, and the form
        // is made transparent so that background shows instead of the form's own.
        if (styleExists(u"messagestyle")) {
            auto* background = rtl::New<fmx::TStyledControl>(form);
            background->SetStyleLookup(u"messagestyle");
            background->SetAlign(fmx::TAlignLayout::Contents);
            background->SetParent(form);
            form->SetTransparency(true);
        }
        form->SetBorderStyle(TFormBorderStyle::bsSingle);
        form->SetBorderIcons(fmx::biSystemMenu);
        form->SetPosition(TPosition::poDesigned);

        fmx::TCanvas& canvas = fmx::TCanvasManager::MeasureCanvas();
        rtl::TPointF units;
        {
            // Dialog units are taken from the form's font; the scope puts the measure canvas's
            // font back before the margins are computed.
            TCanvasFontScope font(canvas, form->GetFont());
            units = GetAveCharSize(canvas);
        }
        // X is a quarter of the average letter width, Y an eighth of the line height. With units
        // {6, 16}: margins are 12 and 16, spacings 15 and 20, buttons at least 75 x 28, with 6
        // between them.
        const float horzMargin = 8 * units.X / 4;
        const float vertMargin = 8 * units.Y / 8;
        const float horzSpacing = 10 * units.X / 4;
        const float vertSpacing = 10 * units.Y / 8;
        float buttonWidth = 50 * units.X / 4;
        const float buttonHeight = 14 * units.Y / 8;
        const float buttonSpacing = 4 * units.X / 4;

        // One pass counts the chosen buttons and widens buttonWidth to the widest caption, so
        // every button ends up the same width.
        int buttonCount = 0;
        {
            TCanvasFontScope font(canvas, form->GetFont());
            for (int b = 0; b < fmx::kMsgDlgBtnCount; ++b) {
                if (!Buttons.Contains(TMsgDlgBtn(b)))
                    continue;
                ++buttonCount;
                // Zero means not yet measured; the caption with 8 pixels added is stored and is
                // used again on later calls.
                if (buttonWidths[b] == 0)
                    buttonWidths[b] = measure(canvas, {}, ButtonCaptions[b]->Get(), false).Width() + 8;
                buttonWidth = std::max(buttonWidth, buttonWidths[b]);
            }
        }

        // The text is translated before it is measured, so the layout fits what the label shows.
        const rtl::String text = fmx::Translate(Msg);
        auto* message = rtl::New<TLabel>(form);
        form->Message = message;
        message->SetName(u"Message");
        message->SetParent(form);
        message->SetWordWrap(true);
        message->SetText(text);
        rtl::TRectF textRect;
        // An empty text leaves textRect all zero: the text then takes only the 9 pixels added
        // below, and the label has a width of 4.
        if (!text.empty()) {
            TCanvasFontScope font(canvas, message->GetFont());
            // Wraps at half the work area's width, divided as integers: 1441 gives 720.
            textRect = measure(canvas, { 0, 0, float(TScreenHelper::WorkAreaWidth() / 2), 0 }, text, true);
        }
        // With a text 200 wide: 209, and with an icon 209 + 64 + 15 = 288.
        float iconTextWidth = textRect.Right + 9;
        // From here on textRect.Right is the label's width less 3, which is used to offset the
        // label and to size it.
        textRect.Right += 1;
        float iconTextHeight = textRect.Bottom;
        const char16_t* iconStyle = kIconStyles[size_t(DlgType)];
        // mtCustom has no name and never gets an icon; the other types get one only when the
        // active style provides it.
        const bool hasIcon = iconStyle && styleExists(iconStyle);
        if (hasIcon) {
            iconTextWidth += kIconSize + horzSpacing;
            iconTextHeight = std::max(iconTextHeight, kIconSize);
        }
        // The label ends at the right edge of the icon-and-text block: for 288 and Right 201, left
        // = 288 - 201 + 12 = 99.
        message->SetBounds(iconTextWidth - textRect.Right + horzMargin, vertMargin, textRect.Right + 3,
            textRect.Bottom);

        // Three buttons 75 wide: 3 * 75 + 2 * 6 = 237; with no buttons the row takes no width.
        const float buttonGroupWidth
            = buttonCount ? buttonWidth * buttonCount + buttonSpacing * (buttonCount - 1) : 0.0f;
        // The wider of the icon-and-text block and the button row, plus both margins: max(288,
        // 237) + 24 = 312.
        form->SetClientWidth(int(rtl::Round(std::max(iconTextWidth, buttonGroupWidth) + 2 * horzMargin)));
        form->SetClientHeight(int(rtl::Round(iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin)));
        const int workWidth = TScreenHelper::WorkAreaWidth(), workHeight = TScreenHelper::WorkAreaHeight();
        // Centres the whole form, frame included, on the work area; MessageDlg overrides this with
        // poScreenCenter.
        form->SetLeft(int(rtl::Round(workWidth / 2.0 - form->GetWidth() / 2)));
        form->SetTop(int(rtl::Round(workHeight / 2.0 - form->GetHeight() / 2)));

        // mtCustom's Captions entry is null, so the application title is used instead and the null
        // entry is never read.
        form->SetCaption(DlgType == mtCustom ? fmx::Application().GetTitle() : Captions[size_t(DlgType)]->Get());

        if (hasIcon) {
            auto* image = rtl::New<fmx::TStyledControl>(form);
            image->SetName(u"Image");
            image->SetStyleLookup(iconStyle);
            image->SetParent(form);
            image->PlatformSetBounds(horzMargin, vertMargin, kIconSize, kIconSize);
        }

        // Falls back to OK even when OK is not a button; then no button is the cancel button.
        const TMsgDlgBtn cancelButton = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
        // Centres the button row: (312 - 237) / 2 = 37.5.
        float x = (form->GetClientWidth() - buttonGroupWidth) / 2;
        for (int b = 0; b < fmx::kMsgDlgBtnCount; ++b) {
            if (!Buttons.Contains(TMsgDlgBtn(b)))
                continue;
            auto* button = rtl::New<TButton>(form);
            button->SetName(ButtonNames[b]);
            button->SetParent(form);
            // The caption shows without its first "&"; the name comes from ButtonNames and the
            // result from ModalResults, all three indexed by b.
            button->SetText(StripFirstAmpersand(ButtonCaptions[b]->Get()));
            button->SetModalResult(ModalResults[b]);
            // The default button also gets the keyboard focus when the form opens.
            if (TMsgDlgBtn(b) == DefaultButton) {
                button->SetDefault(true);
                form->SetActiveControl(button);
            }
            if (TMsgDlgBtn(b) == cancelButton)
                button->SetCancel(true);
            // Buttons go under the icon-and-text block: with a 64-high block, top = 64 + 16 + 20 =
            // 100, which leaves the bottom margin below them.
            button->SetBounds(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
            x += buttonWidth + buttonSpacing;
            if (TMsgDlgBtn(b) == mbHelp)
                button->SetOnClick(rtl::TNotifyEvent(&helpClick, &THelpClick::Click));
        }
    } catch (...) {
        // Freeing the form also frees the controls it owns, which were all created with the form
        // as their owner.
        rtl::Free(form);
        throw;
    }
    return form;
}

}
