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
#include "tests/vlmac/PublishedLists.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace vlmac;
using namespace testsupport::published;
using testsupport::TOwned;

namespace {

// Fixture for the form-text tests. After the base fixture's SetUp it registers the classes that
// the texts below name, so the reader can create them by class name.
class PublishedMembers : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so whatever it prepares exists before the registration that
        // follows.
        ControlsUnitTest::SetUp();
        // Registers ten classes in one call, among them the root class TFormRoot, the application
        // events, the frame, the scroll box and the dialogs that the cases and published lists
        // read.
        rtl::RegisterClasses({ TFormRoot::StaticClassType(), TApplicationEvents::StaticClassType(),
            TBitBtn::StaticClassType(), TSpeedButton::StaticClassType(), TShape::StaticClassType(),
            TOpenDialog::StaticClassType(), TScrollBox::StaticClassType(), TFrame::StaticClassType(),
            TFontDialog::StaticClassType(), TColorDialog::StaticClassType() });
    }
};

// Reads one form text and returns its root typed as TFormRoot. EXPECT_NE is used rather than
// ASSERT_NE because gtest's ASSERT macros can only be used in functions returning void; a wrong
// root type is recorded and the function still returns.
TOwned<TFormRoot> read(const std::string& text)
{
    // ReadTextForm yields an owning pointer to the root as a plain component; its class comes from
    // the text's root object.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(text);
    // This cast only checks the root's type; its pointer serves nothing but the check.
    auto* form = dynamic_cast<TFormRoot*>(root.get());
    EXPECT_NE(form, nullptr);
    // release hands ownership from root to the new TOwned, so the object has one owner, the
    // returned one.
    return TOwned<TFormRoot>(static_cast<TFormRoot*>(root.release()));
}

// Written to the binary stream and read back.
TOwned<TFormRoot> writtenAndRead(TFormRoot* root)
{
    // Passes the root by reference to WrittenAndRead and returns the result through RootAs, with
    // TFormRoot as the wanted type.
    return testsupport::RootAs<TFormRoot>(testsupport::WrittenAndRead(*root));
}

// A template so each check names the class it expects of the child, as in child<TEdit>(root,
// u"Edit1"); the lookup itself is testsupport::Child's.
template <class T>
T& child(TFormRoot& root, const char16_t* name)
{
    return testsupport::Child<T>(root, name);
}

// Forwards to testsupport::BoundTo, which the event checks use to tell whether a read event names
// a method of the root.
bool boundTo(const rtl::TMethod& method, TFormRoot& root)
{
    return testsupport::BoundTo(method, root);
}

// Each event named, read back through the published type information, is bound to the
// root's method.
void expectBoundTo(rtl::TObject& object, TFormRoot& root, std::initializer_list<const char16_t*> events)
{
    // Every name is checked even after a failure, so one missing event does not hide the state of
    // the others.
    for (const char16_t* name : events) {
        // FindProperty searches the object's published type information by name, so the check
        // reaches events through no getter at all, such as the twelve of the scroll box.
        const rtl::TPropInfo* event = object.ClassType()->FindProperty(name);
        // An unknown name gives a null property. It is reported with its name in UTF-8 and
        // skipped, since Access() cannot be called on null.
        if (!event) {
            ADD_FAILURE() << "no event " << rtl::ToUtf8(name);
            continue;
        }
        // GetMethod reads the event's stored method through its published accessor, for this
        // object.
        EXPECT_TRUE(boundTo(event->Access().GetMethod(&object), root)) << rtl::ToUtf8(name);
    }
}

using TFormCase = testsupport::TFormTextCase<TFormRoot>;

// Returns the table of form-text cases. Each entry holds a description, the body of the root's
// children, a check run on the root read from it and, in some entries, a further boolean.
const std::vector<TFormCase>& formCases()
{
    // A function-local static is built once, on the first call, and shared by every later call;
    // since C++11 its initialisation is thread-safe.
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
                // The label is found by name; each check below compares one property the text sets
                // with what the label's getter returns.
                auto& label = child<TLabel>(root, u"Label1");
                EXPECT_EQ(label.GetAlignment(), TAlignment::taRightJustify);
                EXPECT_EQ(label.GetText(), u"&Password:");
                EXPECT_EQ(label.GetColor(), clInfoBk);
                EXPECT_FALSE(label.GetParentColor());
                EXPECT_EQ(label.GetConstraints()->GetMinWidth(), 40);
                // The cursor named crHandPoint comes back as an integer, -21 by this check, so the
                // identifier is turned into its number while reading.
                EXPECT_EQ(label.GetDragCursor(), -21);
                EXPECT_EQ(label.GetDragKind(), TDragKind::dkDock);
                EXPECT_EQ(label.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(label.GetEnabled());
                EXPECT_FALSE(label.GetVisible());
                EXPECT_EQ(label.GetEllipsisPosition(), TEllipsisPosition::epEndEllipsis);
                // FocusControl names Edit1, which the text declares after Label1, so the reference
                // is resolved only once the later object exists; the check compares addresses.
                EXPECT_EQ(label.GetFocusControl(), &child<TEdit>(root, u"Edit1"));
                EXPECT_EQ(label.GetLayout(), TTextLayout::tlCenter);
                // The charset identifier ANSI_CHARSET comes back as the number 0; the dialog case
                // below gets 1 for DEFAULT_CHARSET.
                EXPECT_EQ(label.GetFont()->GetCharset(), 0);
                EXPECT_EQ(label.GetFont()->GetName(), u"Tahoma");
                EXPECT_EQ(label.GetFont()->GetHeight(), -11);
                // The style set [fsBold, fsUnderline] is compared as a whole set, so an extra or a
                // missing member fails.
                EXPECT_EQ(label.GetFont()->GetStyle(), (TFontStyles { fsBold, fsUnderline }));
                EXPECT_FALSE(label.GetParentFont());
                EXPECT_TRUE(label.GetShowHint());
                EXPECT_FALSE(label.GetParentShowHint());
                // StyleElements is a set built with |; [seFont, seClient] must equal exactly these
                // two flags.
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
                // The same setting given three ways: as a quoted character, as a character code
                // and as a different quoted character.
                EXPECT_EQ(child<TEdit>(root, u"Edit1").GetPasswordChar(), u'*');
                // #42 is a character code in the text; it reads as the same character as the
                // quoted '*' above.
                EXPECT_EQ(child<TEdit>(root, u"Edit2").GetPasswordChar(), u'*');
                // Edit3's text gives '#', yet the getter must report '*'; any password character
                // that is set reads back as '*'.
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
                // The panel's own bevel, colour, padding and background values come first, then
                // its two children.
                auto& panel = child<TPanel>(root, u"Panel1");
                EXPECT_EQ(panel.GetBevelInner(), TBevelCut::bvLowered);
                EXPECT_EQ(panel.GetBevelOuter(), TBevelCut::bvNone);
                EXPECT_EQ(panel.GetColor(), clWindow);
                EXPECT_EQ(panel.GetPadding()->GetLeft(), 4);
                EXPECT_FALSE(panel.GetParentBackground());
                // Memo1 comes first in the text but has TabOrder 1, and Edit2 comes second with
                // TabOrder 0. The checks below show the read keeps the stored orders, not the
                // order of appearance.
                auto& edit1 = child<TMemo>(root, u"Memo1");
                auto& edit2 = child<TEdit>(root, u"Edit2");
                EXPECT_EQ(edit1.GetTabOrder(), 1);
                EXPECT_EQ(edit2.GetTabOrder(), 0);
                // TabStop = False on Edit2 must survive beside its tab order.
                EXPECT_FALSE(edit2.GetTabStop());
                // BevelEdges is a set built with |; here exactly the left and bottom edges.
                EXPECT_EQ(edit1.GetBevelEdges(), beLeft | beBottom);
                EXPECT_EQ(edit1.GetBevelKind(), TBevelKind::bkFlat);
                // Ctl3D stays false because the text sets it and because ParentCtl3D = False keeps
                // it from following the panel.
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
                // The two edits lie on a tab sheet inside a page control. Their tab orders come
                // back as written, 1 and 0, though Edit1 is read first.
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
                // The check box's caption reads back through GetText, as the label's does.
                auto& check = child<TCheckBox>(root, u"CheckBox1");
                EXPECT_EQ(check.GetText(), u"Remember");
                // In the text AllowGrayed = True comes before State = cbGrayed, so the grayed
                // state is set on a box that already allows it.
                EXPECT_EQ(check.GetState(), TCheckBoxState::cbGrayed);
                EXPECT_TRUE(check.GetAllowGrayed());
                // A check box's Alignment has the type TLeftRight, not the label's TAlignment,
                // though both texts use the value name taLeftJustify.
                EXPECT_EQ(check.GetAlignment(), TLeftRight::taLeftJustify);
                EXPECT_TRUE(check.GetWordWrap());
                auto& radio = child<TRadioButton>(root, u"RadioButton1");
                EXPECT_EQ(radio.GetText(), u"Ja");
                EXPECT_TRUE(radio.GetChecked());
                auto& ok = child<TButton>(root, u"OKBtn");
                EXPECT_TRUE(ok.GetDefault());
                // ModalResult is a plain number in the text: 1 for OK here, 2 for Cancel below.
                EXPECT_EQ(ok.GetModalResult(), 1);
                EXPECT_EQ(ok.GetImageAlignment(), TImageAlignment::iaRight);
                auto& cancel = child<TButton>(root, u"CancelBtn");
                EXPECT_TRUE(cancel.GetCancel());
                // Enabled = False on the cancel button must not be lost beside Cancel = True.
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
                // The list box reads its Items.Strings block, a parenthesised list of quoted
                // strings with one item per line.
                auto& list = child<TListBox>(root, u"ListBox1");
                // Two strings in the text give a count of two; Get(1) below reads the second, so
                // indices start at zero.
                EXPECT_EQ(list.GetItems()->Count(), 2);
                EXPECT_EQ(list.GetItems()->Get(1), u"Stille Nacht");
                EXPECT_EQ(list.GetBorderStyle(), TListBorderStyle::bsNone);
                EXPECT_EQ(list.GetColor(), clBtnFace);
                EXPECT_EQ(list.GetStyle(), TListBoxStyle::lbOwnerDrawFixed);
                auto& bar = child<TScrollBar>(root, u"ScrollBar1");
                // Kind, Position, Smooth and Tracking of the scroll bar come back. Max = 50 and
                // PageSize = 0 are read but not checked here.
                EXPECT_EQ(bar.GetKind(), TScrollBarKind::sbVertical);
                EXPECT_EQ(bar.GetPosition(), 7);
                EXPECT_TRUE(bar.GetSmooth());
                EXPECT_TRUE(bar.GetTracking());
                // The group box keeps its own colour because ParentColor = False, and DockSite =
                // True holds.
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
                // The object named Panel1 is a TGroupBox, as its class in the text says; the
                // checks go by class, not by name.
                auto& panel = child<TGroupBox>(root, u"Panel1");
                // Each event getter returns a wrapper whose Method() gives the stored method;
                // boundTo compares it with the root.
                EXPECT_TRUE(boundTo(panel.GetOnDockDrop().Method(), root));
                // OnEnter and OnMouseEnter both name Notify, so one root method can serve several
                // events of the same shape.
                EXPECT_TRUE(boundTo(panel.GetOnEnter().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnGesture().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnMouseActivate().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnMouseEnter().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnStartDock().Method(), root));
                EXPECT_TRUE(boundTo(panel.GetOnUnDock().Method(), root));
                auto& edit = child<TEdit>(root, u"Edit1");
                EXPECT_TRUE(boundTo(edit.GetOnDblClick().Method(), root));
                EXPECT_TRUE(boundTo(edit.GetOnExit().Method(), root));
                // OnKeyPress names RootKeyPress, a method of the root apart from the other key
                // handlers.
                EXPECT_TRUE(boundTo(edit.GetOnKeyPress().Method(), root));
                // The application events component is not a control, yet its events bind to the
                // root in the same way.
                auto& events = child<TApplicationEvents>(root, u"AppEvents1");
                EXPECT_TRUE(boundTo(events.GetOnHelp().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnMessage().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnSettingChange().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnShortCut().Method(), root));
                EXPECT_TRUE(boundTo(events.GetOnShowHint().Method(), root));
                // The designer position is packed into one number: Left in the low 16 bits, Top in
                // the high ones. Since << binds tighter than |, this is 240 + (152 << 16) =
                // 9961712.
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
                // alCustom in the text maps to the platform's TAlignLayout::Custom.
                EXPECT_EQ(child<TShape>(root, u"Shape1").GetAlign(), fmx::TAlignLayout::Custom);
                // With the custom alignment the shape's Left stays at 8, as written.
                EXPECT_EQ(child<TShape>(root, u"Shape1").GetLeft(), 8);
                auto& dialog = child<TOpenDialog>(root, u"OpenDialog1");
                // Casting to int16_t keeps the low 16 bits, Left, 64; shifting right by 16 below
                // gives Top, 200.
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
                // This edit's text uses the platform's names Font.Family, Font.Size, FontColor and
                // TextAlign, which must reach its TextSettings.
                auto& edit = child<TEdit>(root, u"Edit1");
                EXPECT_EQ(edit.GetTextSettings()->GetFont().Family, u"Liberation Sans");
                // The size is written with eighteen decimals, 20.000000000000000000.
                // EXPECT_FLOAT_EQ compares it within four units in the last place.
                EXPECT_FLOAT_EQ(edit.GetTextSettings()->GetFont().Size, 20.0f);
                // TextAlign = Center becomes the horizontal alignment of the text settings.
                EXPECT_EQ(edit.GetTextSettings()->GetHorzAlign(), fmx::TTextAlign::Center);
                auto& group = child<TGroupBox>(root, u"GroupBox1");
                // The group box gives its text settings by reference and the edit by pointer; both
                // hold the family read from Font.Family.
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
                // This scroll box sets the members of its two bar objects by dotted names, such as
                // HorzScrollBar.Position, besides its own values.
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_EQ(box.GetHorzScrollBar()->GetPosition(), 30);
                EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 40);
                // The text gives HorzScrollBar.Style = ssFlat, yet ssRegular is expected: the
                // bar's style keeps its value whatever is written to it.
                EXPECT_EQ(box.GetHorzScrollBar()->GetStyle(), TScrollBarStyle::ssRegular) << "ignores writes";
                EXPECT_TRUE(box.GetHorzScrollBar()->GetTracking());
                // VertScrollBar.Increment = 16 reaches the vertical bar only; the horizontal bar's
                // increment is not set.
                EXPECT_EQ(box.GetVertScrollBar()->GetIncrement(), 16);
                EXPECT_EQ(box.GetBevelInner(), TBevelCut::bvNone);
                EXPECT_EQ(box.GetBevelKind(), TBevelKind::bkFlat);
                EXPECT_EQ(box.GetBevelOuter(), TBevelCut::bvRaised);
                EXPECT_EQ(box.GetBorderStyle(), TBorderStyle::bsNone);
                EXPECT_EQ(box.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(box.GetEnabled());
                EXPECT_EQ(box.GetHelpContext(), 120);
                EXPECT_EQ(box.GetHelpKeyword(), u"lyrics");
                // htKeyword comes from the text's HelpType; the default, checked in the next case,
                // is htContext.
                EXPECT_EQ(box.GetHelpType(), rtl::THelpType::htKeyword);
                EXPECT_EQ(box.GetPadding()->GetLeft(), 4);
                EXPECT_EQ(box.GetPadding()->GetTop(), 2);
                EXPECT_TRUE(box.GetParentBackground());
                EXPECT_EQ(box.GetTabOrder(), 0);
                EXPECT_FALSE(box.GetVisible());
                // The panel Verse, declared inside the scroll box, gets the box's content object
                // as its parent, not the box itself.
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
                // Only bounds and tab order are in the text, so each getter must report the
                // class's default; the case's name says none of these are written.
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_EQ(box.GetHorzScrollBar()->GetPosition(), 0);
                // The defaults here are bvRaised inside, bvLowered outside, bkNone, bsSingle and
                // htContext, with the box enabled and visible.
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
                // The scroll box's events are checked through its published type information by
                // name, not through getters.
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                // Twelve names, each bound to a root method. OnMouseUp shares MouseDown, and four
                // events share Notify.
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
                // The frame reads the whole set of windowed-control values in the text, and each
                // one is compared below.
                auto& frame = child<TFrame>(root, u"Frame1");
                // The bounds rectangle is Left, Top, Left + Width and Top + Height: 16, 24, 16 +
                // 200 = 216 and 24 + 120 = 144.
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
                // crHandPoint reads as -21 here too, as in the label case.
                EXPECT_EQ(frame.GetDragCursor(), -21);
                EXPECT_EQ(frame.GetDragKind(), TDragKind::dkDock);
                EXPECT_EQ(frame.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(frame.GetEnabled());
                // ANSI_CHARSET comes back as 0, as it does for the label.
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
                // The set [igZoom] reads as a mask with bit 0 alone, so igZoom is the first member
                // of its set type.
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
                // With no values in the text the frame must report its defaults, ParentBackground
                // among them as true.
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
                // Twenty-nine event names on the frame, each bound to the root method the text
                // names.
                auto& frame = child<TFrame>(root, u"Frame1");
                // Several events share one method of the right shape: OnEndDock and OnEndDrag both
                // name EndDrag, OnKeyUp names KeyDown and OnMouseUp names MouseDown.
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
                // The font dialog's font comes from dotted names, and its charset DEFAULT_CHARSET
                // reads as 1.
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                EXPECT_EQ(font.GetFont()->GetCharset(), 1);
                EXPECT_EQ(font.GetFont()->GetName(), u"Tahoma");
                EXPECT_EQ(font.GetFont()->GetStyle(), (TFontStyles { fsBold }));
                EXPECT_EQ(font.GetDevice(), TFontDialogDevice::fdBoth);
                EXPECT_EQ(font.GetMinFontSize(), 8);
                EXPECT_EQ(font.GetMaxFontSize(), 72);
                // The option set is compared as a mask in which each member adds the bit at its
                // ordinal, 1u << ordinal, so four members give four bits.
                EXPECT_EQ(font.GetOptions(),
                    TFontDialogOptions(1u << unsigned(TFontDialogOption::fdEffects)
                        | 1u << unsigned(TFontDialogOption::fdForceFontExist)
                        | 1u << unsigned(TFontDialogOption::fdLimitSize)
                        | 1u << unsigned(TFontDialogOption::fdApplyButton)));
                // Left 48 and Top 112 pack to 48 + (112 << 16) = 7340080.
                EXPECT_EQ(font.GetDesignInfo(), 48 | 112 << 16);
                auto& colour = child<TColorDialog>(root, u"ColorDialog1");
                // The colour named clRed in the text is stored as the number 0x0000FF.
                EXPECT_EQ(colour.GetColor(), TColor(0x0000FF));
                // ASSERT returns from the lambda if the count is wrong, so the Values lookups
                // below never run on a list of the wrong length.
                ASSERT_EQ(colour.GetCustomColors()->Count(), 3);
                // CustomColors is a string list of name=value lines; Values finds a line by the
                // text before '=' and returns what follows it.
                EXPECT_EQ(colour.GetCustomColors()->Values(u"ColorA"), u"FFFFFFFF");
                EXPECT_EQ(colour.GetCustomColors()->Values(u"ColorC"), u"ABCDEF");
                EXPECT_EQ(colour.GetOptions(),
                    TColorDialogOptions(1u << unsigned(TColorDialogOption::cdFullOpen)
                        | 1u << unsigned(TColorDialogOption::cdAnyColor)));
                // Left 80 and Top 112 pack to 80 + (112 << 16) = 7340112.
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
                // FontDialog1 gives only its position, so its device and options are the defaults:
                // fdScreen, and fdEffects alone.
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                EXPECT_EQ(font.GetDevice(), TFontDialogDevice::fdScreen);
                EXPECT_EQ(font.GetOptions(), TFontDialogOptions(1u << unsigned(TFontDialogOption::fdEffects)));
                // Options = [] must clear the default fdEffects. An empty set in the text is a
                // value of its own, 0, and not the default.
                EXPECT_EQ(child<TFontDialog>(root, u"FontDialog2").GetOptions(), 0);
                auto& colour = child<TColorDialog>(root, u"ColorDialog1");
                // The colour dialog's default options are the empty set, and its custom colour
                // list starts empty.
                EXPECT_EQ(colour.GetOptions(), 0);
                EXPECT_EQ(colour.GetCustomColors()->Count(), 0);
            } },
    };
    // The reference stays valid for the rest of the program, since the static lives until exit.
    return cases;
}

}

// Runs every case: formText wraps each body into a whole form text, which is read and checked by
// the case's lambda. The test's name says the values must also hold once written back.
TEST_F(PublishedMembers, FormTextsReadIntoTheControlsAndKeepTheirValuesWrittenBack)
{
    // formText is passed as the function that wraps a body into a complete text.
    testsupport::CheckFormTextCases(formCases(), formText);
}

// Misspelt names, unknown enum values, names these classes do not publish and a read-only property
// must each make the read throw with an exact message.
TEST_F(PublishedMembers, UnknownNamesAndValuesStillFail)
{
    // One bad body and the exact message the reader must raise for it.
    struct TBad {
        // Body is a child object in text form without the root around it; formText adds the root.
        std::string Body;
        std::string Message;
    };
    // Each message has the form 'Error reading <object>.<property>: <reason>'; for a dotted name
    // such as Font.Colour the whole path appears twice.
    const TBad cases[] = {
        { "  object Panel1: TPanel\n    Colour = clRed\n  end\n",
            "Error reading Panel1.Colour: Property Colour does not exist" },
        { "  object Edit1: TEdit\n    Font.Colour = clRed\n  end\n",
            "Error reading Edit1.Font.Colour: Property Font.Colour does not exist" },
        { "  object Label1: TLabel\n    Layout = tlMiddle\n  end\n",
            "Error reading Label1.Layout: Invalid property value" },
        // Names the classes do not publish.
        { "  object ComboBox1: TComboBox\n    MaxLength = 10\n  end\n",
            "Error reading ComboBox1.MaxLength: Property MaxLength does not exist" },
        { "  object ComboBox1: TComboBox\n    AutoDropDown = True\n  end\n",
            "Error reading ComboBox1.AutoDropDown: Property AutoDropDown does not exist" },
        { "  object Panel1: TPanel\n    StyleElements = [seFont]\n  end\n",
            "Error reading Panel1.StyleElements: Property StyleElements does not exist" },
        { "  object ScrollBox1: TScrollBox\n    BevelEdges = [beLeft]\n  end\n",
            "Error reading ScrollBox1.BevelEdges: Property BevelEdges does not exist" },
        { "  object PageControl1: TPageControl\n    TabWidth = 80\n  end\n",
            "Error reading PageControl1.TabWidth: Property TabWidth does not exist" },
        { "  object StatusBar1: TStatusBar\n    SimplePanel = True\n  end\n",
            "Error reading StatusBar1.SimplePanel: Property SimplePanel does not exist" },
        { "  object StatusBar1: TStatusBar\n    SimpleText = 'Bereit'\n  end\n",
            "Error reading StatusBar1.SimpleText: Property SimpleText does not exist" },
        // The platform's edit publishes these; the VCL edit does not.
        { "  object Edit1: TEdit\n    Password = True\n  end\n",
            "Error reading Edit1.Password: Property Password does not exist" },
        { "  object Edit1: TEdit\n    ClipChildren = True\n  end\n",
            "Error reading Edit1.ClipChildren: Property ClipChildren does not exist" },
        // A name the class shows but takes no value for.
        { "  object Button1: TButton\n    Left = 8\n    Top = 8\n    IsPressed = True\n    TabOrder = 0\n  end\n",
            "Error reading Button1.IsPressed: Property is read-only" },
    };
    // Each case is read on its own, so a failure in one does not stop the others.
    for (const TBad& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the body that caused it.
        SCOPED_TRACE(c.Body);
        try {
            // The result is discarded: the read must throw before returning, and if it does
            // return, the owner frees the form at once.
            read(formText(c.Body));
            // Reached only when the read returned normally.
            ADD_FAILURE() << "read without an error";
        } catch (rtl::Exception& e) {
            // Message() is a UTF-16 string, converted to UTF-8 to compare with the expected text.
            EXPECT_EQ(rtl::ToUtf8(e.Message()), c.Message);
        }
    }
    // A status panel carries no text, width or drawing of its own.
    EXPECT_TRUE(TStatusPanel::StaticClassType()->Properties().empty());
}

// Checks, for each class, that every name listed for it is found among its published properties.
// Names outside the lists are not checked.
TEST_F(PublishedMembers, EachClassPublishesItsList)
{
    // Names shared by most control classes; a class's entry takes this group only where it
    // publishes all of them.
    const std::vector<const char16_t*> common = { u"BiDiMode", u"Constraints", u"DragCursor", u"DragKind",
        u"DragMode", u"Enabled", u"ParentShowHint", u"ShowHint", u"Visible" };
    // Names shared by windowed controls: tab handling, double buffering and the focus events.
    const std::vector<const char16_t*> windowed = { u"TabOrder", u"TabStop", u"DoubleBuffered",
        u"ParentDoubleBuffered", u"OnEnter", u"OnExit" };
    // Mouse, context-menu and drag events shared by the clickable controls.
    const std::vector<const char16_t*> mouse = { u"OnClick", u"OnMouseDown", u"OnMouseMove", u"OnMouseUp",
        u"OnMouseEnter", u"OnMouseLeave", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnStartDrag",
        u"OnEndDrag" };
    // A class and its names, split into groups so the shared lists can be reused.
    struct TList {
        rtl::TClass Class;
        // A vector of groups; each group is one shared list or the class's own names.
        std::vector<std::vector<const char16_t*>> Names;
    };
    // Classes that do not take the shared groups, such as TEdit and TSpeedButton, list every name
    // in one group.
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
    // Only presence is checked: EXPECT_NE against nullptr fails on a missing name, while an extra
    // published name passes.
    for (const TList& list : lists) {
        // The class name tags every failure, so a missing name is reported with its class.
        SCOPED_TRACE(rtl::ToUtf8(list.Class->Name()));
        // A class's groups are walked in turn, and each name is looked up with FindProperty.
        for (const auto& group : list.Names)
            for (const char16_t* name : group)
                EXPECT_NE(list.Class->FindProperty(name), nullptr) << rtl::ToUtf8(name);
    }
    // The scroll box publishes the platform's own names too, as the platform's form texts give them.
    for (const char16_t* name : { u"ClipChildren", u"ClipParent", u"EnableDragHighlight", u"HitTest", u"Opacity",
             u"Position", u"RotationAngle", u"RotationCenter", u"Scale", u"StyleLookup", u"TouchTargetExpansion",
             u"OnApplyStyleLookup", u"OnPainting", u"OnDragEnter", u"OnDragLeave", u"OnDragEnd" })
        EXPECT_NE(TScrollBox::StaticClassType()->FindProperty(name), nullptr) << rtl::ToUtf8(name);
}

// A frame's scroll bars keep no position: naming one in the text fails, and a frame whose bars
// carry other values is written without one.
TEST_F(PublishedMembers, AFramesBarHasNoPositionToReadOrWrite)
{
    // Only a scroll box has platform bars: naming a frame's position fails.
    try {
        // The read must throw, because VertScrollBar.Position is set on a frame.
        read(formText(R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    VertScrollBar.Position = 10
    TabOrder = 0
  end
)"));
        // Reached only if the read returned normally.
        ADD_FAILURE() << "read without an error";
    } catch (rtl::Exception& e) {
        // Only part of the message is matched, the words TScrollBox needed; the full message is
        // printed on failure.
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
    // The frame with VertScrollBar.Tracking set is written to the binary stream and read back; the
    // write must succeed without a position.
    TOwned<TFormRoot> again = writtenAndRead(root.get());
    // The tracking value survives the round trip.
    EXPECT_TRUE(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetTracking());
    // Asking the frame's bar for its position throws, the same rule that made the first read fail.
    EXPECT_THROW(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetPosition(), rtl::Exception);
}

// Builds a form resource file by hand around an object converted to binary. The file is then
// turned back into text and also read as a component.
TEST_F(PublishedMembers, ABinaryFormFileWithItsResourceHeaderReads)
{
    // What a form resource file holds: the 16-bit header (type 10, the name, flags, size)
    // before the object.
    rtl::TMemoryStream text(formText("  object Edit1: TEdit\n    PasswordChar = '*'\n  end\n"));
    // Receives the binary object that ObjectTextToBinary produces from the text.
    rtl::TMemoryStream binary;
    // The format starts as sofUnknown and is passed by reference to the conversion.
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    // Converts the text object to its binary form, without a resource header.
    rtl::ObjectTextToBinary(text, binary, format);
    // Bytes() returns the whole stream content; its length is the object size written below.
    std::string object = binary.Bytes();
    // Fixed bytes, then the name in capitals, then more fixed bytes, laid out as the comment above
    // describes.
    std::string file = std::string("\xFF\x0A\x00", 3) + "TFORMROOT" + std::string("\0\x30\x10", 3);
    // The size counts the object alone, not the header.
    const uint32_t size = uint32_t(object.size());
    // Four bytes, lowest first: a size of 300, that is 0x12C, gives 0x2C, 0x01, 0x00, 0x00.
    for (int i = 0; i < 4; ++i)
        file += char(size >> (8 * i) & 0xFF);
    // The object follows the header directly.
    file += object;

    rtl::TMemoryStream withHeader(file);
    // TestStreamFormat must see binary data through the header, not text.
    EXPECT_EQ(rtl::TestStreamFormat(withHeader), rtl::sofBinary);
    rtl::TMemoryStream asText;
    // The conversion back to text must also pass the header; the password line must appear in the
    // text produced.
    rtl::ObjectBinaryToText(withHeader, asText);
    // The whole text is printed when the line is missing.
    EXPECT_NE(asText.Bytes().find("PasswordChar = '*'"), std::string::npos) << asText.Bytes();

    // The conversion above moved the stream's position, so it is set back to the start for the
    // reader to meet the header again.
    withHeader.SetPosition(0);
    rtl::TReader reader(withHeader);
    // The reader gets no existing root (nullptr); the component it returns is owned by root and
    // checked below to be a TFormRoot.
    TOwned<rtl::TComponent> root(reader.ReadRootComponent(nullptr));
    auto* form = dynamic_cast<TFormRoot*>(root.get());
    // ASSERT stops the test here, since the check below dereferences form.
    ASSERT_NE(form, nullptr);
    // The edit inside the root still has its password character after the header.
    EXPECT_EQ(child<TEdit>(*form, u"Edit1").GetPasswordChar(), u'*');
}


// Runs CheckPublishedLists over publishedLists with the shared common values and sibling objects,
// and formText as the wrapper. The test's name says each name is read and written back on its own.
TEST_F(PublishedMembers, EveryPublishedNameReadsAndWritesBackOnItsOwn)
{
    testsupport::CheckPublishedLists(publishedLists(), commonValues(), siblingObjects, formText);
}

TEST_F(PublishedMembers, EveryPublishedNameOfTheOtherClassesReadsAndWritesBackOnItsOwn)
{
    // The same check over standardLists, the lists of the other classes.
    testsupport::CheckPublishedLists(standardLists(), commonValues(), siblingObjects, formText);
}

// Every declared default is a new object's value, so a value a form stores comes back;
// the splitter's colour, the scroll bar's Increment, the group box's ParentBackground and
// ClipChildren of the windowed controls that publish it keep the declared defaults their
// classes were given beside other constructed values.
TEST_F(PublishedMembers, EveryDeclaredDefaultIsANewObjectsValue)
{
    // Properties, named as Class.Property, whose declared default differs from a new object's
    // value; both checks below get them as their exceptions.
    const std::vector<std::string> disagreeing = { "TSplitter.Color", "TScrollBar.Increment",
        "TGroupBox.ParentBackground", "TScrollBox.ClipChildren", "fmxedit::TEdit.ClipChildren" };
    // publishedLists and standardLists are checked with the same five exceptions.
    testsupport::CheckDeclaredDefaults(publishedLists(), disagreeing);
    testsupport::CheckDeclaredDefaults(standardLists(), disagreeing);
}

namespace {

// The root written as a form text.
std::string writtenText(rtl::TComponent& root)
{
    // The binary stream the writer fills.
    rtl::TMemoryStream binary;
    {
        // The writer lives in its own block, so it is destroyed before the stream is rewound and
        // read.
        rtl::TWriter writer(binary);
        // Writes the root together with the components it owns.
        writer.WriteRootComponent(&root);
        // Pushes the writer's buffered bytes into the stream before the writer goes away.
        writer.FlushBuffer();
    }
    // Reading starts at the beginning of what was written.
    binary.SetPosition(0);
    rtl::TMemoryStream text;
    // Converts the binary object into its text form.
    rtl::ObjectBinaryToText(binary, text);
    // Returns the text stream's bytes as a std::string.
    return text.Bytes();
}

// The tab sheet a control lies on, by the page that holds it.
const TTabSheet* sheetOf(const fmx::TFmxObject& control)
{
    // The loop ends at a null parent, the top of the tree.
    for (const fmx::TFmxObject* parent = control.GetParent(); parent; parent = parent->GetParent())
        if (auto* page = dynamic_cast<const TTabItemContent*>(parent))
            return page->TabItem();
    // nullptr when no page lies above the control, as for a control placed on the form itself.
    return nullptr;
}

}

// Reads a page control with two sheets and nested controls and checks it. It then writes it as
// text, reads that text, checks again and compares a second write with the first.
TEST_F(PublishedMembers, APageControlWritesItsSheetsAndTheControlsOnThem)
{
    // ActivePage names tsExtras, a sheet declared later in the text, and the second sheet holds a
    // check box inside a panel.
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
    // One set of checks serves both the first read and the reread, so the two must agree.
    auto expectWhole = [](TFormRoot& form) {
        // The page control is found on the form, and the checks reach its sheets through it.
        auto& pages = child<TPageControl>(form, u"PageControl1");
        // ASSERT inside the lambda returns from the lambda only, so GetTabItem(1) below never runs
        // with fewer than two pages.
        ASSERT_EQ(pages.PageCount(), 2);
        // Sheets keep the order of the text: tsGeneral at index 0, tsExtras at 1.
        EXPECT_EQ(pages.GetTabItem(0)->GetName(), u"tsGeneral");
        EXPECT_EQ(pages.GetTabItem(1)->GetName(), u"tsExtras");
        // ActivePage names tsExtras before that sheet is read, so the reference is resolved once
        // the sheet exists.
        ASSERT_NE(pages.GetActivePage(), nullptr);
        EXPECT_EQ(pages.GetActivePage()->GetName(), u"tsExtras");
        // The caption was '&Allgemein', but the tab item's text has no ampersand.
        EXPECT_EQ(pages.GetTabItem(0)->GetText(), u"Allgemein");
        EXPECT_EQ(pages.GetTabItem(1)->GetImageIndex(), 1);
        // The label lies on the first sheet.
        EXPECT_EQ(sheetOf(child<TLabel>(form, u"lblTitle")), pages.GetTabItem(0));
        auto& title = child<TEdit>(form, u"edTitle");
        EXPECT_EQ(sheetOf(title), pages.GetTabItem(0));
        // In the text, 'Gro'#223'er ...' joins quoted parts with a character code; #223 is code
        // 223, 0xDF, so U+00DF stands between the parts.
        EXPECT_EQ(title.GetText(), u"Gro\u00DFer Gott, wir loben dich");
        // The left offset survives placement on a sheet: 64, as written.
        EXPECT_EQ(title.GetLeft(), 64);
        auto& panel = child<TPanel>(form, u"pnlOptions");
        // The panel lies on the second sheet; the check box in it is checked against its direct
        // parent, the panel.
        EXPECT_EQ(sheetOf(panel), pages.GetTabItem(1));
        auto& chords = child<TCheckBox>(form, u"cbChords");
        EXPECT_EQ(chords.GetParent(), &panel);
        EXPECT_TRUE(chords.GetChecked());
    };
    // The first read must already pass the checks.
    expectWhole(*root);

    // The text of the first write, kept to compare with the second.
    const std::string first = writtenText(*root);
    // The written text is read through read, so its root must again be a TFormRoot.
    TOwned<TFormRoot> again = read(first);
    expectWhole(*again);
    // The second write must equal the first byte for byte, so a read followed by a write neither
    // loses nor adds anything.
    EXPECT_EQ(writtenText(*again), first);
}

// Builds in code a page control with no owner and writes it as the root. Its sheets and buttons
// are owned by it; each button is parented to a sheet.
TEST_F(PublishedMembers, APageControlWrittenAloneCarriesTheSheetsItOwns)
{
    // As a component copy writes it: the page control is the root, its sheets and their
    // controls are its own.
    auto pages = testsupport::Make<TPageControl>(nullptr);
    pages->SetName(u"Pages");
    // Places the page control at the origin, 300 wide and 200 high.
    pages->SetBounds(0, 0, 300, 200);
    // Each of the two passes builds one sheet and one button, named ts or btn followed by Eins or
    // Zwei.
    for (const char16_t* name : { u"Eins", u"Zwei" }) {
        // The page control owns the sheet, so the sheet is written among the root's components and
        // freed with it.
        auto* sheet = rtl::New<TTabSheet>(pages.get());
        sheet->SetName(rtl::String(u"ts") + name);
        // The sheet's parent is the page control as well as its owner.
        sheet->SetParent(pages.get());
        sheet->SetCaption(name);
        // Each pass makes the new sheet active, so after the loop the last one, tsZwei, is active;
        // the ASSERT below checks it.
        pages->SetActivePage(sheet);
        // The button is owned by the page control, not by the sheet it is parented to.
        auto* button = rtl::New<TButton>(pages.get());
        button->SetName(rtl::String(u"btn") + name);
        button->SetParent(sheet);
        // The button's text matches its sheet's caption, which the check after reading compares.
        button->SetText(name);
    }
    ASSERT_EQ(pages->GetActivePage()->GetName(), u"tsZwei");

    // Writes the page control itself as the root.
    const std::string first = writtenText(*pages);
    // ReadTextForm is used, not read, because this root is a TPageControl, not a TFormRoot.
    TOwned<rtl::TComponent> copy = testsupport::ReadTextForm(first);
    // The local name read shadows the function read for the rest of the test.
    auto* read = dynamic_cast<TPageControl*>(copy.get());
    ASSERT_NE(read, nullptr);
    // These ASSERTs stop the test if the page count or the active page is wrong, since the loop
    // below relies on both.
    ASSERT_EQ(read->PageCount(), 2);
    ASSERT_NE(read->GetActivePage(), nullptr);
    EXPECT_EQ(read->GetActivePage()->GetName(), u"tsZwei");
    // For each sheet index, the button with the matching name must lie on that sheet and share its
    // text.
    for (int i = 0; i < 2; ++i) {
        const TTabSheet* sheet = read->GetTabItem(i);
        // FindComponent searches the components the read page control owns, as the buttons were
        // owned when written.
        auto* button = dynamic_cast<TButton*>(read->FindComponent(i == 0 ? u"btnEins" : u"btnZwei"));
        ASSERT_NE(button, nullptr);
        // sheetOf climbs from the button to its page and is compared with the sheet at index i.
        EXPECT_EQ(sheetOf(*button), sheet);
        EXPECT_EQ(button->GetText(), sheet->GetText());
    }
    // Writing the copy gives the same text as the first write.
    EXPECT_EQ(writtenText(*read), first);
}

namespace {

// A form read as the root of a form text (it has no form resource of its own), with the
// methods its events name.
class TSubjectForm : public TForm {
    // Declares TSubjectForm to the class system with TForm as its parent; StaticClassType is
    // called on it below.
    RTL_CLASS(TSubjectForm, TForm)
public:
    // The TCreateNew tag picks the constructor for a form that loads no resource, since this class
    // has none.
    explicit TSubjectForm(rtl::TComponent* owner) : TForm(owner, fmx::TCreateNew {}) { }
    // The handlers do nothing; the tests need only their names and shapes to bind events.
    void Notify(rtl::TObject*) { }
    // Close takes the close action by reference, the shape that OnClose's list entry below binds.
    void Close(rtl::TObject*, fmx::TCloseAction&) { }
    // KeyDown serves both OnKeyDown and OnKeyUp in the list below.
    void KeyDown(rtl::TObject*, WORD&, TShiftState) { }
    void KeyPress(rtl::TObject*, char16_t&) { }
    // MouseDown serves both OnMouseDown and OnMouseUp.
    void MouseDown(rtl::TObject*, TMouseButton, TShiftState, int, int) { }
    void MouseMove(rtl::TObject*, TShiftState, int, int) { }
    // MouseWheel serves both OnMouseWheel and OnMouseHWheel.
    void MouseWheel(rtl::TObject*, TShiftState, int, rtl::TPoint, bool&) { }
    // MouseWheelStep has no wheel delta; it serves OnMouseWheelDown and OnMouseWheelUp.
    void MouseWheelStep(rtl::TObject*, TShiftState, rtl::TPoint, bool&) { }
    // ShortCut takes the key message and a handled flag, for OnShortCut.
    void ShortCut(TWMKey&, bool&) { }

protected:
    // Publish gives the class system the form's factory and the methods that event lines may name.
    static void Publish(rtl::TClassBuilder& b)
    {
        // The factory lets the reader build a TSubjectForm from the class name in a text.
        b.Factory(rtl::ComponentFactory<TSubjectForm>);
        // Each method is published under the name the event values in the list below use.
        b.Method(u"Notify", &TSubjectForm::Notify);
        b.Method(u"Close", &TSubjectForm::Close);
        b.Method(u"KeyDown", &TSubjectForm::KeyDown);
        b.Method(u"KeyPress", &TSubjectForm::KeyPress);
        b.Method(u"MouseDown", &TSubjectForm::MouseDown);
        b.Method(u"MouseMove", &TSubjectForm::MouseMove);
        b.Method(u"MouseWheel", &TSubjectForm::MouseWheel);
        b.Method(u"MouseWheelStep", &TSubjectForm::MouseWheelStep);
        b.Method(u"ShortCut", &TSubjectForm::ShortCut);
    }
};

// Fixture that registers TSubjectForm for each test and removes it again afterwards.
class PublishedFormMembers : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        // Registered after the base SetUp, so the base fixture's state is in place first.
        rtl::RegisterClass(TSubjectForm::StaticClassType());
    }
    void TearDown() override
    {
        // Unregistered before the base TearDown, the reverse of SetUp's order, so no later test
        // finds the class.
        rtl::UnRegisterClass(TSubjectForm::StaticClassType());
        ControlsUnitTest::TearDown();
    }
};

// A value the form takes without keeping it: the text loads.
TPublishedValue loadsOnly(const std::string& line)
{
    // The line is indented by two spaces and ended by a newline, so "PixelsPerInch = 120" becomes
    // "  PixelsPerInch = 120\n".
    return { "", "", "  " + line + "\n", [](rtl::TComponent&) { }, false };
}

}

// Reads and writes back each published name of the form on its own, with the form itself as the
// root of the text.
TEST_F(PublishedFormMembers, EveryNameOfTheFormReadsAndWritesBackOnItsOwn)
{
    // One list for TSubjectForm: the names to check, then a value for each name. Some values carry
    // their own text or a false flag.
    const std::vector<TPublishedList> lists = {
        { "TSubjectForm",
            { { "BorderStyle", "Cursor", "Position", "Constraints", "ShowHint", "OnActivate", "OnDeactivate",
                "OnKeyDown", "OnKeyUp", "OnMouseDown", "OnMouseUp", "OnMouseMove", "OnMouseWheel", "OnPaint",
                "AlphaBlend", "AlphaBlendValue", "Color", "PixelsPerInch", "ParentFont", "Font", "PrintScale",
                "Enabled", "PopupMode", "DefaultMonitor", "KeyPreview", "Scaled", "OnKeyPress", "OnMouseHWheel",
                "OnMouseWheelDown", "OnMouseWheelUp", "OnMouseLeave", "OnShortCut", "Menu", "HelpContext", "Align",
                "DoubleBuffered", "Caption", "ClientWidth", "ClientHeight", "OnCreate", "OnShow", "OnClose" } },
            { { "BorderStyle", { "bsDialog" } },
                // The setter keeps no cursor of its own.
                { "Cursor", { "crDefault", "", "  Cursor = crHandPoint\n" } }, { "Position", { "poScreenCenter" } },
                { "Constraints", { "200", "Constraints.MinWidth" } }, { "ShowHint", { "True" } },
                { "OnActivate", { "Notify" } }, { "OnDeactivate", { "Notify" } }, { "OnKeyDown", { "KeyDown" } },
                { "OnKeyUp", { "KeyDown" } }, { "OnMouseDown", { "MouseDown" } }, { "OnMouseUp", { "MouseDown" } },
                { "OnMouseMove", { "MouseMove" } }, { "OnMouseWheel", { "MouseWheel" } }, { "OnPaint", { "Notify" } },
                { "AlphaBlend", { "True" } }, { "AlphaBlendValue", { "128" } }, { "Color", { "clBtnFace" } },
                { "PixelsPerInch", loadsOnly("PixelsPerInch = 120") }, { "ParentFont", { "True" } },
                { "Font", { "'Segoe UI'", "Font.Name" } }, { "PrintScale", { "poNone" } }, { "Enabled", { "False" } },
                { "PopupMode", { "pmAuto" } }, { "DefaultMonitor", { "dmDesktop" } }, { "KeyPreview", { "True" } },
                { "Scaled", { "True" } }, { "OnKeyPress", { "KeyPress" } }, { "OnMouseHWheel", { "MouseWheel" } },
                { "OnMouseWheelDown", { "MouseWheelStep" } }, { "OnMouseWheelUp", { "MouseWheelStep" } },
                { "OnMouseLeave", { "Notify" } }, { "OnShortCut", { "ShortCut" } },
                { "Menu",
                    { "MainMenu1", "", "  Menu = MainMenu1\n  object MainMenu1: TMainMenu\n    Left = 8\n  end\n" } },
                // Never written.
                { "HelpContext", { "12", "", "", {}, false } }, { "Align", { "alClient" } },
                { "DoubleBuffered", { "True" } }, { "Caption", { "'Lieder '#252'bertragen'" } },
                { "ClientWidth", { "420" } }, { "ClientHeight", { "310" } }, { "OnCreate", { "Notify" } },
                { "OnShow", { "Notify" } }, { "OnClose", { "Close" } } } },
    };
    // No common values and no sibling objects are given, and the wrapper returns each body
    // unchanged instead of passing it to formText.
    testsupport::CheckPublishedLists(lists, {}, "", [](const std::string& body) { return body; });
    // The form's declared defaults are checked with no exceptions.
    testsupport::CheckDeclaredDefaults(lists, {});
}

