// Text settings of controls that show text: font, font colour, alignments, word wrap and
// trimming; and the settings info that keeps a control's default (style) settings, its
// user settings and the resulting settings composed from both by StyledSettings.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/TypInfo.h"

namespace rtl {
class TFiler;
}

namespace fmx {

// The parts of the text settings for which the style's values win: bit n is member n
// (Family, Size, Style, FontColor, Other).
enum TStyledSettingFlag : uint8_t {
    ssFamily = 1 << 0,
    ssSize = 1 << 1,
    ssStyle = 1 << 2,
    ssFontColor = 1 << 3,
    ssOther = 1 << 4,
};
using TStyledSettings = uint8_t;
constexpr TStyledSettings AllStyledSettings = ssFamily | ssSize | ssStyle | ssFontColor | ssOther;
constexpr TStyledSettings DefaultStyledSettings = ssFamily | ssSize | ssStyle | ssFontColor;
// The set type of StyledSettings for form streaming.
const rtl::TTypeInfo& TypeInfoStyledSettings();

enum class TTextTrimming : uint8_t { None, Character, Word };

class TTextSettings : public rtl::TPersistent {
    RTL_CLASS(TTextSettings, rtl::TPersistent)
public:
    explicit TTextSettings(rtl::TPersistent* owner) : FOwner(owner) { }

    rtl::TPersistent* Owner() const { return FOwner; }
    // Changes inside an update announce themselves once, at the last EndUpdate.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    bool Updating() const { return FUpdating > 0; }
    // Announces a change now (OnChanged) unless an update is open.
    virtual void Change();

    const TFont& GetFont() const { return FFont; }
    void SetFont(const TFont& font);
    TAlphaColor GetFontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor color);
    TTextAlign GetHorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign align);
    TTextAlign GetVertAlign() const { return FVertAlign; }
    void SetVertAlign(TTextAlign align);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextTrimming GetTrimming() const { return FTrimming; }
    void SetTrimming(TTextTrimming value);
    // The font size was set on these settings (not left at the default).
    bool FontSizeStored() const { return FFontSizeStored; }

    // What changed since the last announcement: anything, and a change of the layout
    // (font, alignments, word wrap).
    bool IsChanged() const { return FChanged; }
    bool IsAdjustChanged() const { return FAdjustChanged; }
    rtl::TNotifyEvent OnChanged;

    void Assign(rtl::TPersistent* source) override;

    // Form-streaming views of the values.
    rtl::String GetFontFamily() const { return FFont.Family; }
    void SetFontFamily(const rtl::String& value);
    double GetFontSize() const { return FFont.Size; }
    void SetFontSize(double value);
    int GetFontStyle() const { return FFont.Style; }
    void SetFontStyle(int value);
    int64_t GetFontColorValue() const { return FFontColor; }
    void SetFontColorValue(int64_t value) { SetFontColor(TAlphaColor(value)); }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void changed(bool adjust);

private:
    rtl::TPersistent* FOwner;
    TFont FFont;
    TAlphaColor FFontColor = TAlphaColors::Black;
    TTextAlign FHorzAlign = TTextAlign::Leading;
    TTextAlign FVertAlign = TTextAlign::Center;
    bool FWordWrap = false;
    TTextTrimming FTrimming = TTextTrimming::None;
    bool FFontSizeStored = false;
    int FUpdating = 0;
    bool FChanged = false;
    bool FAdjustChanged = false;
};

// Makes the settings objects of a settings info.
using TTextSettingsClass = TTextSettings* (*)(rtl::TPersistent* owner);

class TTextSettingsInfo : public rtl::TObject {
    RTL_CLASS(TTextSettingsInfo)
public:
    using TCustomTextSettings = TTextSettings;

    TTextSettingsInfo(rtl::TPersistent* owner, TTextSettingsClass settingsClass);
    ~TTextSettingsInfo() override;

    rtl::TPersistent* Owner() const { return FOwner; }
    // What the style gives.
    TTextSettings& DefaultTextSettings() const { return *FDefault; }
    // What the user set (the TextSettings property).
    TTextSettings& TextSettings() const { return *FUser; }
    // The default values for the styled parts, the user's for the rest.
    TTextSettings& ResultingTextSettings() const { return *FResulting; }
    TStyledSettings GetStyledSettings() const { return FStyledSettings; }
    void SetStyledSettings(TStyledSettings value);
    bool GetDesign() const { return FDesign; }
    void SetDesign(bool value) { FDesign = value; }
    // The last composition changed the layout of the resulting settings (font,
    // alignments or word wrap).
    bool IsAdjustChanged() const { return FAdjustChanged; }
    // Composes the resulting settings again.
    void Recompute() { recompute(); }

protected:
    // The resulting settings were composed again; a subclass tells its control.
    virtual void DoTextChanged() { }

private:
    void settingsChanged(rtl::TObject* sender);
    void recompute();

    rtl::TPersistent* FOwner;
    TTextSettings* FDefault;
    TTextSettings* FUser;
    TTextSettings* FResulting;
    TStyledSettings FStyledSettings = DefaultStyledSettings;
    bool FDesign = false;
    bool FRecomputing = false;
    bool FAdjustChanged = false;
};

// What an object that shows text offers: its default, current and resulting text
// settings and which parts the style supplies.
class ITextSettings {
public:
    virtual ~ITextSettings() = default;
    virtual TTextSettings& GetDefaultTextSettings() = 0;
    virtual TTextSettings& GetTextSettings() = 0;
    virtual TTextSettings& GetResultingTextSettings() = 0;
    virtual TStyledSettings GetStyledSettings() const = 0;
    virtual void SetStyledSettings(TStyledSettings value) = 0;
};

// Reads the text properties that older form texts keep on the control itself
// ("Font.Family", "Font.Size", "Font.Style", "FontColor", "TextAlign", "VertTextAlign",
// "WordWrap", "Trimming") into the settings; they are never written.
void DefineLegacyTextProperties(rtl::TFiler& filer, TTextSettings& settings);

}
