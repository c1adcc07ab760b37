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

class TLyricsCanvas;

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
    // The bitmap canvas the lines are measured on: made for the first strophe text and
    // kept for every later one the reader object reads.
    std::unique_ptr<TLyricsCanvas> FMeasure;
};

}
