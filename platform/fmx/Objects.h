// Shapes: the parts style objects are built from.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Controls.h"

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

}
