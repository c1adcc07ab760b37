// Any bytes: loading either succeeds or raises EXmlError, and every read of the tree
// (child lists, lookups by name, text, attributes, Base64 of values) stays in bounds.
#include "platform/xml/Xml.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(xml::TXmlNode node)
{
    (void)node.Name();
    (void)node.TextContent();
    (void)node.AttributeByName(u"name");
    (void)node.FindNode(u"title").Value();
    (void)node.NodesByName(u"verse").size();
    try {
        (void)xml::DecodeBase64(node.Value());
    } catch (const xml::EXmlError&) {
    }
    for (int i = 0; i < node.NodeCount(); ++i)
        walk(node.Nodes(i));   // depth is bounded by the parser's nesting limit
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xml::TXmlDocument doc;
    try {
        doc.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), u"fuzz.xml");
    } catch (const xml::EXmlError&) {
        return 0;
    }
    walk(doc.Root());
    return 0;
}
