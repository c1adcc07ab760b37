// Input from the window system. Every mouse, key and focus event, from GTK or from a
// test, passes DispatchInput: it becomes the current event (what keyboard-state queries
// read) and is then delivered to the client of its window.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"

#include <cstdint>

namespace native {

enum class TInputKind : uint8_t {
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    MouseLeave,   // the pointer left the window's drawing area
    KeyDown,
    KeyUp,
    FocusIn,    // the window became the key window
    FocusOut,
};

// Modifier keys and mouse buttons held while the event happened. The Linux names: the
// platform layer above decides which of them plays the Mac Command key.
enum TModifier : uint32_t {
    modShift = 1 << 0,
    modControl = 1 << 1,
    modAlt = 1 << 2,
    modSuper = 1 << 3,
    modButton1 = 1 << 4,   // left
    modButton2 = 1 << 5,   // middle
    modButton3 = 1 << 6,   // right
};

struct TInputEvent {
    TInputKind Kind = TInputKind::MouseMove;
    // The window the event belongs to; an event without one only becomes current.
    TNativeWindow* Window = nullptr;
    // Keys: the Windows-style virtual key, filled in by DispatchInput (VirtualKeyOf).
    uint16_t KeyCode = 0;
    // Keys: the GDK key value (keysym), as GTK reports it.
    uint32_t KeyValue = 0;
    // Keys: the X hardware key code; 0 when injected.
    uint16_t HardwareCode = 0;
    // Keys: the text the key types, UTF-16; empty for keys that type nothing.
    rtl::String Text;
    uint32_t Modifiers = 0;   // TModifier bits
    // Mouse: position in the window's drawing area, top-left origin, pixels.
    double X = 0;
    double Y = 0;
    // Mouse: 1 left, 2 middle, 3 right.
    int Button = 0;
    // Mouse down: 1 for a single click, 2 for the second click of a double click.
    int ClickCount = 1;
    // Wheel: scroll steps, positive downwards and to the right, as GDK counts them.
    double WheelX = 0;
    double WheelY = 0;
    // Milliseconds of the window system's clock; 0 when injected.
    uint32_t Time = 0;
};

// Records the event as the current one, fills in its virtual key, and delivers it to
// the client of its window; an exception from the client goes to the application's
// handling. GTK's handlers call this; tests call it to inject input exactly where GTK
// does. The event stays current until the next one arrives. Answers the client's "used"
// (an event that raised counts as used; one without a window as unused).
bool DispatchInput(const TInputEvent& event);

// The event being delivered, or the last one delivered (a default event before any).
const TInputEvent& CurrentEvent();

// Forgets the current event if it names this window (the window is going away).
void ForgetWindow(const TNativeWindow* window);

// The Windows-style virtual key (VK_*) of a key: a letter by the character its key value
// types (the layout decides); function keys, Tab, the navigation keys, Insert and Help,
// Clear and Num Lock, Return, keypad Enter, BackSpace and Escape by key value; the keypad,
// the digit row, the punctuation keys, the ISO key and letter keys that type no letter by
// position (the X hardware key code); 0 for every other key (Space, the modifiers, Pause,
// F20 and up, ...) and for a key without hardware code that the first two rules miss.
uint16_t VirtualKeyOf(uint32_t keyValue, uint16_t hardwareCode);
// The character a key value stands for (what the key types without modifiers other than
// Shift); 0 for a key value without one.
char16_t CharacterOf(uint32_t keyValue);

}
