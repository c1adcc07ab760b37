// [edit] of VLMac.StdCtrls: the VCL edit over the single-line edit.
#include "vlmac/StdCtrls.h"
#include "vlmac/StdCtrls.Private.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/MacOS/Graphics.Colors.h"

namespace vlmac {

// Builds the enumeration type info once, on the first call, in a function-local static, and hands
// every caller that same object.
const rtl::TTypeInfo& TypeInfoEditCharCase()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TEditCharCase",
        { u"ecNormal", u"ecUpperCase", u"ecLowerCase" });
    return type;
}

// The value order here must match TBorderStyle, since Publish stores the default as
// int64_t(TBorderStyle::bsSingle) and that number is read against this list.
const rtl::TTypeInfo& TypeInfoBorderStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBorderStyle", { u"bsNone", u"bsSingle" });
    return type;
}

const rtl::TTypeInfo& TypeInfoAlignment()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TAlignment",
        { u"taLeftJustify", u"taRightJustify", u"taCenter" });
    return type;
}

// Each published default matches what the constructor sets, so a freshly built edit streams none
// of these properties: BorderStyle bsSingle, Alignment 0, AutoSelect 1. PasswordChar and Text have
// no default, so they go through the string wrappers below.
void TCustomEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Enumeration(u"CharCase", TypeInfoEditCharCase(), &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase)
        .Default(0);
    builder.Enumeration(u"BorderStyle", TypeInfoBorderStyle(), &TCustomEdit::GetBorderStyle,
        &TCustomEdit::SetBorderStyle).Default(int64_t(TBorderStyle::bsSingle));
    builder.Enumeration(u"Alignment", TypeInfoAlignment(), &TCustomEdit::GetAlignment, &TCustomEdit::SetAlignment)
        .Default(0);
    builder.Boolean(u"NumbersOnly", &TCustomEdit::GetNumbersOnly, &TCustomEdit::SetNumbersOnly).Default(0);
    builder.Text(u"TextHint", &TCustomEdit::GetTextHint, &TCustomEdit::SetTextHint);
    builder.Integer(u"MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
    builder.Boolean(u"ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(0);
    builder.Boolean(u"AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(1);
    builder.Text(u"PasswordChar", &TCustomEdit::GetPasswordCharText, &TCustomEdit::SetPasswordCharText);
    builder.Text(u"Text", &TCustomEdit::GetEditText, &TCustomEdit::SetEditText);
    builder.Event(u"OnChange", &TCustomEdit::GetOnChange, &TCustomEdit::SetOnChange);
}

// The TabStop default of 1 matches SetTabStop(true) in the constructor.
void TEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TEdit>);
    PublishCommon(builder, { u"BiDiMode", u"Constraints", u"Ctl3D", u"DragMode", u"Enabled", u"Font", u"ImeMode",
        u"ParentBiDiMode", u"ParentFont", u"ShowHint", u"TabOrder", u"Touch", u"Visible", u"OnClick",
        u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture",
        u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
        u"OnMouseMove", u"OnMouseUp", u"OnStartDrag" });
    PublishCommon(builder, u"Color").Default(0xFFFFFF);
    PublishCommon(builder, u"TabStop").Default(1);
}

// A zero password char reads as the empty string, and any other char reads as a one-character
// string.
rtl::String TCustomEdit::GetPasswordCharText() const
{
    const char16_t c = GetPasswordChar();
    return c ? rtl::String(1, c) : rtl::String();
}

void TCustomEdit::SetPasswordCharText(const rtl::String& Value)
{
    // This is the inverse of GetPasswordCharText. An empty string clears the password char, and a
    // longer string keeps only its first character, so "ab" sets 'a'.
    SetPasswordChar(Value.empty() ? u'\0' : Value.front());
}

void InitializeStdCtrlsEdit()
{
    rtl::RegisterClasses({ TEdit::StaticClassType() });
}

// The constructor sets the defaults that Publish declares, such as bsSingle and AutoSelect true.
TCustomEdit::TCustomEdit(rtl::TComponent* AOwner) : TFMXCustomEdit(AOwner)
{
    FBorderStyle = TBorderStyle::bsSingle;
    SetStyledSettings(0);
    TControlStyle style = csClickEvents | csSetCaption | csDoubleClicks | csFixedHeight | csPannable;
    if (!NewStyleControls)
        style |= csFramed;
    SetControlStyle(style);
    // Keeps the current position and applies the default size of 121 by 21.
    SetBounds(GetLeft(), GetTop(), 121, 21);
    SetStyledSettings(0);
    // Copies the control's font and colour into the text settings so the edit draws with the same
    // font the Font property reports.
    GetTextSettings()->SetFont(GetFont()->FMXFont());
    GetTextSettings()->SetFontColor(ColorToAlphaColor(GetFont()->GetColor()));
    SetTabStop(true);
    SetParentColor(false);
    FAlignment = TAlignment::taLeftJustify;
    SetAutoSelect(true);
    FHideSelection = true;
    FNumbersOnly = false;
    FTextHint.clear();
    // Typing events go to EditTyping, which is the only place shown that raises OnChange.
    SetOnTyping(rtl::TNotifyEvent(this, &TCustomEdit::EditTyping));
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    // Font changes are handled here and are not passed to the base class; all other messages are.
    if (Message.Msg == CM_FONTCHANGED) {
        CMFontChanged(Message);
        return;
    }
    TFMXCustomEdit::Dispatch(Message);
}

void TCustomEdit::CMFontChanged(TMessage&)
{
    // Runs after construction, so the font copy made in the constructor stays in step with later
    // Font changes.
    SetFontColor(ColorToAlphaColor(GetFont()->GetColor()));
    SetTextFont(GetFont()->FMXFont());
}

// Rewrites Key in place, case first and then the digit filter. With ecUpperCase and NumbersOnly
// set, 'a' becomes 'A' and then 0. A Key of 0 means the key is dropped, and 8 (backspace) always
// passes the digit filter.
void FilterTypedKey(char16_t& Key, TEditCharCase CharCase, bool NumbersOnly)
{
    if (CharCase == TEditCharCase::ecUpperCase && Key != 0) {
        // Only the first character of the converted string is kept, so a conversion that yields
        // more than one character still gives one key.
        const rtl::String upper = rtl::AnsiUpperCase(rtl::String(1, Key));
        if (!upper.empty())
            Key = upper[0];
    } else if (CharCase == TEditCharCase::ecLowerCase && Key != 0) {
        const rtl::String lower = rtl::AnsiLowerCase(rtl::String(1, Key));
        if (!lower.empty())
            Key = lower[0];
    }
    if (NumbersOnly && Key != 8 && !(Key >= u'0' && Key <= u'9'))
        Key = 0;
}

void TCustomEdit::KeyPress(char16_t& Key)
{
    // The key is filtered before the base handler, so the base only ever sees the filtered key.
    FilterTypedKey(Key, FCharCase, FNumbersOnly);
    TFMXCustomEdit::KeyPress(Key);
}

void TCustomEdit::EditTyping(rtl::TObject*)
{
    const rtl::String text = GetText();
    // OnChange fires only when the text differs from the text last reported, so several typing
    // events with the same text give one OnChange.
    if (text != FPreviousText) {
        DoChange();
        // This is set after DoChange, so if a handler throws, the same text is reported again on
        // the next typing event.
        FPreviousText = text;
    }
}

// Replaces the selected text, then restores the old start and length. The length is not Value's,
// so selecting 3 characters at position 2 and setting "abcde" leaves the selection at 2 with
// length 3.
void TCustomEdit::SetSelText(const rtl::String& Value)
{
    const int start = GetSelStart();
    const int length = GetSelLength();
    ReplaceText(start, length, Value);
    SetSelStart(start);
    SetSelLength(length);
}

}
