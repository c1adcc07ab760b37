// VLMac.WinInternal.Edges: the colours of the 3-D edges DrawEdge draws on canvas device
// contexts and own ones alike.
#pragma once

#include "vlmac/WinInternal.WinTypes.h"

namespace vlmac {

constexpr COLORREF kEdgeDarkShadow = 0x696969;
constexpr COLORREF kEdgeLight = 0xE3E3E3;
constexpr COLORREF kEdgeShadow = 0xA0A0A0;
constexpr COLORREF kEdgeHighlight = 0xFFFFFF;

struct TEdgeColours {
    COLORREF TopLeft;       // the left and top sides
    COLORREF BottomRight;   // the right and bottom sides
};

// The outer border's colours by the edge's low four bits. `unlisted` is both colours of
// an edge of no listed kind: a canvas device context draws nothing there (it passes a
// colour it knows as none), an own device context draws white.
constexpr TEdgeColours OuterEdgeColours(UINT edge, COLORREF unlisted)
{
    switch (edge & 0xF) {
    case 1: case 5: case 9: return { kEdgeLight, kEdgeDarkShadow };    // BDR_RAISEDOUTER, EDGE_RAISED, EDGE_BUMP
    case 2: case 6: case 10: return { kEdgeShadow, kEdgeHighlight };   // BDR_SUNKENOUTER, EDGE_ETCHED, EDGE_SUNKEN
    case 4: return { kEdgeHighlight, kEdgeShadow };                    // BDR_RAISEDINNER alone
    case 8: return { kEdgeDarkShadow, kEdgeLight };                    // BDR_SUNKENINNER alone
    default: return { unlisted, unlisted };
    }
}

// The inner border's colours of an edge with both an outer and an inner kind: raised
// (BDR_RAISEDINNER) or sunken.
constexpr TEdgeColours InnerEdgeColours(UINT edge)
{
    return (edge & 0xC) == 0x4 ? TEdgeColours { kEdgeHighlight, kEdgeShadow }
                               : TEdgeColours { kEdgeDarkShadow, kEdgeLight };
}

}
