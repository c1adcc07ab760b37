// ChooseColor over a registered colour chooser, and the colour dialog component's custom
// colours.
#include "platform/rtl/SysUtils.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/CommDlg.h"
#include "vlmac/Dialogs.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// A chooser that records the colour it was shown and answers as told.
class TTestChooser : public IColorChooser {
public:
    // Accept decides both the return value and whether Color is overwritten with Answer, so a
    // refused run leaves the caller's value exactly as it was passed in.
    bool Accept = true;
    TColor Answer = 0;
    // Shown records the value handed in on every call, accepted or refused, so a test can count
    // the runs and check what each one was shown.
    std::vector<TColor> Shown;
    bool ChooseColor(TColor& Color) override
    {
        Shown.push_back(Color);
        if (Accept)
            Color = Answer;
        return Accept;
    }
};

class ColorDialog : public ::testing::Test {
protected:
    // SetUp registers this fixture's chooser and keeps whatever was registered before, and
    // TearDown puts that back, so a test that unregisters the chooser part-way still leaves the
    // global registration as it found it.
    void SetUp() override { FPrevious = SetColorChooser(&Chooser); }
    void TearDown() override { SetColorChooser(FPrevious); }
    TTestChooser Chooser;

private:
    IColorChooser* FPrevious = nullptr;
};

TEST_F(ColorDialog, ChooseColorRunsTheRegisteredChooser)
{
    // All sixteen slots get one sentinel value, so the later check on slot 15 shows whether a
    // cancelled run wrote into the custom colours.
    COLORREF custom[16];
    for (COLORREF& c : custom)
        c = 0x123456;
    TChooseColor cc;
    cc.rgbResult = 0x00FF8000;
    cc.lpCustColors = custom;
    // With CC_RGBINIT the chooser is expected to be shown rgbResult's 0x00FF8000 as the starting
    // colour, which Shown[0] checks below.
    cc.Flags = CC_RGBINIT;
    Chooser.Answer = 0x000080;
    EXPECT_EQ(ChooseColor(cc), TRUE);
    EXPECT_EQ(cc.rgbResult, 0x000080u);
    ASSERT_EQ(Chooser.Shown.size(), 1u);
    EXPECT_EQ(Chooser.Shown[0], 0x00FF8000);
    // Cancel: the record stays as it was; the custom colours are never touched.
    Chooser.Accept = false;
    // The refused second run returns FALSE, and rgbResult keeps the 0x000080 written by the
    // accepted first run.
    EXPECT_EQ(ChooseColor(cc), FALSE);
    EXPECT_EQ(cc.rgbResult, 0x000080u);
    EXPECT_EQ(custom[15], 0x123456u);

    // Without a chooser there is no silent false.
    SetColorChooser(nullptr);
    // The call must raise EVLMACNotImplemented with a message naming ChooseColor; reaching FAIL
    // means it returned instead.
    try {
        ChooseColor(cc);
        FAIL() << "ChooseColor without a chooser returned";
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_NE(e.Message().find(u"ChooseColor"), rtl::String::npos);
    }
    SetColorChooser(&Chooser);
}

TEST_F(ColorDialog, CustomColorLines)
{
    // Each case gives the CustomColors lines before Execute and the full list expected after an
    // accepted run.
    const struct {
        const char* Name;
        std::vector<rtl::String> Lines;
        std::vector<rtl::String> Expected;   // after OK, in the list's order
    } cases[] = {
        { "an empty list gives sixteen absent colours", {},
            { u"ColorA=FFFFFFFF", u"ColorB=FFFFFFFF", u"ColorC=FFFFFFFF", u"ColorD=FFFFFFFF", u"ColorE=FFFFFFFF",
                u"ColorF=FFFFFFFF", u"ColorG=FFFFFFFF", u"ColorH=FFFFFFFF", u"ColorI=FFFFFFFF", u"ColorJ=FFFFFFFF",
                u"ColorK=FFFFFFFF", u"ColorL=FFFFFFFF", u"ColorM=FFFFFFFF", u"ColorN=FFFFFFFF", u"ColorO=FFFFFFFF",
                u"ColorP=FFFFFFFF" } },
        { "values come back as six upper-case digits, the lines in place",
            { u"ColorC=abcdef", u"ColorA=12", u"Other=x", u"ColorP=FFFFFFFF" },
            { u"ColorC=ABCDEF", u"ColorA=000012", u"Other=x", u"ColorP=FFFFFFFF", u"ColorB=FFFFFFFF",
                u"ColorD=FFFFFFFF", u"ColorE=FFFFFFFF", u"ColorF=FFFFFFFF", u"ColorG=FFFFFFFF", u"ColorH=FFFFFFFF",
                u"ColorI=FFFFFFFF", u"ColorJ=FFFFFFFF", u"ColorK=FFFFFFFF", u"ColorL=FFFFFFFF", u"ColorM=FFFFFFFF",
                u"ColorN=FFFFFFFF", u"ColorO=FFFFFFFF" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh dialog per case keeps one case's lines from carrying into the next.
        auto dialog = testsupport::Make<TColorDialog>(nullptr);
        for (const rtl::String& line : c.Lines)
            dialog->GetCustomColors()->Add(line);
        // After the accepted run, the colour set here is replaced by the chooser's Answer.
        dialog->SetColor(0x336699);
        Chooser.Answer = 0x00CC00;
        EXPECT_TRUE(dialog->Execute());
        EXPECT_EQ(dialog->GetColor(), 0x00CC00);
        std::vector<rtl::String> lines;
        for (int i = 0; i < dialog->GetCustomColors()->Count(); ++i)
            lines.push_back(dialog->GetCustomColors()->Get(i));
        EXPECT_EQ(lines, c.Expected);
    }
}

TEST_F(ColorDialog, CancelInvalidTextsAndRepeatedRuns)
{
    auto dialog = testsupport::Make<TColorDialog>(nullptr);
    dialog->GetCustomColors()->Add(u"ColorB=00ff00");
    dialog->SetColor(0x0000FF);
    // Cancel: colour and lines untouched.
    Chooser.Accept = false;
    // Execute(0) runs the chooser too, so refusing it must leave both the colour and the
    // unnormalised lowercase line alone.
    EXPECT_FALSE(dialog->Execute(0));
    EXPECT_EQ(dialog->GetColor(), 0x0000FF);
    EXPECT_EQ(dialog->GetCustomColors()->Count(), 1);
    EXPECT_EQ(dialog->GetCustomColors()->Get(0), u"ColorB=00ff00");

    // The next Execute shows what the one before wrote.
    Chooser.Accept = true;
    Chooser.Answer = 0x804020;
    EXPECT_TRUE(dialog->Execute());
    EXPECT_TRUE(dialog->Execute());
    // Three runs in all: the cancelled one, then two accepted ones. Shown[2] is what the third run
    // was handed, which is the Answer stored by the second. By now the lowercase "00ff00" has been
    // rewritten in upper case.
    ASSERT_EQ(Chooser.Shown.size(), 3u);
    EXPECT_EQ(Chooser.Shown[2], 0x804020);
    EXPECT_EQ(dialog->GetCustomColors()->Values(u"ColorB"), u"00FF00");

    // A system colour is resolved first.
    dialog->SetColor(clBtnFace);
    EXPECT_TRUE(dialog->Execute());
    // The chooser gets the RGB value from ColorToRGB rather than the negative system-colour code,
    // so the value shown is non-negative.
    EXPECT_EQ(Chooser.Shown.back(), ColorToRGB(clBtnFace));
    EXPECT_GE(Chooser.Shown.back(), 0);

    // A value that is not hexadecimal raises before the dialog shows.
    dialog->GetCustomColors()->SetValue(u"ColorD", u"12xy");
    // Execute must raise EConvertError on "12xy" without calling the chooser, so the custom lines
    // are parsed before the dialog shows.
    const size_t shown = Chooser.Shown.size();
    EXPECT_THROW(dialog->Execute(), rtl::EConvertError);
    EXPECT_EQ(Chooser.Shown.size(), shown);
}

}
