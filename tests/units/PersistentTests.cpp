// Persistent objects as component streams: both forms, lenient reading, collections,
// safe saving to files, and settings objects.
#include "Units/KWFileUtils.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/TextForm.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using lyrimax::test::TempFolder;
using namespace rtl;
using namespace vlmac;

namespace {

// Publish registers each property by name together with its getter and setter; a value equal to
// its Default is left out of the stream, which is why Maximized at false is absent from the text
// form below.
class TTestSettings : public TKWConfigFile {
    RTL_CLASS(TTestSettings, TKWConfigFile)
public:
    int32_t Width = 0;
    String Title;
    bool Maximized = false;
    TStringList Recent;

    // Recent is published as an object through this getter, so its lines are stored as the nested
    // property Recent.Strings rather than as a simple value.
    TStringList* GetRecent() { return &Recent; }
    static void Publish(TClassBuilder& b)
    {
        b.Integer(u"Width", &TTestSettings::Width, &TTestSettings::Width).Default(0);
        b.Text(u"Title", &TTestSettings::Title, &TTestSettings::Title);
        b.Boolean(u"Maximized", &TTestSettings::Maximized, &TTestSettings::Maximized).Default(0);
        b.Object(u"Recent", &TTestSettings::GetRecent);
    }
};

// Another class with one property of the same name.
class TOtherSettings : public TPersistent {
    RTL_CLASS(TOtherSettings, TPersistent)
public:
    String Title;
    static void Publish(TClassBuilder& b) { b.Text(u"Title", &TOtherSettings::Title, &TOtherSettings::Title); }
};

class TEntry : public TCollectionItem {
    RTL_CLASS(TEntry, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Key;
    static void Publish(TClassBuilder& b)
    {
        // The factory lets the reader create TEntry items while it reads a collection.
        b.Factory(CollectionItemFactory<TEntry>);
        b.Text(u"Key", &TEntry::Key, &TEntry::Key);
    }
};

class TEntries : public TCollection {
    RTL_CLASS(TEntries, TCollection)
public:
    // Binds the collection to TEntry as its item class, so Add creates TEntry objects.
    TEntries() : TCollection(TEntry::StaticClassType()) { }
    int32_t Version = 0;
    static void Publish(TClassBuilder& b) { b.Integer(u"Version", &TEntries::Version, &TEntries::Version); }
};

// asText selects the text form; otherwise the binary form is written.
std::string SaveToBytes(TPersistent* instance, bool asText)
{
    TMemoryStream stream;
    SavePersistentToStream(instance, stream, asText);
    return stream.Bytes();
}

TTestSettings Sample()
{
    TTestSettings settings;
    settings.Width = 640;
    // The title has a non-ASCII letter, so both forms have to carry text beyond ASCII.
    settings.Title = u"Lyrimax \u00C4";
    settings.Maximized = true;
    settings.Recent.Add(u"/songs/a");
    return settings;
}

}

TEST(PersistentStreams, TextFormNamesTheClassAndTheObject)
{
    TTestSettings settings;
    settings.Width = 640;
    settings.Title = u"It's";
    settings.Recent.Add(u"a");
    // The object is named after the class without its leading T, an apostrophe inside a string is
    // doubled, and Maximized at its default is omitted.
    EXPECT_EQ(SaveToBytes(&settings, true),
              "object TestSettings: TTestSettings\n"
              "  Width = 640\n"
              "  Title = 'It''s'\n"
              "  Recent.Strings = (\n"
              "    'a')\n"
              "end\n");
    std::string binary = SaveToBytes(&settings, false);
    // The binary form begins with its signature, then the class name and the object name, and it
    // ends with two zero bytes.
    EXPECT_EQ(binary.substr(0, 31), std::string("TPF0\x0DTTestSettings\x0CTestSettings", 31));
    EXPECT_EQ(binary.substr(binary.size() - 2), std::string(2, '\0'));
}

TEST(PersistentStreams, BothFormsLoadIntoAFreshObjectAndSayWhichFormTheyWere)
{
    for (bool asText : { false, true }) {
        TTestSettings original = Sample();
        // Two junk bytes in front show that loading begins at the stream position; the result is
        // true only for the binary form.
        TMemoryStream stream("xx" + SaveToBytes(&original, asText));
        stream.SetPosition(2);
        TTestSettings copy;
        EXPECT_EQ(LoadPersistentFromStream(&copy, stream), !asText);
        EXPECT_EQ(copy.Width, 640);
        EXPECT_EQ(copy.Title, original.Title);
        EXPECT_TRUE(copy.Maximized);
        EXPECT_EQ(copy.Recent.Text(), u"/songs/a\n");
        if (!asText) {
            EXPECT_EQ(stream.GetPosition(), stream.GetSize());   // right after the stream
        }
    }
}

TEST(PersistentStreams, ObjectsOfAnotherClassTakeWhatTheyHaveAndSkipTheRest)
{
    TTestSettings original = Sample();
    TOtherSettings other;
    TMemoryStream stream(SaveToBytes(&original, true));
    // Properties are matched by name, not by class, so another class reads the Title it shares,
    // and false reports the text form.
    EXPECT_FALSE(LoadPersistentFromStream(&other, stream));
    EXPECT_EQ(other.Title, original.Title);

    // Unknown properties and unfitting values are skipped, the rest is read.
    TMemoryStream text(std::string("object X: TWhatever\n"
                                   "  Unknown = <item Key = 'x' end>\n"
                                   "  Width = 'wide'\n"
                                   "  Recent.Nope = 1\n"
                                   "  Title = 'kept'\n"
                                   "end\n"));
    TTestSettings settings;
    EXPECT_FALSE(LoadPersistentFromStream(&settings, text));
    EXPECT_EQ(settings.Title, u"kept");
    // 'wide' does not fit the integer Width, which therefore keeps 0; the item under Unknown and
    // the unknown sub-property Recent.Nope are skipped.
    EXPECT_EQ(settings.Width, 0);
}

TEST(PersistentStreams, DamagedStructureStillRaises)
{
    TTestSettings original = Sample();
    std::string binary = SaveToBytes(&original, false);
    const std::string damaged[] = {
        binary.substr(0, binary.size() - 1),   // one end marker missing
        binary.substr(0, 40),                  // cut inside the properties
    };
    for (size_t i = 0; i < 2; ++i) {
        TMemoryStream stream(damaged[i]);
        TTestSettings copy;
        // Both truncations raise EReadError instead of returning a half-read object.
        EXPECT_THROW(LoadPersistentFromStream(&copy, stream), EReadError) << i;
    }
    // Not the binary signature, so read as text, which this is not.
    TMemoryStream wrong("TPF1" + binary.substr(4));
    TTestSettings copy;
    // Any other first four bytes send the data to the text parser, which raises EParserError on
    // binary content.
    EXPECT_THROW(LoadPersistentFromStream(&copy, wrong), EParserError);
}

TEST(PersistentStreams, CollectionsKeepTheirOwnPropertiesAndTheirItems)
{
    TEntries entries;
    entries.Version = 3;
    static_cast<TEntry*>(entries.Add())->Key = u"one";
    static_cast<TEntry*>(entries.Add())->Key = u"two";
    std::string text = SaveToBytes(&entries, true);
    EXPECT_EQ(text,
              "object Entries: TEntries\n"
              "  Version = 3\n"
              "  items = <\n"
              "    item\n"
              "      Key = 'one'\n"
              "    end\n"
              "    item\n"
              "      Key = 'two'\n"
              "    end>\n"
              "end\n");
    for (bool asText : { false, true }) {
        TEntries copy;
        // The copy starts with one item of its own and ends with exactly the two stored items, so
        // loading replaces the items instead of adding to them.
        static_cast<TEntry*>(copy.Add())->Key = u"replaced";
        TMemoryStream stream(SaveToBytes(&entries, asText));
        LoadPersistentFromStream(&copy, stream);
        EXPECT_EQ(copy.Version, 3);
        ASSERT_EQ(copy.Count(), 2);
        EXPECT_EQ(static_cast<TEntry*>(copy.Items(1))->Key, u"two");
    }
    // "items" that holds no items is skipped, not taken apart as items.
    TMemoryStream odd(std::string("object E: TEntries\n  items = 5\n  Version = 9\nend\n"));
    TEntries copy;
    LoadPersistentFromStream(&copy, odd);
    // The scalar under items is skipped, and the Version after it is still read.
    EXPECT_EQ(copy.Version, 9);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(PersistentFiles, SafeSavingLeavesOnlyTheTargetAndLoadsBack)
{
    TempFolder dir;
    for (const char* name : { "settings.cfg", "settings" }) {
        TTestSettings original = Sample();
        // For both target names the save goes through settings.$$$, and no temporary file remains;
        // loading the text form returns false.
        SavePersistentToFile(&original, dir.Text(name), true);
        EXPECT_TRUE(FileExists(dir.Text(name)));
        EXPECT_FALSE(FileExists(dir.Text("settings.$$$")));
        TTestSettings copy;
        EXPECT_FALSE(LoadPersistentFromFile(&copy, dir.Text(name)));
        EXPECT_EQ(copy.Title, original.Title);
    }
    TTestSettings copy;
    EXPECT_THROW(LoadPersistentFromFile(&copy, dir.Text("missing.cfg")), EFOpenError);
}

TEST(ConfigFile, SavesOnDestructionOnlyWithAutoSaveAndAName)
{
    TempFolder dir;
    String name = dir.Text("deeper/still/app.cfg");

    auto* unnamed = New<TTestSettings>();
    unnamed->AutoSave = true;
    // Free does not save an object that never had a file name, even with AutoSave set.
    Free(unnamed);   // no name ever given: nothing to save, nothing raised
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path().string()));

    auto* settings = New<TTestSettings>();
    // Loading a missing file remembers the name and reads nothing, so later saves go to that name.
    settings->LoadFromFile(name);   // missing: remembered, nothing read
    EXPECT_EQ(settings->FileName(), name);
    settings->Width = 800;
    settings->AutoSave = true;
    // Free with AutoSave writes to the remembered name and creates both missing folders first.
    Free(settings);   // saved, with the missing folders made

    auto* loaded = New<TTestSettings>();
    loaded->LoadFromFile(name);
    EXPECT_EQ(loaded->Width, 800);
    // An empty name saves under the remembered name.
    loaded->SaveToFile(String());   // the remembered name again
    Free(loaded);
    // The saved file is in the text form and starts with the object header.
    EXPECT_EQ(ReadFileBytes(name).substr(0, 34), "object TestSettings: TTestSettings");
}
