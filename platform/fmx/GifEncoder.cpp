#include "platform/fmx/GifEncoder.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/BitmapCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fmx {

namespace {

constexpr int kMaxSide = 65535;   // a GIF stores its sides in 16 bits
constexpr int kPaletteSize = 256;

// The image as palette indices with its palette; the transparent index is -1 when no
// pixel is transparent.
struct TIndexedImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Indices;
    std::vector<GifColorType> Palette;
    int Transparent = -1;
};

bool isTransparent(const uint8_t* pixel)
{
    return pixel[3] < 128;
}

uint32_t rgbOf(const uint8_t* pixel)
{
    return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
}

// ---- median cut over colours of 5 bits per channel --------------------------------------

struct TColorCount {
    uint16_t Key;   // 5 bits each of red, green, blue
    uint32_t Count;
};

int channelOf(uint16_t key, int channel)
{
    return key >> (10 - 5 * channel) & 0x1F;
}

struct TBox {
    size_t Begin;
    size_t End;   // a range of the colour list
    // The channel with the widest spread and its width.
    int Channel = 0;
    int Spread = 0;
};

void measure(const std::vector<TColorCount>& colors, TBox& box)
{
    std::array<int, 3> low { 31, 31, 31 };
    std::array<int, 3> high { 0, 0, 0 };
    for (size_t i = box.Begin; i < box.End; ++i)
        for (int c = 0; c < 3; ++c) {
            low[size_t(c)] = std::min(low[size_t(c)], channelOf(colors[i].Key, c));
            high[size_t(c)] = std::max(high[size_t(c)], channelOf(colors[i].Key, c));
        }
    box.Spread = -1;
    for (int c = 0; c < 3; ++c)
        if (high[size_t(c)] - low[size_t(c)] > box.Spread) {
            box.Spread = high[size_t(c)] - low[size_t(c)];
            box.Channel = c;
        }
}

// Splits the colours into at most `count` boxes, each box one palette entry: the box with
// the widest spread is cut at the median pixel of its widest channel until no box can
// be cut or there are enough.
std::vector<TBox> medianCut(std::vector<TColorCount>& colors, size_t count)
{
    std::vector<TBox> boxes { { 0, colors.size() } };
    measure(colors, boxes.front());
    while (boxes.size() < count) {
        auto widest = std::max_element(
            boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) { return a.Spread < b.Spread; });
        if (widest->Spread <= 0)
            break;
        TBox box = *widest;
        std::sort(colors.begin() + ptrdiff_t(box.Begin), colors.begin() + ptrdiff_t(box.End),
            [&](const TColorCount& a, const TColorCount& b) {
                return channelOf(a.Key, box.Channel) < channelOf(b.Key, box.Channel);
            });
        uint64_t total = 0;
        for (size_t i = box.Begin; i < box.End; ++i)
            total += colors[i].Count;
        uint64_t seen = 0;
        size_t cut = box.Begin;
        while (cut < box.End - 1 && (seen += colors[cut].Count) < total / 2)
            ++cut;
        ++cut;   // the first colour of the upper half
        // Colours of one channel value stay together in one box.
        while (cut < box.End && channelOf(colors[cut].Key, box.Channel) == channelOf(colors[cut - 1].Key, box.Channel))
            ++cut;
        if (cut == box.End) {
            cut = box.Begin + 1;
            while (cut < box.End
                && channelOf(colors[cut].Key, box.Channel) == channelOf(colors[cut - 1].Key, box.Channel))
                ++cut;
        }
        TBox lower { box.Begin, cut };
        TBox upper { cut, box.End };
        measure(colors, lower);
        measure(colors, upper);
        *widest = lower;
        boxes.push_back(upper);
    }
    return boxes;
}

uint16_t keyOf(uint32_t rgb)
{
    return uint16_t((rgb >> 19 & 0x1F) << 10 | (rgb >> 11 & 0x1F) << 5 | (rgb >> 3 & 0x1F));
}

// ---- indexing -------------------------------------------------------------------------

// The last palette entry becomes the transparent one when a pixel needs it.
void addTransparent(TIndexedImage& image, bool anyTransparent)
{
    if (!anyTransparent)
        return;
    image.Transparent = int(image.Palette.size());
    image.Palette.push_back({ 0, 0, 0 });
}

// Each pixel's index: the transparent one, or what `indexOf` gives for its colour.
template <class IndexOf>
void fillIndices(TIndexedImage& image, const TBitmapData& data, IndexOf&& indexOf)
{
    for (int y = 0; y < data.Height; ++y) {
        const uint8_t* row = data.Data + size_t(y) * size_t(data.Pitch);
        for (int x = 0; x < data.Width; ++x) {
            const uint8_t* pixel = row + 4 * size_t(x);
            image.Indices[size_t(y) * size_t(data.Width) + size_t(x)] =
                uint8_t(isTransparent(pixel) ? image.Transparent : int(indexOf(rgbOf(pixel))));
        }
    }
}

TIndexedImage indexImage(const TBitmapData& data)
{
    TIndexedImage image;
    image.Width = data.Width;
    image.Height = data.Height;
    image.Indices.resize(size_t(data.Width) * size_t(data.Height));
    bool anyTransparent = false;
    std::unordered_map<uint32_t, int> exact;
    for (int y = 0; y < data.Height; ++y) {
        const uint8_t* row = data.Data + size_t(y) * size_t(data.Pitch);
        for (int x = 0; x < data.Width; ++x) {
            const uint8_t* pixel = row + 4 * size_t(x);
            if (isTransparent(pixel))
                anyTransparent = true;
            else if (exact.size() <= kPaletteSize)
                exact.emplace(rgbOf(pixel), 0);
        }
    }
    const size_t opaqueRoom = kPaletteSize - (anyTransparent ? 1 : 0);

    if (exact.size() <= opaqueRoom) {
        // Every colour gets its own entry, in the order of their values.
        std::vector<uint32_t> values;
        values.reserve(exact.size());
        for (const auto& entry : exact)
            values.push_back(entry.first);
        std::sort(values.begin(), values.end());
        for (size_t i = 0; i < values.size(); ++i) {
            exact[values[i]] = int(i);
            image.Palette.push_back({ GifByteType(values[i] >> 16), GifByteType(values[i] >> 8), GifByteType(values[i]) });
        }
        addTransparent(image, anyTransparent);
        fillIndices(image, data, [&](uint32_t rgb) { return exact[rgb]; });
        return image;
    }

    // Too many colours: a histogram of 5-bit colours cut into boxes.
    std::vector<uint32_t> histogram(1 << 15, 0);
    for (int y = 0; y < data.Height; ++y) {
        const uint8_t* row = data.Data + size_t(y) * size_t(data.Pitch);
        for (int x = 0; x < data.Width; ++x) {
            const uint8_t* pixel = row + 4 * size_t(x);
            if (!isTransparent(pixel))
                ++histogram[keyOf(rgbOf(pixel))];
        }
    }
    std::vector<TColorCount> colors;
    for (size_t key = 0; key < histogram.size(); ++key)
        if (histogram[key] != 0)
            colors.push_back({ uint16_t(key), histogram[key] });
    const std::vector<TBox> boxes = medianCut(colors, opaqueRoom);
    std::vector<uint8_t> indexOfKey(1 << 15, 0);
    for (size_t b = 0; b < boxes.size(); ++b) {
        // The entry is the box's mean colour, weighted by the pixels of each colour.
        std::array<uint64_t, 3> sum {};
        uint64_t pixels = 0;
        for (size_t i = boxes[b].Begin; i < boxes[b].End; ++i) {
            indexOfKey[colors[i].Key] = uint8_t(b);
            for (int c = 0; c < 3; ++c) {
                const int v = channelOf(colors[i].Key, c);
                sum[size_t(c)] += uint64_t(v << 3 | v >> 2) * colors[i].Count;
            }
            pixels += colors[i].Count;
        }
        image.Palette.push_back({ GifByteType((sum[0] + pixels / 2) / pixels),
            GifByteType((sum[1] + pixels / 2) / pixels), GifByteType((sum[2] + pixels / 2) / pixels) });
    }
    addTransparent(image, anyTransparent);
    fillIndices(image, data, [&](uint32_t rgb) { return indexOfKey[keyOf(rgb)]; });
    return image;
}

// ---- writing --------------------------------------------------------------------------

int writeBytes(GifFileType* gif, const GifByteType* bytes, int length)
{
    // No exception may cross the encoder: a failed append is a short write.
    try {
        static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size_t(length));
        return length;
    } catch (...) {
        return 0;
    }
}

[[noreturn]] void raiseGif(int error)
{
    const char* text = GifErrorString(error);
    throw EBitmapCodecError(
        rtl::FromUtf8(std::string("The image cannot be encoded: ") + (text ? text : "GIF encoder error")));
}

// Closes the encoder when writing stops half-way.
struct TGifCloser {
    GifFileType* File;
    ~TGifCloser()
    {
        if (File) {
            int ignored = 0;
            EGifCloseFile(File, &ignored);
        }
    }
};

struct TMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::string encode(TIndexedImage& image)
{
    std::string bytes;
    int error = 0;
    TGifCloser gif { EGifOpen(&bytes, writeBytes, &error) };
    if (!gif.File)
        raiseGif(error);
    EGifSetGifVersion(gif.File, image.Transparent >= 0);
    // The colour map holds a power of two entries.
    int mapSize = 2;
    while (mapSize < int(image.Palette.size()))
        mapSize *= 2;
    image.Palette.resize(size_t(mapSize), GifColorType { 0, 0, 0 });
    std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(mapSize, image.Palette.data()));
    if (!map)
        raiseGif(E_GIF_ERR_NOT_ENOUGH_MEM);
    if (EGifPutScreenDesc(gif.File, image.Width, image.Height, 8, 0, map.get()) == GIF_ERROR)
        raiseGif(gif.File->Error);
    if (image.Transparent >= 0) {
        GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, image.Transparent };
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.File, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            raiseGif(gif.File->Error);
    }
    if (EGifPutImageDesc(gif.File, 0, 0, image.Width, image.Height, false, nullptr) == GIF_ERROR)
        raiseGif(gif.File->Error);
    for (int y = 0; y < image.Height; ++y)
        if (EGifPutLine(gif.File, image.Indices.data() + size_t(y) * size_t(image.Width), image.Width) == GIF_ERROR)
            raiseGif(gif.File->Error);
    GifFileType* file = std::exchange(gif.File, nullptr);
    if (EGifCloseFile(file, &error) == GIF_ERROR)
        raiseGif(error);
    return bytes;
}

}

void SaveBitmapToGifStream(const TBitmap& bitmap, rtl::TStream& stream)
{
    if (bitmap.Width() > kMaxSide || bitmap.Height() > kMaxSide)
        throw EBitmapCodecError(u"The image is too large for a GIF file");
    TIndexedImage image;
    TBitmapData data;
    auto& source = const_cast<TBitmap&>(bitmap);
    if (source.Map(TMapAccess::Read, data)) {
        try {
            image = indexImage(data);
        } catch (...) {
            source.Unmap(data);
            throw;
        }
        source.Unmap(data);
    } else {
        // An empty bitmap: one transparent pixel.
        image.Width = image.Height = 1;
        image.Indices.assign(1, 0);
        image.Palette.push_back({ 0, 0, 0 });
        image.Transparent = 0;
    }
    const std::string bytes = encode(image);
    stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

}
