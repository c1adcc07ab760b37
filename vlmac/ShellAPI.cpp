#include "vlmac/ShellAPI.h"

#include "vlmac/Windows.h"

#include <cstring>

namespace vlmac {

namespace {

// A view of a block that another program may have filled: every read is checked
// against the block's size.
class TBoundedBlock {
public:
    TBoundedBlock(const BYTE* data, size_t size) : FData(data), FSize(size) { }
    bool Has(size_t offset, size_t count) const { return offset <= FSize && count <= FSize - offset; }
    WCHAR CharAt(size_t offset) const
    {
        WCHAR c;
        std::memcpy(&c, FData + offset, sizeof c);
        return c;
    }
    const BYTE* Data() const { return FData; }

private:
    const BYTE* FData;
    size_t FSize;
};

}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch)
{
    const void* locked = GlobalLock(hDrop);
    struct TUnlock {
        HGLOBAL Block;
        ~TUnlock()
        {
            if (Block)
                GlobalUnlock(Block);
        }
    } unlock { locked ? hDrop : 0 };
    TBoundedBlock block(static_cast<const BYTE*>(locked), locked ? GlobalSize(hDrop) : 0);
    if (!block.Has(0, sizeof(_DROPFILES)))
        return 0;
    _DROPFILES header;
    std::memcpy(&header, block.Data(), sizeof header);
    // A block of 8-bit names (another program's) holds none this reads.
    if (header.fWide == 0)
        return 0;

    UINT index = 0;
    size_t offset = header.pFiles;
    while (block.Has(offset, sizeof(WCHAR)) && block.CharAt(offset) != 0) {
        size_t length = 0;
        while (block.Has(offset + length * sizeof(WCHAR), sizeof(WCHAR)) &&
               block.CharAt(offset + length * sizeof(WCHAR)) != 0)
            ++length;
        if (!block.Has(offset + length * sizeof(WCHAR), sizeof(WCHAR)))
            break;   // no terminating zero inside the block: not a name
        if (index == iFile) {
            if (cch > length && lpszFile) {
                std::memcpy(lpszFile, block.Data() + offset, length * sizeof(WCHAR));
                lpszFile[length] = 0;
            }
            return static_cast<UINT>(length);
        }
        ++index;
        offset += (length + 1) * sizeof(WCHAR);
    }
    return iFile == 0xFFFFFFFF ? index : 0;
}

}
