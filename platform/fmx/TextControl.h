// A styled control that shows a text: its Text goes to the style's "text" element with
// the control's text settings (font, colour, alignments, word wrap, trimming), the
// style's own settings filling in what StyledSettings says the style gives.
#pragma once

#include "platform/fmx/Controls.h"
#include "platform/fmx/TextSettings.h"

namespace fmx {

class TText;

class TTextControl : public TStyledControl, public ITextSettings {
    RTL_CLASS(TTextControl, TStyledControl)
public:
    explicit TTextControl(rtl::TComponent* owner);
    ~TTextControl() override;

    const rtl::String& GetText() const { return FText; }
    // A different text is stored, shown, and told to DoTextChanged.
    virtual void SetText(const rtl::String& text);

    // ITextSettings: the style's settings, the control's own and the composition.
    TTextSettings& GetDefaultTextSettings() override { return FSettings->DefaultTextSettings(); }
    TTextSettings& GetTextSettings() override { return FSettings->TextSettings(); }
    TTextSettings& GetResultingTextSettings() override { return FSettings->ResultingTextSettings(); }
    TStyledSettings GetStyledSettings() const override { return FSettings->GetStyledSettings(); }
    void SetStyledSettings(TStyledSettings value) override { FSettings->SetStyledSettings(value); }

    bool GetWordWrap() const { return FSettings->TextSettings().GetWordWrap(); }
    void SetWordWrap(bool value) { GetTextSettings().SetWordWrap(value); }
    TTextAlign GetTextAlign() const { return FSettings->TextSettings().GetHorzAlign(); }
    void SetTextAlign(TTextAlign value) { GetTextSettings().SetHorzAlign(value); }
    TTextAlign GetVertTextAlign() const { return FSettings->TextSettings().GetVertAlign(); }
    void SetVertTextAlign(TTextAlign value) { GetTextSettings().SetVertAlign(value); }

    // The style's "text" element while a style is applied (nullptr otherwise).
    TText* GetTextObject() const { return FTextObject; }

protected:
    // Takes the "text" element and its settings as the style's.
    void ApplyStyle() override;
    void FreeStyle() override;
    // The text or the resulting settings changed (after the text element got them).
    virtual void DoTextChanged() { }

private:
    class TSettingsInfo;
    friend class TSettingsInfo;
    void settingsChanged();
    void updateTextObject();

    rtl::String FText;
    TTextSettingsInfo* FSettings;   // owned (a TSettingsInfo)
    TText* FTextObject = nullptr;
};

}
