#include "KWComponents/TntStdCtrls.h"

#include "platform/rtl/ClassRegistry.h"

namespace kwcomponents {

void TTntEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntEdit>);
}

void RegisterTntStdCtrls()
{
    rtl::RegisterClasses({ TTntEdit::StaticClassType() });
}

}
