// The XML document reader the song readers stand on, over libxml2.
//
// A node is a small handle into its document, in the manner of pugixml: a missing node
// is a null node, and every read of a null node gives an empty result, so a reader is
// straight-line code that mirrors the format. Element and attribute names are compared
// without regard to case. Children are elements and text (character data and CDATA);
// comments, processing instructions and text made only of white space between elements
// are not children, so a pretty-printed file reads like a compact one.
//
// Loading never touches the network, never loads a DTD or an external entity and never
// expands a declared entity. A document that declares entities, or refers to one the
// parser cannot resolve, is refused with EXmlError rather than read with text missing;
// so an entity bomb costs nothing. Nesting deeper than the parser's limit (256 levels)
// is an error, not a crash.
//
// Child lists are built on first use and kept with the document, so walking the children
// by index is linear in their number. A document is read from one thread at a time.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace xml {

struct TChildLists;

using rtl::String;
using rtl::StringView;

// Raised when a document is not well-formed XML (or its encoding is unknown); the message
// is "<file>: <parser's reason> (line N)", the line left out where the parser gives none.
// Also raised by DecodeBase64 for malformed input.
RTL_EXCEPTION_CLASS(EXmlError, rtl::Exception);

class TXmlNode {
public:
    TXmlNode() = default;

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    bool IsElement() const;
    bool IsText() const;

    // Element name (without namespace prefix); "" for text and null nodes.
    String Name() const;
    // Text of an element: its character-data children joined, references resolved.
    // A text node gives its own text.
    String Value() const;
    // All text below this node in document order (text inside inline elements included).
    String TextContent() const;

    // Children as described above.
    int NodeCount() const;
    TXmlNode Nodes(int index) const;
    std::vector<TXmlNode> Children() const;
    // Elements and every piece of text in document order, text made only of white space
    // included: for mixed content, where a blank between two inline elements is a word
    // boundary.
    std::vector<TXmlNode> MixedContent() const;

    // First child element with that name; a null node when there is none.
    TXmlNode FindNode(StringView name) const;
    // Value() of the first child element with that name; "" when there is none.
    String ReadString(StringView name) const;
    // Every child element with that name, in document order.
    std::vector<TXmlNode> NodesByName(StringView name) const;
    // Attribute value, references resolved; "" when absent.
    String AttributeByName(StringView name) const;

    // Next sibling element or text node after this one; null at the end.
    TXmlNode NextSibling() const;

private:
    friend class TXmlDocument;
    explicit TXmlNode(_xmlNode* node) : FNode(node) { }
    _xmlNode* FNode = nullptr;
};

class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Reads and parses the file, detecting its encoding (byte-order mark, encoding
    // declaration, UTF-8 by default). A file that cannot be opened or read (missing, a
    // folder, no permission) raises the file layer's EFOpenError / EReadError, which name
    // the file; a file that does not parse raises EXmlError. Either way the document is
    // then empty.
    void LoadFromFile(const String& fileName);
    // Parses bytes already in memory; `name` stands for the file in messages.
    void LoadFromBytes(std::string_view bytes, const String& name);

    // The encoding the text was decoded from: the name the XML declaration gives, as it
    // stands ("windows-1252"), or "UTF-8" / "UTF-16" as found without one; "" when
    // nothing is loaded.
    String EncodingName() const;

    // The root element; null when nothing is loaded.
    TXmlNode Root() const;

private:
    void Reset();
    static void RejectEntities(_xmlDoc* doc, const String& name);
    _xmlDoc* FDoc = nullptr;
    bool FUtf16 = false;   // the bytes began with a UTF-16 byte-order mark
    std::unique_ptr<TChildLists> FChildLists;   // reached from the nodes through the document
};

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
String EncodeBase64(std::string_view bytes);
// The same digits appended to `out` as ASCII bytes.
void AppendBase64(std::string& out, std::string_view bytes);
// Decodes standard Base64; white space is skipped. Raises EXmlError on a character outside
// the alphabet or a wrong length.
std::string DecodeBase64(StringView text);

}
