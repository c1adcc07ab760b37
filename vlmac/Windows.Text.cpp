/*
 * Implements the text-folding entry point and the font constructor. MapToPreComposedString first
 * checks its flags and reads the source through CountedText. It then optionally folds script
 * digits, picks an ICU normaliser with normalizer() and runs it through normalized(). normalized()
 * asks ICU for the output length first, then normalises a second time into a buffer of exactly
 * that size. CreateFontIndirectW copies a LOGFONT record member by member into a new TFontImpl and
 * hands it to the GDI table.
 */
#include "vlmac/Windows.h"

#include "Units/DUtil.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <unicode/unorm2.h>

namespace vlmac {

namespace {

// Picks the ICU form from the flags. MAP_FOLDCZONE takes precedence, giving NFKD with
// MAP_COMPOSITE and NFKC without it, and MAP_PRECOMPOSED alone gives NFC. Any other combination
// returns nullptr, which the caller takes as no normalisation, so the text stays as it is.
const UNormalizer2* normalizer(DWORD flags)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* result = nullptr;
    if (flags & MAP_FOLDCZONE)
        result = (flags & MAP_COMPOSITE) ? unorm2_getNFKDInstance(&status) : unorm2_getNFKCInstance(&status);
    else if (flags & MAP_PRECOMPOSED)
        result = unorm2_getNFCInstance(&status);
    // A failed ICU lookup raises instead of returning a null form, which would make the caller
    // skip folding without notice.
    if (U_FAILURE(status))
        throw rtl::EOSError(u"MapToPreComposedString: no normaliser", 0);
    return result;
}

rtl::String normalized(const UNormalizer2* form, const rtl::String& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The first pass has no buffer and only measures. ICU reports the needed length with
    // U_BUFFER_OVERFLOW_ERROR, which is expected here and not treated as a failure.
    const int32_t length = unorm2_normalize(form, text.data(), int32_t(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw rtl::EOSError(u"MapToPreComposedString: normalisation failed", 0);
    rtl::String result(size_t(length), u'\0');
    // The status must be reset, because an ICU call handed a failure status on entry does nothing.
    status = U_ZERO_ERROR;
    unorm2_normalize(form, text.data(), int32_t(text.size()), result.data(), length, &status);
    if (U_FAILURE(status))
        throw rtl::EOSError(u"MapToPreComposedString: normalisation failed", 0);
    return result;
}

}

int MapToPreComposedString(DWORD dwFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest)
{
    const bool precomposed = dwFlags & MAP_PRECOMPOSED;
    const bool composite = dwFlags & MAP_COMPOSITE;
    // PRECOMPOSED and COMPOSITE contradict each other, and ligature expansion cannot be combined
    // with either. Both cases are refused before any text is read.
    if ((precomposed && composite) || ((dwFlags & MAP_EXPAND_LIGATURES) && (precomposed || composite))) {
        failWith(ERROR_INVALID_FLAGS);
        return 0;
    }
    rtl::String text = CountedText(lpSrcStr, cchSrc, TMinusOneCount::UpToTheZero);
    if (dwFlags & MAP_FOLDDIGITS)
        text = dutil::FoldScriptDigits(text);
    if ((precomposed || composite) && !text.empty()) {
        // MAP_COMPOSITE alone leaves the text as it is.
        if (const UNormalizer2* form = normalizer(dwFlags))
            text = normalized(form, text);
    }
    // A source count of -1 means the terminating zero was counted, so it counts in the result too.
    // For example, a zero-terminated "abc" gives 4 and a counted "abc" gives 3.
    const int count = int(text.size()) + (cchSrc < 0 ? 1 : 0);
    if (cchDest == 0)
        return count;
    if (cchDest < count) {
        failWith(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const size_t copied = std::min(text.size(), size_t(cchDest));
    std::copy_n(text.data(), copied, lpDestStr);
    // The zero only where the destination has room for it: a caller may have given
    // exactly the count of a counted text.
    if (copied < size_t(cchDest))
        lpDestStr[copied] = 0;
    return count;
}

HFONT CreateFontIndirectW(const tagLOGFONTW& lplf)
{
    auto font = std::make_unique<TFontImpl>();
    const rtl::StringView face(lplf.lfFaceName, LF_FACESIZE);
    // The face buffer need not hold a zero. find returns npos when it has none, and the min then
    // caps the name at LF_FACESIZE characters.
    font->SetFaceName(rtl::String(face.substr(0, std::min(face.find(u'\0'), face.size()))));
    font->SetHeight(lplf.lfHeight);
    font->SetWidth(lplf.lfWidth);
    font->SetEscapement(lplf.lfEscapement);
    font->SetOrientation(lplf.lfOrientation);
    font->SetWeight(lplf.lfWeight);
    font->SetItalic(lplf.lfItalic);
    font->SetUnderline(lplf.lfUnderline);
    font->SetStrikeOut(lplf.lfStrikeOut);
    font->SetCharSet(lplf.lfCharSet);
    font->SetOutPrecision(lplf.lfOutPrecision);
    font->SetClipPrecision(lplf.lfClipPrecision);
    font->SetQuality(lplf.lfQuality);
    font->SetPitchAndFamily(lplf.lfPitchAndFamily);
    return GdiTable().CreateHandle(otFont, std::move(font), nullptr, false);
}

}
