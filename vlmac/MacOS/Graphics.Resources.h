// VLMac.Graphics, shared attribute resources: the data records of fonts, pens and
// brushes, and the managers that share one record (and one GDI handle) among all the
// attribute objects of a thread with equal values.
//
// The records are plain fixed-size values without hidden padding (the name is its UTF-8
// bytes in a fixed array, unused bytes zero), so byte equality and the 16-bit hash are
// well defined.
#pragma once

#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>

namespace vlmac {

class TBitmap;
class TGraphicsObject;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum TFontQuality : uint8_t {
    fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural,
};
using TFontCharset = uint8_t;
enum TPenStyle : uint8_t {
    psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate,
};
enum TBrushStyle : uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross, bsImage,
    bsGradient, bsResource,
};

// A face name of at most 123 UTF-8 bytes behind its length byte.
struct TFontDataName {
    uint8_t Length = 0;
    char Bytes[123] = {};
};

struct TFontData {
    HFONT Handle = 0;
    int32_t Height = 0;        // negative: character height in pixels; positive: cell height
    int32_t Orientation = 0;   // tenths of a degree
    TFontPitch Pitch = fpDefault;
    uint8_t Style = 0;         // TFontStyles bits: bold 1, italic 2, underline 4, strike-out 8
    TFontCharset Charset = 1;
    TFontDataName Name;
    TFontQuality Quality = fqDefault;
};
static_assert(std::has_unique_object_representations_v<TFontData> && sizeof(TFontData) == 144);

struct TPenData {
    HPEN Handle = 0;
    TColor Color = 0;
    int32_t Width = 1;
    TPenStyle Style = psSolid;
    uint8_t Alpha = 255;
    uint8_t Reserved[6] = {};
};
static_assert(std::has_unique_object_representations_v<TPenData>);

struct TBrushData {
    HBRUSH Handle = 0;
    TColor Color = 0xFFFFFF;
    uint8_t Reserved1[4] = {};
    TBitmap* Bitmap = nullptr;   // pattern bitmap or nil
    TBrushStyle Style = bsSolid;
    uint8_t OwnsBitmap = 0;      // the record frees Bitmap with itself
    uint8_t Alpha = 255;
    uint8_t Reserved2[5] = {};
};
static_assert(std::has_unique_object_representations_v<TBrushData>);

// One shared record.
struct TResource {
    TResource* Next = nullptr;
    int32_t RefCount = 0;
    uintptr_t Handle = 0;   // the record's GDI handle, made by the attribute class on demand
    uint16_t HashCode = 0;
    uintptr_t Owner = 0;    // the creating thread
    // The data, as its manager's kind; the first ResDataSize bytes are compared.
    union TResData {
        TResData() : Raw {} { }
        TFontData Font;
        TPenData Pen;
        TBrushData Brush;
        std::byte Raw[sizeof(TFontData)];
    } Data;
};
using PResource = TResource*;

// The records of one kind, in a list with reference counts, shared per thread and value.
// A re-entrant lock guards the list, the counts and handle creation.
class TResourceManager {
public:
    explicit TResourceManager(uint16_t AResDataSize) : ResDataSize(AResDataSize) { }
    // Records still in use stay allocated.
    virtual ~TResourceManager() = default;
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    // The record with equal data made by this thread, one more reference; a new one at
    // the head of the list when there is none.
    PResource AllocResource(const void* data);
    // One reference less; the last one unlinks the record, deletes its handle, frees its
    // objects and the record.
    void FreeResource(PResource resource);
    // Moves the object to the record of the data; Changed when it is another record.
    void ChangeResource(TGraphicsObject& object, const void* data);
    // Moves the object to the record (shared when made by the same thread, else an
    // equal one of this thread).
    void AssignResource(TGraphicsObject& object, PResource resource);
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }

    // Hash of a record: each byte in turn, the hash rotated left by 5 and xor'ed with it.
    static uint16_t Hash(const void* data, size_t size);

    PResource ResList = nullptr;
    const uint16_t ResDataSize;

protected:
    virtual void FreeObjects(PResource resource) { }

private:
    std::recursive_mutex FLock;
};

// The brush records' manager.
class TBrushResourceManager : public TResourceManager {
public:
    TBrushResourceManager() : TResourceManager(sizeof(TBrushData)) { }

protected:
    // Frees a pattern bitmap the record owns.
    void FreeObjects(PResource resource) override;
};

// The lock of the scope on a manager.
class TResourceLock {
public:
    explicit TResourceLock(TResourceManager& manager) : FManager(manager) { FManager.Lock(); }
    ~TResourceLock() { FManager.Unlock(); }
    TResourceLock(const TResourceLock&) = delete;
    TResourceLock& operator=(const TResourceLock&) = delete;

private:
    TResourceManager& FManager;
};

}
