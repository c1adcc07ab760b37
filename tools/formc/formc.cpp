// formc: compiles a text form description into the binary form resource that forms load.
//
//     formc <form.txt> <output>
//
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

std::string Compile(const String& inputName)
{
    TMemoryStream text(ReadFileBytes(inputName));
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: formc <form.txt> <output>\n");
        return 2;
    }
    String input = FromUtf8(argv[1]);
    String output = FromUtf8(argv[2]);
    try {
        WriteFileReplacing(output, Compile(input));
    } catch (const Exception& e) {
        std::fprintf(stderr, "formc: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
