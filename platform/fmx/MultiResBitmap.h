// A picture kept at several scales (1.0 for ordinary screens, 2.0 for twice as dense
// ones), and an image control that shows one.
#pragma once

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Controls.h"
#include "platform/rtl/Streams.h"

#include <memory>
#include <vector>

namespace fmx {

// A set of bitmaps by scale; each scale at most once. Every change of an item is told to
// Update.
class TFixedMultiResBitmap : public rtl::TPersistent {
    RTL_CLASS(TFixedMultiResBitmap, rtl::TPersistent)
public:
    TFixedMultiResBitmap() = default;
    ~TFixedMultiResBitmap() override;

    int Count() const { return int(FItems.size()); }
    float ScaleAt(int index) const { return FItems.at(size_t(index)).Scale; }
    const TBitmap& BitmapAt(int index) const { return *FItems.at(size_t(index)).Bitmap; }
    // The bitmap of exactly that scale, or nullptr.
    const TBitmap* BitmapOfScale(float scale) const;
    // The bitmap to show at a scale: that scale's, else the nearest larger, else the
    // largest below; never an empty one. nullptr when every bitmap is empty.
    const TBitmap* BestBitmap(float scale) const;
    bool IsEmpty() const { return BestBitmap(1) == nullptr; }

    // Decodes the image (PNG, or any format the codec reads) from the stream's position
    // into the scale's bitmap, adding the scale when missing. Raises EBitmapCodecError
    // for an image the codec refuses, keeping the bitmap as it was.
    void LoadScaleFromStream(float scale, rtl::TStream& stream);
    // Sets a copy of the bitmap as the scale's.
    void SetBitmap(float scale, const TBitmap& bitmap);
    void Clear();
    // Copies every scale of another multi-resolution bitmap.
    void Assign(rtl::TPersistent* source) override;

protected:
    // An item changed (nullptr: several).
    virtual void Update(const TBitmap* item) { }

private:
    struct TItem {
        float Scale;
        std::unique_ptr<TBitmap> Bitmap;
    };
    TItem& itemOfScale(float scale);
    std::vector<TItem> FItems;
};

// What a style element that shows a multi-resolution bitmap offers.
class IMultiResBitmapObject {
public:
    virtual ~IMultiResBitmapObject() = default;
    virtual TFixedMultiResBitmap& GetMultiResBitmap() = 0;
};

// Shows its multi-resolution bitmap's scale-1 picture centred in its rectangle, scaled
// down (never up) to fit; nothing while it has none.
class TImage : public TControl, public IMultiResBitmapObject {
    RTL_CLASS(TImage, TControl)
public:
    explicit TImage(rtl::TComponent* owner);
    ~TImage() override;
    TFixedMultiResBitmap& GetMultiResBitmap() override { return *FBitmap; }

protected:
    void PlatformPaint() override;

private:
    class TImageBitmap;
    TFixedMultiResBitmap* FBitmap;   // owned (a TImageBitmap)
};

}
