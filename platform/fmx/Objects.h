// Shapes: the parts style objects are built from.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Controls.h"
#include "platform/fmx/TextSettings.h"

#include <vector>

namespace fmx {

// A control painted with a fill and a stroke.
class TShape : public TControl {
    RTL_CLASS(TShape, TControl)
public:
    explicit TShape(rtl::TComponent* owner) : TControl(owner) { }
    TBrush& Fill() { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }
    // Changing a brush through Fill() or Stroke() wants a Repaint() afterwards.

private:
    TBrush FFill { TBrushKind::Solid, TAlphaColors::White };
    TStrokeBrush FStroke { TBrushKind::Solid, TAlphaColors::Black };
};

// Fills its rectangle and strokes its edge.
class TRectangle : public TShape {
    RTL_CLASS(TRectangle, TShape)
public:
    explicit TRectangle(rtl::TComponent* owner) : TShape(owner) { }

protected:
    void PlatformPaint() override;
};

// A brush a style offers by name (a selection fill, a text colour).
class TBrushObject : public TFmxObject {
    RTL_CLASS(TBrushObject, TFmxObject)
public:
    explicit TBrushObject(rtl::TComponent* owner) : TFmxObject(owner) { }
    TBrush& Brush() { return FBrush; }

private:
    TBrush FBrush { TBrushKind::Solid, TAlphaColors::Black };
};

// A colour a style offers by name (a caret colour).
class TColorObject : public TFmxObject {
    RTL_CLASS(TColorObject, TFmxObject)
public:
    explicit TColorObject(rtl::TComponent* owner) : TFmxObject(owner) { }
    TAlphaColor GetColor() const { return FColor; }
    void SetColor(TAlphaColor color) { FColor = color; }

private:
    TAlphaColor FColor = TAlphaColors::Black;
};

// A new element of a style object: created without an owner, named, and put under its
// parent, which frees it.
template <class T>
T* NewStyleElement(TFmxObject* parent, const char16_t* name)
{
    T* element = rtl::New<T>(nullptr);
    element->SetStyleName(name);
    element->SetParent(parent);
    return element;
}

// The look of an input field (edit, memo, list, combo box and its pop-up): a white fill
// and a one-pixel border just inside the rectangle, in the focus colour while the field
// has the focus. Leaves the canvas's fill solid white.
constexpr TAlphaColor kFieldBorderColor = 0xFFB6B6B3;
constexpr TAlphaColor kFieldFocusColor = 0xFF3584E4;
void DrawField(TCanvas& canvas, const TRectF& rect, bool focused = false);

// Shows a text with its text settings (font, colour, alignments, word wrap, trimming)
// inside its rectangle: a style's "text" element. Lines break at line feeds and, with
// word wrap, before a word that would pass the right edge; without word wrap a line too
// long is cut by the trimming, with an ellipsis. The settings it draws with answer for
// its default, current and resulting settings alike.
class TText : public TControl, public ITextSettings {
    RTL_CLASS(TText, TControl)
public:
    explicit TText(rtl::TComponent* owner);

    const rtl::String& GetText() const { return FText; }
    void SetText(const rtl::String& text);

    // ITextSettings
    TTextSettings& GetDefaultTextSettings() override { return FTextSettings; }
    TTextSettings& GetTextSettings() override { return FTextSettings; }
    TTextSettings& GetResultingTextSettings() override { return FTextSettings; }
    TStyledSettings GetStyledSettings() const override { return 0; }
    void SetStyledSettings(TStyledSettings) override { }

    // The lines the text is drawn in for a width (the rules above).
    static std::vector<rtl::String> BreakLines(rtl::StringView text, const TTextSettings& settings, float width);

protected:
    void PlatformPaint() override;

private:
    void settingsChanged(rtl::TObject*) { Repaint(); }

    rtl::String FText;
    TTextSettings FTextSettings;
};

}
