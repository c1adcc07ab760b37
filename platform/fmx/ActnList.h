// The platform's action link: the base of the links that keep a control in step with
// its action.
#pragma once

#include "platform/rtl/Actions.h"

namespace fmx {

class TActionLink : public rtl::TContainedActionLink {
    RTL_CLASS(TActionLink, rtl::TContainedActionLink)
public:
    using TContainedActionLink::TContainedActionLink;
};

}
