// The localisation components: the stored translation table read and written byte for
// byte, damaged tables refused, and a language switch reaching captions, fonts, other
// string properties and dialog captions of the owner's components.
#include "platform/i18n/SiLang.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace i18n;

namespace {

// Small stand-ins for a form, its label, its font and an open dialog.
class TTestFont : public rtl::TPersistent {
    RTL_CLASS(TTestFont, rtl::TPersistent)
public:
    // Name is published with the same member as getter and setter, so the fonts section of the
    // table can set it by property name through the window's Font object.
    static void Publish(rtl::TClassBuilder& b) { b.Text(u"Name", &TTestFont::Name, &TTestFont::Name); }
    rtl::String Name;
};

// Created from the form stream through its factory; its Caption is the property that the captions
// entry keyed Label1 sets.
class TTestLabel : public rtl::TComponent {
    RTL_CLASS(TTestLabel, rtl::TComponent)
public:
    using TComponent::TComponent;
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TTestLabel>);
        b.Text(u"Caption", &TTestLabel::Caption, &TTestLabel::Caption);
    }
    rtl::String Caption;
};

// Filter is reached only through the other-strings section, whose key Dialog1.Filter names the
// component and then the property.
class TTestDialog : public rtl::TComponent {
    RTL_CLASS(TTestDialog, rtl::TComponent)
public:
    using TComponent::TComponent;
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TTestDialog>);
        b.Text(u"Filter", &TTestDialog::Filter, &TTestDialog::Filter);
    }
    rtl::String Filter;
};

class TTestWindow : public rtl::TComponent {
    RTL_CLASS(TTestWindow, rtl::TComponent)
public:
    // The window makes its font here and frees it in the destructor, so the font lives exactly as
    // long as the window.
    explicit TTestWindow(rtl::TComponent* owner) : TComponent(owner), FFont(rtl::New<TTestFont>()) { }
    ~TTestWindow() override { rtl::Free(FFont); }
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TTestWindow>);
        b.Text(u"Caption", &TTestWindow::Caption, &TTestWindow::Caption);
        // Published with a getter only: the form text's Font.Name line and the table's fonts
        // section reach the window's existing font through it.
        b.Object(u"Font", &TTestWindow::GetFont);
        // Published by name so that the form's OnChangeLanguage = siLang1ChangeLanguage can be
        // bound to this method when the stream is read.
        b.Method(u"siLang1ChangeLanguage", &TTestWindow::siLang1ChangeLanguage);
    }
    TTestFont* GetFont() const { return FFont; }
    // Counts each language switch; the tests compare Changes after every SetActiveLanguage call.
    void siLang1ChangeLanguage(rtl::TObject*) { ++Changes; }

    rtl::String Caption;
    int Changes = 0;

private:
    TTestFont* FFont;
};

template <class T>
using Owned = rtl::TOwned<T>;

// Keeps one text per dialog key; a later call for the same key overwrites it, so the map holds the
// language applied last.
struct TRecordedDialogCaptions : IDialogCaptions {
    void SetDialogCaption(const rtl::String& key, const rtl::String& text) override { Texts[key] = text; }
    std::map<rtl::String, rtl::String> Texts;
};

// Writes each UTF-16 code unit low byte first, then high byte, with no byte-order mark. For
// example, u"A" gives the bytes 0x41 0x00. A character outside the BMP is already two code units
// and comes out as four bytes.
std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

// A table as the stored form has it, written out by hand: an empty section, an empty
// German caption and font, a text with a line break.
const std::u16string StoredTable = u"stCaptions_Unicode\r\n"
                                   u"TTestWindow\u0001Veslora Lyrimax 1.35\u0001\u0001\r\n"
                                   u"Label1\u0001Songs to import:\u0001Songs, die importiert werden sollen:\u0001\r\n"
                                   u"Gone1\u0001Not here\u0001Nicht da\u0001\r\n"
                                   u"stHints_Unicode\r\n"
                                   u"stFonts_Unicode\r\n"
                                   u"TTestWindow\u0001Tahoma\u0001\u0001\r\n"
                                   u"stDlgsCaptions_Unicode\r\n"
                                   u"Confirm\u0001Confirm\u0001Best\u00E4tigung\u0001\r\n"
                                   u"Retry\u0001&Retry\u0001\u0001\r\n"
                                   u"stStrings_Unicode\r\n"
                                   u"IDS_ImportFinished\u0001Import finished.\u0001Import beendet.\u0001\r\n"
                                   u"IDS_Two\u0001One\u0019\u001ATwo\u0001\u0001\r\n"
                                   u"stOtherStrings_Unicode\r\n"
                                   u"Dialog1.Filter\u0001Song files|*.xml\u0001Bekannte Dateien|*.xml\u0001\r\n"
                                   u"stCharSets_Unicode\r\n"
                                   u"TTestWindow\u0001DEFAULT_CHARSET\u0001DEFAULT_CHARSET\u0001\r\n";

// Two upper-case hex digits per byte, high nibble first, so the byte 0xC3 gives "C3"; the result
// goes between the braces of the Table binary property.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Captions and the filter are given in their English form, matching the first language column, so
// switching back to language 1 gives the loaded texts again. The languages are listed in the
// column order of the table: English first, Deutsch second.
std::string WindowForm(const std::string& tableBytes)
{
    return "object TestWindow: TTestWindow\n"
           "  Caption = 'Veslora Lyrimax 1.35'\n"
           "  Font.Name = 'Tahoma'\n"
           "  object Label1: TTestLabel\n"
           "    Caption = 'Songs to import:'\n"
           "  end\n"
           "  object siLang1: TsiLang\n"
           "    Languages.Strings = (\n"
           "      'English'\n"
           "      'Deutsch')\n"
           "    Dispatcher = siLangDispatcher1\n"
           "    OnChangeLanguage = siLang1ChangeLanguage\n"
           "    Table = {\n"
           "      " + Hex(tableBytes) + "}\n"
           "  end\n"
           "  object siLangDispatcher1: TsiLangDispatcher\n"
           "    Languages.Strings = (\n"
           "      'English'\n"
           "      'Deutsch')\n"
           "  end\n"
           "  object Dialog1: TTestDialog\n"
           "    Filter = 'Song files|*.xml'\n"
           "  end\n"
           "end\n";
}

// The localization classes and the three test classes are registered before reading because the
// reader creates each object from the class name in the stream. With a null owner, the window is
// the root, and it owns every component read inside it.
Owned<TTestWindow> ReadWindow(const std::string& binaryForm)
{
    RegisterLocalizationClasses();
    rtl::RegisterClasses({ TTestWindow::StaticClassType(), TTestLabel::StaticClassType(), TTestDialog::StaticClassType() });
    rtl::TMemoryStream binary(binaryForm);
    rtl::TReader reader(binary);
    // The stream's root is declared as a TTestWindow in the form text, which is why the
    // static_cast is taken as given.
    return Owned<TTestWindow>(static_cast<TTestWindow*>(reader.ReadRootComponent(nullptr)));
}

Owned<TTestWindow> LoadWindow(const std::string& tableBytes)
{
    // The text form is first converted to the binary form because the reader works on the binary
    // stream.
    rtl::TMemoryStream text(WindowForm(tableBytes));
    rtl::TMemoryStream binary;
    // The format is passed in as unknown.
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    rtl::ObjectTextToBinary(text, binary, format);
    return ReadWindow(binary.Bytes());
}

}

TEST(TranslationTable, ReadsAndWritesTheStoredFormByteForByte)
{
    const std::string stored = Utf16Le(StoredTable);
    // The table is read from the same UTF-16LE bytes that the Table property carries in a form.
    const TTranslationTable table = TTranslationTable::FromStored(stored);
    // All seven sections come back in stored order, including those with no entries, such as the
    // hints section checked next.
    ASSERT_EQ(7u, table.Sections.size());
    EXPECT_EQ(u"stHints_Unicode", table.Sections[1].Name);
    EXPECT_TRUE(table.Sections[1].Entries.empty());
    // The section name is given in lower case here, so section lookup ignores case; the key lookup
    // uses the exact stored key.
    const TTranslationEntry* two = table.FindSection(u"ststrings_unicode")->Find(u"IDS_Two");
    ASSERT_NE(nullptr, two);
    // Text(n) is the language column counted from 1: the stored control pair between One and Two
    // reads back as a line break in column 1, the empty column 2 reads empty, and column 3, which
    // is not stored at all, reads empty too.
    EXPECT_EQ(u"One\nTwo", two->Text(1));
    EXPECT_EQ(u"", two->Text(2));
    EXPECT_EQ(u"", two->Text(3));
    EXPECT_EQ(u"Best\u00E4tigung", table.FindSection(SectionDialogCaptions)->Find(u"Confirm")->Text(2));
    // Writing back gives the exact input bytes, including empty sections, empty texts and the
    // trailing separator of each line.
    EXPECT_EQ(stored, table.ToStored());
    EXPECT_EQ(table, TTranslationTable::FromStored(table.ToStored()));
}

TEST(TranslationTable, DamagedTablesAreRefused)
{
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        { "odd byte count", Utf16Le(u"stStrings_Unicode\r\n") + "x" },
        { "entry before any section", Utf16Le(u"IDS_A\u0001A\u0001B\u0001\r\nstStrings_Unicode\r\n") },
        { "missing separator", Utf16Le(u"stStrings_Unicode\r\nIDS_A\u0001A\u0001B\r\n") },
        { "line without CR LF", Utf16Le(u"stStrings_Unicode\r\nIDS_A\u0001A\u0001B\u0001") },
        { "empty line", Utf16Le(u"stStrings_Unicode\r\n\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each damaged case must raise EReadError instead of giving a partial table.
        EXPECT_THROW(TTranslationTable::FromStored(c.Bytes), rtl::EReadError);
    }
    // No bytes at all is an empty table, not an error.
    EXPECT_TRUE(TTranslationTable::FromStored("").Sections.empty());

    // In a form stream the reader's error names the component and the property.
    try {
        // The missing-separator table, embedded in a whole form, must make the form reader fail
        // with an error that names siLang1.Table.
        LoadWindow(cases[2].Bytes);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EReadError& error) {
        EXPECT_NE(rtl::String::npos, error.Message().find(u"siLang1.Table")) << rtl::ToUtf8(error.Message());
    }
}

TEST(Localization, SwitchingTheLanguageReachesTheOwnersComponents)
{
    TRecordedDialogCaptions dialogs;
    // The caption sink is installed before the switch; it is reset to null at the end because
    // dialogs is a local that dies with the test.
    SetDialogCaptions(&dialogs);
    auto window = LoadWindow(Utf16Le(StoredTable));
    auto* dispatcher = static_cast<TsiLangDispatcher*>(window->FindComponent(u"siLangDispatcher1"));
    auto* lang = static_cast<TsiLang*>(window->FindComponent(u"siLang1"));
    auto* label = static_cast<TTestLabel*>(window->FindComponent(u"Label1"));
    auto* dialog = static_cast<TTestDialog*>(window->FindComponent(u"Dialog1"));
    ASSERT_TRUE(dispatcher && lang && label && dialog);
    // The Dispatcher property, given by name in the form, is resolved to the sibling component
    // while the form is read.
    EXPECT_EQ(dispatcher, lang->GetDispatcher());
    EXPECT_EQ(2, lang->GetLanguages()->Count());
    // Loading the form alone must not fire OnChangeLanguage.
    EXPECT_EQ(0, window->Changes);

    // A switch on the dispatcher reaches the attached TsiLang, which applies column 2 to the
    // owner's components and fires its event once.
    dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(1, window->Changes);
    EXPECT_EQ(u"Songs, die importiert werden sollen:", label->Caption);
    // Empty German texts leave the English ones.
    EXPECT_EQ(u"Veslora Lyrimax 1.35", window->Caption);
    EXPECT_EQ(u"Tahoma", window->GetFont()->Name);
    // The filter comes from the other-strings section through the Dialog1.Filter key.
    EXPECT_EQ(u"Bekannte Dateien|*.xml", dialog->Filter);
    EXPECT_EQ(u"Best\u00E4tigung", dialogs.Texts[u"Confirm"]);
    // Retry has no German text, so the recorder gets the English caption, mnemonic ampersand
    // included.
    EXPECT_EQ(u"&Retry", dialogs.Texts[u"Retry"]);
    EXPECT_EQ(u"Import beendet.", lang->GetTextOrDefault(u"IDS_ImportFinished"));
    EXPECT_EQ(u"One\nTwo", lang->GetTextOrDefault(u"IDS_Two"));
    // An unknown key returns the key itself.
    EXPECT_EQ(u"IDS_Unknown", lang->GetTextOrDefault(u"IDS_Unknown"));

    // Going back to column 1 restores every English text, so each switch rewrites the properties
    // from the table and does not depend on earlier state.
    dispatcher->SetActiveLanguage(1);
    EXPECT_EQ(2, window->Changes);
    EXPECT_EQ(u"Songs to import:", label->Caption);
    EXPECT_EQ(u"Song files|*.xml", dialog->Filter);
    EXPECT_EQ(u"Confirm", dialogs.Texts[u"Confirm"]);
    EXPECT_EQ(u"Import finished.", lang->GetTextOrDefault(u"IDS_ImportFinished"));
    SetDialogCaptions(nullptr);
}

TEST(Localization, DispatcherAndComponentForgetEachOtherWhenFreed)
{
    auto window = LoadWindow(Utf16Le(StoredTable));
    auto* dispatcher = static_cast<TsiLangDispatcher*>(window->FindComponent(u"siLangDispatcher1"));
    auto* lang = static_cast<TsiLang*>(window->FindComponent(u"siLang1"));
    // Once the component is freed, the dispatcher must not call it: the switch below changes
    // nothing, and Changes stays 0.
    rtl::Free(lang);
    dispatcher->SetActiveLanguage(2);   // nothing attached is left to switch
    EXPECT_EQ(0, window->Changes);

    auto other = LoadWindow(Utf16Le(StoredTable));
    auto* otherLang = static_cast<TsiLang*>(other->FindComponent(u"siLang1"));
    // Freeing the dispatcher clears the component's link to it; the component can still switch on
    // its own and fire its event.
    rtl::Free(other->FindComponent(u"siLangDispatcher1"));
    EXPECT_EQ(nullptr, otherLang->GetDispatcher());
    otherLang->SetActiveLanguage(2);
    EXPECT_EQ(1, other->Changes);
}

// The build chain: the readable table compiled into the stored form, and a form text
// taking it with @file, give the same table and the same language switch.
TEST(Localization, TheBuildChainGivesTheStoredTableInTheForm)
{
    // Both paths come from build definitions: the stored table made from the readable one must
    // match the hand-written bytes exactly.
    EXPECT_EQ(Utf16Le(StoredTable), rtl::ReadFileBytes(rtl::FromUtf8(LYRIMAX_STORED_TABLE)));
    // The localized form file is already binary and goes straight to the reader, without the text
    // conversion.
    auto window = ReadWindow(rtl::ReadFileBytes(rtl::FromUtf8(LYRIMAX_LOCALIZED_FORM)));
    auto* lang = static_cast<TsiLang*>(window->FindComponent(u"siLang1"));
    ASSERT_NE(nullptr, lang);
    EXPECT_EQ(TTranslationTable::FromStored(Utf16Le(StoredTable)), lang->Table());
    static_cast<TsiLangDispatcher*>(window->FindComponent(u"siLangDispatcher1"))->SetActiveLanguage(2);
    EXPECT_EQ(u"Songs, die importiert werden sollen:", static_cast<TTestLabel*>(window->FindComponent(u"Label1"))->Caption);
}
