// The published lists of the library's classes as tables of rows (TPublishedList), with
// the values a row sets, and the root the rows' form texts are read into.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ActnList.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/Buttons.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/FMXEdit.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Menus.h"
#include "vlmac/OSXToolbars.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.ListBox_TList.h"
#include "tests/vlmac/FormTextCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport::published {

using namespace vlmac;
using testsupport::TPublishedList;
using testsupport::TPublishedValue;

// The root the texts are read into: a panel whose published methods the events name.
class TFormRoot : public TPanel {
    // formText declares this class as its root object, so form texts are read into it. Its methods
    // do nothing; they exist so that event values in the rows, such as OnClick = Notify or OnPaint
    // = Paint, name a registered method whose parameters match the event's type. A new event row
    // needs a method here with the right signature and a matching b.Method entry in Publish.
    RTL_CLASS(TFormRoot, TPanel)
public:
    using TPanel::TPanel;
    // Serves each event that passes only the sender; commonValues gives it to OnChange, OnClick,
    // OnEnter, OnExit, OnResize and others, and several lists use it too.
    void Notify(rtl::TObject*) { }
    // The character comes by reference; commonValues gives this method to OnKeyPress.
    void RootKeyPress(rtl::TObject*, char16_t&) { }
    void Gesture(rtl::TObject*, const TGestureEventInfo&, bool&) { }
    // StartDock, DockDrop, UnDock, DockOver and GetSiteInfo back the docking events that
    // commonValues names: OnStartDock, OnDockDrop, OnUnDock, OnDockOver and OnGetSiteInfo.
    void StartDock(rtl::TObject*, TDragDockObject*&) { }
    void DockDrop(rtl::TObject*, TDragDockObject*, int, int) { }
    void UnDock(rtl::TObject*, TVclControl*, TWinControl*, bool&) { }
    void MouseActivate(rtl::TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&) { }
    // Serves both OnMouseDown and OnMouseUp in commonValues, since the two share this signature.
    void MouseDown(rtl::TObject*, TMouseButton, TShiftState, int, int) { }
    void MouseMove(rtl::TObject*, TShiftState, int, int) { }
    // MouseWheel serves the OnMouseWheel rows of TFrame, TScrollBox and fmxedit::TEdit, and
    // MouseWheelStep serves TFrame's OnMouseWheelDown and OnMouseWheelUp.
    void MouseWheel(rtl::TObject*, TShiftState, int, rtl::TPoint, bool&) { }
    void MouseWheelStep(rtl::TObject*, TShiftState, rtl::TPoint, bool&) { }
    void ContextPopup(rtl::TObject*, rtl::TPoint, bool&) { }
    // Serves both OnKeyDown and OnKeyUp in commonValues.
    void KeyDown(rtl::TObject*, WORD&, TShiftState) { }
    void DragOver(rtl::TObject*, rtl::TObject*, int, int, TDragState, bool&) { }
    void DragDrop(rtl::TObject*, rtl::TObject*, int, int) { }
    void StartDrag(rtl::TObject*, rtl::TObject*&) { }
    // Serves both OnEndDrag and OnEndDock in commonValues.
    void EndDrag(rtl::TObject*, rtl::TObject*, float, float) { }
    void DockOver(rtl::TObject*, TDragDockObject*, int, int, TDragState, bool&) { }
    void GetSiteInfo(rtl::TObject*, TVclControl*, rtl::TRect&, rtl::TPoint, bool&) { }
    // CanResize and ConstrainedResize back the OnCanResize and OnConstrainedResize rows of TPanel
    // and TFrame.
    void CanResize(rtl::TObject*, int&, int&, bool&) { }
    void ConstrainedResize(rtl::TObject*, int&, int&, int&, int&) { }
    // Takes the platform canvas and a float rectangle. commonValues gives it to OnPainting, and
    // the TTabSheet, TScrollBox and fmxedit::TEdit lists give it to OnPaint.
    void Paint(rtl::TObject*, fmx::TCanvas&, const fmx::TRectF&) { }
    // AppMessage through AppSettingChange, AppException and AppIdle back the TApplicationEvents
    // list: OnMessage, OnHelp, OnShortCut, OnShowHint, OnSettingChange, OnException and OnIdle.
    void AppMessage(MSG&, bool&) { }
    // Returns false. This method and ListDataFind are the only handlers here that return a value.
    bool AppHelp(WORD, intptr_t, bool&) { return false; }
    void AppShortCut(TWMKey&, bool&) { }
    void AppShowHint(rtl::String&, bool&, THintInfo&) { }
    void AppSettingChange(rtl::TObject*, int, const rtl::String&, int32_t&) { }
    // The three UD methods serve TUpDown's OnClick, OnChanging and OnChangingEx, which replace the
    // common Notify for OnClick in that list.
    void UDClick(rtl::TObject*, TUDBtnType) { }
    void UDChanging(rtl::TObject*, bool&) { }
    void UDChangingEx(rtl::TObject*, bool&, int16_t, TUpDownDirection) { }
    // Named by TSplitter's OnCanResize row.
    void SplitterCanResize(rtl::TObject*, int&, bool&) { }
    // These take the platform's button and shift types and float coordinates, where MouseDown and
    // MouseMove take integers; the TTabSheet list names them for its mouse events.
    void PlatformMouseDown(rtl::TObject*, fmx::TMouseButton, fmx::TShiftState, float, float) { }
    void PlatformMouseMove(rtl::TObject*, fmx::TShiftState, float, float) { }
    void PlatformMouseWheel(rtl::TObject*, fmx::TShiftState, int, bool&) { }
    // The list box handlers receive the list as TWinControl rather than TObject; TListBox's
    // OnDrawItem, OnMeasureItem, OnData, OnDataObject and OnDataFind rows name them.
    void ListDrawItem(TWinControl*, int, const rtl::TRect&, TOwnerDrawState) { }
    void ListMeasureItem(TWinControl*, int, int&) { }
    void ListData(TWinControl*, int, rtl::String&) { }
    void ListDataObject(TWinControl*, int, rtl::TObject*&) { }
    int ListDataFind(TWinControl*, rtl::StringView) { return -1; }
    // Named by TScrollBar's OnScroll row.
    void Scroll(rtl::TObject*, TScrollCode, int&) { }
    // MenuChange serves the OnChange rows of TMainMenu and TPopupMenu; the two draw handlers serve
    // TMenuItem's OnDrawItem and OnAdvancedDrawItem.
    void MenuChange(rtl::TObject*, TMenuItem*, bool) { }
    void MenuDrawItem(rtl::TObject*, TCustomCanvas*, rtl::TRect, bool) { }
    void MenuAdvancedDrawItem(rtl::TObject*, TCustomCanvas*, rtl::TRect, uint32_t) { }
    // ActionRun serves TActionList's OnExecute and OnUpdate and the action events of
    // TApplicationEvents, while ActionHint serves each action row's OnHint through actionValues.
    void ActionRun(rtl::TBasicAction*, bool&) { }
    void ActionHint(rtl::String&, bool&) { }
    // Named by TImage's OnProgress row.
    void Progress(rtl::TObject*, TProgressStage, uint8_t, bool, const rtl::TRect&, const rtl::String&) { }
    void AppException(rtl::TObject*, const rtl::Exception&) { }
    void AppIdle(rtl::TObject*, bool&) { }
    // DragEnter and CanFocus back the OnDragEnter and OnCanFocus entries of commonValues.
    void DragEnter(rtl::TObject*, const fmx::TDragObject&, const fmx::TPointF&) { }
    void CanFocus(rtl::TObject*, bool&) { }
    // Named only by TWinListBox's OnItemClicked row.
    void ItemClicked(rtl::TObject*, TMouseButton, TShiftState, int, int, int, TWinListBoxItem*) { }

protected:
    // Registers a factory, so reading can create the root from its class name, and registers each
    // handler under a string. That string is the name a row's event value must give exactly, so a
    // method left out here cannot be found by any row.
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
        b.Method(u"DragEnter", &TFormRoot::DragEnter);
        b.Method(u"CanFocus", &TFormRoot::CanFocus);
        b.Method(u"ItemClicked", &TFormRoot::ItemClicked);
    }
};

inline std::string formText(const std::string& body)
{
    // Wraps the given lines as the body of a root placed at 0,0 with a 400 by 300 size. The body
    // brings its own indentation and final newline, as the rows' lines do. For example, formText("
    // object Subject: TEdit\n  end\n") gives a root holding one edit.
    return "object Root: TFormRoot\n  Left = 0\n  Top = 0\n  Width = 400\n  Height = 300\n" + body + "end\n";
}

// The value a row sets for a name, where every class that publishes it takes the same.
inline const std::map<std::string, TPublishedValue>& commonValues()
{
    // Keyed by property name. The first field is the value text a row sets and expects to read
    // back. A second field, where present, is the nested property that text goes to: Constraints
    // sets Constraints.MinWidth = 40 and Font sets Font.Name. Captions and hints use form-text
    // character codes (#246, #223) to carry non-ASCII text. Object references name objects from
    // siblingObjects, and event values name TFormRoot methods. Several lists give their own entry
    // for a name that is also here, such as TabStop = False for TPageControl.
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
        // The platform's own names.
        { "CanFocus", { "False" } },
        { "CanParentFocus", { "True" } },
        { "ClipChildren", { "True" } },
        { "ClipParent", { "True" } },
        { "DisableFocusEffect", { "True" } },
        { "EnableDragHighlight", { "False" } },
        { "HitTest", { "False" } },
        { "Opacity", { "0.5" } },
        { "Position", { "24", "Position.X" } },
        { "RotationAngle", { "90" } },
        { "RotationCenter", { "0.25", "RotationCenter.Y" } },
        { "Scale", { "2", "Scale.X" } },
        { "TouchTargetExpansion", { "6", "TouchTargetExpansion.Bottom" } },
        { "OnApplyStyleLookup", { "Notify" } },
        { "OnCanFocus", { "CanFocus" } },
        { "OnDragEnter", { "DragEnter" } },
        { "OnDragLeave", { "Notify" } },
        { "OnDragEnd", { "Notify" } },
        { "OnPainting", { "Paint" } },
    };
    // A function-local static, built on the first call and shared by each caller after that.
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
inline std::string bitmapValue(const std::string& prefix)
{
    // Builds a 24-bit BMP file in memory. The 14-byte file header and the 40-byte info header give
    // the 54-byte data offset. Each row is 2 pixels of 3 bytes, padded from 6 to 8 bytes, so two
    // rows make 16 bytes of pixels and the file is 70 bytes.
    std::string bmp = "BM";
    auto put32 = [&](uint32_t v) {
        // Writes the low byte first, so put32(70) appends 70, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            bmp += char(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&](uint16_t v) {
        bmp += char(v & 0xFF);
        bmp += char(v >> 8);
    };
    // File size: 54 header bytes plus 16 pixel bytes.
    put32(54 + 16);
    put32(0);
    // Offset of the pixel data, directly after both headers.
    put32(54);
    // Size of the info header, followed by a width and height of 2 each.
    put32(40);
    put32(2);
    put32(2);
    // One plane and 24 bits per pixel, then no compression and the 16-byte image size.
    put16(1);
    put16(24);
    put32(0);
    put32(16);
    // Horizontal and vertical resolution, followed by zero for both colour counts.
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Two rows of two pixels, each row padded to four bytes: red and green, blue and white.
    for (const char* row : { "\x00\x00\xFF\x00\xFF\x00\x00\x00", "\xFF\x00\x00\xFF\xFF\xFF\x00\x00" })
        bmp.append(row, 8);
    // The data is the prefix, then the bitmap's byte count as four little-endian bytes, then the
    // bitmap itself. With an empty prefix the first bytes are 70, 0, 0, 0.
    std::string data = prefix;
    const uint32_t size = uint32_t(bmp.size());
    for (int i = 0; i < 4; ++i)
        data += char(size >> (8 * i) & 0xFF);
    data += bmp;
    // Each byte becomes two upper-case hex digits, high nibble first, all on one line after the
    // opening brace. For example, the 'B' of "BM", 0x42, becomes "42".
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "{\n      ";
    for (unsigned char c : data) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text + "}";
}

inline TPublishedValue bitmapRow(const std::string& name, const std::string& prefix,
    std::function<TBitmap*(rtl::TComponent&)> bitmapOf)
{
    // The value and path are left empty and the row supplies the whole name.Data line itself,
    // because a bitmap has no short text to compare. The check instead finds the bitmap through
    // bitmapOf and expects a 2 by 2 size.
    return { "", "", "    " + name + ".Data = " + bitmapValue(prefix) + "\n", [bitmapOf](rtl::TComponent& subject) {
                TBitmap* bitmap = bitmapOf(subject);
                // An ASSERT stops only this lambda, so a missing bitmap fails the row without the
                // null pointer being dereferenced.
                ASSERT_NE(bitmap, nullptr);
                EXPECT_EQ(bitmap->GetWidth(), 2);
                EXPECT_EQ(bitmap->GetHeight(), 2);
            } };
}

// Two lines of a string list property.
inline TPublishedValue stringsRow(const std::string& name, std::function<std::vector<rtl::String>(rtl::TComponent&)> linesOf)
{
    // Written in form-text string-list syntax, with two quoted lines inside parentheses. #246 is a
    // character code in that syntax, which the check expects as ö in zwölf.
    return { "", "", "    " + name + ".Strings = (\n      'eins'\n      'zw'#246'lf')\n",
        [linesOf](rtl::TComponent& subject) {
            // Compares the whole list, so an extra or missing line fails as well.
            EXPECT_EQ(linesOf(subject), (std::vector<rtl::String> { u"eins", u"zw\u00F6lf" }));
        } };
}

template <class T>
std::function<void(rtl::TComponent&)> checkAs(std::function<void(T&)> check)
{
    // Lets a row check the concrete class while receiving a plain component. A subject of another
    // class fails the assertion, and the typed check is skipped because ASSERT returns from the
    // lambda.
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
inline TPublishedValue hiddenSheet(const std::string& line, const std::string& path, const std::string& text)
{
    // TabVisible = False comes before the given line, and the row expects text at path. For
    // example, hiddenSheet("Width = 80.000000000000000000", "Width", "80") expects Width to read
    // back as 80.
    return { text, path, "    TabVisible = False\n    " + line + "\n" };
}

// What carries a brush object for the table: no control has one.
class TBrushHolder : public rtl::TComponent {
    // The TBrushImpl list creates this holder with its factory and takes Brush from it with a
    // static_cast.
    RTL_CLASS(TBrushHolder, rtl::TComponent)
public:
    using rtl::TComponent::TComponent;
    // The persistent the TBrushImpl list sets; Color, lbHatch, Alpha and the pen fields are its
    // properties there.
    TBrushImpl Brush;
};

// The names every item of the window toolbar publishes, and what a row sets.
const std::vector<const char*> toolbarItemNames = { "Name", "Caption", "OnClick", "Hint", "Enabled", "ImageIndex",
    "Action", "HelpContext", "Visible", "GroupIndex", "RadioItem" };

// Entries already in more are kept, because std::map::insert skips keys that exist, so a caller's
// own value for Name or ImageIndex would win over these. The other toolbar item names, Caption,
// OnClick, Hint, Enabled, Action and Visible, have entries in commonValues.
inline std::map<std::string, TPublishedValue> toolbarItemValues(std::map<std::string, TPublishedValue> more = {})
{
    more.insert({ { "Name", { "'lieder.oeffnen'" } }, { "ImageIndex", { "2" } }, { "HelpContext", { "7" } },
        { "GroupIndex", { "1" } }, { "RadioItem", { "True" } } });
    return more;
}

inline const std::vector<TPublishedList>& publishedLists()
{
    // mouse and drag are shared groups that several lists add to their names. They are built on
    // each call, but only the first call's copies enter the static table.
    const std::vector<const char*> mouse = { "OnMouseActivate", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
        "OnMouseMove", "OnMouseUp" };
    const std::vector<const char*> drag = { "DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
        "OnStartDrag", "OnEndDrag" };
    // Each TPublishedList gives, in order: the class name; the groups of names it publishes, to
    // which the shared vectors may be added; its own values by name; optional text before and
    // after the subject's object; and, on some lists, a factory and a function that picks the
    // persistent to test. A value's third field is the form text the row writes, which lets a row
    // set a prerequisite first, as ActivePage and TabIndex add twoSheets so that there is a second
    // sheet to select.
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
                         // The subject is the sheet named Subject in the prefix's page control,
                         // placed after First and made the active page. PageIndex = 0 moves it
                         // ahead of First, and the count staying at 2 shows the sheet was
                         // reordered, not added or lost.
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
                            // The lines write "eins" and "zwei". The ASSERT stops the check before
                            // Get(1) if fewer than two lines loaded, so no index is read out of
                            // range.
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
                            // The ItemIndex row above loads the same two lines before ItemIndex =
                            // 1, so index 1 has an item to select.
                            ASSERT_EQ(box.GetItems()->Count(), 2);
                            EXPECT_EQ(box.GetItems()->Get(0), u"eins");
                        }) } } } },
    };
    return lists;
}

// The events of a windowed control with keys and mouse, as most lists name them.
const std::vector<const char*> keyEvents = { "OnKeyDown", "OnKeyPress", "OnKeyUp" };
// These groups sit at namespace scope so that standardLists can share them; dragNames holds the
// same names as the local drag vector in publishedLists.
const std::vector<const char*> focusEvents = { "OnEnter", "OnExit" };
const std::vector<const char*> mouseEvents = { "OnClick", "OnContextPopup", "OnMouseDown", "OnMouseEnter",
    "OnMouseLeave", "OnMouseMove", "OnMouseUp" };
const std::vector<const char*> dragNames = { "DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
    "OnStartDrag", "OnEndDrag" };

// Reads each string through Count and Get into a vector that stringsRow can compare. A null
// strings object gives an empty vector, which then fails that comparison instead of crashing.
template <class T>
std::vector<rtl::String> linesOf(T* strings)
{
    std::vector<rtl::String> lines;
    for (int i = 0; strings && i < strings->Count(); ++i)
        lines.push_back(strings->Get(i));
    return lines;
}

// A menu whose items are one item of that name and caption.
inline TPublishedValue menuItemsRow(const char16_t* name, const std::string& caption)
{
    // Writes one TMenuItem child inside the menu's object, and the check needs exactly one item
    // under GetItems, named as given. For example, menuItemsRow(u"mnuFile", "'&Datei'") writes
    // object mnuFile: TMenuItem with Caption = '&Datei'.
    return { "", "", "    object " + rtl::ToUtf8(name) + ": TMenuItem\n      Caption = " + caption + "\n    end\n",
        checkAs<TMenu>([name](TMenu& menu) {
            ASSERT_EQ(menu.GetItems()->Count(), 1);
            EXPECT_EQ(menu.GetItems()->Items(0)->GetName(), name);
        }) };
}

// What an action row sets, for every class of action.
inline std::map<std::string, TPublishedValue> actionValues(std::map<std::string, TPublishedValue> more)
{
    // As with toolbarItemValues, insert keeps the keys the caller passed: TAction adds
    // SecondaryShortCuts, and TControlAction adds DropdownMenu and EnableDropdown. Caption,
    // Enabled, Hint, Visible and TControlAction's PopupMenu have entries in commonValues.
    more.insert({ { "AutoCheck", { "True" } }, { "Checked", { "True" } }, { "GroupIndex", { "2" } },
        { "HelpContext", { "7" } }, { "HelpKeyword", { "'lieder'" } }, { "HelpType", { "htKeyword" } },
        { "ImageIndex", { "3" } }, { "ShortCut", { "16467" } }, { "OnExecute", { "Notify" } },
        { "OnHint", { "ActionHint" } }, { "OnUpdate", { "Notify" } } });
    return more;
}

inline const std::vector<TPublishedList>& standardLists()
{
    // Built the same way as publishedLists. Several rows write more than their own line so the
    // value can take hold: TCheckBox sets AllowGrayed before State = cbGrayed, TSpeedButton sets
    // GroupIndex before Down, TRadioGroup loads Items before ItemIndex = 1, and TControlScrollBar
    // clears ParentColor before Color.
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
                  "WordWrap", "IsPressed" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Cancel", { "True" } }, { "Default", { "True" } }, { "ImageAlignment", { "iaRight" } },
                { "ModalResult", { "1" } }, { "TabStop", { "False" } }, { "IsPressed", { "False" } } } },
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
                     // A dynamic_cast to a reference throws std::bad_cast if the subject is not a
                     // TListBox, so a wrong subject shows up as an exception rather than a null
                     // dereference.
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
                     // The ItemIndex row above writes the same two lines followed by ItemIndex =
                     // 1, so index 1 has an item.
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
                  "OnEndDock", "OnMouseActivate", "OnStartDock", "IsPressed" },
                mouseEvents, dragNames, keyEvents, focusEvents },
            { { "Cancel", { "True" } }, { "Default", { "True" } }, { "DoubleBuffered", { "False" } },
                { "Glyph", bitmapRow("Glyph", "", [](rtl::TComponent& c) { return dynamic_cast<TBitBtn&>(c).GetGlyph(); }) },
                { "Kind", { "bkOK" } }, { "Layout", { "blGlyphTop" } }, { "Margin", { "2" } },
                { "ModalResult", { "1" } }, { "NumGlyphs", { "2" } }, { "ParentDoubleBuffered", { "True" } },
                { "Style", { "bsNew" } }, { "Spacing", { "6" } }, { "TabStop", { "False" } },
                { "IsPressed", { "False" } } } },
        { "TSpeedButton",
            { { "Action", "Align", "AllowAllUp", "Anchors", "BiDiMode", "Constraints", "GroupIndex", "Down",
                "Caption", "Enabled", "Flat", "Font", "Glyph", "Layout", "Margin", "NumGlyphs", "ParentFont",
                "ParentShowHint", "ParentBiDiMode", "PopupMenu", "ShowHint", "Spacing", "Transparent", "Visible",
                "OnClick", "OnDblClick", "OnMouseActivate", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
                "OnMouseMove", "OnMouseUp" } },
            { { "AllowAllUp", { "True" } }, { "GroupIndex", { "1" } },
                { "Down", { "True", "", "    GroupIndex = 1\n    Down = True\n" } }, { "Flat", { "False" } },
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
                     // The picture's data carries a class name before the bitmap: the prefix is a
                     // byte 7 followed by the seven letters of TBitmap. The check asks the picture
                     // for its graphic and casts it to TBitmap; a graphic of another class gives
                     // null and fails bitmapRow's assertion.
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
                        // One shortcut line is written, and ASSERT_EQ fails unless the list holds
                        // exactly one. checkAs casts to rtl::TContainedAction, so any subject of
                        // that class or one derived from it is accepted.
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
                     // Checked as a string list, like Items: the two lines "eins" and "zwölf" must
                     // read back.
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
                "OnMouseUp", "OnMouseWheel", "OnMouseEnter", "OnMouseLeave" },
                { "ClipChildren", "ClipParent", "EnableDragHighlight", "HitTest", "Opacity", "Position",
                    "RotationAngle", "RotationCenter", "Scale", "StyleLookup", "TouchTargetExpansion",
                    "OnApplyStyleLookup", "OnPainting", "OnDragEnter", "OnDragLeave", "OnDragEnd" } },
            { { "HorzScrollBar", { "True", "HorzScrollBar.Tracking" } },
                { "VertScrollBar", { "12", "VertScrollBar.Increment" } }, { "ParentBackground", { "True" } },
                { "Margins", { "6", "Margins.Left" } }, { "Width", { "240" } }, { "Height", { "180" } },
                { "AutoHide", { "False" } }, { "DisableMouseWheel", { "True" } }, { "Locked", { "True" } },
                { "HelpContext", { "9" } }, { "HelpKeyword", { "'rollen'" } }, { "HelpType", { "htKeyword" } },
                { "Padding", { "2", "Padding.Bottom" } }, { "ShowScrollBars", { "False" } },
                { "ShowSizeGrip", { "True" } }, { "OnPaint", { "Paint" } }, { "OnMouseWheel", { "MouseWheel" } },
                { "StyleLookup", { "'scrollboxstyle'" } } } },
        { "TFMXCustomEdit", { { "Align", "Anchors", "StyleLookup", "TabOrder", "TabStop" } },
            { { "Align", { "Top" } }, { "StyleLookup", { "'editstyle'" } }, { "TabStop", { "False" } } }, "", "",
            rtl::ComponentFactory<TFMXCustomEdit> },
        // The platform's own edit: no form text names it ("TEdit" there is the VCL edit).
        { "fmxedit::TEdit",
            { { "Cursor", "CanFocus", "CanParentFocus", "DisableFocusEffect", "KeyboardType", "ReturnKeyType",
                  "Password", "ReadOnly", "Text", "TextSettings", "ImeMode", "Position", "Width", "Height",
                  "ClipChildren", "ClipParent", "DragMode", "EnableDragHighlight", "Enabled", "Locked", "HitTest",
                  "HelpContext", "HelpKeyword", "HelpType", "Padding", "Opacity", "Margins", "PopupMenu",
                  "RotationAngle", "RotationCenter", "Scale", "TextPrompt", "StyleLookup", "StyledSettings",
                  "TouchTargetExpansion", "Visible", "Caret", "KillFocusByReturn", "CheckSpelling" },
                { "OnChange", "OnChangeTracking", "OnTyping", "OnApplyStyleLookup", "OnDragEnter", "OnDragLeave",
                    "OnDragOver", "OnDragDrop", "OnDragEnd", "OnKeyDown", "OnKeyUp", "OnCanFocus", "OnClick",
                    "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel",
                    "OnMouseEnter", "OnMouseLeave", "OnPainting", "OnPaint", "OnResize" } },
            { { "KeyboardType", { "NumberPad" } }, { "ReturnKeyType", { "Done" } }, { "Password", { "True" } },
                { "TextSettings", { "Trailing", "TextSettings.HorzAlign" } }, { "Width", { "140" } },
                { "Height", { "30" } }, { "Locked", { "True" } }, { "HelpContext", { "4" } },
                { "HelpKeyword", { "'eingabe'" } }, { "HelpType", { "htKeyword" } },
                { "Padding", { "3", "Padding.Left" } }, { "Margins", { "5", "Margins.Top" } },
                { "TextPrompt", { "'Titel des Liedes'" } }, { "StyleLookup", { "'editstyle'" } },
                { "StyledSettings", { "[Size, FontColor]" } }, { "Caret", { "250", "Caret.Interval" } },
                { "KillFocusByReturn", { "True" } }, { "CheckSpelling", { "True" } },
                { "OnChangeTracking", { "Notify" } }, { "OnTyping", { "Notify" } },
                { "OnMouseWheel", { "MouseWheel" } }, { "OnPaint", { "Paint" } } },
            "", "", rtl::ComponentFactory<fmxedit::TEdit> },
        { "TWinListBox", { { "OnItemClicked", "TabStop", "TabOrder" } },
            { { "OnItemClicked", { "ItemClicked" } }, { "TabStop", { "False" } } }, "", "",
            rtl::ComponentFactory<TWinListBox> },
        { "TOSXToolbar", { { "Images", "ItemCount", "AllowCustomizing", "Visible", "SmallSize", "DisplayMode" } },
            { { "Images", { "ImageList1" } }, { "ItemCount", { "0" } }, { "AllowCustomizing", { "True" } },
                { "SmallSize", { "True" } }, { "DisplayMode", { "tdmIconOnly" } } },
            "", "", rtl::ComponentFactory<TOSXToolbar> },
        { "TOSXToolbarItem", { toolbarItemNames },
            toolbarItemValues(), "", "", rtl::ComponentFactory<TOSXToolbarItem> },
        { "TOSXToolbarButton", { toolbarItemNames, { "ButtonStyle", "AllowAllUp" } },
            toolbarItemValues({ { "ButtonStyle", { "bsChecked" } }, { "AllowAllUp", { "True" } } }), "", "",
            rtl::ComponentFactory<TOSXToolbarButton> },
        { "TOSXToolbarGroup", { toolbarItemNames, { "Items" } },
            toolbarItemValues({ { "Items",
                // A list of the group's items: its type information shows it, streams carry
                // nothing of it.
                { "", "", "", checkAs<TOSXToolbarGroup>([](TOSXToolbarGroup& group) {
                     // No lines are written for Items; the check reads the class's type
                     // information instead. A null result from FindProperty fails the first
                     // assertion, the kind must be a class, and reading through the property's
                     // accessor must give the same object as GetItems.
                     const rtl::TPropInfo* items = group.ClassType()->FindProperty(u"Items");
                     ASSERT_NE(items, nullptr);
                     ASSERT_EQ(items->Kind(), rtl::TTypeKind::tkClass);
                     EXPECT_EQ(items->Access().GetObject(&group), group.GetItems());
                 }) } } }),
            "", "", rtl::ComponentFactory<TOSXToolbarGroup> },
        // The base of every control: what it publishes itself.
        { "TVclControl",
            { { "AlignWithMargins", "Margins", "Hint", "ParentCustomHint", "Left", "Top", "Width", "Height",
                "Cursor" } },
            { { "AlignWithMargins", { "True" } }, { "Margins", { "5", "Margins.Left" } },
                { "ParentCustomHint", { "False" } }, { "Left", { "16" } }, { "Top", { "24" } },
                { "Width", { "120" } }, { "Height", { "40" } } },
            "", "", rtl::ComponentFactory<TVclControl> },
        // Persistents, each as a control carries it.
        { "TSizeConstraints", { { "MaxHeight", "MaxWidth", "MinHeight", "MinWidth" } },
            { { "MaxHeight", { "300" } }, { "MaxWidth", { "400" } }, { "MinHeight", { "20" } },
                { "MinWidth", { "40" } } },
            "", "", rtl::ComponentFactory<TPanel>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return dynamic_cast<TVclControl&>(c).GetConstraints(); } },
        { "TMargins", { { "Left", "Top", "Right", "Bottom" } },
            { { "Left", { "5" } }, { "Top", { "6" } }, { "Right", { "0" } }, { "Bottom", { "8" } } }, "", "",
            rtl::ComponentFactory<TPanel>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return dynamic_cast<TVclControl&>(c).GetMargins(); } },
        { "TPadding", { { "Left", "Top", "Right", "Bottom" } },
            { { "Left", { "5" } }, { "Top", { "6" } }, { "Right", { "7" } }, { "Bottom", { "8" } } }, "", "",
            rtl::ComponentFactory<TPanel>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return dynamic_cast<TWinControl&>(c).GetPadding(); } },
        { "TImageMargins", { { "Left", "Top", "Right", "Bottom" } },
            { { "Left", { "1" } }, { "Top", { "2" } }, { "Right", { "3" } }, { "Bottom", { "4" } } }, "", "",
            rtl::ComponentFactory<TButton>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return dynamic_cast<TButton&>(c).GetImageMargins(); } },
        { "TControlScrollBar",
            { { "ButtonSize", "Color", "Increment", "Margin", "ParentColor", "Position", "Range", "Smooth", "Size",
                "Style", "ThumbSize", "Tracking", "Visible" } },
            { { "ButtonSize", { "12" } }, { "Color", { "clRed", "", "    ParentColor = False\n    Color = clRed\n" } },
                { "Increment", { "12" } }, { "Margin", { "2" } }, { "ParentColor", { "False" } },
                { "Position", { "10" } }, { "Smooth", { "True" } }, { "ThumbSize", { "20" } },
                { "Tracking", { "True" } },
                // Setting these has no effect: the text loads and the value stays.
                { "Range", { "0", "", "    Range = 500\n" } }, { "Size", { "0", "", "    Size = 14\n" } },
                { "Style", { "ssRegular", "", "    Style = ssFlat\n" } },
                { "Visible", { "True", "", "    Visible = False\n" } } },
            "", "", rtl::ComponentFactory<TScrollBox>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return dynamic_cast<TScrollBox&>(c).GetVertScrollBar(); } },
        // The object behind a brush or pen handle.
        { "TBrushImpl", { { "Color", "lbHatch", "lbStyle", "Alpha", "Attrs", "PenWidth", "PenStyle" } },
            { { "Color", { "clRed" } }, { "lbHatch", { "2" } }, { "lbStyle", { "2" } }, { "Alpha", { "128" } },
                { "Attrs", { "1024" } }, { "PenWidth", { "3" } }, { "PenStyle", { "1" } } },
            "", "", rtl::ComponentFactory<TBrushHolder>,
            [](rtl::TComponent& c) -> rtl::TPersistent* { return &static_cast<TBrushHolder&>(c).Brush; } },
    };
    // The lists from TSizeConstraints on test a persistent that a component carries. The factory
    // makes the component, a panel, button, scroll box or TBrushHolder, and the last function
    // returns the persistent whose properties the rows set. The factory's class must fit the cast
    // in that function, or a dynamic_cast to a reference throws; for example, TPadding casts the
    // TPanel it makes to TWinControl.
    return lists;
}

}
