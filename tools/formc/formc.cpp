// formc: compiles a text form description into the binary form resource that forms load.
//
//     formc [--files <folder>] <form.txt> <output>
//
// A binary property's value may be written @file('name'): the bytes of that file in the
// given folder (made at build time: images, translation tables) stand in its place, so
// the checked-in text holds no hexadecimal blobs.
// The text is checked as it is converted (syntax errors name the line), the result is
// read back once as a check of its structure, and the output file is replaced only when
// everything succeeded. Class and property names are not checked here: the reader does
// that when the form loads.
#include "platform/rtl/Files.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"

#include <cstdio>

using namespace rtl;

namespace {

// The text with every @file('name') replaced by the file's bytes as a binary value.
std::string InsertFiles(std::string text, const std::string& folder)
{
    static const std::string opening = "@file('";
    static const char digits[] = "0123456789ABCDEF";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
        const size_t nameStart = at + opening.size();
        const size_t nameEnd = text.find("')", nameStart);
        if (nameEnd == std::string::npos)
            throw EParserError(u"@file(' is not closed by ')");
        const std::string bytes = ReadFileBytes(FromUtf8(folder + "/" + text.substr(nameStart, nameEnd - nameStart)));
        std::string value = "{";
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Lines of 32 bytes, as form texts wrap binary values.
            if (i % 32 == 0)
                value += "\n  ";
            value += digits[static_cast<unsigned char>(bytes[i]) >> 4];
            value += digits[static_cast<unsigned char>(bytes[i]) & 15];
        }
        value += "}";
        text.replace(at, nameEnd + 2 - at, value);
        at += value.size();
    }
    return text;
}

std::string Compile(const String& inputName, const std::string& filesFolder)
{
    TMemoryStream text(InsertFiles(ReadFileBytes(inputName), filesFolder));
    if (TestStreamFormat(text) == sofBinary)
        throw EParserError(u"already a binary form");
    TMemoryStream binary;
    TStreamOriginalFormat format = sofUnknown;
    ObjectTextToBinary(text, binary, format);
    binary.SetPosition(0);
    TMemoryStream check;
    ObjectBinaryToText(binary, check);
    return binary.Bytes();
}

}

int main(int argc, char** argv)
{
    std::string filesFolder = ".";
    if (argc == 5 && std::string(argv[1]) == "--files") {
        filesFolder = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: formc [--files <folder>] <form.txt> <output>\n");
        return 2;
    }
    String input = FromUtf8(argv[1]);
    String output = FromUtf8(argv[2]);
    try {
        WriteFileReplacing(output, Compile(input, filesFolder));
    } catch (const Exception& e) {
        std::fprintf(stderr, "formc: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
