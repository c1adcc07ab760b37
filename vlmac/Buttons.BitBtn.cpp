/*
 * Implements the bitmap button: a table indexed by kind gives each stock kind its caption resource
 * and modal result, and KindIsDefault and KindIsCancel give its default and cancel roles. Setting
 * a stock kind copies these values, the stock glyph and a glyph count of two onto the button.
 * GetKind drops back to bkCustom once any of them is changed afterwards. Painting runs the base
 * paint and then AfterPaint, which hands the glyph, caption, layout, margin, spacing and state to
 * FGlyph->Draw. Dispatch reroutes a few messages to keep the picture current.
 */
#include "vlmac/Buttons.h"

#include "platform/fmx/Forms.h"
#include "vlmac/Consts.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Themes.h"
#include "vlmac/WinInternal.ListBox_TList.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <array>

namespace vlmac {

namespace {

// CreateParams ORs this into the window style, so the button is owner-drawn; Dispatch swallows
// CN_DRAWITEM because AfterPaint does the drawing.
constexpr DWORD BS_OWNERDRAW = 0xB;

// The stock kinds: caption, modal result, default and cancel role.
struct TKindEntry {
    const rtl::TResourceString* Caption;
    TModalResult ModalResult;
};

// Indexed by the kind's ordinal, so the row order must follow TBitBtnKind; bkHelp and bkClose
// carry modal result 0, and the function-local static is built once, on first use.
const std::array<TKindEntry, 11>& kindTable()
{
    static const std::array<TKindEntry, 11> table { {
        { nullptr, 0 },                                 // bkCustom
        { &SOKButton, fmx::mrOk },                      // bkOK
        { &SCancelButton, fmx::mrCancel },              // bkCancel
        { &SHelpButton, 0 },                            // bkHelp
        { &SYesButton, fmx::mrYes },                    // bkYes
        { &SNoButton, fmx::mrNo },                      // bkNo
        { &SCloseButton, 0 },                           // bkClose
        { &SAbortButton, fmx::mrAbort },                // bkAbort
        { &SRetryButton, fmx::mrRetry },                // bkRetry
        { &SIgnoreButton, fmx::mrIgnore },              // bkIgnore
        { &SAllButton, fmx::mrAll },                    // bkAll
    } };
    return table;
}

// The caption's word wrapping as a DrawText flag, by WordWrap.
constexpr UINT WrapFlags[2] = { 0, DT_WORDBREAK };

}

rtl::String KindCaption(TBitBtnKind Kind)
{
    // No range check: Kind must be a declared enumerator; bkCustom has a null caption and yields
    // an empty string.
    const rtl::TResourceString* caption = kindTable()[size_t(Kind)].Caption;
    return caption ? caption->Get() : rtl::String();
}

TModalResult KindModalResult(TBitBtnKind Kind)
{
    return kindTable()[size_t(Kind)].ModalResult;
}

// Only OK and Yes take the default role, and only Cancel and No (below) take the cancel role;
// GetKind compares against these.
bool KindIsDefault(TBitBtnKind Kind)
{
    return Kind == TBitBtnKind::bkOK || Kind == TBitBtnKind::bkYes;
}

bool KindIsCancel(TBitBtnKind Kind)
{
    return Kind == TBitBtnKind::bkCancel || Kind == TBitBtnKind::bkNo;
}

// ---- TBitBtn -----------------------------------------------------------------------------------

TBitBtn::TBitBtn(rtl::TComponent* AOwner) : TGlyphButton(AOwner)
{
    // Any change to the glyph's original bitmap reaches GlyphChanged, which repaints the button.
    FGlyph->OnChange = rtl::TNotifyEvent(this, &TBitBtn::GlyphChanged);
    FControlStyle |= csReflector | csPaintBlackOpaqueOnGlass;
    SetDoubleBuffered(true);
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::GlyphChanged(rtl::TObject*)
{
    Invalidate();
}

TControlActionLink* TBitBtn::CreateActionLink()
{
    return new TBitBtnActionLink(this);
}

void TBitBtn::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    TGlyphButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    auto* link = GlyphActionLink();
    if (!action || !link)
        return;
    // The link refuses the action's index when CheckDefaults is set and the glyph is a non-empty
    // picture of the user's; otherwise the action's image fills the glyph only if the glyph is
    // still empty.
    if (link->TakeActionImageIndex(*action, CheckDefaults))
        link->CopyImageIntoEmptyGlyph(*action);
}

void TBitBtn::ApplyStyle()
{
    TGlyphButton::ApplyStyle();
    // The caption is drawn over the style, beside the glyph.
    if (auto* text = dynamic_cast<fmx::TControl*>(FindStyleResource(u"text")))
        text->PlatformSetVisible(false);
}

void TBitBtn::CreateHandle()
{
    TGlyphButton::CreateHandle();
    // Renders and caches the up or disabled image in the shared glyph list before the first paint
    // asks for it.
    FGlyph->StateImageIndex(GetEnabled() ? TButtonState::bsUp : TButtonState::bsDisabled);
}

void TBitBtn::CreateParams(TCreateParams& Params)
{
    TGlyphButton::CreateParams(Params);
    Params.Style |= BS_OWNERDRAW;
}

void TBitBtn::PlatformPaint()
{
    TGlyphButton::PlatformPaint();
    AfterPaint();
}

void TBitBtn::AfterPaint()
{
    fmx::TCanvas* canvas = PaintCanvas();
    if (!FGlyph || !canvas)
        return;
    TCanvasSceneScope scene(*canvas);
    TCanvasCHelper::SetFont(*canvas, GetFont());
    rtl::TRect r = GetClientRect();
    // A disabled button draws its glyph's disabled image and a disabled caption.
    const TButtonState state = GetEnabled() ? GetButtonState() : TButtonState::bsDisabled;
    // A pressed button's picture shifts one pixel right and down, e.g. client 0,0,75,25 becomes
    // 1,1,76,26.
    if (state == TButtonState::bsDown) {
        r.Left += 1;
        r.Right += 1;
        r.Top += 1;
        r.Bottom += 1;
    }
    // The one-element WrapFlags table turns the WordWrap bool into 0 or DT_WORDBREAK, added to the
    // bidi flags used for measuring and drawing.
    FGlyph->Draw(*canvas, r, { 0, 0 }, GetText(), FLayout, FMargin, FSpacing, state, true,
        DrawTextBiDiModeFlags(0) | WrapFlags[GetWordWrap()]);
}

void TBitBtn::Click()
{
    // A Close button closes its parent form instead of clicking; with no parent form it falls
    // through to the ordinary click.
    if (FKind == TBitBtnKind::bkClose)
        if (fmx::TCustomForm* form = GetParentForm(this, true)) {
            form->Close();
            return;
        }
    TGlyphButton::Click();
}

void TBitBtn::SetFocusLook(bool Value)
{
    if (Value == IsFocused)
        return;
    IsFocused = Value;
    Refresh();
}

void TBitBtn::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
        // A double click is a second press.
        Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam);
        return;
    case CM_ENABLEDCHANGED:
        TGlyphButton::Dispatch(Message);
        Invalidate();
        return;
    case CM_FONTCHANGED:
        // A font change skips TGlyphButton's handler and goes straight to TWinControl before
        // repainting.
        TWinControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_MOUSEENTER:
        TGlyphButton::Dispatch(Message);
        // Hover is tracked only with themes on, and never at design time; the flag makes repeated
        // enter and leave messages repaint once.
        if (ThemeServices().ThemesEnabled() && !FMouseInControl && !(ComponentState() & rtl::csDesigning)) {
            FMouseInControl = true;
            Repaint();
        }
        return;
    case CM_MOUSELEAVE:
        TGlyphButton::Dispatch(Message);
        if (ThemeServices().ThemesEnabled() && FMouseInControl) {
            FMouseInControl = false;
            Repaint();
        }
        return;
    case CN_DRAWITEM:
        return;
    case CN_MEASUREITEM:
        // The owner-draw item is measured as the whole control.
        if (auto* item = TWMMeasureItem(Message).MeasureItemStruct()) {
            item->itemWidth = UINT(GetWidth());
            item->itemHeight = UINT(GetHeight());
        }
        return;
    default:
        TGlyphButton::Dispatch(Message);
        return;
    }
}

void TBitBtn::SetGlyph(TBitmap* Value)
{
    FGlyph->AssignGlyph(Value);
    // Marks the glyph as the user's, so the next GetKind reports bkCustom.
    FModifiedGlyph = true;
    Invalidate();
}

TBitBtnKind TBitBtn::GetKind()
{
    // Reading the kind can change it: e.g. bkOK followed by SetModalResult(mrCancel) makes this
    // return bkCustom from then on, even if mrOk is set again.
    if (FKind != TBitBtnKind::bkCustom
        && (GetDefault() != KindIsDefault(FKind) || GetCancel() != KindIsCancel(FKind)
            || GetModalResult() != KindModalResult(FKind) || FModifiedGlyph))
        FKind = TBitBtnKind::bkCustom;
    return FKind;
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    if (Value == FKind)
        return;
    // Choosing bkCustom keeps the current caption, roles, modal result and glyph.
    if (Value != TBitBtnKind::bkCustom) {
        SetDefault(KindIsDefault(Value));
        SetCancel(KindIsCancel(Value));
        // A caption read from the form before the kind stays.
        if (!(ComponentState() & rtl::csLoading) || GetText().empty())
            SetText(KindCaption(Value));
        SetModalResult(KindModalResult(Value));
        FGlyph->AssignGlyph(KindGlyph(Value));
        // Stock glyphs hold two images side by side; FModifiedGlyph is cleared afterwards because
        // the glyph was assigned through FGlyph, not SetGlyph.
        SetNumGlyphs(2);
        FModifiedGlyph = false;
    }
    FKind = Value;
    Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Invalidate();
}

bool TBitBtn::KindIsCustom()
{
    // Stored test for Glyph, Cancel, Default and ModalResult: these are written only for a custom
    // button whose glyph is not its action's image.
    if (GetKind() != TBitBtnKind::bkCustom)
        return false;
    auto* link = GlyphActionLink();
    return !(link && link->GlyphIsActionImage());
}

bool TBitBtn::CaptionIsStored()
{
    // For bkCustom the stock caption is empty, so any non-empty caption is stored.
    return GetText() != KindCaption(FKind);
}

// ---- TBitBtnActionLink -------------------------------------------------------------------------

TBitBtnActionLink::TBitBtnActionLink(rtl::TObject* AClient)
    : TGlyphButtonActionLink(AClient), FClient(dynamic_cast<TBitBtn*>(AClient))
{
    // A null client is accepted; any client that is not a TBitBtn throws.
    if (AClient && !FClient)
        throw rtl::EInvalidCast(u"Invalid class typecast");
}

}
