// [published] The members every control class may publish, each defined once with its
// type, accessors and default; a class's Publish names the ones it carries.

#include "vlmac/Controls.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Actions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/Menus.h"

namespace vlmac {

// ---- Types ---------------------------------------------------------------------------------

const rtl::TTypeInfo& TypeInfoBiDiMode()
{
    // The type info is built once, on the first call, as a function-local static. Names are listed
    // in ordinal order, so an ordinal default such as 0 means the first name.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBiDiMode",
        { u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly" });
    return type;
}

const rtl::TTypeInfo& TypeInfoDragKind()
{
    // Ordinal 0 is dkDrag. The DragKind member below defaults to it.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TDragKind", { u"dkDrag", u"dkDock" });
    return type;
}

const rtl::TTypeInfo& TypeInfoDragMode()
{
    // Ordinal 0 is dmManual. The DragMode member below defaults to it.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TDragMode", { u"dmManual", u"dmAutomatic" });
    return type;
}

const rtl::TTypeInfo& TypeInfoBevelCut()
{
    // Shared by BevelInner and BevelOuter.
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TBevelCut", { u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace" });
    return type;
}

const rtl::TTypeInfo& TypeInfoBevelKind()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TBevelKind", { u"bkNone", u"bkTile", u"bkSoft", u"bkFlat" });
    return type;
}

const rtl::TTypeInfo& TypeInfoBevelEdges()
{
    // The element enumeration must exist before the set built over it. Both are statics in this
    // one function, so the first call builds them in that order.
    static const rtl::TTypeInfo edge =
        rtl::TTypeInfo::Enumeration(u"TBevelEdge", { u"beLeft", u"beTop", u"beRight", u"beBottom" });
    static const rtl::TTypeInfo edges = rtl::TTypeInfo::SetOf(u"TBevelEdges", edge);
    return edges;
}

const rtl::TTypeInfo& TypeInfoImeMode()
{
    // Twelve modes in ordinal order. The ImeMode member below defaults to imDontCare.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TImeMode",
        { u"imDisable", u"imClose", u"imOpen", u"imDontCare", u"imSAlpha", u"imAlpha", u"imHira", u"imSKata",
            u"imKata", u"imChinese", u"imSHanguel", u"imHanguel" });
    return type;
}

const rtl::TTypeInfo& TypeInfoStyleElements()
{
    // The StyleElements member defaults to all three of these elements.
    static const rtl::TTypeInfo element =
        rtl::TTypeInfo::Enumeration(u"TStyleElement", { u"seFont", u"seClient", u"seBorder" });
    static const rtl::TTypeInfo elements = rtl::TTypeInfo::SetOf(u"TStyleElements", element);
    return elements;
}

namespace {

// Kept private to this source: only TTouchManager::Publish below uses these three types.
const rtl::TTypeInfo& typeInfoInteractiveGestures()
{
    static const rtl::TTypeInfo gesture = rtl::TTypeInfo::Enumeration(u"TInteractiveGesture",
        { u"igZoom", u"igPan", u"igRotate", u"igTwoFingerTap", u"igPressAndTap" });
    static const rtl::TTypeInfo gestures = rtl::TTypeInfo::SetOf(u"TInteractiveGestures", gesture);
    return gestures;
}

const rtl::TTypeInfo& typeInfoInteractiveGestureOptions()
{
    static const rtl::TTypeInfo option = rtl::TTypeInfo::Enumeration(u"TInteractiveGestureOption",
        { u"igoPanSingleFingerHorizontal", u"igoPanSingleFingerVertical", u"igoPanInertia", u"igoPanGutter",
            u"igoParentPassthrough" });
    static const rtl::TTypeInfo options = rtl::TTypeInfo::SetOf(u"TInteractiveGestureOptions", option);
    return options;
}

const rtl::TTypeInfo& typeInfoTabletOptions()
{
    static const rtl::TTypeInfo option = rtl::TTypeInfo::Enumeration(u"TTabletOption",
        { u"toPressAndHold", u"toPenTapFeedback", u"toPenBarrelFeedback", u"toFlicks", u"toSmoothScrolling",
            u"toTouchUIForceOn", u"toTouchUIForceOff", u"toTouchSwitch" });
    static const rtl::TTypeInfo options = rtl::TTypeInfo::SetOf(u"TTabletOptions", option);
    return options;
}

}

// ---- TTouchManager -------------------------------------------------------------------------

void TTouchManager::Publish(rtl::TClassBuilder& builder)
{
    // Registers the touch manager's four members. Each has a default, and ParentTabletOptions
    // defaults to 1, that is true.
    builder.Set(u"InteractiveGestures", typeInfoInteractiveGestures(), &TTouchManager::GetInteractiveGestures,
        &TTouchManager::SetInteractiveGestures)
        .Default(DefaultInteractiveGestures);
    builder.Set(u"InteractiveGestureOptions", typeInfoInteractiveGestureOptions(),
        &TTouchManager::GetInteractiveGestureOptions, &TTouchManager::SetInteractiveGestureOptions)
        .Default(DefaultInteractiveGestureOptions);
    builder.Boolean(u"ParentTabletOptions", &TTouchManager::GetParentTabletOptions,
        &TTouchManager::SetParentTabletOptions)
        .Default(1);
    builder.Set(u"TabletOptions", typeInfoTabletOptions(), &TTouchManager::GetTabletOptions,
        &TTouchManager::SetTabletOptions)
        .Default(DefaultTabletOptions);
}

// Another touch manager receives all four fields directly, without going through its setters. Any
// other destination is handed to the TPersistent base.
void TTouchManager::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* other = dynamic_cast<TTouchManager*>(Dest)) {
        other->FInteractiveGestures = FInteractiveGestures;
        other->FInteractiveGestureOptions = FInteractiveGestureOptions;
        other->FParentTabletOptions = FParentTabletOptions;
        other->FTabletOptions = FTabletOptions;
        return;
    }
    rtl::TPersistent::AssignTo(Dest);
}

// ---- The common members --------------------------------------------------------------------

namespace {

using TPublishStep = rtl::TPropInfo& (*)(rtl::TClassBuilder&);

// Pairs a member name with the step that registers it on a class builder.
struct TCommonMember {
    const char16_t* Name;
    // The step returns the registered TPropInfo, so a caller of PublishCommon can keep chaining
    // settings on it.
    TPublishStep Publish;
};

// Lets a Stored callback read the instance being written. It assumes the object passed in really
// is a T, with no check.
template <class T>
const T& self(const rtl::TObject* o)
{
    return *static_cast<const T*>(o);
}

// Searched linearly and without regard to case by find, so the first entry with a given name wins.
// Each entry's Name must match the name the lambda registers, or lookup and registration would
// disagree.
const TCommonMember controlMembers[] = {
    { u"Caption", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Text(u"Caption", &TVclControl::GetText, &TVclControl::SetText);
     } },
    { u"AutoSize", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // AutoSize defaults to 0, that is false.
         return b.Boolean(u"AutoSize", &TVclControl::GetAutoSize, &TVclControl::SetAutoSize).Default(0);
     } },
    // Written only where the control does not take its parent's.
    { u"Color", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Color defaults to 0xFFFFFF. Its Stored test skips it whenever ParentColor is true,
         // whatever the color.
         return b.Integer(u"Color", &TVclControl::GetColor, &TVclControl::SetColor, &TypeInfoColor())
             .Default(0xFFFFFF)
             .Stored([](const rtl::TObject* o) { return !self<TVclControl>(o).GetParentColor(); });
     } },
    { u"Font", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Font declares no default. It is written only when ParentFont is false.
         return b.Object(u"Font", &TVclControl::GetFont, &TVclControl::SetFont)
             .Stored([](const rtl::TObject* o) { return !self<TVclControl>(o).GetParentFont(); });
     } },
    { u"ParentColor", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // ParentColor and ParentFont default to true, matching the Stored tests of Color and Font
         // above.
         return b.Boolean(u"ParentColor", &TVclControl::GetParentColor, &TVclControl::SetParentColor).Default(1);
     } },
    { u"ParentFont", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ParentFont", &TVclControl::GetParentFont, &TVclControl::SetParentFont).Default(1);
     } },
    { u"Enabled", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The getter comes from fmx::TControl and the setter from TVclControl, so reading and
         // writing go through different classes.
         return b.Boolean(u"Enabled", &fmx::TControl::GetEnabled, &TVclControl::SetEnabled).Default(1);
     } },
    { u"Visible", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"Visible", &fmx::TControl::GetVisible, &TVclControl::SetVisible).Default(1);
     } },
    { u"ShowHint", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // No default value is declared, so whether ShowHint is written rests on the Stored test
         // alone: it is written only when ParentShowHint is false.
         return b.Boolean(u"ShowHint", &TVclControl::GetShowHint, &TVclControl::SetShowHint)
             .NoDefault()
             .Stored([](const rtl::TObject* o) { return !self<TVclControl>(o).GetParentShowHint(); });
     } },
    { u"ParentShowHint", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ParentShowHint", &TVclControl::GetParentShowHint, &TVclControl::SetParentShowHint)
             .Default(1);
     } },
    { u"BiDiMode", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Follows the same pattern as ShowHint: no default, written only when ParentBiDiMode is
         // false.
         return b.Enumeration(u"BiDiMode", TypeInfoBiDiMode(), &TVclControl::GetBiDiMode, &TVclControl::SetBiDiMode)
             .NoDefault()
             .Stored([](const rtl::TObject* o) { return !self<TVclControl>(o).GetParentBiDiMode(); });
     } },
    { u"ParentBiDiMode", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ParentBiDiMode", &TVclControl::GetParentBiDiMode, &TVclControl::SetParentBiDiMode)
             .Default(1);
     } },
    { u"Constraints", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Constraints is an object member with no default and no Stored test.
         return b.Object(u"Constraints", &TVclControl::GetConstraints, &TVclControl::SetConstraints);
     } },
    { u"DragCursor", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The value is typed as a cursor so it reads as a cursor name. The default is
         // fmx::crDrag.
         return b.Integer(u"DragCursor", &TVclControl::GetDragCursor, &TVclControl::SetDragCursor,
                     &fmx::TypeInfoCursor())
             .Default(fmx::crDrag);
     } },
    { u"DragKind", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Default 0 is dkDrag, the first name in TypeInfoDragKind.
         return b.Enumeration(u"DragKind", TypeInfoDragKind(), &TVclControl::GetDragKind, &TVclControl::SetDragKind)
             .Default(0);
     } },
    { u"DragMode", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Default 0 is dmManual, the first name in TypeInfoDragMode.
         return b.Enumeration(u"DragMode", TypeInfoDragMode(), &TVclControl::GetDragMode, &TVclControl::SetDragMode)
             .Default(0);
     } },
    { u"StyleElements", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The default holds all three style elements.
         return b.Set(u"StyleElements", TypeInfoStyleElements(), &TVclControl::GetStyleElements,
                     &TVclControl::SetStyleElements)
             .Default(seFont | seClient | seBorder);
     } },
    { u"StyleName", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Text(u"StyleName", &fmx::TControl::GetStyleName, &fmx::TControl::SetStyleName);
     } },
    { u"Touch", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Object(u"Touch", &TVclControl::GetTouch, &TVclControl::SetTouch);
     } },
    { u"PopupMenu", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Read through GetPopupMenuProperty but written through SetPopupMenu.
         return b.Object(u"PopupMenu", &TVclControl::GetPopupMenuProperty, &TVclControl::SetPopupMenu);
     } },
    { u"OnClick", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Events carry no default or Stored test.
         return b.Event(u"OnClick", &TVclControl::GetOnClick, &TVclControl::SetOnClick);
     } },
    { u"OnDblClick", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Unlike the other mouse events, the double-click event's accessors come from
         // fmx::TControl.
         return b.Event(u"OnDblClick", &fmx::TControl::GetOnDblClick, &fmx::TControl::SetOnDblClick);
     } },
    { u"OnMouseDown", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseDown", &TVclControl::GetOnMouseDown, &TVclControl::SetOnMouseDown);
     } },
    { u"OnMouseMove", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseMove", &TVclControl::GetOnMouseMove, &TVclControl::SetOnMouseMove);
     } },
    { u"OnMouseUp", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseUp", &TVclControl::GetOnMouseUp, &TVclControl::SetOnMouseUp);
     } },
    { u"OnMouseEnter", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseEnter", &TVclControl::GetOnMouseEnter, &TVclControl::SetOnMouseEnter);
     } },
    { u"OnMouseLeave", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseLeave", &TVclControl::GetOnMouseLeave, &TVclControl::SetOnMouseLeave);
     } },
    { u"OnMouseActivate", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseActivate", &TVclControl::GetOnMouseActivate, &TVclControl::SetOnMouseActivate);
     } },
    { u"OnMouseWheel", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseWheel", &TVclControl::GetOnMouseWheel, &TVclControl::SetOnMouseWheel);
     } },
    { u"OnMouseWheelDown", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseWheelDown", &TVclControl::GetOnMouseWheelDown, &TVclControl::SetOnMouseWheelDown);
     } },
    { u"OnMouseWheelUp", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnMouseWheelUp", &TVclControl::GetOnMouseWheelUp, &TVclControl::SetOnMouseWheelUp);
     } },
    { u"OnKeyDown", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnKeyDown", &TVclControl::GetOnKeyDown, &TVclControl::SetOnKeyDown);
     } },
    { u"OnKeyPress", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnKeyPress", &TVclControl::GetOnKeyPress, &TVclControl::SetOnKeyPress);
     } },
    { u"OnKeyUp", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnKeyUp", &TVclControl::GetOnKeyUp, &TVclControl::SetOnKeyUp);
     } },
    { u"OnContextPopup", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnContextPopup", &TVclControl::GetOnContextPopup, &TVclControl::SetOnContextPopup);
     } },
    { u"OnDragDrop", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDragDrop", &TVclControl::GetOnDragDrop, &TVclControl::SetOnDragDrop);
     } },
    { u"OnDragOver", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDragOver", &TVclControl::GetOnDragOver, &TVclControl::SetOnDragOver);
     } },
    { u"OnStartDrag", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnStartDrag", &TVclControl::GetOnStartDrag, &TVclControl::SetOnStartDrag);
     } },
    { u"OnEndDrag", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnEndDrag", &TVclControl::GetOnEndDrag, &TVclControl::SetOnEndDrag);
     } },
    { u"OnStartDock", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnStartDock", &TVclControl::GetOnStartDock, &TVclControl::SetOnStartDock);
     } },
    { u"OnEndDock", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnEndDock", &TVclControl::GetOnEndDock, &TVclControl::SetOnEndDock);
     } },
    { u"OnGesture", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnGesture", &TVclControl::GetOnGesture, &TVclControl::SetOnGesture);
     } },
    { u"OnCanResize", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnCanResize", &TVclControl::GetOnCanResize, &TVclControl::SetOnCanResize);
     } },
    { u"OnConstrainedResize", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnConstrainedResize", &TVclControl::GetOnConstrainedResize,
             &TVclControl::SetOnConstrainedResize);
     } },
    { u"OnResize", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnResize", &fmx::TControl::GetOnResize, &fmx::TControl::SetOnResize);
     } },
    { u"HelpContext", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // HelpContext defaults to 0. HelpKeyword below has no default.
         return b.Integer(u"HelpContext", &fmx::TControl::GetHelpContext, &fmx::TControl::SetHelpContext).Default(0);
     } },
    { u"HelpKeyword", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Text(u"HelpKeyword", &fmx::TControl::GetHelpKeyword, &fmx::TControl::SetHelpKeyword);
     } },
    { u"HelpType", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The enumeration comes from the rtl's help types, and the default is htContext.
         return b.Enumeration(u"HelpType", rtl::TypeInfoHelpType(), &fmx::TControl::GetHelpType,
                     &fmx::TControl::SetHelpType)
             .Default(int64_t(rtl::THelpType::htContext));
     } },
    // The platform's own names, as its form texts give them.
    { u"ClipChildren", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ClipChildren", &fmx::TControl::GetClipChildren, &fmx::TControl::SetClipChildren)
             .Default(0);
     } },
    { u"ClipParent", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ClipParent", &fmx::TControl::GetClipParent, &fmx::TControl::SetClipParent).Default(0);
     } },
    { u"EnableDragHighlight", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"EnableDragHighlight", &fmx::TControl::GetEnableDragHighlight,
                     &fmx::TControl::SetEnableDragHighlight)
             .Default(1);
     } },
    { u"HitTest", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // HitTest and CanFocus default to true. The other platform booleans here default to
         // false, apart from EnableDragHighlight.
         return b.Boolean(u"HitTest", &fmx::TControl::GetHitTest, &fmx::TControl::SetHitTest).Default(1);
     } },
    { u"CanFocus", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"CanFocus", &fmx::TControl::GetCanFocus, &fmx::TControl::SetCanFocus).Default(1);
     } },
    { u"CanParentFocus", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"CanParentFocus", &fmx::TControl::GetCanParentFocus, &fmx::TControl::SetCanParentFocus)
             .Default(0);
     } },
    { u"DisableFocusEffect", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"DisableFocusEffect", &fmx::TControl::GetDisableFocusEffect,
                     &fmx::TControl::SetDisableFocusEffect)
             .Default(0);
     } },
    { u"Locked", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"Locked", &fmx::TControl::GetLocked, &fmx::TControl::SetLocked).Default(0);
     } },
    { u"Opacity", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // There is no Default. Opacity is written only when it differs from 1, so a fully opaque
         // control leaves it out.
         return b.Float(u"Opacity", &fmx::TControl::GetOpacity, &fmx::TControl::SetOpacity)
             .Stored([](const rtl::TObject* o) { return self<fmx::TControl>(o).GetOpacity() != 1; });
     } },
    { u"Position", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Position, RotationCenter, Scale and TouchTargetExpansion are registered with one
         // accessor each, the object property, and no setter.
         return b.Object(u"Position", &fmx::TControl::PositionProperty);
     } },
    { u"RotationAngle", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Float(u"RotationAngle", &fmx::TControl::GetRotationAngle, &fmx::TControl::SetRotationAngle);
     } },
    { u"RotationCenter", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Object(u"RotationCenter", &fmx::TControl::RotationCenterProperty);
     } },
    { u"Scale", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Object(u"Scale", &fmx::TControl::ScaleProperty);
     } },
    { u"StyleLookup", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The accessors belong to fmx::TStyledControl, not fmx::TControl, unlike the other
         // platform members.
         return b.Text(u"StyleLookup", &fmx::TStyledControl::GetStyleLookup, &fmx::TStyledControl::SetStyleLookup);
     } },
    { u"TouchTargetExpansion", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Object(u"TouchTargetExpansion", &fmx::TControl::TouchTargetExpansionProperty);
     } },
    { u"OnApplyStyleLookup", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnApplyStyleLookup", &fmx::TControl::GetOnApplyStyleLookup,
             &fmx::TControl::SetOnApplyStyleLookup);
     } },
    { u"OnPainting", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnPainting", &fmx::TControl::GetOnPainting, &fmx::TControl::SetOnPainting);
     } },
    { u"OnDragEnter", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDragEnter", &fmx::TControl::GetOnDragEnter, &fmx::TControl::SetOnDragEnter);
     } },
    { u"OnDragLeave", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDragLeave", &fmx::TControl::GetOnDragLeave, &fmx::TControl::SetOnDragLeave);
     } },
    { u"OnDragEnd", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDragEnd", &fmx::TControl::GetOnDragEnd, &fmx::TControl::SetOnDragEnd);
     } },
    { u"OnCanFocus", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnCanFocus", &fmx::TControl::GetOnCanFocus, &fmx::TControl::SetOnCanFocus);
     } },
};

// TWinControl::PublishCommon searches this table before controlMembers, so a name present in both
// resolves to the windowed entry.
const TCommonMember windowedMembers[] = {
    { u"TabOrder", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // TabOrder defaults to -1.
         return b.Integer(u"TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Default(-1);
     } },
    { u"TabStop", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // TabStop defaults to false.
         return b.Boolean(u"TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(0);
     } },
    { u"Padding", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Object(u"Padding", &TWinControl::GetPadding, &TWinControl::SetPadding);
     } },
    { u"BevelEdges", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The default holds all four edges.
         return b.Set(u"BevelEdges", TypeInfoBevelEdges(), &TWinControl::GetBevelEdges, &TWinControl::SetBevelEdges)
             .Default(beLeft | beTop | beRight | beBottom);
     } },
    { u"BevelInner", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // BevelInner defaults to bvRaised, while BevelOuter below defaults to bvLowered.
         return b.Enumeration(u"BevelInner", TypeInfoBevelCut(), &TWinControl::GetBevelInner,
                     &TWinControl::SetBevelInner)
             .Default(int64_t(TBevelCut::bvRaised));
     } },
    { u"BevelOuter", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Enumeration(u"BevelOuter", TypeInfoBevelCut(), &TWinControl::GetBevelOuter,
                     &TWinControl::SetBevelOuter)
             .Default(int64_t(TBevelCut::bvLowered));
     } },
    { u"BevelKind", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Enumeration(u"BevelKind", TypeInfoBevelKind(), &TWinControl::GetBevelKind,
                     &TWinControl::SetBevelKind)
             .Default(int64_t(TBevelKind::bkNone));
     } },
    { u"BevelWidth", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // BevelWidth defaults to 1 and BorderWidth to 0.
         return b.Integer(u"BevelWidth", &TWinControl::GetBevelWidth, &TWinControl::SetBevelWidth).Default(1);
     } },
    { u"BorderWidth", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Integer(u"BorderWidth", &TWinControl::GetBorderWidth, &TWinControl::SetBorderWidth).Default(0);
     } },
    { u"Ctl3D", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Follows the parent-flag pattern: no default, written only when ParentCtl3D is false.
         return b.Boolean(u"Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D)
             .NoDefault()
             .Stored([](const rtl::TObject* o) { return !self<TWinControl>(o).GetParentCtl3D(); });
     } },
    { u"ParentCtl3D", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(1);
     } },
    { u"DoubleBuffered", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Follows the same pattern: written only when ParentDoubleBuffered is false.
         return b.Boolean(u"DoubleBuffered", &TWinControl::GetDoubleBuffered, &TWinControl::SetDoubleBuffered)
             .NoDefault()
             .Stored([](const rtl::TObject* o) { return !self<TWinControl>(o).GetParentDoubleBuffered(); });
     } },
    { u"ParentDoubleBuffered", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"ParentDoubleBuffered", &TWinControl::GetParentDoubleBuffered,
                     &TWinControl::SetParentDoubleBuffered)
             .Default(1);
     } },
    { u"ParentBackground", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // Read through TVclControl and written through TWinControl. It defaults to false.
         return b.Boolean(u"ParentBackground", &TVclControl::GetParentBackground, &TWinControl::SetParentBackground)
             .Default(0);
     } },
    { u"DockSite", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite).Default(0);
     } },
    { u"UseDockManager", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Boolean(u"UseDockManager", &TWinControl::GetUseDockManager, &TWinControl::SetUseDockManager)
             .Default(0);
     } },
    { u"ImeMode", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // ImeMode defaults to imDontCare. ImeName below has no default.
         return b.Enumeration(u"ImeMode", TypeInfoImeMode(), &TWinControl::GetImeMode, &TWinControl::SetImeMode)
             .Default(int64_t(TImeMode::imDontCare));
     } },
    { u"ImeName", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Text(u"ImeName", &TWinControl::GetImeName, &TWinControl::SetImeName);
     } },
    { u"OnEnter", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         // The focus events come from fmx::TControl. The docking events after them are
         // TWinControl's.
         return b.Event(u"OnEnter", &fmx::TControl::GetOnEnter, &fmx::TControl::SetOnEnter);
     } },
    { u"OnExit", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnExit", &fmx::TControl::GetOnExit, &fmx::TControl::SetOnExit);
     } },
    { u"OnDockDrop", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDockDrop", &TWinControl::GetOnDockDrop, &TWinControl::SetOnDockDrop);
     } },
    { u"OnDockOver", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnDockOver", &TWinControl::GetOnDockOver, &TWinControl::SetOnDockOver);
     } },
    { u"OnGetSiteInfo", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnGetSiteInfo", &TWinControl::GetOnGetSiteInfo, &TWinControl::SetOnGetSiteInfo);
     } },
    { u"OnUnDock", [](rtl::TClassBuilder& b) -> rtl::TPropInfo& {
         return b.Event(u"OnUnDock", &TWinControl::GetOnUnDock, &TWinControl::SetOnUnDock);
     } },
};

// Compares each entry's name with SameText and returns the first match's step, or null when no
// entry matches.
template <size_t N>
TPublishStep find(const TCommonMember (&members)[N], rtl::StringView name)
{
    for (const TCommonMember& member : members)
        if (rtl::SameText(member.Name, name))
            return member.Publish;
    return nullptr;
}

// Reports a name that no table holds. Being noreturn lets PublishCommon end without a return
// statement after calling it.
[[noreturn]] void unknownMember(rtl::StringView name)
{
    throw rtl::EArgumentException(u"No common published member " + rtl::String(name));
}

}

// The inherited children come first, then the control's direct child controls.
void TWinControl::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TVclControl::GetChildren(Proc, Root);
    GetChildControls(*this, Proc, Root);
}

// Only direct children are visited. Each must be a TVclControl owned by Root; any other child is
// skipped.
void TWinControl::GetChildControls(fmx::TFmxObject& Parent, const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    for (int i = 0; i < Parent.ChildrenCount(); ++i)
        if (auto* control = dynamic_cast<TVclControl*>(Parent.Children(i)); control && control->Owner() == Root)
            Proc(control);
}

// Looks the name up in controlMembers only. An unknown name, including a windowed one, throws
// instead of being skipped.
rtl::TPropInfo& TVclControl::PublishCommon(rtl::TClassBuilder& builder, rtl::StringView Name)
{
    if (TPublishStep step = find(controlMembers, Name))
        return step(builder);
    unknownMember(Name);
}

// Publishes the names in list order and discards each returned TPropInfo. The first unknown name
// throws, and the names before it stay published.
void TVclControl::PublishCommon(rtl::TClassBuilder& builder, std::initializer_list<const char16_t*> Names)
{
    for (const char16_t* name : Names)
        PublishCommon(builder, name);
}

// The windowed table is searched first, then the common control table.
rtl::TPropInfo& TWinControl::PublishCommon(rtl::TClassBuilder& builder, rtl::StringView Name)
{
    if (TPublishStep step = find(windowedMembers, Name))
        return step(builder);
    return TVclControl::PublishCommon(builder, Name);
}

// Each name goes through TWinControl's single-name overload, so windowed names are accepted here,
// while the TVclControl list version would reject them.
void TWinControl::PublishCommon(rtl::TClassBuilder& builder, std::initializer_list<const char16_t*> Names)
{
    for (const char16_t* name : Names)
        PublishCommon(builder, name);
}

}
