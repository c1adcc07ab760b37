// An ordinary dialog as Delphi writes its form file (fonts with character set and style,
// panels with bevels, labels naming their controls, a password edit, check and radio
// buttons, a list box, OK and Cancel, tab orders stored out of creation order) loads,
// shows and walks its tab order under real Tab keys.
#include "platform/fmx/Bitmap.h"
#include "platform/native/Window.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;

namespace {

class TPasswordDlg : public TForm {
    RTL_CLASS(TPasswordDlg, TForm)
public:
    using TForm::TForm;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* UserEdit = nullptr;
    TEdit* PasswordEdit = nullptr;
    TCheckBox* RememberBox = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* LocalRadio = nullptr;
    TRadioButton* NetRadio = nullptr;
    TListBox* ChurchList = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;

protected:
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TPasswordDlg>);
        b.Field(u"Panel1", &TPasswordDlg::Panel1);
        b.Field(u"Label1", &TPasswordDlg::Label1);
        b.Field(u"Label2", &TPasswordDlg::Label2);
        b.Field(u"UserEdit", &TPasswordDlg::UserEdit);
        b.Field(u"PasswordEdit", &TPasswordDlg::PasswordEdit);
        b.Field(u"RememberBox", &TPasswordDlg::RememberBox);
        b.Field(u"GroupBox1", &TPasswordDlg::GroupBox1);
        b.Field(u"LocalRadio", &TPasswordDlg::LocalRadio);
        b.Field(u"NetRadio", &TPasswordDlg::NetRadio);
        b.Field(u"ChurchList", &TPasswordDlg::ChurchList);
        b.Field(u"OKBtn", &TPasswordDlg::OKBtn);
        b.Field(u"CancelBtn", &TPasswordDlg::CancelBtn);
    }
};

class PasswordDlg : public testsupport::PlatformTest { };

// What the dialog's form file says, checked on a loaded dialog.
void expectStoredValues(TPasswordDlg& dlg, int textHeight = 13)
{
    ASSERT_TRUE(dlg.Panel1 && dlg.Label1 && dlg.Label2 && dlg.UserEdit && dlg.PasswordEdit && dlg.RememberBox
        && dlg.GroupBox1 && dlg.LocalRadio && dlg.NetRadio && dlg.ChurchList && dlg.OKBtn && dlg.CancelBtn);
    EXPECT_EQ(dlg.GetFont()->GetCharset(), 1);
    EXPECT_EQ(dlg.GetFont()->GetName(), u"Tahoma");
    EXPECT_EQ(dlg.GetFont()->GetStyle(), TFontStyles());
    EXPECT_EQ(dlg.GetTextHeight(), textHeight);
    EXPECT_EQ(dlg.GetBorderIcons(), fmx::biSystemMenu);
    EXPECT_EQ(dlg.Panel1->GetBevelInner(), TBevelCut::bvRaised);
    EXPECT_EQ(dlg.Panel1->GetBevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(dlg.Panel1->GetColor(), clBtnFace);
    EXPECT_EQ(dlg.Label1->GetFocusControl(), dlg.UserEdit);
    EXPECT_EQ(dlg.Label1->GetAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(dlg.Label1->GetLayout(), TTextLayout::tlCenter);
    EXPECT_FALSE(dlg.Label2->GetParentFont());
    EXPECT_EQ(dlg.Label2->GetFont()->GetStyle(), TFontStyles { fsBold });
    EXPECT_EQ(dlg.Label2->GetFont()->GetColor(), TColor(0x800000));
    EXPECT_EQ(dlg.PasswordEdit->GetPasswordChar(), u'*');
    EXPECT_EQ(dlg.UserEdit->GetText(), u"kantor");
    EXPECT_TRUE(dlg.RememberBox->GetChecked());
    EXPECT_TRUE(dlg.LocalRadio->GetChecked());
    EXPECT_FALSE(dlg.NetRadio->GetChecked());
    ASSERT_EQ(dlg.ChurchList->GetItems()->Count(), 3);
    EXPECT_EQ(dlg.ChurchList->GetItems()->Get(0), u"Gemeinde S\u00FCd");
    EXPECT_TRUE(dlg.OKBtn->GetDefault());
    EXPECT_EQ(dlg.OKBtn->GetModalResult(), 1);
    EXPECT_TRUE(dlg.CancelBtn->GetCancel());
    EXPECT_EQ(dlg.CancelBtn->GetModalResult(), 2);
    // Stored out of creation order, on the form and inside the panel.
    EXPECT_EQ(dlg.UserEdit->GetTabOrder(), 0);
    EXPECT_EQ(dlg.PasswordEdit->GetTabOrder(), 1);
    EXPECT_EQ(dlg.OKBtn->GetTabOrder(), 1);
    EXPECT_EQ(dlg.CancelBtn->GetTabOrder(), 2);
}

}

// How many pixels of the rectangle are darker than mid-grey: text drawn there.
int darkPixels(fmx::TBitmap& shot, const rtl::TRect& r)
{
    int dark = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const uint32_t c = shot.GetPixel(x, y);
            if (((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) < 3 * 0x80)
                ++dark;
        }
    return dark;
}

TEST_F(PasswordDlg, LoadsShowsAndWalksItsTabOrder)
{
    rtl::RegisterClass(TPasswordDlg::StaticClassType());
    auto dlg = Make<TPasswordDlg>(nullptr);
    expectStoredValues(*dlg);

    dlg->Show();
    dlg->UserEdit->SetFocus();
    ASSERT_TRUE(dlg->UserEdit->Focused());
    auto* window = static_cast<GtkWidget*>(dlg->fmx::TCommonCustomForm::GetHandle()->Wnd().GtkHandle());
    // The panel's stored order (PasswordEdit was created first), into the group box and out
    // of it, then the form's own order (OK before Cancel, though created after it), and round.
    // The list box keeps its focus in its list window.
    const std::vector<std::pair<TWinControl*, fmx::TControl*>> expected = {
        { dlg->PasswordEdit, dlg->PasswordEdit }, { dlg->RememberBox, dlg->RememberBox },
        { dlg->LocalRadio, dlg->LocalRadio }, { dlg->ChurchList, dlg->ChurchList->WinListBox() },
        { dlg->OKBtn, dlg->OKBtn }, { dlg->CancelBtn, dlg->CancelBtn }, { dlg->UserEdit, dlg->UserEdit } };
    for (const auto& [next, holder] : expected) {
        testsupport::PressGtkKey(window, GDK_KEY_Tab);
        EXPECT_EQ(dlg->GetFocused(), holder) << rtl::ToUtf8(next->GetName()) << " after Tab";
    }
    auto shot = dlg->MakeScreenshot();
    ASSERT_NE(shot.get(), nullptr);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/password-dialog.png"));
    // Both labels show their captions, right-aligned and centred in their own height.
    for (TLabel* label : { dlg->Label1, dlg->Label2 }) {
        SCOPED_TRACE(rtl::ToUtf8(label->GetName()));
        const int x = dlg->Panel1->GetLeft() + label->GetLeft(), y = dlg->Panel1->GetTop() + label->GetTop();
        const rtl::TRect box(x, y, x + label->GetWidth(), y + label->GetHeight());
        EXPECT_GT(darkPixels(*shot, box), 20) << "no caption drawn";
        const int edge = box.Right + 1;
        EXPECT_GT(darkPixels(*shot, rtl::TRect(edge - 8, box.Top, edge - 1, box.Bottom)), 0) << "not right-aligned";
    }
    dlg->Hide();
}

TEST_F(PasswordDlg, WrittenBackAndReadAgainKeepsItsValues)
{
    rtl::RegisterClass(TPasswordDlg::StaticClassType());
    auto dlg = Make<TPasswordDlg>(nullptr);
    rtl::TMemoryStream stream;
    {
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(dlg.get());
    }
    stream.SetPosition(0);
    auto again = Make<TPasswordDlg>(nullptr, fmx::TCreateNew {});
    rtl::TReader reader(stream);
    reader.ReadRootComponent(again.get());
    // The text height written is the one the form's font measures here.
    EXPECT_GT(again->GetTextHeight(), 0);
    expectStoredValues(*again, again->GetTextHeight());
}
