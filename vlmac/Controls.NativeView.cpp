// Native views inside controls: a GTK widget on the host layer of the form's window,
// kept in step with the control's bounds, parent, visibility and focus.
#include "vlmac/Controls.h"

#include "platform/fmx/Forms.h"
#include "platform/native/Window.h"

#include <cmath>

namespace vlmac {

namespace {

// The form a parent is on: the parent itself when it is a form, else its top parent's.
fmx::TCommonCustomForm* formOf(fmx::TFmxObject* Value)
{
    if (!Value)
        return nullptr;
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(Value))
        return form;
    if (dynamic_cast<fmx::TControl*>(Value))
        return dynamic_cast<fmx::TCommonCustomForm*>(Value->TopParent());
    return nullptr;
}

}

void PositionNativeView(void* View, const rtl::TRect& Rect)
{
    // Window coordinates run top-down here: no superview needs its rectangle flipped.
    if (!View || !native::ViewSuperview(View))
        return;
    if (native::ViewFrame(View) != Rect)
        native::SetViewFrame(View, Rect);
}

TOSXControl::TOSXControl(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle |= csParentBackground;
}

void TOSXControl::BeforeDestruction()
{
    // A control freed without ever having had a handle still holds its view.
    releaseView();
    TWinControl::BeforeDestruction();
}

void TOSXControl::releaseView()
{
    if (!FNSControl)
        return;
    native::SetViewFocusHandler(FNSControl, nullptr, nullptr);
    native::RemoveViewFromSuperview(FNSControl);
    native::ReleaseView(std::exchange(FNSControl, nullptr));
}

void TOSXControl::viewFocused(void* Data)
{
    // A click on the view (or GTK's own focus move) gave it the window's keys: the
    // form's focus follows, a tab stop or not, with the exit and enter steps.
    auto* self = static_cast<TOSXControl*>(Data);
    fmx::IRoot* root = self->Root();
    if (root && root->GetFocused() != self && self->IsVisibleInTree() && self->AbsoluteEnabled())
        root->SetFocused(self);
}

void TOSXControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_VISIBLECHANGEDRECURSIVE:
        TWinControl::Dispatch(Message);
        if (FNSControl)
            native::SetViewHidden(FNSControl, !IsVisibleInTree());
        UpdateNativeFrame();
        break;
    default: TWinControl::Dispatch(Message); break;
    }
}

rtl::TPoint TOSXControl::formOrigin() const
{
    const fmx::TPointF p = LocalToAbsolute({ 0, 0 });
    return { int(std::lround(p.X)), int(std::lround(p.Y)) };
}

void TOSXControl::UpdateNativeFrame()
{
    if (!FNSControl)
        return;
    const rtl::TPoint origin = formOrigin();
    if (!native::ViewSuperview(FNSControl) && GetParent())
        SetParent(GetParent());
    PositionNativeView(FNSControl, { origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight() });
}

void TOSXControl::SetParent(fmx::TFmxObject* Value)
{
    TWinControl::SetParent(Value);
    if (!FNSControl)
        return;
    fmx::TCommonCustomForm* form = formOf(Value);
    if (form && form->GetHandle()) {
        const rtl::TPoint origin = formOrigin();
        native::AddViewToWindow(FNSControl, form->GetHandle()->Wnd(),
            { origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight() });
        native::SetViewFocusHandler(FNSControl, &TOSXControl::viewFocused, this);
        native::SetViewHidden(FNSControl, !IsVisibleInTree());
    } else {
        native::RemoveViewFromSuperview(FNSControl);
    }
}

void TOSXControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!FNSControl)
        return;
    // The size the control took, its constraints applied, not the one asked for.
    const rtl::TPoint origin = formOrigin();
    PositionNativeView(FNSControl, { origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight() });
}

void TOSXControl::SetFocus()
{
    TWinControl::SetFocus();
    MakeFirstResponder();
}

void TOSXControl::MakeFirstResponder()
{
    if (FIsFirstResponder || !FNSControl)
        return;
    fmx::TCommonCustomForm* form = formOf(GetParent());
    if (form && form->GetHandle() && native::WindowOfView(FNSControl) == &form->GetHandle()->Wnd())
        native::MakeViewFocused(FNSControl);
}

void TOSXControl::DoEnter()
{
    MakeFirstResponder();
}

void TOSXControl::PlatformEnter()
{
    TWinControl::PlatformEnter();
    DoEnter();
}

void TOSXControl::PlatformExit()
{
    TWinControl::PlatformExit();
    // The form's focus went on to another control (Tab, a click, SetFocus): the keys go
    // with it, away from the view.
    if (FNSControl)
        native::ResignViewFocus(FNSControl);
}

void TOSXControl::CreateWindowHandle(const TCreateParams& Params)
{
    TWinControl::CreateWindowHandle(Params);
}

void TOSXControl::DestroyWindowHandle()
{
    TWinControl::DestroyWindowHandle();
    releaseView();
}

void TOSXControl::PlatformResize()
{
    TWinControl::PlatformResize();
    UpdateNativeFrame();
}

void TOSXControl::DoSizeChanged()
{
    TWinControl::DoSizeChanged();
    UpdateNativeFrame();
}

void TOSXControl::DoAbsoluteChanged()
{
    TWinControl::DoAbsoluteChanged();
    UpdateNativeFrame();
}

void TOSXControl::AncestorParentChanged()
{
    TWinControl::AncestorParentChanged();
    // A parent that took the control to another form, or away from any, takes the view
    // along: it would otherwise stay on the old window.
    if (FNSControl && native::ViewSuperview(FNSControl)) {
        fmx::TCommonCustomForm* form = formOf(GetParent());
        native::TNativeWindow* now = form && form->GetHandle() ? &form->GetHandle()->Wnd() : nullptr;
        if (native::WindowOfView(FNSControl) != now)
            SetParent(GetParent());
    }
    UpdateNativeFrame();
}

void TOSXControl::AncestorVisibleChanged(bool Visible)
{
    TWinControl::AncestorVisibleChanged(Visible);
    if (FNSControl)
        native::SetViewHidden(FNSControl, !Visible);
}

}
