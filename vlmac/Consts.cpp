/*
 * Defines the resource strings declared in the header: descriptions of picture file formats and
 * captions of stock buttons. Each starts with its default English text, and most captions carry
 * "&" before their mnemonic letter.
 */
#include "vlmac/Consts.h"

namespace vlmac {

rtl::TResourceString SVBitmaps(u"Bitmaps");
rtl::TResourceString SVIcons(u"Icons");
rtl::TResourceString SVMetafiles(u"Metafiles");
rtl::TResourceString SVEnhMetafiles(u"Enhanced Metafiles");
rtl::TResourceString SVJPEGImages(u"JPEG Image File");
rtl::TResourceString SVPNGImages(u"Portable Network Graphics");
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
