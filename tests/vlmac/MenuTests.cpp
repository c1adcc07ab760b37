// The menu functions, the shortcut texts and key equivalents, and pop-up menus shown
// through GTK (those read the X server's grabs: "OnScreen").
#include "platform/native/Menu.h"
#include "tests/vlmac/GdkProbe.h"
#include "tests/vlmac/PopupAnswers.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Menus.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace vlmac;

// The checks compare with the layer's TRUE; a GLib header above would make it GLib's 1.
static_assert(TRUE == -1, "TRUE must be the layer's -1");

namespace {

// Each error check stores this value as the last error first, so finding a different code
// afterwards shows that the call under test wrote it.
constexpr DWORD kSentinel = 0xDEADBEEF;
// GDK's key values and modifier bits, spelled out: GDK's header cannot be included here.
constexpr uint32_t kGdkKey_o = 0x06F;
constexpr uint32_t kGdkKey_F5 = 0xFFC2;
constexpr uint32_t kGdkShiftMask = 1 << 0;
constexpr uint32_t kGdkControlMask = 1 << 2;
constexpr uint32_t kGdkAltMask = 1 << 3;
constexpr uint32_t kGdkSuperMask = 1 << 26;

// What choosing an item calls: it writes down the item's tag.
struct TRecordingTarget final : native::IMenuTarget {
    // The tags of chosen items, in the order they were dispatched.
    std::vector<intptr_t> Tags;
    // An optional hook that runs after the tag is recorded, so a hook that throws still leaves the
    // tag behind.
    std::function<void()> OnDispatch;
    void DispatchItem(native::TMenuItem& item) override
    {
        // The tag is recorded before the hook runs, which is why the exception test still sees tag
        // 31.
        Tags.push_back(item.Tag);
        if (OnDispatch)
            OnDispatch();
    }
};

// An item description as the menu classes build it.
tagMENUITEMINFOW ItemInfo(const char16_t* text, UINT id, UINT type = MFT_STRING, UINT state = 0, HMENU submenu = 0)
{
    tagMENUITEMINFOW info {};
    info.cbSize = sizeof info;
    // The mask leaves out MIIM_BITMAP, so tests that want a picture add it themselves; the
    // assertion test changes this mask to test the accepted combinations.
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    info.fType = type;
    info.fState = state;
    info.wID = id;
    info.hSubMenu = submenu;
    // The layer does not write through this pointer, so casting away const from a literal is
    // enough here.
    info.dwTypeData = const_cast<LPWSTR>(text);
    return info;
}

// A 16 x 16 menu picture of our own: a blue square with a white diagonal on white.
std::unique_ptr<TBitmap> MenuPicture()
{
    auto bitmap = std::make_unique<TBitmap>(16, 16);
    // Fills the whole bitmap white before the square is drawn, which also makes the two-pixel
    // border white.
    bitmap->Clear(0xFFFFFF);
    // Covers rows and columns 2 to 13. A pixel with x equal to y stays white, which draws the
    // diagonal; every other pixel is 0xC04000, so pixel (5, 4) is blue.
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x)
            bitmap->SetPixels(x, y, x == y ? 0xFFFFFF : 0xC04000);   // 0xBBGGRR
    }
    // Called once, after every pixel is set and before the bitmap is handed out.
    bitmap->ScanLineDone();
    return bitmap;
}

// A menu that is destroyed with the test.
class TMenuHandle {
public:
    // The default argument runs once per construction, so each handle made without an argument
    // owns a new pop-up menu.
    explicit TMenuHandle(HMENU handle = CreatePopupMenu()) : FHandle(handle) { }
    ~TMenuHandle() { DestroyMenu(FHandle); }
    operator HMENU() const { return FHandle; }
    // Reaches the native model behind the handle, where the tests read titles, items and key
    // lookups.
    native::TMenu& Model() const { return *native::TMenu::FromHandle(FHandle); }
    BOOL Insert(const tagMENUITEMINFOW& info, native::IMenuTarget* target = nullptr)
    {
        // Uses position UINT(-1) by position with the given target; the first test shows that
        // every insert appends whatever position it is given.
        return InsertMenuItemW(FHandle, UINT(-1), TRUE, target, &info);
    }

private:
    HMENU FHandle;
};

TEST(Menus, ItemsAreAppendedInOrder)
{
    TMenuHandle menu;
    // A new pop-up menu starts with no items.
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_EQ(menu.Insert(ItemInfo(u"&New", 1)), TRUE);
    EXPECT_EQ(menu.Insert(ItemInfo(u"", 0, MFT_SEPARATOR)), TRUE);
    // The position is not used: every item goes to the end.
    EXPECT_EQ(InsertMenuItemW(menu, 0, TRUE, nullptr, &static_cast<const tagMENUITEMINFOW&>(ItemInfo(u"E&xit", 2))),
              TRUE);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    char16_t text[16];
    // The ampersand is not returned, so "&New" reads back as three characters.
    EXPECT_EQ(GetMenuStringW(menu, 0, text, 16, MF_BYPOSITION), 3);
    EXPECT_EQ(std::u16string(text), u"New");
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuStringW(menu, 2, text, 16, MF_BYPOSITION), 4);
    EXPECT_EQ(std::u16string(text), u"Exit");
    // A pop-up menu with no parent item has a default title, and a menu bar has a different one.
    EXPECT_EQ(menu.Model().Title(), u"Contextual Menu");
    TMenuHandle bar(CreateMenu());
    EXPECT_EQ(bar.Model().Title(), u"(no title)");
    // Menu-bar and menu breaks become separators too.
    EXPECT_EQ(bar.Insert(ItemInfo(u"x", 5, MFT_MENUBREAK)), TRUE);
    EXPECT_EQ(bar.Insert(ItemInfo(u"y", 6, MFT_MENUBARBREAK)), TRUE);
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), MF_SEPARATOR);
    // Removes the separator, so "Exit" moves to position 1.
    EXPECT_EQ(RemoveMenu(menu, 1, MF_BYPOSITION), TRUE);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // Position 5 is beyond the two remaining items and throws instead of returning FALSE.
    EXPECT_THROW(RemoveMenu(menu, 5, MF_BYPOSITION), rtl::EListError);
    EXPECT_EQ(RemoveMenu(menu, 0, 0x1234), TRUE);   // other flags find nothing
    EXPECT_EQ(GetMenuItemCount(menu), 2);
}

TEST(Menus, ACaptionWithAShortcutGivesTitleMnemonicAndKeyEquivalent)
{
    TMenuHandle menu;
    // scCommand is shown as "Ctrl", the same word the layer uses for the Control modifier in GDK.
    const rtl::String text = u"&Open\t" + ShortCutToText(scCommand | 'O');
    EXPECT_EQ(text, u"&Open\tCtrl+O");
    ASSERT_EQ(menu.Insert(ItemInfo(text.c_str(), 10)), TRUE);
    const native::TMenuItem& item = menu.Model().Item(0);
    EXPECT_EQ(item.Title, u"Open");
    // The mnemonic index counts within the cleaned title, so 0 points at the 'O' of "Open".
    EXPECT_EQ(item.MnemonicIndex, 0);
    // The key equivalent is lower case because Shift is not part of this shortcut; Ctrl+Shift+S
    // keeps an upper-case 'S'.
    EXPECT_EQ(item.KeyEquivalent, u'o');
    EXPECT_EQ(item.KeyEquivalentMask, native::kKeyMaskCommand);
    EXPECT_EQ(item.Tag, 10);
    uint32_t key = 0, modifiers = 0;
    // The command mask becomes GDK's Control mask, as the expectations below show.
    ASSERT_TRUE(native::AcceleratorOf(item.KeyEquivalent, item.KeyEquivalentMask, key, modifiers));
    EXPECT_EQ(key, kGdkKey_o);
    EXPECT_EQ(modifiers, kGdkControlMask);

    struct Case {
        const char16_t* Caption;
        const char16_t* Title;
        int Mnemonic;
    };
    // Each mnemonic index counts within the title without markers. "Fish && &Chips" becomes "Fish
    // & Chips" and 'C' is at index 7. In "Tail&" the marker has no letter after it, so there is no
    // mnemonic.
    const Case cases[] = {
        { u"Save &As...", u"Save As...", 5 },
        { u"Fish && &Chips", u"Fish & Chips", 7 },
        { u"No hotkey", u"No hotkey", -1 },
        { u"A&b&c", u"Abc", 2 },          // the last marker counts
        { u"Tail&", u"Tail", -1 },
    };
    for (const Case& c : cases) {
        TMenuHandle other;
        other.Insert(ItemInfo(c.Caption, 1));
        EXPECT_EQ(other.Model().Item(0).Title, c.Title) << rtl::ToUtf8(c.Caption);
        EXPECT_EQ(other.Model().Item(0).MnemonicIndex, c.Mnemonic) << rtl::ToUtf8(c.Caption);
    }
}

TEST(Menus, StateBits)
{
    // Five items, so that the parent item's state reports a count that can be checked.
    TMenuHandle submenu;
    for (UINT i = 0; i < 5; ++i)
        submenu.Insert(ItemInfo(u"sub", 100 + i));
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"&File", 1, MFT_STRING, 0, submenu));
    menu.Insert(ItemInfo(u"Checked", 2, MFT_STRING, MFS_CHECKED));
    menu.Insert(ItemInfo(u"Disabled", 3, MFT_STRING, MFS_DISABLED));
    menu.Insert(ItemInfo(u"", 4, MFT_SEPARATOR));
    menu.Insert(ItemInfo(u"Plain", 5));
    struct Case {
        UINT Position;
        UINT State;
    };
    // 0x510 is the submenu's five items placed above the low byte, combined with the pop-up bit;
    // the empty submenu at position 5 later reports MF_POPUP alone. Position 5 does not exist yet,
    // so it answers all bits set.
    const Case cases[] = {
        { 0, 0x510 }, { 1, MF_CHECKED }, { 2, MF_DISABLED }, { 3, MF_SEPARATOR }, { 4, 0 }, { 5, 0xFFFFFFFF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMenuState(menu, c.Position, MF_BYPOSITION), c.State) << c.Position;
    // Any flag other than MF_BYPOSITION finds nothing and answers all bits set.
    EXPECT_EQ(GetMenuState(menu, 4, 0x1234), 0xFFFFFFFF);
    // The submenu takes its title from the caption of its parent item, without the '&'.
    EXPECT_EQ(submenu.Model().Title(), u"File");
    // The parent item keeps the submenu alive after its creator lets go.
    HMENU kept = CreatePopupMenu();
    menu.Insert(ItemInfo(u"More", 6, MFT_STRING, 0, kept));
    // DestroyMenu succeeds, yet the handle stays valid: the count is 0 rather than -1 because the
    // parent item still holds the menu.
    EXPECT_EQ(DestroyMenu(kept), TRUE);
    EXPECT_EQ(GetMenuItemCount(kept), 0);
    EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), MF_POPUP);
}

TEST(Menus, CheckingAndEnablingByCommand)
{
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"One", 7));
    // CheckMenuItem answers the state the item had before the call, so checking twice answers
    // first unchecked and then checked.
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_UNCHECKED), MF_CHECKED);
    // An unknown command answers all bits set.
    EXPECT_EQ(CheckMenuItem(menu, 99, MF_CHECKED), 0xFFFFFFFF);

    EXPECT_EQ(EnableMenuItem(menu, 7, MF_GRAYED), TRUE);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), 0u);   // MF_GRAYED alone keeps it enabled
    EXPECT_EQ(EnableMenuItem(menu, 7, MF_DISABLED), TRUE);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(menu, 7, MF_ENABLED), TRUE);
    // An unknown command answers FALSE, unlike CheckMenuItem's all bits set.
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_ENABLED), FALSE);

    // The mixed state is set on the model directly because the Win32-style calls have no way to
    // ask for it.
    menu.Model().Item(0).State = native::TMenuItemState::Mixed;
    try {
        CheckMenuItem(menu, 7, MF_CHECKED);
        ADD_FAILURE() << "no exception";
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"NSMixedState not implmented");
    }
    try {
        CheckMenuItem(menu, 0, MF_BYPOSITION);
        ADD_FAILURE() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message().substr(0, 25), u"MF_BYCOMMAND is required");
    }
    EXPECT_THROW(EnableMenuItem(menu, 0, MF_BYPOSITION), rtl::EAssertionFailed);
    // The unary plus turns each lambda without captures into a plain function pointer, so the
    // braced list has a single element type that can be iterated.
    for (auto call : { +[](HMENU m) { GetMenuState(m, 0, MF_BYCOMMAND); },
                       +[](HMENU m) { char16_t b[2]; GetMenuStringW(m, 0, b, 2, MF_BYCOMMAND); },
                       +[](HMENU m) { RemoveMenu(m, 0, MF_BYCOMMAND); },
                       +[](HMENU m) {
                           tagMENUITEMINFOW info = ItemInfo(u"x", 1);
                           InsertMenuItemW(m, 0, FALSE, nullptr, &info);
                       } }) {
        try {
            call(menu);
            ADD_FAILURE() << "no exception";
        } catch (const EVLMACNotImplemented& e) {
            EXPECT_EQ(e.Message(), u"MF_BYCOMMAND not implemented");
        }
    }
}

TEST(Menus, GetMenuStringWritesWithinTheBuffer)
{
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"Hello", 1));
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A limit of 0 writes nothing and answers the full length of the text, 5.
    EXPECT_EQ(GetMenuStringW(menu, 0, buffer, 0, MF_BYPOSITION), 5);
    EXPECT_EQ(buffer[0], u'#');
    struct Case {
        int CchMax;
        int Result;
        const char16_t* Text;
    };
    // At most cchMax - 1 characters are copied, followed by a zero. A limit of 3 gives "He" and
    // answers 2, and a limit of 1 answers 0 with an empty string. From a limit of 6 upward, all
    // five characters fit.
    const Case cases[] = { { 1, 0, u"" }, { 3, 2, u"He" }, { 5, 4, u"Hell" }, { 6, 5, u"Hello" }, { 7, 5, u"Hello" } };
    for (const Case& c : cases) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetMenuStringW(menu, 0, buffer, c.CchMax, MF_BYPOSITION), c.Result) << c.CchMax;
        EXPECT_EQ(std::u16string(buffer), c.Text) << c.CchMax;
        // Nothing past the zero is touched.
        EXPECT_EQ(buffer[c.Result + 1], u'#') << c.CchMax;
    }
    // A position with no item answers 0.
    EXPECT_EQ(GetMenuStringW(menu, 1, buffer, 8, MF_BYPOSITION), 0);
}

TEST(Menus, AMalformedDescriptionOrACycleAsserts)
{
    TMenuHandle menu;
    tagMENUITEMINFOW info = ItemInfo(u"x", 1);
    // Any cbSize other than the size of the structure is rejected.
    info.cbSize = 79;
    EXPECT_THROW(menu.Insert(info), rtl::EAssertionFailed);
    info = ItemInfo(u"x", 1);
    info.fMask = 0x1F;
    EXPECT_THROW(menu.Insert(info), rtl::EAssertionFailed);
    info.fMask = 0x13F;
    EXPECT_THROW(menu.Insert(info), rtl::EAssertionFailed);
    info.fMask = 0xBF;   // with the bitmap part: accepted
    EXPECT_EQ(menu.Insert(info), TRUE);

    // A menu cannot be its own submenu.
    EXPECT_THROW(menu.Insert(ItemInfo(u"self", 2, MFT_STRING, 0, menu)), rtl::EAssertionFailed);
    TMenuHandle child;
    menu.Insert(ItemInfo(u"child", 3, MFT_STRING, 0, child));
    // Making the parent a submenu of its own child would close a cycle, so the insert asserts and
    // the child stays empty.
    EXPECT_THROW(child.Insert(ItemInfo(u"parent", 4, MFT_STRING, 0, menu)), rtl::EAssertionFailed);
    EXPECT_EQ(GetMenuItemCount(child), 0);
}

TEST(Menus, ValuesThatAreNoMenuGiveError1401)
{
    TMenuHandle live;
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    tagMENUITEMINFOW info = ItemInfo(u"x", 1);
    char16_t buffer[4];
    struct Case {
        const char* Name;
        // Widening every result to int64_t keeps a UINT all-bits-set answer (4294967295) apart
        // from BOOL's TRUE (-1) and an int count of -1.
        std::function<int64_t(HMENU)> Call;
        int64_t Result;
    };
    const Case cases[] = {
        { "DestroyMenu", [](HMENU m) { return DestroyMenu(m); }, FALSE },
        { "GetMenuItemCount", [](HMENU m) { return GetMenuItemCount(m); }, -1 },
        { "GetMenuStringW", [&](HMENU m) { return GetMenuStringW(m, 0, buffer, 4, MF_BYPOSITION); }, 0 },
        { "GetMenuState", [](HMENU m) { return GetMenuState(m, 0, MF_BYPOSITION); }, 0xFFFFFFFF },
        { "InsertMenuItemW", [&](HMENU m) { return InsertMenuItemW(m, 0, TRUE, nullptr, &info); }, FALSE },
        { "RemoveMenu", [](HMENU m) { return RemoveMenu(m, 0, MF_BYPOSITION); }, FALSE },
        { "CheckMenuItem", [](HMENU m) { return CheckMenuItem(m, 1, MF_CHECKED); }, 0xFFFFFFFF },
        { "EnableMenuItem", [](HMENU m) { return EnableMenuItem(m, 1, MF_ENABLED); }, 0 },
        { "TrackPopupMenu", [](HMENU m) { return TrackPopupMenu(m, 0, 0, 0, 0, 0, nullptr); }, FALSE },
    };
    // Three kinds of values that are not menus: zero, a number that was never a handle, and a
    // handle that has been destroyed.
    for (HMENU bad : { HMENU(0), HMENU(0x1234), gone }) {
        for (const Case& c : cases) {
            SetLastError(kSentinel);
            EXPECT_EQ(c.Call(bad), c.Result) << c.Name << " " << bad;
            EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE) << c.Name << " " << bad;
        }
    }
    // A submenu value that is no menu (0 means none).
    for (HMENU bad : { HMENU(0x1234), gone }) {
        tagMENUITEMINFOW sub = ItemInfo(u"s", 1, MFT_STRING, 0, bad);
        SetLastError(kSentinel);
        EXPECT_EQ(live.Insert(sub), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    }
    EXPECT_EQ(GetMenuItemCount(live), 0);

    // What succeeds answers TRUE, all bits set.
    TMenuHandle parent;
    HMENU sub = CreatePopupMenu();
    // The entries are evaluated in order. The submenu goes in at position 0 and "Item" at position
    // 1, command 3 is disabled, and position 1 is then removed.
    const std::pair<const char*, int64_t> results[] = {
        { "InsertMenuItemW", parent.Insert(ItemInfo(u"Sub", 2, MFT_STRING, 0, sub)) },
        { "InsertMenuItemW", parent.Insert(ItemInfo(u"Item", 3)) },
        { "EnableMenuItem", EnableMenuItem(parent, 3, MF_DISABLED) },
        { "RemoveMenu", RemoveMenu(parent, 1, MF_BYPOSITION) },
        { "DestroyMenu", DestroyMenu(sub) },
    };
    // Success is the layer's TRUE, -1, for every one of these calls.
    for (const auto& [name, result] : results)
        EXPECT_EQ(result, -1) << name;
    // The submenu's creation reference has gone back; its item still holds the menu, and a
    // second destruction takes nothing from the item.
    SetLastError(kSentinel);
    EXPECT_EQ(DestroyMenu(sub), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // The submenu is still a valid, empty menu, because its count answers 0 and not -1.
    EXPECT_EQ(GetMenuItemCount(sub), 0);
    EXPECT_EQ(GetMenuState(parent, 0, MF_BYPOSITION), MF_POPUP);
}

TEST(Menus, KeyEquivalentsOfShortcuts)
{
    struct Case {
        TShortCut ShortCut;
        char16_t Char;
        uint32_t Mask;
    };
    // 116 and 46 are the key codes whose names appear beside them. Letters alone and Shift with a
    // letter give a lower-case or upper-case character; the number pad's keys add the pad mask.
    const Case cases[] = {
        { TShortCut(scCommand | 'S'), u's', native::kKeyMaskCommand },
        { TShortCut(scShift | scCommand | 'S'), u'S', native::kKeyMaskShift | native::kKeyMaskCommand },
        { TShortCut(scCommand | 116), 0xF708, native::kKeyMaskCommand },   // F5
        { TShortCut(scCommand | 46), 127, native::kKeyMaskCommand },       // Delete
        { TShortCut(scCtrl | scAlt | 8), 8, native::kKeyMaskControl | native::kKeyMaskAlternate },
        { 9, 9, 0 },
        { 13, 13, 0 },
        { 33, 0xF72C, 0 }, { 34, 0xF72D, 0 }, { 35, 0xF72B, 0 }, { 36, 0xF729, 0 },
        { 37, 0xF702, 0 }, { 38, 0xF700, 0 }, { 39, 0xF703, 0 }, { 40, 0xF701, 0 },
        { 112, 0xF704, 0 }, { 135, 0xF71B, 0 },
        { 27, 0x238B, 0 },     // Escape: its symbol
        { 32, 0x2420, 0 },     // Space: the control picture
        { 144, 0x2327, 0 },    // Num Lock
        { '7', u'7', 0 },
        { 186, u';', 0 }, { 192, u'~', 0 }, { 219, u'[', 0 }, { 222, u'\'', 0 },
        // The number pad's keys: the character they type, marked as the pad's.
        { 96, u'0', native::kKeyMaskNumericPad }, { 97, u'1', native::kKeyMaskNumericPad },
        { 106, u'*', native::kKeyMaskNumericPad }, { 111, u'/', native::kKeyMaskNumericPad },
        { 1, 0x2401, 0 },
    };
    for (const Case& c : cases) {
        char16_t keyChar = 0;
        // A value that is not zero shows that the call writes the mask even when the result is 0.
        uint32_t mask = 99;
        ShortCutToKeyEquivalent(c.ShortCut, keyChar, mask);
        EXPECT_EQ(keyChar, c.Char) << std::hex << c.ShortCut;
        EXPECT_EQ(mask, c.Mask) << std::hex << c.ShortCut;
    }
}

TEST(Menus, ShortcutTextsReadBackWhatTheyWrite)
{
    // Letters, digits, editing, arrow, function and pad keys, and punctuation, each combined with
    // all 16 subsets of the four modifiers.
    const uint8_t keys[] = { 'A', 'Z', '0', '9', 8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 96, 105, 106,
                             107, 109, 110, 111, 112, 123, 135, 144, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222 };
    for (uint8_t key : keys) {
        for (int combination = 0; combination < 16; ++combination) {
            TShortCut shortCut = key;
            if (combination & 1)
                shortCut |= scCommand;
            if (combination & 2)
                shortCut |= scCtrl;
            if (combination & 4)
                shortCut |= scAlt;
            if (combination & 8)
                shortCut |= scShift;
            const rtl::String text = ShortCutToText(shortCut);
            ASSERT_FALSE(text.empty()) << int(key);
            EXPECT_EQ(TextToShortCut(text), shortCut) << rtl::ToUtf8(text);
            // Parsing ignores case, so the lowercased text reads back as the same shortcut.
            EXPECT_EQ(TextToShortCut(rtl::AnsiLowerCase(text)), shortCut) << rtl::ToUtf8(text);
        }
    }
    struct Case {
        TShortCut ShortCut;
        const char16_t* Text;
    };
    // scCommand is written "Ctrl" and scCtrl "Super", in the order Ctrl, Super, Alt, Shift.
    const Case cases[] = {
        { TShortCut(scCommand | 'O'), u"Ctrl+O" },
        { TShortCut(scCommand | scCtrl | scAlt | scShift | 116), u"Ctrl+Super+Alt+Shift+F5" },
        { TShortCut(scShift | 107), u"Shift+Num +" },
        { 46, u"Delete" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut);
    }
    // A key with no name gives empty text, even when it has modifiers.
    EXPECT_EQ(ShortCutToText(TShortCut(scCommand | 7)), u"");   // a key without a name
    // An empty text, a modifier with no key or no '+', an unknown modifier, an unknown key name,
    // or a lone '+' each parse to 0.
    for (const char16_t* text : { u"", u"Ctrl+", u"Ctrl", u"Hyper+A", u"Ctrl+Nothing", u"+" })
        EXPECT_EQ(TextToShortCut(text), 0) << rtl::ToUtf8(text);
}

TEST(Menus, AMissingMenuServiceIsNamed)
{
    // The same service pointer is kept so that it can be registered again afterwards; the registry
    // is process-wide, and later tests convert shortcuts through it.
    fmx::IPlatformService* service = fmx::PlatformServices().GetPlatformService(fmx::kMenuServiceName);
    ASSERT_NE(service, nullptr);
    fmx::PlatformServices().RemovePlatformService(fmx::kMenuServiceName);
    try {
        ShortCutToText(scCommand | 'O');
        ADD_FAILURE() << "no exception";
    } catch (const fmx::EUnsupportedPlatformService& e) {
        EXPECT_EQ(e.Message(), u"Unsupported platform service: IFMXMenuService");
    }
    EXPECT_THROW(TextToShortCut(u"Ctrl+O"), fmx::EUnsupportedPlatformService);
    // Putting the service back makes conversion work again, as the next line checks.
    fmx::PlatformServices().AddPlatformService(fmx::kMenuServiceName, service);
    EXPECT_EQ(TextToShortCut(u"Ctrl+O"), scCommand | 'O');
}

TEST(Menus, AKeyChoosesTheEnabledItemOfItsEquivalent)
{
    TMenuHandle file;
    file.Insert(ItemInfo(u"&Open\tCtrl+O", 1));
    file.Insert(ItemInfo(u"Save &As\tCtrl+Shift+S", 2));
    // A disabled item is never chosen by its key.
    file.Insert(ItemInfo(u"Reload\tF5", 3, MFT_STRING, MFS_DISABLED));
    file.Insert(ItemInfo(u"Quit\tSuper+Alt+Q", 4));
    TMenuHandle bar(CreateMenu());
    bar.Insert(ItemInfo(u"&File", 10, MFT_STRING, 0, file));

    // Searches the bar and its submenus for an enabled item whose key and modifiers match, and
    // answers -1 when none does.
    auto chosen = [&](uint32_t keyValue, uint32_t modifiers) -> intptr_t {
        native::TMenuItem* item = bar.Model().ItemForKey(keyValue, modifiers);
        return item ? item->Tag : -1;
    };
    EXPECT_EQ(chosen('o', native::modControl), 1);
    // Modifiers must match exactly: an extra Shift gives no match.
    EXPECT_EQ(chosen('O', native::modControl | native::modShift), -1);   // Shift is not part of it
    EXPECT_EQ(chosen('S', native::modControl | native::modShift), 2);
    EXPECT_EQ(chosen('s', native::modControl), -1);
    EXPECT_EQ(chosen(kGdkKey_F5, 0), -1);                                // disabled
    // The text "Super" parses to scCtrl, which becomes the GDK Super modifier.
    EXPECT_EQ(chosen('q', native::modSuper | native::modAlt), 4);
    EXPECT_EQ(chosen('q', native::modControl | native::modAlt), -1);
    // Mouse button bits in the state are ignored when matching.
    EXPECT_EQ(chosen('o', native::modControl | native::modButton1), 1);  // buttons do not count
    EnableMenuItem(bar, 10, MF_DISABLED);
    // Disabling the bar's "File" item hides every item of its submenu from key lookup.
    EXPECT_EQ(chosen('o', native::modControl), -1);                      // a disabled submenu's items
}

TEST(Menus, AcceleratorsByTheKeysRoles)
{
    uint32_t key = 0, modifiers = 0;
    // All four masks together map to Control, Super, Alt and Shift: command becomes Control and
    // control becomes Super.
    ASSERT_TRUE(native::AcceleratorOf(0xF708, native::kKeyMaskCommand | native::kKeyMaskControl |
                                                   native::kKeyMaskAlternate | native::kKeyMaskShift,
                                      key, modifiers));
    EXPECT_EQ(key, kGdkKey_F5);
    EXPECT_EQ(modifiers, kGdkControlMask | kGdkSuperMask | kGdkAltMask | kGdkShiftMask);
    // A character with no GDK key value gives false.
    EXPECT_FALSE(native::AcceleratorOf(0xD800, 0, key, modifiers));
}

TEST(Menus, TrackPopupMenuWithoutAKeyWindowFormShowsNothing)
{
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"x", 1));
    // A responder that fails the test if any pop-up is shown, and cancels it.
    native::SetPopupResponder([](native::TMenuPopup& popup) {
        ADD_FAILURE() << "a pop-up was shown";
        popup.Cancel();
    });
    // Window 0 with no active form leaves nothing to show the menu over, so the call answers
    // FALSE.
    EXPECT_EQ(TrackPopupMenu(menu, 0, 10, 10, 0, 0, nullptr), FALSE);
    // An empty responder removes the failing one, so it does not affect later tests.
    native::SetPopupResponder({});
    EXPECT_EQ(DrawMenuBar(0), FALSE);
    EXPECT_EQ(EndMenu(), FALSE);
}

class MenuImages : public testsupport::VlmacTest { };

TEST_F(MenuImages, AnItemShowsTheBitmapOfItsHandleAndNothingForOtherValues)
{
    auto picture = MenuPicture();
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    struct Case {
        const char* what;
        UINT mask;
        HBITMAP bitmap;
        bool shows;
    };
    // Only a real bitmap handle together with MIIM_BITMAP gives an image. A small system value or
    // a handle of another kind of object gives none, yet the insert still succeeds.
    const Case cases[] = {
        { "a bitmap with the bitmap part", MIIM_BITMAP, picture->Handle(), true },
        { "a bitmap without the bitmap part", 0, picture->Handle(), false },
        { "a system picture value", MIIM_BITMAP, HBITMAP(2), false },
        { "a pen handle", MIIM_BITMAP, HBITMAP(pen), false },
    };
    for (const Case& c : cases) {
        TMenuHandle menu;
        tagMENUITEMINFOW info = ItemInfo(u"&Open", 1);
        info.fMask |= c.mask;
        info.hbmpItem = c.bitmap;
        ASSERT_EQ(menu.Insert(info), TRUE) << c.what;
        GdkPixbuf* image = menu.Model().Item(0).Image();
        ASSERT_EQ(image != nullptr, c.shows) << c.what;
        if (!image)
            continue;
        EXPECT_EQ(testsupport::PixbufWidth(image), 16);
        EXPECT_EQ(testsupport::PixbufHeight(image), 16);
        // The bitmap's 0xBBGGRR value 0xC04000 reads back as the RGBA bytes 00, 40, C0 and FF.
        EXPECT_EQ(testsupport::PixbufPixel(image, 5, 4), (std::array<int, 4> { 0x00, 0x40, 0xC0, 0xFF }))
            << "the pixel (5, 4) is blue and opaque";
    }
    DeleteObject(pen);
    // The item keeps its own reference: the bitmap may go first.
    TMenuHandle menu;
    tagMENUITEMINFOW info = ItemInfo(u"Save", 2);
    info.fMask |= MIIM_BITMAP;
    info.hbmpItem = picture->Handle();
    menu.Insert(info);
    // The bitmap is released before the item's image is read again.
    picture.reset();
    EXPECT_EQ(testsupport::PixbufWidth(menu.Model().Item(0).Image()), 16);
}

// ---- Pop-ups through GTK -------------------------------------------------------------------

class MenuPopupOnScreen : public testsupport::VlmacTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the answers are installed, and TearDown undoes the two
        // steps in reverse order.
        VlmacTest::SetUp();
        FPopups.Install();
    }
    void TearDown() override
    {
        FPopups.Uninstall();
        VlmacTest::TearDown();
    }

    testsupport::TPopupAnswers FPopups;
    // A reference into FPopups, so it must stay declared after FPopups, which is constructed
    // first.
    std::deque<testsupport::TPopupAnswers::TAnswer>& FAnswers = FPopups.Pending;
    // Passed as the target of every item inserted by these tests.
    TRecordingTarget FTarget;
};

TEST_F(MenuPopupOnScreen, AChosenItemCallsItsTargetBeforeTheCallReturns)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"&Open\tCtrl+O", 11), &FTarget);
    menu.Insert(ItemInfo(u"", 0, MFT_SEPARATOR), &FTarget);
    menu.Insert(ItemInfo(u"Sa_ve", 12, MFT_STRING, MFS_CHECKED), &FTarget);
    // Each answer is taken from the queue when a pop-up is shown and acts on it, here inside
    // TrackPopupMenu.
    FAnswers.push_back([&](native::TMenuPopup& popup) {
        EXPECT_EQ(&popup.Menu(), &menu.Model());
        // The '&' marker becomes GTK's '_', and an underscore that is part of the text is doubled;
        // the shortcut after the tab is left out of the label.
        EXPECT_EQ(popup.Label(0), u"_Open");
        EXPECT_EQ(popup.Label(2), u"Sa__ve");
        uint32_t key = 0, modifiers = 0;
        popup.Accelerator(0, key, modifiers);
        EXPECT_EQ(key, kGdkKey_o);
        EXPECT_EQ(modifiers, kGdkControlMask);
        // Position 2 is "Save" because the separator takes position 1; while the item is selected
        // it also carries MF_HILITE.
        popup.Select(2);
        EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_CHECKED | MF_HILITE);
        popup.Choose(2);
    });
    // The target is called before TrackPopupMenu returns, which is why the tags can be checked
    // right away.
    EXPECT_EQ(TrackPopupMenu(menu, 0, 150, 150, 0, ObjectToHWND(form.get()), nullptr), TRUE);
    EXPECT_EQ(FTarget.Tags, std::vector<intptr_t> { 12 });
    // The highlight is cleared once the pop-up closes, while the checkmark stays.
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_CHECKED);   // no longer highlighted
}

TEST_F(MenuPopupOnScreen, AnItemWithAPictureShowsItBeforeItsLabel)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto picture = MenuPicture();
    TMenuHandle menu;
    tagMENUITEMINFOW open = ItemInfo(u"&Öffnen…\tCtrl+O", 11);
    open.fMask |= MIIM_BITMAP;
    open.hbmpItem = picture->Handle();
    menu.Insert(open, &FTarget);
    menu.Insert(ItemInfo(u"Lied.speichern", 12), &FTarget);
    FAnswers.push_back([&](native::TMenuPopup& popup) {
        int width = 0, height = 0;
        EXPECT_TRUE(popup.ImageSize(0, width, height));
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        EXPECT_FALSE(popup.ImageSize(1, width, height));
        // The label and its accelerator stay as they were beside the picture.
        EXPECT_EQ(popup.Label(0), u"_Öffnen…");
        uint32_t key = 0, modifiers = 0;
        popup.Accelerator(0, key, modifiers);
        EXPECT_EQ(key, kGdkKey_o);
        EXPECT_EQ(modifiers, kGdkControlMask);
        // Writes a picture of the shown pop-up to the test output folder.
        EXPECT_TRUE(popup.SaveSnapshot(LYRIMAX_TEST_OUTPUT "/menu_popup.png"));
        popup.Choose(0);
    });
    EXPECT_EQ(TrackPopupMenu(menu, 0, 150, 150, 0, ObjectToHWND(form.get()), nullptr), TRUE);
    EXPECT_EQ(FTarget.Tags, std::vector<intptr_t> { 11 });
}

TEST_F(MenuPopupOnScreen, CancellingCallsNothing)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"One", 1), &FTarget);
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Cancel(); });
    // A cancelled pop-up still answers TRUE; it is the empty tag list that shows that nothing was
    // chosen.
    EXPECT_EQ(TrackPopupMenu(menu, 0, 120, 120, 0, ObjectToHWND(form.get()), nullptr), TRUE);
    EXPECT_TRUE(FTarget.Tags.empty());
}

TEST_F(MenuPopupOnScreen, TheKeyWindowFormShowsTheMenuOfWindowZero)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    // A focus-in event makes the form active, and window 0 then shows the menu over it.
    native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
    ASSERT_EQ(fmx::Screen().GetActiveForm(), form.get());
    TMenuHandle submenu;
    submenu.Insert(ItemInfo(u"Inner", 21), &FTarget);
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"Outer", 20, MFT_STRING, 0, submenu), &FTarget);
    // Choosing an item that opens a submenu dispatches nothing.
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Choose(0); });   // a submenu title: nothing
    EXPECT_EQ(TrackPopupMenu(menu, 0, 120, 120, 0, 0, nullptr), TRUE);
    EXPECT_TRUE(FTarget.Tags.empty());
    // A hidden form has nothing to show the menu over.
    form->Hide();
    // Passing the form's own window does not help once it is hidden: the call answers FALSE.
    EXPECT_EQ(TrackPopupMenu(menu, 0, 120, 120, 0, ObjectToHWND(form.get()), nullptr), FALSE);
}

TEST_F(MenuPopupOnScreen, AnExceptionFromATargetReachesTheApplication)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    TMenuHandle menu;
    menu.Insert(ItemInfo(u"Fail", 31), &FTarget);
    // The exception is thrown from inside the dispatch, after the tag has been recorded.
    FTarget.OnDispatch = [] { throw rtl::EConvertError(u"the target failed"); };
    FAnswers.push_back([](native::TMenuPopup& popup) { popup.Choose(0); });
    EXPECT_EQ(TrackPopupMenu(menu, 0, 120, 120, 0, ObjectToHWND(form.get()), nullptr), TRUE);
    EXPECT_EQ(FTarget.Tags, std::vector<intptr_t> { 31 });
    // The exception does not leave TrackPopupMenu, which still answers TRUE; its message appears
    // among what the application has shown.
    EXPECT_EQ(Shown(), std::vector<rtl::String> { u"the target failed" });
}

}
