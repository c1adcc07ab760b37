#include "platform/xml/Xml.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"

#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <mutex>

namespace xml {

// The children of each element whose list was asked for, in the order Children() gives.
// An element's `_private` points at its list once built; the document owns the lists.
struct TChildLists {
    std::deque<std::vector<_xmlNode*>> Lists;
};

namespace {

// ---- Parser set-up ----------------------------------------------------------------------

// No network, no DTD loading, no default attributes from a DTD, no entity substitution
// (XML_PARSE_NOENT), no XML_PARSE_HUGE: the parser's own limits on depth and text size
// stay in force. Short texts are kept inside their nodes (XML_PARSE_COMPACT), which
// saves an allocation for each.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_COMPACT;

// Every external resource (DTD, external entity) is refused. The options above already
// keep the parser from asking; this makes sure nothing is read even if one slips through.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

// ---- windows-1252 ------------------------------------------------------------------------
//
// The iconv behind libxml2 leaves five bytes of code page 1252 undefined and refuses a
// whole file over one of them; Windows, which wrote these files, maps them to the C1
// controls of the same number. Our own decoder does the same, both ways.

// Bytes of code page 1252 to UTF-8. Returns the bytes written; *inlen and *outlen say how
// much was read and written (it stops early when `out` is full).
int windows1252ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    int read = 0;
    int written = 0;
    while (read < *inlen) {
        const char16_t c = rtl::Windows1252ToUnicode(in[read]);
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (written + size > *outlen)
            break;
        if (size == 1) {
            out[written] = static_cast<unsigned char>(c);
        } else if (size == 2) {
            out[written] = static_cast<unsigned char>(0xC0 | c >> 6);
            out[written + 1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            out[written] = static_cast<unsigned char>(0xE0 | c >> 12);
            out[written + 1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            out[written + 2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        written += size;
        ++read;
    }
    *inlen = read;
    *outlen = written;
    return written;
}

// UTF-8 to bytes of code page 1252. Returns the bytes written, or -2 at a character the
// page lacks (*inlen and *outlen then say how far it got); an incomplete sequence at the
// end of the input is left for the next call.
int utf8ToWindows1252(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    int read = 0;
    int written = 0;
    int result = 0;
    while (read < *inlen && written < *outlen) {
        const unsigned char lead = in[read];
        const int size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (read + size > *inlen)
            break;
        char32_t c = size == 1 ? lead : lead & (0x7F >> size);
        for (int k = 1; k < size; ++k)
            c = c << 6 | (in[read + k] & 0x3F);
        const int byte = c <= 0xFFFF ? rtl::UnicodeToWindows1252(char16_t(c)) : -1;
        if (byte < 0) {
            result = -2;
            break;
        }
        out[written++] = static_cast<unsigned char>(byte);
        read += size;
    }
    *inlen = read;
    *outlen = written;
    return result < 0 ? result : written;
}

void initParser()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternalEntity);
        // Registered handlers are found before iconv; libxml2 keeps it for the process.
        xmlNewCharEncodingHandler("windows-1252", windows1252ToUtf8, utf8ToWindows1252);
        xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
    });
}

// Keeps the first error the parser reports while it is in scope, instead of letting
// libxml2 print it. The first fatal error names the real fault; later ones follow from it.
// The handler is per thread in libxml2, so parsing on several threads stays apart.
class ErrorCapture {
public:
    ErrorCapture() : FOldHandler(xmlStructuredError), FOldContext(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(this, &ErrorCapture::record);
    }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(FOldContext, FOldHandler); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    bool HasFatal() const { return FLevel == XML_ERR_FATAL; }

    // "<reason> (line N)", or a plain statement when the parser said nothing.
    String Describe() const
    {
        if (FReason.empty())
            return u"not well-formed XML";
        String text = rtl::FromUtf8(FReason);
        if (FLine > 0)
            text += u" (line " + rtl::IntToStr(FLine) + u")";
        return text;
    }

private:
    // A C callback: records only, never throws.
    static void record(void* context, xmlErrorPtr error) noexcept
    {
        auto* self = static_cast<ErrorCapture*>(context);
        if (!error || error->level < XML_ERR_ERROR || self->FLevel == XML_ERR_FATAL)
            return;
        if (!self->FReason.empty() && error->level <= self->FLevel)
            return;
        self->FLevel = error->level;
        self->FLine = error->line;
        // libxml2 ends its messages with a line break and puts some details on a second
        // line; the exception message is one line.
        std::string_view reason = error->message ? error->message : "";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.remove_suffix(1);
        self->FReason.clear();
        for (char c : reason)
            self->FReason.push_back(c == '\n' ? ' ' : c);
    }

    xmlStructuredErrorFunc FOldHandler;
    void* FOldContext;
    std::string FReason;
    int FLine = 0;
    int FLevel = XML_ERR_NONE;
};

// One parser context per thread, reset for each document instead of made anew: a context
// and its name dictionary cost about a tenth of parsing a song. Documents keep a reference
// to the dictionary they were parsed with, so a fresh context may replace this one at any
// time. It is replaced once its dictionary has grown large, so that names of many
// documents do not pile up in a long run.
class ParserContext {
public:
    ~ParserContext() { Release(); }

    xmlParserCtxtPtr Get()
    {
        constexpr int kMaxNames = 20000;
        if (FContext && FContext->dict && xmlDictSize(FContext->dict) > kMaxNames)
            Release();
        if (!FContext)
            FContext = xmlNewParserCtxt();
        return FContext;
    }

private:
    void Release()
    {
        if (FContext)
            xmlFreeParserCtxt(FContext);
        FContext = nullptr;
    }
    xmlParserCtxtPtr FContext = nullptr;
};

// ---- Node helpers -------------------------------------------------------------------------

std::string_view contentOf(const xmlNode* node)
{
    return node->content ? std::string_view(reinterpret_cast<const char*>(node->content)) : std::string_view();
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isBlankText(const xmlNode* node)
{
    for (char c : contentOf(node))
        if (!isXmlSpace(c))
            return false;
    return true;
}

bool isCharacterData(const xmlNode* node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// What counts as a child: elements, CDATA, and text that is not only white space.
// Entity references, comments and processing instructions never count.
bool isChild(const xmlNode* node)
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_CDATA_SECTION_NODE
        || (node->type == XML_TEXT_NODE && !isBlankText(node));
}

const xmlNode* nextChild(const xmlNode* node)
{
    while (node && !isChild(node))
        node = node->next;
    return node;
}

// The name without its namespace prefix; libxml2 keeps "p:name" whole when the prefix is
// not declared.
std::string_view localName(const xmlChar* name)
{
    std::string_view text = name ? reinterpret_cast<const char*>(name) : "";
    size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

char asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : char(c);
}

// Names compare as SameText does. Most names are ASCII on both sides, and then plain ASCII
// folding gives the same answer without converting to UTF-16.
bool nameMatches(const xmlChar* name, StringView wanted)
{
    std::string_view local = localName(name);
    auto isAsciiByte = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    auto isAsciiUnit = [](char16_t c) { return c < 0x80; };
    if (local.size() == wanted.size()) {
        size_t i = 0;
        for (; i < local.size() && isAsciiByte(local[i]) && isAsciiUnit(wanted[i]); ++i)
            if (asciiLower(char16_t(local[i])) != asciiLower(wanted[i]))
                return false; // the texts before are the same: folding cannot mend this
        if (i == local.size())
            return true;
    } else if (std::all_of(local.begin(), local.end(), isAsciiByte)
               && std::all_of(wanted.begin(), wanted.end(), isAsciiUnit)) {
        return false; // ASCII folds unit for unit: texts of different lengths differ
    }
    return rtl::SameText(rtl::FromUtf8(local), wanted);
}

// All character data below `top` in document order. Entity references are not entered:
// their content belongs to the declaration, and expanding it is what an entity bomb wants.
void appendTextBelow(const xmlNode* top, std::string& out)
{
    const xmlNode* node = top->children;
    while (node) {
        if (isCharacterData(node))
            out.append(contentOf(node));
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next) {
            node = node->parent;
            if (node == top)
                return;
        }
        if (node)
            node = node->next;
    }
}

// The element's child list, built on first use.
const std::vector<_xmlNode*>& childListOf(_xmlNode* element)
{
    if (!element->_private) {
        auto* store = static_cast<TChildLists*>(element->doc->_private);
        std::vector<_xmlNode*>& list = store->Lists.emplace_back();
        for (const xmlNode* child = nextChild(element->children); child; child = nextChild(child->next))
            list.push_back(const_cast<xmlNode*>(child));
        element->_private = &list;
    }
    return *static_cast<const std::vector<_xmlNode*>*>(element->_private);
}

}

// ---- TXmlNode -------------------------------------------------------------------------------

bool TXmlNode::IsElement() const
{
    return FNode && FNode->type == XML_ELEMENT_NODE;
}

bool TXmlNode::IsText() const
{
    return FNode && isCharacterData(FNode);
}

String TXmlNode::Name() const
{
    return IsElement() ? rtl::FromUtf8(localName(FNode->name)) : String();
}

String TXmlNode::Value() const
{
    if (IsText())
        return rtl::FromUtf8(contentOf(FNode));
    if (!IsElement())
        return {};
    // Blank text beside child elements is layout, as it is for the child list.
    bool hasElements = false;
    for (const xmlNode* child = FNode->children; child && !hasElements; child = child->next)
        hasElements = child->type == XML_ELEMENT_NODE;
    auto counts = [hasElements](const xmlNode* child) {
        return isCharacterData(child) && !(hasElements && child->type == XML_TEXT_NODE && isBlankText(child));
    };
    const xmlNode* child = FNode->children;
    while (child && !counts(child))
        child = child->next;
    if (!child)
        return {};
    const xmlNode* first = child;
    for (child = child->next; child && !counts(child); child = child->next) {
    }
    // Most elements hold one text: it is decoded where it stands.
    if (!child)
        return rtl::FromUtf8(contentOf(first));
    std::string text(contentOf(first));
    for (; child; child = child->next)
        if (counts(child))
            text.append(contentOf(child));
    return rtl::FromUtf8(text);
}

String TXmlNode::TextContent() const
{
    if (IsText())
        return rtl::FromUtf8(contentOf(FNode));
    if (!IsElement())
        return {};
    std::string text;
    appendTextBelow(FNode, text);
    return rtl::FromUtf8(text);
}

int TXmlNode::NodeCount() const
{
    if (!IsElement() || !FNode->children)
        return 0;
    return static_cast<int>(childListOf(FNode).size());
}

TXmlNode TXmlNode::Nodes(int index) const
{
    if (!IsElement() || !FNode->children || index < 0)
        return {};
    const auto& list = childListOf(FNode);
    return static_cast<size_t>(index) < list.size() ? TXmlNode(list[static_cast<size_t>(index)]) : TXmlNode();
}

std::vector<TXmlNode> TXmlNode::Children() const
{
    std::vector<TXmlNode> result;
    if (!IsElement() || !FNode->children)
        return result;
    for (_xmlNode* child : childListOf(FNode))
        result.push_back(TXmlNode(child));
    return result;
}

std::vector<TXmlNode> TXmlNode::MixedContent() const
{
    std::vector<TXmlNode> result;
    if (!IsElement())
        return result;
    for (xmlNode* child = FNode->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE || isCharacterData(child))
            result.push_back(TXmlNode(child));
    return result;
}

TXmlNode TXmlNode::FindNode(StringView name) const
{
    if (!IsElement())
        return {};
    for (xmlNode* child = FNode->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && nameMatches(child->name, name))
            return TXmlNode(child);
    return {};
}

String TXmlNode::ReadString(StringView name) const
{
    return FindNode(name).Value();
}

std::vector<TXmlNode> TXmlNode::NodesByName(StringView name) const
{
    std::vector<TXmlNode> result;
    if (!IsElement())
        return result;
    for (xmlNode* child = FNode->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && nameMatches(child->name, name))
            result.push_back(TXmlNode(child));
    return result;
}

String TXmlNode::AttributeByName(StringView name) const
{
    if (!IsElement())
        return {};
    for (const xmlAttr* attribute = FNode->properties; attribute; attribute = attribute->next) {
        if (!nameMatches(attribute->name, name))
            continue;
        // The value is a list of text and entity-reference nodes; references read as nothing.
        std::string text;
        for (const xmlNode* part = attribute->children; part; part = part->next)
            if (isCharacterData(part))
                text.append(contentOf(part));
        return rtl::FromUtf8(text);
    }
    return {};
}

TXmlNode TXmlNode::NextSibling() const
{
    if (!FNode || !isChild(FNode))
        return {};
    return TXmlNode(const_cast<xmlNode*>(nextChild(FNode->next)));
}

// ---- TXmlDocument -------------------------------------------------------------------------

TXmlDocument::TXmlDocument() = default;

TXmlDocument::~TXmlDocument()
{
    Reset();
}

void TXmlDocument::Reset()
{
    if (FDoc)
        xmlFreeDoc(FDoc);
    FDoc = nullptr;
    FUtf16 = false;
    FChildLists.reset();
}

void TXmlDocument::LoadFromFile(const String& fileName)
{
    Reset();
    // One buffer per thread for the bytes, which the parsed tree no longer needs: its
    // room serves the next file too. The room of an unusually large file is given back.
    thread_local std::string bytes;
    constexpr size_t kKeptRoom = size_t(1) << 20;
    struct Trim {
        ~Trim()
        {
            if (bytes.capacity() > kKeptRoom)
                std::string().swap(bytes);
        }
    } trim;
    rtl::ReadFileBytes(fileName, bytes);
    LoadFromBytes(bytes, fileName);
}

void TXmlDocument::LoadFromBytes(std::string_view bytes, const String& name)
{
    Reset();
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        throw EXmlError(name + u": file too large");
    initParser();

    ErrorCapture errors;
    thread_local ParserContext parser;
    xmlParserCtxtPtr context = parser.Get();
    if (!context)
        throw EXmlError(name + u": out of memory");
    // The encoding comes from the byte-order mark or the declaration; UTF-8 otherwise.
    // Reading resets the context first, whatever the document before it left there.
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                      kParseOptions);
    // The parser can also stop early without marking the document ill-formed: past its
    // size limit for one text node it reports an error, drops the rest of the input and
    // hands back a truncated tree that would read as if it were whole.
    bool stoppedEarly = context->disableSAX != 0 || errors.HasFatal();
    if (doc && (!context->wellFormed || stoppedEarly || !xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc)
        throw EXmlError(name + u": " + errors.Describe());
    try {
        RejectEntities(doc, name);
    } catch (...) {
        xmlFreeDoc(doc);
        throw;
    }

    FDoc = doc;
    FUtf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    FChildLists = std::make_unique<TChildLists>();
    FDoc->_private = FChildLists.get();
}

namespace {

bool declaresEntities(const xmlDtd* dtd)
{
    return dtd
        && ((dtd->entities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->entities)) > 0)
            || (dtd->pentities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->pentities)) > 0));
}

// The first reference to an entity other than the predefined five, which the parser
// resolves itself; null when there is none. Iterative: documents may nest deeply.
const xmlNode* firstEntityReference(const xmlNode* node)
{
    while (node) {
        if (node->type == XML_ENTITY_REF_NODE)
            return node;
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlAttr* attr = node->properties; attr; attr = attr->next)
                for (const xmlNode* value = attr->children; value; value = value->next)
                    if (value->type == XML_ENTITY_REF_NODE)
                        return value;
        }
        if (node->children && node->type != XML_ENTITY_REF_NODE) {
            node = node->children;
            continue;
        }
        while (node && !node->next)
            node = node->parent;
        if (node)
            node = node->next;
    }
    return nullptr;
}

}

// Song files never declare entities; a document that does, or that refers to one the
// parser could not resolve (an external DTD is never loaded), would otherwise lose that
// text silently. Such a document is refused instead, whatever the entity holds.
void TXmlDocument::RejectEntities(xmlDoc* doc, const String& name)
{
    if (declaresEntities(doc->intSubset) || declaresEntities(doc->extSubset))
        throw EXmlError(name + u": entity declarations are not supported");
    if (const xmlNode* reference = firstEntityReference(xmlDocGetRootElement(doc))) {
        String entity = reference->name ? rtl::FromUtf8(reinterpret_cast<const char*>(reference->name)) : String();
        throw EXmlError(name + u": the entity reference &" + entity + u"; cannot be resolved");
    }
}

String TXmlDocument::EncodingName() const
{
    if (!FDoc)
        return {};
    // libxml2 keeps the declared name; a document without one was read as the
    // byte-order mark says, UTF-8 by default.
    if (FDoc->encoding)
        return rtl::FromUtf8(reinterpret_cast<const char*>(FDoc->encoding));
    return FUtf16 ? u"UTF-16" : u"UTF-8";
}

TXmlNode TXmlDocument::Root() const
{
    return FDoc ? TXmlNode(xmlDocGetRootElement(FDoc)) : TXmlNode();
}

// ---- Base64 -------------------------------------------------------------------------------

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 digit, -1 for anything else.
int base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Writes the digits of `bytes` at `out`, which has room for all of them.
template <typename Unit>
void encodeBase64(std::string_view bytes, Unit* out)
{
    auto byte = [&bytes](size_t i) { return i < bytes.size() ? uint32_t(static_cast<unsigned char>(bytes[i])) : 0u; };
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        // One digit more than the bytes of the group; the rest stays "=".
        for (size_t k = 0; k <= count; ++k)
            out[k] = Unit(kBase64Alphabet[group >> (18 - 6 * k) & 63]);
        out += 4;
    }
}

size_t base64Size(std::string_view bytes)
{
    return (bytes.size() + 2) / 3 * 4;
}

}

String EncodeBase64(std::string_view bytes)
{
    // Sized once and written in place: chord blocks of every song go through here.
    String text(base64Size(bytes), u'=');
    encodeBase64(bytes, text.data());
    return text;
}

void AppendBase64(std::string& out, std::string_view bytes)
{
    const size_t start = out.size();
    out.resize(start + base64Size(bytes), '=');
    encodeBase64(bytes, out.data() + start);
}

std::string DecodeBase64(StringView text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    size_t digits = 0;    // in the current group of four
    size_t padding = 0;   // "=" seen; only more "=" and white space may follow
    for (char16_t c : text) {
        if (c < 0x80 && isXmlSpace(char(c)))
            continue;
        if (c == u'=') {
            // Padding stands for the last one or two digits of the final group.
            if (digits + padding < 2 || ++padding > 2)
                throw EXmlError(u"Invalid Base64 text: misplaced \"=\"");
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0)
            throw EXmlError(u"Invalid Base64 text: character U+" + rtl::IntToHex(c, 4) + u" outside the alphabet");
        if (padding)
            throw EXmlError(u"Invalid Base64 text: data after \"=\"");
        group = group << 6 | static_cast<uint32_t>(digit);
        if (++digits == 4) {
            bytes.push_back(char(group >> 16));
            bytes.push_back(char(group >> 8 & 0xFF));
            bytes.push_back(char(group & 0xFF));
            group = 0;
            digits = 0;
        }
    }
    if (digits + padding != 0 && digits + padding != 4)
        throw EXmlError(u"Invalid Base64 text: wrong length");
    // A final group of two or three digits carries one or two bytes.
    if (digits == 2) {
        bytes.push_back(char(group >> 4));
    } else if (digits == 3) {
        bytes.push_back(char(group >> 10));
        bytes.push_back(char(group >> 2 & 0xFF));
    }
    return bytes;
}

}
