// The auto-complete edit in list mode, its string enumerators, and the alias classes.
#include "KWComponents/KWAutoCompleteEdit.h"
#include "KWComponents/KWUnits.h"
#include "KWComponents/TntStdCtrls.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/KWComponents/KWUnitsTest.h"

#include <gtest/gtest.h>

using namespace kwcomponents;

namespace {

class AutoCompleteEdit : public testsupport::KWUnitsTest {
protected:
    // Makes a control of type T with a null argument, places it on `parent` at height `y`, and
    // leaves freeing it to the test through rtl::Free.
    template <class T>
    static T* Add(fmx::TFmxObject& parent, int y)
    {
        T* edit = rtl::New<T>(nullptr);
        edit->SetParent(&parent);
        edit->SetBounds(10, y, 150, 22);
        return edit;
    }
};

// Records each key code that reaches OnKeyDown, in order, so a test can compare what the edit
// passed on.
struct TKeySeen : rtl::TObject {
    std::vector<vlmac::WORD> Keys;
    void KeyDown(rtl::TObject*, vlmac::WORD& Key, vlmac::TShiftState) { Keys.push_back(Key); }
};

// Copies a string block that an enumerator handed out and frees the block with CoTaskMemFree,
// since the caller owns each item that Next returns.
rtl::String taken(LPWSTR block)
{
    rtl::String s(reinterpret_cast<const char16_t*>(block));
    vlmac::CoTaskMemFree(block);
    return s;
}

}

TEST_F(AutoCompleteEdit, LeavingTheEditAddsItsTextToTheSortedListOnce)
{
    struct Case {
        const char* name;
        bool autoAdd;
        TACSource source;
        std::vector<const char16_t*> texts;
        std::vector<const char16_t*> expect;
    };
    // Each text is set while the edit has focus and is then left by focusing `other`. The list
    // gains a text only once, sorted, only when it is non-empty, AutoAdd is on and the source is
    // acsList: "/b", "/b", "/a" give "/a", "/b".
    const Case cases[] = {
        { "twice the same", true, TACSource::acsList, { u"/b", u"/b", u"/a" }, { u"/a", u"/b" } },
        { "an empty text", true, TACSource::acsList, { u"" }, {} },
        { "AutoAdd off", false, TACSource::acsList, { u"/b" }, {} },
        { "another source", true, TACSource::acsShell, { u"/b" }, {} },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* other = Add<vlmac::TEdit>(*form, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh edit, so no list carries over from the case before.
        auto* edit = Add<TACEdit>(*form, 10);
        EXPECT_EQ(edit->GetACOptions(), 6);
        edit->SetAutoAdd(c.autoAdd);
        edit->SetACSource(c.source);
        for (const char16_t* text : c.texts) {
            edit->SetFocus();
            edit->SetText(text);
            other->SetFocus();
        }
        std::vector<rtl::String> list;
        for (int i = 0; i < edit->GetACList()->Count(); ++i)
            list.push_back(edit->GetACList()->Get(i));
        EXPECT_EQ(list, std::vector<rtl::String>(c.expect.begin(), c.expect.end()));
        rtl::Free(edit);
    }
    rtl::Free(other);
}

TEST_F(AutoCompleteEdit, DeleteAtTheEndReachesOnKeyDownAsZero)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = Add<TACEdit>(*form, 10);
    edit->SetFocus();
    edit->SetText(u"abc");
    edit->SetCaretPosition(3);
    TKeySeen seen;
    // The handler is a method of `seen` bound through TKeyEvent, so `seen` must outlive the
    // dispatches below.
    edit->SetOnKeyDown(vlmac::TKeyEvent(&seen, &TKeySeen::KeyDown));
    // With the caret at 3, after the last character of "abc", the key reaches OnKeyDown as 0 and
    // nothing is deleted.
    native::DispatchInput(Key(*form, native::TInputKind::KeyDown, 0xffff, u""));
    // With the caret at 1, the same key arrives as 46 and removes "b", which leaves "ac".
    edit->SetCaretPosition(1);
    native::DispatchInput(Key(*form, native::TInputKind::KeyDown, 0xffff, u""));
    EXPECT_EQ(seen.Keys, (std::vector<vlmac::WORD> { 0, 46 }));
    EXPECT_EQ(edit->GetText(), u"ac");
    rtl::Free(edit);
}

TEST_F(AutoCompleteEdit, NoAutoCompleteObjectAndTheSameSourceKeepsTheWindow)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = Add<TACEdit>(*form, 10);
    // The window is created here; the later comparisons show whether setting a source recreated
    // it.
    const vlmac::HWND first = edit->GetHandle();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(edit->AutoComplete(), nullptr);
    // Setting acsList keeps the window, while acsShell gives it a new handle; in neither case is
    // an auto-complete object made.
    edit->SetACSource(TACSource::acsList);
    EXPECT_TRUE(edit->HandleAllocated());
    EXPECT_EQ(edit->GetHandle(), first);
    edit->SetACSource(TACSource::acsShell);
    EXPECT_NE(edit->GetHandle(), first);
    EXPECT_EQ(edit->AutoComplete(), nullptr);
    rtl::Free(edit);
}

TEST(EnumString, NextSkipResetAndClone)
{
    auto list = testsupport::Make<rtl::TStringList>();
    list->Add(u"one");
    list->Add(u"two");
    list->Add(u"three");
    // The enumerator is made with new and given one AddRef, so the last Release at the end answers
    // 0 when that is the only reference left.
    auto* e = new TEnumString(list.get());
    e->AddRef();
    LPWSTR items[3] {};
    ULONG fetched = 99;
    // Asking for 2 of the 3 items: the first call fills both slots with S_OK. The second call gets
    // only "three", with fetched 1 and S_FALSE, and a third call at the end answers S_FALSE with a
    // null count pointer.
    EXPECT_EQ(e->Next(2, items, &fetched), vlmac::S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(taken(items[0]), u"one");
    EXPECT_EQ(taken(items[1]), u"two");
    EXPECT_EQ(e->Next(2, items, &fetched), vlmac::S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(taken(items[0]), u"three");
    EXPECT_EQ(e->Next(1, items, nullptr), vlmac::S_FALSE);

    EXPECT_EQ(e->Reset(), vlmac::S_OK);
    // After Reset and Skip(1) the position is at "two". The clone starts from that position, so
    // its first item is "two".
    EXPECT_EQ(e->Skip(1), vlmac::S_OK);
    IEnumString* clone = nullptr;
    EXPECT_EQ(e->Clone(&clone), vlmac::S_OK);
    EXPECT_EQ(clone->Next(1, items, nullptr), vlmac::S_OK);
    EXPECT_EQ(taken(items[0]), u"two");
    clone->Release();
    // Skipping 5 from there runs past the end and answers S_FALSE, and the test expects
    // CurrentIndex to read 0 afterwards.
    EXPECT_EQ(e->Skip(5), vlmac::S_FALSE);
    EXPECT_EQ(e->CurrentIndex(), 0);

    // An empty string is a block holding only the terminating zero.
    list->Clear();
    list->Add(u"");
    e->Reset();
    EXPECT_EQ(e->Next(1, items, nullptr), vlmac::S_OK);
    EXPECT_EQ(items[0][0], 0);
    vlmac::CoTaskMemFree(items[0]);
    EXPECT_EQ(e->Release(), 0u);
}

TEST(EnumString, TheBlankEnumeratorHasNothing)
{
    auto* e = new TEnumBlank();
    e->AddRef();
    // The slot is preset to a non-null value to show that Next writes null into it, and the count
    // is preset to 7 to show that Next sets it to 0.
    LPWSTR items[1] { reinterpret_cast<LPWSTR>(1) };
    ULONG fetched = 7;
    EXPECT_EQ(e->Next(1, items, &fetched), vlmac::S_FALSE);
    EXPECT_EQ(items[0], nullptr);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Skip(1), vlmac::S_FALSE);
    EXPECT_EQ(e->Reset(), vlmac::S_OK);
    IEnumString* clone = nullptr;
    // The clone comes back with one reference. QueryInterface adds a second and returns the same
    // pointer, so two Releases follow and the second answers 0.
    EXPECT_EQ(e->Clone(&clone), vlmac::S_OK);
    ASSERT_NE(clone, nullptr);
    void* same = nullptr;
    EXPECT_EQ(clone->QueryInterface(vlmac::IID_IEnumString, &same), vlmac::S_OK);
    EXPECT_EQ(same, clone);
    clone->Release();
    EXPECT_EQ(clone->Release(), 0u);
    e->Release();
    EXPECT_EQ(AutoCompleteFlags(acAutoAppend | acAutoSuggest | acUseArrowKey | acWordFilter), 0xA3u);
}

TEST_F(AutoCompleteEdit, FormResourcesNamingTheComponentsClassesLoadAfterStartUp)
{
    // Each class is read as the root of a small form resource and made by its factory.
    struct Case {
        const char* className;
        rtl::TClass type;
    };
    const Case cases[] = {
        { "TACEdit", TACEdit::StaticClassType() },
        { "TTntEdit", TTntEdit::StaticClassType() },
        { "TTntLabel", TTntLabel::StaticClassType() },
        { "TTntButton", TTntButton::StaticClassType() },
        { "TTntCheckBox", TTntCheckBox::StaticClassType() },
        { "TTntRadioButton", TTntRadioButton::StaticClassType() },
        { "TTntListBox", TTntListBox::StaticClassType() },
        { "TLabel", vlmac::TLabel::StaticClassType() },
        { "TListBox", vlmac::TListBox::StaticClassType() },
        { "TPanel", vlmac::TPanel::StaticClassType() },
        { "TButton", vlmac::TButton::StaticClassType() },
        { "TCheckBox", vlmac::TCheckBox::StaticClassType() },
        { "TRadioButton", vlmac::TRadioButton::StaticClassType() },
        { "TScrollBar", vlmac::TScrollBar::StaticClassType() },
        { "TTntMemo", TTntMemo::StaticClassType() },
        { "TTntComboBox", TTntComboBox::StaticClassType() },
        { "TMemo", vlmac::TMemo::StaticClassType() },
        { "TComboBox", vlmac::TComboBox::StaticClassType() },
        { "TStaticText", vlmac::TStaticText::StaticClassType() },
        { "TTntGroupBox", TTntGroupBox::StaticClassType() },
        { "TGroupBox", vlmac::TGroupBox::StaticClassType() },
        { "TRadioGroup", vlmac::TRadioGroup::StaticClassType() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The smallest form text for a class: one object named Control1 with no properties, such
        // as "object Control1: TACEdit\nend\n".
        const std::string text = std::string("object Control1: ") + c.className + "\nend\n";
        testsupport::TOwned<rtl::TComponent> read = testsupport::ReadTextForm(text);
        ASSERT_NE(read.get(), nullptr);
        EXPECT_EQ(read->ClassType(), c.type);
        EXPECT_EQ(read->GetName(), u"Control1");
    }
    // The units the component library names, in the order UnitNames returns them.
    const std::vector<const char*> units = kwcomponents::UnitNames();
    EXPECT_EQ(std::vector<std::string>(units.begin(), units.end()),
        (std::vector<std::string> { "KWAutoCompleteEdit", "TntStdCtrls", "KWColorDialog" }));
}
