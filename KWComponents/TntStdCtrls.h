// TntStdCtrls: classes that add nothing to the standard controls, so that form resources
// naming them load. Each joins once its base class exists here.
#pragma once

#include "vlmac/StdCtrls.h"

namespace kwcomponents {

class TTntEdit : public vlmac::TEdit {
    RTL_CLASS(TTntEdit, vlmac::TEdit)
public:
    using TEdit::TEdit;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Registers the alias classes for form resources.
void RegisterTntStdCtrls();

}
