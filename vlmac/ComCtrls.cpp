// The common controls' unit: the tool bar, the up-down and track bar classes, and the
// classes form resources name.
#include "vlmac/ComCtrls.h"

#include "platform/rtl/ClassRegistry.h"

#include <array>

namespace vlmac {

// Only the factory is registered here: the tool bar publishes no property names of its own.
void TToolBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TToolBar>);
}

void TUpDown::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TUpDown>);
    // The up-down lists TabStop among its common names, with no default set for it.
    PublishCommon(builder, { u"Constraints", u"DoubleBuffered", u"Enabled", u"ParentDoubleBuffered",
        u"ParentShowHint", u"ShowHint", u"TabOrder", u"TabStop", u"Visible", u"OnContextPopup", u"OnEnter",
        u"OnExit", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove",
        u"OnMouseUp" });
}

void TTrackBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTrackBar>);
    PublishCommon(builder, { u"BorderWidth", u"Ctl3D", u"DoubleBuffered", u"DragCursor", u"DragKind",
        u"DragMode", u"Enabled", u"Constraints", u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentShowHint",
        u"ShowHint", u"TabOrder", u"Touch", u"Visible", u"OnContextPopup", u"OnDragDrop", u"OnDragOver",
        u"OnEndDock", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp",
        u"OnStartDock", u"OnStartDrag" });
    // TabStop is published apart from the list above so that its default can be set to 1 for the
    // track bar.
    PublishCommon(builder, u"TabStop").Default(1);
}

// ---- [unit] ----------------------------------------------------------------------------

namespace {

// Both registration and unregistration take their classes from this list, so the two loops always
// cover the same seven classes.
std::array<rtl::TClass, 7> comCtrlsClasses()
{
    return { TToolBar::StaticClassType(), TProgressBar::StaticClassType(), TStatusBar::StaticClassType(),
        TUpDown::StaticClassType(), TTrackBar::StaticClassType(), TPageControl::StaticClassType(),
        TTabSheet::StaticClassType() };
}

}

void RegisterComCtrlsStyles(bool Register);
void RegisterPageControlStyles(bool Register);

// The classes are registered first, then the common styles, then the page-control styles.
void InitializeComCtrls()
{
    for (rtl::TClass type : comCtrlsClasses())
        rtl::RegisterClass(type);
    RegisterComCtrlsStyles(true);
    RegisterPageControlStyles(true);
}

// The steps run in the reverse order of InitializeComCtrls: page-control styles, then common
// styles, then the classes.
void FinalizeComCtrls()
{
    RegisterPageControlStyles(false);
    RegisterComCtrlsStyles(false);
    for (rtl::TClass type : comCtrlsClasses())
        rtl::UnRegisterClass(type);
}

}
