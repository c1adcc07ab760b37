// Form texts shaped as Delphi writes them read into scroll boxes, frames and the font and
// colour dialogs: their own values, the scroll-bar objects' and the events, bound to the
// root's methods; written back, they read the same again.
#include "platform/fmx/Canvas.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Forms.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::TOwned;

namespace {

// The root the texts are read into: a panel whose published methods the events name,
// one for each kind of event.
class TScrollingRoot : public TPanel {
    RTL_CLASS(TScrollingRoot, TPanel)
public:
    using TPanel::TPanel;
    // The handlers do nothing; only their signatures matter, because an event can bind to a method
    // only when the shapes match.
    void Notify(rtl::TObject*) { }
    void MouseDown(rtl::TObject*, TMouseButton, TShiftState, int, int) { }
    void MouseMove(rtl::TObject*, TShiftState, int, int) { }
    void MouseWheel(rtl::TObject*, TShiftState, int, rtl::TPoint, bool&) { }
    void MouseWheelStep(rtl::TObject*, TShiftState, rtl::TPoint, bool&) { }
    void MouseActivate(rtl::TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&) { }
    void ContextPopup(rtl::TObject*, rtl::TPoint, bool&) { }
    void KeyDown(rtl::TObject*, WORD&, TShiftState) { }
    void KeyPress(rtl::TObject*, char16_t&) { }
    void DragOver(rtl::TObject*, rtl::TObject*, int, int, TDragState, bool&) { }
    void DragDrop(rtl::TObject*, rtl::TObject*, int, int) { }
    void StartDrag(rtl::TObject*, rtl::TObject*&) { }
    void EndDrag(rtl::TObject*, rtl::TObject*, float, float) { }
    void StartDock(rtl::TObject*, TDragDockObject*&) { }
    void DockDrop(rtl::TObject*, TDragDockObject*, int, int) { }
    void DockOver(rtl::TObject*, TDragDockObject*, int, int, TDragState, bool&) { }
    void UnDock(rtl::TObject*, TVclControl*, TWinControl*, bool&) { }
    void GetSiteInfo(rtl::TObject*, TVclControl*, rtl::TRect&, rtl::TPoint, bool&) { }
    void Gesture(rtl::TObject*, const TGestureEventInfo&, bool&) { }
    void CanResize(rtl::TObject*, int&, int&, bool&) { }
    void ConstrainedResize(rtl::TObject*, int&, int&, int&, int&) { }
    void Paint(rtl::TObject*, fmx::TCanvas&, const fmx::TRectF&) { }

protected:
    // The reader resolves an event's text, such as OnClick = Notify, by these published names.
    // Several events share one method when their signatures agree: OnMouseUp uses MouseDown,
    // OnKeyUp uses KeyDown, and OnEndDock uses EndDrag.
    static void Publish(rtl::TClassBuilder& b)
    {
        using T = TScrollingRoot;
        // The factory lets the reader build the root from the class name TScrollingRoot in the
        // text.
        b.Factory(rtl::ComponentFactory<T>);
        b.Method(u"Notify", &T::Notify);
        b.Method(u"MouseDown", &T::MouseDown);
        b.Method(u"MouseMove", &T::MouseMove);
        b.Method(u"MouseWheel", &T::MouseWheel);
        b.Method(u"MouseWheelStep", &T::MouseWheelStep);
        b.Method(u"MouseActivate", &T::MouseActivate);
        b.Method(u"ContextPopup", &T::ContextPopup);
        b.Method(u"KeyDown", &T::KeyDown);
        b.Method(u"KeyPress", &T::KeyPress);
        b.Method(u"DragOver", &T::DragOver);
        b.Method(u"DragDrop", &T::DragDrop);
        b.Method(u"StartDrag", &T::StartDrag);
        b.Method(u"EndDrag", &T::EndDrag);
        b.Method(u"StartDock", &T::StartDock);
        b.Method(u"DockDrop", &T::DockDrop);
        b.Method(u"DockOver", &T::DockOver);
        b.Method(u"UnDock", &T::UnDock);
        b.Method(u"GetSiteInfo", &T::GetSiteInfo);
        b.Method(u"Gesture", &T::Gesture);
        b.Method(u"CanResize", &T::CanResize);
        b.Method(u"ConstrainedResize", &T::ConstrainedResize);
        b.Method(u"Paint", &T::Paint);
    }
};

class ScrollingPublished : public testsupport::ControlsUnitTest {
protected:
    // The classes are registered after the base setup so the reader can find each class named in a
    // form text; an unregistered name would fail the read.
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        rtl::RegisterClasses({ TScrollingRoot::StaticClassType(), TScrollBox::StaticClassType(),
            TFrame::StaticClassType(), TFontDialog::StaticClassType(), TColorDialog::StaticClassType() });
    }
};

// Wraps a body in a fixed 640 by 480 root object. The body must supply its own indented objects,
// each closed with "end", and end with a newline before the root's closing "end".
std::string formText(const std::string& body)
{
    return "object Root: TScrollingRoot\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n" + body + "end\n";
}

// Reads a text and hands the root over as the typed pointer. When the cast fails, the untyped
// owner still holds the component and frees it as the exception leaves.
TOwned<TScrollingRoot> read(const std::string& text)
{
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(text);
    auto* typed = dynamic_cast<TScrollingRoot*>(root.get());
    if (!typed)
        throw std::runtime_error("the root is not a TScrollingRoot");
    // The release comes only after the cast has succeeded, so exactly one owner deletes the root;
    // without it, both owners would.
    root.release();
    return TOwned<TScrollingRoot>(typed);
}

// Written to the binary stream and read back.
TOwned<TScrollingRoot> writtenAndRead(TScrollingRoot& root)
{
    // The writer sits in its own scope so its buffer is flushed and the writer finished before the
    // stream is rewound and read.
    rtl::TMemoryStream stream;
    {
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(&root);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    rtl::TReader reader(stream);
    // A null owner makes the copy a new root, separate from the original, so the original can be
    // checked or freed on its own.
    TOwned<rtl::TComponent> again(reader.ReadRootComponent(nullptr));
    auto* typed = dynamic_cast<TScrollingRoot*>(again.get());
    if (!typed)
        throw std::runtime_error("written back, the root is not a TScrollingRoot");
    again.release();
    return TOwned<TScrollingRoot>(typed);
}

// A missing name or a component of another class throws std::runtime_error; the test loop catches
// it and reports it as a failure of that case only.
template <class T>
T& child(TScrollingRoot& root, const char16_t* name)
{
    auto* found = dynamic_cast<T*>(root.FindComponent(name));
    if (!found)
        throw std::runtime_error("no component " + rtl::ToUtf8(name) + " of that class");
    return *found;
}

// True when the event holds a method whose object pointer is the root, showing the reader bound it
// to the root's published method; it does not check which method was bound.
template <class E>
bool boundTo(const E& event, TScrollingRoot& root)
{
    return event.Method().Assigned() && event.Method().Data == static_cast<void*>(&root);
}

// Name labels the trace, Body is placed inside the root by formText, and Check holds the
// expectations run on both the read root and its written copy.
struct TFormCase {
    const char* Name;
    std::string Body;
    std::function<void(TScrollingRoot&)> Check;
};

const std::vector<TFormCase>& formCases()
{
    // A function-local static builds the cases once, on first use, after the test environment
    // exists.
    static const std::vector<TFormCase> cases = {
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
            [](TScrollingRoot& root) {
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_EQ(box.GetHorzScrollBar()->GetPosition(), 30);
                EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 40);
                // Style was written as ssFlat but reads back as ssRegular, because the scroll bar
                // ignores writes to it.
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
                // The nested panel's parent is the box's content control, not the box itself, so
                // children placed in a scroll box end up inside its content.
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
            [](TScrollingRoot& root) {
                // None of these values appear in the text, so each check proves the default. It
                // also proves, on the second pass, that the writer left them out or wrote them
                // back unchanged.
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
            [](TScrollingRoot& root) {
                auto& box = child<TScrollBox>(root, u"ScrollBox1");
                EXPECT_TRUE(boundTo(box.GetOnClick(), root));
                EXPECT_TRUE(boundTo(box.GetOnDblClick(), root));
                EXPECT_TRUE(boundTo(box.GetOnDragDrop(), root));
                EXPECT_TRUE(boundTo(box.GetOnDragOver(), root));
                // The TVclControl qualification selects that class's mouse getters by name,
                // instead of any getter of the same name the scroll box itself has.
                EXPECT_TRUE(boundTo(box.TVclControl::GetOnMouseDown(), root));
                EXPECT_TRUE(boundTo(box.GetOnMouseEnter(), root));
                EXPECT_TRUE(boundTo(box.GetOnMouseLeave(), root));
                EXPECT_TRUE(boundTo(box.TVclControl::GetOnMouseMove(), root));
                EXPECT_TRUE(boundTo(box.TVclControl::GetOnMouseUp(), root));
                EXPECT_TRUE(boundTo(box.TVclControl::GetOnMouseWheel(), root));
                EXPECT_TRUE(boundTo(box.GetOnPaint(), root));
                EXPECT_TRUE(boundTo(box.GetOnResize(), root));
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
            [](TScrollingRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                // The bounds rectangle is Left, Top, Left + Width, Top + Height: 16 + 200 = 216
                // and 24 + 120 = 144.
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
                // crHandPoint in the text is read as the cursor value -21.
                EXPECT_EQ(frame.GetDragCursor(), -21);
                EXPECT_EQ(frame.GetDragKind(), TDragKind::dkDock);
                EXPECT_EQ(frame.GetDragMode(), TDragMode::dmAutomatic);
                EXPECT_FALSE(frame.GetEnabled());
                // ANSI_CHARSET reads as 0; the dialog case below shows DEFAULT_CHARSET reading as
                // 1.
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
                // The set [igZoom] becomes a mask with only bit 0 set, the value 1.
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
            [](TScrollingRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                EXPECT_FALSE(frame.GetAutoScroll());
                // ParentBackground is true here although the text never names it, whereas the
                // first frame case set it to False.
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
    OnKeyPress = KeyPress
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
            [](TScrollingRoot& root) {
                auto& frame = child<TFrame>(root, u"Frame1");
                EXPECT_TRUE(boundTo(frame.GetOnCanResize(), root));
                EXPECT_TRUE(boundTo(frame.GetOnClick(), root));
                EXPECT_TRUE(boundTo(frame.GetOnConstrainedResize(), root));
                EXPECT_TRUE(boundTo(frame.GetOnContextPopup(), root));
                EXPECT_TRUE(boundTo(frame.GetOnDblClick(), root));
                EXPECT_TRUE(boundTo(frame.GetOnDockDrop(), root));
                EXPECT_TRUE(boundTo(frame.GetOnDockOver(), root));
                EXPECT_TRUE(boundTo(frame.GetOnDragDrop(), root));
                EXPECT_TRUE(boundTo(frame.GetOnDragOver(), root));
                EXPECT_TRUE(boundTo(frame.GetOnEndDock(), root));
                EXPECT_TRUE(boundTo(frame.GetOnEndDrag(), root));
                EXPECT_TRUE(boundTo(frame.GetOnGesture(), root));
                EXPECT_TRUE(boundTo(frame.GetOnGetSiteInfo(), root));
                // Key up and key down share one method, so both getters must report the same
                // binding to the root.
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnKeyDown(), root));
                EXPECT_TRUE(boundTo(frame.GetOnKeyPress(), root));
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnKeyUp(), root));
                EXPECT_TRUE(boundTo(frame.GetOnMouseActivate(), root));
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnMouseDown(), root));
                EXPECT_TRUE(boundTo(frame.GetOnMouseEnter(), root));
                EXPECT_TRUE(boundTo(frame.GetOnMouseLeave(), root));
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnMouseMove(), root));
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnMouseUp(), root));
                EXPECT_TRUE(boundTo(frame.TVclControl::GetOnMouseWheel(), root));
                EXPECT_TRUE(boundTo(frame.GetOnMouseWheelDown(), root));
                EXPECT_TRUE(boundTo(frame.GetOnMouseWheelUp(), root));
                EXPECT_TRUE(boundTo(frame.GetOnResize(), root));
                EXPECT_TRUE(boundTo(frame.GetOnStartDock(), root));
                EXPECT_TRUE(boundTo(frame.GetOnStartDrag(), root));
                EXPECT_TRUE(boundTo(frame.GetOnUnDock(), root));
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
            [](TScrollingRoot& root) {
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                // The dialog's font keeps its own values, and DEFAULT_CHARSET reads as 1.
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
                // Left and Top, which the designer writes for a non-visual component, are packed
                // into DesignInfo with Left in the low 16 bits and Top in the high: 48 + 112 ×
                // 65536 = 7340080.
                EXPECT_EQ(font.GetDesignInfo(), 48 | 112 << 16);
                auto& colour = child<TColorDialog>(root, u"ColorDialog1");
                // clRed reads as 0x0000FF, with red in the low byte of TColor.
                EXPECT_EQ(colour.GetColor(), TColor(0x0000FF));
                // ASSERT stops the case before the lookups below if the count is wrong. Each entry
                // is kept as a name=value string, so Values returns the text after the equals
                // sign.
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
            [](TScrollingRoot& root) {
                auto& font = child<TFontDialog>(root, u"FontDialog1");
                EXPECT_EQ(font.GetDevice(), TFontDialogDevice::fdScreen);
                // An unwritten Options property defaults to fdEffects alone. FontDialog2's
                // explicit [] reads as 0, so an empty set must also survive being written back.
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

TEST_F(ScrollingPublished, FormTextsReadIntoTheControlsAndKeepTheirValuesWrittenBack)
{
    // Each case is read and checked, then written, read back, and checked again with the same
    // expectations. Failures are reported per case, so one broken case does not stop the rest.
    for (const TFormCase& c : formCases()) {
        SCOPED_TRACE(c.Name);
        // Declared outside the try so the write-back step below can use the root read in the first
        // step.
        TOwned<TScrollingRoot> root;
        try {
            root = read(formText(c.Body));
            c.Check(*root);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
            // When reading or the first check fails, the write-back is skipped, because the root
            // may be null or only partly checked.
            continue;
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // This second trace nests inside the case's trace, so a failure message shows both the
        // case name and the phase.
        SCOPED_TRACE("written back and read again");
        try {
            TOwned<TScrollingRoot> again = writtenAndRead(*root);
            c.Check(*again);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ScrollingPublished, AFramesBarHasNoPositionToReadOrWrite)
{
    // Only a scroll box has platform bars: naming a frame's position fails.
    try {
        // Naming a position on a frame's bar raises an rtl::Exception whose message mentions
        // "TScrollBox needed".
        read(formText(R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    VertScrollBar.Position = 10
    TabOrder = 0
  end
)"));
        // Reached only when the read above did not throw.
        ADD_FAILURE() << "read without an error";
    } catch (rtl::Exception& e) {
        EXPECT_NE(rtl::ToUtf8(e.Message()).find("TScrollBox needed"), std::string::npos) << rtl::ToUtf8(e.Message());
    }
    // A frame whose bars carry other values is written without a position, and reads back.
    TOwned<TScrollingRoot> root = read(formText(R"(  object Frame1: TFrame
    Left = 16
    Top = 24
    Width = 200
    Height = 120
    VertScrollBar.Tracking = True
    TabOrder = 0
  end
)"));
    // Tracking is set on the frame's bar and survives the round trip, so the writer must have left
    // the bar's position out; otherwise the read back would fail as above.
    TOwned<TScrollingRoot> again = writtenAndRead(*root);
    EXPECT_TRUE(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetTracking());
    // Asking a frame's bar for its position raises rather than returning a value.
    EXPECT_THROW(child<TFrame>(*again, u"Frame1").GetVertScrollBar()->GetPosition(), rtl::Exception);
}

TEST_F(ScrollingPublished, EachClassPublishesItsList)
{
    // Pairs a class with property names it must publish; the list checks presence only, not order
    // or the full set.
    struct TList {
        rtl::TClass Class;
        std::vector<const char16_t*> Names;
    };
    const TList lists[] = {
        { TControlScrollBar::StaticClassType(),
            { u"ButtonSize", u"Color", u"Increment", u"Margin", u"ParentColor", u"Position", u"Range", u"Smooth",
                u"Size", u"Style", u"ThumbSize", u"Tracking", u"Visible" } },
        { TScrollBox::StaticClassType(),
            { u"HorzScrollBar", u"VertScrollBar", u"BevelKind", u"BorderStyle", u"BevelInner", u"BevelOuter",
                u"ParentBackground", u"Margins", u"Width", u"Height", u"Cursor", u"Align", u"Anchors", u"AutoHide",
                u"DragMode", u"DisableMouseWheel", u"Enabled", u"Locked", u"HelpContext", u"HelpKeyword",
                u"HelpType", u"Padding", u"PopupMenu", u"ShowScrollBars", u"ShowSizeGrip", u"TabOrder", u"Visible",
                u"OnPaint", u"OnResize", u"OnDragOver", u"OnDragDrop", u"OnClick", u"OnDblClick", u"OnMouseDown",
                u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseEnter", u"OnMouseLeave" } },
        { TFrame::StaticClassType(),
            { u"HorzScrollBar", u"VertScrollBar", u"Align", u"Anchors", u"AutoScroll", u"AutoSize", u"BiDiMode",
                u"Constraints", u"DockSite", u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
                u"Color", u"Ctl3D", u"Font", u"Padding", u"ParentBackground", u"ParentBiDiMode", u"ParentColor",
                u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"PopupMenu",
                u"ShowHint", u"TabOrder", u"TabStop", u"Visible", u"Touch", u"OnGesture", u"OnClick", u"OnDblClick",
                u"OnContextPopup", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
                u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseWheelDown", u"OnMouseWheelUp",
                u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnDragDrop", u"OnDragOver", u"OnStartDrag",
                u"OnEndDrag", u"OnDockDrop", u"OnDockOver", u"OnStartDock", u"OnEndDock", u"OnGetSiteInfo",
                u"OnUnDock", u"OnCanResize", u"OnConstrainedResize", u"OnResize" } },
        { TFontDialog::StaticClassType(), { u"Font", u"Device", u"Options", u"MinFontSize", u"MaxFontSize" } },
        { TColorDialog::StaticClassType(), { u"Color", u"Options", u"CustomColors" } },
    };
    // FindProperty must find each listed name, inherited ones included, on that class's published
    // type information.
    for (const TList& list : lists) {
        SCOPED_TRACE(rtl::ToUtf8(list.Class->Name()));
        for (const char16_t* name : list.Names)
            EXPECT_NE(list.Class->FindProperty(name), nullptr) << rtl::ToUtf8(name);
    }
    // The platform's own names stay with the platform's scroll box.
    for (const char16_t* name : { u"ClipChildren", u"ClipParent", u"EnableDragHighlight", u"HitTest", u"Opacity",
             u"Position", u"RotationAngle", u"RotationCenter", u"Scale", u"StyleLookup", u"TouchTargetExpansion",
             u"OnApplyStyleLookup", u"OnPainting", u"OnDragEnter", u"OnDragLeave", u"OnDragEnd" })
        EXPECT_EQ(TScrollBox::StaticClassType()->FindProperty(name), nullptr) << rtl::ToUtf8(name);
}
