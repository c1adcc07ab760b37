// A form resource holding the memo, combo box and static text with their VCL values loads
// into the controls it describes.
#include "vlmac/MacOS/Forms.h"
#include "vlmac/StdCtrls.h"
#include "tests/fmx/PlatformTest.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

class TStandardControlsForm : public TForm {
    RTL_CLASS(TStandardControlsForm, TForm)
public:
    using TForm::TForm;
    TMemo* Memo1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TStaticText* StaticText1 = nullptr;

protected:
    static void Publish(rtl::TClassBuilder& builder)
    {
        builder.Field(u"Memo1", &TStandardControlsForm::Memo1);
        builder.Field(u"ComboBox1", &TStandardControlsForm::ComboBox1);
        builder.Field(u"StaticText1", &TStandardControlsForm::StaticText1);
    }
};

class StandardControlsForm : public testsupport::PlatformTest { };

}

TEST_F(StandardControlsForm, LoadsEveryClassWithItsValues)
{
    auto form = testsupport::Make<TStandardControlsForm>(nullptr);
    ASSERT_TRUE(form->Memo1 && form->ComboBox1 && form->StaticText1);

    EXPECT_EQ(form->Memo1->GetLines()->Count(), 2);
    EXPECT_EQ(form->Memo1->GetLines()->Get(1), u"How sweet the sound");
    EXPECT_EQ(form->Memo1->GetScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(form->Memo1->GetWidth(), 200);

    EXPECT_EQ(form->ComboBox1->GetCount(), 3);
    EXPECT_EQ(form->ComboBox1->GetItemIndex(), 2);
    EXPECT_EQ(form->ComboBox1->GetText(), u"OpenLyrics");
    EXPECT_EQ(form->ComboBox1->GetStyle(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(form->ComboBox1->GetDropDownCount(), 12);

    EXPECT_EQ(form->StaticText1->GetText(), u"&Liedtitel");
    EXPECT_EQ(form->StaticText1->GetFocusControl(), form->Memo1);
    EXPECT_GT(form->StaticText1->GetWidth(), 4) << "fitted to its caption after loading";
}
