// The tool window.
#include "vlmac/ToolWin.h"

#include "platform/rtl/TypInfo.h"

namespace vlmac {

namespace {

// Type info for the four edge flags, built once on first call as a function-local static; the set
// type below is built from it.
const rtl::TTypeInfo& typeInfoEdgeBorder()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TEdgeBorder", { u"ebLeft", u"ebTop", u"ebRight", u"ebBottom" });
    return type;
}

const rtl::TTypeInfo& typeInfoEdgeBorders()
{
    // The set's element type is the enumeration above, so EdgeBorders is published as a set of
    // those four names.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::SetOf(u"TEdgeBorders", typeInfoEdgeBorder());
    return type;
}

const rtl::TTypeInfo& typeInfoEdgeStyle()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TEdgeStyle", { u"esNone", u"esRaised", u"esLowered" });
    return type;
}

}

TToolWindow::TToolWindow(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle |= csPannable;
    // These match the member initializers and the defaults published in Publish.
    FEdgeBorders = ebLeft | ebTop | ebRight | ebBottom;
    FEdgeInner = TEdgeStyle::esRaised;
    FEdgeOuter = TEdgeStyle::esLowered;
}

void TToolWindow::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case WM_NCPAINT: break;   // the edges take room but are not drawn
    case CM_CTL3DCHANGED:
        // The default handling runs first. The window is remade only when some edge is present,
        // because with no edge WMNCCalcSize leaves the client rectangle as it is.
        DefaultHandler(Message);
        if (FEdgeBorders != 0)
            RecreateWnd();
        break;
    case CM_BORDERCHANGED:
        // The window is remade before the base class sees the message.
        RecreateWnd();
        TWinControl::Dispatch(Message);
        break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TToolWindow::WMNCCalcSize(TMessage& Message)
{
    // The border width is left to the windowed control's handler below, so that it
    // counts once.
    if (Message.LParam) {
        // rgrc[0] is the proposed client rectangle. It is changed only when LParam carries the
        // structure.
        RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0];
        // Each edge that is not esNone takes one pixel. With a raised inner and a lowered outer
        // edge that is 2, so each named side moves in by 2; with both esNone nothing moves.
        const int edgeSize = (FEdgeInner != TEdgeStyle::esNone ? 1 : 0) + (FEdgeOuter != TEdgeStyle::esNone ? 1 : 0);
        if (FEdgeBorders & ebLeft)
            r.left += edgeSize;
        if (FEdgeBorders & ebTop)
            r.top += edgeSize;
        if (FEdgeBorders & ebRight)
            r.right -= edgeSize;
        if (FEdgeBorders & ebBottom)
            r.bottom -= edgeSize;
    }
    TWinControl::WMNCCalcSize(Message);
}

void TToolWindow::SetEdgeBorders(TEdgeBorders Value)
{
    // An equal value returns early, so the window is not remade.
    if (Value == FEdgeBorders)
        return;
    FEdgeBorders = Value;
    RecreateWnd();
}

void TToolWindow::SetEdgeInner(TEdgeStyle Value)
{
    if (Value == FEdgeInner)
        return;
    FEdgeInner = Value;
    RecreateWnd();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle Value)
{
    if (Value == FEdgeOuter)
        return;
    FEdgeOuter = Value;
    RecreateWnd();
}

void TToolWindow::Publish(rtl::TClassBuilder& builder)
{
    // The published defaults are the same values the constructor sets.
    builder.Set(u"EdgeBorders", typeInfoEdgeBorders(), &TToolWindow::GetEdgeBorders, &TToolWindow::SetEdgeBorders)
        .Default(ebLeft | ebTop | ebRight | ebBottom);
    builder.Enumeration(u"EdgeInner", typeInfoEdgeStyle(), &TToolWindow::GetEdgeInner, &TToolWindow::SetEdgeInner)
        .Default(int64_t(TEdgeStyle::esRaised));
    builder.Enumeration(u"EdgeOuter", typeInfoEdgeStyle(), &TToolWindow::GetEdgeOuter, &TToolWindow::SetEdgeOuter)
        .Default(int64_t(TEdgeStyle::esLowered));
}

}
