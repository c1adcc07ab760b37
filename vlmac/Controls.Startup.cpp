// [unit] The controls unit's start-up and shut-down: the cursor names and the platform
// types' older identifiers, the drag marker and the list of control canvases.
#include "vlmac/Controls.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/Controls.Private.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/ClassRegistry.h"

#include <array>
#include <utility>
#include <vector>

namespace vlmac {

bool NewStyleControls = false;

namespace {

// Created in InitializeControls and deleted and nulled in FinalizeControls, so it is null before
// start-up and after shut-down, and ControlCanvasList returns that null. FinalizeControls treats
// every entry as a TControlCanvas pointer.
rtl::TThreadList* controlCanvasList = nullptr;
// The ownerless control that marks a drag cancelled before it started, and a second one
// that is kept and never used.
TVclControl* dragControlMarker = nullptr;
TVclControl* spareControl = nullptr;

// Pairs each of 21 cursor constants with its name. cursorToIdent and identToCursor search it in
// either direction, and InitializeControls registers those two for the cursor type.
constexpr std::array<rtl::TIdentMapEntry, 21> kCursors { {
    { fmx::crDefault, u"crDefault" },
    { fmx::crArrow, u"crArrow" },
    { fmx::crCross, u"crCross" },
    { fmx::crIBeam, u"crIBeam" },
    { fmx::crSizeNESW, u"crSizeNESW" },
    { fmx::crSizeNS, u"crSizeNS" },
    { fmx::crSizeNWSE, u"crSizeNWSE" },
    { fmx::crSizeWE, u"crSizeWE" },
    { fmx::crUpArrow, u"crUpArrow" },
    { fmx::crHourGlass, u"crHourGlass" },
    { fmx::crDrag, u"crDrag" },
    { fmx::crNoDrop, u"crNoDrop" },
    { fmx::crHSplit, u"crHSplit" },
    { fmx::crVSplit, u"crVSplit" },
    { fmx::crMultiDrag, u"crMultiDrag" },
    { fmx::crSQLWait, u"crSQLWait" },
    { fmx::crNo, u"crNo" },
    { fmx::crAppStart, u"crAppStart" },
    { fmx::crHelp, u"crHelp" },
    { fmx::crHandPoint, u"crHandPoint" },
    { fmx::crSizeAll, u"crSizeAll" },
} };

// Finds the name for a cursor value through kCursors and passes on the lookup's result. Its shape
// fits the int-to-name callback that RegisterIntegerConsts takes.
bool cursorToIdent(int32_t value, rtl::String& ident)
{
    return rtl::IntToIdent(value, ident, kCursors);
}

// The reverse lookup, from a name in kCursors to its cursor value, registered alongside
// cursorToIdent.
bool identToCursor(const rtl::String& ident, int32_t& value)
{
    return rtl::IdentToInt(ident, value, kCursors);
}

// The platform types whose older prefixed identifiers form resources still use, in the
// order they are registered.
constexpr std::array<const rtl::TTypeInfo& (*)(), 20> kAliasedTypes {
    fmx::TypeInfoVKAutoShowMode, fmx::TypeInfoCorner, fmx::TypeInfoCornerType, fmx::TypeInfoSide,
    fmx::TypeInfoTextAlign, fmx::TypeInfoTextTrimming, fmx::TypeInfoStyledSetting, fmx::TypeInfoMenuItemChange,
    fmx::TypeInfoScreenOrientation, fmx::TypeInfoFormStyle, fmx::TypeInfoAlignLayout,
    fmx::TypeInfoVirtualKeyboardType, fmx::TypeInfoReturnKeyType, fmx::TypeInfoInteractiveGesture,
    fmx::TypeInfoGestureType, fmx::TypeInfoGestureOption, fmx::TypeInfoGestureEngineFlag, fmx::TypeInfoKeyKind,
    fmx::TypeInfoVirtualKeyboardState, fmx::TypeInfoFormBorderStyle,
};

// The types touched here must match kAliasedTypes, because FinalizeControls removes aliases only
// for the types listed there. A type added here but not there keeps its older names after
// shut-down.
void registerAliases()
{
    rtl::AddEnumElementAliases(fmx::TypeInfoVKAutoShowMode(), { u"vkasDefinedBySystem", u"vkasNever", u"vkasAlways" });
    rtl::AddEnumElementAliases(fmx::TypeInfoCorner(), { u"crTopLeft", u"crTopRight", u"crBottomLeft", u"crBottomRight" });
    rtl::AddEnumElementAliases(fmx::TypeInfoCornerType(), { u"ctRound", u"ctBevel", u"ctInnerRound", u"ctInnerLine" });
    rtl::AddEnumElementAliases(fmx::TypeInfoSide(), { u"sdTop", u"sdLeft", u"sdBottom", u"sdRight" });
    rtl::AddEnumElementAliases(fmx::TypeInfoTextAlign(), { u"taCenter", u"taLeading", u"taTrailing" });
    rtl::AddEnumElementAliases(fmx::TypeInfoTextTrimming(), { u"ttNone", u"ttCharacter", u"ttWord" });
    rtl::AddEnumElementAliases(fmx::TypeInfoStyledSetting(),
        { u"ssFamily", u"ssSize", u"ssStyle", u"ssFontColor", u"ssOther" });
    rtl::AddEnumElementAliases(fmx::TypeInfoMenuItemChange(),
        { u"mcEnabled", u"mcVisible", u"mcText", u"mcShortcut", u"mcChecked", u"mcBitmap" });
    rtl::AddEnumElementAliases(fmx::TypeInfoScreenOrientation(),
        { u"soPortrait", u"soLandscape", u"soInvertedPortrait", u"soInvertedLandscape" });
    rtl::AddEnumElementAliases(fmx::TypeInfoFormStyle(), { u"fsNormal", u"fsPopup", u"fsStayOnTop" });
    rtl::AddEnumElementAliases(fmx::TypeInfoAlignLayout(),
        { u"alNone", u"alTop", u"alLeft", u"alRight", u"alBottom", u"alMostTop", u"alMostBottom", u"alMostLeft",
            u"alMostRight", u"alClient", u"alContents", u"alCenter", u"alVertCenter", u"alHorzCenter", u"alHorizontal",
            u"alVertical", u"alScale", u"alFit", u"alFitLeft", u"alFitRight", u"alCustom" });
    rtl::AddEnumElementAliases(fmx::TypeInfoVirtualKeyboardType(),
        { u"vktDefault", u"vktNumbersAndPunctuation", u"vktNumberPad", u"vktPhonePad", u"vktAlphabet", u"vktURL",
            u"vktNamePhonePad", u"vktEmailAddress" });
    rtl::AddEnumElementAliases(fmx::TypeInfoReturnKeyType(),
        { u"rktDefault", u"rktDone", u"rktGo", u"rktNext", u"rktSearch" });
    rtl::AddEnumElementAliases(fmx::TypeInfoInteractiveGesture(),
        { u"igZoom", u"igPan", u"igRotate", u"igTwoFingerTap", u"igPressAndtap", u"igLongTap", u"igDoubleTap" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureType(), { u"gtStandard", u"gtRecorded", u"gtRegistered", u"gtNone" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureOption(),
        { u"goUniDirectional", u"goSkew", u"goEndpoint", u"goRotate" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureEngineFlag(), { u"efMouseEvents", u"efTouchEvents" });
    rtl::AddEnumElementAliases(fmx::TypeInfoKeyKind(), { u"kkUsual", u"kkFunctional", u"kkUnknown" });
    rtl::AddEnumElementAliases(fmx::TypeInfoVirtualKeyboardState(),
        { u"vksAutoShow", u"vksVisible", u"vksError", u"vksTransient" });
    rtl::AddEnumElementAliases(fmx::TypeInfoFormBorderStyle(),
        { u"bsNone", u"bsSingle", u"bsSizeable", u"bsToolWindow", u"bsSizeToolWin" });
}

}

// Null before InitializeControls and again after FinalizeControls, which frees the marker through
// FreeAndNil.
TVclControl* DragControlMarker()
{
    return dragControlMarker;
}

// ---- Start-up and shut-down ----------------------------------------------------------------

void InitializeControls()
{
    // FinalizeControls undoes these steps roughly in reverse: the text style first, then the
    // aliases, the two controls and the canvas list.
    registerAliases();
    NewStyleControls = true;
    controlCanvasList = new rtl::TThreadList();
    // Both controls have no owner, so only FinalizeControls frees them.
    dragControlMarker = rtl::New<TVclControl>(nullptr);
    spareControl = rtl::New<TVclControl>(nullptr);
    // Another unit's cursor names, when it registered some first, stay.
    if (!rtl::FindIdentToInt(fmx::TypeInfoCursor()))
        rtl::RegisterIntegerConsts(fmx::TypeInfoCursor(), identToCursor, cursorToIdent);
    rtl::StartClassGroup(TVclControl::StaticClassType());
    rtl::ActivateClassGroup(TVclControl::StaticClassType());
    RegisterImageListClasses();
    // Registers the "textcontrolstyle" factory, which FinalizeControls unregisters as its first
    // step.
    RegisterTextControlStyle(true);
}

void FinalizeControls()
{
    RegisterTextControlStyle(false);
    // Each entry is a function returning type information, so it is called here to reach the type
    // whose aliases are removed.
    for (auto type : kAliasedTypes)
        rtl::RemoveEnumElementAliases(type());
    // FreeAndNil also nulls the pointer, so DragControlMarker returns null from here on.
    rtl::FreeAndNil(dragControlMarker);
    rtl::FreeAndNil(spareControl);
    FinalizeMouse();
    // Canvases still holding a device context give it back before their list goes.
    if (controlCanvasList) {
        // The pointers are copied while the list is locked, and FreeHandle runs only after
        // UnlockList. No canvas call therefore runs under the list lock, and a FreeHandle that
        // changes the list cannot disturb the loop, which walks the copy.
        std::vector<TControlCanvas*> holding;
        {
            rtl::TList& list = *controlCanvasList->LockList();
            for (int i = 0; i < list.Count(); ++i)
                holding.push_back(static_cast<TControlCanvas*>(list.Get(i)));
            controlCanvasList->UnlockList();
        }
        for (TControlCanvas* canvas : holding)
            canvas->FreeHandle();
    }
    // Deletes the list and leaves null behind. A second call skips the canvas loop and deletes a
    // null pointer, which does nothing.
    delete std::exchange(controlCanvasList, nullptr);
}

rtl::TThreadList* ControlCanvasList()
{
    return controlCanvasList;
}

}
