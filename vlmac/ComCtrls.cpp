// The common controls' unit: the tool bar, the up-down and track bar classes, and the
// classes form resources name.
#include "vlmac/ComCtrls.h"

#include "platform/rtl/ClassRegistry.h"

#include <array>

namespace vlmac {

void TToolBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TToolBar>);
}

void TUpDown::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TUpDown>);
}

void TTrackBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTrackBar>);
}

// ---- [unit] ----------------------------------------------------------------------------

namespace {

std::array<rtl::TClass, 7> comCtrlsClasses()
{
    return { TToolBar::StaticClassType(), TProgressBar::StaticClassType(), TStatusBar::StaticClassType(),
        TUpDown::StaticClassType(), TTrackBar::StaticClassType(), TPageControl::StaticClassType(),
        TTabSheet::StaticClassType() };
}

}

void RegisterComCtrlsStyles(bool Register);
void RegisterPageControlStyles(bool Register);

void InitializeComCtrls()
{
    for (rtl::TClass type : comCtrlsClasses())
        rtl::RegisterClass(type);
    RegisterComCtrlsStyles(true);
    RegisterPageControlStyles(true);
}

void FinalizeComCtrls()
{
    RegisterPageControlStyles(false);
    RegisterComCtrlsStyles(false);
    for (rtl::TClass type : comCtrlsClasses())
        rtl::UnRegisterClass(type);
}

}
