/*
 * Keeps a control's text and text settings in step with the style's "text" element. A settings
 * info subclass calls back into the control whenever the resulting settings are composed again.
 * Each text or settings change pushes both the text and the resulting settings into the element,
 * when one is applied, before DoTextChanged runs.
 */
#include "platform/fmx/TextControl.h"

#include "platform/fmx/Objects.h"

namespace fmx {

class TTextControl::TSettingsInfo : public TTextSettingsInfo {
public:
    explicit TSettingsInfo(TTextControl& control)
        : TTextSettingsInfo(&control, [](rtl::TPersistent* owner) { return new TTextSettings(owner); }),
          FControl(control)
    {
    }

protected:
    void DoTextChanged() override { FControl.settingsChanged(); }

private:
    TTextControl& FControl;
};

TTextControl::TTextControl(rtl::TComponent* owner) : TStyledControl(owner), FSettings(new TSettingsInfo(*this)) { }

TTextControl::~TTextControl()
{
    delete FSettings;
}

void TTextControl::SetText(const rtl::String& text)
{
    if (text == FText)
        return;
    FText = text;
    updateTextObject();
    DoTextChanged();
}

void TTextControl::ApplyStyle()
{
    Inherited::ApplyStyle();
    // This is null when the style has no "text" element or the element is not a TText;
    // updateTextObject then does nothing until a later style supplies one.
    FTextObject = dynamic_cast<TText*>(FindStyleResource(u"text"));
    if (FTextObject) {
        // The element's settings become the defaults, so the styled parts of the resulting
        // settings come from the style.
        GetDefaultTextSettings().Assign(&FTextObject->GetTextSettings());
        FSettings->Recompute();
    }
    updateTextObject();
}

void TTextControl::FreeStyle()
{
    FTextObject = nullptr;
    Inherited::FreeStyle();
}

void TTextControl::settingsChanged()
{
    updateTextObject();
    DoTextChanged();
}

void TTextControl::updateTextObject()
{
    if (!FTextObject)
        return;
    FTextObject->GetTextSettings().Assign(&GetResultingTextSettings());
    FTextObject->SetText(FText);
}

}
