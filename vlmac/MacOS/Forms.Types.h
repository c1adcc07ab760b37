// VLMac.Forms, types: the small types the forms unit's classes share with the standard
// controls (border styles, scroll-bar kinds).
#pragma once

#include <cstdint>

namespace vlmac {

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using TScrollBarInc = int;
enum class TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };

enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

}
