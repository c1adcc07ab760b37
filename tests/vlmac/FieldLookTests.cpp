// The input fields (edit, memo, combo box, list box) draw one look: a white field in a
// one-pixel border, in the focus colour while the field has the focus.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/ListBox.h"
#include "platform/fmx/Objects.h"
#include "vlmac/StdCtrls.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vlmac;

namespace {

class FieldLook : public testsupport::ControlsUnitTest { };

// Formats a colour as hex text, so a failed comparison prints a readable colour value.
std::string hex(fmx::TAlphaColor c)
{
    std::ostringstream out;
    out << std::hex << c;
    return out.str();
}

}

TEST_F(FieldLook, EditMemoComboBoxAndListShareTheFieldFrame)
{
    auto form = ShowTestForm(100, 100, 420, 130);
    Add<TEdit>(*form, 10, 10, 120, 22);
    Add<TComboBox>(*form, 10, 50, 120, 22);
    auto* memo = Add<TMemo>(*form, 150, 10, 120, 80);
    // A plain fmx list box with no owner, placed on the form directly; it is freed explicitly at
    // the end of the test.
    auto* list = rtl::New<fmx::TListBox>(nullptr);
    list->SetParent(form.get());
    list->PlatformSetBounds(290, 10, 110, 80);
    // Only the memo has the focus, so it alone should show the focus colour and the other fields
    // the plain border colour.
    memo->SetFocus();
    ASSERT_TRUE(memo->Control()->IsFocused());
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/fields.png"));

    struct Case {
        const char* name;
        int x, y, w, h;
        fmx::TAlphaColor border;
    };
    const Case cases[] = {
        { "edit", 10, 10, 120, 22, fmx::kFieldBorderColor },
        { "combo box", 10, 50, 120, 22, fmx::kFieldBorderColor },
        { "focused memo", 150, 10, 120, 80, fmx::kFieldFocusColor },
        { "list box", 290, 10, 110, 80, fmx::kFieldBorderColor },
    };
    for (const Case& c : cases) {
        // Each field is probed at the middle of each edge, at one point just inside its
        // bottom-left corner, and one pixel left of its bounds, which must not be border-coloured
        // because the frame lies within the field.
        const int middleY = c.y + c.h / 2, middleX = c.x + c.w / 2;
        EXPECT_EQ(hex(shot->GetPixel(c.x, middleY)), hex(c.border)) << c.name << ": left edge";
        EXPECT_EQ(hex(shot->GetPixel(c.x + c.w - 1, c.y + 3)), hex(c.border)) << c.name << ": right edge";
        EXPECT_EQ(hex(shot->GetPixel(middleX, c.y)), hex(c.border)) << c.name << ": top edge";
        EXPECT_EQ(hex(shot->GetPixel(middleX, c.y + c.h - 1)), hex(c.border)) << c.name << ": bottom edge";
        EXPECT_EQ(hex(shot->GetPixel(c.x + 2, c.y + c.h - 3)), hex(fmx::TAlphaColors::White)) << c.name << ": inside";
        EXPECT_NE(hex(shot->GetPixel(c.x - 1, middleY)), hex(c.border)) << c.name << ": the border lies inside";
    }
    rtl::Free(list);
}
