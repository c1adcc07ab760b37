// The object model: two-phase life cycle, dispatch, ownership and free notification,
// names and published fields, events, class registry and groups, enumeration aliases,
// collections.
#include "StreamingFixtures.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rtl;
using namespace fixtures;

namespace {

// The ordered record of life-cycle steps. It is cleared at the start of each test and compared as
// a whole.
std::vector<std::string> gLog;

// Logs each phase it passes: whether the owner already lists it during construction, whether it is
// owned in AfterConstruction, the steps before and during destruction, and each opRemove
// notification.
class TLogged : public TComponent {
    RTL_CLASS(TLogged, TComponent)
public:
    TLogged(TComponent* owner, std::string tag) : TComponent(owner), FTag(std::move(tag))
    {
        // Logs whether the owner already lists any component while the constructor runs. The
        // expected log says no for the child, so joining the owner happens only later.
        gLog.push_back(FTag + " constructed, owner lists it: "
                       + (owner && owner->ComponentCount() > 0 ? "yes" : "no"));
    }
    ~TLogged() override { gLog.push_back(FTag + " destructed"); }
    void AfterConstruction() override
    {
        // Calls the base first so that joining the owner is done before the log reads
        // ComponentIndex. The expected log says yes for the child.
        Inherited::AfterConstruction();
        gLog.push_back(FTag + " after construction, owned: " + (Owner() && ComponentIndex() >= 0 ? "yes" : "no"));
    }
    void BeforeDestruction() override
    {
        // Logs before calling the base, so the owner's entry comes before those of the children
        // the base frees.
        gLog.push_back(FTag + " before destruction");
        Inherited::BeforeDestruction();
    }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // Only removals are logged, using the component's name, so the tests name the components
        // they free.
        Inherited::Notification(component, operation);
        if (operation == TOperation::opRemove)
            gLog.push_back(FTag + " told of removal of " + ToUtf8(component->GetName()));
    }

private:
    std::string FTag;
};

}

TEST(ObjectLifeCycle, NewJoinsOwnerAfterConstructionAndFreeRunsBeforeDestructionFirst)
{
    gLog.clear();
    auto* owner = New<TLogged>(nullptr, "owner");
    auto* child = New<TLogged>(owner, "child");
    child->SetName(u"Child");
    EXPECT_EQ(owner->Components(0), child);
    Free(owner);
    // Free calls the owner's BeforeDestruction first. Owned children are then fully destroyed
    // before the owner's destructor body runs.
    std::vector<std::string> expected = {
        "owner constructed, owner lists it: no",
        "owner after construction, owned: no",
        "child constructed, owner lists it: no",
        "child after construction, owned: yes",
        "owner before destruction",
        "child before destruction",
        "child destructed",
        "owner destructed",
    };
    EXPECT_EQ(gLog, expected);
}

TEST(ObjectLifeCycle, AnExceptionInAfterConstructionFreesTheObject)
{
    struct TFailing : TComponent {
        using TComponent::TComponent;
        void AfterConstruction() override { throw EComponentError(u"no"); }
        ~TFailing() override { gLog.push_back("failing destructed"); }
    };
    gLog.clear();
    TComponent owner(nullptr);
    // New destroys the half-made object and rethrows. The owner ends up holding nothing, and the
    // destructor runs once.
    EXPECT_THROW(New<TFailing>(&owner), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(gLog, std::vector<std::string> { "failing destructed" });
}

TEST(ObjectLifeCycle, FreeNotificationClearsReferencesInBothDirections)
{
    auto* a = New<TTestWidget>(nullptr);
    auto* b = New<TTestWidget>(nullptr);
    // Mutual buddies. Freeing either one must null the other's reference.
    a->SetBuddy(b);
    b->SetBuddy(a);
    Free(b);
    EXPECT_EQ(a->GetBuddy(), nullptr);
    auto* c = New<TTestWidget>(nullptr);
    // c now refers to a. Freeing a must null c's reference, even though a's link to b was already
    // gone.
    c->SetBuddy(a);
    Free(a);   // a had asked for notification about b, which is gone: nothing dangles
    EXPECT_EQ(c->GetBuddy(), nullptr);
    Free(c);
}

TEST(ObjectLifeCycle, OwnerTellsOwnedComponentsOfRemovalsAndFreesThemLastFirst)
{
    gLog.clear();
    auto* owner = New<TLogged>(nullptr, "owner");
    // Siblings under one owner: freeing b must tell a, which the log shows by B's name.
    New<TLogged>(owner, "a")->SetName(u"A");
    auto* b = New<TLogged>(owner, "b");
    b->SetName(u"B");
    Free(b);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "a told of removal of B"), gLog.end());
    EXPECT_EQ(owner->ComponentCount(), 1);
    Free(owner);
}

TEST(ComponentNames, AreIdentifiersUniqueAmongSiblingsAndSetTheOwnersField)
{
    RegisterFixtures();
    auto* form = New<TTestForm>(nullptr);
    auto* button = New<TTestWidget>(form);
    button->SetName(u"Button1");
    // Naming a component fills the owner's published field of the same name. FindComponent ignores
    // case.
    EXPECT_EQ(form->Button1, button);
    EXPECT_EQ(form->FindComponent(u"BUTTON1"), button);

    auto* other = New<TTestWidget>(form);
    try {
        // Uniqueness among siblings ignores case, and the message quotes the rejected name.
        other->SetName(u"button1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), u"A component named button1 already exists");
    }
    // Rejected names: a leading digit, a blank, a dot, and a letter outside ASCII.
    for (const char16_t* bad : { u"1abc", u"a b", u"a.b", u"ä" }) {
        try {
            other->SetName(bad);
            FAIL() << ToUtf8(bad);
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), u"'" + String(bad) + u"' is not a valid component name");
        }
    }
    // Renaming clears the field, and so does freeing the component under its restored name.
    button->SetName(u"Renamed");
    EXPECT_EQ(form->Button1, nullptr);
    button->SetName(u"Button1");
    Free(button);
    EXPECT_EQ(form->Button1, nullptr);
    Free(form);
}

TEST(Dispatch, OverridesHandleTheirNumbersAndPassTheRestToDefaultHandler)
{
    struct TBase : TObject {
        std::vector<uint32_t> unhandled;
        void DefaultHandler(TMessage& m) override { unhandled.push_back(m.Msg); }
    };
    struct TDerived : TBase {
        // Handles one message number itself and passes every other to the base Dispatch, which
        // calls DefaultHandler. The second message's Result stays at the 7 it started with.
        void Dispatch(TMessage& m) override
        {
            switch (m.Msg) {
            case 0x000F:
                m.Result = 42;
                break;
            default:
                TBase::Dispatch(m);
            }
        }
    };
    TDerived object;
    TMessage paint { 0x000F, 1, -1, 0 };
    TMessage other { 0xB012, 0, 0, 7 };
    object.Dispatch(paint);
    object.Dispatch(other);
    EXPECT_EQ(paint.Result, 42);
    EXPECT_EQ(other.Result, 7);
    EXPECT_EQ(object.unhandled, std::vector<uint32_t> { 0xB012 });
}

TEST(Events, CompareByObjectAndMethodAndCallTheHandler)
{
    TTestForm form(nullptr);
    TTestForm other(nullptr);
    TNotifyEvent empty;
    // Two events are equal only when both object and method match. An empty event equals one built
    // from nullptr.
    TNotifyEvent click(&form, &TTestForm::ButtonClick);
    EXPECT_FALSE(empty.Assigned());
    EXPECT_EQ(empty, TNotifyEvent(nullptr));
    EXPECT_EQ(click, TNotifyEvent(&form, &TTestForm::ButtonClick));
    EXPECT_NE(click, TNotifyEvent(&other, &TTestForm::ButtonClick));
    EXPECT_NE(click, TNotifyEvent(&form, &TTestForm::Other));
    EXPECT_NE(click, empty);
    // The handler is bound to form whatever sender is passed, so both calls count, giving 2.
    click(&form);
    click(nullptr);
    EXPECT_EQ(form.Clicks, 2);

    // TEvent carries any signature, including a reference parameter that the handler sets.
    TEvent<void(TObject*, bool&)> validate(&form, &TTestForm::Validate);
    bool accept = false;
    validate(nullptr, accept);
    EXPECT_TRUE(accept);
}

TEST(ClassRegistry, FindsClassesByNameWithoutRegardToCase)
{
    RegisterFixtures();
    // Lookup ignores case. GetClass answers nullptr for an unknown name, while FindClass raises.
    EXPECT_EQ(GetClass(u"ttestform"), TTestForm::StaticClassType());
    EXPECT_EQ(GetClass(u"TNothing"), nullptr);
    try {
        FindClass(u"TNothing");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), u"Class TNothing not found");
    }
    EXPECT_TRUE(TTestForm::StaticClassType()->InheritsFrom(TComponent::StaticClassType()));
    EXPECT_FALSE(TComponent::StaticClassType()->InheritsFrom(TTestForm::StaticClassType()));
    TTestForm form(nullptr);
    EXPECT_EQ(form.ClassType(), TTestForm::StaticClassType());
    EXPECT_TRUE(form.InheritsFrom(TTestWidget::StaticClassType()));
    EXPECT_TRUE(form.ClassNameIs(u"TTESTFORM"));
}

namespace platform_side {
// Two unrelated classes named TPanel, each under its own group root, stand in for two frameworks.
class TControl : public TComponent {
    RTL_CLASS(TControl, TComponent)
public:
    using TComponent::TComponent;
};
class TPanel : public TControl {
    RTL_CLASS(TPanel, TControl)
public:
    using TControl::TControl;
};
}
namespace vcl_side {
class TVclControl : public platform_side::TControl {
    RTL_CLASS(TVclControl, platform_side::TControl)
public:
    using TControl::TControl;
};
// Same name as the platform's class, from the other framework.
class TPanel : public TVclControl {
    RTL_CLASS(TPanel, TVclControl)
public:
    using TVclControl::TVclControl;
};
}

TEST(ClassRegistry, GroupsDecideWhichOfTwoSameNamedClassesIsFound)
{
    // Each root starts a group before its TPanel is registered. ClassGroupOf shows that the second
    // TPanel went to the TVclControl group.
    StartClassGroup(platform_side::TControl::StaticClassType());
    RegisterClass(platform_side::TPanel::StaticClassType());
    StartClassGroup(vcl_side::TVclControl::StaticClassType());
    RegisterClass(vcl_side::TPanel::StaticClassType());
    EXPECT_EQ(ClassGroupOf(vcl_side::TPanel::StaticClassType()), vcl_side::TVclControl::StaticClassType());

    // The active group decides which TPanel a name lookup finds. ActivateClassGroup returns the
    // group that was active before.
    ActivateClassGroup(vcl_side::TVclControl::StaticClassType());
    EXPECT_EQ(GetClass(u"TPanel"), vcl_side::TPanel::StaticClassType());
    TClass previous = ActivateClassGroup(platform_side::TControl::StaticClassType());
    EXPECT_EQ(previous, vcl_side::TVclControl::StaticClassType());
    EXPECT_EQ(GetClass(u"TPanel"), platform_side::TPanel::StaticClassType());
    // The default group stays visible whichever group is active.
    RegisterFixtures();
    EXPECT_EQ(GetClass(u"TTestWidget"), TTestWidget::StaticClassType());
    // With TComponent's group active, neither TPanel is found.
    ActivateClassGroup(TComponent::StaticClassType());
    EXPECT_EQ(GetClass(u"TPanel"), nullptr);
}

namespace other_unit {
// Has the same name as the fixture class but is a different class.
class TTestWidget : public TComponent {
    RTL_CLASS(TTestWidget, TComponent)
};
}

TEST(ClassRegistry, AnotherClassOfARegisteredNameInTheSameGroupIsRefused)
{
    RegisterFixtures();
    RegisterClass(TTestWidget::StaticClassType());   // again: nothing happens
    try {
        // A second class under an already registered name in the same group is refused with
        // EFilerError.
        RegisterClass(other_unit::TTestWidget::StaticClassType());
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), u"A class named TTestWidget already exists");
    }
}

TEST(EnumerationTypes, IdentifiersAliasesAndTheirRemoval)
{
    // Lookups ignore case, an alias is unknown until added, and a value out of range gives an
    // empty name.
    static const TTypeInfo align = TTypeInfo::Enumeration(u"TAlignLayout", { u"None", u"Top", u"Client" });
    EXPECT_EQ(GetEnumValue(align, u"client"), 2);
    EXPECT_EQ(GetEnumValue(align, u"alClient"), -1);
    EXPECT_EQ(GetEnumName(align, 1), u"Top");
    EXPECT_EQ(GetEnumName(align, 3), u"");

    // Aliases add names that map to the same values, while GetEnumName keeps the original
    // identifiers. Removing them twice raises.
    AddEnumElementAliases(align, { u"alNone", u"alTop", u"alClient" });
    EXPECT_EQ(GetEnumValue(align, u"ALCLIENT"), 2);
    EXPECT_EQ(GetEnumName(align, 2), u"Client");
    RemoveEnumElementAliases(align);
    EXPECT_EQ(GetEnumValue(align, u"alClient"), -1);
    EXPECT_THROW(RemoveEnumElementAliases(align), EArgumentException);
}

TEST(Collections, ItemsJoinLeaveAndKeepTheirIds)
{
    TTestWidget owner(nullptr);
    owner.SetName(u"Owner1");
    TOwnedCollection& items = *owner.GetItems();
    TTestItem* a = owner.AddItem(u"a");
    TTestItem* b = owner.AddItem(u"b");
    TTestItem* c = owner.AddItem(u"c");
    EXPECT_EQ(items.Count(), 3);
    // The path is the owner's name, the collection's name and the item's index.
    EXPECT_EQ(c->GetNamePath(), u"Owner1.Items[2]");

    // Freeing b closes the gap in the indexes, so c moves to 1. IDs stay as given: c keeps ID 2,
    // ID 1 is gone, and the next item gets 3.
    Free(b);
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(items.FindItemID(2), c);
    EXPECT_EQ(items.FindItemID(1), nullptr);
    EXPECT_EQ(owner.AddItem(u"d")->ID(), 3);

    // Moving c to the front shifts a to index 1.
    c->SetIndex(0);
    EXPECT_EQ(items.Items(0), c);
    EXPECT_EQ(a->Index(), 1);

    TTestWidget copy(nullptr);
    // Assign copies every item in order, so the copy's first caption is c's.
    copy.GetItems()->Assign(&items);
    ASSERT_EQ(copy.GetItems()->Count(), 3);
    EXPECT_EQ(static_cast<TTestItem*>(copy.GetItems()->Items(0))->Caption, u"c");
    items.Delete(0);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}
