#include "platform/text/FontLibrary.h"

#include <algorithm>

#include <array>
#include <filesystem>
#include <memory>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace text {

namespace {

struct Alias {
    std::u16string_view Name;
    std::array<std::u16string_view, 2> Families; // in order of preference; "" ends
};

// Names the program asks for, with the faces installed in their place. Liberation Sans
// has Arial's advance widths, so lines break where they would in Arial.
constexpr std::array kAliases = {
    Alias { u"Arial", { u"Liberation Sans" } },
    Alias { u"ArialMT", { u"Liberation Sans" } },
    Alias { u"Helvetica", { u"Liberation Sans" } },
    Alias { u"LucidaGrande", { u"DejaVu Sans" } },
    Alias { u"MS Shell Dlg 2", { u"DejaVu Sans" } },
    Alias { u"Tahoma", { u"Tahoma", u"DejaVu Sans" } }, // Wine's Tahoma when installed
};

// Wine installs its fonts outside fontconfig's folders.
constexpr std::array<const char*, 2> kWineTahomaFiles = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

const FcChar8* Utf8Arg(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

rtl::String PatternString(FcPattern* pattern, const char* object, int n = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch)
        return {};
    return rtl::FromUtf8(reinterpret_cast<const char*>(value));
}

int PatternInteger(FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool HasFamily(FcPattern* pattern, rtl::StringView family)
{
    FcChar8* value = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
        if (rtl::SameText(rtl::FromUtf8(reinterpret_cast<const char*>(value)), family))
            return true;
    }
    return false;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Every face of the configuration in fontconfig's order of preference for a family and
// traits, with its substitution rules applied as for any request. `trim` leaves out the
// faces that have no character the ones before them lack.
FontSetPtr SortFamily(FcConfig* config, rtl::StringView family, FontTraits traits, bool trim)
{
    PatternPtr pattern(FcPatternCreate());
    const std::string name = rtl::ToUtf8(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8Arg(name));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, traits.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, traits.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return FontSetPtr(FcFontSort(config, pattern.get(), trim ? FcTrue : FcFalse, nullptr, &result));
}

// Fontconfig's best outline face for a family and traits; it always answers something.
// The face comes as the font declares itself: FcFontMatch would also apply the rules
// that fake a bold or oblique face the family lacks, and report the faked traits.
PatternPtr MatchFamily(FcConfig* config, rtl::StringView family, FontTraits traits)
{
    const FontSetPtr sorted = SortFamily(config, family, traits, false);
    PatternPtr best;
    if (sorted && sorted->nfont > 0) {
        FcPatternReference(sorted->fonts[0]);
        best.reset(sorted->fonts[0]);
    }
    return best;
}

FaceLocation LocationOf(FcPattern* match)
{
    FaceLocation face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        face.File = reinterpret_cast<const char*>(file);
    face.Index = PatternInteger(match, FC_INDEX, 0);
    face.Family = PatternString(match, FC_FAMILY);
    face.Style = PatternString(match, FC_STYLE);
    face.FullName = PatternString(match, FC_FULLNAME);
    if (face.FullName.empty())
        face.FullName = face.Style.empty() ? face.Family : face.Family + u' ' + face.Style;
    face.Traits.Bold = PatternInteger(match, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
    face.Traits.Italic = PatternInteger(match, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return face;
}

rtl::String QuotedList(const std::vector<rtl::String>& families)
{
    rtl::String list;
    for (size_t i = 0; i < families.size(); ++i) {
        if (i > 0)
            list += i + 1 == families.size() ? u" or " : u", ";
        list += u'"' + families[i] + u'"';
    }
    return list;
}

} // namespace

StandIns StandInsFor(rtl::StringView name)
{
    for (const Alias& alias : kAliases) {
        if (!rtl::SameText(alias.Name, name))
            continue;
        StandIns result { {}, true };
        for (std::u16string_view family : alias.Families) {
            if (!family.empty())
                result.Families.emplace_back(family);
        }
        return result;
    }
    return StandIns { { rtl::String(name) }, false };
}

FaceLocation FindFace(FcConfig* config, rtl::StringView name, FontTraits traits)
{
    const StandIns standIns = StandInsFor(name);
    PatternPtr fallback;
    for (const rtl::String& family : standIns.Families) {
        PatternPtr match = MatchFamily(config, family, traits);
        if (match && HasFamily(match.get(), family))
            return LocationOf(match.get());
        if (!fallback)
            fallback = std::move(match);
    }
    if (standIns.Required || !fallback) {
        throw EFontNotFound(rtl::Format(u"The font \"%s\" is drawn with %s, which is not installed",
            { rtl::String(name), QuotedList(standIns.Families) }));
    }
    // A name nobody stands in for gets the platform's fallback face, as on the Mac.
    return LocationOf(fallback.get());
}

std::vector<rtl::String> FamilyNames(FcConfig* config)
{
    std::vector<rtl::String> names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
                continue;
            rtl::String name = rtl::FromUtf8(reinterpret_cast<const char*>(family));
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

std::optional<FaceLocation> FindFamilyFace(FcConfig* config, rtl::StringView family, FontTraits traits)
{
    PatternPtr match = MatchFamily(config, family, traits);
    if (!match || !HasFamily(match.get(), family))
        return std::nullopt;
    FaceLocation face = LocationOf(match.get());
    if (face.Traits != traits)
        return std::nullopt;
    return face;
}

struct FallbackFaces::Candidate {
    FaceLocation Face;
    FcCharSet* Chars = nullptr; // one reference held
};

FallbackFaces::FallbackFaces(FcConfig* config, const FaceLocation& primary)
{
    // The order the platform's own text layout takes its fallback faces in. Faces that
    // add no character to those before them never answer and are left out.
    const FontSetPtr sorted = SortFamily(config, primary.Family, primary.Traits, true);
    if (!sorted)
        return;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcBool outline = FcFalse;
        FcCharSet* chars = nullptr;
        // Glyphs come from outlines only, as the primary's do.
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
            continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch)
            continue;
        FaceLocation face = LocationOf(font);
        if (face.File.empty() || (face.File == primary.File && face.Index == primary.Index))
            continue;
        FCandidates.push_back({ std::move(face), FcCharSetCopy(chars) });
    }
}

FallbackFaces::~FallbackFaces()
{
    for (Candidate& candidate : FCandidates)
        FcCharSetDestroy(candidate.Chars);
}

std::optional<FaceLocation> FallbackFaces::FaceFor(char32_t codePoint) const
{
    for (const Candidate& candidate : FCandidates) {
        if (FcCharSetHasChar(candidate.Chars, codePoint))
            return candidate.Face;
    }
    return std::nullopt;
}

std::optional<FaceLocation> FontLibrary::FallbackFace(const FaceLocation& primary, char32_t codePoint)
{
    std::lock_guard lock(FFallbackLock);
    std::unique_ptr<FallbackFaces>& faces = FFallbacks[{ primary.File, primary.Index }];
    if (!faces)
        faces = std::make_unique<FallbackFaces>(FConfig, primary);
    return faces->FaceFor(codePoint);
}

FontLibrary& FontLibrary::Instance()
{
    // Made once and kept for the life of the process: a conversion run measures
    // thousands of lines and must not set fontconfig up again for each.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary()
{
    FConfig = FcConfigReference(nullptr);
    if (!FConfig)
        throw EFontNotFound(u"Fontconfig could not be initialised");
    if (!FindFamilyFace(FConfig, u"Tahoma", {})) {
        for (const char* file : kWineTahomaFiles) {
            std::error_code error;
            if (std::filesystem::exists(file, error))
                FcConfigAppFontAddFile(FConfig, reinterpret_cast<const FcChar8*>(file));
        }
    }
    if (FT_Init_FreeType(&FFreeType) != 0)
        throw EFontNotFound(u"FreeType could not be initialised");
}

}
