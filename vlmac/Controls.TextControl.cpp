// The text control: a custom control whose text is shown by its style's "text" element
// with the platform's text settings.
#include "vlmac/Controls.h"

#include "platform/fmx/Consts.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ActnList.h"

#include <cmath>

namespace vlmac {

namespace {

// Assigning a fresh, ownerless TTextSettings returns every field of the target to that class's
// defaults.
void resetSettings(fmx::TTextSettings& settings)
{
    fmx::TTextSettings blank(nullptr);
    settings.Assign(&blank);
}

// A factory with no parameters, in the form RegisterStyle takes, building the style with a black
// foreground.
fmx::TControl* makeBlackTextControlStyle()
{
    return MakeTextControlStyle(fmx::TAlphaColors::Black);
}

}

// Builds an ownerless root named "textcontrolstyle" that ignores hit tests. Its children, owned by
// the root, are a "text" TText filling it and a "foreground" brush holding the given colour.
// ApplyStyle finds both of them by these names.
fmx::TControl* MakeTextControlStyle(fmx::TAlphaColor Foreground)
{
    auto* style = new fmx::TControl(nullptr);
    style->SetStyleName(u"textcontrolstyle");
    style->SetHitTest(false);
    auto* text = new fmx::TText(style);
    text->SetStyleName(u"text");
    text->SetParent(style);
    text->SetAlign(fmx::TAlignLayout::Client);
    auto* foreground = new fmx::TBrushObject(style);
    foreground->SetStyleName(u"foreground");
    foreground->Brush().Color = Foreground;
    foreground->SetParent(style);
    return style;
}

// true registers the factory under "textcontrolstyle" and false unregisters it. InitializeControls
// passes true and FinalizeControls passes false.
void RegisterTextControlStyle(bool Register)
{
    if (Register)
        fmx::TStyleManager::RegisterStyle(u"textcontrolstyle", makeBlackTextControlStyle);
    else
        fmx::TStyleManager::UnregisterStyle(u"textcontrolstyle");
}

// ---- Support procedures ------------------------------------------------------------------

TTextControlSettingsInfo::TTextControlSettingsInfo(rtl::TPersistent* AOwner, fmx::TTextSettingsClass ASettingsClass)
    : TTextSettingsInfo(AOwner, ASettingsClass)
{
    // Any owner that is not a TCustomTextControl makes construction throw, so every constructed
    // instance holds a non-null FControl.
    FControl = dynamic_cast<TCustomTextControl*>(AOwner);
    if (!FControl)
        throw rtl::EArgumentException(rtl::Format(u"You can use only the inheritors of class \"%s\"", { u"TTextControl" }));
}

void TTextControlSettingsInfo::DoTextChanged()
{
    TTextSettingsInfo::DoTextChanged();
    // TCustomTextControl::DoEndUpdate reads this flag to catch up on changes made during an
    // update, and Change clears it after a successful DoChanged.
    FSettingsChanged = true;
    if (FControl)
        FControl->TextSettingsChanged();
}

fmx::TControl* LookupStyleText(fmx::TFmxObject* StyleObject, fmx::TTextSettings& Target,
    const IFontProvider* FontProvider, float Scale)
{
    if (auto* offered = dynamic_cast<fmx::ITextSettings*>(StyleObject))
        Target.Assign(&offered->GetTextSettings());
    else
        resetSettings(Target);
    if (FontProvider) {
        const rtl::String family = FontProvider->FontFamily();
        if (!family.empty())
            Target.SetFontFamily(family);
        const float size = FontProvider->FontSize(Scale);
        if (std::fabs(size) >= 0.01f)
            Target.SetFontSize(size);
    }
    return dynamic_cast<fmx::TControl*>(StyleObject);
}

// A null object does nothing. For a TText the width is cut so it ends 5 short of the control's
// width: with a control 100 wide and text at X 10, room is 85, so a width of 120 becomes 85 and 60
// stays. A nested text control fits its own text through SetText. Both the object and the control
// repaint.
void FitStyleText(fmx::TControl* TextObject, TVclControl& Control, const rtl::String& Text)
{
    if (!TextObject)
        return;
    if (auto* text = dynamic_cast<fmx::TText*>(TextObject)) {
        text->SetText(Text);
        const float room = float(Control.GetWidth()) - text->GetPosition().X - 5;
        text->PlatformSetWidth(std::min(text->PlatformGetWidth(), room));
    } else if (auto* control = dynamic_cast<TCustomTextControl*>(TextObject)) {
        control->SetText(Text);
    }
    TextObject->Repaint();
    Control.Repaint();
}

// ---- TCustomTextControl ------------------------------------------------------------------

void TCustomTextControl::Publish(rtl::TClassBuilder& builder)
{
    // StyledSettings is stored only when it differs from DefaultStyledSettings, through
    // StyledSettingsStored.
    builder.Text(u"Text", &TCustomTextControl::GetText, &TCustomTextControl::SetText);
    builder.Set(u"StyledSettings", fmx::TypeInfoStyledSettings(), &TCustomTextControl::GetStyledSettings,
        &TCustomTextControl::SetStyledSettings)
        .Stored([](const rtl::TObject* o) { return static_cast<const TCustomTextControl*>(o)->StyledSettingsStored(); });
    builder.Object(u"TextSettings", &TCustomTextControl::GetTextSettingsObject, &TCustomTextControl::SetTextSettings);
}

TCustomTextControl::TCustomTextControl(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // Change returns at once while FIsChanging is set, so settings and font set-up here cannot
    // start a change before AfterConstruction clears the flag.
    FIsChanging = true;
    FIsStyledControl = true;
    FTextSettingsInfo = new TTextControlSettingsInfo(this, GetTextSettingsClass());
    SetEnableExecuteAction(true);
    // Font changes go to fontChanged, which copies the font into the resulting text settings.
    FFont->OnChange = rtl::TNotifyEvent(this, &TCustomTextControl::fontChanged);
}

TCustomTextControl::~TCustomTextControl()
{
    // The control owns the settings info, which it created in its constructor.
    delete std::exchange(FTextSettingsInfo, nullptr);
}

void TCustomTextControl::AfterConstruction()
{
    TCustomControl::AfterConstruction();
    FIsChanging = false;
}

void TCustomTextControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // The base handles the message first, then the style's text element receives the resulting
        // settings and translated text.
        TCustomControl::Dispatch(Message);
        updateTextObject();
        break;
    case WM_ERASEBKGND:
        // The style has drawn the control beneath its paint; erasing would cover it.
        Message.Result = 1;
        break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

// Equal text returns before Change runs. Otherwise the text is stored untranslated while the style
// element shows fmx::Translate of it.
void TCustomTextControl::SetText(const rtl::String& Value)
{
    if (Value == GetText())
        return;
    TVclControl::SetText(Value);
    FitStyleText(FindTextObject(), *this, fmx::Translate(Value));
    Change();
}

fmx::TControl* TCustomTextControl::FindTextObject()
{
    return dynamic_cast<fmx::TControl*>(FindStyleResource(u"text"));
}

void TCustomTextControl::SetTextSettings(fmx::TTextSettings* Value)
{
    FTextSettingsInfo->TextSettings().Assign(Value);
}

void TCustomTextControl::SetStyledSettings(fmx::TStyledSettings Value)
{
    FTextSettingsInfo->SetStyledSettings(Value);
}

bool TCustomTextControl::StyledSettingsStored() const
{
    return GetStyledSettings() != fmx::DefaultStyledSettings;
}

void TCustomTextControl::TextSettingsChanged()
{
    Change();
}

void TCustomTextControl::Change()
{
    // Skipped when re-entered from DoChanged, while loading or destroying, and during an update.
    // Loaded and DoEndUpdate call it again afterwards. The flag is reset on an exception, and
    // ClearChanged runs only after success, so a failed change stays pending.
    if (FIsChanging || (ComponentState() & (rtl::csLoading | rtl::csDestroying)) || IsUpdating())
        return;
    FIsChanging = true;
    try {
        DoChanged();
    } catch (...) {
        FIsChanging = false;
        throw;
    }
    FTextSettingsInfo->ClearChanged();
    FIsChanging = false;
}

// Resulting settings are recomputed first. The target is the text object cached by ApplyStyle,
// else a "text" element only when it is a TText. Without one the control just repaints.
void TCustomTextControl::DoChanged()
{
    FTextSettingsInfo->Recompute();
    fmx::TControl* target = FTextObject;
    if (!target)
        target = dynamic_cast<fmx::TText*>(FindStyleResource(u"text"));
    if (!target) {
        Repaint();
        return;
    }
    if (auto* settings = dynamic_cast<fmx::ITextSettings*>(target))
        settings->GetTextSettings().Assign(&GetResultingTextSettings());
    FitStyleText(target, *this, fmx::Translate(GetText()));
}

rtl::String TCustomTextControl::ToString() const
{
    return rtl::Format(u"%s '%s'", { ClassName(), GetText() });
}

void TCustomTextControl::Loaded()
{
    TCustomControl::Loaded();
    // Change was skipped while loading, so the loaded settings are applied here.
    Change();
    FTextSettingsInfo->SetDesign(ComponentState() & rtl::csDesigning);
}

void TCustomTextControl::DefineProperties(rtl::TFiler& Filer)
{
    TCustomControl::DefineProperties(Filer);
    // Legacy text properties in a stream are read into the control's TextSettings.
    fmx::DefineLegacyTextProperties(Filer, FTextSettingsInfo->TextSettings());
}

void TCustomTextControl::SetName(const rtl::String& NewName)
{
    // Text follows the name only when it still equals the old name and neither the control nor its
    // owner is loading. Label1 showing "Label1" and renamed Title shows "Title", while one showing
    // "Hello" keeps it.
    const bool follow = GetText() == GetName() && !(ComponentState() & rtl::csLoading)
        && !(Owner() && (Owner()->ComponentState() & rtl::csLoading));
    TCustomControl::SetName(NewName);
    if (follow)
        SetText(NewName);
}

void TCustomTextControl::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    // The action's caption replaces the text when defaults are not checked, or when the text is
    // empty or still equals the name.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender))
        if (!CheckDefaults || GetText().empty() || GetText() == GetName())
            SetText(action->GetCaption());
    TCustomControl::ActionChange(Sender, CheckDefaults);
}

void TCustomTextControl::ApplyStyle()
{
    TCustomControl::ApplyStyle();
    fmx::TTextSettings& defaults = FTextSettingsInfo->DefaultTextSettings();
    fmx::TTextSettings& current = FTextSettingsInfo->TextSettings();
    // Both settings objects batch their changes between BeginUpdate and EndUpdate, and both are
    // ended on every exit, including an exception.
    defaults.BeginUpdate();
    current.BeginUpdate();
    try {
        fmx::TFmxObject* textElement = FindStyleResource(u"text");
        // FTextObject and FITextSettings stay cached until FreeStyle clears them.
        FTextObject = LookupStyleText(textElement, defaults, nullptr);
        FITextSettings = dynamic_cast<fmx::ITextSettings*>(textElement);
        // A style's foreground colours the text unless the user chose another colour.
        if (auto* foreground = dynamic_cast<fmx::TBrushObject*>(FindStyleResource(u"foreground")))
            if (current.GetFontColor() == fmx::TAlphaColors::Black || current.GetFontColor() == 0) {
                current.SetFontColor(foreground->Brush().Color);
                defaults.SetFontColor(foreground->Brush().Color);
            }
    } catch (...) {
        current.EndUpdate();
        defaults.EndUpdate();
        throw;
    }
    current.EndUpdate();
    defaults.EndUpdate();
    updateTextObject();
    // Texts are translated automatically (not while designed).
    if (!(ComponentState() & rtl::csDesigning) && !GetText().empty())
        SetText(fmx::Translate(GetText()));
}

void TCustomTextControl::FreeStyle()
{
    // The cached pointers are cleared before the base frees the style objects, so updateTextObject
    // and DoChanged find nothing to use afterwards.
    FITextSettings = nullptr;
    FTextObject = nullptr;
    TCustomControl::FreeStyle();
}

// Without a style element offering text settings, nothing happens. Otherwise it receives the
// resulting settings, a TText also gets the translated text, and the control repaints.
void TCustomTextControl::updateTextObject()
{
    if (!FITextSettings)
        return;
    FITextSettings->GetTextSettings().Assign(&GetResultingTextSettings());
    if (auto* text = dynamic_cast<fmx::TText*>(FTextObject))
        text->SetText(fmx::Translate(GetText()));
    Repaint();
}

void TCustomTextControl::DoEndUpdate()
{
    TCustomControl::DoEndUpdate();
    // Catches up on settings changes that Change skipped during the update, once the outermost
    // update ends.
    if (!IsUpdating() && !(ComponentState() & (rtl::csLoading | rtl::csDestroying))
        && FTextSettingsInfo->SettingsChanged())
        Change();
}

void TCustomTextControl::fontChanged(rtl::TObject* Sender)
{
    // The base handles the font change first, then the platform font is copied into the resulting
    // text settings.
    TVclControl::FontChanged(Sender);
    FTextSettingsInfo->ResultingTextSettings().SetFont(FFont->FMXFont());
}

}
