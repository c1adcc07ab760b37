// Forward declarations of the platform layer, for headers that only name its types.
#pragma once

#include "platform/native/Forward.h"

namespace fmx {

class TApplication;
class TBitmap;
class TCanvas;
class TCommonCustomForm;
class TControl;
class TFmxObject;
class TForm;
class TScreen;
class TStyledControl;
class TTimer;
class TWindowHandle;
class IScene;

}
