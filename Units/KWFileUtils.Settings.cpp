/*
 * Provides the settings back ends: a property-list XML reader and writer, one user-defaults store
 * per process kept in a GLib key file, an ini file working over either of them, UTF-7 coding, and
 * an ini file for ".url" files that keeps wide strings in shadow sections. TPropertyList::Parse
 * feeds GMarkup callbacks into TPlistBuilder, which builds a TPlistValue tree; ToXml writes the
 * tree back through writeValue. TVLMacIniFile reads and writes either a property-list dictionary
 * keyed by Ident alone, or the shared TUserDefaults store keyed by "Section.Ident", as
 * userDefaultsMode decides. UpdateFile writes changes out, and the destructor calls it when
 * anything was modified.
 */
#include "Units/KWFileUtils.Settings.h"

#include "Units/KWFileUtils.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "vlmac/Windows.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace vlmac {

using rtl::String;
using rtl::StringView;
using rtl::Char;

// ---- Text as NSString reads it ----------------------------------------------------------

namespace {

size_t skipBlanks(StringView text)
{
    size_t i = 0;
    // Only space, tab, LF and CR count as blanks. The result is the index of the first other
    // character, or the size when there is none.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    return i;
}

// The leading integer of the text (blanks and a sign first); 0 when there is none.
int64_t leadingInteger(StringView text)
{
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Once value passes (INT64_MAX - 9) / 10, another digit could overflow, so the result
        // saturates to INT64_MAX, or INT64_MIN for a negative sign.
        if (value > (INT64_MAX - 9) / 10)
            return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + (text[i] - u'0');
    }
    // For example, " -42px" gives -42 and "abc" gives 0.
    return negative ? -value : value;
}

// True for a text that starts, after blanks, a sign and zeros, with Y, y, T, t or 1-9.
bool leadingTruth(StringView text)
{
    size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Empty text, blanks only, or zeros only, such as "-000", count as false.
    if (i == text.size())
        return false;
    Char c = text[i];
    // For example, "YES" and "007" give true; "no" and "0" give false.
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

}

// ---- Property lists -------------------------------------------------------------------

TPlistValue::TPlistValue() = default;
TPlistValue::TPlistValue(TKind kind) : Kind(kind) { }
TPlistValue::TPlistValue(const TPlistValue&) = default;
TPlistValue::TPlistValue(TPlistValue&&) noexcept = default;
TPlistValue& TPlistValue::operator=(const TPlistValue&) = default;
TPlistValue& TPlistValue::operator=(TPlistValue&&) noexcept = default;
TPlistValue::~TPlistValue() = default;

int64_t TPlistValue::NumberValue() const
{
    // Integers and reals are parsed from their stored text on each call.
    switch (Kind) {
    case pkBool: return Bool ? 1 : 0;
    case pkInteger: return std::strtoll(rtl::ToUtf8(Text).c_str(), nullptr, 10);
    case pkReal: {
        double value = std::strtod(rtl::ToUtf8(Text).c_str(), nullptr);
        // This also catches NaN, which fails both comparisons. For example, "1e19" gives 0 and
        // "3.9" gives 3, cut toward zero.
        if (!(value > -9.2e18 && value < 9.2e18))
            return 0;
        return static_cast<int64_t>(value);
    }
    default: return 0;
    }
}

namespace {

// Builds the value tree while GMarkup walks the XML. A dictionary keeps the key read last
// until its value arrives.
struct TPlistBuilder {
    // One open element. pendingKey and hasKey are used only while the value is a dictionary, to
    // pair each key with the value that follows it.
    struct Frame {
        TPlistValue value;
        String element;
        String pendingKey;
        bool hasKey = false;
    };
    // The stack holds the open value elements. root is set when the outermost value closes.
    std::vector<Frame> stack;
    // Character data of the current leaf element; it is cleared at every start and end tag.
    String text;
    std::optional<TPlistValue> root;
    // True between <plist> and </plist>; value elements are accepted only then.
    bool inPlist = false;
    bool failed = false;
    char16_t nulMark = 0;   // stands for U+0000 in the text (markNulReferences)

    // Deeper than any settings file needs; a file nested deeper is no property list.
    // It also bounds the recursion of writing the values and of freeing them.
    static constexpr size_t kMaxDepth = 512;

    static bool isContainer(StringView element) { return element == u"dict" || element == u"array"; }

    void start(StringView element)
    {
        text.clear();
        if (stack.size() >= kMaxDepth) {
            failed = true;
            return;
        }
        // Exactly one <plist> wrapper is accepted, and only outside any element. A value inside it
        // is accepted only until root is set, so a second top-level value fails.
        if (element == u"plist" && stack.empty() && !inPlist && !root) {
            inPlist = true;
            return;
        }
        if (!inPlist || root) {
            failed = true;
            return;
        }
        // <key> becomes a string frame; end() then treats its text as a dictionary key instead of
        // a value.
        static const std::pair<const char16_t*, TPlistValue::TKind> kinds[] = {
            { u"string", TPlistValue::pkString }, { u"integer", TPlistValue::pkInteger },
            { u"real", TPlistValue::pkReal },     { u"true", TPlistValue::pkBool },
            { u"false", TPlistValue::pkBool },    { u"data", TPlistValue::pkData },
            { u"date", TPlistValue::pkDate },     { u"array", TPlistValue::pkArray },
            { u"dict", TPlistValue::pkDict },     { u"key", TPlistValue::pkString },
        };
        for (auto [name, kind] : kinds) {
            if (element == name) {
                Frame frame;
                frame.value.Kind = kind;
                // <true/> and <false/> carry no text, so their value is set from the element name
                // here.
                frame.value.Bool = element == u"true";
                frame.element = String(element);
                stack.push_back(std::move(frame));
                return;
            }
        }
        failed = true;
    }

    void end(StringView element)
    {
        if (element == u"plist") {
            inPlist = false;
            return;
        }
        if (stack.empty()) {
            failed = true;
            return;
        }
        Frame frame = std::move(stack.back());
        stack.pop_back();
        // Containers and booleans keep no text; every other element takes the text it collected.
        if (!isContainer(element) && element != u"true" && element != u"false")
            frame.value.Text = text;
        text.clear();
        // The trimmed text of a number must be taken whole by strtoll or strtod, and the parsed
        // value is thrown away. For example, " 12 " passes, but "12a" and empty text fail. The
        // stored Text stays untrimmed.
        if (element == u"integer" || element == u"real") {
            std::string number = rtl::ToUtf8(rtl::Trim(frame.value.Text));
            char* endOfNumber = nullptr;
            if (number.empty())
                failed = true;
            else if (element == u"integer")
                (void)std::strtoll(number.c_str(), &endOfNumber, 10);
            else
                (void)std::strtod(number.c_str(), &endOfNumber);
            if (!failed && *endOfNumber != '\0')
                failed = true;
        }
        // The outermost value becomes the root; a bare <key> there fails.
        if (stack.empty()) {
            if (element == u"key")
                failed = true;
            else
                root = std::move(frame.value);
            return;
        }
        Frame& parent = stack.back();
        if (parent.value.Kind == TPlistValue::pkArray) {
            if (element == u"key")
                failed = true;
            else
                parent.value.Items.push_back(std::move(frame.value));
        } else if (parent.value.Kind == TPlistValue::pkDict) {
            // Keys and values must alternate in a dictionary: a second key in a row, or a value
            // with no key before it, fails.
            if (element == u"key") {
                if (parent.hasKey)
                    failed = true;
                parent.pendingKey = std::move(frame.value.Text);
                parent.hasKey = true;
            } else if (!parent.hasKey) {
                failed = true;
            } else {
                parent.value.Entries.push_back({ std::move(parent.pendingKey), std::move(frame.value) });
                parent.hasKey = false;
            }
        } else {
            failed = true;   // only containers hold elements
        }
    }

    void addText(StringView chunk)
    {
        // Text is collected only inside leaf elements. Blank text between elements is allowed, but
        // any other text in a container or outside the values fails.
        if (!stack.empty() && !isContainer(stack.back().element)) {
            const size_t from = text.size();
            text += chunk;
            // Only the newly added part is scanned, so that a mark turns back into U+0000 just
            // once.
            if (nulMark != 0)
                std::replace(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), nulMark, u'\0');
        }
        else if (!rtl::Trim(chunk).empty())
            failed = true;
    }
};

// Once the builder has failed, the parse stops: the rest of the file cannot make it a
// property list.
void stopWhenFailed(const TPlistBuilder& builder, GError** error)
{
    // Setting the error from a callback makes GMarkup stop parsing and return false.
    if (builder.failed)
        g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "no property list");
}

void onStart(GMarkupParseContext*, const gchar* element, const gchar**, const gchar**, gpointer data, GError** error)
{
    auto& builder = *static_cast<TPlistBuilder*>(data);
    builder.start(rtl::FromUtf8(element));
    stopWhenFailed(builder, error);
}

void onEnd(GMarkupParseContext*, const gchar* element, gpointer data, GError** error)
{
    auto& builder = *static_cast<TPlistBuilder*>(data);
    builder.end(rtl::FromUtf8(element));
    stopWhenFailed(builder, error);
}

void onText(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError** error)
{
    auto& builder = *static_cast<TPlistBuilder*>(data);
    // GMarkup passes text with a length, not NUL-terminated, and may deliver one element's text in
    // several chunks.
    builder.addText(rtl::FromUtf8(std::string_view(text, length)));
    stopWhenFailed(builder, error);
}

// A carriage return is written as a character reference, as a parser turns a raw one
// (alone or before a line feed) into a line feed; U+0000 too, which XML has no raw form
// for (Parse reads the reference back).
std::string escaped(StringView text)
{
    std::string utf8 = rtl::ToUtf8(text);
    std::string result;
    size_t from = 0;
    for (;;) {
        // The view is built with length 2 so that NUL belongs to the search set. Each piece
        // between these characters is escaped by GLib. For example, "a\rb" becomes "a&#13;b".
        size_t to = utf8.find_first_of(std::string_view("\r\0", 2), from);
        const size_t end = to == std::string::npos ? utf8.size() : to;
        gchar* piece = g_markup_escape_text(utf8.data() + from, static_cast<gssize>(end - from));
        result += piece;
        g_free(piece);
        if (to == std::string::npos)
            return result;
        result += utf8[to] == '\r' ? "&#13;" : "&#0;";
        from = to + 1;
    }
}

// The length of a character reference to U+0000 ("&#0;", "&#x00;") at the position, or 0.
size_t nulReferenceAt(std::string_view xml, size_t at)
{
    if (xml.substr(at, 2) != "&#")
        return 0;
    size_t i = at + 2;
    if (i < xml.size() && (xml[i] == 'x' || xml[i] == 'X'))
        ++i;
    const size_t digits = i;
    while (i < xml.size() && xml[i] == '0')
        ++i;
    // Only zero digits count. For example, "&#0;" gives 4, "&#x00;" gives 6, and "&#10;", "&#01;"
    // and "&#;" give 0.
    return i > digits && i < xml.size() && xml[i] == ';' ? i + 1 - at : 0;
}

// GMarkup refuses a reference to U+0000. The references are replaced by a private-use
// character the text does not hold, which the builder turns back into U+0000; 0 when
// there are none (or, absurdly, every private-use character occurs).
char16_t markNulReferences(std::string& xml)
{
    if (xml.find("&#") == std::string::npos)
        return 0;
    bool any = false;
    // This first pass only decides whether any NUL reference exists, and stops at the first one.
    for (size_t at = xml.find("&#"); at != std::string::npos && !any; at = xml.find("&#", at + 1))
        any = nulReferenceAt(xml, at) != 0;
    if (!any)
        return 0;
    // The mark must not already occur in the XML, so the builder turns back into U+0000 only the
    // former references.
    for (char16_t mark = 0xE000; mark <= 0xF8FF; ++mark) {
        const std::string markBytes = rtl::ToUtf8(StringView(&mark, 1));
        if (xml.find(markBytes) != std::string::npos)
            continue;
        std::string out;
        out.reserve(xml.size());
        for (size_t i = 0; i < xml.size();) {
            if (size_t length = nulReferenceAt(xml, i)) {
                out += markBytes;
                i += length;
            } else {
                out += xml[i++];
            }
        }
        xml = std::move(out);
        return mark;
    }
    return 0;
}

void writeValue(std::string& out, const TPlistValue& value, int depth)
{
    // One tab per level; dictionary keys are written one level deeper than their dictionary's
    // tags, at the same depth as their values.
    std::string indent(static_cast<size_t>(depth), '\t');
    auto element = [&](const char* name, StringView text) {
        out += indent + "<" + name + ">" + escaped(text) + "</" + name + ">\n";
    };
    switch (value.Kind) {
    case TPlistValue::pkString: element("string", value.Text); break;
    case TPlistValue::pkInteger: element("integer", value.Text); break;
    case TPlistValue::pkReal: element("real", value.Text); break;
    case TPlistValue::pkData: element("data", value.Text); break;
    case TPlistValue::pkDate: element("date", value.Text); break;
    case TPlistValue::pkBool: out += indent + (value.Bool ? "<true/>\n" : "<false/>\n"); break;
    case TPlistValue::pkArray:
        out += indent + "<array>\n";
        for (const TPlistValue& item : value.Items)
            writeValue(out, item, depth + 1);
        out += indent + "</array>\n";
        break;
    case TPlistValue::pkDict:
        out += indent + "<dict>\n";
        for (const auto& [key, item] : value.Entries) {
            out += indent + "\t<key>" + escaped(key) + "</key>\n";
            writeValue(out, item, depth + 1);
        }
        out += indent + "</dict>\n";
        break;
    }
}

}

std::optional<TPropertyList> TPropertyList::Parse(std::string_view xml)
{
    // Only the start, end and text callbacks are set; passthrough and error callbacks are left
    // out.
    static const GMarkupParser parser = { onStart, onEnd, onText, nullptr, nullptr };
    TPlistBuilder builder;
    // The XML is copied because markNulReferences may rewrite it.
    std::string text(xml);
    builder.nulMark = markNulReferences(text);
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &builder, nullptr);
    GError* error = nullptr;
    // end_parse is needed as well, since it reports elements still open when the input ends.
    bool parsed = g_markup_parse_context_parse(context, text.data(), static_cast<gssize>(text.size()), &error) &&
        g_markup_parse_context_end_parse(context, &error);
    g_markup_parse_context_free(context);
    if (error)
        g_error_free(error);
    // A well-formed list whose root is not a dictionary, for example an <array>, also gives
    // nothing.
    if (!parsed || builder.failed || !builder.root || builder.root->Kind != TPlistValue::pkDict)
        return std::nullopt;
    TPropertyList list;
    list.FRoot = std::move(*builder.root);
    return list;
}

std::string TPropertyList::ToXml() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    writeValue(out, FRoot, 0);
    return out + "</plist>\n";
}

const TPlistValue* TPropertyList::ObjectForKey(StringView key) const
{
    // A linear search; with duplicate keys, the first entry wins.
    for (const auto& [name, value] : FRoot.Entries)
        if (name == key)
            return &value;
    return nullptr;
}

void TPropertyList::SetString(StringView key, StringView value)
{
    TPlistValue text;
    text.Text = String(value);
    // The first matching entry keeps its place but its whole value is replaced, whatever its kind;
    // a new key is appended at the end.
    for (auto& [name, existing] : FRoot.Entries) {
        if (name == key) {
            existing = std::move(text);
            return;
        }
    }
    FRoot.Entries.push_back({ String(key), std::move(text) });
}

// ---- User defaults --------------------------------------------------------------------

namespace {

// The program's defaults: one store per process, as the system's user defaults are, read
// on first use and written back on request. Keys are "Section.Ident" in one group.
class TUserDefaults {
public:
    static TUserDefaults& Standard()
    {
        // A function-local static, created once on first use even when threads race, and kept
        // until the process exits.
        static TUserDefaults defaults;
        return defaults;
    }

    std::optional<String> Get(StringView key)
    {
        std::lock_guard lock(FLock);
        // A missing group or key gives nothing, and so does a stored value with an unknown escape;
        // callers then fall back to their default.
        gchar* value = g_key_file_get_value(FKeys, group, keyName(key).c_str(), nullptr);
        if (!value)
            return std::nullopt;
        std::optional<String> result = unescaped(value);
        g_free(value);
        return result;
    }

    void Set(StringView key, StringView value)
    {
        std::lock_guard lock(FLock);
        // set_value stores the text as given, so the escaping is done here.
        g_key_file_set_value(FKeys, group, keyName(key).c_str(), escapedValue(value).c_str());
    }

    // Writes the store; a folder or file that cannot be written leaves the values in memory.
    void Synchronize()
    {
        std::lock_guard lock(FLock);
        std::string path = rtl::ToSystemPath(FileName());
        gchar* folder = g_path_get_dirname(path.c_str());
        // The folder is created with owner-only permission. Errors from mkdir and the save are
        // ignored.
        g_mkdir_with_parents(folder, 0700);
        g_free(folder);
        g_key_file_save_to_file(FKeys, path.c_str(), nullptr);
    }

    static String FileName()
    {
        // g_get_prgname may return null when no program name was set; a fixed folder name is used
        // then.
        const char* program = g_get_prgname();
        return rtl::FromSystemPath(std::string(g_get_user_config_dir()) + "/" + (program ? program : "lyrimax") +
                             "/user-defaults.ini");
    }

private:
    static constexpr const char* group = "UserDefaults";

    TUserDefaults() : FKeys(g_key_file_new())
    {
        // A missing or unreadable file leaves the store empty. Comments are kept so that a later
        // save preserves them.
        g_key_file_load_from_file(FKeys, rtl::ToSystemPath(FileName()).c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    }
    ~TUserDefaults() { g_key_file_free(FKeys); }

    // Key-file keys take letters, digits and a few marks; anything else goes as %XX bytes
    // of its UTF-8 form, so that every section and ident name can be stored.
    static std::string keyName(StringView key)
    {
        std::string out;
        for (unsigned char c : rtl::ToUtf8(key)) {
            // For example, "Main.Width" stays as it is, "A b" becomes "A%20b", and "é" (UTF-8 C3
            // A9) becomes "%C3%A9". '%' itself becomes "%25", so different keys never map to the
            // same name.
            if (g_ascii_isalnum(c) || c == '.' || c == '_' || c == '-') {
                out += static_cast<char>(c);
            } else {
                static const char hex[] = "0123456789ABCDEF";
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

    // A value as GLib's own string escaping writes it (a leading blank, line breaks,
    // tabs and backslashes escaped), and U+0000, which that cannot hold, as "\0".
    static std::string escapedValue(StringView value)
    {
        std::string out;
        const std::string utf8 = rtl::ToUtf8(value);
        for (size_t i = 0; i < utf8.size(); ++i) {
            switch (char c = utf8[i]) {
            // Only a leading space is escaped, so " a b" becomes "\sa b".
            case ' ': out += i == 0 ? "\\s" : " "; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
            }
        }
        return out;
    }

    // The reverse of escapedValue; nothing for an unknown escape, as GLib refuses it.
    static std::optional<String> unescaped(std::string_view raw)
    {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                out += raw[i];
                continue;
            }
            // A backslash at the very end is refused as well.
            if (++i == raw.size())
                return std::nullopt;
            switch (raw[i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '0': out += '\0'; break;
            default: return std::nullopt;
            }
        }
        return rtl::FromUtf8(out);
    }

    std::mutex FLock;
    GKeyFile* FKeys;
};

String defaultsKey(StringView section, StringView ident)
{
    // For example, ("Window", "Left") gives "Window.Left".
    return String(section) + u"." + String(ident);
}

}

// ---- TVLMacIniFile --------------------------------------------------------------------

TVLMacIniFile::TVLMacIniFile(String AFileName)
    : rtl::TCustomIniFile(std::move(AFileName))
{
    // In user-defaults mode the file named here is never read.
    if (userDefaultsMode())
        return;
    if (rtl::FileExists(FileName())) {
        try {
            // Text that is no property list, or whose root is no dictionary, leaves FDictionary
            // empty. Reads then give defaults, writes are dropped, and UpdateFile leaves the file
            // alone.
            FDictionary = TPropertyList::Parse(rtl::ReadFileBytes(FileName()));
        } catch (const rtl::Exception&) {
            // An unreadable file is no property list: reads give defaults.
        }
    } else {
        // A missing file starts as an empty dictionary, so the first UpdateFile creates it.
        FDictionary.emplace();
    }
}

TVLMacIniFile::~TVLMacIniFile()
{
    if (FModified)
        UpdateFile();
}

rtl::String TVLMacIniFile::UserDefaultsFileName()
{
    return TUserDefaults::FileName();
}

std::optional<String> TVLMacIniFile::defaultsValue(StringView Section, StringView Ident) const
{
    return TUserDefaults::Standard().Get(defaultsKey(Section, Ident));
}

String TVLMacIniFile::ReadString(StringView Section, StringView Ident, StringView Default)
{
    if (userDefaultsMode())
        return defaultsValue(Section, Ident).value_or(String(Default));
    // In property-list mode Section is ignored and Ident alone is the key, so the same Ident in
    // two sections shares one entry. A value that is not a string gives Default.
    const TPlistValue* value = FDictionary ? FDictionary->ObjectForKey(Ident) : nullptr;
    return value && value->Kind == TPlistValue::pkString ? value->Text : String(Default);
}

void TVLMacIniFile::WriteString(StringView Section, StringView Ident, StringView Value)
{
    // The flag is set even when the write is dropped for lack of a dictionary; UpdateFile then
    // writes nothing.
    FModified = true;
    if (userDefaultsMode())
        TUserDefaults::Standard().Set(defaultsKey(Section, Ident), Value);
    else if (FDictionary)
        FDictionary->SetString(Ident, Value);
}

int TVLMacIniFile::ReadInteger(StringView Section, StringView Ident, int Default)
{
    if (userDefaultsMode()) {
        std::optional<String> value = defaultsValue(Section, Ident);
        // The 64-bit result is narrowed to int by the cast. For example, "12px" gives 12.
        return value ? static_cast<int>(leadingInteger(*value)) : Default;
    }
    const TPlistValue* value = FDictionary ? FDictionary->ObjectForKey(Ident) : nullptr;
    // A real is cut toward zero, so 2.7 reads as 2.
    return value && value->IsNumber() ? static_cast<int>(value->NumberValue()) : Default;
}

void TVLMacIniFile::WriteInteger(StringView Section, StringView Ident, int Value)
{
    // The base writes the decimal text; the user defaults keep numbers as text too.
    rtl::TCustomIniFile::WriteInteger(Section, Ident, Value);
    FModified = true;
}

bool TVLMacIniFile::ReadBool(StringView Section, StringView Ident, bool Default)
{
    if (userDefaultsMode()) {
        std::optional<String> value = defaultsValue(Section, Ident);
        // For example, "YES" gives true, while "0" and "" give false.
        return value ? leadingTruth(*value) : Default;
    }
    const TPlistValue* value = FDictionary ? FDictionary->ObjectForKey(Ident) : nullptr;
    if (!value)
        return Default;
    if (value->IsNumber())
        return value->NumberValue() != 0;
    if (value->Kind == TPlistValue::pkString)
        return leadingTruth(value->Text);
    // Containers, data and dates have no truth value.
    return Default;
}

void TVLMacIniFile::UpdateFile()
{
    if (userDefaultsMode()) {
        TUserDefaults::Standard().Synchronize();
        return;
    }
    if (!FDictionary)
        return;
    // Atomic, as the property list is written in one piece; a failure is not reported.
    std::string xml = FDictionary->ToXml();
    g_file_set_contents(rtl::ToSystemPath(FileName()).c_str(), xml.data(), static_cast<gssize>(xml.size()), nullptr);
}

void TVLMacIniFile::ReadSections(rtl::TStringList&)
{
    NotImplemented(u"TVLMacIniFile.ReadSections");
}

void TVLMacIniFile::ReadSection(StringView, rtl::TStringList&)
{
    NotImplemented(u"TVLMacIniFile.ReadSection");
}

void TVLMacIniFile::EraseSection(StringView)
{
    NotImplemented(u"TVLMacIniFile.EraseSection");
}

void TVLMacIniFile::DeleteKey(StringView, StringView)
{
    NotImplemented(u"TVLMacIniFile.DeleteKey");
}

// ---- UTF-7 ----------------------------------------------------------------------------

namespace {

// The standard Base64 digits, in order, so each digit's index is its 6-bit value.
constexpr std::string_view base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(Char c)
{
    // Non-ASCII characters give -1, like any other character that is not a digit, and so end a
    // run.
    size_t at = c < 0x80 ? base64Digits.find(static_cast<char>(c)) : std::string_view::npos;
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Characters written as themselves: letters, digits, blanks, line breaks and the marks
// of RFC 2152's sets D and O, less "\" and "~".
bool isDirect(Char c)
{
    // '+' begins an encoded run. Backslash, tilde, DEL, and control characters other than tab, CR
    // and LF are encoded.
    if (c >= 0x80 || c == u'+' || c == u'\\' || c == u'~')
        return false;
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || (c > 0x20 && c < 0x7F);
}

}

String EncodeUTF7(StringView text)
{
    String out;
    size_t i = 0;
    while (i < text.size()) {
        Char c = text[i];
        // A literal '+' is written as "+-".
        if (c == u'+') {
            out += u"+-";
            ++i;
        } else if (isDirect(c)) {
            out += c;
            ++i;
        } else {
            // A run of characters that are not direct, as modified Base64 of their UTF-16
            // units, closed by "-".
            out += u'+';
            uint32_t bits = 0;
            int count = 0;
            while (i < text.size() && !isDirect(text[i]) && text[i] != u'+') {
                // At most 4 bits remain from earlier units, so adding 16 new bits still fits in
                // 32. For example, "é" (U+00E9) gives "+AOk-": A, O, then the last 4 bits padded
                // with zeros to 'k'.
                bits = bits << 16 | text[i++];
                count += 16;
                while (count >= 6) {
                    count -= 6;
                    out += static_cast<Char>(base64Digits[(bits >> count) & 0x3F]);
                }
            }
            if (count > 0)
                out += static_cast<Char>(base64Digits[(bits << (6 - count)) & 0x3F]);
            // The closing "-" is always written, so a direct character after the run that is also
            // a Base64 digit is not taken into it.
            out += u'-';
        }
    }
    return out;
}

String DecodeUTF7(StringView bytes)
{
    String out;
    size_t i = 0;
    while (i < bytes.size()) {
        // Each code unit of the input is taken as one byte of UTF-7.
        Char c = bytes[i++];
        if (c != u'+') {
            out += c;
            continue;
        }
        if (i < bytes.size() && bytes[i] == u'-') {
            out += u'+';
            ++i;
            continue;
        }
        uint32_t bits = 0;
        int count = 0;
        while (i < bytes.size() && base64Value(bytes[i]) >= 0) {
            // Fewer than 16 bits are pending before each digit, so 22 bits are enough. Bits left
            // over when the run ends are padding and are dropped. For example, A, O, k give 18
            // bits, and shifting right by 2 yields 0xE9.
            bits = (bits << 6 | static_cast<uint32_t>(base64Value(bytes[i++]))) & 0x3FFFFF;
            count += 6;
            if (count >= 16) {
                count -= 16;
                out += static_cast<Char>(bits >> count);
            }
        }
        // A run may also end at any other character that is not a digit; that character is then
        // read as plain text.
        if (i < bytes.size() && bytes[i] == u'-')
            ++i;   // the closing "-" is part of the run
    }
    return out;
}

// ---- TIniFileEx -----------------------------------------------------------------------

namespace {

bool hasExtension(StringView fileName, StringView extension)
{
    size_t slash = fileName.find_last_of(u'/');
    size_t dot = fileName.find_last_of(u'.');
    // A dot before the last slash belongs to a folder: "dir.d/file" has no extension. The
    // comparison ignores case, so "a.INI" matches.
    if (dot == StringView::npos || (slash != StringView::npos && dot < slash))
        return false;
    return rtl::SameText(fileName.substr(dot), extension);
}

// Puts a ".ini" file into UTF-16 little-endian with byte-order mark, so that the ini file
// reads every character of it; a missing one is created holding just the mark. A file
// that cannot be converted is read as it is.
String prepareIniFile(String fileName)
{
    if (!hasExtension(fileName, u".ini"))
        return fileName;
    try {
        const rtl::TEncoding& unicode = rtl::TEncoding::Unicode();
        if (!rtl::FileExists(fileName)) {
            rtl::WriteFileReplacing(fileName, unicode.GetPreamble());
        } else if (&GetFileEncoding(fileName) != &unicode) {
            rtl::TStringList lines;
            LoadStringsDetectEncoding(lines, fileName);
            // The lines are joined again with Text, so the original line breaks become those of
            // the string list.
            rtl::WriteFileReplacing(fileName, std::string(unicode.GetPreamble()) + unicode.GetBytes(lines.Text()));
        }
    } catch (const rtl::Exception&) {
    }
    return fileName;
}

bool hasWideCharacters(StringView text)
{
    for (Char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

bool isShadowSection(StringView name)
{
    // For example, "Link.A" and "link.w" are shadow sections.
    return name.size() >= 2 && (rtl::SameText(name.substr(name.size() - 2), u".A") ||
                                rtl::SameText(name.substr(name.size() - 2), u".W"));
}

}

TIniFileEx::TIniFileEx(String FileName)
    : rtl::TIniFile(prepareIniFile(std::move(FileName)))
    , FUrlFile(hasExtension(this->FileName(), u".url"))
{
}

String TIniFileEx::ReadString(StringView Section, StringView Ident, StringView Default)
{
    String plain = rtl::TIniFile::ReadString(Section, Ident, Default);
    if (!FUrlFile)
        return plain;
    String section(Section);
    String ansi = rtl::TIniFile::ReadString(section + u".A", Ident, Default);
    // Both shadow values fall back to Default when missing. A missing ".W" decodes Default as
    // UTF-7.
    String wide = DecodeUTF7(rtl::TIniFile::ReadString(section + u".W", Ident, Default));
    // The wide form counts only while the plain value is the one it was written with.
    if (!plain.empty() && plain == ansi && !wide.empty())
        return wide;
    return plain;
}

void TIniFileEx::WriteString(StringView Section, StringView Ident, StringView Value)
{
    if (!FUrlFile) {
        rtl::TIniFile::WriteString(Section, Ident, Value);
        return;
    }
    String section(Section);
    rtl::TIniFile::WriteString(Section, Ident, Value);
    // A value that is all ASCII removes both shadows, so an older wide value cannot win over it
    // later.
    if (hasWideCharacters(Value)) {
        rtl::TIniFile::WriteString(section + u".A", Ident, Value);
        rtl::TIniFile::WriteString(section + u".W", Ident, EncodeUTF7(Value));
    } else {
        rtl::TIniFile::DeleteKey(section + u".A", Ident);
        rtl::TIniFile::DeleteKey(section + u".W", Ident);
    }
}

void TIniFileEx::ReadSections(rtl::TStringList& Strings)
{
    rtl::TIniFile::ReadSections(Strings);
    removeShadowSections(Strings);
}

void TIniFileEx::ReadSections(StringView Section, rtl::TStringList& Strings)
{
    rtl::TIniFile::ReadSections(Section, Strings);
    removeShadowSections(Strings);
}

void TIniFileEx::removeShadowSections(rtl::TStringList& Strings) const
{
    if (!FUrlFile)
        return;
    // The loop runs backward, so a deletion never shifts an entry that has not been checked yet.
    for (int i = Strings.Count() - 1; i >= 0; --i)
        if (isShadowSection(Strings[i]))
            Strings.Delete(i);
}

void TIniFileEx::DeleteKey(StringView Section, StringView Ident)
{
    rtl::TIniFile::DeleteKey(Section, Ident);
    if (!FUrlFile)
        return;
    String section(Section);
    // In ".url" files the shadow copies of the key are deleted too, so a later read does not bring
    // back the wide value.
    rtl::TIniFile::DeleteKey(section + u".A", Ident);
    rtl::TIniFile::DeleteKey(section + u".W", Ident);
}

}
