// [model] and [settings] of VLMac.FMXEdit: the text, the selection with its signed
// length, the caret and horizontal scrolling, measuring, focus, and the text settings.
#include "vlmac/FMXEdit.h"

#include "platform/fmx/Controls.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/Words.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

// ---- [settings] --------------------------------------------------------------------------

const rtl::TTypeInfo& TypeInfoSelectionMode()
{
    // Each type info is a function-local static built on first use; the order of the names gives
    // the ordinal values 0, 1, 2.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TSelectionMode",
        { u"None", u"TextSelection", u"CursorPosChanging" });
    return type;
}

const rtl::TTypeInfo& TypeInfoSelectionPointType()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TSelectionPointType", { u"Left", u"Right" });
    return type;
}

const rtl::TTypeInfo& TypeInfoNumValueType()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TNumValueType", { u"Integer", u"Float" });
    return type;
}

TEditSettingsInfo::TEditSettingsInfo(rtl::TPersistent* AOwner, fmx::TTextSettingsClass ATextSettingsClass)
    : TTextSettingsInfo(AOwner, ATextSettingsClass)
{
    // The owner must be a TFMXCustomEdit; any other owner makes construction throw, so a
    // constructed object always has an edit.
    FEdit = dynamic_cast<TFMXCustomEdit*>(AOwner);
    if (!FEdit)
        throw rtl::EArgumentException(
            rtl::Format(u"You can use only the inheritors of class \"%s\"", { TFMXCustomEdit::StaticClassName() }));
}

// Sends every change of the text settings to the edit, which re-measures, re-lays out and repaints
// as needed.
void TEditSettingsInfo::DoTextChanged()
{
    if (FEdit)
        FEdit->TextSettingsChanged();
}

TEditTextSettings::TEditTextSettings(rtl::TPersistent* AOwner) : TTextSettings(AOwner)
{
    // An edit is one line with no wrapping, leading horizontally and centred vertically;
    // RealignContent places the line by this vertical alignment.
    SetWordWrap(false);
    SetHorzAlign(fmx::TTextAlign::Leading);
    SetVertAlign(fmx::TTextAlign::Center);
}

void InitializeFMXEdit()
{
    // Registers the prefixed aliases for the enumeration names, and the "Editstyle" factory.
    // FinalizeFMXEdit undoes these steps in the reverse order.
    rtl::AddEnumElementAliases(TypeInfoSelectionMode(), { u"smNone", u"smTextSelection", u"smCursorPosChanging" });
    rtl::AddEnumElementAliases(TypeInfoSelectionPointType(), { u"sptLeft", u"sptRight" });
    rtl::AddEnumElementAliases(TypeInfoNumValueType(), { u"vtInteger", u"vtFloat" });
    fmx::TStyleManager::RegisterStyle(u"Editstyle", &CreateEditStyle);
}

void FinalizeFMXEdit()
{
    fmx::TStyleManager::UnregisterStyle(u"Editstyle");
    rtl::RemoveEnumElementAliases(TypeInfoNumValueType());
    rtl::RemoveEnumElementAliases(TypeInfoSelectionPointType());
    rtl::RemoveEnumElementAliases(TypeInfoSelectionMode());
}

// ---- [model] construction ----------------------------------------------------------------

void TFMXCustomEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Set(u"StyledSettings", fmx::TypeInfoStyledSettings(), &TFMXCustomEdit::GetStyledSettings,
        &TFMXCustomEdit::SetStyledSettings)
        .Stored([](const rtl::TObject* o) { return static_cast<const TFMXCustomEdit*>(o)->StyledSettingsStored(); });
    builder.Object(u"TextSettings", &TFMXCustomEdit::GetTextSettings, &TFMXCustomEdit::SetTextSettings);
    builder.Text(u"StyleLookup", &TFMXCustomEdit::GetStyleLookup, &TFMXCustomEdit::SetStyleLookup);
    PublishCommon(builder, u"TabOrder");
    // A new edit is a tab stop.
    PublishCommon(builder, u"TabStop").Default(1);
}

namespace fmxedit {

void TEdit::Publish(rtl::TClassBuilder& builder)
{
    using T = TFMXCustomEdit;
    // The I-beam default matches the cursor that the constructor sets, so an unchanged cursor is
    // not written.
    builder.Integer(u"Cursor", &TVclControl::GetCursor, &TVclControl::SetCursor, &fmx::TypeInfoCursor())
        .Default(fmx::crIBeam);
    builder.Enumeration(u"KeyboardType", fmx::TypeInfoVirtualKeyboardType(), &T::GetKeyboardType,
        &T::SetKeyboardType)
        .Default(0);
    builder.Enumeration(u"ReturnKeyType", fmx::TypeInfoReturnKeyType(), &T::GetReturnKeyType, &T::SetReturnKeyType)
        .Default(0);
    builder.Boolean(u"Password", &T::GetPassword, &T::SetPassword).Default(0);
    builder.Boolean(u"ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Default(0);
    builder.Text(u"Text", &T::GetText, &T::SetText);
    builder.Enumeration(u"ImeMode", TypeInfoImeMode(), &T::GetImeMode, &T::SetImeMode)
        .Default(int64_t(TImeMode::imDontCare));
    builder.Text(u"TextPrompt", &T::GetTextPrompt, &T::SetTextPrompt);
    builder.Object(u"Caret", &T::GetCaret, &T::SetCaret);
    builder.Boolean(u"KillFocusByReturn", &T::GetKillFocusByReturn, &T::SetKillFocusByReturn).Default(0);
    builder.Boolean(u"CheckSpelling", &T::GetCheckSpelling, &T::SetCheckSpelling).Default(0);
    builder.Event(u"OnChange", &T::GetOnChange, &T::SetOnChange);
    builder.Event(u"OnChangeTracking", &T::GetOnChangeTracking, &T::SetOnChangeTracking);
    builder.Event(u"OnTyping", &T::GetOnTyping, &T::SetOnTyping);
    // The platform's paint event: (Sender, Canvas, the control's rectangle).
    builder.Event(u"OnPaint", &fmx::TControl::GetOnPaint, &fmx::TControl::SetOnPaint);
    PublishCommon(builder, { u"CanFocus", u"CanParentFocus", u"DisableFocusEffect", u"Position", u"ClipChildren",
        u"ClipParent", u"DragMode", u"EnableDragHighlight", u"Enabled", u"Locked", u"HitTest", u"HelpContext",
        u"HelpKeyword", u"HelpType", u"Padding", u"Opacity", u"RotationAngle", u"RotationCenter", u"Scale",
        u"TouchTargetExpansion", u"Visible", u"OnApplyStyleLookup", u"OnDragEnter", u"OnDragLeave",
        u"OnDragOver", u"OnDragDrop", u"OnDragEnd", u"OnKeyUp", u"OnCanFocus", u"OnDblClick", u"OnEnter",
        u"OnExit", u"OnMouseDown", u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseEnter",
        u"OnMouseLeave", u"OnPainting", u"OnResize" });
}

}

TFMXCustomEdit::TFMXCustomEdit(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FKillFocusByReturn = false;
    // The settings info needs this edit as its owner; it throws on any other class.
    FTextSettingsInfo = std::make_unique<TEditSettingsInfo>(this, GetTextSettingsClass());
    FTextLayout = std::make_unique<fmx::TTextLayout>();
    FClipboardSvc = dynamic_cast<fmx::IFMXClipboardService*>(
        fmx::PlatformServices().GetPlatformService(fmx::kClipboardServiceName));
    FTextService = std::make_unique<fmx::TTextService>(this, false);
    DefaultTextSettings().BeginUpdate();
    DefaultTextSettings().SetFontColor(fmx::TAlphaColors::Black);
    DefaultTextSettings().SetHorzAlign(fmx::TTextAlign::Leading);
    DefaultTextSettings().EndUpdate();
    // The edit owns both brushes; the destructor deletes them. The cursor brush starts in the
    // default font colour.
    FCursorFill = new TKWBrush();
    FCursorFill->SetAlphaColor(DefaultTextSettings().GetFontColor());
    FSelectionFill = new TKWBrush();
    FSelectionFill->SetAlphaColor(0x802A8ADF);
    SetCanFocus(true);
    // A platform control is a tab stop unless told otherwise.
    SetTabStop(true);
    SetCursor(fmx::crIBeam);
    SetTextAlign(fmx::TTextAlign::Leading);
    SetAutoCapture(true);
    FSelStart = 0;
    FSelLength = 0;
    // FFirstVisibleChar is 1-based: 1 means no characters are scrolled out of view on the left.
    FFirstVisibleChar = 1;
    FInvisibleTextWidth = 0;
    FImeMode = TImeMode::imDontCare;
    FInputSupport = true;
    FCaret = CreateCaret();
    // Children are not accepted as ordinary contained controls; edit buttons go through
    // DoAddObject into FButtonsContent instead.
    SetControlStyle(GetControlStyle() & ~csAcceptsControls);
    FButtonsContent = rtl::New<TContentEdit>(this);
    FButtonsContent->SetParent(this);
    FButtonsContent->SetHitTest(false);
    // UpdateTextLayout sets FTextLayoutUpdated, so the layout is built here only if no earlier
    // step has built it.
    if (!FTextLayoutUpdated)
        UpdateTextLayout();
    FAutoSelect = true;
    FIsStyledControl = true;
    const rtl::TSize size = GetDefaultSize();
    SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
}

TFMXCustomEdit::~TFMXCustomEdit()
{
    delete std::exchange(FCursorFill, nullptr);
    delete std::exchange(FSelectionFill, nullptr);
}

void TFMXCustomEdit::BeforeDestruction()
{
    // The caret and the buttons container pointer are dropped before the base teardown.
    // FTextService lives through it and is released only afterwards; accessors such as GetText
    // check it for null.
    FCaret.reset();
    FButtonsContent = nullptr;
    TWinControl::BeforeDestruction();
    FTextService.reset();
    FClipboardSvc = nullptr;
}

std::unique_ptr<fmx::TCaret> TFMXCustomEdit::CreateCaret()
{
    auto caret = std::make_unique<fmx::TCaret>(this);
    // The new caret takes the current read-only state, so a caret recreated later still matches
    // the edit.
    caret->SetReadOnly(FReadOnly);
    // Shown only while the edit has the focus (updateCaretVisible).
    caret->SetVisible(false);
    return caret;
}

void TFMXCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The base class handles the focus message first, and DoEnter then runs.
        TWinControl::Dispatch(Message);
        DoEnter();
        return;
    case WM_KILLFOCUS:
        TWinControl::Dispatch(Message);
        DoExit();
        return;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        return;
    case WM_PAINT:
    case WM_ERASEBKGND:
        // The style and its content element have drawn the edit; the windowed
        // control's own paint would cover them.
        Message.Result = 1;
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

void TFMXCustomEdit::Loaded()
{
    TWinControl::Loaded();
    // Design mode is known only once loading has ended, so it is passed to the settings here and
    // again in ApplyStyle.
    FTextSettingsInfo->SetDesign(ComponentState() & rtl::csDesigning);
}

void TFMXCustomEdit::DefineProperties(rtl::TFiler& Filer)
{
    TWinControl::DefineProperties(Filer);
    // The older text properties of the platform's form resources ("Font.Family",
    // "FontColor", "TextAlign", ...) go into the user settings.
    fmx::DefineLegacyTextProperties(Filer, *GetTextSettings());
}

// ---- [model] data binding ----------------------------------------------------------------

bool TFMXCustomEdit::CanObserve(int ID) const
{
    return ID == rtl::TObserverMapping::EditLinkID || ID == rtl::TObserverMapping::ControlValueID;
}

void TFMXCustomEdit::ObserverAdded(int ID, rtl::IObserver& Observer)
{
    if (ID != rtl::TObserverMapping::EditLinkID)
        return;
    // The observers take the callback back before the edit goes.
    Observer.SetOnObserverToggle([this](rtl::IObserver& observer, bool on) {
        if (on) {
            if (auto* link = dynamic_cast<rtl::IEditLinkObserver*>(&observer)) {
                const bool own = FReadOnly;
                if (link->GetIsReadOnly())
                    SetReadOnly(true);
                // SetReadOnly(true) has just overwritten FSaveReadOnly with true; this puts back
                // the value from before the link.
                FSaveReadOnly = own;
            }
        } else if (!(ComponentState() & rtl::csDestroying)) {
            SetReadOnly(FSaveReadOnly);
        }
    });
}

// ---- [model] change notifications --------------------------------------------------------

void TFMXCustomEdit::DoChange()
{
    // OnChange fires at most once for each pending change. The flag is cleared before the handler
    // runs, so a handler that reaches DoChange again does not fire twice. While loading, the flag
    // is still cleared but no event fires.
    if (!FNeedChange)
        return;
    FNeedChange = false;
    if (!(ComponentState() & rtl::csLoading) && FOnChange)
        FOnChange(this);
}

// Runs for every edit of the text. It marks an OnChange as pending, to fire on SetText or when the
// edit loses the focus, and resets any spelling regions.
void TFMXCustomEdit::DoChangeTracking()
{
    if (FCheckSpelling) {
        FUpdateSpelling = true;
        FSpellingRegions.clear();
    }
    FNeedChange = true;
    if (FOnChangeTracking)
        FOnChangeTracking(this);
}

void TFMXCustomEdit::DoTyping()
{
    if (FOnTyping)
        FOnTyping(this);
}

// ---- [model] text ------------------------------------------------------------------------

rtl::String TFMXCustomEdit::GetText() const
{
    return FTextService ? FTextService->CombinedText() : rtl::String();
}

void TFMXCustomEdit::SetText(const rtl::String& Value)
{
    // Setting the same text raises no events and leaves the selection as it is.
    if (Value == GetText())
        return;
    FTextLayout->SetText(Value);
    FTextService->SetText(Value);
    // The caret is kept inside the new text: with a caret at 8, setting "abc" moves it to 3.
    if (int(Value.size()) < FTextService->GetCaretPosition().X)
        SetCaretPosition(int(Value.size()));
    if (!(ComponentState() & rtl::csLoading))
        DoChangeTracking();
    FNeedChange = true;
    SetSelStart(0);
    SetSelLength(0);
    // Unlike SetTextInternal, a change made through SetText fires OnChange at once.
    DoChange();
    RepaintEdit();
}

// This is the path for typing and editing. It fires OnChangeTracking but leaves OnChange pending
// until DoExit.
void TFMXCustomEdit::SetTextInternal(const rtl::String& Value)
{
    FTextLayout->SetText(Value);
    FTextService->SetText(Value);
    if (!(ComponentState() & rtl::csLoading))
        DoChangeTracking();
    FNeedChange = true;
}

std::pair<int, int> TFMXCustomEdit::selectedRange() const
{
    // SelStart is kept as set, also past the end of the text: the selected characters are
    // those of it that exist.
    const int n = int(GetText().size());
    const int start = std::clamp(GetSelStart(), 0, n);
    // For example, with text "abc", SelStart 5 and length 2, the range is (3, 0); a negative
    // length gives 0.
    return { start, std::clamp(GetSelLength(), 0, n - start) };
}

void TFMXCustomEdit::InsertText(const rtl::String& AText)
{
    const auto [start, length] = selectedRange();
    rtl::String s = GetText();
    s.erase(size_t(start), size_t(length));
    s.insert(size_t(start), AText);
    // A MaxLength of zero or less means no limit. Replacing "ell" in "hello" with "X" gives "hXo"
    // and a caret at 2. An insert that would go over the limit leaves the text unchanged, but the
    // selection is still dropped.
    if (FMaxLength <= 0 || int(s.size()) <= FMaxLength) {
        SetTextInternal(s);
        SetSelLength(0);
        SetCaretPosition(start + int(AText.size()));
    }
    SetSelLength(0);
}

void TFMXCustomEdit::ReplaceText(int Start, int Length, const rtl::String& Str)
{
    rtl::String text = GetText();
    const int n = int(text.size());
    Start = std::clamp(Start, 0, n);
    Length = std::clamp(Length, 0, n - Start);
    // Replacing a range with the same characters changes nothing and raises no events. The caret
    // and selection are not moved either way.
    if (text.compare(size_t(Start), size_t(Length), Str) == 0)
        return;
    text.replace(size_t(Start), size_t(Length), Str);
    SetTextInternal(text);
    RepaintEdit();
}

void TFMXCustomEdit::DeleteSelection()
{
    // Nothing is deleted in a read-only edit, in one without input support, or when the selection
    // is empty or reversed.
    if (FReadOnly || !FInputSupport || GetSelLength() <= 0)
        return;
    const auto [start, length] = selectedRange();
    if (length > 0) {
        rtl::String text = GetText();
        text.erase(size_t(start), size_t(length));
        SetTextInternal(text);
    }
    SetSelLength(0);
    SetCaretPosition(start);
}

void TFMXCustomEdit::RepaintEdit()
{
    if (FContent)
        FContent->Repaint();
    else
        Repaint();
}

// ---- [model] selection -------------------------------------------------------------------

int TFMXCustomEdit::GetSelStart() const
{
    // A selection is held as an anchor FSelStart plus a signed length, and this returns its left
    // end. FSelStart 5 with FSelLength -3 gives 2. With no selection, the caret is the start.
    if (FSelLength > 0)
        return FSelStart;
    if (FSelLength < 0)
        return FSelStart + FSelLength;
    return FTextService ? FTextService->GetCaretPosition().X : FSelStart;
}

void TFMXCustomEdit::SetSelStart(int Value)
{
    if (Value == FSelStart)
        return;
    // The length is cleared first, so the new start becomes a fresh anchor.
    SetSelLength(0);
    FSelStart = Value;
    UpdateSelectionPointPositions();
    RepaintEdit();
}

void TFMXCustomEdit::SetSelLength(int Value)
{
    if (Value == FSelLength)
        return;
    FSelLength = Value;
    UpdateSelectionPointPositions();
    RepaintEdit();
}

rtl::String TFMXCustomEdit::GetSelText() const
{
    const auto [start, length] = selectedRange();
    return GetText().substr(size_t(start), size_t(length));
}

void TFMXCustomEdit::SelectAll()
{
    if (!FInputSupport)
        return;
    const int n = int(GetText().size());
    SetSelStart(0);
    // The caret goes to the end of the text, after the whole text is selected.
    SetSelLength(n);
    SetCaretPosition(n);
    RepaintEdit();
}

void TFMXCustomEdit::SelectWord()
{
    const rtl::String text = GetText();
    if (text.empty())
        return;
    int first = 0;
    int last = 0;
    const int caret = FTextService->GetCaretPosition().X;
    // The caret right after a word still selects that word.
    bool found = rtl::FindWordBound(text, caret, first, last);
    if (!found && caret > 0)
        found = rtl::FindWordBound(text, caret - 1, first, last);
    if (found) {
        // Assigned directly, because SetSelStart would clear the length.
        FSelStart = first;
        SetSelLength(std::max(last - first + 1, 0));
    } else {
        SetSelLength(0);
    }
}

void TFMXCustomEdit::ResetSelection()
{
    // The caret goes to the left end of the selection.
    SetCaretPosition(GetSelStart());
    SetSelLength(0);
}

void TFMXCustomEdit::GoToTextEnd()
{
    SetCaretPosition(int(GetText().size()));
}

void TFMXCustomEdit::GoToTextBegin()
{
    SetCaretPosition(0);
}

// ---- [model] caret and scrolling ---------------------------------------------------------

int TFMXCustomEdit::GetCaretPosition() const
{
    // The caret is reported at the input method's target clause, or -1 when there is no text
    // service.
    return FTextService ? FTextService->TargetClausePosition().X : -1;
}

void TFMXCustomEdit::SetCaretPosition(int Value)
{
    if (!FTextService)
        return;
    const int p = std::clamp(Value, 0, int(GetText().size()));
    FTextService->SetCaretPosition({ p, 0 });
    UpdateFirstVisibleChar();
    // With no selection, the anchor follows the caret.
    if (GetSelLength() == 0)
        FSelStart = p;
    RepaintEdit();
    if (hasFocus() && FCaret) {
        const int at = FTextService->HasMarkedText() ? FTextService->TargetClausePosition().X
                                                     : FTextService->GetCaretPosition().X;
        float x = GetCharX(at);
        // The caret is kept inside the content's right edge: a caret one pixel wide stops at x =
        // Right.
        x = std::min(x, ContentRect().Right - FCaret->GetSize().Width + 1);
        const float y = std::trunc(FLineTop);
        FCaret->SetPos({ x, y });
        FCaret->SetSize({ FCaret->GetSize().Width, std::trunc(FLineHeight) });
    }
}

// Scrolls so that the caret c is visible, keeping FFirstVisibleChar as the 1-based first shown
// character. A caret left of the view makes c (at least 1) the first shown. Otherwise the view
// moves right while the characters from it up to the caret are wider than w, then for text moves
// back left while one more character still fits.
void TFMXCustomEdit::UpdateFirstVisibleChar()
{
    if (!FContent)
        return;
    FTextLayout->SetText(FTextService->CombinedText());
    const int c = FTextService->TargetClausePosition().X;
    const rtl::TRectF padding = FContent->GetPadding();
    const float w = ContentRect().Width() - padding.Left - padding.Right;
    const rtl::String text = GetText();
    const int n = int(text.size());
    if (FFirstVisibleChar >= c + 1) {
        FFirstVisibleChar = std::max(c, 1);
    } else if (FPassword) {
        // For example, with cw 7, w 70 and c 15, FFirstVisibleChar rises until (16 - f) * 7 <= 70,
        // which is f = 6.
        while ((c - FFirstVisibleChar + 1) * PasswordCharWidth() > w && FFirstVisibleChar < n)
            ++FFirstVisibleChar;
    } else {
        while (TextWidth(FFirstVisibleChar - 1, c - FFirstVisibleChar + 1) > w && FFirstVisibleChar < n) {
            int step = 1;
            // Advances by 500, 100, 50 or 10 characters when the line is still too wide after that
            // jump, otherwise by one. This cuts down the number of measurements on long text.
            for (int k : { 500, 100, 50, 10 }) {
                if (TextWidth(FFirstVisibleChar + k - 1, c - FFirstVisibleChar - k + 1) > w) {
                    step = k;
                    break;
                }
            }
            FFirstVisibleChar += step;
        }
        while (FFirstVisibleChar > 1 && TextWidth(FFirstVisibleChar - 2, c - FFirstVisibleChar + 2) < w)
            --FFirstVisibleChar;
    }
    if (FFirstVisibleChar > 0 && !text.empty()) {
        // The view never starts on the second half of a surrogate pair.
        if (size_t(FFirstVisibleChar - 1) < text.size() && rtl::IsLowSurrogate(text[size_t(FFirstVisibleChar - 1)]))
            ++FFirstVisibleChar;
        // The width of the hidden prefix, which GetPositionAtX adds back when it hit-tests the
        // layout.
        FInvisibleTextWidth = TextWidth(0, FFirstVisibleChar - 1);
    }
}

// ---- [model] measuring -------------------------------------------------------------------

float TFMXCustomEdit::PasswordCharWidth() const
{
    // A password character is half the font size wide: 7 for a font size of 14.
    return ResultingTextSettings().GetFont().Size / 2;
}

float TFMXCustomEdit::TextWidth(int Start, int Count) const
{
    if (FPassword)
        return Count * PasswordCharWidth();
    const rtl::String& text = FTextLayout->GetText();
    const int n = int(text.size());
    // The width is the sum of the layout's regions for the range. A start on a low surrogate moves
    // past it, and the count drops by one. A start exactly at the end gives the whole text's
    // width; a start beyond the end gives 0.
    if (Start < n) {
        if (Start >= 0 && rtl::IsLowSurrogate(text[size_t(Start)])) {
            ++Start;
            --Count;
        }
        float sum = 0;
        for (const rtl::TRectF& r : FTextLayout->RegionForRange(Start, Count))
            sum += r.Width();
        return sum;
    }
    if (Start == n)
        return FTextLayout->TextWidth();
    return 0;
}

rtl::TRectF TFMXCustomEdit::ContentRect() const
{
    if (FContent)
        return FContent->GetBoundsRect();
    return LocalRect();
}

// Returns x in the edit's coordinates, before the character at Index, allowing for scrolling and
// padding.
float TFMXCustomEdit::GetCharX(int Index) const
{
    if (!FContent)
        return 0;
    const rtl::TRectF content = ContentRect();
    const rtl::TRectF padding = FContent->GetPadding();
    const int n = int(GetText().size());
    float x = 0;
    float textWidth = 0;
    float compared = content.Width();
    if (FPassword) {
        const float cw = PasswordCharWidth();
        x = content.Left;
        if (Index > 0)
            x += (std::min(Index, n) - FFirstVisibleChar + 1) * cw;
        textWidth = n * cw;
        compared = textWidth;
    } else {
        const std::vector<rtl::TRectF> first = FTextLayout->RegionForRange(0, 1);
        // Text starts where the layout puts its first character, and adds the width of the last
        // region from the first visible character up to Index.
        x = first.empty() ? (n == 0 ? content.Left : 0) : first.front().Left;
        if (FFirstVisibleChar - 1 < Index) {
            const std::vector<rtl::TRectF> range = FTextLayout->RegionForRange(FFirstVisibleChar - 1,
                Index - FFirstVisibleChar + 1);
            if (!range.empty())
                x += range.back().Width();
        }
    }
    const float padded = content.Width() - padding.Left - padding.Right;
    // For passwords, the width compared is the width of all the bullets, and alignment moves x by
    // the room left over.
    if (padded > compared) {
        const fmx::TTextAlign align = ResultingTextSettings().GetHorzAlign();
        if (align == fmx::TTextAlign::Center)
            x += (padded - compared) / 2;
        else if (align == fmx::TTextAlign::Trailing)
            x += padded - compared;
    }
    return x + padding.Left;
}

int TFMXCustomEdit::GetPositionAtX(float X) const
{
    // Returns a 0-based character index for x in the edit's coordinates. Empty text gives
    // FFirstVisibleChar - 1.
    int result = FFirstVisibleChar - 1;
    const rtl::String text = GetText();
    if (text.empty())
        return result;
    if (FPassword) {
        const float cw = PasswordCharWidth();
        const rtl::TRectF content = ContentRect();
        // How far alignment moves the bullets: the first one's x past the content's left
        // edge and padding. The bullets are never scrolled.
        const float alignmentOffset = GetCharX(0) - content.Left - (FContent ? FContent->GetPadding().Left : 0);
        X -= alignmentOffset;
        X -= content.Left;
        // For example, with cw 7, no alignment offset and FFirstVisibleChar 1, x = content.Left +
        // 23 gives trunc(23 / 7) = 3.
        result += int(std::trunc(X / cw));
        return std::clamp(result, 0, int(text.size()));
    }
    const rtl::TRectF line = FTextLayout->TextRect();
    // The hit test runs in layout coordinates, so the width of the hidden prefix is added, at the
    // line's middle. A miss gives the first visible index.
    const int hit = FTextLayout->PositionAtPoint({ X + FInvisibleTextWidth, line.Top + line.Height() / 2 });
    return hit < 0 ? result : hit;
}

// ---- [model] password, input method, read-only -------------------------------------------

void TFMXCustomEdit::SetPassword(bool Value)
{
    if (Value == FPassword)
        return;
    FPassword = Value;
    // A password edit disables the input method; otherwise the edit's own ImeMode applies.
    FTextService->SetImeMode(FPassword ? fmx::TImeMode::imDisable : fmx::TImeMode(GetImeMode()));
    RepaintEdit();
}

void TFMXCustomEdit::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    FTextService->SetImeMode(FPassword ? fmx::TImeMode::imDisable : fmx::TImeMode(Value));
}

void TFMXCustomEdit::SetReadOnly(bool Value)
{
    // Also updating the saved value means a data link that turns off restores the most recent
    // explicit setting.
    FSaveReadOnly = Value;
    FReadOnly = Value;
    if (FCaret)
        FCaret->SetReadOnly(Value);
}

void TFMXCustomEdit::SetInputSupport(bool Value)
{
    if (Value == FInputSupport)
        return;
    FInputSupport = Value;
    updateCaretVisible();
}

void TFMXCustomEdit::SetCaret(fmx::TCaret* Value)
{
    // The edit keeps its own caret and copies only the colour, size and blink interval from Value.
    if (!FCaret || !Value)
        return;
    FCaret->SetColor(Value->GetColor());
    FCaret->SetSize(Value->GetSize());
    FCaret->SetInterval(Value->GetInterval());
}

void TFMXCustomEdit::SetTextPrompt(const rtl::String& Value)
{
    FTextPrompt = Value;
    RepaintEdit();
}

void TFMXCustomEdit::SetCheckSpelling(bool Value)
{
    if (Value == FCheckSpelling)
        return;
    FCheckSpelling = Value;
    if (Value) {
        // No spell checker on this platform: nothing is ever underlined.
        FUpdateSpelling = !GetText().empty();
    } else {
        // Turning spelling off drops all regions and the highlight.
        FSpellingRegions.clear();
        FUpdateSpelling = false;
        FSpellHightlightRect = {};
    }
}

// ---- [model] focus -----------------------------------------------------------------------

bool TFMXCustomEdit::hasFocus() const
{
    return IsFocused();
}

void TFMXCustomEdit::updateCaretVisible()
{
    if (FCaret)
        FCaret->SetVisible(FInputSupport && hasFocus());
}

void TFMXCustomEdit::DoEnter()
{
    // Only edits made during this focus session make DoExit fire OnChange.
    FNeedChange = false;
    updateCaretVisible();
    // An editable edit with AutoSelect selects all of its text on entry; otherwise the caret is
    // placed again at its position.
    if (!FReadOnly && FInputSupport && FAutoSelect)
        SelectAll();
    else
        SetCaretPosition(FTextService->GetCaretPosition().X);
}

void TFMXCustomEdit::DoExit()
{
    // Change notifications and data-link updates run only while the edit is in a scene. The caret
    // is hidden in any case.
    if (Scene()) {
        DoChange();
        if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
            link->Update();
        rtl::ControlValueUpdate(*this);
    }
    if (FCaret)
        FCaret->SetVisible(false);
    UpdateSelectionPointPositions();
    RepaintEdit();
}

// ---- [settings] edit properties ----------------------------------------------------------

void TFMXCustomEdit::SetTextSettings(fmx::TTextSettings* Value)
{
    // Copies Value into the edit's own settings object; the edit keeps no reference to Value.
    GetTextSettings()->Assign(Value);
}

void TFMXCustomEdit::SetStyledSettings(fmx::TStyledSettings Value)
{
    FTextSettingsInfo->SetStyledSettings(Value);
}

bool TFMXCustomEdit::StyledSettingsStored() const
{
    return GetStyledSettings() != fmx::DefaultStyledSettings;
}

}
