// VLMac.Forms, frames (Forms.Frames.cpp): form-like containers read from a form resource
// of their own.
#pragma once

#include "vlmac/MacOS/Forms.ScrollBars.h"

namespace vlmac {

// A form-like container read from a form resource of its own and placed on forms. A
// TFrame made directly is 320 x 240 and reads nothing; a subclass reads its resource
// (EResNotFound "Resource %s not found" without one).
class TCustomFrame : public TScrollingWinControl {
    RTL_CLASS(TCustomFrame, TScrollingWinControl)
public:
    explicit TCustomFrame(rtl::TComponent* AOwner);
    void AfterConstruction() override;
    void SetParent(fmx::TFmxObject* Value) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"Framestyle"; }
    void PaintWindow(HDC) override { }
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
};
using TCustomFrameClass = rtl::TClass;

class TFrame : public TCustomFrame {
    RTL_CLASS(TFrame, TCustomFrame)
public:
    using TCustomFrame::TCustomFrame;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Registers (or removes) "Framestyle", the code-built style of frames.
void RegisterFrameStyle(bool Register);

}
