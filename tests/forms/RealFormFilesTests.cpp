// Form files shaped as Delphi writes them for ordinary programs (a main window with menu,
// dialogs, action list and application events; an options dialog with pages; an about box)
// load whole: designer positions of the components that are no controls, border icons,
// captions with characters written as #NNN, '*' and #42 in item lists. Written back and
// read again they keep their values, and the options dialog compiled by the form compiler
// loads as a form resource file, behind its 16-bit resource header.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"
#include "tests/fmx/PlatformTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// The root the files are read into: a form whose published methods their events name.
class TRealForm : public TForm {
    // TRealForm publishes no fields, so the components a file names are looked up by name with
    // FindComponent rather than reached through members of this class.
    RTL_CLASS(TRealForm, TForm)
public:
    using TForm::TForm;
    // The handlers do nothing; the tests only check that each event a file names ends up bound to
    // this form, so their bodies are never run for a result.
    void FormCreate(rtl::TObject*) { }
    void OpenItemClick(rtl::TObject*) { }
    void QuitItemClick(rtl::TObject*) { }
    void SongListDblClick(rtl::TObject*) { }
    void SaveActionExecute(rtl::TObject*) { }
    void ApplicationEvents1Idle(rtl::TObject*, bool&) { }

protected:
    static void Publish(rtl::TClassBuilder& b)
    {
        // Each name registered here is what an event line in the form text must match for the
        // reader to find a method on this root; a handler left out would not be found.
        b.Method(u"FormCreate", &TRealForm::FormCreate);
        b.Method(u"OpenItemClick", &TRealForm::OpenItemClick);
        b.Method(u"QuitItemClick", &TRealForm::QuitItemClick);
        b.Method(u"SongListDblClick", &TRealForm::SongListDblClick);
        b.Method(u"SaveActionExecute", &TRealForm::SaveActionExecute);
        b.Method(u"ApplicationEvents1Idle", &TRealForm::ApplicationEvents1Idle);
    }
};

// Joins the list's lines with "|", so items A, B, C give "A|B|C"; a null list or an empty one
// gives the empty string, since the loop condition tests the pointer before Count.
template <class TList>
rtl::String joined(TList* list)
{
    rtl::String all;
    for (int i = 0; list && i < list->Count(); ++i)
        all += (i ? u"|" : u"") + rtl::String(list->Get(i));
    return all;
}

// The lines of a string list a component streams as Items.Strings or Lines.Strings.
rtl::String stringsOf(rtl::TComponent& component)
{
    // The casts are tried in this order and the first match wins; any other component yields "(no
    // strings)", which no expected value in the table spells, so asking for Strings on such a
    // component fails the check.
    if (auto* list = dynamic_cast<TListBox*>(&component))
        return joined(list->GetItems());
    if (auto* memo = dynamic_cast<TMemo*>(&component))
        return joined(memo->GetLines());
    if (auto* group = dynamic_cast<TRadioGroup*>(&component))
        return joined(group->GetItems());
    if (auto* combo = dynamic_cast<TCustomComboBox*>(&component))
        return joined(combo->GetItems());
    return u"(no strings)";
}

// A published value as the form text spells it: texts as they are, identifiers of
// enumerations, sets as [a, b], objects by name, bound events as "bound".
rtl::String valueOf(rtl::TComponent& root, rtl::TComponent& component, const rtl::String& path)
{
    // "Strings" is no published property here, so it is answered from the component's list or
    // lines before the property walk starts.
    if (path == u"Strings")
        return stringsOf(component);
    rtl::TObject* object = &component;
    rtl::String rest = path;
    // Walks a dotted path one name at a time: for "Font.Style" the first pass finds Font, follows
    // it to the font object and keeps "Style"; the second pass finds no dot, so substr takes the
    // whole rest and the switch below formats it.
    for (;;) {
        const size_t dot = rest.find(u'.');
        const rtl::String name = rest.substr(0, dot);
        // A missing property or object is returned as text rather than thrown, so the mismatch
        // shows up in the EXPECT_EQ message and the remaining values are still checked.
        const rtl::TPropInfo* prop = object->ClassType()->FindProperty(name);
        if (!prop)
            return u"(no property " + name + u")";
        const rtl::TPropAccessor& access = prop->Access();
        if (dot != rtl::String::npos) {
            object = access.GetObject(object);
            if (!object)
                return u"(no object " + name + u")";
            rest = rest.substr(dot + 1);
            continue;
        }
        // Booleans come out through the enumeration case, which is why the table expects "True"
        // and "False" rather than numbers.
        switch (prop->Kind()) {
        case rtl::TTypeKind::tkString: return access.GetText(object);
        case rtl::TTypeKind::tkEnumeration:
            return rtl::GetEnumName(*prop->Type(), int(access.GetOrdinal(object)));
        // Each set bit becomes its element's name; a mask of 0 gives "[]", and the size test
        // leaves out the separator before the first name because only "[" is in the string then.
        case rtl::TTypeKind::tkSet: {
            const int64_t mask = access.GetOrdinal(object);
            rtl::String set = u"[";
            for (int bit = 0; bit < 64; ++bit)
                if (mask >> bit & 1)
                    set += (set.size() > 1 ? u", " : u"") + rtl::GetEnumName(*prop->Type()->ElementType(), bit);
            return set + u"]";
        }
        case rtl::TTypeKind::tkClass: {
            // Objects that are components answer with their name, such as Menu giving "MainMenu1";
            // a nil value or an object that is no component gives "(none)".
            auto* value = dynamic_cast<rtl::TComponent*>(access.GetObject(object));
            return value ? value->GetName() : u"(none)";
        }
        case rtl::TTypeKind::tkMethod: {
            const rtl::TMethod method = access.GetMethod(object);
            // Counts as bound only when the method's Data points at the root form, that is, the
            // handler was resolved on the form being read into; anything else reads as
            // "(unbound)".
            return method.Assigned() && method.Data == static_cast<void*>(&root) ? u"bound" : u"(unbound)";
        }
        // Other ordinals, such as Width or ShortCut, are written in decimal.
        default: return rtl::FromUtf8(std::to_string(access.GetOrdinal(object)));
        }
    }
}

// One expected value: the component's name, a property path (dotted, or "Strings"), and the text
// valueOf must return for it.
struct TValue {
    const char16_t* Component;   // empty: the form
    const char16_t* Path;
    const char16_t* Expected;
};

// One form file under the test data's forms/real folder with the values it must load with;
// WrittenBack set to false skips the write-and-read-again round in the first test.
struct TFormFile {
    const char* File;
    std::vector<TValue> Values;
    // A page control does not write its sheets yet.
    bool WrittenBack = true;
};

// The table is built once on first use; its order matters, because the resource test takes entry 1
// as the options dialog's values.
const std::vector<TFormFile>& formFiles()
{
    static const std::vector<TFormFile> files = {
        { "SongEditor.dfm",
            {
                { u"", u"Caption", u"Liedverwaltung \u2013 Fran\u00E7ois M\u00FCller" },
                { u"", u"Font.Charset", u"1" },
                { u"", u"Font.Style", u"[]" },
                { u"", u"Font.Name", u"MS Sans Serif" },
                { u"", u"Width", u"640" },
                { u"", u"Height", u"480" },
                { u"", u"Menu", u"MainMenu1" },
                { u"", u"KeyPreview", u"True" },
                { u"", u"OnCreate", u"bound" },
                { u"ToolPanel", u"Align", u"Top" },
                { u"ToolPanel", u"BevelOuter", u"bvNone" },
                { u"OpenButton", u"Hint", u"Lied \u00F6ffnen" },
                { u"OpenButton", u"Flat", u"True" },
                { u"OpenButton", u"OnClick", u"bound" },
                { u"SearchEdit", u"Text", u"*" },
                { u"SongList", u"Strings",
                    u"Gro\u00DFer Gott, wir loben dich|Stern \u00FCber Bethlehem|Refrain *|Strophe * (Kehrvers)" },
                { u"SongList", u"MultiSelect", u"True" },
                { u"SongList", u"OnDblClick", u"bound" },
                { u"TextMemo", u"Strings",
                    u"Gro\u00DFer Gott, wir loben dich,|Herr, wir preisen deine St\u00E4rke." },
                { u"TextMemo", u"Font.Charset", u"0" },
                { u"TextMemo", u"Font.Name", u"Courier New" },
                { u"TextMemo", u"ParentFont", u"False" },
                { u"TextMemo", u"ScrollBars", u"ssVertical" },
                { u"OpenItem", u"Caption", u"&\u00D6ffnen..." },
                { u"OpenItem", u"ShortCut", u"16463" },
                { u"OpenItem", u"OnClick", u"bound" },
                { u"OpenDialog1", u"Filter", u"Lieder (*.sng)|*.sng|Alle Dateien (*.*)|*.*" },
                { u"OpenDialog1", u"DefaultExt", u"sng" },
                { u"SaveAction", u"Caption", u"&Speichern" },
                { u"SaveAction", u"OnExecute", u"bound" },
                { u"ApplicationEvents1", u"OnIdle", u"bound" },
            } },
        { "OptionsDlg.dfm",
            {
                { u"", u"Caption", u"Einstellungen" },
                { u"", u"BorderIcons", u"[biSystemMenu]" },
                { u"", u"BorderStyle", u"bsDialog" },
                { u"", u"Font.Name", u"Tahoma" },
                { u"Pages", u"ActivePage", u"LayoutSheet" },
                { u"LayoutSheet", u"Caption", u"Darstellung" },
                { u"WidthLabel", u"FocusControl", u"WidthEdit" },
                { u"WidthEdit", u"Text", u"72" },
                { u"WidthEdit", u"TabOrder", u"1" },
                { u"ChordsBox", u"Caption", u"Akkorde \u00FCber dem Text" },
                { u"ChordsBox", u"TabOrder", u"0" },
                { u"EncodingGroup", u"Strings", u"Windows-1252|UTF-8|Mac Roman" },
                { u"EncodingGroup", u"ItemIndex", u"1" },
                { u"EncodingGroup", u"TabOrder", u"2" },
                { u"StyleCombo", u"Strings", u"Kompakt|Gro\u00DF" },
                { u"StyleCombo", u"TabOrder", u"3" },
                { u"StyleCombo", u"Style", u"csDropDownList" },
                { u"Bevel1", u"Shape", u"bsTopLine" },
                { u"OKBtn", u"Default", u"True" },
                { u"OKBtn", u"ModalResult", u"1" },
                { u"OKBtn", u"TabOrder", u"0" },
                { u"CancelBtn", u"Cancel", u"True" },
                { u"CancelBtn", u"TabOrder", u"1" },
            },
            false },
        { "AboutBox.dfm",
            {
                { u"", u"Caption", u"\u00DCber Liedverwaltung" },
                { u"", u"BorderIcons", u"[biSystemMenu]" },
                { u"Panel1", u"BevelInner", u"bvRaised" },
                { u"Panel1", u"ParentColor", u"True" },
                { u"ProductName", u"Font.Style", u"[fsBold]" },
                { u"ProductName", u"Font.Height", u"-13" },
                { u"ProductName", u"ParentFont", u"False" },
                { u"Copyright", u"Caption", u"\u00A9 2004 Fran\u00E7ois M\u00FCller" },
                { u"Comments", u"AutoSize", u"False" },
                { u"Comments", u"WordWrap", u"True" },
                { u"OKButton", u"ModalResult", u"1" },
            } },
    };
    return files;
}

// What the form file says, checked on the loaded form.
void expectValues(TRealForm& form, const TFormFile& file)
{
    // A missing component is recorded as a failure and skipped rather than aborting, so the values
    // of the other components are still compared.
    for (const TValue& v : file.Values) {
        // An empty component name has a zero first character and selects the form itself.
        rtl::TComponent* component = *v.Component ? form.FindComponent(v.Component) : &form;
        if (!component) {
            ADD_FAILURE() << "no component " << rtl::ToUtf8(v.Component);
            continue;
        }
        // Both sides are turned into UTF-8 so that a mismatch prints readable text in the failure
        // message.
        EXPECT_EQ(rtl::ToUtf8(valueOf(form, *component, v.Path)), rtl::ToUtf8(v.Expected))
            << rtl::ToUtf8(v.Component) << "." << rtl::ToUtf8(v.Path);
    }
}

std::string textOf(const char* file)
{
    // Returns the file's raw bytes; the text-to-binary conversion in readText does all the
    // parsing.
    return rtl::ReadFileBytes(rtl::FromUtf8(std::string(LYRIMAX_TEST_DATA "/forms/real/") + file));
}

// The form is made with TCreateNew so that the stream alone supplies its components and values.
TOwned<TRealForm> readInto(rtl::TStream& stream)
{
    auto form = Make<TRealForm>(nullptr, fmx::TCreateNew {});
    rtl::TReader reader(stream);
    reader.ReadRootComponent(form.get());
    return form;
}

TOwned<TRealForm> readText(const std::string& text)
{
    // The text is converted to the binary object format first, because the reader only reads
    // binary; format starts as sofUnknown and is passed in for the conversion to work from.
    rtl::TMemoryStream in { text };
    rtl::TMemoryStream binary;
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    rtl::ObjectTextToBinary(in, binary, format);
    // The conversion leaves the binary stream at its end, so it must be rewound or the reader
    // would find nothing to read.
    binary.SetPosition(0);
    return readInto(binary);
}

class RealFormFiles : public testsupport::PlatformTest {
protected:
    // The base set-up runs first, then TRealForm is registered, so every test can read a stream
    // whose root names this class.
    void SetUp() override
    {
        PlatformTest::SetUp();
        rtl::RegisterClass(TRealForm::StaticClassType());
    }
};

}

TEST_F(RealFormFiles, LoadWholeAndKeepTheirValuesWrittenBack)
{
    for (const TFormFile& file : formFiles()) {
        SCOPED_TRACE(file.File);
        // Declared outside the try so the loaded form is still alive for the checks and the
        // write-back below.
        TOwned<TRealForm> form;
        try {
            // A file that fails to load is recorded and the loop moves on, so one broken file does
            // not hide the results of the others.
            form = readText(textOf(file.File));
        } catch (const rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
            continue;
        }
        expectValues(*form, file);
        // Designer positions of the components that are no controls stay with them.
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (rtl::TComponent* c = form->Components(i); !c->HasParent()) {
                // The int16_t cast takes the low word as a signed value and the shift takes the
                // high word; a design info of 0x00500108 gives 264 and 80 and passes both checks.
                EXPECT_GE(int16_t(c->GetDesignInfo()), 264) << rtl::ToUtf8(c->GetName());
                EXPECT_EQ(c->GetDesignInfo() >> 16, 80) << rtl::ToUtf8(c->GetName());
            }

        // Only the options dialog sets WrittenBack to false; its values are still checked as
        // loaded above.
        if (!file.WrittenBack)
            continue;
        rtl::TMemoryStream written;
        {
            rtl::TWriter writer(written);
            writer.WriteRootComponent(form.get());
        }
        written.SetPosition(0);
        SCOPED_TRACE("written back and read again");
        try {
            auto again = readInto(written);
            expectValues(*again, file);
            // The same number of components must come back, and each one, found by its name, must
            // keep the design info it was written with.
            ASSERT_EQ(again->ComponentCount(), form->ComponentCount());
            for (int i = 0; i < form->ComponentCount(); ++i) {
                rtl::TComponent* c = form->Components(i);
                rtl::TComponent* read = again->FindComponent(c->GetName());
                ASSERT_NE(read, nullptr) << rtl::ToUtf8(c->GetName());
                EXPECT_EQ(read->GetDesignInfo(), c->GetDesignInfo()) << rtl::ToUtf8(c->GetName());
            }
        } catch (const rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
        }
    }
}

TEST_F(RealFormFiles, AFormResourceFileReadsBehindItsResourceHeader)
{
    // The form compiler's output, as a resource file holds it: type 10 (FF 0A 00), the
    // name, memory flags 0x1030, the size, then the object.
    const std::string object = rtl::ReadFileBytes(rtl::FromUtf8(LYRIMAX_OPTIONS_FORM));
    ASSERT_EQ(object.substr(0, 4), "TPF0");
    // The type is an ordinal marker followed by 10 as a little-endian word, the name ends with its
    // zero byte, and the two bytes 30 10 are the flags 0x1030 low byte first.
    std::string file = std::string("\xFF\x0A\x00", 3) + "TOPTIONSDLG" + std::string("\0\x30\x10", 3);
    // The object's size follows in four bytes, low byte first: a size of 1000 (0x3E8) is written
    // as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        file += char(object.size() >> (8 * i) & 0xFF);
    file += object;

    rtl::TMemoryStream stream(file);
    // The stream is rewound and handed over with the header still in front, so the reader itself
    // has to step over the header to reach "TPF0".
    EXPECT_EQ(rtl::TestStreamFormat(stream), rtl::sofBinary);
    stream.SetPosition(0);
    auto form = readInto(stream);
    // Entry 1 of the table holds the options dialog's expected values, the same ones its text form
    // is checked against.
    expectValues(*form, formFiles()[1]);
}

TEST_F(RealFormFiles, UnknownNamesStillFail)
{
    // Replacing a known property line with an unknown name checks that loading still rejects names
    // it cannot resolve.
    std::string text = textOf("AboutBox.dfm");
    const std::string good = "    ParentColor = True\n";
    const size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), "    Colour = clBtnFace\n");
    // Reaching ADD_FAILURE means the read succeeded; the expected outcome is the exception, whose
    // message names the component and the unknown property.
    try {
        readText(text);
        ADD_FAILURE() << "read without an error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(rtl::ToUtf8(e.Message()), "Error reading Panel1.Colour: Property Colour does not exist");
    }
}
