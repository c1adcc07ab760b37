/*
 * Defines the small source texts the app tests write into their trees, plus a helper that runs a
 * conversion and turns the exception that ended it into text.
 */
#include "SongSources.h"

namespace lyrimax::test {

// The UTF-8 byte order mark as its three bytes, for tests that put it in front of a source.
const std::string kBom = "\xEF\xBB\xBF";

const std::string kOpenLyrics =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song xmlns=\"http://openlyrics.info/namespace/2009/song\">"
    "<properties><titles><title>Lyrics Song</title></titles></properties>"
    "<lyrics><verse name=\"v1\"><lines>first line</lines></verse></lyrics></song>\n";

const std::string kDreamBeam = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DreamSong><Version>0.73</Version>"
                               "<Text1><Text>dream line</Text></Text1></DreamSong>\n";

const std::string kPowerPraise = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ppl><general><title>Praise Song</title>"
                                 "</general><songtext><part caption=\"Strophe 1\"><slide><line>praise line</line>"
                                 "</slide></part></songtext></ppl>\n";

const std::string kFoilPresenter = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<foilpresenterfolie><titel>"
                                   "<titelstring>Foil Song</titelstring></titel><strophen><strophe><key>1</key>"
                                   "<text>foil line</text></strophe></strophen></foilpresenterfolie>\n";

std::string OpenSongSource(const std::string& title)
{
    // The title goes in unescaped, so it must not hold markup characters such as "<" or "&" if the
    // result is to stay well-formed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song><title>" + title +
           "</title><lyrics>[V1]\n line one\n line two</lyrics></song>\n";
}

std::string StartAndCatch(TConversionRun& run, const std::vector<String>& sources, const String& outputFolder)
{
    try {
        run.Start(sources, outputFolder);
    } catch (const rtl::Exception& e) {
        return rtl::ToUtf8(e.Message());
    }
    // An empty result cannot tell a normal return from an exception whose message is empty.
    return "";
}

}
