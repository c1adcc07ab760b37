// VLMac.ToolWin: a windowed control that keeps a frame of edges inside its window
// rectangle on the sides its EdgeBorders name (the edges take room but are not drawn).
#pragma once

#include "vlmac/Controls.h"

namespace vlmac {

enum TEdgeBorder : uint8_t { ebLeft = 1 << 0, ebTop = 1 << 1, ebRight = 1 << 2, ebBottom = 1 << 3 };
using TEdgeBorders = uint8_t;
enum class TEdgeStyle : uint8_t { esNone, esRaised, esLowered };

class TToolWindow : public TWinControl {
    RTL_CLASS(TToolWindow, TWinControl)
public:
    // All four edges, a raised inner and a lowered outer edge; no handle is made.
    explicit TToolWindow(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;

    // A hook for derived classes; nothing calls it.
    virtual void ToolWindowHook() { }

    TEdgeBorders GetEdgeBorders() const { return FEdgeBorders; }
    // A different value is stored and the window made again; an equal one does nothing.
    void SetEdgeBorders(TEdgeBorders Value);
    TEdgeStyle GetEdgeInner() const { return FEdgeInner; }
    void SetEdgeInner(TEdgeStyle Value);
    TEdgeStyle GetEdgeOuter() const { return FEdgeOuter; }
    void SetEdgeOuter(TEdgeStyle Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    void WMNCCalcSize(TMessage& Message);

    TEdgeBorders FEdgeBorders = ebLeft | ebTop | ebRight | ebBottom;
    TEdgeStyle FEdgeInner = TEdgeStyle::esRaised;
    TEdgeStyle FEdgeOuter = TEdgeStyle::esLowered;
};

}
