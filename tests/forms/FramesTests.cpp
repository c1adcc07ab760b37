// Frames and the scroll-bar objects of scrolling controls.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/MacOS/Forms.h"
#include "tests/fmx/PlatformTest.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// A plain windowed control with a component factory; the test looks up THymnFrame's TitlePanel and
// VersePanel as this type, so they must come out of the frame's resource as TFramePanel.
class TFramePanel : public TWinControl {
    RTL_CLASS(TFramePanel, TWinControl)
public:
    using TWinControl::TWinControl;

protected:
    // Giving the class a factory through ComponentFactory lets the class registry construct it by
    // name.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TFramePanel>); }
};

// A frame with a form resource of its own, and one without.
class THymnFrame : public TFrame {
    RTL_CLASS(THymnFrame, TFrame)
public:
    using TFrame::TFrame;
};

class TBareFrame : public TFrame {
    RTL_CLASS(TBareFrame, TFrame)
public:
    using TFrame::TFrame;
};

class Frames : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Registration runs after the base setup and before any test body builds a frame, so a
        // resource that names TFramePanel can be read.
        rtl::RegisterClass(TFramePanel::StaticClassType());
    }
};

TEST_F(Frames, APlainFrameIsSizedAndASubclassReadsItsOwnResource)
{
    auto plain = Make<TFrame>(nullptr);
    EXPECT_EQ(plain->GetWidth(), 320);
    EXPECT_EQ(plain->GetHeight(), 240);
    EXPECT_EQ(plain->ChildrenCount(), 0);
    EXPECT_EQ(plain->ComponentCount(), 0);
    EXPECT_EQ(plain->GetDefaultStyleLookupName(), u"Framestyle");

    auto hymn = Make<THymnFrame>(nullptr);
    EXPECT_EQ(hymn->GetWidth(), 280);
    EXPECT_EQ(hymn->GetHeight(), 120);
    auto* title = dynamic_cast<TFramePanel*>(hymn->FindComponent(u"TitlePanel"));
    auto* verse = dynamic_cast<TFramePanel*>(hymn->FindComponent(u"VersePanel"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(title->GetParent(), hymn.get());
    // The rect is edges, not a size: Left 8 and Top 40 with Right 268 and Bottom 112 give a panel
    // 260 wide and 72 high.
    EXPECT_EQ(verse->GetBoundsRect(), (rtl::TRect { 8, 40, 268, 112 }));

    // TBareFrame has no form resource of its own, so constructing it throws EResNotFound with the
    // class name in the message, and Make never returns.
    try {
        auto bare = Make<TBareFrame>(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EResNotFound& e) {
        EXPECT_EQ(e.Message(), u"Resource TBareFrame not found");
    }
}

TEST_F(Frames, AFramesScrollBarObjectsHaveNoPosition)
{
    auto frame = Make<TFrame>(nullptr);
    for (TControlScrollBar* bar : { frame->GetHorzScrollBar(), frame->GetVertScrollBar() }) {
        EXPECT_THROW(bar->GetPosition(), rtl::EAssertionFailed);
        EXPECT_THROW(bar->SetPosition(10), rtl::EAssertionFailed);
        // The call is repeated outside EXPECT_THROW so the caught exception's message can be
        // checked.
        try {
            bar->GetPosition();
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_NE(e.Message().find(u"TScrollBox needed"), rtl::String::npos);
        }
        // No window here carries the scroll-bar styles.
        EXPECT_FALSE(bar->IsScrollBarVisible());
    }
    EXPECT_EQ(frame->GetHorzScrollBar()->GetKind(), TScrollBarKind::sbHorizontal);
    EXPECT_EQ(frame->GetVertScrollBar()->GetKind(), TScrollBarKind::sbVertical);
}

TEST_F(Frames, ScrollBarObjectsKeepTheirVclSettings)
{
    auto frame = Make<TFrame>(nullptr);
    TControlScrollBar* bar = frame->GetVertScrollBar();
    EXPECT_EQ(bar->GetIncrement(), 8);
    EXPECT_EQ(bar->GetPageIncrement(), 80);
    EXPECT_EQ(bar->GetColor(), TColor(0xFFFFFF));
    EXPECT_TRUE(bar->GetParentColor());
    EXPECT_TRUE(bar->GetVisible());

    constexpr TColor clRed = 0x0000FF;
    bar->SetColor(clRed);
    EXPECT_EQ(bar->GetColor(), clRed);
    // Turning ParentColor off keeps the colour that was set.
    bar->SetParentColor(false);
    EXPECT_EQ(bar->GetColor(), clRed);
    // Turning ParentColor back on drops clRed and reads back 0xFFFFFF again.
    bar->SetParentColor(true);
    EXPECT_EQ(bar->GetColor(), TColor(0xFFFFFF));

    // Range, size, style and visibility are kept for the interface only.
    bar->SetRange(500);
    bar->SetSize(20);
    bar->SetStyle(TScrollBarStyle::ssFlat);
    bar->SetVisible(false);
    EXPECT_EQ(bar->GetRange(), 0);
    EXPECT_EQ(bar->GetSize(), 0);
    EXPECT_EQ(bar->GetStyle(), TScrollBarStyle::ssRegular);
    EXPECT_TRUE(bar->GetVisible());
    // Unlike range, size, style and visibility, the button size is stored: both 0 and 14 read back
    // as set.
    bar->SetButtonSize(0);
    EXPECT_EQ(bar->GetButtonSize(), 0);
    bar->SetButtonSize(14);
    EXPECT_EQ(bar->GetButtonSize(), 14);
}

}
