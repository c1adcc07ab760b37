// TBits: a growable array of bits. An index below 0 raises EBitsError "Bits index out of
// range"; reading past the size answers False, writing past it grows the array.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"

#include <vector>

namespace rtl {

RTL_EXCEPTION_CLASS(EBitsError, Exception);

class TBits : public TObject {
    RTL_CLASS(TBits)
public:
    int GetSize() const { return static_cast<int>(FBits.size()); }
    // Grows with False bits or cuts; a negative size raises EBitsError.
    void SetSize(int Value);
    bool GetBit(int Index) const;
    void SetBit(int Index, bool Value);
    // The index of the first False bit, or the size when every bit is set.
    int OpenBit() const;

private:
    std::vector<bool> FBits;
};

}
