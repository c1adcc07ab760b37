// [memo] of VLMac.StdCtrls: the VCL memo hosting the platform memo.
#include "vlmac/StdCtrls.h"
#include "vlmac/StdCtrls.Private.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"

namespace vlmac {

namespace {

// Dialog codes combined in the WM_GETDLGCODE answer of TCustomMemo::Dispatch.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

const rtl::TTypeInfo& TypeInfoScrollStyle()
{
    // Built once, on first use, for the ScrollBars property.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TScrollStyle",
        { u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth" });
    return type;
}

}

// ---- TFMXMemoEx --------------------------------------------------------------------------

void TFMXMemoEx::PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    fmx::TMemo::PlatformMouseUp(Button, Shift, X, Y);
    // A click on the hosted memo reaches the containing VCL memo's OnClick, if the parent is a
    // vlmac::TMemo and a handler is assigned.
    if (auto* memo = dynamic_cast<vlmac::TMemo*>(GetParent()))
        if (const rtl::TNotifyEvent& onClick = memo->GetOnClick())
            onClick(memo);
}

void TFMXMemoEx::Dispatch(TMessage& Message)
{
    // The dialog-code query is answered by the containing memo, so its WantTabs and WantReturns
    // decide which keys the hosted memo keeps.
    if (Message.Msg == WM_GETDLGCODE)
        if (auto* memo = dynamic_cast<vlmac::TMemo*>(GetParent())) {
            memo->Dispatch(Message);
            return;
        }
    fmx::TMemo::Dispatch(Message);
}

// ---- TCustomMemo -------------------------------------------------------------------------

TCustomMemo::TCustomMemo(rtl::TComponent* AOwner) : TFMXControlContainer<TFMXMemoEx>(AOwner)
{
    // The default size is 185 by 89; the hosted control's key and change events are routed to this
    // memo so that the VCL key handling and filters run first.
    SetBounds(GetLeft(), GetTop(), 185, 89);
    FBorderStyle = TBorderStyle::bsSingle;
    FAutoSelect = true;
    Control()->SetOnKeyDown(fmx::TKeyEvent(this, &TCustomMemo::MemoKeyDown));
    Control()->SetOnKeyUp(fmx::TKeyEvent(this, &TCustomMemo::MemoKeyUp));
    Control()->SetOnChange(rtl::TNotifyEvent(this, &TCustomMemo::MemoChange));
    // AutoSize off and WordWrap on, matching the WordWrap default published below.
    SetAutoSize(false);
    SetWordWrap(true);
    FWantReturns = true;
}

rtl::String TCustomMemo::GetText() const
{
    // An empty string is returned while no control is hosted.
    return Control() ? Control()->GetText() : rtl::String();
}

void TCustomMemo::Change()
{
    if (FOnChange)
        FOnChange(this);
}

rtl::TPoint TCustomMemo::CaretPos()
{
    const fmx::TCaretPosition caret = Control()->GetCaretPosition();
    // The caret position is copied field by field; the hosted control must exist.
    return { caret.X, caret.Y };
}

void TCustomMemo::Clear() { Control()->SetText(u""); }

void TCustomMemo::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETTEXT: {
        // LParam is read as a null-terminated UTF-16 string; a null pointer sets empty text, and
        // the base handler is not called.
        const auto* text = reinterpret_cast<const char16_t*>(Message.LParam);
        if (Control())
            Control()->SetText(text ? rtl::String(text) : rtl::String());
        return;
    }
    case CM_TEXTCHANGED:
        TFMXControlContainer<TFMXMemoEx>::Dispatch(Message);
        if (Control())
            Control()->SetText(GetText());
        return;
    case WM_GETDLGCODE: {
        // The base handler runs first, and its result is then replaced. For example, WantTabs off
        // and WantReturns off answer with arrows, set-selection and chars only.
        TFMXControlContainer<TFMXMemoEx>::Dispatch(Message);
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS;
        if (FWantTabs)
            code |= DLGC_WANTTAB;
        if (!FWantReturns)
            code &= ~DLGC_WANTALLKEYS;
        Message.Result = code;
        return;
    }
    default:
        TFMXControlContainer<TFMXMemoEx>::Dispatch(Message);
    }
}

// The case filter and the digits filter; OnKeyPress is not raised.
void TCustomMemo::KeyPress(char16_t& Key)
{
    // Key is changed in place; 0 means the character is dropped.
    FilterTypedKey(Key, FCharCase, FNumbersOnly);
}

void TCustomMemo::MemoKeyDown(rtl::TObject*, uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    WORD virtualKey = 0;
    char16_t ch = 0;
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, ch, virtualKey);
    // Character keys, and control characters 1 to 31, take the key-down and filter path; any other
    // key is dispatched as a key-down message.
    if (KeyChar != 0 || (ch >= 1 && ch <= 31)) {
        // A character key: the key-down and the filters here; a filtered character
        // reaches the hosted memo as character 0 and is not inserted.
        KeyDown(virtualKey, Shift);
        char16_t filtered = ch;
        KeyPress(filtered);
        // KeyChar is written back only when a filter changed the character, so an unfiltered key
        // reaches the hosted memo as it came.
        if (filtered != ch)
            KeyChar = filtered;
    } else {
        DispatchKeyMessages(*this, Shift, ch, virtualKey, true, false, false);
    }
}

void TCustomMemo::MemoKeyUp(rtl::TObject*, uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    WORD virtualKey = 0;
    char16_t ch = 0;
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, ch, virtualKey);
    // Key-up is dispatched as a key message for every key, with no filtering.
    DispatchKeyMessages(*this, Shift, ch, virtualKey, false, false, false);
}

// ---- Streaming ---------------------------------------------------------------------------

void TCustomMemo::Publish(rtl::TClassBuilder& builder)
{
    // The defaults match the constructor: WordWrap on, WantReturns on and a single border.
    builder.Object(u"Lines", &TCustomMemo::GetLines, &TCustomMemo::SetLines);
    builder.Integer(u"MaxLength", &TCustomMemo::GetMaxLength, &TCustomMemo::SetMaxLength).Default(0);
    builder.Boolean(u"ReadOnly", &TCustomMemo::GetReadOnly, &TCustomMemo::SetReadOnly).Default(0);
    builder.Boolean(u"WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap).Default(1);
    builder.Enumeration(u"CharCase", TypeInfoEditCharCase(), &TCustomMemo::GetCharCase, &TCustomMemo::SetCharCase)
        .Default(0);
    builder.Enumeration(u"BorderStyle", TypeInfoBorderStyle(), &TCustomMemo::GetBorderStyle,
        &TCustomMemo::SetBorderStyle).Default(int64_t(TBorderStyle::bsSingle));
    builder.Enumeration(u"Alignment", TypeInfoAlignment(), &TCustomMemo::GetAlignment,
        &TCustomMemo::SetAlignment).Default(0);
    builder.Enumeration(u"ScrollBars", TypeInfoScrollStyle(), &TCustomMemo::GetScrollBars,
        &TCustomMemo::SetScrollBars).Default(0);
    builder.Boolean(u"HideSelection", &TCustomMemo::GetHideSelection, &TCustomMemo::SetHideSelection).Default(1);
    builder.Boolean(u"NumbersOnly", &TCustomMemo::GetNumbersOnly, &TCustomMemo::SetNumbersOnly).Default(0);
    builder.Boolean(u"OEMConvert", &TCustomMemo::GetOEMConvert, &TCustomMemo::SetOEMConvert).Default(0);
    builder.Boolean(u"WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns).Default(1);
    builder.Boolean(u"WantTabs", &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs).Default(0);
    builder.Text(u"TextHint", &TCustomMemo::GetTextHint, &TCustomMemo::SetTextHint);
    builder.Event(u"OnChange", &TCustomMemo::GetOnChange, &TCustomMemo::SetOnChange);
}

void TMemo::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TMemo>);
    PublishCommon(builder, { u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"BiDiMode",
        u"Constraints", u"Ctl3D", u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
        u"Font", u"ImeMode", u"ParentBiDiMode", u"ParentColor", u"ParentCtl3D", u"ParentDoubleBuffered",
        u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder", u"Touch", u"Visible", u"StyleElements",
        u"StyleName", u"OnClick", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnEndDock",
        u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp",
        u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp",
        u"OnStartDock", u"OnStartDrag" });
    // The memo's Color default is published separately from the common list.
    PublishCommon(builder, u"Color").Default(0xFFFFFF);
    // TabStop is published with a default of true.
    builder.Boolean(u"TabStop", &TCustomMemo::GetTabStop, &TCustomMemo::SetTabStop).Default(1);
}

}

namespace vlmac {

// ---- [unit] ------------------------------------------------------------------------------

namespace {

std::vector<rtl::TClass> moreClasses()
{
    // A fresh list on each call; registration and unregistration share it, so both always cover
    // the same classes.
    return { TMemo::StaticClassType(), TComboBox::StaticClassType(), fmx::TListBoxItem::StaticClassType(),
        TStaticText::StaticClassType(), TGroupBox::StaticClassType(), TRadioGroup::StaticClassType() };
}

}

void RegisterComboBoxStyles(bool Register);
void RegisterGroupBoxStyle(bool Register);

void InitializeStdCtrlsMore()
{
    // Styles are registered before the classes; FinalizeStdCtrlsMore undoes the two in the reverse
    // order.
    RegisterComboBoxStyles(true);
    RegisterGroupBoxStyle(true);
    for (rtl::TClass type : moreClasses())
        rtl::RegisterClass(type);
}

void FinalizeStdCtrlsMore()
{
    for (rtl::TClass type : moreClasses())
        rtl::UnRegisterClass(type);
    RegisterComboBoxStyles(false);
    RegisterGroupBoxStyle(false);
}

}
