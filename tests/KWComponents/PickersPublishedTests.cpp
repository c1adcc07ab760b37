// The colour picker controls read from form texts shaped as Delphi writes them: their
// own values and events, bound to the root's methods, and the same again once written
// back and read.
#include "KWComponents/KWColorDialog.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ExtCtrls.h"
#include "tests/KWComponents/KWUnitsTest.h"
#include "tests/vlmac/FormTextCases.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kwcomponents;
using testsupport::TOwned;

namespace {

// The root the texts are read into: a panel whose published methods the events name.
class TPickersRoot : public vlmac::TPanel {
    RTL_CLASS(TPickersRoot, vlmac::TPanel)
public:
    using vlmac::TPanel::TPanel;
    // The bodies are empty: the tests only check that events read from a text bind to these
    // methods, whose signatures match the events.
    void Notify(rtl::TObject*) { }
    void MouseDown(rtl::TObject*, vlmac::TMouseButton, vlmac::TShiftState, int, int) { }
    void MouseMove(rtl::TObject*, vlmac::TShiftState, int, int) { }
    void ContextPopup(rtl::TObject*, rtl::TPoint, bool&) { }

protected:
    // The factory lets the reader create the root from its class name. Each registered method name
    // is one a text can put after an event's "=".
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TPickersRoot>);
        b.Method(u"Notify", &TPickersRoot::Notify);
        b.Method(u"MouseDown", &TPickersRoot::MouseDown);
        b.Method(u"MouseMove", &TPickersRoot::MouseMove);
        b.Method(u"ContextPopup", &TPickersRoot::ContextPopup);
    }
};

// Registered in SetUp and unregistered in TearDown, so the reader can create each picker by its
// class name.
const rtl::TClass pickerClasses[] = { TColorField::StaticClassType(), TKWColorFieldOldNew::StaticClassType(),
    TKWColorBar::StaticClassType(), TKWTransparencyBar::StaticClassType(), TKWColorPickerRect::StaticClassType(),
    THueSaturationCircle::StaticClassType(), TColorRect::StaticClassType() };

class PickersPublished : public testsupport::KWUnitsTest {
protected:
    void SetUp() override
    {
        KWUnitsTest::SetUp();
        // The text's root object names TPickersRoot, so it must be registered before any read.
        rtl::RegisterClass(TPickersRoot::StaticClassType());
        for (rtl::TClass c : pickerClasses)
            rtl::RegisterClass(c);
    }
    void TearDown() override
    {
        // Unregistered before the units shut down, the reverse of SetUp.
        for (rtl::TClass c : pickerClasses)
            rtl::UnRegisterClass(c);
        KWUnitsTest::TearDown();
    }
};

std::string formText(const std::string& body)
{
    // The body holds only child objects; the final "end" closes the root object.
    return "object Root: TPickersRoot\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n" + body + "end\n";
}

TOwned<TPickersRoot> read(const std::string& body)
{
    return testsupport::RootAs<TPickersRoot>(testsupport::ReadTextForm(formText(body)));
}

template <class T>
T& child(TPickersRoot& root, const char16_t* name)
{
    return testsupport::Child<T>(root, name);
}

template <class E>
bool boundTo(const E& event, TPickersRoot& root)
{
    // True when the event's method belongs to this root.
    return testsupport::BoundTo(event.Method(), root);
}

using TFormCase = testsupport::TFormTextCase<TPickersRoot>;

const std::vector<TFormCase>& formCases()
{
    // Each case holds a name, a body and a check, which runs on the root read from formText(body).
    static const std::vector<TFormCase> cases = {
        { "swatches: colour, alpha, default colour, dragging, cursor, state and events",
            R"(  object ColorField1: TColorField
    Left = 8
    Top = 8
    Width = 49
    Height = 33
    Anchors = [akLeft, akBottom]
    Color = clTeal
    Alpha = 128
    DefaultColor = clYellow
    OnClick = Notify
    OnMouseDown = MouseDown
    OnMouseUp = MouseDown
    OnMouseMove = MouseMove
    OnChange = Notify
    OnColorDropped = Notify
    OnContextPopup = ContextPopup
    AcceptColorDrag = False
    Enabled = False
    Cursor = crCross
  end
  object NewOld: TKWColorFieldOldNew
    Left = 64
    Top = 8
    Width = 49
    Height = 66
    Color = clNone
    DefaultColor = clNone
    AcceptColorDrag = True
    Visible = False
    OldColor = clMaroon
    OldAlpha = 64
  end
)",
            [](TPickersRoot& root) {
                auto& field = child<TColorField>(root, u"ColorField1");
                EXPECT_EQ(field.GetAnchors(), fmx::akLeft | fmx::akBottom);
                // TColor keeps blue, green and red from high byte to low, so clTeal is 0x808000
                // and clYellow is 0x00FFFF.
                EXPECT_EQ(field.GetColor(), vlmac::TColor(0x808000));
                EXPECT_EQ(field.GetAlpha(), 128);
                EXPECT_EQ(field.GetDefaultColor(), vlmac::TColor(0x00FFFF));
                EXPECT_FALSE(field.GetAcceptColorDrag());
                EXPECT_FALSE(field.GetEnabled());
                EXPECT_EQ(field.GetCursor(), fmx::crCross);
                EXPECT_TRUE(boundTo(field.GetOnClick(), root));
                EXPECT_TRUE(boundTo(field.GetOnMouseDown(), root));
                // OnMouseUp shares the MouseDown handler, whose signature fits both events.
                EXPECT_TRUE(boundTo(field.GetOnMouseUp(), root));
                EXPECT_TRUE(boundTo(field.GetOnMouseMove(), root));
                EXPECT_TRUE(boundTo(field.GetOnContextPopup(), root));
                EXPECT_TRUE(boundTo(field.OnChange, root));
                EXPECT_TRUE(boundTo(field.OnColorDropped, root));
                auto& oldNew = child<TKWColorFieldOldNew>(root, u"NewOld");
                EXPECT_EQ(oldNew.GetColor(), vlmac::clNone);
                // The text gives NewOld no Cursor line, so it keeps the hand cursor.
                EXPECT_EQ(oldNew.GetCursor(), fmx::crHandPoint);
                EXPECT_FALSE(oldNew.GetVisible());
                // clMaroon is red 0x80 alone, in the low byte.
                EXPECT_EQ(oldNew.GetOldColor(), vlmac::TColor(0x000080));
                EXPECT_EQ(oldNew.GetOldAlpha(), 64);
            } },
        { "bars: mode, components, value, colour and alpha",
            R"(  object SatBar: TKWColorBar
    Left = 8
    Top = 80
    Width = 38
    Height = 266
    Mode = 'S'
    OnChange = Notify
    Hue = 0.500000000000000000
    Brightness = 0.250000000000000000
    Saturation = 0.750000000000000000
    Red = 10
    Green = 20
    Blue = 30
    Value = 100
  end
  object AlphaBar: TKWTransparencyBar
    Left = 56
    Top = 80
    Width = 38
    Height = 266
    Mode = 'H'
    Hue = 0.000000000000000000
    Brightness = 0.000000000000000000
    Saturation = 0.000000000000000000
    Red = 0
    Green = 0
    Blue = 0
    Visible = False
    Color = clBlue
    Alpha = 200
  end
)",
            [](TPickersRoot& root) {
                auto& bar = child<TKWColorBar>(root, u"SatBar");
                EXPECT_EQ(bar.GetMode(), u'S');
                // The text writes floats with 18 decimals, so they are compared as floats, not bit
                // for bit.
                EXPECT_FLOAT_EQ(bar.GetHue(), 0.5f);
                EXPECT_FLOAT_EQ(bar.GetBrightness(), 0.25f);
                EXPECT_FLOAT_EQ(bar.GetSaturation(), 0.75f);
                EXPECT_EQ(bar.GetRed(), 10);
                EXPECT_EQ(bar.GetGreen(), 20);
                EXPECT_EQ(bar.GetBlue(), 30);
                // Value is the last line of SatBar's text, and the test expects it as written,
                // 100.
                EXPECT_EQ(bar.GetValue(), 100);
                EXPECT_TRUE(boundTo(bar.OnChange, root));
                auto& alpha = child<TKWTransparencyBar>(root, u"AlphaBar");
                EXPECT_EQ(alpha.GetMode(), u'H');
                EXPECT_FALSE(alpha.GetVisible());
                // clBlue in TColor's byte order is 0xFF0000.
                EXPECT_EQ(alpha.GetColor(), vlmac::TColor(0xFF0000));
                EXPECT_EQ(alpha.GetAlpha(), 200);
                // The text gives AlphaBar no Value line; the expected 55 equals 255 minus its
                // Alpha of 200.
                EXPECT_EQ(alpha.GetValue(), 55);
            } },
        { "square, hue disc and ring of hues",
            R"(  object Square: TKWColorPickerRect
    Left = 100
    Top = 80
    Width = 257
    Height = 257
    Mode = 'G'
    BaseValue = 40
    OnChange = Notify
  end
  object Disc: THueSaturationCircle
    Left = 360
    Top = 80
    Width = 50
    Height = 50
    ValueLevel = 0.500000000000000000
    OnChange = Notify
    OnClick = Notify
  end
  object Ring: TColorRect
    Left = 360
    Top = 140
    Width = 228
    Height = 164
    Color = clRed
    OnChange = Notify
  end
)",
            [](TPickersRoot& root) {
                auto& square = child<TKWColorPickerRect>(root, u"Square");
                EXPECT_EQ(square.GetMode(), u'G');
                EXPECT_EQ(square.GetBaseValue(), 40);
                EXPECT_TRUE(boundTo(square.OnChange, root));
                auto& disc = child<THueSaturationCircle>(root, u"Disc");
                EXPECT_FLOAT_EQ(disc.GetValueLevel(), 0.5f);
                EXPECT_TRUE(boundTo(disc.OnChange, root));
                EXPECT_TRUE(boundTo(disc.GetOnClick(), root));
                auto& ring = child<TColorRect>(root, u"Ring");
                EXPECT_EQ(ring.GetColor(), vlmac::TColor(0x0000FF));
                // The ring's field 1 shows the ring's colour, clRed, as 0x0000FF.
                EXPECT_EQ(ring.Field(1)->GetColor(), vlmac::TColor(0x0000FF));
                EXPECT_TRUE(boundTo(ring.OnChange, root));
                EXPECT_EQ(ring.ComponentCount(), 12) << "the swatches are the ring's own, not read";
            } },
    };
    return cases;
}

}

TEST_F(PickersPublished, FormTextsReadIntoThePickersAndKeepTheirValuesWrittenBack)
{
    // formText wraps each body the same way here as when the cases are read.
    testsupport::CheckFormTextCases(formCases(), formText);
}

TEST_F(PickersPublished, TheDiscsColourIsReadOnly)
{
    TOwned<TPickersRoot> root = read(R"(  object Disc: THueSaturationCircle
    Left = 8
    Top = 8
    Width = 50
    Height = 50
    Color = clRed
    ValueLevel = 1.000000000000000000
  end
)");
    auto& disc = child<THueSaturationCircle>(*root, u"Disc");
    // The text sets clRed, but the disc still reports 0.
    EXPECT_EQ(disc.GetColor(), 0) << "a colour only a pick sets";
    const rtl::TPropInfo* color = THueSaturationCircle::StaticClassType()->FindProperty(u"Color");
    ASSERT_NE(color, nullptr);
    // Because the disc's colour is not stored, writing the disc back leaves the Color line out.
    EXPECT_FALSE(color->IsStored(&disc));
}

TEST_F(PickersPublished, EachClassPublishesItsList)
{
    struct TList {
        rtl::TClass Class;
        std::vector<const char16_t*> Names;
    };
    const TList lists[] = {
        { TColorField::StaticClassType(),
            { u"Anchors", u"OnContextPopup", u"PopupMenu", u"Color", u"Alpha", u"DefaultColor", u"OnClick",
                u"OnMouseDown", u"OnMouseUp", u"OnMouseMove", u"OnChange", u"OnColorDropped", u"AcceptColorDrag",
                u"Visible", u"Enabled", u"Cursor" } },
        { TKWColorFieldOldNew::StaticClassType(), { u"Color", u"Alpha", u"OldColor", u"OldAlpha" } },
        { TKWColorBar::StaticClassType(),
            { u"Mode", u"OnChange", u"Hue", u"Brightness", u"Saturation", u"Red", u"Green", u"Blue", u"Visible",
                u"Value" } },
        { TKWTransparencyBar::StaticClassType(),
            { u"Mode", u"OnChange", u"Hue", u"Brightness", u"Saturation", u"Red", u"Green", u"Blue", u"Visible",
                u"Color", u"Alpha" } },
        { TKWColorPickerRect::StaticClassType(), { u"Mode", u"BaseValue", u"OnChange" } },
        { THueSaturationCircle::StaticClassType(), { u"Color", u"ValueLevel", u"OnChange", u"OnClick" } },
        { TColorRect::StaticClassType(), { u"Color", u"OnChange" } },
    };
    for (const TList& list : lists) {
        // The trace names the class, so a missing name can be traced to its class.
        SCOPED_TRACE(rtl::ToUtf8(list.Class->Name()));
        for (const char16_t* name : list.Names)
            EXPECT_NE(list.Class->FindProperty(name), nullptr) << rtl::ToUtf8(name);
    }
    // A swatch made in code has the hand cursor it publishes as its default.
    auto field = testsupport::Make<TColorField>(nullptr);
    EXPECT_EQ(field->GetCursor(), fmx::crHandPoint);
    // The transparency bar publishes Alpha, but the colour bar must not.
    EXPECT_EQ(TKWColorBar::StaticClassType()->FindProperty(u"Alpha"), nullptr);
}

// Every declared default of the pickers and the dialog is a new object's value, so a value
// a form stores comes back.
TEST_F(PickersPublished, EveryDeclaredDefaultIsANewObjectsValue)
{
    // The same lists as the previous test, as names, plus the colour dialog, which that test does
    // not cover.
    const std::vector<testsupport::TPublishedList> lists = {
        { "TColorField",
            { { "Anchors", "OnContextPopup", "PopupMenu", "Color", "Alpha", "DefaultColor", "OnClick", "OnMouseDown",
                "OnMouseUp", "OnMouseMove", "OnChange", "OnColorDropped", "AcceptColorDrag", "Visible", "Enabled",
                "Cursor" } } },
        { "TKWColorFieldOldNew", { { "Color", "Alpha", "OldColor", "OldAlpha" } } },
        { "TKWColorBar",
            { { "Mode", "OnChange", "Hue", "Brightness", "Saturation", "Red", "Green", "Blue", "Visible", "Value" } } },
        { "TKWTransparencyBar",
            { { "Mode", "OnChange", "Hue", "Brightness", "Saturation", "Red", "Green", "Blue", "Visible", "Color",
                "Alpha" } } },
        { "TKWColorPickerRect", { { "Mode", "BaseValue", "OnChange" } } },
        { "THueSaturationCircle", { { "Color", "ValueLevel", "OnChange", "OnClick" } } },
        { "TColorRect", { { "Color", "OnChange" } } },
        { "TKWColorDialog", { { "EnableAlpha", "Color", "Caption", "Alpha" } } },
    };
    testsupport::CheckDeclaredDefaults(lists, {});
}

TEST_F(PickersPublished, TheColourDialogIsReadByItsClassNameWithItsValues)
{
    // The unit's start-up registers the dialog: no registration of the test's own.
    const std::vector<testsupport::TPublishedList> lists = {
        { "TKWColorDialog", { { "EnableAlpha", "Color", "Caption", "Alpha" } },
            { { "EnableAlpha", { "True" } }, { "Color", { "clTeal" } },
                { "Caption", { "'Farbe f'#252'r Akkorde'" } }, { "Alpha", { "128" } } } },
    };
    // Each listed value is read on its own under the class name and written back, with no sibling
    // objects around it.
    testsupport::CheckPublishedLists(lists, {}, "", formText);

    // A dialog as a form holds it beside its controls, with the values it was read with.
    TOwned<TPickersRoot> root = read(R"(  object ColorDialog1: TKWColorDialog
    EnableAlpha = True
    Color = $00336699
    Caption = 'Hintergrund'
    Left = 16
    Top = 8
  end
)");
    auto& dialog = child<TKWColorDialog>(*root, u"ColorDialog1");
    EXPECT_TRUE(dialog.GetEnableAlpha());
    // The text's $00336699 is read as TColor 0x336699.
    EXPECT_EQ(dialog.GetColor(), TColor(0x336699));
    EXPECT_EQ(dialog.GetCaption(), u"Hintergrund");
    // The text has no Alpha line, so the dialog keeps 255.
    EXPECT_EQ(dialog.GetAlpha(), 255);
}
