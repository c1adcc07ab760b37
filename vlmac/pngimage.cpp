/*
 * Checks that stream data begins with the eight-byte PNG signature, then rewinds and hands it to
 * the bitmap loader; reading persisted data and loading resources both pass through that check,
 * and the start-up and shut-down functions add and remove the class in the picture class's format
 * list.
 */
#include "vlmac/pngimage.h"

#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Picture.h"

#include <array>
#include <cstring>

namespace vlmac {

void TPngImage::LoadFromStream(rtl::TStream& Stream)
{
    // Tests the whole stream's size, not what remains after the position.
    if (Stream.GetSize() == 0) {
        SetSize(1, 1);
        return;
    }
    const int64_t position = Stream.GetPosition();
    static constexpr std::array<uint8_t, 8> signature { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    std::array<uint8_t, 8> header {};
    if (Stream.Read(header.data(), 8) != 8 || header != signature)
        throw EPNGInvalidFileHeader(EPNGInvalidFileHeaderText);
    // Rewinds so the bitmap loader also reads the signature, starting where the caller's position
    // was.
    Stream.SetPosition(position);
    TBitmap::LoadFromStream(Stream);
}

void TPngImage::ReadData(rtl::TStream& Stream)
{
    LoadFromStream(Stream);
}

void TPngImage::WriteData(rtl::TStream& Stream)
{
    SaveToStreamPng(Stream);
}

void TPngImage::LoadFromResourceName(uintptr_t Instance, rtl::StringView Name)
{
    try {
        rtl::TResourceStream stream(Instance, Name, rtl::RT_RCDATA);
        LoadFromStream(stream);
    } catch (const rtl::Exception&) {
        throw EPNGCouldNotLoadResource(EPNGCouldNotLoadResourceText);
    }
}

void InitializePngImage()
{
    TPicture::RegisterFileFormat(u"PNG", u"Portable Network Graphics", GraphicClassOf<TPngImage>());
}

void FinalizePngImage()
{
    TPicture::UnregisterGraphicClass(GraphicClassOf<TPngImage>());
}

}
