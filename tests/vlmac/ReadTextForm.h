// Reads a form written as text (what the form compiler takes) into its components: the
// text converted to the binary stream, then read as a root component with no owner.
#pragma once

#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "tests/fmx/PlatformTest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

inline TOwned<rtl::TComponent> ReadTextForm(const std::string& text)
{
    rtl::TMemoryStream in { text };
    rtl::TMemoryStream binary;
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    rtl::ObjectTextToBinary(in, binary, format);
    binary.SetPosition(0);
    rtl::TReader reader(binary);
    return TOwned<rtl::TComponent>(reader.ReadRootComponent(nullptr));
}

// The root written to the binary stream and read back as a new root with no owner. With
// SHOW_WRITTEN in the environment the stream is printed as text.
inline TOwned<rtl::TComponent> WrittenAndRead(rtl::TComponent& root)
{
    rtl::TMemoryStream stream;
    {
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(&root);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    if (std::getenv("SHOW_WRITTEN")) {
        rtl::TMemoryStream text;
        rtl::ObjectBinaryToText(stream, text);
        std::fprintf(stderr, "%s\n", text.Bytes().c_str());
        stream.SetPosition(0);
    }
    rtl::TReader reader(stream);
    return TOwned<rtl::TComponent>(reader.ReadRootComponent(nullptr));
}

}
