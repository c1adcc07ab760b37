/*
 * Bounds-checks TBits over a vector<bool>: a negative index or size always raises EBitsError, a
 * read past the end answers False, and a write past the end grows the array first.
 */
#include "platform/rtl/Bits.h"

namespace rtl {

namespace {

[[noreturn]] void outOfRange()
{
    throw EBitsError(u"Bits index out of range");
}

}

void TBits::SetSize(int Value)
{
    if (Value < 0)
        outOfRange();
    FBits.resize(static_cast<size_t>(Value), false);
}

bool TBits::GetBit(int Index) const
{
    if (Index < 0)
        outOfRange();
    return Index < GetSize() && FBits[static_cast<size_t>(Index)];
}

void TBits::SetBit(int Index, bool Value)
{
    if (Index < 0)
        outOfRange();
    // Writing index 9 into a 4-bit array grows it to 10 bits, and the new bits are False.
    if (Index >= GetSize())
        SetSize(Index + 1);
    FBits[static_cast<size_t>(Index)] = Value;
}

int TBits::OpenBit() const
{
    for (int i = 0; i < GetSize(); ++i)
        if (!FBits[static_cast<size_t>(i)])
            return i;
    return GetSize();
}

}
