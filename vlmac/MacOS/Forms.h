// VLMac.Forms: the forms unit. This header gathers the unit's headers, each with its
// topic's declarations; a source that needs one topic includes its header alone.
//
// Section index (headers and sources by topic):
//   [types]     border styles, scroll-bar kinds            Forms.Types.h
//   [form]      TForm: properties, streaming, handle, modal Forms.Form.h         Forms.Form.cpp
//   [input]     key chain, shortcuts, wheel, drop, tab order Forms.Form.h        Forms.Input.cpp
//   [monitors]  the monitor interface                      Forms.Monitors.h
//   [screen]    application and screen helpers, the unit   Forms.Screen.h        Forms.Screen.cpp
//   [scrollbars] scrolling windowed control, scroll-bar objects Forms.ScrollBars.h Forms.ScrollBars.cpp
//   [frames]    frames                                     Forms.Frames.h        Forms.Frames.cpp
//   [scrollbox] scroll box, its content and its scrolling calculator Forms.ScrollBox.h Forms.ScrollBox.cpp
#pragma once

#include "vlmac/MacOS/Forms.Form.h"
#include "vlmac/MacOS/Forms.Frames.h"
#include "vlmac/MacOS/Forms.Monitors.h"
#include "vlmac/MacOS/Forms.Screen.h"
#include "vlmac/MacOS/Forms.ScrollBars.h"
#include "vlmac/MacOS/Forms.ScrollBox.h"
#include "vlmac/MacOS/Forms.Types.h"

namespace vlmac {

// The forms unit's start-up and shut-down.
void InitializeForms();
void FinalizeForms();

}
