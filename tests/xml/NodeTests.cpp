// The node API on small inline documents.
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

using namespace xml;
using rtl::String;

namespace {

// Loads under the name "inline.xml" and returns the root; a parse error propagates as EXmlError,
// which the reload test relies on.
TXmlNode Load(TXmlDocument& doc, std::string_view text)
{
    doc.LoadFromBytes(text, u"inline.xml");
    return doc.Root();
}

// Names of the children, "#" standing for a text child with its value.
String Outline(TXmlNode node)
{
    String out;
    for (TXmlNode child : node.Children())
        out += (child.IsText() ? u"#" + child.Value() : child.Name()) + u";";
    return out;
}

}

// Every accessor of a null node gives an empty string, zero, a null node or an empty list, and
// calls chained through a null node stay null.
TEST(XmlNode, NullNodeReadsAsEmpty)
{
    TXmlDocument doc;
    EXPECT_TRUE(doc.Root().IsNull());   // nothing loaded

    TXmlNode root = Load(doc, "<song a='1'><title>T</title></song>");
    TXmlNode missing = root.FindNode(u"author");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.IsElement());
    EXPECT_FALSE(missing.IsText());
    EXPECT_EQ(missing.Name(), u"");
    EXPECT_EQ(missing.Value(), u"");
    EXPECT_EQ(missing.TextContent(), u"");
    EXPECT_EQ(missing.NodeCount(), 0);
    EXPECT_TRUE(missing.Nodes(0).IsNull());
    EXPECT_TRUE(missing.Children().empty());
    EXPECT_TRUE(missing.FindNode(u"x").FindNode(u"y").IsNull());
    EXPECT_EQ(missing.ReadString(u"x"), u"");
    EXPECT_TRUE(missing.NodesByName(u"x").empty());
    EXPECT_EQ(missing.AttributeByName(u"a"), u"");
    EXPECT_TRUE(missing.NextSibling().IsNull());

    EXPECT_EQ(root.ReadString(u"author"), u"");
    EXPECT_EQ(root.AttributeByName(u"b"), u"");
    // Indices past the end and negative indices both give a null node rather than throwing.
    EXPECT_TRUE(root.Nodes(1).IsNull());
    EXPECT_TRUE(root.Nodes(-1).IsNull());
    EXPECT_TRUE(root.NextSibling().IsNull());
}

// Element and attribute names match regardless of case and namespace prefix, for ASCII and
// non-ASCII names alike.
TEST(XmlNode, NamesCompareWithoutCaseAndPrefix)
{
    TXmlDocument doc;
    TXmlNode root = Load(doc,
        "<Song xmlns='urn:s' xmlns:x='urn:x' VERSION='2'>"
        "<verseOrder>v1 c</verseOrder><x:Author x:Lang='de'>A</x:Author>"
        "<ÄRGER Größe='g'>ä</ÄRGER><line>1</line><LINE>2</LINE><Line>3</Line></Song>");
    EXPECT_EQ(root.Name(), u"Song");
    EXPECT_EQ(root.AttributeByName(u"version"), u"2");
    EXPECT_EQ(root.ReadString(u"VerseOrder"), u"v1 c");
    EXPECT_EQ(root.FindNode(u"AUTHOR").Name(), u"Author");
    EXPECT_EQ(root.FindNode(u"author").AttributeByName(u"lang"), u"de");
    EXPECT_EQ(root.ReadString(u"ärger"), u"ä");
    EXPECT_EQ(root.FindNode(u"ärger").AttributeByName(u"GRÖSSE"), u"g");   // full case folding
    EXPECT_TRUE(root.FindNode(u"x:Author").IsNull());   // names are matched without prefix

    // NodesByName collects every case variant, in document order.
    std::vector<TXmlNode> lines = root.NodesByName(u"line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Value() + lines[1].Value() + lines[2].Value(), u"123");
}

TEST(XmlNode, PrettyPrintedReadsLikeCompact)
{
    const char* compact = "<song><title>T</title><!--c--><?pi x?><lyrics>a <b>b</b> c</lyrics><empty/></song>";
    const char* pretty =
        "<?xml version='1.0'?>\n<!-- head -->\n<song>\n  <title>T</title>\n  <!--c-->\n  <?pi x?>\n"
        "  <lyrics>a <b>b</b> c</lyrics>\n\t<empty>  </empty>\r\n</song>\n";
    for (const char* text : { compact, pretty }) {
        SCOPED_TRACE(text);
        TXmlDocument doc;
        TXmlNode root = Load(doc, text);
        EXPECT_EQ(root.NodeCount(), 3);
        EXPECT_EQ(Outline(root), u"title;lyrics;empty;");
        EXPECT_EQ(root.Nodes(1).Name(), u"lyrics");
        // Text mixed with elements keeps its spaces; only whitespace-only text is dropped.
        EXPECT_EQ(Outline(root.Nodes(1)), u"#a ;b;# c;");
        // In the pretty form "<empty>  </empty>" holds only blanks, so it has no children either.
        EXPECT_EQ(root.Nodes(2).NodeCount(), 0);
        EXPECT_EQ(root.Value(), u"");
        EXPECT_EQ(root.Nodes(0).NextSibling().Name(), u"lyrics");
        EXPECT_EQ(root.Nodes(1).NextSibling().Name(), u"empty");
        EXPECT_TRUE(root.Nodes(2).NextSibling().IsNull());
    }
}

TEST(XmlNode, TextValuesAndReferences)
{
    TXmlDocument doc;
    TXmlNode root = Load(doc,
        "<s t='a&amp;b &#x263A;&#65;\tc'>"
        "<lines>Hello <br/>big <b>wide</b> world</lines>"
        "<code><![CDATA[<x> & y]]></code>"
        "<mixed>one<![CDATA[ two ]]>three</mixed>"
        "<refs>&lt;&gt;&amp;&apos;&quot;&#228;&#xE4;&#x1F3B5;</refs>"
        "<ws>  padded  </ws>"
        "</s>");
    EXPECT_EQ(root.AttributeByName(u"t"), u"a&b \u263AA c");   // tab normalised to a blank
    TXmlNode lines = root.FindNode(u"lines");
    // Value joins only the direct text children, "Hello " + "big " + " world", hence two blanks
    // where the b element's text is left out.
    EXPECT_EQ(lines.Value(), u"Hello big  world");
    // TextContent adds the descendants' text in document order.
    EXPECT_EQ(lines.TextContent(), u"Hello big wide world");
    EXPECT_EQ(root.ReadString(u"code"), u"<x> & y");
    // A CDATA section is read as a text node, and its content is taken literally.
    EXPECT_TRUE(root.FindNode(u"code").Nodes(0).IsText());
    // Text and CDATA sections stay separate children; ReadString joins them.
    EXPECT_EQ(Outline(root.FindNode(u"mixed")), u"#one;# two ;#three;");
    EXPECT_EQ(root.ReadString(u"mixed"), u"one two three");
    EXPECT_EQ(root.ReadString(u"refs"), u"<>&'\"ää\U0001F3B5");
    // Text is not trimmed.
    EXPECT_EQ(root.ReadString(u"ws"), u"  padded  ");
    // The root's TextContent is all descendant text in order; the attribute value is not part of
    // it.
    EXPECT_EQ(root.TextContent(), u"Hello big wide world<x> & yone two three<>&'\"ää\U0001F3B5  padded  ");
}

TEST(XmlNode, EntitiesAreRefusedNotDropped)
{
    // Song files never declare entities; reading one as nothing would lose lyrics quietly.
    const char* documents[] = {
        "<!DOCTYPE s [<!ENTITY e 'EXPANDED'>]><s a='x&e;y'><t>1&e;2</t></s>",
        "<!DOCTYPE s [<!ENTITY e 'unused'>]><s/>",
        "<!DOCTYPE s SYSTEM 'song.dtd'><s>&nbsp;</s>",
    };
    // Refused whether the entity is used, merely declared, or expected from an external DTD.
    for (const char* text : documents) {
        TXmlDocument doc;
        EXPECT_THROW(doc.LoadFromBytes(text, u"e.xml"), EXmlError) << text;
        EXPECT_TRUE(doc.Root().IsNull());
    }
    TXmlDocument plain;
    // A DOCTYPE without declarations is accepted, and predefined and numeric references still
    // resolve.
    EXPECT_EQ(Load(plain, "<!DOCTYPE s><s>&amp;&#65;</s>").Value(), u"&A");
}

TEST(XmlNode, ChildIndexWalkIsLinear)
{
    // 200000 children read by index: quadratic lookups would take minutes here.
    std::string text = "<r>";
    for (int i = 0; i < 200000; ++i)
        text += "<i>x</i>\n";
    text += "</r>";
    TXmlDocument doc;
    TXmlNode root = Load(doc, text);
    int count = 0;
    // NodeCount and Nodes(i) are called afresh on every step, so each indexed access has to be
    // cheap.
    for (int i = 0; i < root.NodeCount(); ++i)
        count += root.Nodes(i).Name() == u"i";
    EXPECT_EQ(count, 200000);
}

TEST(XmlNode, ReloadingReplacesTheDocument)
{
    TXmlDocument doc;
    Load(doc, "<a><b/></a>");
    EXPECT_EQ(doc.Root().NodeCount(), 1);
    Load(doc, "<c/>");
    EXPECT_EQ(doc.Root().Name(), u"c");
    EXPECT_EQ(doc.Root().NodeCount(), 0);
    // A failed reload leaves no root rather than keeping the previous document.
    EXPECT_THROW(Load(doc, "<broken"), EXmlError);
    EXPECT_TRUE(doc.Root().IsNull());
}
