#include "platform/rtl/Filer.h"

#include <bit>
#include <cstring>
#include <limits>

namespace rtl {

TFiler::TFiler(TStream& stream, int bufferSize)
    : FStream(stream), FBuffer(static_cast<size_t>(bufferSize > 16 ? bufferSize : 16))
{
}

// ---- Extended floats --------------------------------------------------------------------

// An extended value is mantissa * 2^(exponent - ExtendedBias), the mantissa with an
// explicit integer bit (bit 63).
constexpr int ExtendedBias = 16383 + 63;

void DoubleToExtended(double value, uint8_t out[10])
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint16_t sign = static_cast<uint16_t>((bits >> 63) << 15);
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    uint64_t mantissa = 0;
    int biased = 0;
    if (exponent == 0x7FF) {            // infinity or NaN
        biased = 0x7FFF;
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        biased = exponent - 1023 + 16383;
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (fraction != 0) {         // a double denormal is a normal extended value
        int shift = std::countl_zero(fraction);
        mantissa = fraction << shift;
        biased = 16383 + 63 - 1074 - shift;
    }
    uint16_t top = static_cast<uint16_t>(sign | biased);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    out[8] = static_cast<uint8_t>(top);
    out[9] = static_cast<uint8_t>(top >> 8);
}

// mantissa / 2^shift rounded to nearest, ties to even.
static uint64_t ShiftRounded(uint64_t mantissa, int shift)
{
    if (shift <= 0)
        return mantissa;
    if (shift > 64)
        return 0;
    uint64_t kept = shift == 64 ? 0 : mantissa >> shift;
    uint64_t rest = shift == 64 ? mantissa : mantissa & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (kept & 1)))
        ++kept;
    return kept;
}

double ExtendedToDouble(const uint8_t in[10])
{
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= uint64_t(in[i]) << (8 * i);
    uint16_t top = static_cast<uint16_t>(in[8] | (in[9] << 8));
    uint64_t sign = uint64_t(top >> 15) << 63;
    int biased = top & 0x7FFF;
    if (biased == 0x7FFF) {
        if ((mantissa << 1) == 0)
            return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | ((mantissa << 1) >> 12));
    }
    if (mantissa == 0)
        return std::bit_cast<double>(sign);
    if (biased == 0)
        biased = 1;   // extended denormals share the smallest exponent
    int shift = std::countl_zero(mantissa);
    mantissa <<= shift;
    int power = biased - shift - ExtendedBias + 63;   // value in [2^power, 2^(power+1))
    if (power > 1023)
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
    if (power >= -1022) {
        uint64_t kept = ShiftRounded(mantissa, 11);
        if (kept >> 53) {   // rounding carried into a new bit
            kept >>= 1;
            if (++power > 1023)
                return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        }
        uint64_t fieldBits = uint64_t(power + 1023) << 52;
        return std::bit_cast<double>(sign | fieldBits | (kept & ((uint64_t(1) << 52) - 1)));
    }
    // Below the normal range: a multiple of 2^-1074; a carry into bit 52 makes the
    // smallest normal number, which the same bits encode.
    int denormalShift = -(power - 63) - 1074;
    return std::bit_cast<double>(sign | ShiftRounded(mantissa, denormalShift));
}

}
