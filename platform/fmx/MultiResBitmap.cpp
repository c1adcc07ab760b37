/*
 * Keeps one bitmap per scale and reports every change to the virtual Update hook, which TImage's
 * private subclass turns into a repaint. Items are created empty on first use and filled by
 * copying. Painting asks for the best bitmap at scale 1, then draws it centred and shrunk to fit.
 */
#include "platform/fmx/MultiResBitmap.h"

#include "platform/fmx/BitmapCodec.h"

#include <algorithm>
#include <cmath>

namespace fmx {

TFixedMultiResBitmap::~TFixedMultiResBitmap() = default;

const TBitmap* TFixedMultiResBitmap::BitmapOfScale(float scale) const
{
    for (const TItem& item : FItems)
        if (item.Scale == scale)
            return item.Bitmap.get();
    return nullptr;
}

const TBitmap* TFixedMultiResBitmap::BestBitmap(float scale) const
{
    const TItem* best = nullptr;
    for (const TItem& item : FItems) {
        if (item.Bitmap->IsEmpty())
            continue;
        if (!best) {
            best = &item;
            continue;
        }
        const bool itemCovers = item.Scale >= scale, bestCovers = best->Scale >= scale;
        // An item at or above the wanted scale beats one below it. Among items at or above, the
        // smaller scale wins; among items below, the larger wins. With scales 1.5, 2 and 3, asking
        // for 1.8 gives 2, and asking for 4 gives 3.
        if (itemCovers != bestCovers ? itemCovers
                                     : (itemCovers ? item.Scale < best->Scale : item.Scale > best->Scale))
            best = &item;
    }
    return best ? best->Bitmap.get() : nullptr;
}

TFixedMultiResBitmap::TItem& TFixedMultiResBitmap::itemOfScale(float scale)
{
    for (TItem& item : FItems)
        if (item.Scale == scale)
            return item;
    // A missing scale is appended as a 0×0 bitmap, which BestBitmap skips until it is filled.
    FItems.push_back({ scale, std::make_unique<TBitmap>(0, 0) });
    return FItems.back();
}

void TFixedMultiResBitmap::LoadScaleFromStream(float scale, rtl::TStream& stream)
{
    // Decoded aside first: a refused image leaves the item (and the set) as it was.
    TBitmap decoded(0, 0);
    LoadBitmapFromStream(decoded, stream);
    SetBitmap(scale, decoded);
}

void TFixedMultiResBitmap::SetBitmap(float scale, const TBitmap& bitmap)
{
    TItem& item = itemOfScale(scale);
    item.Bitmap->CopyFrom(bitmap);
    Update(item.Bitmap.get());
}

void TFixedMultiResBitmap::Clear()
{
    // Clearing an already empty set does not call Update.
    if (FItems.empty())
        return;
    FItems.clear();
    Update(nullptr);
}

void TFixedMultiResBitmap::Assign(rtl::TPersistent* source)
{
    auto* other = dynamic_cast<TFixedMultiResBitmap*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Returning here matters, because clearing FItems first would destroy the very items about to
    // be copied.
    if (other == this)
        return;
    FItems.clear();
    for (const TItem& item : other->FItems) {
        FItems.push_back({ item.Scale, std::make_unique<TBitmap>(0, 0) });
        FItems.back().Bitmap->CopyFrom(*item.Bitmap);
    }
    Update(nullptr);
}

// ---- TImage ----------------------------------------------------------------------------

class TImage::TImageBitmap : public TFixedMultiResBitmap {
public:
    explicit TImageBitmap(TImage& image) : FImage(image) { }

protected:
    void Update(const TBitmap*) override { FImage.Repaint(); }

private:
    TImage& FImage;
};

TImage::TImage(rtl::TComponent* owner) : TControl(owner), FBitmap(new TImageBitmap(*this)) { }

TImage::~TImage()
{
    delete FBitmap;
}

void TImage::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    const TBitmap* bitmap = FBitmap->BestBitmap(1);
    if (!canvas || !bitmap)
        return;
    const TRectF area = LocalRect();
    const float w = float(bitmap->Width()), h = float(bitmap->Height());
    // The scale is capped at 1, so the picture is never enlarged. A 200×100 bitmap in a 100×100
    // area gets scale 0.5 and is drawn 100×50 at y = 25.
    const float scale = std::min({ 1.0f, area.Width() / w, area.Height() / h });
    const float dw = w * scale, dh = h * scale;
    // The offsets are rounded so the picture starts on whole pixels.
    const float x = std::round((area.Width() - dw) / 2), y = std::round((area.Height() - dh) / 2);
    canvas->DrawBitmap(*bitmap, { 0, 0, w, h }, { x, y, x + dw, y + dh }, 1);
}

}
