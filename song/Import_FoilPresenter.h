// The FoilPresenter reader: a FoilPresenter song file (".foil", XML, root element
// "foilpresenterfolie", German element names) becomes a song. It is the only reader that
// measures text: lyric lines wider than 400 pixels in Arial at 15 points are broken.
#pragma once

#include "song/CreateSngUnit.h"
#include "song/ImportBaseClass.h"

#include <memory>

namespace xml {
class TXmlNode;
}

namespace lyrimax {

RTL_EXCEPTION_CLASS(EFoilPresenterImport, rtl::Exception);

// How many leading characters of a line fit a width, in pixels of the lyrics font: the
// last position whose rounded running sum of advances is at most `maxExtent` (0 when
// the first character alone is wider, the length when the whole line fits).
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual int32_t FitCount(StringView line, int32_t maxExtent) const = 0;
};

// The lyrics font as the reader measures it: "Arial" at 15 points, 20 pixels at 96
// pixels per inch. Made on first use and kept for the rest of the run.
const ITextMeasure& LyricsTextMeasure();

class TFoilPresenterImport : public TSongFileImport {
    RTL_CLASS(TFoilPresenterImport)
public:
    TFoilPresenterImport();
    ~TFoilPresenterImport() override;

    // Replaces the song by the one in the file. Raises EFoilPresenterImport "%s is not a
    // valid FoilPresenter file" for another root element, and with the reason added for a
    // verse order number that names no strophe; the XML layer's exceptions pass through.
    void LoadFromFile(const String& fileName) override;

private:
    void ReadStrophe(const xml::TXmlNode& strophe);
    void AddLinesBrokenToWidth(StringView text);

    // The part name of each strophe in document order: the verse order refers to them
    // by index.
    std::unique_ptr<rtl::TStringList> FMarkers;
};

}
