// A form resource holding one of each shape, bar and splitter class, with the values the
// VCL interface writes for them.
#include "vlmac/ComCtrls.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Forms.h"
#include "tests/fmx/PlatformTest.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::Make;

namespace {

// A form whose published fields are filled from its resource during construction; the test reads
// them right after Make. The field names must match the component names in the resource.
class TCommonControlsForm : public TForm {
    RTL_CLASS(TCommonControlsForm, TForm)
public:
    using TForm::TForm;
    TToolBar* ToolBar1 = nullptr;
    TPanel* Liste = nullptr;
    TShape* Kreis = nullptr;
    TBevel* Rahmen = nullptr;
    TSplitter* Trenner = nullptr;
    TImage* Vorschau = nullptr;
    TPaintBox* Zeichenflaeche = nullptr;
    TProgressBar* Fortschritt = nullptr;
    TStatusBar* Statusleiste = nullptr;
    TPageControl* Seiten = nullptr;
    TTabSheet* Lieder = nullptr;
    TTabSheet* Noten = nullptr;
    TBevel* Trennlinie = nullptr;

protected:
    // Maps each resource component name to the member that receives the created component. A
    // component without an entry here leaves its field null, which the test's ASSERT_NE checks
    // catch before dereferencing.
    static void Publish(rtl::TClassBuilder& builder)
    {
        builder.Field(u"ToolBar1", &TCommonControlsForm::ToolBar1);
        builder.Field(u"Liste", &TCommonControlsForm::Liste);
        builder.Field(u"Kreis", &TCommonControlsForm::Kreis);
        builder.Field(u"Rahmen", &TCommonControlsForm::Rahmen);
        builder.Field(u"Trenner", &TCommonControlsForm::Trenner);
        builder.Field(u"Vorschau", &TCommonControlsForm::Vorschau);
        builder.Field(u"Zeichenflaeche", &TCommonControlsForm::Zeichenflaeche);
        builder.Field(u"Fortschritt", &TCommonControlsForm::Fortschritt);
        builder.Field(u"Statusleiste", &TCommonControlsForm::Statusleiste);
        builder.Field(u"Seiten", &TCommonControlsForm::Seiten);
        builder.Field(u"Lieder", &TCommonControlsForm::Lieder);
        builder.Field(u"Noten", &TCommonControlsForm::Noten);
        builder.Field(u"Trennlinie", &TCommonControlsForm::Trennlinie);
    }
};

// Adds nothing: the base fixture supplies the display, the application and the recorded
// exceptions.
class CommonControlsForm : public testsupport::PlatformTest { };

TEST_F(CommonControlsForm, LoadsEveryClassWithItsValues)
{
    // The form is never shown; construction alone must load every component and value.
    auto form = Make<TCommonControlsForm>(nullptr);
    ASSERT_NE(form->ToolBar1, nullptr);
    EXPECT_EQ(form->ToolBar1->GetEdgeBorders(), ebTop | ebBottom);
    EXPECT_EQ(form->ToolBar1->GetEdgeInner(), TEdgeStyle::esNone);
    ASSERT_NE(form->Kreis, nullptr);
    EXPECT_EQ(form->Kreis->GetShape(), TShapeType::stCircle);
    EXPECT_EQ(form->Kreis->GetPen()->GetWidth(), 3);
    EXPECT_EQ(form->Kreis->GetPen()->GetColor(), TColor(0x800000));
    // Kreis must be created inside Liste, not directly on the form.
    EXPECT_EQ(form->Kreis->GetParent(), form->Liste);
    ASSERT_NE(form->Rahmen, nullptr);
    EXPECT_EQ(form->Rahmen->GetShape(), TBevelShape::bsFrame);
    EXPECT_EQ(form->Rahmen->GetStyle(), TBevelStyle::bsRaised);
    ASSERT_NE(form->Trenner, nullptr);
    EXPECT_EQ(form->Trenner->GetMinSize(), 40);
    // The splitter's FindControl must resolve to Liste.
    EXPECT_EQ(form->Trenner->FindControl(), form->Liste);
    ASSERT_NE(form->Vorschau, nullptr);
    EXPECT_TRUE(form->Vorschau->GetCenter());
    EXPECT_TRUE(form->Vorschau->GetProportional());
    ASSERT_NE(form->Zeichenflaeche, nullptr);
    EXPECT_EQ(form->Zeichenflaeche->GetColor(), TColor(0xF0FBFF));
    ASSERT_NE(form->Fortschritt, nullptr);
    EXPECT_EQ(form->Fortschritt->GetMax(), 200);
    EXPECT_EQ(form->Fortschritt->GetPosition(), 50);
    EXPECT_EQ(form->Fortschritt->GetStep(), 5);
    ASSERT_NE(form->Statusleiste, nullptr);
    EXPECT_EQ(form->Statusleiste->GetPanels()->Count(), 2);
    EXPECT_FALSE(form->Statusleiste->GetSizeGrip());
    // The design size read from the resource is kept as given, not recomputed from the bounds.
    EXPECT_EQ(form->Liste->GetDesignSize(), (rtl::TPoint { 150, 249 }));

    ASSERT_NE(form->Seiten, nullptr);
    ASSERT_NE(form->Lieder, nullptr);
    ASSERT_NE(form->Noten, nullptr);
    EXPECT_EQ(form->Seiten->PageCount(), 2);
    // The active page and both tabs' selected flags must agree: Noten is selected and Lieder is
    // not.
    EXPECT_EQ(form->Seiten->GetActivePage(), form->Noten);
    EXPECT_TRUE(form->Noten->GetIsSelected());
    EXPECT_FALSE(form->Lieder->GetIsSelected());
    EXPECT_EQ(form->Lieder->GetText(), u"Lieder");
    EXPECT_EQ(form->Noten->GetImageIndex(), 1);
    EXPECT_EQ(form->Lieder->ExplicitBounds(), (rtl::TRect { 4, 24, 136, 96 }));
    EXPECT_EQ(form->Lieder->DesignSize(), (rtl::TPoint { 132, 72 }));
    // The icon is read at scale 1.0 and must be 8 pixels wide, with known pixels at (0,0) and
    // (3,3).
    const fmx::TBitmap* icon = form->Lieder->CustomIcon().BitmapOfScale(1.0f);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 8);
    EXPECT_EQ(icon->GetPixel(0, 0), 0xFF2060C0u);
    EXPECT_EQ(icon->GetPixel(3, 3), 0xFFFFFFFFu);
    ASSERT_NE(form->Trennlinie, nullptr);
    // Controls placed on a tab sheet end up under its Content, not under the sheet itself.
    EXPECT_EQ(form->Trennlinie->GetParent(), form->Lieder->Content());
}

}
