#include "vlmac/Consts.h"

namespace vlmac {

rtl::TResourceString SOKButton(u"OK");
rtl::TResourceString SCancelButton(u"Cancel");
rtl::TResourceString SYesButton(u"&Yes");
rtl::TResourceString SNoButton(u"&No");
rtl::TResourceString SHelpButton(u"&Help");
rtl::TResourceString SCloseButton(u"&Close");
rtl::TResourceString SIgnoreButton(u"&Ignore");
rtl::TResourceString SRetryButton(u"&Retry");
rtl::TResourceString SAbortButton(u"Abort");
rtl::TResourceString SAllButton(u"&All");

}
