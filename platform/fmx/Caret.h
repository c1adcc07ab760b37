// The text caret of a control: where it is, how big, whether it shows, and the flasher
// that draws it blinking. The flasher class is chosen per caret class
// (RegisterFlasherClass); the flasher is painted last in its owner's form, over every
// control.
#pragma once

#include "platform/fmx/Types.h"
#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>

namespace fmx {

class TCaret;
class TCanvas;
class TControl;
class TTimer;
class TCommonCustomForm;

// Draws a caret; its opacity flips between 1 and 0 each blink interval while the caret
// is displayed.
class TCaretRectangle : public rtl::TObject {
    RTL_CLASS(TCaretRectangle)
public:
    explicit TCaretRectangle(TCaret& caret);
    ~TCaretRectangle() override;

    TCaret& Caret() const { return FCaret; }
    float GetOpacity() const { return FOpacity; }
    void SetOpacity(float value);
    // The opacity as painted (the flasher has no parent whose opacity would count).
    float AbsoluteOpacity() const { return FOpacity; }
    // The caret's rectangle in its form's coordinates.
    TRectF ShapeRect() const;
    // Paints the caret on the form's canvas (form coordinates); a filled rectangle in
    // the caret's colour at the current opacity.
    virtual void Paint(TCanvas& canvas);
    // The caret was shown, hidden, moved or resized: the blinking restarts visible.
    void Changed();

private:
    void blink(rtl::TObject* sender);
    void invalidate();

    TCaret& FCaret;
    float FOpacity = 1;
    std::unique_ptr<TTimer> FTimer;
    TCommonCustomForm* FForm = nullptr;   // the form it is painted in while displayed
    TRectF FPainted;                      // the area last asked to be painted
    friend class TCommonCustomForm;
};

using TFlasherFactory = std::function<std::unique_ptr<TCaretRectangle>(TCaret& caret)>;

// A persistent, so that a form text can give an edit's caret its colour and blinking
// (Caret.Color, Caret.Interval).
class TCaret : public rtl::TPersistent {
    RTL_CLASS(TCaret, rtl::TPersistent)
public:
    explicit TCaret(TControl* owner);
    ~TCaret() override;

    // The flasher of a caret class (by class name); a class without one gets a
    // TCaretRectangle.
    static void RegisterFlasherClass(const TFlasherFactory& factory, rtl::StringView caretClassName);
    static void UnregisterFlasherClass(rtl::StringView caretClassName);

    TControl* Owner() const { return FOwner; }
    // Position and size in the owner's coordinates.
    TPointF GetPos() const { return FPos; }
    void SetPos(const TPointF& value);
    TSizeF GetSize() const { return FSize; }
    void SetSize(const TSizeF& value);
    TAlphaColor GetColor() const { return FColor; }
    void SetColor(TAlphaColor value);
    // Blink interval in milliseconds (0: no blinking).
    uint32_t GetInterval() const { return FInterval; }
    void SetInterval(uint32_t value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The owner wants the caret shown.
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The caret is on the screen: visible, not read-only, and its owner shown in a form.
    bool GetDisplayed() const;

    // The flasher, made for the caret's class on first use.
    TCaretRectangle& Flasher();
    // The owner moved, resized or changed its visibility.
    void Changed();

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TControl* FOwner;
    TPointF FPos;
    TSizeF FSize { 1, 16 };
    TAlphaColor FColor = TAlphaColors::Black;
    uint32_t FInterval = 500;
    bool FReadOnly = false;
    bool FVisible = false;
    std::unique_ptr<TCaretRectangle> FFlasher;
};

}
