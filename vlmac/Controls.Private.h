// What the controls unit's sources share and its header does not publish.
#pragma once

namespace vlmac {

// The unit's shut-down of the mouse: frees the mouse object and forgets the remembered
// capture control.
void FinalizeMouse();

}
