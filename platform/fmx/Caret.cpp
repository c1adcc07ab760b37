/*
 * Shows a text caret as a blinking filled rectangle on a form. TCaret holds the position, size,
 * colour, interval and visibility, and each setter calls Changed. Changed passes the change to a
 * flasher, made on first need from a factory registered under the caret's class name, or else a
 * TCaretRectangle. The flasher joins the owner's top-level form, marks both its last painted area
 * and its new area for repainting, and runs a timer that switches its opacity between 0 and 1.
 */
#include "platform/fmx/Caret.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Controls.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/Timers.h"
#include "platform/rtl/TypInfo.h"

#include <cmath>
#include <map>

namespace fmx {

namespace {

// Flasher factories keyed by caret class name, created on the first call.
std::map<rtl::String, TFlasherFactory>& flasherClasses()
{
    static std::map<rtl::String, TFlasherFactory> classes;
    return classes;
}

}

// ---- TCaretRectangle ------------------------------------------------------------------

TCaretRectangle::TCaretRectangle(TCaret& caret) : FCaret(caret) { }

TCaretRectangle::~TCaretRectangle()
{
    // The area is invalidated while the form is still known, so the form repaints it without the
    // caret.
    invalidate();
    if (FForm)
        FForm->RemoveFlasher(this);
}

void TCaretRectangle::SetOpacity(float value)
{
    if (value == FOpacity)
        return;
    FOpacity = value;
    invalidate();
}

TRectF TCaretRectangle::ShapeRect() const
{
    TControl* owner = FCaret.Owner();
    // The position is in the owner's coordinates and is converted to absolute ones; without an
    // owner it is used as is.
    TPointF origin = owner ? owner->LocalToAbsolute(FCaret.GetPos()) : FCaret.GetPos();
    return { origin.X, origin.Y, origin.X + FCaret.GetSize().Width, origin.Y + FCaret.GetSize().Height };
}

void TCaretRectangle::Paint(TCanvas& canvas)
{
    TCanvasStateScope scope(canvas);
    canvas.Fill().Kind = TBrushKind::Solid;
    canvas.Fill().Color = FCaret.GetColor();
    canvas.FillRect(ShapeRect(), FOpacity);
}

void TCaretRectangle::Changed()
{
    invalidate();
    TCommonCustomForm* form = nullptr;
    // The form stays null unless the caret is displayed and its top parent is a form, and a null
    // form unregisters the flasher.
    if (FCaret.GetDisplayed() && FCaret.Owner())
        form = dynamic_cast<TCommonCustomForm*>(FCaret.Owner()->TopParent());
    if (form != FForm) {
        if (FForm)
            FForm->RemoveFlasher(this);
        FForm = form;
        if (FForm)
            FForm->AddFlasher(this);
    }
    // Every change shows the caret fully.
    FOpacity = 1;
    if (FForm && FCaret.GetInterval() > 0) {
        if (!FTimer) {
            FTimer = std::make_unique<TTimer>(nullptr);
            FTimer->SetOnTimer(rtl::TNotifyEvent(this, &TCaretRectangle::blink));
        }
        // Restarts the period: a caret that moved shows at once and for a whole period.
        FTimer->SetInterval(0);
        FTimer->SetInterval(FCaret.GetInterval());
        FTimer->SetEnabled(true);
    } else if (FTimer) {
        // With no form or a zero interval the timer stops, and the caret stays fully shown.
        FTimer->SetEnabled(false);
    }
    invalidate();
}

void TCaretRectangle::blink(rtl::TObject*)
{
    // Each tick switches 1 to 0 or 0 to 1.
    SetOpacity(FOpacity > 0.5f ? 0 : 1);
}

void TCaretRectangle::invalidate()
{
    // The old place and the new one: a caret that moved leaves nothing behind.
    TRectF now = ShapeRect();
    for (const TRectF& r : { FPainted, now }) {
        // The area is rounded outward and grown by one pixel: left 10.3 and right 11.3 become 9
        // and 13.
        if (FForm && !IsRectEmpty(r))
            FForm->AddUpdateRect({ std::floor(r.Left) - 1, std::floor(r.Top) - 1, std::ceil(r.Right) + 1,
                                   std::ceil(r.Bottom) + 1 });
    }
    // Without a form nothing was painted, so an empty area is remembered.
    FPainted = FForm ? now : TRectF {};
}

// ---- TCaret ---------------------------------------------------------------------------

TCaret::TCaret(TControl* owner) : FOwner(owner) { }

void TCaret::Publish(rtl::TClassBuilder& builder)
{
    builder.Integer(u"Color", &TCaret::GetColor, &TCaret::SetColor).Default(int64_t(TAlphaColors::Black));
    builder.Integer(u"Interval", &TCaret::GetInterval, &TCaret::SetInterval).Default(500);
}

TCaret::~TCaret() = default;

void TCaret::RegisterFlasherClass(const TFlasherFactory& factory, rtl::StringView caretClassName)
{
    flasherClasses()[rtl::String(caretClassName)] = factory;
}

void TCaret::UnregisterFlasherClass(rtl::StringView caretClassName)
{
    flasherClasses().erase(rtl::String(caretClassName));
}

TCaretRectangle& TCaret::Flasher()
{
    if (!FFlasher) {
        auto it = flasherClasses().find(ClassName());
        // The lookup uses this object's class name, so a subclass of TCaret can register its own
        // flasher.
        FFlasher = it != flasherClasses().end() ? it->second(*this) : std::make_unique<TCaretRectangle>(*this);
    }
    return *FFlasher;
}

bool TCaret::GetDisplayed() const
{
    return FVisible && !FReadOnly && FOwner && FOwner->IsVisibleInTree()
           && dynamic_cast<TCommonCustomForm*>(FOwner->TopParent()) != nullptr;
}

void TCaret::Changed()
{
    // Before a flasher exists, changes to a caret that is not displayed do nothing. Once a flasher
    // exists, every change reaches it, so it can leave the form.
    if (FFlasher || GetDisplayed())
        Flasher().Changed();
}

void TCaret::SetPos(const TPointF& value)
{
    FPos = value;
    Changed();
}

void TCaret::SetSize(const TSizeF& value)
{
    FSize = value;
    Changed();
}

void TCaret::SetColor(TAlphaColor value)
{
    FColor = value;
    Changed();
}

void TCaret::SetInterval(uint32_t value)
{
    FInterval = value;
    Changed();
}

void TCaret::SetReadOnly(bool value)
{
    FReadOnly = value;
    Changed();
}

void TCaret::SetVisible(bool value)
{
    FVisible = value;
    Changed();
}

}
