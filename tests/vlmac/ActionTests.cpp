// Actions: the update and execute order, suspended lists, automatic checking, shortcuts
// through action lists, the links that keep a control in step with its action, and
// actions read from a form resource inside their list.
#include "platform/fmx/Application.h"
#include "platform/rtl/ClassRegistry.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/fmx/PlatformTest.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.h"
#include "vlmac/Menus.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Virtual keys, spelled out.
constexpr WORD kVkDelete = 0x2E;
constexpr WORD kVkF2 = 0x71;
constexpr WORD kVkF3 = 0x72;
constexpr WORD kVkF4 = 0x73;
constexpr WORD kVkF5 = 0x74;
constexpr WORD kVkF7 = 0x76;
constexpr WORD kVkF9 = 0x78;


// Writes down which handler ran, in order; a handler named in `handles` says Handled.
struct TCallLog : rtl::TObject {
    // Names of the handlers in the order they ran.
    std::vector<std::string> Calls;
    // The handler whose name equals this string sets Handled; every other handler leaves it false.
    std::string Handles;

    void ListUpdate(rtl::TBasicAction*, bool& Handled) { note("list", Handled); }
    void AppUpdate(rtl::TBasicAction*, bool& Handled) { note("application", Handled); }
    void ActionUpdate(rtl::TObject*) { Calls.push_back("action"); }
    void ListExecute(rtl::TBasicAction*, bool& Handled) { note("list", Handled); }
    void AppExecute(rtl::TBasicAction*, bool& Handled) { note("application", Handled); }
    void ActionExecute(rtl::TObject*) { Calls.push_back("action"); }
    void Click(rtl::TObject*) { Calls.push_back("click"); }

private:
    void note(const std::string& who, bool& Handled)
    {
        Calls.push_back(who);
        // Handled is assigned, not only set, so a handler that does not match reports false even
        // if Handled came in true.
        Handled = Handles == who;
    }
};

class Actions : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    // Application is shared by all tests, and its handlers point at this fixture's Log, so they
    // are cleared before the fixture goes away; the objects are released before FinalizeUnits.
    void TearDown() override
    {
        fmx::Application().SetOnActionUpdate({});
        fmx::Application().SetOnActionExecute({});
        Action.reset();
        List.reset();
        FinalizeUnits();
    }

    // A list with one action, both owned by the test.
    void MakeListWithAction()
    {
        // When called again inside a loop, it replaces the previous list and action with fresh
        // ones.
        List = Make<TActionList>(nullptr);
        Action = Make<TAction>(nullptr);
        Action->SetActionList(List.get());
    }
    // Hooks the list, the application and the action for both update and execute, all writing into
    // Log.
    void HookEverything()
    {
        List->SetOnUpdate(rtl::TActionEvent(&Log, &TCallLog::ListUpdate));
        List->SetOnExecute(rtl::TActionEvent(&Log, &TCallLog::ListExecute));
        fmx::Application().SetOnActionUpdate(rtl::TActionEvent(&Log, &TCallLog::AppUpdate));
        fmx::Application().SetOnActionExecute(rtl::TActionEvent(&Log, &TCallLog::AppExecute));
        Action->SetOnUpdate(rtl::TNotifyEvent(&Log, &TCallLog::ActionUpdate));
        Action->SetOnExecute(rtl::TNotifyEvent(&Log, &TCallLog::ActionExecute));
    }

    TCallLog Log;
    TOwned<TActionList> List;
    TOwned<TAction> Action;
};

using TCalls = std::vector<std::string>;

}

TEST_F(Actions, UpdateAndExecuteAskTheListThenTheApplicationThenTheAction)
{
    struct TCase {
        const char* Handles;
        TCalls Update;
        TCalls Execute;   // Execute updates first
        bool Executed;
    };
    // When no handler claims Handled, all three are asked; once one claims it, those after it are
    // skipped. Execute logs the update chain first, then the execute chain.
    const TCase cases[] = {
        { "", { "list", "application", "action" }, { "list", "application", "action", "list", "application", "action" }, true },
        { "list", { "list" }, { "list", "list" }, true },
        { "application", { "list", "application" }, { "list", "application", "list", "application" }, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Handles);
        MakeListWithAction();
        HookEverything();
        Log.Handles = c.Handles;
        Log.Calls.clear();
        EXPECT_TRUE(Action->Update());
        EXPECT_EQ(Log.Calls, c.Update);
        Log.Calls.clear();
        // Execute answers true in each case, through either the handler that claimed Handled or
        // the action's own handler.
        EXPECT_EQ(Action->Execute(), c.Executed);
        EXPECT_EQ(Log.Calls, c.Execute);
    }
}

TEST_F(Actions, WithoutAnyHandlerNothingAnswers)
{
    MakeListWithAction();
    // With nothing hooked, neither Update nor Execute finds a handler, so both answer false.
    EXPECT_FALSE(Action->Update());
    EXPECT_FALSE(Action->Execute());
    // The application message for executing an action also answers 0.
    EXPECT_EQ(SendAppMessage(CM_ACTIONEXECUTE, 0, 0), 0);
}

TEST_F(Actions, ASuspendedListNeitherUpdatesNorExecutes)
{
    MakeListWithAction();
    HookEverything();
    int stateChanges = 0;
    struct TCounter : rtl::TObject {
        int* Count;
        void Changed(rtl::TObject*) { ++*Count; }
    } counter;
    counter.Count = &stateChanges;
    // The counter checks that setting the same state twice fires OnStateChange only once.
    List->SetOnStateChange(rtl::TNotifyEvent(&counter, &TCounter::Changed));
    List->SetState(rtl::TActionListState::asSuspended);
    List->SetState(rtl::TActionListState::asSuspended);
    EXPECT_EQ(stateChanges, 1);
    // While the list is suspended, Update and Execute answer false before any handler is asked.
    EXPECT_FALSE(Action->Update());
    EXPECT_TRUE(Log.Calls.empty()) << "no update handler runs";
    EXPECT_FALSE(Action->Execute());
    EXPECT_TRUE(Log.Calls.empty());
    // Suspended with the actions enabled: the same.
    List->SetState(rtl::TActionListState::asSuspendedEnabled);
    EXPECT_FALSE(Action->Update());
    EXPECT_FALSE(Action->Execute());
    EXPECT_TRUE(Log.Calls.empty());
    // Back in the normal state, the hooked handlers run again.
    List->SetState(rtl::TActionListState::asNormal);
    EXPECT_TRUE(Action->Update());
    EXPECT_FALSE(Log.Calls.empty()) << "a normal list's action updates again";
}

TEST_F(Actions, AutoCheckTogglesUnlessCheckedInAGroup)
{
    struct TCase {
        int GroupIndex;
        bool CheckedBefore;
        bool CheckedAfter;
    };
    // In group 0 execution toggles both ways; in group 2 it checks an unchecked action but never
    // unchecks a checked one.
    const TCase cases[] = {
        { 0, false, true },
        { 0, true, false },
        { 2, false, true },
        { 2, true, true },   // a checked action of a group stays checked
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.GroupIndex << " checked " << c.CheckedBefore);
        MakeListWithAction();
        Action->SetAutoCheck(true);
        Action->SetGroupIndex(c.GroupIndex);
        Action->SetChecked(c.CheckedBefore);
        Action->Execute();
        EXPECT_EQ(Action->GetChecked(), c.CheckedAfter);
    }
}

TEST_F(Actions, CheckingAnActionUnchecksItsGroupInTheList)
{
    MakeListWithAction();
    auto second = Make<TAction>(nullptr);
    auto other = Make<TAction>(nullptr);
    second->SetActionList(List.get());
    other->SetActionList(List.get());
    Action->SetGroupIndex(1);
    second->SetGroupIndex(1);
    other->SetGroupIndex(2);
    Action->SetChecked(true);
    other->SetChecked(true);
    // Checking second clears Action, which shares group 1, while other in group 2 stays checked
    // although it was checked earlier.
    second->SetChecked(true);
    EXPECT_FALSE(Action->GetChecked());
    EXPECT_TRUE(second->GetChecked());
    EXPECT_TRUE(other->GetChecked());
}

TEST_F(Actions, DisabledActionsDoNotRun)
{
    MakeListWithAction();
    HookEverything();
    Action->SetEnabled(false);
    Action->SetAutoCheck(true);
    // A disabled action still runs the update chain and then refuses to execute: Execute answers
    // false, no execute handler runs and AutoCheck does not toggle.
    EXPECT_FALSE(Action->Execute());
    EXPECT_EQ(Log.Calls, (TCalls { "list", "application", "action" }));   // only the update
    EXPECT_FALSE(Action->GetChecked());
}

namespace {

// Builds a key-down message with the key code in WParam and the key data in LParam.
TMessage keyMessage(WORD key, int32_t keyData = 0)
{
    TMessage message;
    message.Msg = WM_KEYDOWN;
    message.WParam = key;
    message.LParam = keyData;
    return message;
}

}

TEST_F(Actions, ShortCutsRunTheirActionThroughTheList)
{
    MakeListWithAction();
    auto second = Make<TAction>(nullptr);
    second->SetActionList(List.get());
    // The two actions log different names, so the order in Log shows which action each key
    // reached.
    Action->SetOnExecute(rtl::TNotifyEvent(&Log, &TCallLog::ActionExecute));
    second->SetOnExecute(rtl::TNotifyEvent(&Log, &TCallLog::Click));
    Action->SetShortCut(TShortCut('P'));
    second->SetShortCut(TShortCut('Q'));
    // A secondary shortcut finds its action although the primary one differs.
    static_cast<TShortCutList*>(second->GetSecondaryShortCuts())->Add(u"F5");
    ASSERT_EQ(second->GetSecondaryShortCuts()->GetShortCuts(0), TShortCut(kVkF5));

    TMessage p = keyMessage('P');
    TWMKey pKey(p);
    EXPECT_TRUE(List->IsShortCut(pKey));
    TMessage f5 = keyMessage(kVkF5);
    TWMKey f5Key(f5);
    EXPECT_TRUE(List->IsShortCut(f5Key));
    // 'P' ran the first action and F5 the second, each once.
    EXPECT_EQ(Log.Calls, (TCalls { "action", "click" }));

    // Alt from the key data makes another shortcut, which no action has.
    TMessage altP = keyMessage('P', 0x20000000);
    TWMKey altPKey(altP);
    // No action has Alt+P, so the list answers false.
    EXPECT_FALSE(List->IsShortCut(altPKey));
}

TEST_F(Actions, AKeyThatGivesNoShortCutAnswersFalseWithoutLooking)
{
    MakeListWithAction();
    HookEverything();
    // An action without shortcut (0) would match a key whose shortcut is 0.
    TMessage wide = keyMessage(0x0150);   // a key code with a high byte gives no shortcut
    TWMKey wideKey(wide);
    EXPECT_FALSE(List->IsShortCut(wideKey));
    TMessage none = keyMessage(0);
    TWMKey noneKey(none);
    EXPECT_FALSE(List->IsShortCut(noneKey));
    // No update handler ran, so the list rejected both keys before asking any action.
    EXPECT_TRUE(Log.Calls.empty());
}

TEST_F(Actions, AControlFollowsItsActionUntilChangedByHand)
{
    MakeListWithAction();
    Action->SetCaption(u"&Open");
    Action->SetHint(u"Opens a song");
    Action->SetOnExecute(rtl::TNotifyEvent(&Log, &TCallLog::ActionExecute));
    auto control = Make<TVclControl>(nullptr);
    // Linking copies the action's caption and hint to the control and marks the control as an
    // action client.
    control->SetAction(Action.get());
    EXPECT_EQ(control->GetText(), u"&Open");
    EXPECT_EQ(control->GetHint(), u"Opens a song");
    EXPECT_TRUE(control->GetControlStyle() & csActionClient);

    // Each setter of the action reaches the control while the control shows its value.
    Action->SetCaption(u"&Save");
    Action->SetEnabled(false);
    Action->SetHint(u"Saves");
    Action->SetVisible(false);
    Action->SetHelpKeyword(u"save");
    EXPECT_EQ(control->GetText(), u"&Save");
    EXPECT_FALSE(control->GetEnabled());
    EXPECT_EQ(control->GetHint(), u"Saves");
    EXPECT_FALSE(control->GetVisible());
    // The control's help type differs from the action's by default: help is not linked.
    EXPECT_EQ(control->GetHelpKeyword(), u"");

    // A caption changed by hand is no longer linked.
    control->SetText(u"Mine");
    // Setting the text by hand cuts only the caption link; the enabled state still follows the
    // action.
    Action->SetCaption(u"&Close");
    EXPECT_EQ(control->GetText(), u"Mine");
    Action->SetEnabled(true);
    EXPECT_TRUE(control->GetEnabled());

    // The click runs the action; the control's own OnClick wins when it differs.
    control->Click();
    // Without its own OnClick, the control's click runs the action's execute handler.
    EXPECT_EQ(Log.Calls, (TCalls { "action" }));
    control->SetOnClick(rtl::TNotifyEvent(&Log, &TCallLog::Click));
    // With a different OnClick set, only that handler runs: Log gains "click" but no second
    // "action".
    control->Click();
    EXPECT_EQ(Log.Calls, (TCalls { "action", "click" }));

    // A freed action leaves the control unlinked.
    Action.reset();
    EXPECT_EQ(control->GetAction(), nullptr);
    // The action-client style is removed together with the link.
    EXPECT_FALSE(control->GetControlStyle() & csActionClient);
}

TEST_F(Actions, ControlActionsHandTheirPopupMenuToLinkedControls)
{
    auto action = Make<TControlAction>(nullptr);
    auto menu = Make<TPopupMenu>(nullptr);
    auto control = Make<TVclControl>(nullptr);
    control->SetAction(action.get());
    action->SetPopupMenu(menu.get());
    // The control showed the action's menu (none) before, so it follows.
    EXPECT_EQ(control->GetPopupMenu(), menu.get());
    // Freeing the menu clears it from the action and from the control that followed it.
    menu.reset();
    EXPECT_EQ(action->GetPopupMenu(), nullptr);
    EXPECT_EQ(control->GetPopupMenu(), nullptr);
}

namespace {

// The root of a form resource with an action list.
class TActionForm : public rtl::TComponent {
    RTL_CLASS(TActionForm, rtl::TComponent)
public:
    using TComponent::TComponent;

protected:
    // Registers a factory so the form reader can create the root object from its class name.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TActionForm>); }
};

}

TEST_F(Actions, ActionsReadInsideTheirListJoinIt)
{
    // The class must be registered before reading, so the reader can find TActionForm by the name
    // given in the text.
    rtl::RegisterClass(TActionForm::StaticClassType());
    TOwned<rtl::TComponent> form = testsupport::ReadTextForm(R"(object Form1: TActionForm
  object ActionList1: TActionList
    object actStart: TAction
      Caption = 'Start'
      ShortCut = 4179
      SecondaryShortCuts.Strings = (
        'F9'
        'Ctrl+R')
    end
    object actFolder: TAction
      Caption = 'OpenSong-Ordner'
      Enabled = False
    end
  end
end
)");
    auto* list = dynamic_cast<TActionList*>(form->FindComponent(u"ActionList1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ActionCount(), 2);
    // Actions are indexed in the order they appear inside the list in the text.
    auto* start = dynamic_cast<TAction*>(list->Actions(0));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetName(), u"actStart");
    // The stored shortcut number comes back exactly as it was read.
    EXPECT_EQ(start->GetShortCut(), 4179);
    ASSERT_EQ(start->GetSecondaryShortCuts()->Count(), 2);
    EXPECT_EQ(start->GetSecondaryShortCuts()->GetShortCuts(0), TShortCut(kVkF9));
    // "Ctrl+R" becomes scCommand combined with 'R'.
    EXPECT_EQ(start->GetSecondaryShortCuts()->GetShortCuts(1), TShortCut(scCommand | 'R'));
    EXPECT_FALSE(list->Actions(1)->GetEnabled());
    // The second action, read inside the list, belongs to that list without an explicit link.
    EXPECT_EQ(list->Actions(1)->GetActionList(), list);
}
