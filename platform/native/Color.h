// The native layer's colour: red, green, blue and alpha from 0 to 1 (as GdkRGBA holds
// them), the colour a native view or control is given.
#pragma once

namespace native {

struct TRGBAColor {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    double Alpha = 1;
    friend bool operator==(const TRGBAColor&, const TRGBAColor&) = default;
};

}
