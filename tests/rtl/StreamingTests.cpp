// Component streams: round trips through the binary and the text form, references and
// handlers resolved after loading, and the errors of damaged streams.
#include "StreamingFixtures.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace rtl;
using namespace fixtures;

namespace {

std::string WriteBinary(TComponent* root)
{
    TMemoryStream stream;
    {
        TWriter writer(stream);
        writer.WriteRootComponent(root);
        writer.FlushBuffer();
    }
    return stream.Bytes();
}

std::string ToText(const std::string& binary, TStreamOriginalFormat format = sofText)
{
    TMemoryStream in(binary);
    TMemoryStream out;
    ObjectBinaryToText(in, out, format);
    return out.Bytes();
}

std::string ToBinary(std::string_view text)
{
    TMemoryStream in { std::string(text) };
    TMemoryStream out;
    TStreamOriginalFormat format = sofUnknown;
    ObjectTextToBinary(in, out, format);
    return out.Bytes();
}

Owned<TComponent> ReadRoot(const std::string& binary)
{
    TMemoryStream stream(binary);
    TReader reader(stream);
    return Owned<TComponent>(reader.ReadRootComponent(nullptr));
}

// A form with every kind of published property, a child tree, forward references and
// handlers.
Owned<TTestForm> MakeSampleForm()
{
    RegisterFixtures();
    Owned<TTestForm> form(New<TTestForm>(nullptr));
    form->SetName(u"Form1");
    form->Caption = u"Zw\u00F6lf 'Boxk\u00E4mpfer'\r\njagen \U0001F600 \u20AC";
    form->Count = -70000;
    form->Big = int64_t(1) << 40;
    form->Small = 200;
    form->Mode = TMode::mdDark;
    form->Visible = false;
    form->Styles = (1u << stBold) | (1u << stUnderline);
    form->Ratio = 0.1;
    form->Scale = 2.5f;
    form->GetFont()->Name = u"Liberation Sans";
    form->GetFont()->Size = 12;
    form->GetFont()->Styles = 1u << stItalic;
    form->GetFont()->Color = 0xFF;
    form->GetLines()->Add(u"first");
    form->GetLines()->Add(u"");
    form->GetLines()->Add(u"third 'x'");
    form->OnClick = TNotifyEvent(form.get(), &TTestForm::ButtonClick);
    form->OnValidate = { form.get(), &TTestForm::Validate };
    for (int i = 0; i < 256; ++i)
        form->Data.push_back(static_cast<char>(i));

    auto* timer = New<TTestWidget>(form.get());   // owned, no parent: a root-level object
    timer->SetName(u"Timer1");
    timer->Count = 1000;

    auto* panel = New<TTestWidget>(form.get());
    panel->SetName(u"Panel1");
    panel->SetParentWidget(form.get());
    panel->Styles = 7;
    panel->Mode = TMode::mdLight;

    auto* button = New<TTestWidget>(form.get());
    button->SetName(u"Button1");
    button->SetParentWidget(panel);
    button->Caption = u"OK";
    button->OnClick = TNotifyEvent(form.get(), &TTestForm::ButtonClick);
    button->SetBuddy(form.get());
    button->Ratio = -1e300;

    // References to components that come later in the stream.
    form->SetBuddy(button);
    TTestItem* first = form->AddItem(u"one");
    first->Value = -5;
    first->Weight = 1.25;
    first->Link = button;
    TTestItem* second = form->AddItem(u"two");
    second->Value = int64_t(1) << 33;
    return form;
}

}

TEST(ComponentStreaming, EveryPropertyKindSurvivesBinaryTextBinaryAndReading)
{
    Owned<TTestForm> form = MakeSampleForm();
    std::string binary = WriteBinary(form.get());
    ASSERT_EQ(binary.substr(0, 4), "TPF0");

    for (TStreamOriginalFormat format : { sofText, sofUTF8Text }) {
        std::string text = ToText(binary, format);
        EXPECT_EQ(ToBinary(text), binary) << text;
    }

    Owned<TComponent> copy = ReadRoot(ToBinary(ToText(binary)));
    EXPECT_EQ(CompareTrees(form.get(), copy.get()), "");

    auto* copyForm = dynamic_cast<TTestForm*>(copy.get());
    ASSERT_NE(copyForm, nullptr);
    auto* copyButton = dynamic_cast<TTestWidget*>(copyForm->FindComponent(u"Button1"));
    ASSERT_NE(copyButton, nullptr);
    EXPECT_EQ(copyForm->Button1, copyButton);
    EXPECT_EQ(copyForm->GetBuddy(), copyButton);
    EXPECT_EQ(copyButton->GetBuddy(), copyForm);
    EXPECT_EQ(static_cast<TTestItem*>(copyForm->GetItems()->Items(0))->Link, copyButton);
    EXPECT_EQ(copyButton->GetParentWidget(), copyForm->FindComponent(u"Panel1"));

    // Handlers are bound to the new root, not to the form that was written.
    copyButton->OnClick(copyButton);
    EXPECT_EQ(copyForm->Clicks, 1);
    EXPECT_EQ(form->Clicks, 0);
    bool accept = false;
    copyForm->OnValidate(copyForm, accept);
    EXPECT_TRUE(accept);
}

TEST(ComponentStreaming, LoadedRunsOnceOnEveryComponentWhileItIsStillLoading)
{
    Owned<TTestForm> form = MakeSampleForm();
    Owned<TComponent> copy = ReadRoot(WriteBinary(form.get()));
    for (TComponent* c : { copy.get(), copy->FindComponent(u"Panel1"), copy->FindComponent(u"Button1"),
                           copy->FindComponent(u"Timer1") }) {
        auto* widget = dynamic_cast<TTestWidget*>(c);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->LoadedCalls, 1) << ToUtf8(widget->GetName());
        EXPECT_TRUE(widget->LoadingWhenLoaded);
        EXPECT_EQ(widget->ComponentState() & (csLoading | csReading), 0u);
    }
}

TEST(ComponentStreaming, ReadingIntoAnExistingRootKeepsItAndTakesTheStreamsName)
{
    Owned<TTestForm> form = MakeSampleForm();
    std::string binary = WriteBinary(form.get());
    Owned<TTestForm> target(New<TTestForm>(nullptr));
    TMemoryStream stream(binary);
    {
        TReader reader(stream);
        EXPECT_EQ(reader.ReadRootComponent(target.get()), target.get());
    }
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(CompareTrees(form.get(), target.get()), "");
}

TEST(ComponentStreaming, TheTextFormReadsLikeTheFormFilesItMirrors)
{
    RegisterFixtures();
    Owned<TTestForm> form(New<TTestForm>(nullptr));
    form->SetName(u"Form1");
    form->Caption = u"It's\r\n\u00E4";
    form->Styles = 1u << stItalic;
    form->GetFont()->Color = 0x123;
    form->GetLines()->Add(u"a");
    form->Data = "\x01\xAB";
    form->OnClick = TNotifyEvent(form.get(), &TTestForm::ButtonClick);
    form->AddItem(u"x")->Weight = 2;
    auto* child = New<TTestWidget>(form.get());
    child->SetName(u"Child");
    child->SetParentWidget(form.get());
    child->Scale = 0.5f;

    EXPECT_EQ(ToText(WriteBinary(form.get())),
              "object Form1: TTestForm\n"
              "  Styles = [stItalic]\n"
              "  Caption = 'It''s'#13#10#228\n"
              "  Font.Color = 291\n"
              "  Lines.Strings = (\n"
              "    'a')\n"
              "  Items = <\n"
              "    item\n"
              "      Caption = 'x'\n"
              "      Weight = 2.0\n"
              "    end>\n"
              "  OnClick = ButtonClick\n"
              "  Data = {\n"
              "    01AB}\n"
              "  object Child: TTestWidget\n"
              "    Scale = 0.5\n"
              "    Font.Color = clBlack\n"
              "  end\n"
              "end\n");
}

TEST(ComponentStreaming, TextFormAcceptsWhatHandWrittenFormsUse)
{
    RegisterFixtures();
    // Hexadecimal and negative numbers, texts joined with "+", identifier constants,
    // float suffixes, an unnamed object, a child position, UTF-8 characters, CR LF lines.
    std::string text =
        "\xEF\xBB\xBFobject Form1: TTestForm\r\n"
        "  Count = $7F\r\n"
        "  Big = -5\r\n"
        "  Caption = 'a' +\r\n"
        "    'b'#$41 + '\xC3\xA4'\r\n"
        "  Font.Color = clWhite\r\n"
        "  Ratio = 1.5e2\r\n"
        "  Scale = 3s\r\n"
        "  Visible = False\r\n"
        "  Styles = []\r\n"
        "  object TTestWidget [0]\r\n"
        "  end\r\n"
        "end\r\n";
    Owned<TComponent> root = ReadRoot(ToBinary(text));
    auto* form = dynamic_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Count, 127);
    EXPECT_EQ(form->Big, -5);
    EXPECT_EQ(form->Caption, u"abA\u00E4");
    EXPECT_EQ(form->GetFont()->Color, 0xFFFFFF);
    EXPECT_EQ(form->Ratio, 150.0);
    EXPECT_EQ(form->Scale, 3.0f);
    EXPECT_FALSE(form->Visible);
    ASSERT_EQ(form->Children().size(), 1u);
    EXPECT_EQ(form->Children()[0]->GetName(), u"");
}

TEST(ComponentStreaming, ValuesAtTheEdgesOfTheirEncodings)
{
    RegisterFixtures();
    Owned<TTestForm> form(New<TTestForm>(nullptr));
    form->SetName(u"F");
    const double doubles[] = { std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::min(), 1.0 / 3.0, -0.0 + 1e-310 };
    for (int64_t big : { int64_t(127), int64_t(-128), int64_t(128), int64_t(-32769), int64_t(2147483648LL),
                         std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() }) {
        for (double ratio : doubles) {
            form->Big = big;
            form->Ratio = ratio;
            form->Caption = String(300, u'x');   // past a short string
            Owned<TComponent> copy = ReadRoot(ToBinary(ToText(WriteBinary(form.get()))));
            EXPECT_EQ(CompareTrees(form.get(), copy.get()), "") << big << " " << ratio;
        }
    }
}

// ---- Extended floats ---------------------------------------------------------------------

TEST(ExtendedFloat, KnownEncodingsAndRoundTrips)
{
    struct Case {
        double value;
        uint8_t bytes[10];
    };
    const Case cases[] = {
        { 1.0, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F } },
        { -2.0, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0 } },
        { 0.1, { 0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F } },
        { 0.0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { HUGE_VAL, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F } },
    };
    for (const Case& c : cases) {
        uint8_t bytes[10];
        DoubleToExtended(c.value, bytes);
        EXPECT_EQ(std::memcmp(bytes, c.bytes, 10), 0) << c.value;
        EXPECT_EQ(ExtendedToDouble(c.bytes), c.value);
    }
    for (double value : { std::numeric_limits<double>::denorm_min(), 3e-320, std::numeric_limits<double>::max(),
                          -0.0, -HUGE_VAL }) {
        uint8_t bytes[10];
        DoubleToExtended(value, bytes);
        double back = ExtendedToDouble(bytes);
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    uint8_t nan[10];
    DoubleToExtended(std::nan(""), nan);
    EXPECT_TRUE(std::isnan(ExtendedToDouble(nan)));
}

TEST(ExtendedFloat, ExtraPrecisionAndRangeBeyondDouble)
{
    // 1 + 2^-63 rounds to 1; 1 + 3 * 2^-54 (past the halfway point) rounds up.
    const uint8_t justAboveOne[10] = { 1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F };
    EXPECT_EQ(ExtendedToDouble(justAboveOne), 1.0);
    const uint8_t roundsUp[10] = { 0x00, 0x06, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F };
    EXPECT_EQ(ExtendedToDouble(roundsUp), 1.0 + std::ldexp(1.0, -52));
    const uint8_t largest[10] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F };
    EXPECT_EQ(ExtendedToDouble(largest), HUGE_VAL);
    const uint8_t tiny[10] = { 0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x80 };
    double zero = ExtendedToDouble(tiny);
    EXPECT_EQ(zero, 0.0);
    EXPECT_TRUE(std::signbit(zero));
}

// ---- Damaged streams ---------------------------------------------------------------------

namespace {

struct BadStream {
    const char* name;
    std::string bytes;
    const char16_t* message;
};

std::string Header()
{
    return std::string("TPF0") + "\x09TTestForm" + "\x05" + "Form1";
}

std::string ErrorOf(const std::string& bytes, std::string* className = nullptr)
{
    try {
        ReadRoot(bytes);
    } catch (const Exception& e) {
        if (className)
            *className = ToUtf8(e.ClassName());
        return ToUtf8(e.Message());
    }
    return "(no error)";
}

}

TEST(ComponentStreaming, DamagedStreamsRaiseTheRunTimeLibrarysErrors)
{
    RegisterFixtures();
    const auto form = [](const char* body) {
        return ToBinary(std::string("object Form1: TTestForm\n") + body + "end\n");
    };
    const BadStream cases[] = {
        { "empty", "", u"Stream read error" },
        { "wrong signature", "TPF1" + Header().substr(4) + std::string(2, '\0'), u"Invalid stream format" },
        { "truncated header", Header().substr(0, 10), u"Stream read error" },
        { "no end markers", Header(), u"Stream read error" },
        { "unknown root class", ToBinary("object X: TNope\nend\n"), u"Class TNope not found" },
        { "unknown child class", form("object B: TNope\nend\n"), u"Class TNope not found" },
        { "not a component class", ToBinary("object X: TStringList\nend\n"), u"Class TStringList not found" },
        { "unknown property", form("Nope = 1\n"), u"Error reading Form1.Nope: Property Nope does not exist" },
        { "text for an integer", form("Count = 'x'\n"), u"Error reading Form1.Count: Invalid property value" },
        { "integer for a text", form("Caption = 5\n"), u"Error reading Form1.Caption: Invalid property value" },
        { "integer too large", form("Small = 256\n"), u"Error reading Form1.Small: Invalid property value" },
        { "unknown identifier", form("Mode = mdBright\n"), u"Error reading Form1.Mode: Invalid property value" },
        { "unknown colour", form("Font.Color = clMauve\n"), u"Error reading Form1.Font.Color: Invalid property value" },
        { "unknown set element", form("Styles = [stBold, stWavy]\n"),
          u"Error reading Form1.Styles: Invalid property value" },
        { "collection for an object", form("Font = <>\n"), u"Error reading Form1.Font: Invalid property value" },
        { "path through a text", form("Caption.Size = 1\n"), u"Error reading Form1.Caption.Size: Invalid property path" },
        { "unknown nested property", form("Font.Nope = 1\n"),
          u"Error reading Form1.Font.Nope: Property Font.Nope does not exist" },
        { "unknown handler", form("OnClick = Nothing\n"), u"Error reading Form1.OnClick: Method Nothing not found" },
        { "handler of another signature", form("OnClick = Validate\n"),
          u"Error reading Form1.OnClick: Invalid property value" },
        { "reference of the wrong class", form("Buddy = C\nobject C: TComponent\nend\n"),
          u"Error reading Form1.Buddy: Invalid property value" },
        { "item property", form("Items = <\nitem\nNope = 1\nend>\n"),
          u"Error reading Form1.Items: Error reading Form1.Items[0].Nope: Property Nope does not exist" },
        { "defined list of the wrong kind", form("Lines.Strings = 'x'\n"),
          u"Error reading Form1.Lines.Strings: Invalid property value" },
        { "duplicate names", form("object B: TTestWidget\nend\nobject B: TTestWidget\nend\n"),
          u"A component named B already exists" },
        { "unknown value code", Header() + "\x05" + "Count" + "\x30" + std::string(2, '\0'),
          u"Error reading Form1.Count: Invalid stream format" },
        { "negative length", Header() + "\x07" + "Caption" + "\x0C\xFF\xFF\xFF\xFF" + std::string(2, '\0'),
          u"Error reading Form1.Caption: Invalid stream format" },
        { "length past the end", Header() + "\x07" + "Caption" + "\x0C\x00\x00\x00\x10" + std::string(2, '\0'),
          u"Error reading Form1.Caption: Stream read error" },
    };
    for (const BadStream& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), ToUtf8(c.message)) << c.name;

    std::string className;
    ErrorOf(form("object B: TNope\nend\n"), &className);
    EXPECT_EQ(className, "EClassNotFound");
    ErrorOf(form("Count = 'x'\n"), &className);
    EXPECT_EQ(className, "EReadError");
}

TEST(ComponentStreaming, EveryTruncationRaisesAndLeaksNothing)
{
    Owned<TTestForm> form = MakeSampleForm();
    std::string binary = WriteBinary(form.get());
    for (size_t length = 0; length < binary.size(); ++length) {
        std::string className;
        std::string message = ErrorOf(binary.substr(0, length), &className);
        EXPECT_NE(message, "(no error)") << length;
        EXPECT_TRUE(className == "EReadError") << length << " " << className << " " << message;
    }
}

TEST(ComponentStreaming, ExcessiveNestingIsRefused)
{
    RegisterFixtures();
    std::string deep = Header() + "\x05" + "Count" + std::string(1000, '\x01') + std::string(1000, '\0')
        + std::string(2, '\0');
    EXPECT_EQ(ErrorOf(deep), "Error reading Form1.Count: Invalid stream format");
    std::string nested = "object Form1: TTestForm\n";
    for (int i = 0; i < 300; ++i)
        nested += "object TTestWidget\n";
    for (int i = 0; i < 301; ++i)
        nested += "end\n";
    EXPECT_THROW(ToBinary(nested), EParserError);
}

TEST(ComponentStreaming, AnErrorHookThatHandlesErrorsSkipsTheBadValuesAndReadsTheRest)
{
    struct TLenientReader : TReader {
        using TReader::TReader;
        std::vector<std::string> errors;
        bool Error(const String& message) override
        {
            errors.push_back(ToUtf8(message));
            return true;
        }
    };
    RegisterFixtures();
    std::string binary = ToBinary("object Form1: TTestForm\n"
                                  "  Nope = (1 2 'three')\n"
                                  "  Count = 'x'\n"
                                  "  Styles = [stWavy]\n"
                                  "  OnClick = Nothing\n"
                                  "  Font.Nope.Deeper = <item end>\n"
                                  "  Caption.X = 1\n"
                                  "  Small = 7\n"
                                  "end\n");
    TMemoryStream stream(binary);
    TLenientReader reader(stream);
    Owned<TComponent> root(reader.ReadRootComponent(nullptr));
    auto* form = dynamic_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Small, 7);
    EXPECT_EQ(form->Count, 0);
    std::vector<std::string> expected = { "Property Nope does not exist", "Invalid property value",
                                          "Invalid property value", "Method Nothing not found",
                                          "Property Font.Nope.Deeper does not exist", "Invalid property path" };
    EXPECT_EQ(reader.errors, expected);
}

TEST(TextForm, SyntaxErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        { "thing Form1: TTestForm\nend\n", "object expected on line 1" },
        { "object Form1 TTestForm\nend\n", "'=' expected on line 2" },
        { "object Form1: TTestForm\n  Caption = 'abc\nend\n", "Invalid string constant on line 2" },
        { "object Form1: TTestForm\n\n  Data = {0A0}\nend\n", "Invalid binary value on line 3" },
        { "object Form1: TTestForm\n  Data = {0G}\nend\n", "Invalid binary value on line 2" },
        { "object Form1: TTestForm\n  Count = 99999999999999999999\nend\n", "Invalid numeric value on line 2" },
        { "object Form1: TTestForm\n  Count = -$8000000000000000\nend\n", "Invalid numeric value on line 2" },
        { "object Form1: TTestForm\n  Count = =\nend\n", "Invalid property value on line 2" },
        { "object Form1: TTestForm\n  Styles = [a b]\nend\n", "',' expected on line 2" },
        { "object Form1: TTestForm\n  Items = <\n    thing\n  >\nend\n", "item expected on line 3" },
        { "object Form1: TTestForm\n  Lines.Strings = (\n    'a'\n", "')' expected on line 4" },
        { "object Form1: TTestForm\n  Count = 1\n", "Identifier expected on line 3" },
    };
    for (const Case& c : cases) {
        try {
            ToBinary(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(ToUtf8(e.Message()), c.message) << c.text;
        }
    }
}

TEST(TextForm, TestStreamFormatLooksWithoutMoving)
{
    struct Case {
        std::string bytes;
        TStreamOriginalFormat format;
    };
    const Case cases[] = {
        { "TPF0\x05", sofBinary },
        { "\xEF\xBB\xBFobject", sofUTF8Text },
        { "  \n object A: B", sofText },
        { "\x01\x02", sofUnknown },
        { "", sofUnknown },
        // A resource header before the signature, whole and cut short by the end.
        { std::string("\xFF\x0A\x00SONGEDITOR\0\x30\x10\x20\x00\x00\x00TPF0", 24), sofBinary },
        { std::string("\xFF\x01\x09\xE9\x82\x04\x00``\x00\x00", 11), sofUnknown },
    };
    for (const Case& c : cases) {
        TMemoryStream stream("xy" + c.bytes);
        stream.SetPosition(2);
        EXPECT_EQ(TestStreamFormat(stream), c.format) << c.bytes;
        EXPECT_EQ(stream.GetPosition(), 2);
    }
    // A binary stream passes the text conversion unchanged.
    std::string binary = ToBinary("object A: TTestWidget\nend\n");
    EXPECT_EQ(ToBinary(binary), binary);
}

TEST(FormCompiler, TheCompiledTestFormLoads)
{
    RegisterFixtures();
    TFileStream file(FromUtf8(LYRIMAX_TEST_FORM), fmOpenRead | fmShareDenyWrite);
    TReader reader(file);
    Owned<TComponent> root(reader.ReadRootComponent(nullptr));
    auto* form = dynamic_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), u"TestForm");
    EXPECT_EQ(form->Caption, u"Converter \u2013 test form");
    EXPECT_EQ(form->GetFont()->Color, 0xFFFFFF);
    EXPECT_EQ(form->GetLines()->Count(), 2);
    auto* ok = dynamic_cast<TTestWidget*>(form->FindComponent(u"OkButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetParentWidget(), form->FindComponent(u"Panel1"));
    EXPECT_EQ(ok->GetBuddy(), form);
    EXPECT_EQ(static_cast<TTestItem*>(form->GetItems()->Items(0))->Link, ok);
    ok->OnClick(ok);
    EXPECT_EQ(form->Clicks, 1);
}

TEST(TextForm, FloatSuffixesKeepTheirExactValues)
{
    // Currency is a 64-bit count of ten-thousandths: its text must not pass through a double.
    for (const char* value : { "-922337203685477.5808c", "922337203685477.5807c", "0.0001c", "1.5s", "-3.25d" }) {
        std::string text = std::string("object A: TTestWidget\n  Ratio = ") + value + "\nend\n";
        EXPECT_EQ(ToText(ToBinary(text)), text);
    }
    EXPECT_EQ(ToText(ToBinary("object A: TTestWidget\n  Ratio = 1.00005c\nend\n")),
              "object A: TTestWidget\n  Ratio = 1.0c\nend\n");
    EXPECT_THROW(ToBinary("object A: TTestWidget\n  Ratio = 922337203685477.5808c\nend\n"), EParserError);
}

TEST(TextForm, NamesTheTextCouldNotReadBackAreRefused)
{
    const std::string header = std::string("TPF0") + "\x05TForm" + "\x01" + "F";
    const std::string cases[] = {
        header + "\x03" + "a b" + "\x02\x01" + std::string(2, '\0'),      // property name with a blank
        header + "\x03" + "end" + "\x02\x01" + std::string(2, '\0'),      // a keyword as property name
        header + "\x01" + "X" + "\x07\x02" + "1a" + std::string(2, '\0'),  // identifier starting with a digit
        header + "\x01" + "X" + "\x0B\x02" + "a]" + std::string(3, '\0'),   // set element
        std::string("TPF0") + std::string(1, '\0') + "\x01" + "F" + std::string(2, '\0'),   // empty class name
    };
    for (const std::string& bytes : cases) {
        try {
            ToText(bytes);
            ADD_FAILURE() << bytes;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), u"Invalid stream format");
        }
    }
}
