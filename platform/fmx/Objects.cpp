#include "platform/fmx/Objects.h"

namespace fmx {

void TRectangle::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas)
        return;
    TCanvasStateScope scope(*canvas);
    canvas->Fill() = Fill();
    canvas->Stroke() = Stroke();
    canvas->FillRect(LocalRect());
    canvas->DrawRect(LocalRect());
}

}
