// VLMac.FMXEdit: the single-line text edit on a windowed control.
//
// Section index (sources by topic, same header):
//   [model]     text, selection, caret, scrolling, measuring, focus    FMXEdit.cpp
//   [settings]  text settings classes, the unit's start-up            FMXEdit.cpp
//   [input]     keys, mouse, clipboard commands, context menu         FMXEdit.Input.cpp
//   [look]      the "Editstyle" style, layout of the line, painting   FMXEdit.Presentation.cpp
#pragma once

#include "platform/fmx/Caret.h"
#include "platform/fmx/TextLayout.h"
#include "platform/fmx/TextSettings.h"
#include "vlmac/Controls.h"

#include <memory>
#include <utility>
#include <vector>

namespace fmx {
class IFMXClipboardService;
class TBrushObject;
}

namespace vlmac {

class TFMXCustomEdit;

// What a pointer drag does: nothing, extend the selection, move the caret.
enum class TSelectionMode : uint8_t { None, TextSelection, CursorPosChanging };
enum class TSelectionPointType : uint8_t { Left, Right };
enum class TNumValueType : uint8_t { Integer, Float };
const rtl::TTypeInfo& TypeInfoSelectionMode();
const rtl::TTypeInfo& TypeInfoSelectionPointType();
const rtl::TTypeInfo& TypeInfoNumValueType();

// Marks a child object as an edit button: the edit puts it into its buttons container.
class IEditControl {
public:
    virtual ~IEditControl() = default;
    // Where the button wants its owner's text to end (unused by the edit itself).
    virtual rtl::TPointF GetFocusedControlOffset() { return {}; }
    virtual bool ShouldTestMouseHits() { return true; }
};

// The text settings of an edit: created only for a TFMXCustomEdit; a change reaches the
// edit's TextSettingsChanged.
class TEditSettingsInfo : public fmx::TTextSettingsInfo {
    RTL_CLASS(TEditSettingsInfo)
public:
    // EArgumentException "You can use only the inheritors of class "TFMXCustomEdit"" for
    // any other owner.
    TEditSettingsInfo(rtl::TPersistent* AOwner, fmx::TTextSettingsClass ATextSettingsClass);

protected:
    void DoTextChanged() override;

private:
    TFMXCustomEdit* FEdit = nullptr;
};

// The class of an edit's default and user settings: no word wrap, leading, centred.
class TEditTextSettings : public fmx::TTextSettings {
    RTL_CLASS(TEditTextSettings, fmx::TTextSettings)
public:
    explicit TEditTextSettings(rtl::TPersistent* AOwner);
    static fmx::TTextSettings* Create(rtl::TPersistent* AOwner) { return new TEditTextSettings(AOwner); }
};

// The container of an edit's buttons.
class TContentEdit : public fmx::TContent {
    RTL_CLASS(TContentEdit, fmx::TContent)
public:
    explicit TContentEdit(rtl::TComponent* AOwner) : TContent(AOwner) { }

protected:
    void DoRemoveObject(fmx::TFmxObject* Child) override;
};

class TFMXCustomEdit : public TWinControl {
    RTL_CLASS(TFMXCustomEdit, TWinControl)
public:
    explicit TFMXCustomEdit(rtl::TComponent* AOwner);
    ~TFMXCustomEdit() override;
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;

    // ---- New virtual operations, in slot order
    // Raises OnChange once per pending change (not while loading).
    virtual void DoChange();
    // Marks spelling for recomputation, sets the pending change, raises OnChangeTracking.
    virtual void DoChangeTracking();
    virtual rtl::String GetText() const override;
    // Replaces the text with full notification; nothing when it is the same.
    virtual void SetText(const rtl::String& Value);
    // Replaces the text while editing: OnChangeTracking now, OnChange later.
    virtual void SetTextInternal(const rtl::String& Value);
    virtual TImeMode GetImeMode() const { return FImeMode; }
    virtual void SetImeMode(TImeMode Value);
    virtual void DoTyping();
    virtual std::unique_ptr<fmx::TCaret> CreateCaret();
    virtual void SetInputSupport(bool Value);
    virtual void SetTextSettings(fmx::TTextSettings* Value);
    virtual void SetStyledSettings(fmx::TStyledSettings Value);
    virtual void TextSettingsChanged();
    virtual bool StyledSettingsStored() const;
    virtual void RealignContent();
    virtual void RealignButtonsContainer();
    virtual fmx::TTextSettingsClass GetTextSettingsClass() { return &TEditTextSettings::Create; }

    // ---- Public methods
    void DeleteSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();
    // Selects the word around the caret.
    void SelectWord();
    void ResetSelection();
    void GoToTextEnd();
    void GoToTextBegin();
    void ClearSelection() { DeleteSelection(); }
    bool HasSelection() const { return GetSelLength() > 0; }
    // Replaces the characters Start .. Start + Length - 1 by the text (OnChangeTracking,
    // OnChange pending).
    void ReplaceText(int Start, int Length, const rtl::String& Str);
    // The x of the left edge of a character, in the edit's coordinates.
    float GetCharX(int Index) const;
    // The character index at an x of the edit.
    int GetPositionAtX(float X) const;
    // Width of Count characters from Start (0-based) of the laid-out text.
    float TextWidth(int Start, int Count) const;
    // The content element's rectangle in the edit, else the edit's own.
    rtl::TRectF ContentRect() const;
    // The selection as a rectangle of the edit (the text line's height).
    rtl::TRectF GetSelRect() const;

    // ---- Properties
    // The caret position inside the text being composed (-1 without a text service).
    int GetCaretPosition() const;
    void SetCaretPosition(int Value);
    int GetSelStart() const;
    void SetSelStart(int Value);
    int GetSelLength() const { return FSelLength < 0 ? -FSelLength : FSelLength; }
    void SetSelLength(int Value);
    rtl::String GetSelText() const;
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    TKWBrush* GetSelectionFill() const { return FSelectionFill; }
    bool GetPassword() const { return FPassword; }
    void SetPassword(bool Value);
    const rtl::String& GetFilterChar() const { return FFilterChar; }
    void SetFilterChar(const rtl::String& Value) { FFilterChar = Value; }
    bool GetTyping() const { return FTyping; }
    void SetTyping(bool Value) { FTyping = Value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetInputSupport() const { return FInputSupport; }
    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool GetKillFocusByReturn() const { return FKillFocusByReturn; }
    void SetKillFocusByReturn(bool Value) { FKillFocusByReturn = Value; }
    bool GetCheckSpelling() const { return FCheckSpelling; }
    void SetCheckSpelling(bool Value);
    const rtl::String& GetTextPrompt() const { return FTextPrompt; }
    void SetTextPrompt(const rtl::String& Value);
    fmx::TCaret* GetCaret() const { return FCaret.get(); }
    void SetCaret(fmx::TCaret* Value);
    // The on-screen keyboard's layout and Return key: kept for form texts (this platform
    // shows no on-screen keyboard). Values of TypeInfoVirtualKeyboardType and
    // TypeInfoReturnKeyType.
    uint8_t GetKeyboardType() const { return FKeyboardType; }
    void SetKeyboardType(uint8_t Value) { FKeyboardType = Value; }
    uint8_t GetReturnKeyType() const { return FReturnKeyType; }
    void SetReturnKeyType(uint8_t Value) { FReturnKeyType = Value; }

    fmx::TTextSettings& DefaultTextSettings() const { return FTextSettingsInfo->DefaultTextSettings(); }
    fmx::TTextSettings* GetTextSettings() const { return &FTextSettingsInfo->TextSettings(); }
    fmx::TTextSettings& ResultingTextSettings() const { return FTextSettingsInfo->ResultingTextSettings(); }
    fmx::TStyledSettings GetStyledSettings() const { return FTextSettingsInfo->GetStyledSettings(); }
    fmx::TFont GetTextFont() const { return GetTextSettings()->GetFont(); }
    void SetTextFont(const fmx::TFont& Value) { GetTextSettings()->SetFont(Value); }
    fmx::TAlphaColor GetFontColor() const { return GetTextSettings()->GetFontColor(); }
    void SetFontColor(fmx::TAlphaColor Value) { GetTextSettings()->SetFontColor(Value); }
    fmx::TTextAlign GetTextAlign() const { return GetTextSettings()->GetHorzAlign(); }
    void SetTextAlign(fmx::TTextAlign Value) { GetTextSettings()->SetHorzAlign(Value); }
    fmx::TTextAlign GetVertTextAlign() const { return GetTextSettings()->GetVertAlign(); }
    void SetVertTextAlign(fmx::TTextAlign Value) { GetTextSettings()->SetVertAlign(Value); }

    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }
    const rtl::TNotifyEvent& GetOnChangeTracking() const { return FOnChangeTracking; }
    void SetOnChangeTracking(const rtl::TNotifyEvent& e) { FOnChangeTracking = e; }
    const rtl::TNotifyEvent& GetOnTyping() const { return FOnTyping; }
    void SetOnTyping(const rtl::TNotifyEvent& e) { FOnTyping = e; }

    // What tests and the presentation read.
    int FirstVisibleChar() const { return FFirstVisibleChar; }
    int RawSelStart() const { return FSelStart; }
    int RawSelLength() const { return FSelLength; }
    float LineHeight() const { return FLineHeight; }
    float LineTop() const { return FLineTop; }
    float TextHeight() const { return FTextHeight; }
    bool NeedChange() const { return FNeedChange; }
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    fmx::TControl* ContentElement() const { return FContent; }
    TContentEdit* ButtonsContent() const { return FButtonsContent; }
    // The password character's width: half the font size.
    float PasswordCharWidth() const;
    // Which commands of the edit's context menu ("Cut", "Copy", "Paste", "Delete",
    // "Select All") are enabled now.
    struct TContextMenuState {
        bool Cut = false;
        bool Copy = false;
        bool Paste = false;
        bool Delete = false;
        bool SelectAll = false;
        friend bool operator==(const TContextMenuState&, const TContextMenuState&) = default;
    };
    TContextMenuState ContextMenuState() const;
    // The menu the edit shows on WM_CONTEXTMENU when it has no PopupMenu of its own:
    // "Cut", "Copy", "Paste", "Delete", a line and "Select All", enabled as
    // ContextMenuState says, owned by the edit with the edit as its popup component. The
    // caller frees it.
    TPopupMenu* NewContextMenu();

    // ---- Dynamic methods and platform steps
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Loaded() override;
    void Realign() override;
    // Joining a parent applies the style, so the edit measures and lays out its line.
    void SetParent(fmx::TFmxObject* Value) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"Editstyle"; }
    void DefineProperties(rtl::TFiler& Filer) override;
    // An edit link and a bound value may follow the text.
    bool CanObserve(int ID) const override;
    // An edit link switched on makes the edit read-only while the link is; switched off,
    // the edit's own ReadOnly comes back.
    void ObserverAdded(int ID, rtl::IObserver& Observer) override;
    virtual void DoEnter();
    virtual void DoExit();

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void ApplyStyle() override;
    void FreeStyle() override;
    void DoAddObject(fmx::TFmxObject* Child) override;
    // The default size: 100 x 22.
    virtual rtl::TSize GetDefaultSize() const { return { 100, 22 }; }
    void UpdateTextLayout();
    void UpdateTextHeight();
    void UpdateSelectionPointPositions() { }
    void UpdateFirstVisibleChar();
    void RepaintEdit();
    void SetSelectionMode(TSelectionMode Mode) { FSelectionMode = Mode; }
    void InsertText(const rtl::String& AText);
    // The paint of the content element.
    void DoContentPaint(rtl::TObject* Sender, fmx::TCanvas& Canvas, const rtl::TRectF& ARect);
    bool hasFocus() const;
    // Before a change by the user: an edit link that refuses to edit is reset and the
    // answer is false; one that agrees is told Modified; a bound value is told
    // ValueModified.
    bool dataLinkCheck();
    // The caret shows while the edit has the focus and accepts input.
    void updateCaretVisible();

    std::unique_ptr<fmx::TTextService> FTextService;
    rtl::TNotifyEvent FOnChange;
    bool FReadOnly = false;
    int FSelStart = 0;
    int FSelLength = 0;
    int FMaxLength = 0;
    int FFirstVisibleChar = 1;
    float FInvisibleTextWidth = 0;
    TSelectionMode FSelectionMode = TSelectionMode::None;
    bool FPassword = false;
    bool FTyping = false;
    rtl::TNotifyEvent FOnTyping;
    TKWBrush* FSelectionFill = nullptr;
    TKWBrush* FCursorFill = nullptr;
    rtl::TNotifyEvent FOnChangeTracking;
    uint8_t FKeyboardType = 0;
    uint8_t FReturnKeyType = 0;
    TImeMode FImeMode = TImeMode::imDontCare;
    std::unique_ptr<TEditSettingsInfo> FTextSettingsInfo;
    fmx::TControl* FContent = nullptr;
    TContentEdit* FButtonsContent = nullptr;
    fmx::TControl* FLeftLayout = nullptr;
    fmx::TControl* FButtonsLayout = nullptr;
    float FTextHeight = 0;
    float FLineHeight = 0;
    float FLineTop = 0;
    bool FInputSupport = true;
    bool FKillFocusByReturn = false;
    std::unique_ptr<fmx::TTextLayout> FTextLayout;
    rtl::String FCharsBuffer;
    std::unique_ptr<fmx::TCaret> FCaret;
    bool FAutoSelect = true;
    bool FCheckSpelling = false;
    bool FUpdateSpelling = false;
    std::vector<rtl::TRectF> FSpellingRegions;
    rtl::TRectF FSpellHightlightRect;
    bool FTextLayoutUpdated = false;
    bool FNeedChange = false;
    rtl::String FFilterChar;
    WORD FLastKey = 0;
    char16_t FLastChar = 0;
    fmx::IFMXClipboardService* FClipboardSvc = nullptr;
    bool FSaveReadOnly = false;
    rtl::String FTextPrompt;
    fmx::TAlphaColor FCaretDefaultColor = fmx::TAlphaColors::Black;

private:
    // Start and length of the selected characters that exist in the text.
    std::pair<int, int> selectedRange() const;
    void WMContextMenu(TMessage& Message);
    void ContextCut(rtl::TObject*) { CutToClipboard(); }
    void ContextCopy(rtl::TObject*) { CopyToClipboard(); }
    void ContextPaste(rtl::TObject*) { PasteFromClipboard(); }
    void ContextDelete(rtl::TObject*)
    {
        if (dataLinkCheck())
            DeleteSelection();
    }
    void ContextSelectAll(rtl::TObject*) { SelectAll(); }
};

// The edit class of the platform's own forms: the edit with nothing added.
namespace fmxedit {
class TEdit : public TFMXCustomEdit {
    RTL_CLASS(TEdit, TFMXCustomEdit)
public:
    using TFMXCustomEdit::TFMXCustomEdit;

protected:
    // Its published names, as the platform's form texts give them. No form text can name
    // the class: "TEdit" there is the VCL edit.
    static void Publish(rtl::TClassBuilder& builder);
};
}

// The "Editstyle" style object: a white field with a one-pixel border and a focus
// outline, the "content" area inside margins, and the "buttons", "selection",
// "foreground" and "caretcolor" elements.
fmx::TControl* CreateEditStyle();

// The unit's start-up: the enumeration aliases and the edit style.
void InitializeFMXEdit();
void FinalizeFMXEdit();

}
