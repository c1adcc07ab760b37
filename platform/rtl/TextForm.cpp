/*
 * Converts component streams between the binary filer form and the indented text form, in both
 * directions. BinaryToText walks one object with a TReader, checks every name and identifier it
 * meets, and builds UTF-16 text that is encoded as UTF-8 at the end. TextToBinary scans the
 * decoded source with one token of lookahead and drives a TWriter through the same prefix,
 * property list, child list order. Both sides count nesting against MaxNesting. The public
 * functions peek at up to 320 leading bytes, restoring the position, to tell binary from text.
 */
#include "platform/rtl/TextForm.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rtl {

namespace {

// Parser texts of the run-time library.
constexpr const char16_t* SParseError = u"%s on line %d";
constexpr const char16_t* SIdentifierExpected = u"Identifier expected";
constexpr const char16_t* SSymbolExpected = u"%s expected";
constexpr const char16_t* SCharExpected = u"'%s' expected";
constexpr const char16_t* SInvalidNumber = u"Invalid numeric value";
constexpr const char16_t* SInvalidString = u"Invalid string constant";
constexpr const char16_t* SInvalidBinary = u"Invalid binary value";

// The same nesting limit as the reader's, for the same reason.
constexpr int MaxNesting = 200;

// Text lines stay below this many characters of string or binary data.
constexpr size_t LineLength = 64;

// NAN, INF and -INF are written as the symbols the text parser turns back into floats; other
// values use the shortest text std::to_chars gives, so 2 becomes "2.0" while 1e+20 already holds
// an "e".
String FloatText(double value)
{
    if (std::isnan(value))
        return u"NAN";
    if (std::isinf(value))
        return value < 0 ? u"-INF" : u"INF";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A float must still read as a float.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return FromAscii(text);
}

// The magnitude is taken as unsigned so that negating INT64_MIN cannot overflow; for example
// -12500 gives whole 1 and fraction "2500" trimmed to "25", so "-1.25", and 30000 gives "3.0".
String CurrencyText(int64_t tenThousandths)
{
    uint64_t magnitude = tenThousandths < 0 ? 0 - static_cast<uint64_t>(tenThousandths)
                                            : static_cast<uint64_t>(tenThousandths);
    String text = UIntToStr(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    // Adding 10000 and dropping the leading 1 pads the fraction to four digits, so 5 becomes
    // "0005".
    String digits = UIntToStr(fraction + 10000).substr(1);
    while (digits.size() > 1 && digits.back() == u'0')
        digits.pop_back();
    return (tenThousandths < 0 ? u"-" : u"") + text + u"." + digits;
}

bool IsNameStart(Char c)
{
    // Any unit from 0x80 up counts as a letter, so non-ASCII names pass; the text scanner uses the
    // same test to start a symbol.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0x80;
}

bool IsNameChar(Char c)
{
    // Dots are name characters, so a dotted path such as Font.Name stays one name in both
    // directions.
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.';
}

// ---- Binary to text ---------------------------------------------------------------------

class BinaryToText {
public:
    BinaryToText(TStream& input, bool utf8) : FReader(input), FUtf8(utf8) { }

    std::string Convert()
    {
        // Only the single top-level object after the filer signature is converted.
        FReader.ReadSignature();
        ConvertObject(0);
        // With the UTF-8 option the text starts with the byte-order mark that TestStreamFormat
        // reports as sofUTF8Text.
        std::string bytes = FUtf8 ? "\xEF\xBB\xBF" : "";
        return bytes + ToUtf8(FOut);
    }

private:
    void Indent(int level) { FOut.append(static_cast<size_t>(level) * 2, u' '); }
    void NewLine(int level)
    {
        FOut += u'\n';
        Indent(level);
    }

    // Objects, lists and collections each raise the depth, so a stream nested deeper than
    // MaxNesting is rejected as an invalid image instead of recursing further.
    void Nest()
    {
        if (++FDepth > MaxNesting)
            throw EReadError(SInvalidImage);
    }

    // Names and identifiers are written as they are, so one that the text form could not
    // read back as the same name marks a damaged stream.
    static const String& Name(const String& name, bool mayBeEmpty = false)
    {
        // An empty name passes only where allowed, for an unnamed object; otherwise "Font.Name"
        // passes, while "1Edit" or "a b" throws.
        bool valid = name.empty() ? mayBeEmpty
                                  : IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), IsNameChar);
        if (!valid)
            throw EReadError(SInvalidImage);
        return name;
    }

    static const String& PropertyName(const String& name)
    {
        // The parser matches these keywords with SameText, so a property named "End" would be read
        // back as the end of its object; the comparison ignores case for that reason.
        for (const char16_t* keyword : { u"object", u"inherited", u"inline", u"end", u"item" })
            if (SameText(name, keyword))
                throw EReadError(SInvalidImage);
        return Name(name);
    }

    // The reader order is followed exactly: prefix, class name, object name, properties up to the
    // first list end, children up to the second, each one level deeper, then "end" at the object's
    // own indent.
    void ConvertObject(int level)
    {
        Nest();
        TFilerFlags flags;
        int childPos;
        FReader.ReadPrefix(flags, childPos);
        String className = Name(FReader.ReadStr());
        String name = Name(FReader.ReadStr(), true);
        Indent(level);
        FOut += (flags & ffInherited) ? u"inherited " : (flags & ffInline) ? u"inline " : u"object ";
        // An unnamed object is written as "object TClass", which the parser reads back with an
        // empty name.
        if (!name.empty())
            FOut += name + u": ";
        FOut += className;
        if (flags & ffChildPos)
            FOut += u" [" + IntToStr(childPos) + u"]";
        FOut += u'\n';
        while (!FReader.EndOfList())
            ConvertProperty(level + 1);
        FReader.ReadListEnd();
        while (!FReader.EndOfList())
            ConvertObject(level + 1);
        FReader.ReadListEnd();
        Indent(level);
        FOut += u"end\n";
        --FDepth;
    }

    void ConvertProperty(int level)
    {
        Indent(level);
        FOut += PropertyName(FReader.ReadStr()) + u" = ";
        ConvertValue(level + 1);
        FOut += u'\n';
    }

    void ConvertValue(int level)
    {
        // The value type is only peeked here; the list, currency, binary and set cases and
        // ConvertCollection consume it with ReadValue before their contents, while the other cases
        // hand the whole value to a typed read.
        switch (FReader.NextValue()) {
        case vaList:
            Nest();
            FReader.ReadValue();
            FOut += u'(';
            // Each element starts on its own deeper-indented line and ")" follows the last element
            // directly.
            while (!FReader.EndOfList()) {
                NewLine(level);
                ConvertValue(level + 1);
            }
            FReader.ReadListEnd();
            FOut += u')';
            --FDepth;
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            FOut += IntToStr(FReader.ReadInt64());
            return;
        // Extended and double get no suffix and read back as the default float; single and date
        // keep their type through the s and d suffixes.
        case vaExtended:
        case vaDouble:
            FOut += FloatText(FReader.ReadFloat());
            return;
        case vaSingle:
            FOut += FloatText(FReader.ReadFloat()) + u"s";
            return;
        case vaDate:
            FOut += FloatText(FReader.ReadFloat()) + u"d";
            return;
        case vaCurrency: {
            FReader.ReadValue();
            // The payload is eight little-endian bytes holding a signed count of ten-thousandths.
            uint8_t bytes[8];
            FReader.Read(bytes, 8);
            uint64_t raw = 0;
            for (int i = 0; i < 8; ++i)
                raw |= uint64_t(bytes[i]) << (8 * i);
            FOut += CurrencyText(static_cast<int64_t>(raw)) + u"c";
            return;
        }
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String:
            ConvertString(FReader.ReadString(), level);
            return;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            FOut += Name(FReader.ReadIdent());
            return;
        case vaBinary:
            FReader.ReadValue();
            ConvertBinary(FReader.ReadBinaryData(), level);
            return;
        case vaSet: {
            FReader.ReadValue();
            FOut += u'[';
            bool first = true;
            // Elements are names ended by an empty string, joined with ", " inside brackets; an
            // empty set gives "[]".
            for (String element = FReader.ReadStr(); !element.empty(); element = FReader.ReadStr()) {
                if (!first)
                    FOut += u", ";
                FOut += Name(element);
                first = false;
            }
            FOut += u']';
            return;
        }
        case vaCollection:
            ConvertCollection(level);
            return;
        }
    }

    void ConvertCollection(int level)
    {
        Nest();
        FReader.ReadValue();
        FOut += u'<';
        while (!FReader.EndOfList()) {
            NewLine(level);
            FOut += u"item";
            TValueType next = FReader.NextValue();
            // Only an integer before the item's property list becomes its "[n]" index.
            if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64)
                FOut += u" [" + IntToStr(FReader.ReadInt64()) + u"]";
            FOut += u'\n';
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                ConvertProperty(level + 1);
            FReader.ReadListEnd();
            Indent(level);
            FOut += u"end";
        }
        FReader.ReadListEnd();
        FOut += u'>';
        --FDepth;
    }

    // Quoted runs of printable characters and #n codes for the rest, broken into lines
    // joined with "+" when long.
    void ConvertString(const String& text, int level)
    {
        // An empty string would produce no quoted run, so it is written as two quotes.
        if (text.empty()) {
            FOut += u"''";
            return;
        }
        // quoted records whether a quote is open, so the output switches between 'text' runs and
        // #n codes, closing the quote first; "it's" followed by a line feed gives 'it''s'#10.
        bool quoted = false;
        // Length is counted from where the string began, so the property name before it does not
        // count.
        size_t lineStart = FOut.size();
        for (size_t i = 0; i < text.size(); ++i) {
            // A full line closes any open quote and ends with " +", which the parser joins back
            // into one string.
            if (FOut.size() - lineStart >= LineLength && i > 0) {
                if (quoted)
                    FOut += u'\'';
                quoted = false;
                FOut += u" +";
                NewLine(level);
                lineStart = FOut.size();
            }
            Char c = text[i];
            // A surrogate pair is copied as both units in one step, so a line break never falls
            // between them; a lone surrogate is never literal and becomes a #n code.
            bool pair = StartsSurrogatePair(text, i);
            bool lone = !pair && IsSurrogate(c);
            // Printable ASCII is always literal; UTF-8 output adds characters from 0xA0 up, while
            // control characters and 0x7F to 0x9F always become decimal codes such as #233 in
            // ASCII output.
            bool literal = (c >= 0x20 && c < 0x7F) || (FUtf8 && c >= 0xA0 && !lone);
            if (literal) {
                if (!quoted)
                    FOut += u'\'';
                quoted = true;
                FOut += c;
                if (c == u'\'')
                    FOut += u'\'';
                if (pair)
                    FOut += text[++i];
            } else {
                if (quoted)
                    FOut += u'\'';
                quoted = false;
                FOut += u"#" + UIntToStr(c);
            }
        }
        if (quoted)
            FOut += u'\'';
    }

    // Uppercase hex, 32 bytes or 64 digits per line, each line begun by NewLine so the first
    // starts below "{"; empty data gives "{}".
    void ConvertBinary(const std::string& bytes, int level)
    {
        static const char16_t digits[] = u"0123456789ABCDEF";
        FOut += u'{';
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % (LineLength / 2) == 0)
                NewLine(level);
            auto b = static_cast<uint8_t>(bytes[i]);
            FOut += digits[b >> 4];
            FOut += digits[b & 15];
        }
        FOut += u'}';
    }

    TReader FReader;
    bool FUtf8;
    // The whole text is built here first, so nothing reaches the output stream unless conversion
    // succeeds.
    String FOut;
    int FDepth = 0;
};

// ---- Text to binary ---------------------------------------------------------------------

enum class Token { End, Symbol, String, Integer, Float, Char };

// The current token lives in FToken, FText and the number fields; each method inspects it and
// calls NextToken once it has consumed it, so the next method finds its first token ready.
class TextToBinary {
public:
    // The first token is read here so Convert can start by testing for an object keyword.
    TextToBinary(String source, TStream& output) : FSource(std::move(source)), FWriter(output) { NextToken(); }

    void Convert()
    {
        FWriter.WriteSignature();
        ConvertObject();
        FWriter.FlushBuffer();
    }

private:
    [[noreturn]] void Fail(StringView message) const
    {
        throw EParserError(Format(SParseError, { message, FTokenLine }));
    }

    void Nest()
    {
        if (++FDepth > MaxNesting)
            Fail(SInvalidPropertyValue);
    }

    bool IsChar(Char c) const { return FToken == Token::Char && FText.size() == 1 && FText[0] == c; }
    bool IsSymbol(StringView word) const { return FToken == Token::Symbol && SameText(FText, word); }

    void CheckChar(Char c)
    {
        if (!IsChar(c))
            Fail(Format(SCharExpected, { String(1, c) }));
        NextToken();
    }

    String TakeSymbol()
    {
        if (FToken != Token::Symbol)
            Fail(SIdentifierExpected);
        String symbol = FText;
        NextToken();
        return symbol;
    }

    // The integer token with its sign: decimal magnitudes up to 2^63 - 1, or 2^63 when
    // negative; hexadecimal ones are 64-bit patterns.
    int64_t Signed(bool negative) const
    {
        // A decimal token holds only the magnitude, since "-" is its own token:
        // "-9223372036854775808" becomes INT64_MIN, while "9223372036854775808" fails. A hex token
        // is reinterpreted as signed, so $FFFFFFFFFFFFFFFF is -1 and "-$FFFFFFFFFFFFFFFF" is 1.
        constexpr uint64_t limit = uint64_t(1) << 63;
        if (FHex) {
            auto value = static_cast<int64_t>(FInteger);
            if (negative && value == INT64_MIN)
                Fail(SInvalidNumber);
            return negative ? -value : value;
        }
        if (FInteger > (negative ? limit : limit - 1))
            Fail(SInvalidNumber);
        if (negative)
            return FInteger == limit ? INT64_MIN : -static_cast<int64_t>(FInteger);
        return static_cast<int64_t>(FInteger);
    }

    int64_t TakeInteger()
    {
        // The minus sign may be separated from the digits by whitespace.
        bool negative = IsChar(u'-');
        if (negative)
            NextToken();
        if (FToken != Token::Integer)
            Fail(Format(SSymbolExpected, { u"Integer" }));
        int64_t value = Signed(negative);
        NextToken();
        return value;
    }

    bool AtObject() const { return IsSymbol(u"object") || IsSymbol(u"inherited") || IsSymbol(u"inline"); }

    // After the keyword comes "Name: Class" or just "Class", an optional "[n]", properties until a
    // child keyword or "end", children until "end"; the final NextToken consumes that "end".
    void ConvertObject()
    {
        Nest();
        if (!AtObject())
            Fail(Format(SSymbolExpected, { u"object" }));
        TFilerFlags flags = IsSymbol(u"inherited") ? ffInherited : IsSymbol(u"inline") ? ffInline : 0;
        NextToken();
        String name = TakeSymbol();
        String className;
        if (IsChar(u':')) {
            NextToken();
            className = TakeSymbol();
        } else {
            // A lone symbol is the class, and the object is unnamed.
            className = std::move(name);
            name.clear();
        }
        int childPos = 0;
        if (IsChar(u'[')) {
            NextToken();
            int64_t position = TakeInteger();
            // Child positions are 32-bit, so wider values are rejected rather than truncated.
            if (position < INT32_MIN || position > INT32_MAX)
                Fail(SInvalidNumber);
            childPos = static_cast<int>(position);
            flags |= ffChildPos;
            CheckChar(u']');
        }
        FWriter.WritePrefix(flags, childPos);
        FWriter.WriteStr(className);
        FWriter.WriteStr(name);
        while (!AtObject() && !IsSymbol(u"end"))
            ConvertProperty();
        FWriter.WriteListEnd();
        while (!IsSymbol(u"end"))
            ConvertObject();
        FWriter.WriteListEnd();
        NextToken();
        --FDepth;
    }

    void ConvertProperty()
    {
        FWriter.WriteStr(TakeSymbol());
        CheckChar(u'=');
        ConvertValue();
    }

    // The first token selects the value kind: number or minus, string, symbol, or one of "[", "(",
    // "{", "<"; anything else is an invalid property value.
    void ConvertValue()
    {
        if (FToken == Token::Integer || FToken == Token::Float || IsChar(u'-'))
            return ConvertNumber();
        if (FToken == Token::String) {
            String text;
            // Adjacent quoted runs and codes are already one token; "+" joins further string
            // tokens across lines, so 'ab' + 'cd' is written as "abcd".
            for (;;) {
                text += FText;
                NextToken();
                if (!IsChar(u'+'))
                    break;
                NextToken();
                if (FToken != Token::String)
                    Fail(Format(SSymbolExpected, { u"String" }));
            }
            return FWriter.WriteString(text);
        }
        if (FToken == Token::Symbol) {
            // INF and NAN, in any case, are the only symbols read as floats; every other symbol,
            // True and nil included, goes to WriteIdent.
            if (SameText(FText, u"INF") || SameText(FText, u"NAN")) {
                FWriter.WriteFloat(SameText(FText, u"INF") ? HUGE_VAL : std::nan(""));
                return NextToken();
            }
            FWriter.WriteIdent(FText);
            return NextToken();
        }
        if (IsChar(u'['))
            return ConvertSet();
        if (IsChar(u'('))
            return ConvertList();
        if (IsChar(u'{'))
            return ConvertBinary();
        if (IsChar(u'<'))
            return ConvertCollection();
        Fail(SInvalidPropertyValue);
    }

    // After an optional minus, INF gives negative infinity, an integer goes through Signed, and a
    // float is written by its suffix: s single, c currency, d date, none the default float.
    void ConvertNumber()
    {
        bool negative = IsChar(u'-');
        if (negative) {
            NextToken();
            if (IsSymbol(u"INF")) {
                FWriter.WriteFloat(-HUGE_VAL);
                return NextToken();
            }
        }
        if (FToken == Token::Integer) {
            FWriter.WriteInteger(Signed(negative));
            return NextToken();
        }
        if (FToken != Token::Float)
            Fail(Format(SSymbolExpected, { u"Number" }));
        double value = negative ? -FFloat : FFloat;
        switch (FFloatSuffix) {
        case u's':
            FWriter.WriteSingle(static_cast<float>(value));
            break;
        case u'c':
            // Currency is taken from the token text rather than the double, so decimals keep their
            // exact ten-thousandths.
            FWriter.WriteCurrency(CurrencyValue(negative));
            break;
        case u'd':
            FWriter.WriteDate(value);
            break;
        default:
            FWriter.WriteFloat(value);
        }
        NextToken();
    }

    // The currency token in ten-thousandths, exact for plain decimals (as written by
    // the binary-to-text conversion), through a double only with an exponent.
    int64_t CurrencyValue(bool negative) const
    {
        // "1.23456" splits into "1" and "23456", keeps "2345" with rest "6", giving 12345 rounded
        // up to 12346; "0.00005" stays 0 and "0.00015" becomes 2, ties going to even. With an
        // exponent, "1.5e2" becomes 1500000.
        constexpr uint64_t limit = uint64_t(1) << 63;
        uint64_t magnitude = 0;
        if (FNumberText.find_first_of("eE") != std::string::npos) {
            double scaled = std::fabs(FFloat) * 10000.0;
            // The bound lies below 2^63, so the rounded value fits the signed check below.
            if (!(scaled < 9.2e18))
                Fail(SInvalidNumber);
            magnitude = static_cast<uint64_t>(std::llround(scaled));
        } else {
            size_t dot = FNumberText.find('.');
            std::string whole = FNumberText.substr(0, dot);
            std::string fraction = dot == std::string::npos ? std::string() : FNumberText.substr(dot + 1);
            // Digits past the fourth round to nearest, ties to even.
            std::string kept = (fraction + "0000").substr(0, 4);
            std::string rest = fraction.size() > 4 ? fraction.substr(4) : std::string();
            for (char digit : whole + kept) {
                // Each multiply-and-add is guarded against 64-bit overflow; the signed range is
                // checked after rounding.
                if (magnitude > (UINT64_MAX - 9) / 10)
                    Fail(SInvalidNumber);
                magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
            }
            if (!rest.empty()) {
                bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
                if (aboveHalf || (rest[0] == '5' && !aboveHalf && (magnitude & 1)))
                    ++magnitude;
            }
        }
        if (magnitude > (negative ? limit : limit - 1))
            Fail(SInvalidNumber);
        if (negative)
            return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
        return static_cast<int64_t>(magnitude);
    }

    // An empty set "[]" writes only the terminating empty string; otherwise names are separated by
    // commas.
    void ConvertSet()
    {
        NextToken();
        FWriter.WriteValue(vaSet);
        if (!IsChar(u']')) {
            for (;;) {
                FWriter.WriteStr(TakeSymbol());
                if (IsChar(u']'))
                    break;
                CheckChar(u',');
            }
        }
        NextToken();
        FWriter.WriteStr(u"");
    }

    void ConvertList()
    {
        Nest();
        NextToken();
        FWriter.WriteListBegin();
        // The end of text is tested here so the error names the missing ")" rather than an invalid
        // property value.
        while (!IsChar(u')')) {
            if (FToken == Token::End)
                Fail(Format(SCharExpected, { u")" }));
            ConvertValue();
        }
        NextToken();
        FWriter.WriteListEnd();
        --FDepth;
    }

    void ConvertCollection()
    {
        Nest();
        NextToken();
        FWriter.WriteValue(vaCollection);
        while (!IsChar(u'>')) {
            if (!IsSymbol(u"item"))
                Fail(Format(SSymbolExpected, { u"item" }));
            NextToken();
            if (IsChar(u'[')) {
                NextToken();
                FWriter.WriteInteger(TakeInteger());
                CheckChar(u']');
            }
            FWriter.WriteListBegin();
            // ConvertProperty fails on any non-symbol, so an unclosed item ends in an error, never
            // a loop.
            while (!IsSymbol(u"end"))
                ConvertProperty();
            NextToken();
            FWriter.WriteListEnd();
        }
        NextToken();
        FWriter.WriteListEnd();
        --FDepth;
    }

    // The hexadecimal digits up to "}", blanks and line breaks ignored.
    void ConvertBinary()
    {
        // Digits are scanned from the raw source because NextToken would read runs such as 0A0B or
        // AB as numbers or names; FPos already stands just past "{".
        std::string bytes;
        // high holds the first digit of a pair or -1, so an odd digit count fails at "}".
        int high = -1;
        for (;; ++FPos) {
            if (FPos >= FSource.size())
                Fail(SInvalidBinary);
            Char c = FSource[FPos];
            if (c == u'}')
                break;
            if (c == u'\n')
                ++FLine;
            // Spaces and control characters are skipped anywhere, even between the two digits of
            // one byte.
            if (c <= u' ')
                continue;
            int digit = HexDigit(c);
            if (digit < 0)
                Fail(SInvalidBinary);
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<char>(high * 16 + digit));
                high = -1;
            }
        }
        if (high >= 0)
            Fail(SInvalidBinary);
        ++FPos;
        FWriter.WriteBinary(bytes);
        NextToken();
    }

    static int HexDigit(Char c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        return -1;
    }

    static bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

    // ---- Tokens

    void NextToken()
    {
        // Every unit at or below space is whitespace; line feeds are counted for messages.
        while (FPos < FSource.size() && FSource[FPos] <= u' ') {
            if (FSource[FPos] == u'\n')
                ++FLine;
            ++FPos;
        }
        // The line is fixed before scanning, so an error inside binary data names the line of its
        // "{".
        FTokenLine = FLine;
        FText.clear();
        if (FPos >= FSource.size()) {
            FToken = Token::End;
            return;
        }
        Char c = FSource[FPos];
        if (IsNameStart(c)) {
            // Dotted names ("Font.Name", "Form1.Edit1") are one token.
            size_t start = FPos;
            while (FPos < FSource.size() && IsNameChar(FSource[FPos]))
                ++FPos;
            FText = FSource.substr(start, FPos - start);
            FToken = Token::Symbol;
        } else if (c == u'\'' || c == u'#') {
            LexString();
        } else if (IsDigit(c) || c == u'$') {
            LexNumber();
        } else {
            // Everything else is a one-character token: "=", ":", ",", "+", "-" and the brackets.
            FText.assign(1, c);
            ++FPos;
            FToken = Token::Char;
        }
    }

    void LexString()
    {
        // Quoted runs and #n codes that touch each other form one token, so 'a'#10'b' is a single
        // string; the first other character ends it.
        while (FPos < FSource.size()) {
            Char c = FSource[FPos];
            if (c == u'\'') {
                ++FPos;
                for (;;) {
                    // A quoted run must close on its own line.
                    if (FPos >= FSource.size() || FSource[FPos] == u'\n' || FSource[FPos] == u'\r')
                        Fail(SInvalidString);
                    if (FSource[FPos] == u'\'') {
                        if (FPos + 1 < FSource.size() && FSource[FPos + 1] == u'\'') {
                            FText += u'\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    FText += FSource[FPos++];
                }
            } else if (c == u'#') {
                ++FPos;
                // #65 and #$41 both give "A", while #65536 fails; accumulation stops once the code
                // passes 0xFFFF, so long digit runs cannot overflow.
                uint32_t code = 0;
                size_t start = FPos;
                if (FPos < FSource.size() && FSource[FPos] == u'$') {
                    ++FPos;
                    while (FPos < FSource.size() && HexDigit(FSource[FPos]) >= 0 && code <= 0xFFFF)
                        code = code * 16 + static_cast<uint32_t>(HexDigit(FSource[FPos++]));
                    // Moving start past "$" makes "#$" with no digits fail like a bare "#".
                    ++start;
                } else {
                    while (FPos < FSource.size() && IsDigit(FSource[FPos]) && code <= 0xFFFF)
                        code = code * 10 + (FSource[FPos++] - u'0');
                }
                if (FPos == start || code > 0xFFFF)
                    Fail(SInvalidString);
                FText += static_cast<Char>(code);
            } else {
                break;
            }
        }
        FToken = Token::String;
    }

    void LexNumber()
    {
        size_t start = FPos;
        // Hex numbers hold at most 16 digits, one 64-bit pattern, and take no fraction or suffix.
        if (FSource[FPos] == u'$') {
            ++FPos;
            uint64_t value = 0;
            size_t digits = 0;
            while (FPos < FSource.size() && HexDigit(FSource[FPos]) >= 0) {
                value = value * 16 + static_cast<uint64_t>(HexDigit(FSource[FPos++]));
                if (++digits > 16)
                    Fail(SInvalidNumber);
            }
            if (digits == 0)
                Fail(SInvalidNumber);
            FInteger = value;
            FHex = true;
            FToken = Token::Integer;
            return;
        }
        FHex = false;
        bool isFloat = false;
        // A dot counts once and only before a digit, an exponent only before a digit or a sign and
        // digit, so "1." leaves the dot as its own token.
        while (FPos < FSource.size()) {
            Char c = FSource[FPos];
            if (IsDigit(c)) {
                ++FPos;
            } else if (c == u'.' && !isFloat && FPos + 1 < FSource.size() && IsDigit(FSource[FPos + 1])) {
                isFloat = true;
                ++FPos;
            } else if ((c == u'e' || c == u'E') && FPos + 1 < FSource.size()
                       && (IsDigit(FSource[FPos + 1])
                           || ((FSource[FPos + 1] == u'+' || FSource[FPos + 1] == u'-') && FPos + 2 < FSource.size()
                               && IsDigit(FSource[FPos + 2])))) {
                isFloat = true;
                FPos += 2;
            } else {
                break;
            }
        }
        std::string text = ToUtf8(StringView(FSource).substr(start, FPos - start));
        FFloatSuffix = 0;
        if (FPos < FSource.size() && (FSource[FPos] == u's' || FSource[FPos] == u'c' || FSource[FPos] == u'd'
                                      || FSource[FPos] == u'S' || FSource[FPos] == u'C' || FSource[FPos] == u'D')) {
            // The suffix is kept in lower case, forces a float and stays out of FNumberText, so
            // "5c" is currency 5.
            FFloatSuffix = static_cast<Char>(FSource[FPos] | 0x20);
            ++FPos;
            isFloat = true;
        }
        const char* first = text.data();
        const char* last = text.data() + text.size();
        FNumberText = text;
        if (isFloat) {
            auto result = std::from_chars(first, last, FFloat);
            if (result.ec != std::errc() || result.ptr != last)
                Fail(SInvalidNumber);
            FToken = Token::Float;
        } else {
            // Integers beyond 64 bits fail here; the signed range is left to Signed.
            auto result = std::from_chars(first, last, FInteger);
            if (result.ec != std::errc() || result.ptr != last)
                Fail(SInvalidNumber);
            FToken = Token::Integer;
        }
    }

    String FSource;
    size_t FPos = 0;
    int FLine = 1;
    int FTokenLine = 1;
    Token FToken = Token::End;
    String FText;
    // The integer token's magnitude, or its bit pattern when FHex is set.
    uint64_t FInteger = 0;
    bool FHex = false;
    double FFloat = 0;
    // The decimal number's text without suffix, read by CurrencyValue.
    std::string FNumberText;
    Char FFloatSuffix = 0;
    int FDepth = 0;
    TWriter FWriter;
};

bool StartsWith(const std::string& bytes, std::string_view prefix)
{
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

// The length of a form resource file's 16-bit header (0xFF, the type, the name, flags
// and size) that the bytes start with and that "TPF0" follows; 0 when there is none.
size_t ResourceHeaderLength(const std::string& bytes)
{
    // Bytes FF 0A 00, "TFORM1" with its zero, then six bytes of flags and size put "TPF0" at
    // offset 16; a name given as FF plus a 16-bit number takes three bytes.
    if (bytes.size() < 3 || static_cast<uint8_t>(bytes[0]) != 0xFF)
        return 0;
    size_t at = 3;
    if (at < bytes.size() && static_cast<uint8_t>(bytes[at]) == 0xFF) {
        at += 3;
    } else {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            return 0;
        at = end + 1;
    }
    at += 6;
    // A header cut short by the end of the bytes is no header.
    if (at > bytes.size())
        return 0;
    return bytes.compare(at, 4, std::string_view(FilerSignature, 4)) == 0 ? at : 0;
}

}

TStreamOriginalFormat TestStreamFormat(TStream& stream)
{
    // The bytes are peeked and the position restored, so the caller still reads from the start; a
    // shorter stream is tested on what it has.
    int64_t position = stream.GetPosition();
    char head[320] = {};
    int64_t count = stream.Read(head, sizeof head);
    stream.SetPosition(position);
    std::string bytes(head, static_cast<size_t>(count > 0 ? count : 0));
    // Binary tests come before the byte-order mark; then the first non-blank byte decides, an
    // ASCII letter of either case meaning text, since a text object opens with a keyword.
    if (StartsWith(bytes, std::string_view(FilerSignature, 4)) || ResourceHeaderLength(bytes) > 0)
        return sofBinary;
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return sofUTF8Text;
    for (char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? sofText : sofUnknown;
    }
    return sofUnknown;
}

void ObjectBinaryToText(TStream& input, TStream& output, TStreamOriginalFormat format)
{
    std::string text;
    {
        // The converter is destroyed before writing, and the output gets the whole text in one
        // write.
        BinaryToText converter(input, format == sofUTF8Text);
        text = converter.Convert();
    }
    output.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void ObjectTextToBinary(TStream& input, TStream& output, TStreamOriginalFormat& format)
{
    // A binary input, possibly inside a resource file, is passed through instead of parsed.
    format = TestStreamFormat(input);
    if (format == sofBinary) {
        // The binary object itself, without a resource file's header.
        const int64_t position = input.GetPosition();
        char head[320] = {};
        const int64_t count = input.Read(head, sizeof head);
        // The header length comes from the same peeked bytes as in TestStreamFormat, and the copy
        // runs from there to the end.
        input.SetPosition(position
            + int64_t(ResourceHeaderLength(std::string(head, static_cast<size_t>(count > 0 ? count : 0)))));
        output.CopyFrom(input, input.GetSize() - input.GetPosition());
        return;
    }
    std::string bytes = input.ReadRemaining();
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    // Bytes that are not valid UTF-8 are read as code page 1252, so plain ASCII gives the same
    // text either way.
    String source = IsValidUtf8(bytes) ? FromUtf8(bytes) : CodePageToUnicode(bytes, 1252);
    TextToBinary converter(std::move(source), output);
    converter.Convert();
}

}
