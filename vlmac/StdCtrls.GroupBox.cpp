// [groupbox] of VLMac.StdCtrls: the group box, its style, and the radio group on it.
#include "vlmac/StdCtrls.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/TextLayout.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Windows.h"

#include <algorithm>

namespace vlmac {

namespace {

// These are the button notification codes read from the high word of WParam in
// TGroupButton::Dispatch.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;

constexpr fmx::TAlphaColor kFrameColor = 0xFFB6B6B3;

// The group box's frame: a rounded rectangle from the middle of the caption's line down,
// with the caption ("text") over its top edge at the left.
class TGroupFrame : public fmx::TControl {
    RTL_CLASS(TGroupFrame, fmx::TControl)
public:
    explicit TGroupFrame(rtl::TComponent* owner) : TControl(owner) { }
    // This is the caption child set by makeGroupBoxStyle. When it is null, the frame top falls
    // back to 8 and no gap is cut for a caption.
    fmx::TText* Text = nullptr;

protected:
    // Offsetting the rectangle by 0.5 centres the 1-pixel stroke on a pixel row, and the top edge
    // sits at half the caption's height. The caption gap is filled after the frame so it covers
    // the frame line. The fill is as wide as the measured text plus 2 on each side, not as wide as
    // the text control.
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        const rtl::TRectF r = LocalRect();
        const float lineMiddle = Text ? Text->PlatformGetHeight() / 2 : 8;
        fmx::TStrokeBrush frame(fmx::TBrushKind::Solid, kFrameColor);
        frame.Thickness = 1;
        canvas->Stroke() = frame;
        canvas->DrawRect({ r.Left + 0.5f, lineMiddle + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f }, 3, 3, fmx::AllCorners);
        // The caption cuts the top edge: what lies behind it is the parent's.
        if (Text && !Text->GetText().empty()) {
            const rtl::TRectF gap = Text->GetBoundsRect();
            canvas->Fill().Kind = fmx::TBrushKind::Solid;
            canvas->Fill().Color = fmx::TAlphaColors::White;
            canvas->FillRect({ gap.Left - 2, gap.Top, gap.Left + textWidth() + 2, gap.Bottom });
        }
    }

private:
    // Measures the caption with a fresh layout. Text must be non-null, which PlatformPaint checks
    // before calling this.
    float textWidth() const
    {
        fmx::TTextLayout layout;
        layout.SetText(Text->GetText());
        return layout.TextWidth();
    }
};

// Builds the style tree: a frame that ignores hit tests, with a text child docked to the top, 16
// high and with 10 margins at each side. The frame has no owner and owns the text. The Text
// pointer is stored so that PlatformPaint can measure the caption.
fmx::TControl* makeGroupBoxStyle()
{
    auto* frame = rtl::New<TGroupFrame>(nullptr);
    frame->SetStyleName(u"groupboxstyle");
    frame->SetHitTest(false);
    auto* text = rtl::New<fmx::TText>(frame);
    text->SetStyleName(u"text");
    text->SetParent(frame);
    text->SetAlign(fmx::TAlignLayout::Top);
    text->PlatformSetHeight(16);
    text->SetMargins({ 10, 0, 10, 0 });
    frame->Text = text;
    return frame;
}

}

// Registering stores the builder under "groupboxstyle", and unregistering removes that same name.
void RegisterGroupBoxStyle(bool Register)
{
    if (Register)
        fmx::TStyleManager::RegisterStyle(u"groupboxstyle", makeGroupBoxStyle);
    else
        fmx::TStyleManager::UnregisterStyle(u"groupboxstyle");
}

// ---- TCustomGroupBox ---------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(rtl::TComponent* AOwner) : TCustomTextControl(AOwner)
{
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks
        | csReplicatable | csParentBackground | csGestures;
    // Keeps the current position and applies the default size of 185 by 105.
    SetBounds(GetLeft(), GetTop(), 185, 105);
    FIsStyledControl = true;
    SetParentBackground(true);
}

// Moves the client top below the caption, using the height of "0" in the box's font, then insets
// each side by 2 with Ctl3D or by 1 without. For example, a text height of 13 turns 0,0,185,105
// into 2,15,183,103 with Ctl3D.
void TCustomGroupBox::AdjustClientRect(rtl::TRect& Rect)
{
    TCustomTextControl::AdjustClientRect(Rect);
    fmx::TCanvas& canvas = fmx::TCanvasManager::MeasureCanvas();
    TCanvasCHelper::Font(canvas).Assign(GetFont());
    Rect.Top += TCanvasCHelper::TextHeight(canvas, u"0");
    const int inset = GetCtl3D() ? 2 : 1;
    Rect = { Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset };
}

void TCustomGroupBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Text(u"Caption", &TCustomGroupBox::GetCaption, &TCustomGroupBox::SetCaption);
}

void TGroupBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TGroupBox>);
    PublishCommon(builder, { u"BiDiMode", u"Color", u"Constraints", u"Ctl3D", u"DockSite", u"DoubleBuffered",
        u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"Padding", u"ParentBackground",
        u"ParentBiDiMode", u"ParentColor", u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont",
        u"ParentShowHint", u"ShowHint", u"TabOrder", u"TabStop", u"Touch", u"Visible", u"StyleElements",
        u"StyleName", u"OnClick", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDockDrop", u"OnDockOver",
        u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnGetSiteInfo",
        u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp",
        u"OnStartDock", u"OnStartDrag", u"OnUnDock" });
}

// ---- TRadioGroupItems --------------------------------------------------------------------

void TRadioGroupItems::changed()
{
    // Inside a BeginUpdate/EndUpdate pair the change is held back, and EndUpdate reports it once.
    if (FUpdating == 0 && OnChange)
        OnChange(this);
}

void TRadioGroupItems::EndUpdate()
{
    // The counter never goes below zero, so an unmatched EndUpdate does nothing. Closing the
    // outermost update always reports one change, even when nothing was edited.
    if (FUpdating > 0 && --FUpdating == 0)
        changed();
}

// Each mutator forwards to FList and then reports a change, so the radio group rebuilds its
// buttons after every single edit unless an update is open.
void TRadioGroupItems::Put(int Index, const rtl::String& Value)
{
    FList.Put(Index, Value);
    changed();
}

int TRadioGroupItems::Add(const rtl::String& Value)
{
    const int index = FList.Add(Value);
    changed();
    return index;
}

void TRadioGroupItems::Insert(int Index, const rtl::String& Value)
{
    FList.Insert(Index, Value);
    changed();
}

void TRadioGroupItems::Delete(int Index)
{
    FList.Delete(Index);
    changed();
}

void TRadioGroupItems::Clear()
{
    FList.Clear();
    changed();
}

void TRadioGroupItems::SetText(rtl::StringView Text)
{
    FList.SetText(Text);
    changed();
}

// Accepts a string list or another items object and reports one change. Any other source goes to
// the base Assign.
void TRadioGroupItems::Assign(rtl::TPersistent* Source)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(Source)) {
        FList.Assign(list);
        changed();
        return;
    }
    if (auto* other = dynamic_cast<TRadioGroupItems*>(Source)) {
        FList.Assign(&other->FList);
        changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TRadioGroupItems::AssignTo(rtl::TPersistent* Dest)
{
    // Copying out works only into a string list; any other target goes to the base AssignTo.
    if (auto* list = dynamic_cast<rtl::TStringList*>(Dest)) {
        list->Assign(&FList);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TRadioGroupItems::DefineProperties(rtl::TFiler& Filer)
{
    // The list streams as a string list does, with one change at the end of the read.
    Filer.DefineProperty(
        u"Strings",
        [this](rtl::TReader& reader) {
            // The read runs inside an update, so loading any number of strings reports a single
            // change at the end. Clearing first makes the stream replace the list rather than add
            // to it.
            BeginUpdate();
            FList.Clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                FList.Add(reader.ReadString());
            reader.ReadListEnd();
            EndUpdate();
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < FList.Count(); ++i)
                writer.WriteString(FList.Get(i));
            writer.WriteListEnd();
        },
        FList.Count() > 0);
}

// ---- TGroupButton ------------------------------------------------------------------------

TGroupButton::TGroupButton(TCustomRadioGroup* RadioGroup) : TRadioButton(RadioGroup)
{
    // Each button appends itself to the group's list, which is how SetButtonCount counts new
    // buttons. It stays hidden until ArrangeButtons places it, and its clicks go to the group's
    // ButtonClick.
    RadioGroup->FButtons.push_back(this);
    SetVisible(false);
    SetEnabled(RadioGroup->GetEnabled());
    SetParentShowHint(false);
    SetOnClick(rtl::TNotifyEvent(RadioGroup, &TCustomRadioGroup::ButtonClick));
    SetParent(RadioGroup);
}

void TGroupButton::BeforeDestruction()
{
    // Removing itself from the owner's list is what lets SetButtonCount shrink the list by freeing
    // back() until the size is right.
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(Owner()))
        std::erase(group->FButtons, this);
    TRadioButton::BeforeDestruction();
}

void TGroupButton::CreateParams(TCreateParams& Params)
{
    TRadioButton::CreateParams(Params);
    // Clears the redraw-on-resize class styles, so a button's window is not fully redrawn whenever
    // its size changes.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TGroupButton::Dispatch(TMessage& Message)
{
    // Only command notifications are filtered. FInClick drops a command that arrives while one is
    // already being handled, and it is reset on both the normal and the exception path.
    if (Message.Msg != CN_COMMAND) {
        TRadioButton::Dispatch(Message);
        return;
    }
    // A click of the group's button changes the choice only when the group allows it.
    if (FInClick)
        return;
    FInClick = true;
    try {
        // The notification code is the high word of WParam. Codes other than click and
        // double-click, or any command while the group refuses changes, are dropped.
        const WORD code = WORD(Message.WParam >> 16);
        auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent());
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && group && group->CanModify())
            TRadioButton::Dispatch(Message);
    } catch (...) {
        FInClick = false;
        throw;
    }
    FInClick = false;
}

void TGroupButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // The watch notices if the base handler destroyed this button, for example from an event
    // handler, and then nothing further touches it.
    TControlWatch watch(*this);
    TRadioButton::KeyDown(Key, Shift);
    if (watch.Destroyed())
        return;
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent()))
        group->KeyDown(Key, Shift);
}

void TGroupButton::KeyPress(char16_t& Key)
{
    TControlWatch watch(*this);
    TRadioButton::KeyPress(Key);
    if (watch.Destroyed())
        return;
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent())) {
        group->KeyPress(Key);
        // The group sees the key first. Backspace and space are then dropped if the group cannot
        // be modified.
        if ((Key == 8 || Key == u' ') && !group->CanModify())
            Key = 0;
    }
}

// ---- TCustomRadioGroup -------------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(rtl::TComponent* AOwner) : TCustomGroupBox(AOwner)
{
    FControlStyle = csSetCaption | csDoubleClicks | csParentBackground;
    FItems = rtl::New<TRadioGroupItems>();
    FItems->OnChange = rtl::TNotifyEvent(this, &TCustomRadioGroup::ItemsChange);
    // An ItemIndex of -1 means no item is selected.
    FItemIndex = -1;
    FColumns = 1;
}

void TCustomRadioGroup::BeforeDestruction()
{
    // Frees every button first. OnChange is then cleared so that freeing the items cannot call
    // ItemsChange on a group being torn down.
    SetButtonCount(0);
    FItems->OnChange = {};
    rtl::FreeAndNil(FItems);
    TCustomGroupBox::BeforeDestruction();
}

void TCustomRadioGroup::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        DefaultHandler(Message);
        // Pushes the group's enabled state to every button.
        for (TGroupButton* button : FButtons)
            button->SetEnabled(GetEnabled());
        return;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        ArrangeButtons();
        return;
    case WM_SIZE:
        DefaultHandler(Message);
        ArrangeButtons();
        return;
    default:
        TCustomGroupBox::Dispatch(Message);
    }
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    ArrangeButtons();
}

void TCustomRadioGroup::ReadState(rtl::TReader& Reader)
{
    // While FReading is set, ItemsChange and ArrangeButtons do nothing and SetItemIndex stores its
    // value unchecked. The buttons are built once after loading if a window exists; otherwise
    // CreateWnd builds them.
    FReading = true;
    try {
        TCustomGroupBox::ReadState(Reader);
    } catch (...) {
        FReading = false;
        throw;
    }
    FReading = false;
    if (HandleAllocated())
        UpdateButtons();
}

void TCustomRadioGroup::CreateWnd()
{
    TCustomGroupBox::CreateWnd();
    UpdateButtons();
}

void TCustomRadioGroup::ButtonClick(rtl::TObject* Sender)
{
    // FUpdating is set while UpdateButtons checks a button itself, so that change is not reported
    // as a user click.
    if (FUpdating)
        return;
    const auto found = std::find(FButtons.begin(), FButtons.end(), Sender);
    // The new index is the sender's position in FButtons, or -1 if the sender is not one of them.
    FItemIndex = found == FButtons.end() ? -1 : int(found - FButtons.begin());
    Changed();
    Click();
}

void TCustomRadioGroup::ItemsChange(rtl::TObject*)
{
    if (FReading)
        return;
    // Pulls the index back into range after items are removed. Index 4 becomes 2 when three items
    // remain, and -1 when the list is cleared.
    if (FItemIndex >= FItems->Count())
        FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::SetButtonCount(int Value)
{
    // Each new button appends itself and each freed one removes itself, so both loops end. A
    // negative Value is treated as 0.
    while (int(FButtons.size()) < Value)
        rtl::New<TGroupButton>(this);
    while (int(FButtons.size()) > std::max(Value, 0))
        rtl::Free(FButtons.back());
}

void TCustomRadioGroup::UpdateButtons()
{
    // Rebuilds from the items: the button count equals the item count, and each button takes its
    // item's text and the WordWrap setting.
    SetButtonCount(FItems->Count());
    for (size_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->SetText(FItems->Get(int(i)));
        FButtons[i]->SetWordWrap(FWordWrap);
    }
    // Re-checks the selected button, then lays out and repaints.
    if (FItemIndex >= 0 && FItemIndex < int(FButtons.size())) {
        FUpdating = true;
        try {
            FButtons[size_t(FItemIndex)]->SetChecked(true);
        } catch (...) {
            FUpdating = false;
            throw;
        }
        FUpdating = false;
    }
    ArrangeButtons();
    Invalidate();
}

// Lays the buttons out column by column, using the font's text height from a screen device
// context. For example, with 5 buttons, 2 columns, a size of 185 by 105 and a text height of 16:
// perColumn is 3, buttonWidth 87, rest 84, buttonHeight 28 and topMargin 17. Button 4 then sits at
// left 95, top 45.
void TCustomRadioGroup::ArrangeButtons()
{
    if (FButtons.empty() || FReading)
        return;
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    tagTEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    const int textHeight = metrics.tmHeight;
    const int count = int(FButtons.size());
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int buttonWidth = (GetWidth() - 10) / FColumns;
    const int rest = GetHeight() - textHeight - 5;
    const int buttonHeight = rest / perColumn;
    const int topMargin = textHeight + (rest % perColumn) / 2 + 1;
    // All moves are deferred and applied together by EndDeferWindowPos.
    HDWP positions = BeginDeferWindowPos(count);
    for (int i = 0; i < count; ++i) {
        TGroupButton* button = FButtons[size_t(i)];
        button->SetBiDiMode(GetBiDiMode());
        int left = (i / perColumn) * buttonWidth + 8;
        // For right-to-left alignment the left position is mirrored within the client width.
        if (button->UseRightToLeftAlignment())
            left = GetClientWidth() - left - buttonWidth;
        positions = DeferWindowPos(positions, button->GetHandle(), 0, left, topMargin + (i % perColumn) * buttonHeight,
            buttonWidth, buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        button->SetVisible(true);
    }
    EndDeferWindowPos(positions);
}

void TCustomRadioGroup::SetItemIndex(int Value)
{
    // While reading, the value is stored as is; ItemsChange and the buttons take it up after
    // loading.
    if (FReading) {
        FItemIndex = Value;
        return;
    }
    // HandleNeeded makes sure the buttons exist, since CreateWnd builds them. The value is then
    // clamped to between -1 and the last button, so 7 with 3 buttons becomes 2.
    HandleNeeded();
    Value = std::clamp(Value, -1, int(FButtons.size()) - 1);
    if (Value == FItemIndex)
        return;
    // The old button is unchecked before the new one is checked.
    if (FItemIndex >= 0 && FItemIndex < int(FButtons.size()))
        FButtons[size_t(FItemIndex)]->SetChecked(false);
    FItemIndex = Value;
    if (FItemIndex >= 0)
        FButtons[size_t(FItemIndex)]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int Value)
{
    // The column count is clamped to between 1 and 16; a minimum of 1 also keeps ArrangeButtons
    // from dividing by zero.
    Value = std::clamp(Value, 1, 16);
    if (Value == FColumns)
        return;
    FColumns = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    // A wrap change rebuilds the buttons so that each one takes the new setting.
    UpdateButtons();
}

// Copies through TRadioGroupItems::Assign, so the source may be a string list or another items
// object.
void TCustomRadioGroup::SetItems(rtl::TPersistent* Value) { FItems->Assign(Value); }

void TCustomRadioGroup::Publish(rtl::TClassBuilder& builder)
{
    // These defaults match the constructor: Columns 1 and ItemIndex -1.
    builder.Integer(u"Columns", &TCustomRadioGroup::GetColumns, &TCustomRadioGroup::SetColumns).Default(1);
    builder.Integer(u"ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
    builder.Object(u"Items", &TCustomRadioGroup::GetItems, &TCustomRadioGroup::SetItems);
    builder.Boolean(u"WordWrap", &TCustomRadioGroup::GetWordWrap, &TCustomRadioGroup::SetWordWrap).Default(0);
}

void TRadioGroup::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TRadioGroup>);
    PublishCommon(builder, { u"BiDiMode", u"Constraints", u"Ctl3D", u"DoubleBuffered", u"DragCursor",
        u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentBiDiMode", u"ParentColor", u"ParentCtl3D",
        u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder", u"TabStop",
        u"Touch", u"Visible", u"OnClick", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDock",
        u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnStartDock", u"OnStartDrag" });
    PublishCommon(builder, u"Color").Default(0xFFFFFF);
    PublishCommon(builder, u"ParentBackground").Default(1);
}

}
