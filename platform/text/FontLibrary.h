// Finding font faces: our alias table, then fontconfig, with the answer checked.
//
// Fontconfig always answers with some face, so a name the program relies on for its
// measurements (Arial for the line breaking of lyrics) would silently come out in a face
// with other widths when its stand-in is missing. The alias table names the families that
// may answer such a name; when none of them is installed, finding the face fails.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct FT_LibraryRec_* FT_Library;

namespace text {

// No installed face answers a name whose stand-in we rely on.
RTL_EXCEPTION_CLASS(EFontNotFound, rtl::Exception);

struct FontTraits {
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const FontTraits&, const FontTraits&) = default;
};

// A face on disk as fontconfig found it, with the names it gives.
struct FaceLocation {
    std::string File;
    int Index = 0;
    rtl::String Family;
    rtl::String Style;
    rtl::String FullName;
    FontTraits Traits;
};

// The families that may answer `name`, in order of preference. Required: a name of the
// alias table, which must resolve to one of them; otherwise the name itself, for which
// fontconfig's fallback face is accepted as the platform's fallback font.
struct StandIns {
    std::vector<rtl::String> Families;
    bool Required = false;
};
StandIns StandInsFor(rtl::StringView name);

// The face for `name` with the traits (as near as the family has them) in `config`.
// Raises EFontNotFound naming the name and its stand-ins when a required one is missing.
FaceLocation FindFace(FcConfig* config, rtl::StringView name, FontTraits traits);

// The face of `family` that has exactly the traits; nullopt when the family lacks it.
std::optional<FaceLocation> FindFamilyFace(FcConfig* config, rtl::StringView family, FontTraits traits);

// The names of the installed font families (each once, in fontconfig's order).
std::vector<rtl::String> FamilyNames(FcConfig* config);

// The faces that may draw the characters a face lacks, in the order fontconfig sorts
// them for the face's family and traits, each with the characters it has.
class FallbackFaces {
public:
    FallbackFaces(FcConfig* config, const FaceLocation& primary);
    ~FallbackFaces();
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // The first of the faces that has `codePoint`; nullopt when none has it.
    std::optional<FaceLocation> FaceFor(char32_t codePoint) const;

private:
    struct Candidate;
    std::vector<Candidate> FCandidates;
};

// The process's font setup, made once on first use: fontconfig's configuration with
// Wine's Tahoma registered when it is installed, and one FreeType library.
class FontLibrary {
public:
    static FontLibrary& Instance();

    FcConfig* Config() const { return FConfig; }
    FT_Library FreeType() const { return FFreeType; }
    // FreeType's library object is not thread-safe for opening and closing faces.
    std::mutex& FaceLock() { return FFaceLock; }

    // The face to take a character from that `primary` lacks (see FallbackFaces): asks
    // fontconfig once per primary face, then only looks up the faces' characters.
    std::optional<FaceLocation> FallbackFace(const FaceLocation& primary, char32_t codePoint);

private:
    FontLibrary();
    FcConfig* FConfig = nullptr;
    FT_Library FFreeType = nullptr;
    std::mutex FFaceLock;
    std::mutex FFallbackLock;
    std::map<std::pair<std::string, int>, std::unique_ptr<FallbackFaces>> FFallbacks; // by file and index
};

}
