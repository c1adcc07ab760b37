// Form texts shaped as Delphi writes them read into the standard controls: the common
// properties and events, each class's own, the font's character set and style, the
// edit's older text names, tab orders, designer positions and the application events;
// written back, they read the same again.
#include "platform/fmx/Canvas.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/Buttons.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Menus.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "tests/vlmac/FormTextCases.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::TOwned;

namespace {

// The root the texts are read into: a panel whose published methods the events name.
class TFormRoot : public TPanel {
    RTL_CLASS(TFormRoot, TPanel)
public:
    using TPanel::TPanel;
    void Notify(rtl::TObject*) { }
    void RootKeyPress(rtl::TObject*, char16_t&) { }
    void Gesture(rtl::TObject*, const TGestureEventInfo&, bool&) { }
    void StartDock(rtl::TObject*, TDragDockObject*&) { }
    void DockDrop(rtl::TObject*, TDragDockObject*, int, int) { }
    void UnDock(rtl::TObject*, TVclControl*, TWinControl*, bool&) { }
    void MouseActivate(rtl::TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&) { }
    void MouseDown(rtl::TObject*, TMouseButton, TShiftState, int, int) { }
    void MouseMove(rtl::TObject*, TShiftState, int, int) { }
    void MouseWheel(rtl::TObject*, TShiftState, int, rtl::TPoint, bool&) { }
    void MouseWheelStep(rtl::TObject*, TShiftState, rtl::TPoint, bool&) { }
    void ContextPopup(rtl::TObject*, rtl::TPoint, bool&) { }
    void KeyDown(rtl::TObject*, WORD&, TShiftState) { }
    void DragOver(rtl::TObject*, rtl::TObject*, int, int, TDragState, bool&) { }
    void DragDrop(rtl::TObject*, rtl::TObject*, int, int) { }
    void StartDrag(rtl::TObject*, rtl::TObject*&) { }
    void EndDrag(rtl::TObject*, rtl::TObject*, float, float) { }
    void DockOver(rtl::TObject*, TDragDockObject*, int, int, TDragState, bool&) { }
    void GetSiteInfo(rtl::TObject*, TVclControl*, rtl::TRect&, rtl::TPoint, bool&) { }
    void CanResize(rtl::TObject*, int&, int&, bool&) { }
    void ConstrainedResize(rtl::TObject*, int&, int&, int&, int&) { }
    void Paint(rtl::TObject*, fmx::TCanvas&, const fmx::TRectF&) { }
    void AppMessage(MSG&, bool&) { }
    bool AppHelp(WORD, intptr_t, bool&) { return false; }
    void AppShortCut(TWMKey&, bool&) { }
    void AppShowHint(rtl::String&, bool&, THintInfo&) { }
    void AppSettingChange(rtl::TObject*, int, const rtl::String&, int32_t&) { }
    void UDClick(rtl::TObject*, TUDBtnType) { }
    void UDChanging(rtl::TObject*, bool&) { }
    void UDChangingEx(rtl::TObject*, bool&, int16_t, TUpDownDirection) { }
    void SplitterCanResize(rtl::TObject*, int&, bool&) { }
    void PlatformMouseDown(rtl::TObject*, fmx::TMouseButton, fmx::TShiftState, float, float) { }
    void PlatformMouseMove(rtl::TObject*, fmx::TShiftState, float, float) { }
    void PlatformMouseWheel(rtl::TObject*, fmx::TShiftState, int, bool&) { }
    void ListDrawItem(TWinControl*, int, const rtl::TRect&, TOwnerDrawState) { }
    void ListMeasureItem(TWinControl*, int, int&) { }
    void ListData(TWinControl*, int, rtl::String&) { }
    void ListDataObject(TWinControl*, int, rtl::TObject*&) { }
    int ListDataFind(TWinControl*, rtl::StringView) { return -1; }
    void Scroll(rtl::TObject*, TScrollCode, int&) { }
    void MenuChange(rtl::TObject*, TMenuItem*, bool) { }
    void MenuDrawItem(rtl::TObject*, TCustomCanvas*, rtl::TRect, bool) { }
    void MenuAdvancedDrawItem(rtl::TObject*, TCustomCanvas*, rtl::TRect, uint32_t) { }
    void ActionRun(rtl::TBasicAction*, bool&) { }
    void ActionHint(rtl::String&, bool&) { }
    void Progress(rtl::TObject*, TProgressStage, uint8_t, bool, const rtl::TRect&, const rtl::String&) { }
    void AppException(rtl::TObject*, const rtl::Exception&) { }
    void AppIdle(rtl::TObject*, bool&) { }

protected:
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TFormRoot>);
        b.Method(u"Notify", &TFormRoot::Notify);
        b.Method(u"RootKeyPress", &TFormRoot::RootKeyPress);
        b.Method(u"Gesture", &TFormRoot::Gesture);
        b.Method(u"StartDock", &TFormRoot::StartDock);
        b.Method(u"DockDrop", &TFormRoot::DockDrop);
        b.Method(u"UnDock", &TFormRoot::UnDock);
        b.Method(u"MouseActivate", &TFormRoot::MouseActivate);
        b.Method(u"MouseDown", &TFormRoot::MouseDown);
        b.Method(u"MouseMove", &TFormRoot::MouseMove);
        b.Method(u"MouseWheel", &TFormRoot::MouseWheel);
        b.Method(u"MouseWheelStep", &TFormRoot::MouseWheelStep);
        b.Method(u"ContextPopup", &TFormRoot::ContextPopup);
        b.Method(u"KeyDown", &TFormRoot::KeyDown);
        b.Method(u"DragOver", &TFormRoot::DragOver);
        b.Method(u"DragDrop", &TFormRoot::DragDrop);
        b.Method(u"StartDrag", &TFormRoot::StartDrag);
        b.Method(u"EndDrag", &TFormRoot::EndDrag);
        b.Method(u"DockOver", &TFormRoot::DockOver);
        b.Method(u"GetSiteInfo", &TFormRoot::GetSiteInfo);
        b.Method(u"CanResize", &TFormRoot::CanResize);
        b.Method(u"ConstrainedResize", &TFormRoot::ConstrainedResize);
        b.Method(u"Paint", &TFormRoot::Paint);
        b.Method(u"AppMessage", &TFormRoot::AppMessage);
        b.Method(u"AppHelp", &TFormRoot::AppHelp);
        b.Method(u"AppShortCut", &TFormRoot::AppShortCut);
        b.Method(u"AppShowHint", &TFormRoot::AppShowHint);
        b.Method(u"AppSettingChange", &TFormRoot::AppSettingChange);
        b.Method(u"UDClick", &TFormRoot::UDClick);
        b.Method(u"UDChanging", &TFormRoot::UDChanging);
        b.Method(u"UDChangingEx", &TFormRoot::UDChangingEx);
        b.Method(u"SplitterCanResize", &TFormRoot::SplitterCanResize);
        b.Method(u"PlatformMouseDown", &TFormRoot::PlatformMouseDown);
        b.Method(u"PlatformMouseMove", &TFormRoot::PlatformMouseMove);
        b.Method(u"PlatformMouseWheel", &TFormRoot::PlatformMouseWheel);
        b.Method(u"ListDrawItem", &TFormRoot::ListDrawItem);
        b.Method(u"ListMeasureItem", &TFormRoot::ListMeasureItem);
        b.Method(u"ListData", &TFormRoot::ListData);
        b.Method(u"ListDataObject", &TFormRoot::ListDataObject);
        b.Method(u"ListDataFind", &TFormRoot::ListDataFind);
        b.Method(u"Scroll", &TFormRoot::Scroll);
        b.Method(u"MenuChange", &TFormRoot::MenuChange);
        b.Method(u"MenuDrawItem", &TFormRoot::MenuDrawItem);
        b.Method(u"MenuAdvancedDrawItem", &TFormRoot::MenuAdvancedDrawItem);
        b.Method(u"ActionRun", &TFormRoot::ActionRun);
        b.Method(u"ActionHint", &TFormRoot::ActionHint);
        b.Method(u"Progress", &TFormRoot::Progress);
        b.Method(u"AppException", &TFormRoot::AppException);
        b.Method(u"AppIdle", &TFormRoot::AppIdle);
    }
};

class PublishedMembers : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        rtl::RegisterClasses({ TFormRoot::StaticClassType(), TApplicationEvents::StaticClassType(),
            TBitBtn::StaticClassType(), TSpeedButton::StaticClassType(), TShape::StaticClassType(),
            TOpenDialog::StaticClassType(), TScrollBox::StaticClassType(), TFrame::StaticClassType(),
            TFontDialog::StaticClassType(), TColorDialog::StaticClassType() });
    }
};

std::string formText(const std::string& body)
{
    return "object Root: TFormRoot\n  Left = 0\n  Top = 0\n  Width = 400\n  Height = 300\n" + body + "end\n";
}

TOwned<TFormRoot> read(const std::string& text)
{
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(text);
    auto* form = dynamic_cast<TFormRoot*>(root.get());
    EXPECT_NE(form, nullptr);
    return TOwned<TFormRoot>(static_cast<TFormRoot*>(root.release()));
}

// Written to the binary stream and read back.
TOwned<TFormRoot> writtenAndRead(TFormRoot* root)
{
    return testsupport::RootAs<TFormRoot>(testsupport::WrittenAndRead(*root));
}

template <class T>
T& child(TFormRoot& root, const char16_t* name)
{
    return testsupport::Child<T>(root, name);
}

bool boundTo(const rtl::TMethod& method, TFormRoot& root)
{
    return testsupport::BoundTo(method, root);
}

// Each event named, read back through the published type information, is bound to the
// root's method.
void expectBoundTo(rtl::TObject& object, TFormRoot& root, std::initializer_list<const char16_t*> events)
{
    for (const char16_t* name : events) {
        const rtl::TPropInfo* event = object.ClassType()->FindProperty(name);
        if (!event) {
            ADD_FAILURE() << "no event " << rtl::ToUtf8(name);
            continue;
        }
        EXPECT_TRUE(boundTo(event->Access().GetMethod(&object), root)) << rtl::ToUtf8(name);
    }
}

using TFormCase = testsupport::TFormTextCase<TFormRoot>;

const std::vector<TFormCase>& formCases()
{
    static const std::vector<TFormCase> cases = {
        { "control level: colour, font with charset and style, hints, drag, constraints",
            R"(  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 13
    Alignment = taRightJustify
    Caption = '&Password:'
    Color = clInfoBk
    Constraints.MinWidth = 40
    DragCursor = crHandPoint
    DragKind = dkDock
    DragMode = dmAutomatic
    Enabled = False
    EllipsisPosition = epEndEllipsis
    FocusControl = Edit1
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsBold, fsUnderline]
    Layout = tlCenter
    ParentColor = False
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
    StyleElements = [seFont, seClient]
    Visible = False
  end
  object Edit1: TEdit
    Left = 80
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 0
  end
)",
            [](TFormRoot& root) {
                auto& label = child<TLabel>(root, u"Label1");
                EXPECT_EQ(label.GetAlignment(), TAlignment::taRightJustify);
                EXPECT_EQ(label.GetText(), u"&Password:");
                EXPECT_EQ(label.GetColor(), clInfoBk);
                EXPECT_FALSE(label.GetParentColor());
                EXPECT_EQ(label.GetConstraints()->GetMinWidth(), 40);
                EXPECT_EQ(label.GetDragCursor(), -21);
                EXPECT_EQ(label.GetDragKind(), TDragKind::dkDock);
                EXPECT_EQ(label.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(label.GetEnabled());
                EXPECT_FALSE(label.GetVisible());
                EXPECT_EQ(label.GetEllipsisPosition(), TEllipsisPosition::epEndEllipsis);
                EXPECT_EQ(label.GetFocusControl(), &child<TEdit>(root, u"Edit1"));
                EXPECT_EQ(label.GetLayout(), TTextLayout::tlCenter);
                EXPECT_EQ(label.GetFont()->GetCharset(), 0);
                EXPECT_EQ(label.GetFont()->GetName(), u"Tahoma");
                EXPECT_EQ(label.GetFont()->GetHeight(), -11);
                EXPECT_EQ(label.GetFont()->GetStyle(), (TFontStyles { fsBold, fsUnderline }));
                EXPECT_FALSE(label.GetParentFont());
                EXPECT_TRUE(label.GetShowHint());
                EXPECT_FALSE(label.GetParentShowHint());
                EXPECT_EQ(label.GetStyleElements(), seFont | seClient);
            } },
        { "password character as a quoted character and as a character code",
            R"(  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 8
    Top = 40
    Width = 121
    Height = 21
    PasswordChar = #42
    TabOrder = 1
  end
  object Edit3: TEdit
    Left = 8
    Top = 72
    Width = 121
    Height = 21
    PasswordChar = '#'
    TabOrder = 2
  end
)",
            [](TFormRoot& root) {
                EXPECT_EQ(child<TEdit>(root, u"Edit1").GetPasswordChar(), u'*');
                EXPECT_EQ(child<TEdit>(root, u"Edit2").GetPasswordChar(), u'*');
                EXPECT_EQ(child<TEdit>(root, u"Edit3").GetPasswordChar(), u'*') << "any character hides";
            } },
        { "windowed level: tab order inside a panel, bevels, 3-D, buffering, padding, ime",
            R"(  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    BevelInner = bvLowered
    BevelOuter = bvNone
    BorderWidth = 2
    Color = clWindow
    Padding.Left = 4
    ParentBackground = False
    TabOrder = 0
    object Memo1: TMemo
      Left = 8
      Top = 8
      Width = 121
      Height = 21
      BevelEdges = [beLeft, beBottom]
      BevelKind = bkFlat
      Ctl3D = False
      ImeMode = imClose
      ParentCtl3D = False
      TabOrder = 1
    end
    object Edit2: TEdit
      Left = 8
      Top = 40
      Width = 121
      Height = 21
      TabOrder = 0
      TabStop = False
    end
  end
)",
            [](TFormRoot& root) {
                auto& panel = child<TPanel>(root, u"Panel1");
                EXPECT_EQ(panel.GetBevelInner(), TBevelCut::bvLowered);
                EXPECT_EQ(panel.GetBevelOuter(), TBevelCut::bvNone);
                EXPECT_EQ(panel.GetColor(), clWindow);
                EXPECT_EQ(panel.GetPadding()->GetLeft(), 4);
                EXPECT_FALSE(panel.GetParentBackground());
                auto& edit1 = child<TMemo>(root, u"Memo1");
                auto& edit2 = child<TEdit>(root, u"Edit2");
                EXPECT_EQ(edit1.GetTabOrder(), 1);
                EXPECT_EQ(edit2.GetTabOrder(), 0);
                EXPECT_FALSE(edit2.GetTabStop());
                EXPECT_EQ(edit1.GetBevelEdges(), beLeft | beBottom);
                EXPECT_EQ(edit1.GetBevelKind(), TBevelKind::bkFlat);
                EXPECT_FALSE(edit1.GetCtl3D());
                EXPECT_EQ(edit1.GetImeMode(), TImeMode::imClose);
            } },
        { "tab order on a page of a page control",
            R"(  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 300
    Height = 120
    ActivePage = TabSheet1
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'Allgemein'
      object Edit1: TEdit
        Left = 8
        Top = 8
        Width = 121
        Height = 21
        TabOrder = 1
      end
      object Edit2: TEdit
        Left = 8
        Top = 40
        Width = 121
        Height = 21
        TabOrder = 0
      end
    end
  end
)",
            [](TFormRoot& root) {
                EXPECT_EQ(child<TEdit>(root, u"Edit1").GetTabOrder(), 1);
                EXPECT_EQ(child<TEdit>(root, u"Edit2").GetTabOrder(), 0);
            },
            // A page control does not write its sheets yet.
            false },
        { "buttons, check boxes and radio buttons with their own values",
            R"(  object CheckBox1: TCheckBox
    Left = 8
    Top = 8
    Width = 97
    Height = 17
    Alignment = taLeftJustify
    AllowGrayed = True
    Caption = 'Remember'
    State = cbGrayed
    TabOrder = 0
    WordWrap = True
  end
  object RadioButton1: TRadioButton
    Left = 8
    Top = 32
    Width = 113
    Height = 17
    Caption = 'Ja'
    Checked = True
    TabOrder = 1
    TabStop = True
  end
  object OKBtn: TButton
    Left = 200
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ImageAlignment = iaRight
    ModalResult = 1
    TabOrder = 2
  end
  object CancelBtn: TButton
    Left = 200
    Top = 40
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    Enabled = False
    ModalResult = 2
    TabOrder = 3
  end
)",
            [](TFormRoot& root) {
                auto& check = child<TCheckBox>(root, u"CheckBox1");
                EXPECT_EQ(check.GetText(), u"Remember");
                EXPECT_EQ(check.GetState(), TCheckBoxState::cbGrayed);
                EXPECT_TRUE(check.GetAllowGrayed());
                EXPECT_EQ(check.GetAlignment(), TLeftRight::taLeftJustify);
                EXPECT_TRUE(check.GetWordWrap());
                auto& radio = child<TRadioButton>(root, u"RadioButton1");
                EXPECT_EQ(radio.GetText(), u"Ja");
                EXPECT_TRUE(radio.GetChecked());
                auto& ok = child<TButton>(root, u"OKBtn");
                EXPECT_TRUE(ok.GetDefault());
                EXPECT_EQ(ok.GetModalResult(), 1);
                EXPECT_EQ(ok.GetImageAlignment(), TImageAlignment::iaRight);
                auto& cancel = child<TButton>(root, u"CancelBtn");
                EXPECT_TRUE(cancel.GetCancel());
                EXPECT_FALSE(cancel.GetEnabled());
                EXPECT_EQ(cancel.GetTabOrder(), 3);
            } },
        { "list box with its items, scroll bar kind, group box",
            R"(  object ListBox1: TListBox
    Left = 8
    Top = 8
    Width = 121
    Height = 97
    BorderStyle = bsNone
    Color = clBtnFace
    ItemHeight = 13
    Items.Strings = (
      'Amazing Grace'
      'Stille Nacht')
    ScrollWidth = 200
    Style = lbOwnerDrawFixed
    TabOrder = 0
  end
  object ScrollBar1: TScrollBar
    Left = 140
    Top = 8
    Width = 17
    Height = 121
    Kind = sbVertical
    Max = 50
    PageSize = 0
    Position = 7
    Smooth = True
    TabOrder = 1
    Tracking = True
  end
  object GroupBox1: TGroupBox
    Left = 170
    Top = 8
    Width = 185
    Height = 105
    Caption = ' Optionen '
    Color = clBtnFace
    DockSite = True
    ParentColor = False
    TabOrder = 2
  end
)",
            [](TFormRoot& root) {
                auto& list = child<TListBox>(root, u"ListBox1");
                EXPECT_EQ(list.GetItems()->Count(), 2);
                EXPECT_EQ(list.GetItems()->Get(1), u"Stille Nacht");
                EXPECT_EQ(list.GetBorderStyle(), TListBorderStyle::bsNone);
                EXPECT_EQ(list.GetColor(), clBtnFace);
                EXPECT_EQ(list.GetStyle(), TListBoxStyle::lbOwnerDrawFixed);
                auto& bar = child<TScrollBar>(root, u"ScrollBar1");
                EXPECT_EQ(bar.GetKind(), TScrollBarKind::sbVertical);
                EXPECT_EQ(bar.GetPosition(), 7);
                EXPECT_TRUE(bar.GetSmooth());
                EXPECT_TRUE(bar.GetTracking());
                auto& group = child<TGroupBox>(root, u"GroupBox1");
                EXPECT_EQ(group.GetColor(), clBtnFace);
                EXPECT_TRUE(group.GetDockSite());
            } },
        { "events of every kind bind to the root's published methods",
            R"(  object Panel1: TGroupBox
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    TabOrder = 0
    OnDockDrop = DockDrop
    OnEnter = Notify
    OnGesture = Gesture
    OnMouseActivate = MouseActivate
    OnMouseEnter = Notify
    OnStartDock = StartDock
    OnUnDock = UnDock
  end
  object Edit1: TEdit
    Left = 8
    Top = 120
    Width = 121
    Height = 21
    TabOrder = 1
    OnDblClick = Notify
    OnExit = Notify
    OnKeyPress = RootKeyPress
  end
  object AppEvents1: TApplicationEvents
    OnHelp = AppHelp
    OnMessage = AppMessage
    OnSettingChange = AppSettingChange
    OnShortCut = AppShortCut
    OnShowHint = AppShowHint
    Left = 240
    Top = 152
  end
)",
            [](TFormRoot& root) {
                auto& panel = child<TGroupBox>(root, u"Panel1");
                EXPECT_TRUE(boundTo(panel.GetOnDockDrop().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnEnter().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnGesture().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnMouseActivate().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnMouseEnter().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnStartDock().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnUnDock().Method(), root));
                auto& edit = child<TEdit>(root, u"Edit1");
                EXPECT_TRUE(boundTo(edit.GetOnDblClick().Method(), root));
                EXPECT_TRUE(boundTo(edit.GetOnExit().Method(), root));
                EXPECT_TRUE(boundTo(edit.GetOnKeyPress().Method(), root));
                auto& events = child<TApplicationEvents>(root, u"AppEvents1");
                EXPECT_TRUE(boundTo(events.GetOnHelp().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnMessage().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnSettingChange().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnShortCut().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnShowHint().Method(), root));
                EXPECT_EQ(events.GetDesignInfo(), 240 | 152 << 16);
            } },
        { "designer positions of components that are not controls, a shape placed by hand",
            R"(  object Shape1: TShape
    Left = 8
    Top = 8
    Width = 65
    Height = 65
    Align = alCustom
  end
  object OpenDialog1: TOpenDialog
    Left = 64
    Top = 200
  end
)",
            [](TFormRoot& root) {
                EXPECT_EQ(child<TShape>(root, u"Shape1").GetAlign(), fmx::TAlignLayout::Custom);
                EXPECT_EQ(child<TShape>(root, u"Shape1").GetLeft(), 8);
                auto& dialog = child<TOpenDialog>(root, u"OpenDialog1");
                EXPECT_EQ(int16_t(dialog.GetDesignInfo()), 64);
                EXPECT_EQ(dialog.GetDesignInfo() >> 16, 200);
            } },
        { "the edit's and the group box's older text names reach their text settings",
            R"(  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    Font.Family = 'Liberation Sans'
    Font.Size = 20.000000000000000000
    FontColor = -65536
    TabOrder = 0
    TextAlign = Center
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 40
    Width = 185
    Height = 105
    Font.Family = 'Liberation Sans'
    Font.Size = 14.000000000000000000
    TabOrder = 1
  end
)",
            [](TFormRoot& root) {
                auto& edit = child<TEdit>(root, u"Edit1");
                EXPECT_EQ(edit.GetTextSettings()->GetFont().Family, u"Liberation Sans");
                EXPECT_FLOAT_EQ(edit.GetTextSettings()->GetFont().Size, 20.0f);
                EXPECT_EQ(edit.GetTextSettings()->GetHorzAlign(), fmx::TTextAlign::Center);
                auto& group = child<TGroupBox>(root, u"GroupBox1");
                EXPECT_EQ(group.GetTextSettings().GetFont().Family, u"Liberation Sans");
            },
            false },
        { "scroll box: border, bevels, help, drag, padding, state and the scroll-bar objects",
            R"(  object ScrollBox1: TScrollBox
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    HorzScrollBar.Position = 30
    HorzScrollBar.Style = ssFlat
    HorzScrollBar.Tracking = True
    VertScrollBar.Increment = 16
    VertScrollBar.Position = 40
    BevelInner = bvNone
    BevelKind = bkFlat
    BevelOuter = bvRaised
    BorderStyle = bsNone
    DragMode = dmAutomatic
    Enabled = False
    HelpContext = 120
    HelpKeyword = 'lyrics'
    HelpType = htKeyword
    Padding.Left = 4
    Padding.Top = 2
    ParentBackground = True
    TabOrder = 0
    Visible = False
    object Verse: TPanel
      Left = 0
      Top = 0
      Width = 500
      Height = 400
      TabOrder = 0
    end
  end
)",
            [](TFormRoot& root) {
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_EQ(box.GetHorzScrollBar()->GetPosition(), 30);
                EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 40);
                EXPECT_EQ(box.GetHorzScrollBar()->GetStyle(), TScrollBarStyle::ssRegular) << "ignores writes";
                EXPECT_TRUE(box.GetHorzScrollBar()->GetTracking());
                EXPECT_EQ(box.GetVertScrollBar()->GetIncrement(), 16);
                EXPECT_EQ(box.GetBevelInner(), TBevelCut::bvNone);
                EXPECT_EQ(box.GetBevelKind(), TBevelKind::bkFlat);
                EXPECT_EQ(box.GetBevelOuter(), TBevelCut::bvRaised);
                EXPECT_EQ(box.GetBorderStyle(), TBorderStyle::bsNone);
                EXPECT_EQ(box.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(box.GetEnabled());
                EXPECT_EQ(box.GetHelpContext(), 120);
                EXPECT_EQ(box.GetHelpKeyword(), u"lyrics");
                EXPECT_EQ(box.GetHelpType(), rtl::THelpType::htKeyword);
                EXPECT_EQ(box.GetPadding()->GetLeft(), 4);
                EXPECT_EQ(box.GetPadding()->GetTop(), 2);
                EXPECT_TRUE(box.GetParentBackground());
                EXPECT_EQ(box.GetTabOrder(), 0);
                EXPECT_FALSE(box.GetVisible());
                EXPECT_EQ(child<TPanel>(root, u"Verse").GetParent(), box.Content());
            } },
        { "scroll box: its defaults, none of them written",
            R"(  object ScrollBox1: TScrollBox
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    TabOrder = 0
  end
)",
            [](TFormRoot& root) {
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_EQ(box.GetHorzScrollBar()->GetPosition(), 0);
                EXPECT_EQ(box.GetBevelInner(), TBevelCut::bvRaised);
                EXPECT_EQ(box.GetBevelKind(), TBevelKind::bkNone);
                EXPECT_EQ(box.GetBevelOuter(), TBevelCut::bvLowered);
                EXPECT_EQ(box.GetBorderStyle(), TBorderStyle::bsSingle);
                EXPECT_EQ(box.GetHelpType(), rtl::THelpType::htContext);
                EXPECT_TRUE(box.GetEnabled());
                EXPECT_TRUE(box.GetVisible());
            } },
        { "scroll box: its events",
            R"(  object ScrollBox1: TScrollBox
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    TabOrder = 0
    OnClick = Notify
    OnDblClick = Notify
    OnDragDrop = DragDrop
    OnDragOver = DragOver
    OnMouseDown = MouseDown
    OnMouseEnter = Notify
    OnMouseLeave = Notify
    OnMouseMove = MouseMove
    OnMouseUp = MouseDown
    OnMouseWheel = MouseWheel
    OnPaint = Paint
    OnResize = Notify
  end
)",
            [](TFormRoot& root) {
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                expectBoundTo(box, root,
                    { u"OnClick", u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnMouseDown", u"OnMouseEnter",
                        u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnPaint", u"OnResize" });
            } },
        { "frame: the windowed control's values",
            R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    AutoScroll = True
    AutoSize = True
    BiDiMode = bdRightToLeft
    Color = clInfoBk
    Constraints.MinHeight = 60
    Ctl3D = False
    DockSite = True
    DoubleBuffered = True
    DragCursor = crHandPoint
    DragKind = dkDock
    DragMode = dmAutomatic
    Enabled = False
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Segoe UI'
    Font.Style = [fsItalic]
    Padding.Right = 6
    ParentBackground = False
    ParentBiDiMode = False
    ParentColor = False
    ParentCtl3D = False
    ParentDoubleBuffered = False
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    TabStop = True
    Touch.InteractiveGestures = [igZoom]
    Visible = False
  end
)",
            [](TFormRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                EXPECT_EQ(frame.GetBoundsRect(), (rtl::TRect { 16, 24, 216, 144 }));
                EXPECT_TRUE(frame.GetAutoScroll());
                EXPECT_TRUE(frame.GetAutoSize());
                EXPECT_EQ(frame.GetBiDiMode(), TBiDiMode::bdRightToLeft);
                EXPECT_FALSE(frame.GetParentBiDiMode());
                EXPECT_EQ(frame.GetColor(), clInfoBk);
                EXPECT_FALSE(frame.GetParentColor());
                EXPECT_EQ(frame.GetConstraints()->GetMinHeight(), 60);
                EXPECT_FALSE(frame.GetCtl3D());
                EXPECT_FALSE(frame.GetParentCtl3D());
                EXPECT_TRUE(frame.GetDockSite());
                EXPECT_TRUE(frame.GetDoubleBuffered());
                EXPECT_FALSE(frame.GetParentDoubleBuffered());
                EXPECT_EQ(frame.GetDragCursor(), -21);
                EXPECT_EQ(frame.GetDragKind(), TDragKind::dkDock);
                EXPECT_EQ(frame.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(frame.GetEnabled());
                EXPECT_EQ(frame.GetFont()->GetCharset(), 0);
                EXPECT_EQ(frame.GetFont()->GetHeight(), -13);
                EXPECT_EQ(frame.GetFont()->GetName(), u"Segoe UI");
                EXPECT_EQ(frame.GetFont()->GetStyle(), (TFontStyles { fsItalic }));
                EXPECT_FALSE(frame.GetParentFont());
                EXPECT_EQ(frame.GetPadding()->GetRight(), 6);
                EXPECT_FALSE(frame.GetParentBackground());
                EXPECT_TRUE(frame.GetShowHint());
                EXPECT_FALSE(frame.GetParentShowHint());
                EXPECT_EQ(frame.GetTabOrder(), 0);
                EXPECT_TRUE(frame.GetTabStop());
                EXPECT_EQ(frame.GetTouch()->GetInteractiveGestures(), 1 << 0);
                EXPECT_FALSE(frame.GetVisible());
            } },
        { "frame: its defaults, the parent's background among them",
            R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    TabOrder = 0
  end
)",
            [](TFormRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                EXPECT_FALSE(frame.GetAutoScroll());
                EXPECT_TRUE(frame.GetParentBackground());
                EXPECT_TRUE(frame.GetParentFont());
                EXPECT_TRUE(frame.GetEnabled());
                EXPECT_TRUE(frame.GetVisible());
            } },
        { "frame: mouse, key, drag, dock, resize and gesture events",
            R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    TabOrder = 0
    OnCanResize = CanResize
    OnClick = Notify
    OnConstrainedResize = ConstrainedResize
    OnContextPopup = ContextPopup
    OnDblClick = Notify
    OnDockDrop = DockDrop
    OnDockOver = DockOver
    OnDragDrop = DragDrop
    OnDragOver = DragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnGesture = Gesture
    OnGetSiteInfo = GetSiteInfo
    OnKeyDown = KeyDown
    OnKeyPress = RootKeyPress
    OnKeyUp = KeyDown
    OnMouseActivate = MouseActivate
    OnMouseDown = MouseDown
    OnMouseEnter = Notify
    OnMouseLeave = Notify
    OnMouseMove = MouseMove
    OnMouseUp = MouseDown
    OnMouseWheel = MouseWheel
    OnMouseWheelDown = MouseWheelStep
    OnMouseWheelUp = MouseWheelStep
    OnResize = Notify
    OnStartDock = StartDock
    OnStartDrag = StartDrag
    OnUnDock = UnDock
  end
)",
            [](TFormRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                expectBoundTo(frame, root,
                    { u"OnCanResize", u"OnClick", u"OnConstrainedResize", u"OnContextPopup", u"OnDblClick",
                        u"OnDockDrop", u"OnDockOver", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag",
                        u"OnGesture", u"OnGetSiteInfo", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseActivate",
                        u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp",
                        u"OnMouseWheel", u"OnMouseWheelDown", u"OnMouseWheelUp", u"OnResize", u"OnStartDock",
                        u"OnStartDrag", u"OnUnDock" });
            } },
        { "font and colour dialogs as Delphi writes them, designer positions included",
            R"(  object FontDialog1: TFontDialog
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    Device = fdBoth
    MinFontSize = 8
    MaxFontSize = 72
    Options = [fdEffects, fdForceFontExist, fdLimitSize, fdApplyButton]
    Left = 48
    Top = 112
  end
  object ColorDialog1: TColorDialog
    Color = clRed
    CustomColors.Strings = (
      'ColorA=FFFFFFFF'
      'ColorB=00FF00'
      'ColorC=ABCDEF')
    Options = [cdFullOpen, cdAnyColor]
    Left = 80
    Top = 112
  end
)",
            [](TFormRoot& root) {
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                EXPECT_EQ(font.GetFont()->GetCharset(), 1);
                EXPECT_EQ(font.GetFont()->GetName(), u"Tahoma");
                EXPECT_EQ(font.GetFont()->GetStyle(), (TFontStyles { fsBold }));
                EXPECT_EQ(font.GetDevice(), TFontDialogDevice::fdBoth);
                EXPECT_EQ(font.GetMinFontSize(), 8);
                EXPECT_EQ(font.GetMaxFontSize(), 72);
                EXPECT_EQ(font.GetOptions(),
                    TFontDialogOptions(1u << unsigned(TFontDialogOption::fdEffects)
                        | 1u << unsigned(TFontDialogOption::fdForceFontExist)
                        | 1u << unsigned(TFontDialogOption::fdLimitSize)
                        | 1u << unsigned(TFontDialogOption::fdApplyButton)));
                EXPECT_EQ(font.GetDesignInfo(), 48 | 112 << 16);
                auto& colour = child<TColorDialog>(root, u"ColorDialog1");
                EXPECT_EQ(colour.GetColor(), TColor(0x0000FF));
                ASSERT_EQ(colour.GetCustomColors()->Count(), 3);
                EXPECT_EQ(colour.GetCustomColors()->Values(u"ColorA"), u"FFFFFFFF");
                EXPECT_EQ(colour.GetCustomColors()->Values(u"ColorC"), u"ABCDEF");
                EXPECT_EQ(colour.GetOptions(),
                    TColorDialogOptions(1u << unsigned(TColorDialogOption::cdFullOpen)
                        | 1u << unsigned(TColorDialogOption::cdAnyColor)));
                EXPECT_EQ(colour.GetDesignInfo(), 80 | 112 << 16);
            } },
        { "font and colour dialogs: their defaults, and options emptied",
            R"(  object FontDialog1: TFontDialog
    Left = 48
    Top = 112
  end
  object FontDialog2: TFontDialog
    Options = []
    Left = 48
    Top = 144
  end
  object ColorDialog1: TColorDialog
    Left = 80
    Top = 112
  end
)",
            [](TFormRoot& root) {
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                EXPECT_EQ(font.GetDevice(), TFontDialogDevice::fdScreen);
                EXPECT_EQ(font.GetOptions(), TFontDialogOptions(1u << unsigned(TFontDialogOption::fdEffects)));
                EXPECT_EQ(child<TFontDialog>(root, u"FontDialog2").GetOptions(), 0);
                auto& colour = child<TColorDialog>(root, u"ColorDialog1");
                EXPECT_EQ(colour.GetOptions(), 0);
                EXPECT_EQ(colour.GetCustomColors()->Count(), 0);
            } },
    };
    return cases;
}

}

TEST_F(PublishedMembers, FormTextsReadIntoTheControlsAndKeepTheirValuesWrittenBack)
{
    testsupport::CheckFormTextCases(formCases(), formText);
}

TEST_F(PublishedMembers, UnknownNamesAndValuesStillFail)
{
    struct TBad {
        std::string Body;
        std::string Message;
    };
    const TBad cases[] = {
        { "  object Panel1: TPanel\n    Colour = clRed\n  end\n",
            "Error reading Panel1.Colour: Property Colour does not exist" },
        { "  object Edit1: TEdit\n    Font.Colour = clRed\n  end\n",
            "Error reading Edit1.Font.Colour: Property Font.Colour does not exist" },
        { "  object Label1: TLabel\n    Layout = tlMiddle\n  end\n",
            "Error reading Label1.Layout: Invalid property value" },
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.Body);
        try {
            read(formText(c.Body));
            ADD_FAILURE() << "read without an error";
        } catch (rtl::Exception& e) {
            EXPECT_EQ(rtl::ToUtf8(e.Message()), c.Message);
        }
    }
}

TEST_F(PublishedMembers, EachClassPublishesItsList)
{
    const std::vector<const char16_t*> common = { u"BiDiMode", u"Constraints", u"DragCursor", u"DragKind",
        u"DragMode", u"Enabled", u"ParentShowHint", u"ShowHint", u"Visible" };
    const std::vector<const char16_t*> windowed = { u"TabOrder", u"TabStop", u"DoubleBuffered",
        u"ParentDoubleBuffered", u"OnEnter", u"OnExit" };
    const std::vector<const char16_t*> mouse = { u"OnClick", u"OnMouseDown", u"OnMouseMove", u"OnMouseUp",
        u"OnMouseEnter", u"OnMouseLeave", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnStartDrag",
        u"OnEndDrag" };
    struct TList {
        rtl::TClass Class;
        std::vector<std::vector<const char16_t*>> Names;
    };
    const TList lists[] = {
        { TLabel::StaticClassType(),
            { common, mouse,
                { u"Alignment", u"AutoSize", u"Caption", u"EllipsisPosition", u"FocusControl", u"GlowSize",
                    u"Layout", u"ShowAccelChar", u"Transparent", u"WordWrap", u"ParentColor", u"ParentFont",
                    u"ParentBiDiMode", u"StyleElements", u"Color", u"Font", u"PopupMenu", u"Touch", u"StyleName",
                    u"OnEndDock", u"OnMouseActivate", u"OnStartDock" } } },
        { TEdit::StaticClassType(),
            { { u"Align", u"Anchors", u"AutoSelect", u"BiDiMode", u"BorderStyle", u"CharCase", u"Color",
                  u"Constraints", u"Ctl3D", u"DragMode", u"Enabled", u"Font", u"ImeMode", u"MaxLength",
                  u"NumbersOnly", u"ParentBiDiMode", u"ParentFont", u"PasswordChar", u"PopupMenu", u"ReadOnly",
                  u"ShowHint", u"TabOrder", u"TabStop", u"Text", u"TextHint", u"Touch", u"Visible", u"OnChange",
                  u"OnClick", u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnEndDrag", u"OnEnter", u"OnExit",
                  u"OnGesture", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter",
                  u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDrag" } } },
        { TButton::StaticClassType(),
            { windowed, mouse,
                { u"Action", u"Align", u"Anchors", u"BiDiMode", u"Cancel", u"Caption", u"Constraints", u"Default",
                    u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"ImageAlignment",
                    u"ModalResult", u"ParentBiDiMode", u"ParentFont", u"PopupMenu", u"ShowHint", u"Visible",
                    u"WordWrap", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp" } } },
        { TCheckBox::StaticClassType(),
            { common, windowed, mouse,
                { u"Action", u"Alignment", u"AllowGrayed", u"Caption", u"Checked", u"Color", u"Font",
                    u"ParentBiDiMode", u"ParentColor", u"ParentFont", u"PopupMenu", u"State", u"WordWrap",
                    u"OnKeyDown", u"OnKeyPress", u"OnKeyUp" } } },
        { TRadioButton::StaticClassType(),
            { common, windowed, mouse,
                { u"Alignment", u"Caption", u"Checked", u"Color", u"Font", u"ParentColor", u"ParentFont",
                    u"WordWrap", u"Ctl3D", u"ParentCtl3D", u"OnDblClick", u"OnKeyPress" } } },
        { TListBox::StaticClassType(),
            { common, windowed, mouse,
                { u"Style", u"AutoComplete", u"AutoCompleteDelay", u"BorderStyle", u"Color", u"Columns",
                    u"ExtendedSelect", u"IntegralHeight", u"ItemHeight", u"Items", u"MultiSelect", u"ScrollWidth",
                    u"Sorted", u"TabWidth", u"OnData", u"OnDataFind", u"OnDataObject", u"OnDrawItem",
                    u"OnMeasureItem", u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"BevelWidth",
                    u"Ctl3D", u"Font", u"ImeMode", u"ImeName", u"ParentBiDiMode", u"ParentColor", u"ParentCtl3D",
                    u"ParentFont", u"Touch", u"StyleElements", u"OnDblClick", u"OnEndDock", u"OnGesture",
                    u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseActivate", u"OnStartDock" } } },
        { TPanel::StaticClassType(),
            { common, windowed, mouse,
                { u"Alignment", u"BevelInner", u"BevelOuter", u"BevelWidth", u"BorderWidth", u"BorderStyle",
                    u"Caption", u"Color", u"FullRepaint", u"Locked", u"ParentBackground", u"ShowCaption",
                    u"VerticalAlignment", u"AutoSize", u"BevelEdges", u"BevelKind", u"Ctl3D", u"Font", u"Padding",
                    u"ParentColor", u"ParentCtl3D", u"ParentFont", u"Touch", u"OnCanResize",
                    u"OnConstrainedResize", u"OnDblClick", u"OnEndDock", u"OnGesture", u"OnMouseActivate",
                    u"OnResize", u"OnStartDock" } } },
        { TRadioGroup::StaticClassType(),
            { common, windowed,
                { u"Columns", u"ItemIndex", u"Items", u"WordWrap", u"Caption", u"Color", u"ParentBackground",
                    u"Ctl3D", u"Font", u"ParentColor", u"ParentCtl3D", u"ParentFont", u"Touch", u"OnClick",
                    u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnGesture",
                    u"OnStartDock", u"OnStartDrag" } } },
        { TScrollBar::StaticClassType(),
            { common, windowed,
                { u"Kind", u"Position", u"Min", u"Max", u"PageSize", u"SmallChange", u"LargeChange", u"Increment",
                    u"Smooth", u"Tracking", u"Ctl3D", u"ParentBiDiMode", u"ParentCtl3D", u"OnContextPopup",
                    u"OnChange", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnKeyDown",
                    u"OnKeyPress", u"OnKeyUp", u"OnMouseEnter", u"OnMouseLeave", u"OnScroll", u"OnStartDock",
                    u"OnStartDrag" } } },
        { TGroupBox::StaticClassType(),
            { common, windowed, mouse,
                { u"Caption", u"Color", u"Ctl3D", u"DockSite", u"Font", u"Padding", u"ParentBackground",
                    u"ParentBiDiMode", u"ParentColor", u"ParentCtl3D", u"ParentFont", u"Touch", u"StyleElements",
                    u"StyleName", u"OnDblClick", u"OnDockDrop", u"OnDockOver", u"OnEndDock", u"OnGesture",
                    u"OnGetSiteInfo", u"OnMouseActivate", u"OnStartDock", u"OnUnDock" } } },
        { TMemo::StaticClassType(),
            { common, windowed, mouse,
                { u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"BorderStyle", u"CharCase", u"Color",
                    u"Ctl3D", u"Font", u"HideSelection", u"ImeMode", u"Lines", u"MaxLength", u"ParentColor",
                    u"ParentCtl3D", u"ParentFont", u"ReadOnly", u"ScrollBars", u"Touch", u"WordWrap",
                    u"StyleElements", u"StyleName", u"OnChange", u"OnDblClick", u"OnEndDock", u"OnGesture",
                    u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseActivate", u"OnStartDock" } } },
        { TComboBox::StaticClassType(),
            { common, windowed,
                { u"BevelInner", u"BevelKind", u"BevelOuter", u"Style", u"Color", u"Ctl3D", u"DropDownCount",
                    u"Font", u"ItemHeight", u"ItemIndex", u"ParentColor", u"ParentCtl3D", u"ParentFont", u"Sorted",
                    u"Text", u"Touch", u"Items", u"OnChange", u"OnClick", u"OnContextPopup", u"OnDblClick",
                    u"OnDragDrop", u"OnDragOver", u"OnEndDrag", u"OnGesture", u"OnKeyDown", u"OnKeyPress",
                    u"OnKeyUp", u"OnMouseEnter", u"OnMouseLeave", u"OnStartDrag" } } },
        { TStaticText::StaticClassType(),
            { common, mouse,
                { u"Alignment", u"AutoSize", u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"Caption",
                    u"Color", u"Font", u"ParentColor", u"ParentDoubleBuffered", u"ParentFont", u"TabOrder",
                    u"TabStop", u"Touch", u"Transparent", u"StyleElements", u"OnDblClick", u"OnEndDock",
                    u"OnGesture", u"OnMouseActivate", u"OnStartDock" } } },
        { TBitBtn::StaticClassType(),
            { common, windowed, mouse,
                { u"Action", u"Cancel", u"Caption", u"Default", u"Font", u"Glyph", u"Kind", u"Layout", u"Margin",
                    u"ModalResult", u"NumGlyphs", u"ParentBiDiMode", u"ParentFont", u"Style", u"Spacing",
                    u"WordWrap", u"OnEndDock", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseActivate",
                    u"OnStartDock" } } },
        { TSpeedButton::StaticClassType(),
            { { u"Action", u"Align", u"AllowAllUp", u"Anchors", u"BiDiMode", u"Constraints", u"GroupIndex",
                u"Down", u"Caption", u"Enabled", u"Flat", u"Font", u"Glyph", u"Layout", u"Margin", u"NumGlyphs",
                u"ParentFont", u"ParentShowHint", u"ParentBiDiMode", u"PopupMenu", u"ShowHint", u"Spacing",
                u"Transparent", u"Visible", u"OnClick", u"OnDblClick", u"OnMouseActivate", u"OnMouseDown",
                u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp" } } },
        { TShape::StaticClassType(),
            { { u"Brush", u"Pen", u"Shape", u"Align", u"Anchors", u"Constraints", u"DragCursor", u"DragKind",
                u"DragMode", u"Enabled", u"ParentShowHint", u"ShowHint", u"Touch", u"Visible", u"OnMouseDown",
                u"OnDragDrop", u"OnEndDock", u"OnGesture" } } },
        { TPaintBox::StaticClassType(), { { u"Color", u"Font", u"OnPaint", u"OnClick", u"OnDblClick" } } },
        { TImage::StaticClassType(),
            { { u"AutoSize", u"Center", u"IncrementalDisplay", u"Picture", u"Proportional", u"Stretch",
                u"Transparent", u"OnProgress" } } },
        { TBevel::StaticClassType(),
            { { u"Shape", u"Style", u"Align", u"Anchors", u"Constraints", u"ParentShowHint", u"ShowHint",
                u"Touch", u"Visible", u"OnGesture" } } },
        { TApplicationEvents::StaticClassType(),
            { { u"OnActionExecute", u"OnActionUpdate", u"OnActivate", u"OnDeactivate", u"OnException", u"OnIdle",
                u"OnHelp", u"OnHint", u"OnMessage", u"OnMinimize", u"OnModalBegin", u"OnModalEnd", u"OnRestore",
                u"OnShowHint", u"OnShortCut", u"OnSettingChange" } } },
        { TControlScrollBar::StaticClassType(),
            { { u"ButtonSize", u"Color", u"Increment", u"Margin", u"ParentColor", u"Position", u"Range", u"Smooth",
                u"Size", u"Style", u"ThumbSize", u"Tracking", u"Visible" } } },
        { TScrollBox::StaticClassType(),
            { { u"HorzScrollBar", u"VertScrollBar", u"BevelKind", u"BorderStyle", u"BevelInner", u"BevelOuter",
                u"ParentBackground", u"Margins", u"Width", u"Height", u"Cursor", u"Align", u"Anchors", u"AutoHide",
                u"DragMode", u"DisableMouseWheel", u"Enabled", u"Locked", u"HelpContext", u"HelpKeyword",
                u"HelpType", u"Padding", u"PopupMenu", u"ShowScrollBars", u"ShowSizeGrip", u"TabOrder", u"Visible",
                u"OnPaint", u"OnResize", u"OnDragOver", u"OnDragDrop", u"OnClick", u"OnDblClick", u"OnMouseDown",
                u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseEnter", u"OnMouseLeave" } } },
        { TFrame::StaticClassType(),
            { { u"HorzScrollBar", u"VertScrollBar", u"Align", u"Anchors", u"AutoScroll", u"AutoSize", u"BiDiMode",
                u"Constraints", u"DockSite", u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
                u"Color", u"Ctl3D", u"Font", u"Padding", u"ParentBackground", u"ParentBiDiMode", u"ParentColor",
                u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"PopupMenu",
                u"ShowHint", u"TabOrder", u"TabStop", u"Visible", u"Touch", u"OnGesture", u"OnClick", u"OnDblClick",
                u"OnContextPopup", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
                u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseWheelDown", u"OnMouseWheelUp",
                u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnDragDrop", u"OnDragOver", u"OnStartDrag",
                u"OnEndDrag", u"OnDockDrop", u"OnDockOver", u"OnStartDock", u"OnEndDock", u"OnGetSiteInfo",
                u"OnUnDock", u"OnCanResize", u"OnConstrainedResize", u"OnResize" } } },
        { TFontDialog::StaticClassType(), { { u"Font", u"Device", u"Options", u"MinFontSize", u"MaxFontSize" } } },
        { TColorDialog::StaticClassType(), { { u"Color", u"Options", u"CustomColors" } } },
        { TFont::StaticClassType(),
            { { u"Charset", u"Color", u"Height", u"Name", u"Orientation", u"Pitch", u"Size", u"Style",
                u"Quality" } } },
    };
    for (const TList& list : lists) {
        SCOPED_TRACE(rtl::ToUtf8(list.Class->Name()));
        for (const auto& group : list.Names)
            for (const char16_t* name : group)
                EXPECT_NE(list.Class->FindProperty(name), nullptr) << rtl::ToUtf8(name);
    }
    // The platform's own names stay with the platform's scroll box.
    for (const char16_t* name : { u"ClipChildren", u"ClipParent", u"EnableDragHighlight", u"HitTest", u"Opacity",
             u"Position", u"RotationAngle", u"RotationCenter", u"Scale", u"StyleLookup", u"TouchTargetExpansion",
             u"OnApplyStyleLookup", u"OnPainting", u"OnDragEnter", u"OnDragLeave", u"OnDragEnd" })
        EXPECT_EQ(TScrollBox::StaticClassType()->FindProperty(name), nullptr) << rtl::ToUtf8(name);
}

TEST_F(PublishedMembers, AFramesBarHasNoPositionToReadOrWrite)
{
    // Only a scroll box has platform bars: naming a frame's position fails.
    try {
        read(formText(R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    VertScrollBar.Position = 10
    TabOrder = 0
  end
)"));
        ADD_FAILURE() << "read without an error";
    } catch (rtl::Exception& e) {
        EXPECT_NE(rtl::ToUtf8(e.Message()).find("TScrollBox needed"), std::string::npos) << rtl::ToUtf8(e.Message());
    }
    // A frame whose bars carry other values is written without a position, and reads back.
    TOwned<TFormRoot> root = read(formText(R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    VertScrollBar.Tracking = True
    TabOrder = 0
  end
)"));
    TOwned<TFormRoot> again = writtenAndRead(root.get());
    EXPECT_TRUE(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetTracking());
    EXPECT_THROW(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetPosition(), rtl::Exception);
}

TEST_F(PublishedMembers, ABinaryFormFileWithItsResourceHeaderReads)
{
    // What a form resource file holds: the 16-bit header (type 10, the name, flags, size)
    // before the object.
    rtl::TMemoryStream text(formText("  object Edit1: TEdit\n    PasswordChar = '*'\n  end\n"));
    rtl::TMemoryStream binary;
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    rtl::ObjectTextToBinary(text, binary, format);
    std::string object = binary.Bytes();
    std::string file = std::string("\xFF\x0A\x00", 3) + "TFORMROOT" + std::string("\0\x30\x10", 3);
    const uint32_t size = uint32_t(object.size());
    for (int i = 0; i < 4; ++i)
        file += char(size >> (8 * i) & 0xFF);
    file += object;

    rtl::TMemoryStream withHeader(file);
    EXPECT_EQ(rtl::TestStreamFormat(withHeader), rtl::sofBinary);
    rtl::TMemoryStream asText;
    rtl::ObjectBinaryToText(withHeader, asText);
    EXPECT_NE(asText.Bytes().find("PasswordChar = '*'"), std::string::npos) << asText.Bytes();

    withHeader.SetPosition(0);
    rtl::TReader reader(withHeader);
    TOwned<rtl::TComponent> root(reader.ReadRootComponent(nullptr));
    auto* form = dynamic_cast<TFormRoot*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<TEdit>(*form, u"Edit1").GetPasswordChar(), u'*');
}

namespace {

using testsupport::TPublishedList;
using testsupport::TPublishedValue;

// The value a row sets for a name, where every class that publishes it takes the same.
const std::map<std::string, TPublishedValue>& commonValues()
{
    static const std::map<std::string, TPublishedValue> values = {
        { "Action", { "Action1" } },
        { "Align", { "alTop" } },
        { "Anchors", { "[akLeft, akTop, akRight]" } },
        { "AutoSize", { "True" } },
        { "BevelEdges", { "[beLeft, beTop]" } },
        { "BevelInner", { "bvLowered" } },
        { "BevelKind", { "bkFlat" } },
        { "BevelOuter", { "bvRaised" } },
        { "BiDiMode", { "bdRightToLeft" } },
        { "BorderStyle", { "bsNone" } },
        { "BorderWidth", { "2" } },
        { "Caption", { "'Gr'#246#223'e'" } },
        { "Color", { "clInfoBk" } },
        { "Constraints", { "40", "Constraints.MinWidth" } },
        { "Ctl3D", { "False" } },
        { "Cursor", { "crHandPoint" } },
        { "DockSite", { "True" } },
        { "DoubleBuffered", { "True" } },
        { "DragCursor", { "crHandPoint" } },
        { "DragKind", { "dkDock" } },
        { "DragMode", { "dmAutomatic" } },
        { "Enabled", { "False" } },
        { "Font", { "'Courier New'", "Font.Name" } },
        { "Hint", { "'Gr'#246#223'e in Punkten'" } },
        { "ImeMode", { "imDisable" } },
        { "MaxLength", { "20" } },
        { "ParentBiDiMode", { "False" } },
        { "ParentColor", { "False" } },
        { "ParentCtl3D", { "False" } },
        { "ParentDoubleBuffered", { "False" } },
        { "ParentFont", { "False" } },
        { "ParentShowHint", { "False" } },
        { "PopupMenu", { "PopupMenu1" } },
        { "ReadOnly", { "True" } },
        { "ShowHint", { "True" } },
        { "StyleElements", { "[seFont, seClient]" } },
        { "StyleName", { "'Windows10'" } },
        { "TabOrder", { "0" } },
        { "TabStop", { "True" } },
        { "Text", { "'Gr'#246#223'e'" } },
        { "Touch", { "False", "Touch.ParentTabletOptions" } },
        { "Visible", { "False" } },
        { "WordWrap", { "True" } },
        { "OnChange", { "Notify" } },
        { "OnClick", { "Notify" } },
        { "OnContextPopup", { "ContextPopup" } },
        { "OnDblClick", { "Notify" } },
        { "OnDockDrop", { "DockDrop" } },
        { "OnDockOver", { "DockOver" } },
        { "OnDragDrop", { "DragDrop" } },
        { "OnDragOver", { "DragOver" } },
        { "OnEndDock", { "EndDrag" } },
        { "OnEndDrag", { "EndDrag" } },
        { "OnEnter", { "Notify" } },
        { "OnExit", { "Notify" } },
        { "OnGesture", { "Gesture" } },
        { "OnGetSiteInfo", { "GetSiteInfo" } },
        { "OnKeyDown", { "KeyDown" } },
        { "OnKeyPress", { "RootKeyPress" } },
        { "OnKeyUp", { "KeyDown" } },
        { "OnMouseActivate", { "MouseActivate" } },
        { "OnMouseDown", { "MouseDown" } },
        { "OnMouseEnter", { "Notify" } },
        { "OnMouseLeave", { "Notify" } },
        { "OnMouseMove", { "MouseMove" } },
        { "OnMouseUp", { "MouseDown" } },
        { "OnResize", { "Notify" } },
        { "OnStartDock", { "StartDock" } },
        { "OnStartDrag", { "StartDrag" } },
        { "OnUnDock", { "UnDock" } },
    };
    return values;
}

// What values of other objects refer to, beside every row's subject.
const char* const siblingObjects = R"(  object Buddy: TEdit
    Left = 300
    Top = 8
    Width = 60
    Height = 21
  end
  object PopupMenu1: TPopupMenu
    Left = 8
    Top = 200
  end
  object ActionList1: TActionList
    Left = 40
    Top = 200
    object Action1: TAction
      Caption = 'Aktion'
    end
  end
  object ImageList1: TImageList
    Left = 72
    Top = 200
  end
)";

// A 2 x 2 bitmap as the binary value of a form text (hexadecimal lines between braces),
// after the given prefix bytes.
std::string bitmapValue(const std::string& prefix)
{
    std::string bmp = "BM";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += char(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&](uint16_t v) {
        bmp += char(v & 0xFF);
        bmp += char(v >> 8);
    };
    put32(54 + 16);
    put32(0);
    put32(54);
    put32(40);
    put32(2);
    put32(2);
    put16(1);
    put16(24);
    put32(0);
    put32(16);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Two rows of two pixels, each row padded to four bytes: red and green, blue and white.
    for (const char* row : { "\x00\x00\xFF\x00\xFF\x00\x00\x00", "\xFF\x00\x00\xFF\xFF\xFF\x00\x00" })
        bmp.append(row, 8);
    std::string data = prefix;
    const uint32_t size = uint32_t(bmp.size());
    for (int i = 0; i < 4; ++i)
        data += char(size >> (8 * i) & 0xFF);
    data += bmp;
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "{\n      ";
    for (unsigned char c : data) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text + "}";
}

TPublishedValue bitmapRow(const std::string& name, const std::string& prefix,
    std::function<TBitmap*(rtl::TComponent&)> bitmapOf)
{
    return { "", "", "    " + name + ".Data = " + bitmapValue(prefix) + "\n", [bitmapOf](rtl::TComponent& subject) {
                TBitmap* bitmap = bitmapOf(subject);
                ASSERT_NE(bitmap, nullptr);
                EXPECT_EQ(bitmap->GetWidth(), 2);
                EXPECT_EQ(bitmap->GetHeight(), 2);
            } };
}

// Two lines of a string list property.
TPublishedValue stringsRow(const std::string& name, std::function<std::vector<rtl::String>(rtl::TComponent&)> linesOf)
{
    return { "", "", "    " + name + ".Strings = (\n      'eins'\n      'zw'#246'lf')\n",
        [linesOf](rtl::TComponent& subject) {
            EXPECT_EQ(linesOf(subject), (std::vector<rtl::String> { u"eins", u"zw\u00F6lf" }));
        } };
}

template <class T>
std::function<void(rtl::TComponent&)> checkAs(std::function<void(T&)> check)
{
    return [check](rtl::TComponent& subject) {
        auto* typed = dynamic_cast<T*>(&subject);
        ASSERT_NE(typed, nullptr);
        check(*typed);
    };
}

// Two tabs in the page control, the second one active.
const char* const twoSheets = "    object Sheet1: TTabSheet\n      Caption = 'Eins'\n    end\n"
                              "    object Sheet2: TTabSheet\n      Caption = 'Zwei'\n    end\n";

// A tab sheet that takes no part in the strip's layout keeps its own place and size.
TPublishedValue hiddenSheet(const std::string& line, const std::string& path, const std::string& text)
{
    return { text, path, "    TabVisible = False\n    " + line + "\n" };
}

const std::vector<TPublishedList>& publishedLists()
{
    const std::vector<const char*> mouse = { "OnMouseActivate", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
        "OnMouseMove", "OnMouseUp" };
    const std::vector<const char*> drag = { "DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
        "OnStartDrag", "OnEndDrag" };
    static const std::vector<TPublishedList> lists = {
        { "TPageControl",
            { { "FullSize", "ActivePage", "MultiLine", "Style", "TabHeight", "TabIndex", "TabPosition", "OnChange",
                  "Align", "Anchors", "BiDiMode", "Constraints", "DockSite", "DoubleBuffered", "Enabled", "Font",
                  "ParentBiDiMode", "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                  "TabOrder", "TabStop", "Touch", "Visible", "OnContextPopup", "OnDockDrop", "OnDockOver",
                  "OnGetSiteInfo", "OnUnDock", "OnStartDock", "OnEndDock", "OnGesture", "OnEnter", "OnExit",
                  "OnResize" },
                mouse, drag },
            { { "FullSize", { "True" } },
                { "ActivePage", { "Sheet2", "", std::string("    ActivePage = Sheet2\n") + twoSheets } },
                { "MultiLine", { "True" } }, { "Style", { "tsButtons" } }, { "TabHeight", { "30" } },
                { "TabIndex", { "1", "", std::string("    TabIndex = 1\n") + twoSheets } },
                { "TabPosition", { "tpBottom" } }, { "TabStop", { "False" } } } },
        { "TTabSheet",
            { { "AutoSize", "IsSelected", "PageIndex", "Caption", "ImageIndex", "OnShow", "TabVisible", "Text",
                "TextAlign", "VertTextAlign", "WordWrap", "Font", "StyledSettings", "StyleLookup", "Margins",
                "Padding", "Position", "Width", "Height", "Opacity", "RotationAngle", "OnClick", "OnDblClick",
                "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnPaint" } },
            { { "AutoSize", { "False" } }, { "IsSelected", { "True" } },
                { "PageIndex",
                    { "0", "", "    PageIndex = 0\n", checkAs<TTabSheet>([](TTabSheet& sheet) {
                         EXPECT_EQ(sheet.GetPageIndex(), 0);
                         EXPECT_EQ(sheet.GetTabControl()->PageCount(), 2);
                     }) } },
                { "ImageIndex", { "2" } }, { "OnShow", { "Notify" } }, { "TabVisible", { "False" } },
                { "TextAlign", { "Leading" } }, { "VertTextAlign", { "Trailing" } },
                { "Font", { "'Courier New'", "Font.Family" } }, { "StyledSettings", { "[Size, FontColor]" } },
                { "StyleLookup", { "'tabdotstyle'" } }, { "Margins", { "4", "Margins.Left" } },
                { "Padding", { "3", "Padding.Bottom" } },
                { "Position", hiddenSheet("Position.X = 24.000000000000000000", "Position.X", "24") },
                { "Width", hiddenSheet("Width = 80.000000000000000000", "Width", "80") },
                { "Height", hiddenSheet("Height = 31.000000000000000000", "Height", "31") },
                { "Opacity", { "0.5" } }, { "RotationAngle", { "90" } }, { "OnMouseDown", { "PlatformMouseDown" } },
                { "OnMouseUp", { "PlatformMouseDown" } }, { "OnMouseMove", { "PlatformMouseMove" } },
                { "OnMouseWheel", { "PlatformMouseWheel" } }, { "OnPaint", { "Paint" } } },
            "  object Pages: TPageControl\n    ActivePage = Subject\n    object First: TTabSheet\n    end\n",
            "  end\n" },
        { "TStatusBar",
            { { "Action", "Align", "Anchors", "BiDiMode", "BorderWidth", "Color", "DoubleBuffered", "Enabled",
                  "Constraints", "Panels", "ParentBiDiMode", "ParentColor", "ParentDoubleBuffered", "ParentFont",
                  "ParentShowHint", "PopupMenu", "ShowHint", "SizeGrip", "Touch", "Visible", "OnClick",
                  "OnContextPopup", "OnDblClick", "OnEndDock", "OnGesture", "OnResize", "OnStartDock" },
                mouse, drag },
            { { "ParentColor", { "True" } }, { "ParentFont", { "True" } }, { "SizeGrip", { "False" } },
                { "Panels",
                    { "", "", "    Panels = <\n      item\n      end\n      item\n      end>\n",
                        checkAs<TStatusBar>([](TStatusBar& bar) { EXPECT_EQ(bar.GetPanels()->Count(), 2); }) } } } },
        { "TProgressBar",
            { { "Align", "Anchors", "DoubleBuffered", "Enabled", "Hint", "Min", "Max", "Orientation",
                  "ParentDoubleBuffered", "ParentShowHint", "PopupMenu", "Position", "Smooth", "Style",
                  "MarqueeInterval", "Step", "ShowHint", "TabOrder", "TabStop", "Touch", "Visible",
                  "OnContextPopup", "OnEnter", "OnExit", "OnGesture", "OnMouseDown", "OnMouseEnter",
                  "OnMouseLeave", "OnMouseMove", "OnMouseUp" },
                drag },
            { { "Min", { "5" } }, { "Max", { "50" } }, { "Orientation", { "pbVertical" } }, { "Position", { "30" } },
                { "Smooth", { "True" } }, { "Style", { "pbstMarquee" } }, { "MarqueeInterval", { "25" } },
                { "Step", { "5" } } } },
        { "TUpDown",
            { { "AlignButton", "Anchors", "Associate", "ArrowKeys", "DoubleBuffered", "Enabled", "Hint", "Min",
                  "Max", "Increment", "Constraints", "Orientation", "ParentDoubleBuffered", "ParentShowHint",
                  "PopupMenu", "Position", "ShowHint", "TabOrder", "TabStop", "Thousands", "Visible", "Wrap",
                  "OnChanging", "OnChangingEx", "OnContextPopup", "OnClick", "OnEnter", "OnExit" },
                mouse },
            { { "AlignButton", { "udLeft" } }, { "Associate", { "Buddy" } }, { "ArrowKeys", { "False" } },
                { "Min", { "5" } }, { "Max", { "50" } }, { "Increment", { "5" } }, { "Orientation", { "udHorizontal" } },
                { "Position", { "20" } }, { "Thousands", { "False" } }, { "Wrap", { "True" } },
                { "OnChanging", { "UDChanging" } }, { "OnChangingEx", { "UDChangingEx" } },
                { "OnClick", { "UDClick" } } } },
        { "TTrackBar",
            { { "Align", "Anchors", "BorderWidth", "Ctl3D", "DoubleBuffered", "Enabled", "Constraints", "LineSize",
                  "Max", "Min", "Orientation", "ParentCtl3D", "ParentDoubleBuffered", "ParentShowHint", "PageSize",
                  "PopupMenu", "Frequency", "Position", "PositionToolTip", "SliderVisible", "SelEnd", "SelStart",
                  "ShowHint", "ShowSelRange", "TabOrder", "TabStop", "ThumbLength", "TickMarks", "TickStyle",
                  "Touch", "Visible", "OnContextPopup", "OnChange", "OnEndDock", "OnEnter", "OnExit", "OnGesture",
                  "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnStartDock" },
                drag },
            { { "LineSize", { "3" } }, { "Max", { "20" } }, { "Min", { "2" } }, { "Orientation", { "trVertical" } },
                { "PageSize", { "5" } }, { "Frequency", { "2" } }, { "Position", { "4" } },
                { "PositionToolTip", { "ptTop" } }, { "SliderVisible", { "False" } }, { "SelEnd", { "6" } },
                { "SelStart", { "3" } }, { "ShowSelRange", { "False" } }, { "TabStop", { "False" } },
                { "ThumbLength", { "25" } }, { "TickMarks", { "tmBoth" } }, { "TickStyle", { "tsManual" } } } },
        { "TSplitter",
            { { "Align", "Color", "Cursor", "MinSize", "MaxSize", "AllowDrag", "Visible", "OnCanResize",
                "OnMoved" } },
            { { "Align", { "alRight" } }, { "Cursor", { "crVSplit" } }, { "MinSize", { "40" } },
                { "MaxSize", { "200" } }, { "AllowDrag", { "False" } }, { "OnCanResize", { "SplitterCanResize" } },
                { "OnMoved", { "Notify" } } } },
        { "TEdit", { { "StyleLookup" } }, { { "StyleLookup", { "'editstyle'" } } } },
        { "TMemo",
            { { "Align", "Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode",
                  "BorderStyle", "CharCase", "Color", "Constraints", "Ctl3D", "DoubleBuffered", "Enabled", "Font",
                  "HideSelection", "ImeMode", "Lines", "MaxLength", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
                  "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ReadOnly", "ScrollBars",
                  "ShowHint", "TabOrder", "TabStop", "Touch", "Visible", "WordWrap", "StyleElements", "StyleName",
                  "OnChange", "OnClick", "OnContextPopup", "OnDblClick", "OnEndDock", "OnEnter", "OnExit",
                  "OnGesture", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnStartDock" },
                mouse, drag },
            { { "CharCase", { "ecUpperCase" } }, { "HideSelection", { "False" } },
                { "Lines",
                    { "", "", "    Lines.Strings = (\n      'eins'\n      'zwei')\n",
                        checkAs<TMemo>([](TMemo& memo) {
                            ASSERT_EQ(memo.GetLines()->Count(), 2);
                            EXPECT_EQ(memo.GetLines()->Get(1), u"zwei");
                        }) } },
                { "ScrollBars", { "ssVertical" } }, { "TabStop", { "False" } }, { "WordWrap", { "False" } } } },
        { "TComboBox",
            { { "Align", "BevelInner", "BevelKind", "BevelOuter", "Style", "Anchors", "BiDiMode", "Color",
                  "Constraints", "Ctl3D", "DoubleBuffered", "DropDownCount", "Enabled", "Font", "ItemHeight",
                  "ItemIndex", "ParentColor", "ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                  "PopupMenu", "ShowHint", "Sorted", "TabOrder", "TabStop", "Text", "Touch", "Visible", "Items",
                  "OnChange", "OnClick", "OnContextPopup", "OnDblClick", "OnEnter", "OnExit", "OnGesture",
                  "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseEnter", "OnMouseLeave" },
                drag },
            { { "Style", { "csDropDownList" } }, { "DropDownCount", { "12" } }, { "ItemHeight", { "20" } },
                { "ItemIndex", { "1", "", "    Items.Strings = (\n      'eins'\n      'zwei')\n    ItemIndex = 1\n" } },
                { "Sorted", { "True" } }, { "TabStop", { "False" } },
                { "Items",
                    { "", "", "    Items.Strings = (\n      'eins'\n      'zwei')\n",
                        checkAs<TComboBox>([](TComboBox& box) {
                            ASSERT_EQ(box.GetItems()->Count(), 2);
                            EXPECT_EQ(box.GetItems()->Get(0), u"eins");
                        }) } } } },
    };
    return lists;
}

// The events of a windowed control with keys and mouse, as most lists name them.
const std::vector<const char*> keyEvents = { "OnKeyDown", "OnKeyPress", "OnKeyUp" };
const std::vector<const char*> focusEvents = { "OnEnter", "OnExit" };
const std::vector<const char*> mouseEvents = { "OnClick", "OnContextPopup", "OnMouseDown", "OnMouseEnter",
    "OnMouseLeave", "OnMouseMove", "OnMouseUp" };
const std::vector<const char*> dragNames = { "DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
    "OnStartDrag", "OnEndDrag" };

template <class T>
std::vector<rtl::String> linesOf(T* strings)
{
    std::vector<rtl::String> lines;
    for (int i = 0; strings && i < strings->Count(); ++i)
        lines.push_back(strings->Get(i));
    return lines;
}

// A menu whose items are one item of that name and caption.
TPublishedValue menuItemsRow(const char16_t* name, const std::string& caption)
{
    return { "", "", "    object " + rtl::ToUtf8(name) + ": TMenuItem\n      Caption = " + caption + "\n    end\n",
        checkAs<TMenu>([name](TMenu& menu) {
            ASSERT_EQ(menu.GetItems()->Count(), 1);
            EXPECT_EQ(menu.GetItems()->Items(0)->GetName(), name);
        }) };
}

// What an action row sets, for every class of action.
std::map<std::string, TPublishedValue> actionValues(std::map<std::string, TPublishedValue> more)
{
    more.insert({ { "AutoCheck", { "True" } }, { "Checked", { "True" } }, { "GroupIndex", { "2" } },
        { "HelpContext", { "7" } }, { "HelpKeyword", { "'lieder'" } }, { "HelpType", { "htKeyword" } },
        { "ImageIndex", { "3" } }, { "ShortCut", { "16467" } }, { "OnExecute", { "Notify" } },
        { "OnHint", { "ActionHint" } }, { "OnUpdate", { "Notify" } } });
    return more;
}

const std::vector<TPublishedList>& standardLists()
{
    static const std::vector<TPublishedList> lists = {
        { "TLabel",
            { { "Alignment", "AutoSize", "Caption", "EllipsisPosition", "FocusControl", "GlowSize", "Layout",
                  "ShowAccelChar", "Transparent", "WordWrap", "ParentColor", "ParentFont", "ParentShowHint",
                  "ParentBiDiMode", "Visible", "StyleElements", "Align", "Anchors", "BiDiMode", "Color",
                  "Constraints", "Enabled", "Font", "PopupMenu", "ShowHint", "Touch", "StyleName", "OnEndDock",
                  "OnMouseActivate", "OnStartDock" },
                mouseEvents, dragNames },
            { { "Alignment", { "taRightJustify" } }, { "AutoSize", { "False" } },
                { "EllipsisPosition", { "epEndEllipsis" } }, { "FocusControl", { "Buddy" } }, { "GlowSize", { "3" } },
                { "Layout", { "tlCenter" } }, { "ShowAccelChar", { "False" } }, { "Transparent", { "True" } } } },
        { "TEdit",
            { { "Align", "Anchors", "AutoSelect", "BiDiMode", "BorderStyle", "CharCase", "Color", "Constraints",
                  "Ctl3D", "DragMode", "Enabled", "Font", "ImeMode", "MaxLength", "NumbersOnly", "ParentBiDiMode",
                  "ParentFont", "PasswordChar", "PopupMenu", "ReadOnly", "ShowHint", "TabOrder", "TabStop", "Text",
                  "TextHint", "Touch", "Visible", "OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                  "OnEndDrag", "OnGesture", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                  "OnMouseUp", "OnStartDrag" },
                keyEvents, focusEvents },
            { { "AutoSelect", { "False" } }, { "CharCase", { "ecUpperCase" } }, { "NumbersOnly", { "True" } },
                { "PasswordChar", { "'*'" } }, { "TabStop", { "False" } }, { "TextHint", { "'Titel des Liedes'" } } } },
        { "TButton",
            { { "Action", "Align", "Anchors", "BiDiMode", "Cancel", "Caption", "Constraints", "Default",
                  "DoubleBuffered", "Enabled", "Font", "ImageAlignment", "ModalResult", "ParentBiDiMode",
                  "ParentDoubleBuffered", "ParentFont", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible",
                  "WordWrap" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Cancel", { "True" } }, { "Default", { "True" } }, { "ImageAlignment", { "iaRight" } },
                { "ModalResult", { "1" } }, { "TabStop", { "False" } } } },
        { "TCheckBox",
            { { "Action", "Align", "Alignment", "AllowGrayed", "Anchors", "BiDiMode", "Caption", "Checked", "Color",
                  "Constraints", "DoubleBuffered", "Enabled", "Font", "ParentBiDiMode", "ParentColor",
                  "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "State",
                  "TabOrder", "TabStop", "Visible", "WordWrap" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Alignment", { "taLeftJustify" } }, { "AllowGrayed", { "True" } }, { "Checked", { "True" } },
                { "State", { "cbGrayed", "", "    AllowGrayed = True\n    State = cbGrayed\n" } } } },
        { "TRadioButton",
            { { "Action", "Align", "Alignment", "Anchors", "BiDiMode", "Caption", "Checked", "Color", "Constraints",
                  "DoubleBuffered", "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentDoubleBuffered",
                  "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible",
                  "WordWrap", "Ctl3D", "ParentCtl3D", "OnDblClick" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Alignment", { "taLeftJustify" } }, { "Checked", { "True" } } } },
        { "TListBox",
            { { "Style", "AutoComplete", "AutoCompleteDelay", "BorderStyle", "Color", "Columns", "ExtendedSelect",
                  "IntegralHeight", "ItemHeight", "Items", "MultiSelect", "ScrollWidth", "Sorted", "TabStop",
                  "TabWidth", "OnData", "OnDataFind", "OnDataObject", "OnDrawItem", "OnMeasureItem", "Align",
                  "Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BevelWidth", "BiDiMode",
                  "Constraints", "Ctl3D", "DoubleBuffered", "Enabled", "Font", "ImeMode", "ImeName",
                  "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentDoubleBuffered", "ParentFont",
                  "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "Touch", "Visible", "StyleElements",
                  "OnDblClick", "OnEndDock", "OnGesture", "OnMouseActivate", "OnStartDock" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Style", { "lbOwnerDrawFixed" } }, { "AutoComplete", { "False" } },
                { "AutoCompleteDelay", { "300" } }, { "Columns", { "2" } }, { "ExtendedSelect", { "False" } },
                { "IntegralHeight", { "True" } },
                // A standard list box measures its rows itself.
                { "ItemHeight", { "20", "", "    ItemHeight = 20\n    Style = lbOwnerDrawFixed\n" } },
                { "Items", stringsRow("Items", [](rtl::TComponent& c) {
                     return linesOf(dynamic_cast<TListBox&>(c).GetItems());
                 }) },
                { "MultiSelect", { "True" } },
                // The list window keeps no horizontal extent: the text loads and the value stays 0.
                { "ScrollWidth", { "0", "", "    ScrollWidth = 200\n" } }, { "Sorted", { "True" } },
                { "TabStop", { "False" } }, { "TabWidth", { "8" } }, { "OnData", { "ListData" } },
                { "OnDataFind", { "ListDataFind" } }, { "OnDataObject", { "ListDataObject" } },
                { "OnDrawItem", { "ListDrawItem" } }, { "OnMeasureItem", { "ListMeasureItem" } },
                { "BevelWidth", { "2" } }, { "ImeName", { "'Kana'" } }, { "ParentColor", { "True" } } } },
        { "TPanel",
            { { "Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle", "Caption",
                  "Color", "FullRepaint", "Locked", "ParentBackground", "ShowCaption", "VerticalAlignment",
                  "AutoSize", "Align", "Anchors", "BevelEdges", "BevelKind", "BiDiMode", "Constraints", "Ctl3D",
                  "DoubleBuffered", "Enabled", "Font", "Padding", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
                  "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                  "TabStop", "Touch", "Visible", "OnCanResize", "OnConstrainedResize", "OnDblClick", "OnEndDock",
                  "OnGesture", "OnMouseActivate", "OnResize", "OnStartDock" },
                mouseEvents, dragNames, focusEvents },
            { { "Alignment", { "taLeftJustify" } }, { "BevelOuter", { "bvNone" } }, { "BevelWidth", { "2" } },
                { "BorderStyle", { "bsSingle" } }, { "FullRepaint", { "False" } }, { "Locked", { "True" } },
                { "ParentBackground", { "False" } }, { "ShowCaption", { "False" } },
                { "VerticalAlignment", { "taAlignTop" } }, { "Padding", { "5", "Padding.Left" } },
                { "ParentColor", { "True" } }, { "OnCanResize", { "CanResize" } },
                { "OnConstrainedResize", { "ConstrainedResize" } } } },
        { "TRadioGroup",
            { { "Columns", "ItemIndex", "Items", "WordWrap", "Caption", "Color", "ParentBackground", "Align",
                  "Anchors", "BiDiMode", "Constraints", "Ctl3D", "DoubleBuffered", "Enabled", "Font",
                  "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentDoubleBuffered", "ParentFont",
                  "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Touch", "Visible", "OnClick",
                  "OnContextPopup", "OnEndDock", "OnGesture", "OnStartDock" },
                dragNames, focusEvents },
            { { "Columns", { "2" } },
                { "ItemIndex", { "1", "", "    Items.Strings = (\n      'eins'\n      'zwei')\n    ItemIndex = 1\n" } },
                { "Items", stringsRow("Items", [](rtl::TComponent& c) {
                     return linesOf(dynamic_cast<TRadioGroup&>(c).GetItems());
                 }) },
                { "ParentBackground", { "False" } } } },
        { "TScrollBar",
            { { "Kind", "Position", "Min", "Max", "PageSize", "SmallChange", "LargeChange", "Increment", "Smooth",
                  "Tracking", "Align", "Anchors", "BiDiMode", "Constraints", "Ctl3D", "DoubleBuffered", "Enabled",
                  "ParentBiDiMode", "ParentCtl3D", "ParentDoubleBuffered", "ParentShowHint", "PopupMenu",
                  "ShowHint", "TabOrder", "TabStop", "Visible", "OnContextPopup", "OnChange", "OnEndDock",
                  "OnMouseEnter", "OnMouseLeave", "OnScroll", "OnStartDock" },
                dragNames, keyEvents, focusEvents },
            { { "Kind", { "sbVertical" } }, { "Position", { "30" } }, { "Min", { "10" } }, { "Max", { "50" } },
                // The setter keeps no page size: the text loads and the value stays 0.
                { "PageSize", { "0", "", "    PageSize = 20\n" } }, { "SmallChange", { "2" } },
                { "LargeChange", { "5" } }, { "Increment", { "4" } }, { "Smooth", { "True" } },
                { "Tracking", { "True" } }, { "TabStop", { "False" } }, { "OnScroll", { "Scroll" } } } },
        { "TGroupBox",
            { { "Align", "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "Ctl3D", "DockSite",
                  "DoubleBuffered", "Enabled", "Font", "Padding", "ParentBackground", "ParentBiDiMode",
                  "ParentColor", "ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu",
                  "ShowHint", "TabOrder", "TabStop", "Touch", "Visible", "StyleElements", "StyleName", "OnDblClick",
                  "OnDockDrop", "OnDockOver", "OnEndDock", "OnGesture", "OnGetSiteInfo", "OnMouseActivate",
                  "OnStartDock", "OnUnDock" },
                mouseEvents, dragNames, focusEvents },
            { { "Padding", { "6", "Padding.Top" } }, { "ParentBackground", { "True" } } } },
        { "TStaticText",
            { { "Align", "Alignment", "Anchors", "AutoSize", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter",
                  "BiDiMode", "Caption", "Color", "Constraints", "Enabled", "Font", "ParentBiDiMode", "ParentColor",
                  "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                  "TabStop", "Touch", "Transparent", "Visible", "StyleElements", "OnDblClick", "OnEndDock",
                  "OnGesture", "OnMouseActivate", "OnStartDock" },
                mouseEvents, dragNames },
            { { "Alignment", { "taCenter" } }, { "AutoSize", { "False" } }, { "Transparent", { "False" } } } },
        { "TBitBtn",
            { { "Action", "Align", "Anchors", "BiDiMode", "Cancel", "Caption", "Constraints", "Default",
                  "DoubleBuffered", "Enabled", "Font", "Glyph", "Kind", "Layout", "Margin", "ModalResult",
                  "NumGlyphs", "ParentBiDiMode", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                  "PopupMenu", "ShowHint", "Style", "Spacing", "TabOrder", "TabStop", "Visible", "WordWrap",
                  "OnEndDock", "OnMouseActivate", "OnStartDock" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Cancel", { "True" } }, { "Default", { "True" } }, { "DoubleBuffered", { "False" } },
                { "Glyph", bitmapRow("Glyph", "", [](rtl::TComponent& c) { return dynamic_cast<TBitBtn&>(c).GetGlyph(); }) },
                { "Kind", { "bkOK" } }, { "Layout", { "blGlyphTop" } }, { "Margin", { "2" } },
                { "ModalResult", { "1" } }, { "NumGlyphs", { "2" } }, { "ParentDoubleBuffered", { "True" } },
                { "Style", { "bsNew" } }, { "Spacing", { "6" } }, { "TabStop", { "False" } } } },
        { "TSpeedButton",
            { { "Action", "Align", "AllowAllUp", "Anchors", "BiDiMode", "Constraints", "GroupIndex", "Down",
                "Caption", "Enabled", "Flat", "Font", "Glyph", "Layout", "Margin", "NumGlyphs", "ParentFont",
                "ParentShowHint", "ParentBiDiMode", "PopupMenu", "ShowHint", "Spacing", "Transparent", "Visible",
                "OnClick", "OnDblClick", "OnMouseActivate", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
                "OnMouseMove", "OnMouseUp" } },
            { { "AllowAllUp", { "True" } }, { "GroupIndex", { "1" } },
                { "Down", { "True", "", "    GroupIndex = 1\n    Down = True\n" } }, { "Flat", { "True" } },
                { "Glyph",
                    bitmapRow("Glyph", "", [](rtl::TComponent& c) { return dynamic_cast<TSpeedButton&>(c).GetGlyph(); }) },
                { "Layout", { "blGlyphRight" } }, { "Margin", { "3" } }, { "NumGlyphs", { "2" } },
                { "Spacing", { "2" } }, { "Transparent", { "False" } } } },
        { "TShape",
            { { "Brush", "Pen", "Shape", "Align", "Anchors", "Constraints", "Enabled", "ParentShowHint", "ShowHint",
                "Touch", "Visible", "OnMouseActivate", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
                "OnMouseUp", "OnStartDock", "OnEndDock", "OnGesture" },
                dragNames },
            { { "Brush", { "clRed", "Brush.Color" } }, { "Pen", { "3", "Pen.Width" } },
                { "Shape", { "stCircle" } } } },
        { "TPaintBox", { { "Color", "Font", "OnPaint", "OnClick", "OnDblClick" } }, { { "OnPaint", { "Notify" } } } },
        { "TImage",
            { { "AutoSize", "Center", "IncrementalDisplay", "Picture", "Proportional", "Stretch", "Transparent",
                "OnProgress" } },
            { { "Center", { "True" } }, { "IncrementalDisplay", { "True" } },
                { "Picture", bitmapRow("Picture", "\x07TBitmap", [](rtl::TComponent& c) {
                     return dynamic_cast<TBitmap*>(dynamic_cast<TImage&>(c).GetPicture()->GetGraphic());
                 }) },
                { "Proportional", { "True" } }, { "Stretch", { "True" } }, { "Transparent", { "True" } },
                { "OnProgress", { "Progress" } } } },
        { "TBevel",
            { { "Shape", "Style", "Align", "Anchors", "Constraints", "ParentShowHint", "ShowHint", "Touch",
                "Visible", "OnGesture" } },
            { { "Shape", { "bsFrame" } }, { "Style", { "bsRaised" } } } },
        { "TImageList",
            { { "BlendColor", "BkColor", "AllocBy", "ColorDepth", "DrawingStyle", "Height", "ImageType", "Masked",
                "OnChange", "ShareImages", "Width" } },
            { { "BlendColor", { "clRed" } }, { "BkColor", { "clYellow" } }, { "AllocBy", { "8" } },
                { "ColorDepth", { "cd32Bit" } }, { "DrawingStyle", { "dsFocus" } }, { "Height", { "24" } },
                { "ImageType", { "itMask" } }, { "Masked", { "False" } }, { "ShareImages", { "True" } },
                { "Width", { "32" } } } },
        { "TMenuItem",
            { { "Action", "AutoCheck", "AutoHotkeys", "AutoLineReduction", "Bitmap", "Break", "Caption", "Checked",
                "SubMenuImages", "Default", "Enabled", "GroupIndex", "HelpContext", "Hint", "ImageIndex",
                "RadioItem", "ShortCut", "Visible", "OnClick", "OnDrawItem", "OnAdvancedDrawItem" } },
            { { "AutoCheck", { "True" } }, { "AutoHotkeys", { "maManual" } }, { "AutoLineReduction", { "maManual" } },
                { "Bitmap",
                    bitmapRow("Bitmap", "", [](rtl::TComponent& c) { return dynamic_cast<TMenuItem&>(c).GetBitmap(); }) },
                { "Break", { "mbBarBreak" } }, { "Checked", { "True" } }, { "SubMenuImages", { "ImageList1" } },
                { "Default", { "True" } }, { "GroupIndex", { "2" } }, { "HelpContext", { "5" } },
                { "ImageIndex", { "1" } }, { "RadioItem", { "True" } }, { "ShortCut", { "16467" } },
                { "OnDrawItem", { "MenuDrawItem" } }, { "OnAdvancedDrawItem", { "MenuAdvancedDrawItem" } } },
            "  object Menu: TMainMenu\n", "  end\n" },
        { "TMainMenu",
            { { "AutoHotkeys", "AutoLineReduction", "AutoMerge", "BiDiMode", "Images", "OwnerDraw",
                "ParentBiDiMode", "OnChange", "Items" } },
            { { "AutoHotkeys", { "maManual" } }, { "AutoLineReduction", { "maManual" } }, { "AutoMerge", { "True" } },
                { "Images", { "ImageList1" } }, { "OwnerDraw", { "True" } }, { "OnChange", { "MenuChange" } },
                { "Items", menuItemsRow(u"mnuFile", "'&Datei'") } } },
        { "TPopupMenu",
            { { "Alignment", "AutoHotkeys", "AutoLineReduction", "AutoPopup", "BiDiMode", "HelpContext", "Images",
                "MenuAnimation", "OwnerDraw", "ParentBiDiMode", "TrackButton", "OnChange", "OnPopup", "Items" } },
            { { "Alignment", { "paRight" } }, { "AutoHotkeys", { "maManual" } }, { "AutoLineReduction", { "maManual" } },
                { "AutoPopup", { "False" } }, { "HelpContext", { "3" } }, { "Images", { "ImageList1" } },
                { "MenuAnimation", { "[maLeftToRight, maTopToBottom]" } }, { "OwnerDraw", { "True" } },
                { "TrackButton", { "tbLeftButton" } }, { "OnChange", { "MenuChange" } }, { "OnPopup", { "Notify" } },
                { "Items", menuItemsRow(u"mnuCopy", "'&Kopieren'") } } },
        { "TActionList", { { "Images", "State", "OnChange", "OnExecute", "OnStateChange", "OnUpdate" } },
            { { "Images", { "ImageList1" } }, { "State", { "asSuspended" } }, { "OnExecute", { "ActionRun" } },
                { "OnStateChange", { "Notify" } }, { "OnUpdate", { "ActionRun" } } } },
        { "TAction",
            { { "AutoCheck", "Caption", "Checked", "Enabled", "GroupIndex", "HelpContext", "HelpKeyword",
                "HelpType", "Hint", "ImageIndex", "SecondaryShortCuts", "ShortCut", "Visible", "OnExecute", "OnHint",
                "OnUpdate" } },
            actionValues({ { "SecondaryShortCuts",
                { "", "", "    SecondaryShortCuts.Strings = (\n      'Ctrl+Q')\n",
                    checkAs<rtl::TContainedAction>([](rtl::TContainedAction& action) {
                        ASSERT_EQ(action.GetSecondaryShortCuts()->Count(), 1);
                    }) } } }),
            "  object Actions: TActionList\n", "  end\n" },
        { "TControlAction",
            { { "AutoCheck", "Caption", "Checked", "Enabled", "GroupIndex", "HelpContext", "HelpKeyword",
                "HelpType", "Hint", "ImageIndex", "ShortCut", "Visible", "OnExecute", "OnHint", "OnUpdate",
                "DropdownMenu", "EnableDropdown", "PopupMenu" } },
            actionValues({ { "DropdownMenu", { "PopupMenu1" } }, { "EnableDropdown", { "True" } } }),
            "  object Actions: TActionList\n", "  end\n" },
        { "THintAction", { { "Hint" } }, {}, "  object Actions: TActionList\n", "  end\n" },
        { "TApplicationEvents",
            { { "OnActionExecute", "OnActionUpdate", "OnActivate", "OnDeactivate", "OnException", "OnIdle",
                "OnHelp", "OnHint", "OnMessage", "OnMinimize", "OnModalBegin", "OnModalEnd", "OnRestore",
                "OnShowHint", "OnShortCut", "OnSettingChange" } },
            { { "OnActionExecute", { "ActionRun" } }, { "OnActionUpdate", { "ActionRun" } },
                { "OnActivate", { "Notify" } }, { "OnDeactivate", { "Notify" } }, { "OnException", { "AppException" } },
                { "OnIdle", { "AppIdle" } }, { "OnHelp", { "AppHelp" } }, { "OnHint", { "Notify" } },
                { "OnMessage", { "AppMessage" } }, { "OnMinimize", { "Notify" } }, { "OnModalBegin", { "Notify" } },
                { "OnModalEnd", { "Notify" } }, { "OnRestore", { "Notify" } }, { "OnShowHint", { "AppShowHint" } },
                { "OnShortCut", { "AppShortCut" } }, { "OnSettingChange", { "AppSettingChange" } } } },
        { "TOpenDialog",
            { { "FileName", "InitialDir", "Filter", "FilterIndex", "DefaultExt", "Title", "Options" } },
            { { "FileName", { "'Lieder/Gro'#223'er Gott.sng'" } }, { "InitialDir", { "'/home/kantor/Lieder'" } },
                { "Filter", { "'Lieder (*.sng)|*.sng'" } }, { "FilterIndex", { "2" } }, { "DefaultExt", { "'sng'" } },
                { "Title", { "'Lied '#246'ffnen'" } },
                { "Options", { "[ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist, ofEnableSizing]" } } } },
        { "TSaveDialog",
            { { "FileName", "InitialDir", "Filter", "FilterIndex", "DefaultExt", "Title", "Options" } },
            { { "FileName", { "'Lied.sng'" } }, { "InitialDir", { "'/tmp'" } }, { "Filter", { "'Lieder|*.sng'" } },
                { "FilterIndex", { "2" } }, { "DefaultExt", { "'sng'" } }, { "Title", { "'Speichern'" } },
                { "Options", { "[ofOverwritePrompt]" } } } },
        { "TFontDialog", { { "Font", "Device", "Options", "MinFontSize", "MaxFontSize" } },
            { { "Device", { "fdPrinter" } }, { "Options", { "[fdEffects, fdFixedPitchOnly]" } },
                { "MinFontSize", { "8" } }, { "MaxFontSize", { "72" } } } },
        { "TColorDialog", { { "Color", "Options", "CustomColors" } },
            { { "Options", { "[cdFullOpen]" } },
                { "CustomColors", stringsRow("CustomColors", [](rtl::TComponent& c) {
                     return linesOf(dynamic_cast<TColorDialog&>(c).GetCustomColors());
                 }) } } },
        { "TFrame",
            { { "HorzScrollBar", "VertScrollBar", "Align", "Anchors", "AutoScroll", "AutoSize", "BiDiMode",
                  "Constraints", "DockSite", "DoubleBuffered", "Enabled", "Color", "Ctl3D", "Font", "Padding",
                  "ParentBackground", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentDoubleBuffered",
                  "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "Touch",
                  "OnGesture", "OnDblClick", "OnMouseActivate", "OnMouseWheel", "OnMouseWheelDown",
                  "OnMouseWheelUp", "OnDockDrop", "OnDockOver", "OnStartDock", "OnEndDock", "OnGetSiteInfo",
                  "OnUnDock", "OnCanResize", "OnConstrainedResize", "OnResize" },
                mouseEvents, dragNames, keyEvents },
            { { "HorzScrollBar", { "True", "HorzScrollBar.Tracking" } },
                { "VertScrollBar", { "12", "VertScrollBar.Increment" } }, { "AutoScroll", { "True" } },
                { "Padding", { "4", "Padding.Right" } }, { "ParentBackground", { "False" } },
                { "OnMouseWheel", { "MouseWheel" } }, { "OnMouseWheelDown", { "MouseWheelStep" } },
                { "OnMouseWheelUp", { "MouseWheelStep" } }, { "OnCanResize", { "CanResize" } },
                { "OnConstrainedResize", { "ConstrainedResize" } } } },
        { "TScrollBox",
            { { "HorzScrollBar", "VertScrollBar", "BevelKind", "BorderStyle", "BevelInner", "BevelOuter",
                "ParentBackground", "Margins", "Width", "Height", "Cursor", "Align", "Anchors", "AutoHide",
                "DragMode", "DisableMouseWheel", "Enabled", "Locked", "HelpContext", "HelpKeyword", "HelpType",
                "Padding", "PopupMenu", "ShowScrollBars", "ShowSizeGrip", "TabOrder", "Visible", "OnPaint",
                "OnResize", "OnDragOver", "OnDragDrop", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove",
                "OnMouseUp", "OnMouseWheel", "OnMouseEnter", "OnMouseLeave" } },
            { { "HorzScrollBar", { "True", "HorzScrollBar.Tracking" } },
                { "VertScrollBar", { "12", "VertScrollBar.Increment" } }, { "ParentBackground", { "True" } },
                { "Margins", { "6", "Margins.Left" } }, { "Width", { "240" } }, { "Height", { "180" } },
                { "AutoHide", { "False" } }, { "DisableMouseWheel", { "True" } }, { "Locked", { "True" } },
                { "HelpContext", { "9" } }, { "HelpKeyword", { "'rollen'" } }, { "HelpType", { "htKeyword" } },
                { "Padding", { "2", "Padding.Bottom" } }, { "ShowScrollBars", { "False" } },
                { "ShowSizeGrip", { "True" } }, { "OnPaint", { "Paint" } }, { "OnMouseWheel", { "MouseWheel" } } } },
    };
    return lists;
}

}

TEST_F(PublishedMembers, EveryPublishedNameReadsAndWritesBackOnItsOwn)
{
    testsupport::CheckPublishedLists(publishedLists(), commonValues(), siblingObjects, formText);
}

TEST_F(PublishedMembers, EveryPublishedNameOfTheOtherClassesReadsAndWritesBackOnItsOwn)
{
    testsupport::CheckPublishedLists(standardLists(), commonValues(), siblingObjects, formText);
}

namespace {

// The root written as a form text.
std::string writtenText(rtl::TComponent& root)
{
    rtl::TMemoryStream binary;
    {
        rtl::TWriter writer(binary);
        writer.WriteRootComponent(&root);
        writer.FlushBuffer();
    }
    binary.SetPosition(0);
    rtl::TMemoryStream text;
    rtl::ObjectBinaryToText(binary, text);
    return text.Bytes();
}

// The tab sheet a control lies on, by the page that holds it.
const TTabSheet* sheetOf(const fmx::TFmxObject& control)
{
    for (const fmx::TFmxObject* parent = control.GetParent(); parent; parent = parent->GetParent())
        if (auto* page = dynamic_cast<const TTabItemContent*>(parent))
            return page->TabItem();
    return nullptr;
}

}

TEST_F(PublishedMembers, APageControlWritesItsSheetsAndTheControlsOnThem)
{
    TOwned<TFormRoot> root = read(formText(R"(  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 360
    Height = 240
    ActivePage = tsExtras
    TabOrder = 0
    object tsGeneral: TTabSheet
      Caption = '&Allgemein'
      object lblTitle: TLabel
        Left = 8
        Top = 12
        Width = 28
        Height = 13
        Caption = 'Titel:'
      end
      object edTitle: TEdit
        Left = 64
        Top = 8
        Width = 200
        Height = 21
        TabOrder = 0
        Text = 'Gro'#223'er Gott, wir loben dich'
      end
    end
    object tsExtras: TTabSheet
      Caption = 'Extras'
      ImageIndex = 1
      object pnlOptions: TPanel
        Left = 4
        Top = 4
        Width = 300
        Height = 120
        Caption = ''
        TabOrder = 0
        object cbChords: TCheckBox
          Left = 8
          Top = 8
          Width = 150
          Height = 17
          Caption = 'Akkorde '#252'bernehmen'
          Checked = True
          State = cbChecked
          TabOrder = 0
        end
      end
    end
  end
)"));
    auto expectWhole = [](TFormRoot& form) {
        auto& pages = child<TPageControl>(form, u"PageControl1");
        ASSERT_EQ(pages.PageCount(), 2);
        EXPECT_EQ(pages.GetTabItem(0)->GetName(), u"tsGeneral");
        EXPECT_EQ(pages.GetTabItem(1)->GetName(), u"tsExtras");
        ASSERT_NE(pages.GetActivePage(), nullptr);
        EXPECT_EQ(pages.GetActivePage()->GetName(), u"tsExtras");
        EXPECT_EQ(pages.GetTabItem(0)->GetText(), u"Allgemein");
        EXPECT_EQ(pages.GetTabItem(1)->GetImageIndex(), 1);
        EXPECT_EQ(sheetOf(child<TLabel>(form, u"lblTitle")), pages.GetTabItem(0));
        auto& title = child<TEdit>(form, u"edTitle");
        EXPECT_EQ(sheetOf(title), pages.GetTabItem(0));
        EXPECT_EQ(title.GetText(), u"Gro\u00DFer Gott, wir loben dich");
        EXPECT_EQ(title.GetLeft(), 64);
        auto& panel = child<TPanel>(form, u"pnlOptions");
        EXPECT_EQ(sheetOf(panel), pages.GetTabItem(1));
        auto& chords = child<TCheckBox>(form, u"cbChords");
        EXPECT_EQ(chords.GetParent(), &panel);
        EXPECT_TRUE(chords.GetChecked());
    };
    expectWhole(*root);

    const std::string first = writtenText(*root);
    TOwned<TFormRoot> again = read(first);
    expectWhole(*again);
    EXPECT_EQ(writtenText(*again), first);
}

TEST_F(PublishedMembers, APageControlWrittenAloneCarriesTheSheetsItOwns)
{
    // As a component copy writes it: the page control is the root, its sheets and their
    // controls are its own.
    auto pages = testsupport::Make<TPageControl>(nullptr);
    pages->SetName(u"Pages");
    pages->SetBounds(0, 0, 300, 200);
    for (const char16_t* name : { u"Eins", u"Zwei" }) {
        auto* sheet = rtl::New<TTabSheet>(pages.get());
        sheet->SetName(rtl::String(u"ts") + name);
        sheet->SetParent(pages.get());
        sheet->SetCaption(name);
        pages->SetActivePage(sheet);
        auto* button = rtl::New<TButton>(pages.get());
        button->SetName(rtl::String(u"btn") + name);
        button->SetParent(sheet);
        button->SetText(name);
    }
    ASSERT_EQ(pages->GetActivePage()->GetName(), u"tsZwei");

    const std::string first = writtenText(*pages);
    TOwned<rtl::TComponent> copy = testsupport::ReadTextForm(first);
    auto* read = dynamic_cast<TPageControl*>(copy.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->PageCount(), 2);
    ASSERT_NE(read->GetActivePage(), nullptr);
    EXPECT_EQ(read->GetActivePage()->GetName(), u"tsZwei");
    for (int i = 0; i < 2; ++i) {
        const TTabSheet* sheet = read->GetTabItem(i);
        auto* button = dynamic_cast<TButton*>(read->FindComponent(i == 0 ? u"btnEins" : u"btnZwei"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(sheetOf(*button), sheet);
        EXPECT_EQ(button->GetText(), sheet->GetText());
    }
    EXPECT_EQ(writtenText(*read), first);
}
