// [frames] Frames: form-like containers read from a form resource of their own.
#include "vlmac/MacOS/Forms.Frames.h"

#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

namespace vlmac {

// ---- Frames ------------------------------------------------------------------------------

namespace {

// The frame style: a plain, undrawn background.
fmx::TControl* makeFrameStyle()
{
    // The frame style is a bare control with no drawing of its own; with hit testing off, the
    // style control answers no mouse clicks itself.
    auto* style = new fmx::TControl(nullptr);
    style->SetStyleName(u"Framestyle");
    style->SetHitTest(false);
    return style;
}

}

// Adds makeFrameStyle as the factory under the same name GetDefaultStyleLookupName returns, so
// frames find it; false unregisters that name.
void RegisterFrameStyle(bool Register)
{
    if (Register)
        fmx::TStyleManager::RegisterStyle(u"Framestyle", makeFrameStyle);
    else
        fmx::TStyleManager::UnregisterStyle(u"Framestyle");
}

TCustomFrame::TCustomFrame(rtl::TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    // A frame takes child controls, captures the mouse, gets click and double-click events, draws
    // its parent's background behind it, and takes panning and gestures.
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks
        | csParentBackground | csPannable | csGestures;
}

void TCustomFrame::AfterConstruction()
{
    // The class is known, and a subclass's own form resource can be read, only once the
    // whole object exists.
    if (ClassType() == TFrame::StaticClassType() || (ComponentState() & rtl::csDesigning)) {
        // A frame being designed also skips its resource, so the designer starts from this default
        // size.
        SetWidth(320);
        SetHeight(240);
    } else {
        // For a subclass, a false answer means no resource was found; the EResNotFound naming the
        // class then escapes AfterConstruction and construction fails.
        if (!fmx::InitInheritedComponent(this, TFrame::StaticClassType()))
            throw rtl::EResNotFound(rtl::Format(u"Resource %s not found", { ClassName() }));
    }
    // The base AfterConstruction runs last, once the size or the streamed properties are in place.
    TScrollingWinControl::AfterConstruction();
}

void TCustomFrame::SetParent(fmx::TFmxObject* Value)
{
    const bool hadHandle = HandleAllocated();
    // csRecreating is set for the whole reparenting and cleared on both the normal and the
    // exception path, so the flag never outlives this call.
    if (hadHandle)
        FControlState |= csRecreating;
    try {
        // Only a parentless frame that still has a handle destroys it here, before the base
        // SetParent attaches the frame to Value.
        if (!GetParent() && HandleAllocated())
            DestroyHandle();
        TScrollingWinControl::SetParent(Value);
    } catch (...) {
        if (hadHandle)
            FControlState &= ~csRecreating;
        throw;
    }
    if (hadHandle)
        FControlState &= ~csRecreating;
}

void TCustomFrame::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TScrollingWinControl::GetChildren(Proc, Root);
    // Only when the frame itself is the streaming root does it add its owned components; with any
    // other root, the base call's children are all.
    if (Root != this)
        return;
    for (int i = 0; i < ComponentCount(); ++i) {
        rtl::TComponent* component = Components(i);
        // Components that have a parent are left to the control tree; only parentless ones are
        // handed to Proc here.
        if (!component->HasParent())
            Proc(component);
    }
}

void TFrame::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TFrame>);
    // With a default of 0, the resource stores AutoScroll only when it is true.
    builder.Boolean(u"AutoScroll", &TFrame::GetAutoScroll, &TFrame::SetAutoScroll).Default(0);
    // ParentBackground defaults to true, matching csParentBackground set in the constructor.
    PublishCommon(builder, u"ParentBackground").Default(1);
    // The remaining inherited properties and events are published by name, with no default given
    // here.
    PublishCommon(builder, { u"AutoSize", u"BiDiMode", u"Constraints", u"DockSite", u"DoubleBuffered", u"DragCursor",
        u"DragKind", u"DragMode", u"Enabled", u"Color", u"Ctl3D", u"Font", u"Padding", u"ParentBiDiMode",
        u"ParentColor", u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"ShowHint",
        u"TabOrder", u"TabStop", u"Visible", u"Touch", u"OnGesture",
        // mouse
        u"OnClick", u"OnDblClick", u"OnContextPopup", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter",
        u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseWheelDown", u"OnMouseWheelUp",
        // keys
        u"OnKeyDown", u"OnKeyPress", u"OnKeyUp",
        // drag, dock, resize
        u"OnDragDrop", u"OnDragOver", u"OnStartDrag", u"OnEndDrag", u"OnDockDrop", u"OnDockOver", u"OnStartDock",
        u"OnEndDock", u"OnGetSiteInfo", u"OnUnDock", u"OnCanResize", u"OnConstrainedResize", u"OnResize" });
}

}
