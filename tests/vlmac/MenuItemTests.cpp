// Menu items and menus: structure rules, group indexes and radio items, the shortcut
// setter, automatic hotkeys and separator reduction, shortcuts through the menu, command
// ids, form resources, and the native menus the items build (pop-ups through GTK read
// the X server's grabs: "OnScreen").
#include "platform/native/Menu.h"
#include "platform/rtl/ClassRegistry.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/PopupAnswers.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "vlmac/ActnList.h"
#include "vlmac/Menus.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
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


// Units are initialised before each test and finalised after it, so each test starts from fresh
// unit state.
class MenuItems : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }

    // A popup menu whose root holds items with these captions; "*" before a caption
    // makes an invisible item.
    TOwned<TPopupMenu> MenuWith(std::initializer_list<const char16_t*> captions)
    {
        // Make returns an owned popup menu. The items added to its root are never freed by the
        // tests; the killer test shows items go with their menu.
        auto menu = Make<TPopupMenu>(nullptr);
        for (const char16_t* caption : captions) {
            TMenuItem* item = rtl::New<TMenuItem>(nullptr);
            rtl::String text = caption;
            // Only a leading "*" is stripped, so "*X" becomes an invisible item captioned "X",
            // while "-" stays a line.
            if (!text.empty() && text[0] == u'*') {
                item->SetVisible(false);
                text.erase(0, 1);
            }
            item->SetCaption(text);
            menu->GetItems()->Add(item);
        }
        return menu;
    }

    // The item has no owner. The caller adds it to a menu or holds it in TOwned.
    static TMenuItem* NewItem(const char16_t* caption, uint8_t groupIndex = 0)
    {
        TMenuItem* item = rtl::New<TMenuItem>(nullptr);
        item->SetCaption(caption);
        item->SetGroupIndex(groupIndex);
        return item;
    }
};

struct TClickLog : rtl::TObject {
    int Clicks = 0;
    void Click(rtl::TObject*) { ++Clicks; }
};

// Returns the message of an EMenuError as UTF-8, or "no error" when the step throws nothing. Other
// exception types propagate.
std::string messageOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const EMenuError& e) {
        return rtl::ToUtf8(e.Message());
    }
    return "no error";
}

}

TEST_F(MenuItems, StructureFaultsRaiseMenuErrors)
{
    auto menu = MenuWith({ u"One", u"Two" });
    TMenuItem* root = menu->GetItems();
    TOwned<TMenuItem> foreign(NewItem(u"Foreign"));
    // Items(0) is already in the root, so adding it again is refused.
    EXPECT_EQ(messageOf([&] { root->Add(root->Items(0)); }), "Menu inserted twice");
    // The count is 2, so index 2 is out of range for both Delete and Items.
    EXPECT_EQ(messageOf([&] { root->Delete(root->Count()); }), "Menu index out of range");
    EXPECT_EQ(messageOf([&] { root->Items(2); }), "Menu index out of range");
    // foreign was never added, so neither Remove nor InsertNewLineBefore can find it.
    EXPECT_EQ(messageOf([&] { root->Remove(foreign.get()); }), "Sub-menu is not in menu");
    EXPECT_EQ(messageOf([&] { root->InsertNewLineBefore(foreign.get()); }), "Sub-menu is not in menu");
    // Every failed call left the root with its two items.
    EXPECT_EQ(root->Count(), 2);
}

TEST_F(MenuItems, GroupIndexesStayInOrder)
{
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* root = menu->GetItems();
    TMenuItem* first = NewItem(u"First", 1);
    TMenuItem* later = NewItem(u"Later", 2);
    root->Add({ first, later });
    // Inserted after an item of group 3, an item of group 1 joins group 3.
    TMenuItem* three = NewItem(u"Three", 3);
    // Three goes in between First (group 1) and Later (group 2). Later now follows a group-3 item,
    // so it is raised to 3.
    root->Insert(1, three);
    EXPECT_EQ(later->GetGroupIndex(), 3);   // a later item below the new index is raised
    TMenuItem* low = NewItem(u"Low", 1);
    // Low (group 1) is inserted at index 2, right after Three, so it is raised to 3. The order is
    // now First, Three, Low, Later.
    root->Insert(2, low);
    EXPECT_EQ(low->GetGroupIndex(), 3);
    EXPECT_EQ(first->GetGroupIndex(), 1);
    // An earlier item with a higher group index refuses a lower one.
    EXPECT_EQ(messageOf([&] { low->SetGroupIndex(2); }), "GroupIndex cannot be less than a previous menu item's GroupIndex");
    EXPECT_EQ(low->GetGroupIndex(), 3);
}

TEST_F(MenuItems, CheckingARadioItemUnchecksItsGroupOnly)
{
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* a = NewItem(u"A", 1);
    TMenuItem* b = NewItem(u"B", 1);
    TMenuItem* c = NewItem(u"C", 2);
    menu->GetItems()->Add({ a, b, c });
    for (TMenuItem* item : { a, b, c })
        item->SetRadioItem(true);
    // a and b share group 1; c is alone in group 2. Checking b turns off a only, and c stays
    // checked.
    a->SetChecked(true);
    c->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(c->GetChecked());
    // Making a checked item a radio item turns its checked siblings off too.
    TMenuItem* d = NewItem(u"D", 2);
    menu->GetItems()->Add(d);
    // d is checked while it is not yet a radio item, so c is still checked at this point.
    d->SetChecked(true);
    d->SetRadioItem(true);
    EXPECT_FALSE(c->GetChecked());
}

TEST_F(MenuItems, TheShortCutSetterExchangesCtrlAndCommand)
{
    struct TCase {
        TShortCut Given;
        TShortCut Stored;
    };
    // Read from the table: the 0x4000 and 0x1000 bits are exchanged (0x4053 to 0x1053 and back),
    // both bits set together keep only 0x1000, and the 0x2000 bit passes through unchanged (0x6053
    // to 0x3053).
    const TCase cases[] = {
        { 0x4053, 0x1053 },   // Ctrl+S of a form resource answers to this platform's Ctrl+S
        { 0x1053, 0x4053 },
        { 0x5053, 0x1053 },   // both: Command only
        { 0x2053, 0x2053 },
        { 0x6053, 0x3053 },
        { 0, 0 },
    };
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* item = NewItem(u"Save");
    menu->GetItems()->Add(item);
    for (const TCase& c : cases) {
        item->SetShortCut(c.Given);
        // The menu answers the exchanged key; the property reads back as it was set.
        if (c.Stored != 0) {
            EXPECT_EQ(menu->FindItem(c.Stored, TFindItemKind::fkShortCut), item) << std::hex << c.Given;
        }
        const TShortCut read = item->GetShortCut();
        // Every value reads back as given, except 0x5053, which reads back as 0x4053, the inverse
        // of the 0x1053 that was stored.
        EXPECT_EQ(read, c.Given == 0x5053 ? TShortCut(0x4053) : c.Given) << std::hex << c.Given;
        // Copying the shortcut (or reading a written form back) changes nothing.
        item->SetShortCut(read);
        EXPECT_EQ(item->GetShortCut(), read) << std::hex << c.Given;
        if (c.Stored != 0) {
            EXPECT_EQ(menu->FindItem(c.Stored, TFindItemKind::fkShortCut), item) << std::hex << c.Given;
        }
    }
}

TEST_F(MenuItems, AnItemKeepsFollowingItsActionsCtrlShortCut)
{
    auto action = Make<TAction>(nullptr);
    action->SetShortCut(TShortCut(scCtrl | 'S'));
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* item = NewItem(u"");
    menu->GetItems()->Add(item);
    // While linked to the action, the item takes the action's shortcut.
    item->SetAction(action.get());
    EXPECT_EQ(item->GetShortCut(), TShortCut(scCtrl | 'S'));
    // The menu answers the exchanged key, scCommand | 'S', as in the shortcut table.
    EXPECT_EQ(menu->FindItem(scCommand | 'S', TFindItemKind::fkShortCut), item);
    // Changing the action's shortcut updates both the item and the menu's lookup.
    action->SetShortCut(TShortCut(scCtrl | 'T'));
    EXPECT_EQ(item->GetShortCut(), TShortCut(scCtrl | 'T')) << "still linked";
    EXPECT_EQ(menu->FindItem(scCommand | 'T', TFindItemKind::fkShortCut), item);
    // Linked, the shortcut is the action's and is not written with the item.
    const rtl::TPropInfo* info = item->ClassType()->FindProperty(u"ShortCut");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsStored(item));
}

TEST_F(MenuItems, AutomaticHotkeysGoRoundByRound)
{
    struct TCase {
        const char* Name;
        std::vector<const char16_t*> Captions;
        std::vector<rtl::String> Expected;
        bool Changed;
    };
    // Worked examples: "Save", "Search" and "Select" end as S&ave, S&earch and &Select. In "no
    // letter left", A and B are already taken, so "AB" stays unchanged and the call returns false.
    const TCase cases[] = {
        { "same first letter: the last item gets it", { u"Save", u"Search", u"Select" }, { u"S&ave", u"S&earch", u"&Select" }, true },
        { "a unique hotkey stays", { u"&Open", u"Options" }, { u"&Open", u"O&ptions" }, true },
        { "a taken hotkey is given again", { u"&File", u"&Find" }, { u"&File", u"F&ind" }, true },
        { "no letter left", { u"&A", u"&B", u"AB" }, { u"&A", u"&B", u"AB" }, false },
        { "a tie keeps the earlier round", { u"Aa", u"A" }, { u"Aa", u"&A" }, true },
        { "separators and punctuation hotkeys are left", { u"&!Go", u"-", u"Go" }, { u"&!Go", u"-", u"&Go" }, true },
        { "nothing to do", { u"&One", u"&Two" }, { u"&One", u"&Two" }, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = Make<TPopupMenu>(nullptr);
        for (const char16_t* caption : c.Captions)
            menu->GetItems()->Add(NewItem(caption));
        // Captions are rewritten in place; the result tells whether any caption changed.
        EXPECT_EQ(menu->GetItems()->RethinkHotkeys(), c.Changed);
        std::vector<rtl::String> captions;
        for (int i = 0; i < menu->GetItems()->Count(); ++i)
            captions.push_back(menu->GetItems()->Items(i)->GetCaption());
        EXPECT_EQ(captions, c.Expected);
    }
}

TEST_F(MenuItems, SeparatorReductionHidesLinesAtTheEdgesAndInRuns)
{
    struct TCase {
        std::initializer_list<const char16_t*> Captions;
        std::vector<bool> Visible;
        bool Changed;
    };
    // For -, A, -, -, B, - the leading and trailing lines are hidden, and of the run of two lines
    // only the second stays visible.
    const TCase cases[] = {
        { { u"-", u"A", u"-", u"-", u"B", u"-" }, { false, true, false, true, true, false }, true },
        { { u"A", u"-", u"B" }, { true, true, true }, false },
        // An invisible item does not interrupt a run.
        { { u"A", u"-", u"*X", u"-", u"B" }, { true, false, false, true, true }, true },
        { { u"-", u"-" }, { false, false }, true },
    };
    for (const TCase& c : cases) {
        auto menu = MenuWith(c.Captions);
        TMenuItem* root = menu->GetItems();
        // Returns true when any item's visibility changed; the case A, -, B returns false.
        EXPECT_EQ(root->RethinkLines(), c.Changed);
        std::vector<bool> visible;
        for (int i = 0; i < root->Count(); ++i)
            visible.push_back(root->Items(i)->GetVisible());
        EXPECT_EQ(visible, c.Visible);
    }
    // With reduction off nothing changes.
    auto manual = MenuWith({ u"-", u"A" });
    // With maManual the call changes nothing and returns false, and the leading line stays
    // visible.
    manual->SetAutoLineReduction(TMenuItemAutoFlag::maManual);
    EXPECT_FALSE(manual->GetItems()->RethinkLines());
    EXPECT_TRUE(manual->GetItems()->Items(0)->GetVisible());
}

TEST_F(MenuItems, NewLinesAreInsertedOrShownAgain)
{
    auto menu = MenuWith({ u"A", u"-", u"B" });
    TMenuItem* root = menu->GetItems();
    TMenuItem* a = root->Items(0);
    TMenuItem* b = root->Items(2);
    // The line is hidden so that the next call can show it again instead of adding a new one.
    root->Items(1)->SetVisible(false);
    // Returns index 1, the reused hidden line, and the count stays at 3.
    EXPECT_EQ(root->InsertNewLineBefore(b), 1);   // the hidden line before B shows again
    EXPECT_TRUE(root->Items(1)->GetVisible());
    EXPECT_EQ(root->Count(), 3);
    // A has no line before it, so a new one is inserted at 0. The items are now -, A, -, B.
    EXPECT_EQ(root->InsertNewLineBefore(a), 0);   // a new line at the top
    EXPECT_EQ(root->Count(), 4);
    EXPECT_TRUE(root->Items(0)->IsLine());
    // B is at index 3, so the new line goes to index 4. The expected return value is 5, one more
    // than that index.
    EXPECT_EQ(root->InsertNewLineAfter(b), 5);
    EXPECT_TRUE(root->Items(4)->IsLine());
    EXPECT_EQ(root->Count(), 5);
}

TEST_F(MenuItems, IsShortCutAnswersWithoutClicking)
{
    auto menu = Make<TMainMenu>(nullptr);
    TMenuItem* file = NewItem(u"&File");
    TMenuItem* save = NewItem(u"&Save");
    TMenuItem* hidden = NewItem(u"Hidden");
    menu->GetItems()->Add(file);
    file->Add({ save, hidden });
    // Save answers F2. Hidden answers F3 but is disabled, not invisible.
    save->SetShortCut(TShortCut(kVkF2));
    hidden->SetShortCut(TShortCut(kVkF3));
    hidden->SetEnabled(false);
    TClickLog log;
    save->SetOnClick(rtl::TNotifyEvent(&log, &TClickLog::Click));

    // A WM_KEYDOWN for F2, wrapped as TWMKey so that IsShortCut can read its key.
    TMessage message { WM_KEYDOWN, kVkF2, 0, 0 };
    TWMKey key(message);
    // IsShortCut reports the key as a shortcut without calling the item's OnClick.
    EXPECT_TRUE(menu->IsShortCut(key));
    EXPECT_EQ(log.Clicks, 0);   // the native entry fires through its key equivalent
    // Even without OnClick.
    save->SetOnClick({});
    EXPECT_TRUE(menu->IsShortCut(key));
    TMessage other { WM_KEYDOWN, kVkF4, 0, 0 };
    TWMKey otherKey(other);
    // No item has F4, so it is not a shortcut.
    EXPECT_FALSE(menu->IsShortCut(otherKey));
    TMessage none { WM_KEYDOWN, 0, 0, 0 };
    TWMKey noneKey(none);
    EXPECT_FALSE(menu->IsShortCut(noneKey));   // items without shortcut do not answer a key of 0
    // The menu finds the item by command and clicks it.
    save->SetOnClick(rtl::TNotifyEvent(&log, &TClickLog::Click));
    // The item is found by its command id and clicked, which is the one click counted.
    EXPECT_TRUE(menu->DispatchCommand(save->GetCommand()));
    EXPECT_EQ(log.Clicks, 1);
    // FindItem by shortcut finds the disabled item too.
    EXPECT_EQ(menu->FindItem(kVkF3, TFindItemKind::fkShortCut), hidden);
    // The File item is found by its own menu handle.
    EXPECT_EQ(menu->FindItem(file->GetHandle(), TFindItemKind::fkHandle), file);
}

namespace {

// An action whose update frees the menu that asks for it.
struct TMenuKiller : rtl::TObject {
    TMainMenu* Menu = nullptr;
    int Updates = 0;
    void Update(rtl::TObject*)
    {
        ++Updates;
        // FreeAndNil nulls Menu, which lets the test see that the update really freed the menu.
        rtl::FreeAndNil(Menu);
    }
};

}

TEST_F(MenuItems, IsShortCutSurvivesAnUpdateThatFreesTheMenu)
{
    TMenuKiller killer;
    killer.Menu = rtl::New<TMainMenu>(nullptr);
    auto action = Make<TAction>(nullptr);
    action->SetOnUpdate(rtl::TNotifyEvent(&killer, &TMenuKiller::Update));
    TMenuItem* file = NewItem(u"&File");
    TMenuItem* open = NewItem(u"&Open");
    TMenuItem* after = NewItem(u"After");
    killer.Menu->GetItems()->Add(file);
    file->Add({ open, after });
    // Both items share the action, so its update would run once per item.
    open->SetAction(action.get());
    open->SetShortCut(TShortCut(kVkF7));
    after->SetAction(action.get());

    // A raw pointer is taken before the call, because killer.Menu is nulled during it.
    TMenu* menu = killer.Menu;
    TMessage message { WM_KEYDOWN, kVkF7, 0, 0 };
    TWMKey key(message);
    // IsShortCut still returns true after its menu was freed during the update.
    EXPECT_TRUE(menu->IsShortCut(key));
    EXPECT_EQ(killer.Menu, nullptr);
    EXPECT_EQ(killer.Updates, 1);   // the second item was freed with the menu and not asked
}

TEST_F(MenuItems, CommandIdsAreReusedLowestFirst)
{
    // a and c are owned; b is freed, so its command id becomes free.
    TOwned<TMenuItem> a(NewItem(u"A"));
    TMenuItem* b = NewItem(u"B");
    TOwned<TMenuItem> c(NewItem(u"C"));
    // Command ids grow in creation order: a, then b, then c.
    const WORD freed = b->GetCommand();
    EXPECT_LT(a->GetCommand(), freed);
    EXPECT_LT(freed, c->GetCommand());
    rtl::Free(b);
    TOwned<TMenuItem> d(NewItem(u"D"));
    // D reuses b's id, the lowest free one, instead of taking a new one above c.
    EXPECT_EQ(d->GetCommand(), freed);
}

TEST_F(MenuItems, ItemsFollowTheirActionUntilChangedByHand)
{
    auto action = Make<TAction>(nullptr);
    action->SetCaption(u"&Start");
    action->SetShortCut(TShortCut(kVkF9));
    TClickLog log;
    action->SetOnExecute(rtl::TNotifyEvent(&log, &TClickLog::Click));
    TOwned<TMenuItem> item(NewItem(u""));
    // Linking the item copies the action's caption and shortcut into it.
    item->SetAction(action.get());
    EXPECT_EQ(item->GetCaption(), u"&Start");
    EXPECT_EQ(item->GetShortCut(), TShortCut(kVkF9));
    // The Enabled state follows the action both ways.
    action->SetEnabled(false);
    EXPECT_FALSE(item->GetEnabled());
    action->SetEnabled(true);
    action->SetCaption(u"S&tart");   // "&Start" and "S&tart" are the same caption
    EXPECT_EQ(item->GetCaption(), u"S&tart");
    // Setting the caption by hand breaks the caption's link, so the action's later "Run" is not
    // taken over.
    item->SetCaption(u"Go");
    action->SetCaption(u"Run");
    EXPECT_EQ(item->GetCaption(), u"Go");
    // The item has no OnClick, so Click runs the action's OnExecute.
    item->Click();
    EXPECT_EQ(log.Clicks, 1);
    // AutoCheck of an item whose action does not carry it toggles the item.
    action->SetAutoCheck(true);
    EXPECT_TRUE(item->GetAutoCheck());
    item->Click();
    EXPECT_TRUE(action->GetChecked());
    EXPECT_TRUE(item->GetChecked());
    // Freeing the action clears the item's link to it.
    action.reset();
    EXPECT_EQ(item->GetAction(), nullptr);
}

namespace {

// A minimal component class, so that the resource's root type TMenuForm can be created when it is
// registered.
class TMenuForm : public rtl::TComponent {
    RTL_CLASS(TMenuForm, rtl::TComponent)
public:
    using TComponent::TComponent;

protected:
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TMenuForm>); }
};

}

TEST_F(MenuItems, FormResourcesBuildTheTreeWithShortCutsInTheirVclMeaning)
{
    // Registration must come before ReadTextForm, which creates the root by its class name.
    rtl::RegisterClass(TMenuForm::StaticClassType());
    // ShortCut = 16463 is 0x404F, the 0x4000 bit plus 'O' (0x4F), read back below as scCtrl | 'O'.
    // #214 and #8230 are character codes that read back as Ö and ….
    TOwned<rtl::TComponent> form = testsupport::ReadTextForm(R"(object Form1: TMenuForm
  object MainMenu1: TMainMenu
    object mnuFile: TMenuItem
      Caption = '&Datei'
      object mnuSave: TMenuItem
        Caption = 'Lied &speichern'
        ShortCutText = 'Ctrl+S'
      end
      object mnuOpen: TMenuItem
        Caption = #214'ffnen'#8230
        ShortCut = 16463
      end
    end
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    object mnuCopy: TMenuItem
      Caption = 'Kopieren'
    end
  end
end
)");
    auto* mainMenu = dynamic_cast<TMainMenu*>(form->FindComponent(u"MainMenu1"));
    ASSERT_NE(mainMenu, nullptr);
    ASSERT_EQ(mainMenu->GetItems()->Count(), 1);
    TMenuItem* file = mainMenu->GetItems()->Items(0);
    ASSERT_EQ(file->Count(), 2);
    // The items keep the order and the names they have in the resource.
    EXPECT_EQ(file->Items(0)->GetName(), u"mnuSave");
    // Read back as written; the menu answers this platform's key for the VCL's Ctrl.
    EXPECT_EQ(file->Items(0)->GetShortCut(), TShortCut(scCtrl | 'S'));
    EXPECT_EQ(file->Items(1)->GetShortCut(), TShortCut(scCtrl | 'O'));
    EXPECT_EQ(mainMenu->FindItem(scCommand | 'S', TFindItemKind::fkShortCut), file->Items(0));
    EXPECT_EQ(mainMenu->FindItem(scCommand | 'O', TFindItemKind::fkShortCut), file->Items(1));
    EXPECT_EQ(file->Items(1)->GetCaption(), u"\u00D6ffnen\u2026");
    // The top item's parent component is the main menu it was streamed into.
    EXPECT_EQ(file->GetParentComponent(), mainMenu);
    auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent(u"PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetAutoPopup());
    EXPECT_EQ(popup->GetItems()->Count(), 1);
}

// ---- Native menus ----------------------------------------------------------------------

namespace {

class MenuNative : public testsupport::ControlsUnitTest { };

// Returns the native model behind a handle, recording a failure when the handle has none.
native::TMenu& model(HMENU handle)
{
    native::TMenu* menu = native::TMenu::FromHandle(handle);
    EXPECT_NE(menu, nullptr);
    return *menu;
}

}

TEST_F(MenuNative, EntriesFollowTheItems)
{
    auto menu = Make<TMainMenu>(nullptr);
    TMenuItem* file = rtl::New<TMenuItem>(nullptr);
    file->SetCaption(u"&File");
    TMenuItem* title = rtl::New<TMenuItem>(nullptr);
    title->SetCaption(u"&Help");
    title->SetShortCut(TShortCut(scCtrl | 'H'));   // stored as Command+H
    menu->GetItems()->Add({ file, title });
    TMenuItem* save = rtl::New<TMenuItem>(nullptr);
    save->SetCaption(u"&Save");
    save->SetShortCut(TShortCut(scCtrl | 'S'));
    TMenuItem* line = rtl::New<TMenuItem>(nullptr);
    line->SetCaption(u"-");
    TMenuItem* invisible = rtl::New<TMenuItem>(nullptr);
    invisible->SetCaption(u"Secret");
    invisible->SetShortCut(TShortCut(scCtrl | 'T'));
    invisible->SetVisible(false);
    TMenuItem* quit = rtl::New<TMenuItem>(nullptr);
    quit->SetCaption(u"&Quit");
    file->Add({ save, line, invisible, quit });

    // Reading the handle builds the native menu bar from the items.
    native::TMenu& bar = model(menu->GetHandle());
    ASSERT_EQ(bar.Count(), 2);
    // A menu-bar title shows no shortcut; an item of a submenu shows it after a tab.
    EXPECT_EQ(bar.Item(1).KeyEquivalent, 0);
    // The File entry's submenu is the native menu of File's own handle.
    EXPECT_EQ(bar.Item(0).Submenu(), native::TMenu::FromHandle(file->GetHandle()));
    native::TMenu& sub = model(file->GetHandle());
    ASSERT_EQ(sub.Count(), 3);   // the invisible item gives no entry
    EXPECT_EQ(sub.Item(0).Title, u"Save");
    // The entry's tag is the item's command id, which links a native choice back to its item.
    EXPECT_EQ(sub.Item(0).Tag, intptr_t(save->GetCommand()));
    // scCtrl | 'S' was exchanged when set, so the entry shows a lower-case 's' with the Command
    // mask.
    EXPECT_EQ(sub.Item(0).KeyEquivalent, u's');
    EXPECT_EQ(sub.Item(0).KeyEquivalentMask, native::kKeyMaskCommand);
    EXPECT_TRUE(sub.Item(1).Separator);
    EXPECT_EQ(sub.Item(2).Title, u"Quit");

    // State changes reach the entries by command.
    quit->SetEnabled(false);
    EXPECT_FALSE(model(file->GetHandle()).Item(2).Enabled);
    save->SetChecked(true);
    EXPECT_EQ(model(file->GetHandle()).Item(0).State, native::TMenuItemState::On);
    // The item that was invisible now shows, giving 4 entries.
    invisible->SetVisible(true);
    EXPECT_EQ(model(file->GetHandle()).Count(), 4);
}

TEST_F(MenuNative, KeyEquivalentsAsGtkReportsThem)
{
    // GDK key values and modifier bits, spelled out.
    constexpr uint32_t kShift = 1 << 0;
    constexpr uint32_t kControl = 1 << 2;
    struct TCase {
        TShortCut ShortCut;   // as a form resource gives it (Ctrl = the VCL's Ctrl)
        uint32_t KeyValue;
        uint32_t Modifiers;
    };
    // Traced: scCtrl | 'S' is stored as Command+S by the setter, and AcceleratorOf turns the
    // Command mask into GDK's control bit 1 << 2, with key s.
    const TCase cases[] = {
        { TShortCut(scCtrl | 'S'), 0x073 /* s */, kControl },
        // The entry's key equivalent is "S"; GTK keeps accelerator keys in lower case.
        { TShortCut(scCtrl | scShift | 'S'), 0x073 /* s */, kShift | kControl },
        { TShortCut(scCtrl | kVkF5), 0xFFC2 /* F5 */, kControl },
        { TShortCut(scCtrl | kVkDelete), 0xFFFF /* Delete */, kControl },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ShortCut);
        auto menu = Make<TPopupMenu>(nullptr);
        TMenuItem* item = rtl::New<TMenuItem>(nullptr);
        item->SetCaption(u"Item");
        item->SetShortCut(c.ShortCut);
        menu->GetItems()->Add(item);
        const native::TMenuItem& entry = model(menu->GetHandle()).Item(0);
        uint32_t keyValue = 0;
        uint32_t modifiers = 0;
        // Converts the entry's key equivalent and mask into a GDK key value and modifier bits; the
        // test requires that it succeeds.
        ASSERT_TRUE(native::AcceleratorOf(entry.KeyEquivalent, entry.KeyEquivalentMask, keyValue, modifiers));
        EXPECT_EQ(keyValue, c.KeyValue);
        EXPECT_EQ(modifiers, c.Modifiers);
    }
}

TEST_F(MenuNative, NumberPadShortCutsAnswerTheNumberPadsKeys)
{
    // GDK key values and modifier bits, spelled out.
    constexpr uint32_t kControl = 1 << 2;
    struct TCase {
        uint16_t Key;
        uint32_t PadKeyValue;
        uint32_t LetterKeyValue;   // the letter whose code the pad key shares
    };
    // Key codes 96..111 (0x60..0x6F) are the character codes of ` and a..o, so the pad keys must
    // not be taken as those letters.
    const TCase cases[] = {
        { 96, 0xFFB0 /* KP_0 */, 0x060 /* ` */ },
        { 97, 0xFFB1 /* KP_1 */, 0x061 /* a */ },
        { 105, 0xFFB9 /* KP_9 */, 0x069 /* i */ },
        { 106, 0xFFAA /* KP_Multiply */, 0x06A /* j */ },
        { 107, 0xFFAB /* KP_Add */, 0x06B /* k */ },
        { 108, 0xFFAC /* KP_Separator */, 0x06C /* l */ },
        { 109, 0xFFAD /* KP_Subtract */, 0x06D /* m */ },
        { 110, 0xFFAE /* KP_Decimal */, 0x06E /* n */ },
        { 111, 0xFFAF /* KP_Divide */, 0x06F /* o */ },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        auto menu = Make<TPopupMenu>(nullptr);
        TMenuItem* item = rtl::New<TMenuItem>(nullptr);
        item->SetCaption(u"Pad");
        item->SetShortCut(TShortCut(scCtrl | c.Key));
        menu->GetItems()->Add(item);
        native::TMenu& entries = model(menu->GetHandle());
        const native::TMenuItem& entry = entries.Item(0);
        uint32_t keyValue = 0;
        uint32_t modifiers = 0;
        ASSERT_TRUE(native::AcceleratorOf(entry.KeyEquivalent, entry.KeyEquivalentMask, keyValue, modifiers));
        EXPECT_EQ(keyValue, c.PadKeyValue);
        EXPECT_EQ(modifiers, kControl);
        // The lookup by the pad's key value finds the entry, and the letter with the same code
        // does not.
        EXPECT_EQ(entries.ItemForKey(c.PadKeyValue, native::modControl), &entry);
        EXPECT_EQ(entries.ItemForKey(c.LetterKeyValue, native::modControl), nullptr)
            << "Ctrl and the letter is not the pad's key";
    }
    // The letters themselves stay letters.
    char16_t keyChar = 0;
    uint32_t mask = 0;
    // Called directly, without the item setter's exchange, scCtrl gives the Control mask rather
    // than the Command mask.
    ShortCutToKeyEquivalent(TShortCut(scCtrl | 'A'), keyChar, mask);
    EXPECT_EQ(keyChar, u'a');
    EXPECT_EQ(mask, native::kKeyMaskControl);
}

TEST_F(MenuNative, MergedMenusOutliveEachOtherInEitherOrder)
{
    struct TCase {
        bool MergingFirst;   // the menu that merges the other is freed first
        bool Unmerge;
    };
    // All four combinations of freeing order and unmerging before freeing.
    const TCase cases[] = { { true, false }, { false, false }, { true, true }, { false, true } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MergingFirst << c.Unmerge);
        // Raw pointers: each branch below frees both menus itself.
        auto* main = rtl::New<TMainMenu>(nullptr);
        auto* child = rtl::New<TMainMenu>(nullptr);
        TMenuItem* file = rtl::New<TMenuItem>(nullptr);
        file->SetCaption(u"&File");
        main->GetItems()->Add(file);
        TMenuItem* edit = rtl::New<TMenuItem>(nullptr);
        edit->SetCaption(u"&Edit");
        // Edit is in group 1 and File in group 0; after merging, the bar shows both, 2 entries.
        edit->SetGroupIndex(1);
        child->GetItems()->Add(edit);
        // The main menu's handle exists before the merge, so the merge has to update a built
        // native menu.
        ASSERT_NE(main->GetHandle(), HMENU(0));
        main->Merge(child);
        // The merge is linked in both directions, and each side can be freed first.
        EXPECT_EQ(main->GetItems()->Merged(), child->GetItems());
        EXPECT_EQ(child->GetItems()->MergedWith(), main->GetItems());
        EXPECT_EQ(model(main->GetHandle()).Count(), 2);
        if (c.Unmerge) {
            main->Unmerge(child);
            EXPECT_EQ(child->GetItems()->MergedWith(), nullptr);
            EXPECT_EQ(model(main->GetHandle()).Count(), 1);
        }
        if (c.MergingFirst) {
            rtl::Free(main);
            // Freeing the merging menu clears the child's link back to it.
            EXPECT_EQ(child->GetItems()->MergedWith(), nullptr);
            // The merged menu goes on alone: a change rebuilds its own menu.
            edit->SetCaption(u"&Bearbeiten");
            EXPECT_EQ(model(child->GetHandle()).Count(), 1);
            rtl::Free(child);
        } else {
            rtl::Free(child);
            // Freeing the child clears Merged, and the main bar goes back to its one entry.
            EXPECT_EQ(main->GetItems()->Merged(), nullptr);
            EXPECT_EQ(model(main->GetHandle()).Count(), 1);
            rtl::Free(main);
        }
    }
}

TEST_F(MenuNative, ChoosingAnEntryClicksItsItemOnce)
{
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* item = rtl::New<TMenuItem>(nullptr);
    item->SetCaption(u"Once");
    menu->GetItems()->Add(item);
    TClickLog log;
    item->SetOnClick(rtl::TNotifyEvent(&log, &TClickLog::Click));
    native::TMenuItem& entry = model(menu->GetHandle()).Item(0);
    ASSERT_NE(entry.Target, nullptr);
    // Dispatching the entry through its target does what choosing it natively does: one click.
    entry.Target->DispatchItem(entry);
    EXPECT_EQ(log.Clicks, 1);
}

namespace {

class MenuItemPopupOnScreen : public MenuNative {
protected:
    void SetUp() override
    {
        MenuNative::SetUp();
        // Installed after the base SetUp and removed before the base TearDown, the reverse order
        // of setup.
        FPopups.Install();
    }
    void TearDown() override
    {
        FPopups.Uninstall();
        MenuNative::TearDown();
    }

    testsupport::TPopupAnswers FPopups;
    // An alias of FPopups' pending queue. FPopups is declared first, so it is constructed before
    // the reference binds to it. Each Popup call uses the front answer.
    std::deque<testsupport::TPopupAnswers::TAnswer>& FAnswers = FPopups.Pending;
};

struct TFailingClick : rtl::TObject {
    int Clicks = 0;
    void Click(rtl::TObject*)
    {
        // Only the first click throws; every click, failed or not, is counted.
        if (++Clicks == 1)
            throw rtl::EConvertError(u"the click failed");
    }
};

}

TEST_F(MenuItemPopupOnScreen, APopupItemChosenWhileShownIsClickedBeforePopupReturns)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    // The form gets focus-in input before the popup is shown.
    native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* copy = rtl::New<TMenuItem>(nullptr);
    copy->SetCaption(u"Kopieren");
    copy->SetShortCut(TShortCut(scCtrl | 'C'));
    TMenuItem* paste = rtl::New<TMenuItem>(nullptr);
    paste->SetCaption(u"Einfügen");
    menu->GetItems()->Add({ copy, paste });
    TClickLog log;
    paste->SetOnClick(rtl::TNotifyEvent(&log, &TClickLog::Click));
    int popups = 0;
    struct TPopupLog : rtl::TObject {
        int* Count;
        void Popped(rtl::TObject*) { ++*Count; }
    } popupLog;
    popupLog.Count = &popups;
    menu->SetOnPopup(rtl::TNotifyEvent(&popupLog, &TPopupLog::Popped));
    // The answer runs while the popup is on screen, before Popup returns.
    FAnswers.push_back([&](native::TMenuPopup& popup) {
        // Automatic hotkeys were given before the menu was shown.
        EXPECT_EQ(popup.Label(0), u"_Kopieren");
        EXPECT_EQ(popup.Label(1), u"_Einfügen");
        uint32_t key = 0, modifiers = 0;
        // Copy's accelerator is GDK key c with the control bit.
        popup.Accelerator(0, key, modifiers);
        EXPECT_EQ(key, 0x063u);   // c
        EXPECT_EQ(modifiers, 1u << 2);   // Ctrl
        EXPECT_TRUE(popup.SaveSnapshot(LYRIMAX_TEST_OUTPUT "/menu_item_popup.png"));
        // Choosing index 1, Paste, must click it before Popup returns.
        popup.Choose(1);
    });
    // After Popup returns: one click, one OnPopup and the popup point stored.
    menu->Popup(150, 150);
    EXPECT_EQ(log.Clicks, 1);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupPoint().X, 150);
}

TEST_F(MenuItemPopupOnScreen, AnExceptionFromAClickReachesTheApplicationAndTheMenuStaysUsable)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* item = rtl::New<TMenuItem>(nullptr);
    item->SetCaption(u"Fail once");
    menu->GetItems()->Add(item);
    TFailingClick failing;
    item->SetOnClick(rtl::TNotifyEvent(&failing, &TFailingClick::Click));
    // Two answers are queued, one for each Popup call below.
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Choose(0); });
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Choose(0); });
    menu->Popup(150, 150);
    // The exception from the click reaches the application, which shows its message once.
    EXPECT_EQ(Shown(), std::vector<rtl::String> { u"the click failed" });
    // The menu still works: the second choice clicks again without failing, and nothing new is
    // shown.
    menu->Popup(150, 150);
    EXPECT_EQ(failing.Clicks, 2);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(MenuItemPopupOnScreen, AControlsContextMenuPopsUpItsMenu)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
    auto* control = AddControl<TVclControl>(*form, 10, 10, 100, 50);
    auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* item = rtl::New<TMenuItem>(nullptr);
    item->SetCaption(u"Item");
    menu->GetItems()->Add(item);
    // The control keeps a reference to the menu, which is cleared below when the menu is freed.
    control->SetPopupMenu(menu.get());
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Cancel(); });
    // The keyboard's context menu: (-1, -1) pops up at the control's client origin.
    EXPECT_EQ(control->Perform(WM_CONTEXTMENU, 0, LPARAM(0xFFFFFFFF)), 1);
    EXPECT_EQ(menu->GetPopupComponent(), control);
    EXPECT_EQ(menu->PopupPoint(), control->ClientToScreen(rtl::TPoint { 0, 0 }));
    // Freeing the menu clears the control's PopupMenu reference.
    menu.reset();
    EXPECT_EQ(control->GetPopupMenu(), nullptr);
}
