#include "song/XmlSongFile.h"

#include "platform/xml/Xml.h"

namespace lyrimax {

bool FileHasXmlRoot(const rtl::String& fileName, rtl::StringView rootName)
{
    xml::TXmlDocument document;
    try {
        document.LoadFromFile(fileName);
    } catch (const xml::EXmlError&) {
        return false;
    }
    xml::TXmlNode root = document.Root();
    return root && rtl::SameText(root.Name(), rootName);
}

}
