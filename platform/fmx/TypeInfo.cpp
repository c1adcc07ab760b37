/*
 * Builds the streaming type information of the platform's enumerations and of TCursor, each one
 * once, on its first call. Each function returns a reference to a function-local static, so a
 * caller may keep it for the rest of the program, and C++ constructs it only once even when first
 * calls run at the same time.
 */
#include "platform/fmx/TypeInfo.h"

namespace fmx {

// Expands to a function that returns a static enumeration TTypeInfo called Name, with the
// remaining arguments as its identifiers. The list must follow the C++ enum's declaration order:
// TTextAlign declares Center = 0, Leading = 1 and Trailing = 2, and its entry below lists them in
// that order.
#define FMX_ENUM_TYPE(Function, Name, ...)                                           \
    const rtl::TTypeInfo& Function()                                                 \
    {                                                                                \
        static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(Name, { __VA_ARGS__ }); \
        return type;                                                                 \
    }

// Identifiers carry no type prefix. A value added to an enum in Types.h needs its name inserted at
// the same position here, or the names after it pair with the wrong values.
FMX_ENUM_TYPE(TypeInfoVKAutoShowMode, u"TVKAutoShowMode", u"DefinedBySystem", u"Never", u"Always")
FMX_ENUM_TYPE(TypeInfoCorner, u"TCorner", u"TopLeft", u"TopRight", u"BottomLeft", u"BottomRight")
FMX_ENUM_TYPE(TypeInfoCornerType, u"TCornerType", u"Round", u"Bevel", u"InnerRound", u"InnerLine")
FMX_ENUM_TYPE(TypeInfoSide, u"TSide", u"Top", u"Left", u"Bottom", u"Right")
FMX_ENUM_TYPE(TypeInfoTextAlign, u"TTextAlign", u"Center", u"Leading", u"Trailing")
FMX_ENUM_TYPE(TypeInfoTextTrimming, u"TTextTrimming", u"None", u"Character", u"Word")
FMX_ENUM_TYPE(TypeInfoStyledSetting, u"TStyledSetting", u"Family", u"Size", u"Style", u"FontColor", u"Other")
FMX_ENUM_TYPE(TypeInfoMenuItemChange, u"TMenuItemChange", u"Enabled", u"Visible", u"Text", u"Shortcut", u"Checked",
    u"Bitmap")
FMX_ENUM_TYPE(TypeInfoScreenOrientation, u"TScreenOrientation", u"Portrait", u"Landscape", u"InvertedPortrait",
    u"InvertedLandscape")
FMX_ENUM_TYPE(TypeInfoFormStyle, u"TFormStyle", u"Normal", u"Popup", u"StayOnTop")
FMX_ENUM_TYPE(TypeInfoAlignLayout, u"TAlignLayout", u"None", u"Top", u"Left", u"Right", u"Bottom", u"MostTop",
    u"MostBottom", u"MostLeft", u"MostRight", u"Client", u"Contents", u"Center", u"VertCenter", u"HorzCenter",
    u"Horizontal", u"Vertical", u"Scale", u"Fit", u"FitLeft", u"FitRight", u"Custom")
FMX_ENUM_TYPE(TypeInfoVirtualKeyboardType, u"TVirtualKeyboardType", u"Default", u"NumbersAndPunctuation",
    u"NumberPad", u"PhonePad", u"Alphabet", u"URL", u"NamePhonePad", u"EmailAddress")
FMX_ENUM_TYPE(TypeInfoReturnKeyType, u"TReturnKeyType", u"Default", u"Done", u"Go", u"Next", u"Search")
FMX_ENUM_TYPE(TypeInfoInteractiveGesture, u"TInteractiveGesture", u"Zoom", u"Pan", u"Rotate", u"TwoFingerTap",
    u"PressAndTap", u"LongTap", u"DoubleTap")
FMX_ENUM_TYPE(TypeInfoGestureType, u"TGestureType", u"Standard", u"Recorded", u"Registered", u"None")
FMX_ENUM_TYPE(TypeInfoGestureOption, u"TGestureOption", u"UniDirectional", u"Skew", u"Endpoint", u"Rotate")
FMX_ENUM_TYPE(TypeInfoGestureEngineFlag, u"TGestureEngineFlag", u"MouseEvents", u"TouchEvents")
FMX_ENUM_TYPE(TypeInfoKeyKind, u"TKeyKind", u"Usual", u"Functional", u"Unknown")
FMX_ENUM_TYPE(TypeInfoVirtualKeyboardState, u"TVirtualKeyboardState", u"AutoShow", u"Visible", u"Error",
    u"Transient")
FMX_ENUM_TYPE(TypeInfoFormBorderStyle, u"TFmxFormBorderStyle", u"None", u"Single", u"Sizeable", u"ToolWindow",
    u"SizeToolWin")

#undef FMX_ENUM_TYPE

const rtl::TTypeInfo& TypeInfoCursor()
{
    // An integer type, not an enumeration: cursor ids are 0 and negative numbers with a gap at -5,
    // so they cannot be positions in an identifier list.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Integer(u"TCursor");
    return type;
}

}
