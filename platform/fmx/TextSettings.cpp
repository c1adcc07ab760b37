/*
 * Implements text settings objects that batch their change notices, and the settings info that
 * composes a control's default and user settings into a third, resulting object. Each setter
 * stores only a different value and marks whether layout is affected. changed() then announces
 * through OnChanged at once, or at the last EndUpdate. The info hooks the default and user
 * OnChanged to recompute, which rebuilds the resulting settings part by part from StyledSettings
 * and then calls DoTextChanged. Older form properties are read into a settings object here as
 * well.
 */
#include "platform/fmx/TextSettings.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"

#include <utility>

namespace fmx {

const rtl::TTypeInfo& TypeInfoStyledSettings()
{
    // The type is built once, on the first call, as a set over the single-flag type.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::SetOf(u"TStyledSettings", TypeInfoStyledSetting());
    return type;
}

// ---- TTextSettings -----------------------------------------------------------------------

void TTextSettings::Publish(rtl::TClassBuilder& builder)
{
    // Each default matches the field's initializer in the header; the font itself is not published
    // here.
    builder.Integer(u"FontColor", &TTextSettings::GetFontColorValue, &TTextSettings::SetFontColorValue)
        .Default(int64_t(TAlphaColors::Black));
    builder.Enumeration(u"HorzAlign", TypeInfoTextAlign(), &TTextSettings::GetHorzAlign, &TTextSettings::SetHorzAlign)
        .Default(int64_t(TTextAlign::Leading));
    builder.Enumeration(u"VertAlign", TypeInfoTextAlign(), &TTextSettings::GetVertAlign, &TTextSettings::SetVertAlign)
        .Default(int64_t(TTextAlign::Center));
    builder.Boolean(u"WordWrap", &TTextSettings::GetWordWrap, &TTextSettings::SetWordWrap).Default(0);
    builder.Enumeration(u"Trimming", TypeInfoTextTrimming(), &TTextSettings::GetTrimming, &TTextSettings::SetTrimming)
        .Default(0);
}

void TTextSettings::EndUpdate()
{
    // Only the EndUpdate that closes the outermost update announces, and only if a setter marked a
    // change in the meantime; further EndUpdate calls at zero do nothing.
    if (FUpdating > 0 && --FUpdating == 0 && FChanged)
        Change();
}

void TTextSettings::changed(bool adjust)
{
    FChanged = true;
    // The adjust flag accumulates. Once a layout change is seen it stays set until Change clears
    // it, even if later changes, such as a colour, do not affect layout.
    FAdjustChanged = FAdjustChanged || adjust;
    if (FUpdating == 0)
        Change();
}

void TTextSettings::Change()
{
    // A direct Change inside an update is deferred like a setter's change.
    if (FUpdating > 0) {
        FChanged = true;
        return;
    }
    if (OnChanged)
        OnChanged(this);
    // The flags are cleared after the handler runs, so the handler can still read IsChanged and
    // IsAdjustChanged.
    FChanged = false;
    FAdjustChanged = false;
}

void TTextSettings::SetFont(const TFont& font)
{
    if (FFont == font)
        return;
    // A size change through SetFont marks the size stored; a change of family or style alone
    // leaves the flag as it is.
    if (font.Size != FFont.Size)
        FFontSizeStored = true;
    FFont = font;
    changed(true);
}

void TTextSettings::SetFontColor(TAlphaColor color)
{
    if (FFontColor == color)
        return;
    FFontColor = color;
    changed(false);
}

void TTextSettings::SetHorzAlign(TTextAlign align)
{
    if (FHorzAlign == align)
        return;
    FHorzAlign = align;
    changed(true);
}

void TTextSettings::SetVertAlign(TTextAlign align)
{
    if (FVertAlign == align)
        return;
    FVertAlign = align;
    changed(true);
}

void TTextSettings::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    changed(true);
}

void TTextSettings::SetTrimming(TTextTrimming value)
{
    if (FTrimming == value)
        return;
    FTrimming = value;
    changed(false);
}

void TTextSettings::SetFontFamily(const rtl::String& value)
{
    TFont font = FFont;
    font.Family = value;
    SetFont(font);
}

void TTextSettings::SetFontSize(double value)
{
    TFont font = FFont;
    font.Size = float(value);
    SetFont(font);
    // The size is marked stored even when it equals the current one and SetFont returned early.
    FFontSizeStored = true;
}

void TTextSettings::SetFontStyle(int value)
{
    TFont font = FFont;
    font.Style = TFontStyles(value);
    SetFont(font);
}

void TTextSettings::Assign(rtl::TPersistent* source)
{
    auto* other = dynamic_cast<TTextSettings*>(source);
    // A source of another class goes to the base assignment.
    if (!other) {
        rtl::TPersistent::Assign(source);
        return;
    }
    // One update wraps all the setters, so copying six values announces at most once.
    BeginUpdate();
    SetFont(other->FFont);
    // The flag is copied as is, replacing the true that SetFont sets when the sizes differed.
    FFontSizeStored = other->FFontSizeStored;
    SetFontColor(other->FFontColor);
    SetHorzAlign(other->FHorzAlign);
    SetVertAlign(other->FVertAlign);
    SetWordWrap(other->FWordWrap);
    SetTrimming(other->FTrimming);
    EndUpdate();
}

// ---- TTextSettingsInfo -------------------------------------------------------------------

TTextSettingsInfo::TTextSettingsInfo(rtl::TPersistent* owner, TTextSettingsClass settingsClass) : FOwner(owner)
{
    // Three separate objects come from the same factory. Only the default and user objects are
    // hooked, so edits to the resulting object do not trigger a new composition.
    FDefault = settingsClass(owner);
    FUser = settingsClass(owner);
    FResulting = settingsClass(owner);
    FDefault->OnChanged = rtl::TNotifyEvent(this, &TTextSettingsInfo::settingsChanged);
    FUser->OnChanged = rtl::TNotifyEvent(this, &TTextSettingsInfo::settingsChanged);
    // Composes once here. DoTextChanged runs the base version, because a subclass override is not
    // yet in effect during the base constructor.
    recompute();
}

TTextSettingsInfo::~TTextSettingsInfo()
{
    // The info owns all three objects.
    delete FResulting;
    delete FUser;
    delete FDefault;
}

void TTextSettingsInfo::SetStyledSettings(TStyledSettings value)
{
    // Bits above the five known flags are dropped, so 0xFF stores AllStyledSettings (0x1F).
    value &= AllStyledSettings;
    if (FStyledSettings == value)
        return;
    FStyledSettings = value;
    settingsChanged(nullptr);
}

void TTextSettingsInfo::settingsChanged(rtl::TObject*)
{
    recompute();
}

void TTextSettingsInfo::recompute()
{
    // A recompute requested while one is running returns at once instead of recursing.
    if (FRecomputing)
        return;
    FRecomputing = true;
    const TTextSettings& d = *FDefault;
    const TTextSettings& u = *FUser;
    // Starts from the user font and takes each styled part from the default. With
    // DefaultStyledSettings, family, size, style and colour come from the style. Alignments, wrap
    // and trimming, grouped under ssOther, come from the user.
    TFont font = u.GetFont();
    if (FStyledSettings & ssFamily)
        font.Family = d.GetFont().Family;
    if (FStyledSettings & ssSize)
        font.Size = d.GetFont().Size;
    if (FStyledSettings & ssStyle)
        font.Style = d.GetFont().Style;
    const bool other = FStyledSettings & ssOther;
    // The old values are captured before the update, so the comparison below sees what the
    // resulting settings held before this composition.
    const TFont oldFont = FResulting->GetFont();
    const TTextAlign oldHorz = FResulting->GetHorzAlign();
    const TTextAlign oldVert = FResulting->GetVertAlign();
    const bool oldWrap = FResulting->GetWordWrap();
    FResulting->BeginUpdate();
    FResulting->SetFont(font);
    FResulting->SetFontColor((FStyledSettings & ssFontColor) ? d.GetFontColor() : u.GetFontColor());
    FResulting->SetHorzAlign(other ? d.GetHorzAlign() : u.GetHorzAlign());
    FResulting->SetVertAlign(other ? d.GetVertAlign() : u.GetVertAlign());
    FResulting->SetWordWrap(other ? d.GetWordWrap() : u.GetWordWrap());
    FResulting->SetTrimming(other ? d.GetTrimming() : u.GetTrimming());
    // The resulting settings keep what changed until the control has read it.
    FResulting->OnChanged = {};
    FResulting->EndUpdate();
    // The info's own adjust flag comes from this comparison. It covers the font, alignments and
    // word wrap but not colour or trimming, so a new font colour alone leaves it false.
    FAdjustChanged = !(oldFont == FResulting->GetFont()) || oldHorz != FResulting->GetHorzAlign()
        || oldVert != FResulting->GetVertAlign() || oldWrap != FResulting->GetWordWrap();
    // The flag is reset before DoTextChanged, so a subclass that changes settings from there gets
    // a fresh composition.
    FRecomputing = false;
    DoTextChanged();
}

// ---- Older text properties ---------------------------------------------------------------

namespace {

// An identifier of the type's values, or `fallback` for one it does not know.
int readEnum(rtl::TReader& reader, const rtl::TTypeInfo& type, int fallback)
{
    // An identifier the type does not know gives a negative value, and the fallback is returned
    // instead.
    const int value = rtl::GetEnumValue(type, reader.ReadIdent());
    return value < 0 ? fallback : value;
}

TFontStyles readFontStyles(rtl::TReader& reader)
{
    static constexpr std::pair<const char16_t*, TFontStyle> names[] = {
        { u"fsBold", TFontStyle::Bold },
        { u"fsItalic", TFontStyle::Italic },
        { u"fsUnderline", TFontStyle::Underline },
        { u"fsStrikeOut", TFontStyle::StrikeOut },
    };
    // Names are read until ReadStr returns an empty name. Matching ignores case and skips unknown
    // names, so (fsBold, FSITALIC, fsFoo) gives Bold | Italic.
    reader.CheckValue(rtl::vaSet);
    TFontStyles styles = 0;
    for (rtl::String name = reader.ReadStr(); !name.empty(); name = reader.ReadStr())
        for (const auto& [text, style] : names)
            if (rtl::SameText(name, text))
                styles |= TFontStyles(style);
    return styles;
}

}

void DefineLegacyTextProperties(rtl::TFiler& filer, TTextSettings& settings)
{
    TTextSettings* s = &settings;
    // Each reader keeps a raw pointer to the settings, so they must outlive the filer's use of
    // these properties. Font.Size goes through SetFontSize, which marks the size stored.
    filer.DefineProperty(u"Font.Family", [s](rtl::TReader& r) { s->SetFontFamily(r.ReadString()); }, nullptr, false);
    filer.DefineProperty(u"Font.Size", [s](rtl::TReader& r) { s->SetFontSize(r.ReadFloat()); }, nullptr, false);
    filer.DefineProperty(u"Font.Style", [s](rtl::TReader& r) { s->SetFontStyle(readFontStyles(r)); }, nullptr, false);
    filer.DefineProperty(u"FontColor", [s](rtl::TReader& r) { s->SetFontColorValue(r.ReadInt64()); }, nullptr, false);
    filer.DefineProperty(u"TextAlign", [s](rtl::TReader& r) {
        // The current alignment is the fallback, so an unknown identifier leaves it unchanged.
        s->SetHorzAlign(TTextAlign(readEnum(r, TypeInfoTextAlign(), int(s->GetHorzAlign()))));
    }, nullptr, false);
    filer.DefineProperty(u"VertTextAlign", [s](rtl::TReader& r) {
        s->SetVertAlign(TTextAlign(readEnum(r, TypeInfoTextAlign(), int(s->GetVertAlign()))));
    }, nullptr, false);
    filer.DefineProperty(u"WordWrap", [s](rtl::TReader& r) { s->SetWordWrap(r.ReadBoolean()); }, nullptr, false);
    filer.DefineProperty(u"Trimming", [s](rtl::TReader& r) {
        s->SetTrimming(TTextTrimming(readEnum(r, TypeInfoTextTrimming(), int(s->GetTrimming()))));
    }, nullptr, false);
}

}
