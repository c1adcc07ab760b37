// The font dialog over GTK's font chooser, answered through the test responder.
#include "platform/fmx/Forms.h"
#include "tests/native/DialogScript.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "vlmac/Dialogs.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

using namespace vlmac;
using native::TDialogAnswer;
using native::TDialogDescription;
using testsupport::TScopedDialogScript;

namespace {

class FontDialog : public testsupport::ControlsUnitTest {
protected:
    // A dialog whose font is DejaVu Serif, 12, bold italic; each test checks whether that font is
    // replaced or left alone.
    static testsupport::TOwned<TFontDialog> BoldItalic12()
    {
        auto dialog = testsupport::Make<TFontDialog>(nullptr);
        dialog->GetFont()->SetName(u"DejaVu Serif");
        dialog->GetFont()->SetSize(12);
        dialog->GetFont()->SetStyle(TFontStyles { fsBold, fsItalic });
        return dialog;
    }
};

TEST_F(FontDialog, TheChooserStartsOnTheFontAndHandsBackFamilyAndRoundedSize)
{
    auto dialog = BoldItalic12();
    // Options, device and size limits change nothing.
    dialog->SetOptions(0xFFFF);
    dialog->SetDevice(TFontDialogDevice::fdPrinter);
    dialog->SetMinFontSize(20);
    dialog->SetMaxFontSize(30);
    // While the script is in scope, the callback below receives the description of the next native
    // dialog and returns the answer to it.
    TScopedDialogScript script;
    script.Expect([](const TDialogDescription& d) {
        EXPECT_EQ(d.Kind, native::TDialogKind::FontChooser);
        EXPECT_EQ(d.FontFamily, u"DejaVu Serif");
        EXPECT_DOUBLE_EQ(d.FontSize, 12);
        EXPECT_TRUE(d.FontBold);
        EXPECT_TRUE(d.FontItalic);
        native::SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/font-dialog.png");
        // Accepts with a new family and a fractional size; the style is not part of the answer.
        TDialogAnswer answer { native::kResponseAccept };
        answer.FontFamily = u"Liberation Sans";
        answer.FontSize = 13.6;
        return answer;
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFont()->GetName(), u"Liberation Sans");
    // 13.6 is rounded to 14, and the bold italic style is kept from before.
    EXPECT_EQ(dialog->GetFont()->GetSize(), 14);
    EXPECT_EQ(dialog->GetFont()->GetStyle(), (TFontStyles { fsBold, fsItalic }));
}

TEST_F(FontDialog, CancelAndClosingKeepTheFontAndStillAnswerTrue)
{
    // Both a cancel and a closed window are tried; in each case Execute still returns true and the
    // font stays as it was.
    for (int response : { native::kResponseCancel, native::kResponseDeleteEvent }) {
        auto dialog = BoldItalic12();
        TScopedDialogScript script;
        script.ExpectResponse(response);
        // Execute with a null parent handle behaves the same as the call without one.
        EXPECT_TRUE(dialog->Execute(HWND(0)));
        EXPECT_EQ(dialog->GetFont()->GetName(), u"DejaVu Serif");
        EXPECT_EQ(dialog->GetFont()->GetSize(), 12);
        EXPECT_EQ(dialog->GetFont()->GetStyle(), (TFontStyles { fsBold, fsItalic }));
    }
}

}
