/*
 * Tests the control tree: ownership of children, their order, hit testing and conversion between
 * absolute and local coordinates. It also covers the alignment, margin, padding and anchor layout,
 * and style lookup through TStyleManager. Controls are built with addControl, and layouts are
 * checked by reading GetBoundsRect after the parent's bounds or a child's properties change. Style
 * tests register factories by name and apply them to a probe control and to the shared active
 * style. They unregister them at the end so the registry is left as it was found.
 */
#include "platform/fmx/Canvas.h"
#include "platform/fmx/Objects.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/fmx/ProbeControl.h"

using namespace fmx;
using namespace testsupport;

namespace {

// Bounds are set before SetParent so the control enters its parent already at its place; the
// returned pointer belongs to the parent.
TControl* addControl(TFmxObject* parent, float x, float y, float w, float h)
{
    auto* control = rtl::New<TControl>(nullptr);
    control->PlatformSetBounds(x, y, w, h);
    control->SetParent(parent);
    return control;
}

}

TEST(ControlTree, ParentsOwnTheirChildrenForLifeAndOrder)
{
    auto root = Make<TControl>(nullptr);
    TControl* a = addControl(root.get(), 0, 0, 10, 10);
    TControl* b = addControl(root.get(), 0, 0, 10, 10);
    TControl* grandchild = addControl(a, 0, 0, 5, 5);
    EXPECT_EQ(root->ControlsCount(), 2);
    EXPECT_EQ(root->Controls(1), b);
    EXPECT_EQ(grandchild->ParentControl(), a);
    EXPECT_EQ(grandchild->TopParent(), root.get());

    // Reparenting removes a from root and appends it after b's existing children.
    a->SetParent(b);   // moved: now the last child of b
    EXPECT_EQ(root->ControlsCount(), 1);
    EXPECT_EQ(b->Controls(0), a);
    // grandchild lies below b (b, then a, then grandchild), so making b its child would form a
    // cycle and the call throws.
    EXPECT_THROW(b->SetParent(grandchild), rtl::EArgumentException);

    int freed = 0;
    struct TCounter : rtl::TComponent {
        using TComponent::TComponent;
        int* Freed = nullptr;
        ~TCounter() override { ++*Freed; }
    };
    // grandchild owns this component without being its parent; freeing b frees a, then grandchild,
    // then this counter.
    auto* owned = rtl::New<TCounter>(grandchild);   // owned, not a child: freed by its owner
    owned->Freed = &freed;
    rtl::Free(b);
    EXPECT_EQ(root->ControlsCount(), 0);
    EXPECT_EQ(freed, 1);
}

TEST(ControlTree, ObjectAtPointFindsTheTopmostVisibleEnabledControlThatTakesHits)
{
    auto root = Make<TControl>(nullptr);
    root->PlatformSetBounds(0, 0, 200, 200);
    TControl* panel = addControl(root.get(), 10, 10, 100, 100);
    TControl* button = addControl(panel, 20, 20, 30, 30);
    TControl* over = addControl(panel, 40, 40, 30, 30);       // overlaps button, added later
    TControl* hidden = addControl(panel, 0, 60, 30, 30);
    hidden->PlatformSetVisible(false);
    TControl* disabled = addControl(panel, 60, 0, 30, 30);
    disabled->PlatformSetEnabled(false);
    TControl* glass = addControl(panel, 0, 0, 10, 10);
    glass->SetHitTest(false);
    TControl* spill = addControl(panel, 90, 90, 50, 50);      // reaches past its parent

    struct Case {
        float x, y;
        TControl* expected;
    };
    // Points are absolute: panel starts at 10, so button spans 30 to 60, over 50 to 80, hidden
    // (10..40, 70..100), disabled (70..100, 10..40), glass 10 to 20, and spill 100 to 150 against
    // the panel's right edge at 110.
    const Case cases[] = {
        { 35, 35, button },     // absolute = panel (10) + button (20) + 5
        { 55, 55, over },       // later sibling on top
        { 30, 30, button },     // button's first pixel
        { 29, 29, panel },
        { 15, 75, panel },      // under the hidden one
        { 75, 15, panel },      // under the disabled one
        { 12, 12, panel },      // under the one without hit testing
        { 105, 105, spill },
        { 115, 115, root.get() },   // the part of spill outside panel is clipped away
        { 250, 250, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(root->ObjectAtPoint({ c.x, c.y }), c.expected);
    }
    // The absolute rectangle adds panel's offset of 10 to button's 20 and keeps the 30 by 30 size.
    EXPECT_EQ(button->AbsoluteRect(), RectF(30, 30, 60, 60));
    EXPECT_EQ(button->AbsoluteToLocal({ 31, 32 }), (TPointF { 1, 2 }));
    panel->PlatformSetEnabled(false);
    EXPECT_FALSE(button->AbsoluteEnabled());
    // With panel disabled, neither panel nor button takes the hit at (35, 35), so the search falls
    // back to root.
    EXPECT_EQ(root->ObjectAtPoint({ 35, 35 }), root.get());
}

TEST(ControlLayout, AlignedChildrenShareTheParentInVclOrder)
{
    auto parent = Make<TControl>(nullptr);
    parent->PlatformSetBounds(0, 0, 200, 100);
    struct Case {
        TAlignLayout align;
        float w, h;
        TRectF expected;
        TRectF afterGrowing;   // parent 300 x 150
    };
    // Placement runs Top, Bottom, Left, Right, then Client, whatever the order of adding: in 200
    // by 100, Top takes y 0 to 10, Bottom 80 to 100, Left x 0 to 30 of the band between, Right 160
    // to 200, and Client the rest, (30, 10, 160, 80).
    const Case cases[] = {
        { TAlignLayout::Client, 5, 5, RectF(30, 10, 160, 80), RectF(30, 10, 260, 130) },
        { TAlignLayout::Top, 5, 10, RectF(0, 0, 200, 10), RectF(0, 0, 300, 10) },
        { TAlignLayout::Left, 30, 5, RectF(0, 10, 30, 80), RectF(0, 10, 30, 130) },
        { TAlignLayout::Bottom, 5, 20, RectF(0, 80, 200, 100), RectF(0, 130, 300, 150) },
        { TAlignLayout::Right, 40, 5, RectF(160, 10, 200, 80), RectF(260, 10, 300, 130) },
    };
    std::vector<TControl*> children;
    for (const Case& c : cases) {
        TControl* child = addControl(parent.get(), 0, 0, c.w, c.h);
        child->SetAlign(c.align);
        children.push_back(child);
    }
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->GetBoundsRect(), cases[i].expected) << i;
    parent->PlatformSetBounds(0, 0, 300, 150);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->GetBoundsRect(), cases[i].afterGrowing) << i;
    // A hidden top control leaves its room to the others.
    children[1]->PlatformSetVisible(false);
    // With Top hidden, Left's band starts at y 0 instead of 10 and runs down to Bottom's top at
    // 130.
    EXPECT_EQ(children[2]->GetBoundsRect(), RectF(0, 0, 30, 130));
}

TEST(ControlLayout, MarginsAndPaddingShrinkTheAlignedBoxesAndContentsFillsTheParent)
{
    auto parent = Make<TControl>(nullptr);
    parent->PlatformSetBounds(0, 0, 200, 100);
    parent->SetPadding(RectF(4, 5, 6, 7));
    TControl* top = addControl(parent.get(), 0, 0, 5, 10);
    top->SetMargins(RectF(1, 2, 3, 4));
    top->SetAlign(TAlignLayout::Top);
    TControl* client = addControl(parent.get(), 0, 0, 5, 5);
    client->SetAlign(TAlignLayout::Client);
    TControl* contents = addControl(parent.get(), 0, 0, 5, 5);
    contents->SetMargins(RectF(3, 3, 3, 3));
    contents->SetAlign(TAlignLayout::Contents);
    // An align the layout does not place keeps its bounds, like None.
    TControl* centred = addControl(parent.get(), 20, 30, 5, 5);
    centred->SetAlign(TAlignLayout::Center);

    // Top: inside the padding (4, 5 .. 194, 93), its margins around a height of 10.
    EXPECT_EQ(top->GetBoundsRect(), RectF(5, 7, 191, 17));
    EXPECT_EQ(client->GetBoundsRect(), RectF(4, 21, 194, 93));
    // Contents ignores the parent's padding and the other aligned children; only its own margins
    // of 3 inset the full 200 by 100.
    EXPECT_EQ(contents->GetBoundsRect(), RectF(3, 3, 197, 97));
    EXPECT_EQ(centred->GetBoundsRect(), RectF(20, 30, 25, 35));

    parent->SetPadding(RectF(0, 0, 0, 0));
    // Without padding, Top with its margins takes y 0 to 2+10+4=16, so Client starts at 16.
    EXPECT_EQ(client->GetBoundsRect(), RectF(0, 16, 200, 100));
    top->SetMargins(RectF(0, 0, 0, 0));
    EXPECT_EQ(top->GetBoundsRect(), RectF(0, 0, 200, 10));
    EXPECT_EQ(client->GetBoundsRect(), RectF(0, 10, 200, 100));
}

TEST(ControlLayout, AnchorsDecideHowChildrenFollowTheParent)
{
    struct Case {
        TAnchors anchors;
        TRectF expected;   // child (10, 10, 30, 30) when the parent grows by 20 x 10
    };
    // The parent grows by 20 by 10: a right anchor keeps the distance to the right edge (30
    // becomes 50), and no anchor on an axis moves the child by half the growth (10 becomes 20, 10
    // becomes 15).
    const Case cases[] = {
        { akLeft | akTop, RectF(10, 10, 30, 30) },
        { akLeft | akTop | akRight, RectF(10, 10, 50, 30) },
        { akRight | akBottom, RectF(30, 20, 50, 40) },
        { akLeft | akTop | akRight | akBottom, RectF(10, 10, 50, 40) },
        { 0, RectF(20, 15, 40, 35) },   // neither side: stays centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchors));
        auto parent = Make<TControl>(nullptr);
        parent->PlatformSetBounds(0, 0, 100, 100);
        TControl* child = addControl(parent.get(), 10, 10, 20, 20);
        child->SetAnchors(c.anchors);
        parent->PlatformSetBounds(0, 0, 120, 110);
        EXPECT_EQ(child->GetBoundsRect(), c.expected);
    }
}

TEST(ControlLayout, NegativeSizesBecomeZero)
{
    auto control = Make<TControl>(nullptr);
    control->PlatformSetBounds(5, 6, -3, 4);
    // A width of -3 is stored as 0, so the right edge equals the left edge at 5.
    EXPECT_EQ(control->GetBoundsRect(), RectF(5, 6, 5, 10));
}

namespace {

TControl* makeBox()
{
    auto* box = rtl::New<TRectangle>(nullptr);
    box->SetStyleName(u"box");
    return box;
}
TControl* makeFrame()
{
    auto* frame = rtl::New<TRectangle>(nullptr);
    frame->SetStyleName(u"frame");
    return frame;
}

}

TEST(Styles, StyleObjectsAreLookedUpByNameWithTheClassStyleAsFallback)
{
    TStyleManager::RegisterStyle(u"ProbeControlStyle", makeBox);
    TStyleManager::RegisterStyle(u"framestyle", makeFrame);
    auto probe = Make<TProbeControl>(nullptr);
    probe->PlatformSetBounds(0, 0, 40, 30);
    // The default lookup name comes out in lower case, which still matches the style registered
    // with mixed case.
    EXPECT_EQ(probe->GetDefaultStyleLookupName(), u"probecontrolstyle");
    EXPECT_EQ(probe->GetResourceLink(), nullptr);   // made when needed
    probe->ApplyStyleLookup();
    ASSERT_NE(probe->FindStyleResource(u"box"), nullptr);
    // The applied style object is sized to the control's 40 by 30.
    EXPECT_EQ(probe->GetResourceLink()->GetBoundsRect(), RectF(0, 0, 40, 30));

    probe->SetStyleLookup(u"FrameStyle");
    // Setting a new lookup frees the style applied before it.
    EXPECT_EQ(probe->StylesFreed, 1);
    probe->ApplyStyleLookup();
    EXPECT_NE(probe->FindStyleResource(u"frame"), nullptr);
    probe->PlatformSetWidth(60);
    // The style object follows later size changes of the control.
    EXPECT_EQ(probe->GetResourceLink()->PlatformGetWidth(), 60);

    probe->SetStyleLookup(u"nosuchstyle");
    probe->ApplyStyleLookup();
    // An unknown lookup name falls back to the class's default style, so the box appears again;
    // three applies in all.
    EXPECT_NE(probe->FindStyleResource(u"box"), nullptr);
    EXPECT_EQ(probe->StylesApplied, 3);

    TStyleManager::UnregisterStyle(u"probecontrolstyle");
    TStyleManager::UnregisterStyle(u"framestyle");
    probe->NeedStyleLookup();
    probe->ApplyStyleLookup();
    // With both styles unregistered, reapplying finds nothing and leaves no style object.
    EXPECT_EQ(probe->GetResourceLink(), nullptr);
}

namespace {

int rectanglesMade = 0;
TControl* makeRectangleStyle()
{
    ++rectanglesMade;
    return rtl::New<TRectangle>(nullptr);
}
TControl* makePlainStyle()
{
    return rtl::New<TControl>(nullptr);
}

}

// The active style is one object for the program; the registered styles are found in it
// by name, and it follows registering, registering anew and unregistering.
TEST(Styles, TheActiveStyleFindsEachRegisteredStyleByName)
{
    TFmxObject* active = TStyleManager::ActiveStyle();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(TStyleManager::ActiveStyle(), active);
    EXPECT_EQ(active->FindStyleResource(u"activeprobestyle"), nullptr);

    rectanglesMade = 0;
    TStyleManager::RegisterStyle(u"ActiveProbeStyle", makeRectangleStyle);
    EXPECT_EQ(TStyleManager::ActiveStyle(), active);
    TFmxObject* found = active->FindStyleResource(u"activeprobestyle");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetParent(), active);
    EXPECT_NE(dynamic_cast<TRectangle*>(found), nullptr) << "the object the style's factory makes";
    // Lookup ignores case.
    EXPECT_EQ(active->FindStyleResource(u"ACTIVEPROBESTYLE"), found);
    EXPECT_EQ(TStyleManager::ActiveStyle()->FindStyleResource(u"activeprobestyle"), found);
    // A second FindStyleResource returns the kept object without calling the factory again.
    EXPECT_EQ(rectanglesMade, 1) << "made once, then kept";

    // Registered anew: the new factory's object.
    TStyleManager::RegisterStyle(u"activeprobestyle", makePlainStyle);
    // Registering the same name again replaces the factory, and the next lookup yields the plain
    // control it makes.
    found = TStyleManager::ActiveStyle()->FindStyleResource(u"activeprobestyle");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(dynamic_cast<TRectangle*>(found), nullptr);

    // Freed by a caller: made again.
    rtl::Free(found);
    EXPECT_EQ(active->FindStyleResource(u"activeprobestyle"), nullptr);
    // A lookup straight on the active object finds nothing after the free; going through
    // ActiveStyle() makes the style again.
    EXPECT_NE(TStyleManager::ActiveStyle()->FindStyleResource(u"activeprobestyle"), nullptr);

    const int children = active->ChildrenCount();
    TStyleManager::UnregisterStyle(u"ActiveProbeStyle");
    // Unregistering removes the style's object from the active style's children.
    EXPECT_EQ(active->ChildrenCount(), children - 1);
    EXPECT_EQ(TStyleManager::ActiveStyle()->FindStyleResource(u"activeprobestyle"), nullptr);
    EXPECT_EQ(TStyleManager::ActiveStyle(), active);
}
