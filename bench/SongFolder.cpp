#include "SongFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace lyrimax::bench {

namespace {

// Deterministic words so that every run converts the same text.
const char* const kWords[] = { "grace", "light", "morning", "river", "singing", "heart", "mountain", "shepherd",
                               "glory", "kingdom", "evening", "faithful", "mercy", "anthem", "joyful", "peace" };

std::string line(int song, int verse, int row, int words)
{
    std::string text;
    for (int w = 0; w < words; ++w) {
        if (w)
            text += ' ';
        text += kWords[(song * 7 + verse * 5 + row * 3 + w) % 16];
    }
    return text;
}

std::string title(int song)
{
    return "Song " + std::to_string(song) + " " + kWords[song % 16];
}

constexpr int kVerses = 4;
constexpr int kRows = 4;

std::string openSong(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song>\n  <title>" + title(song) +
                       "</title>\n  <author>Writer " + std::to_string(song % 50) +
                       "</author>\n  <copyright>Public Domain</copyright>\n  <lyrics>";
    for (int v = 1; v <= kVerses; ++v) {
        text += "[V" + std::to_string(v) + "]\n";
        for (int r = 0; r < kRows; ++r) {
            if (r % 2 == 0)
                text += ".G       D        Em      C\n";
            text += " " + line(song, v, r, 6) + "\n";
        }
    }
    return text + "</lyrics>\n  <presentation>V1 V2 V3 V4</presentation>\n</song>\n";
}

std::string openLyrics(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.8\">\n"
                       "  <properties>\n    <titles><title>" +
                       title(song) + "</title></titles>\n    <authors><author>Writer " + std::to_string(song % 50) +
                       "</author></authors>\n    <verseOrder>v1 v2 v3 v4</verseOrder>\n  </properties>\n  <lyrics>\n";
    for (int v = 1; v <= kVerses; ++v) {
        text += "    <verse name=\"v" + std::to_string(v) + "\"><lines>";
        for (int r = 0; r < kRows; ++r)
            text += (r ? "<br/>" : "") + line(song, v, r, 6);
        text += "</lines></verse>\n";
    }
    return text + "  </lyrics>\n</song>\n";
}

std::string dreamBeam(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DreamSong>\n  <Version>0.73</Version>\n"
                       "  <MultiLang>false</MultiLang>\n  <Text0><Text>" +
                       title(song) + "</Text></Text0>\n  <Text1>\n    <Text>";
    for (int v = 1; v <= kVerses; ++v) {
        text += "\n\n";
        for (int r = 0; r < kRows; ++r)
            text += line(song, v, r, 6) + "\n";
    }
    return text + "</Text>\n  </Text1>\n  <Text2><Text>Writer " + std::to_string(song % 50) +
           "</Text></Text2>\n</DreamSong>\n";
}

std::string foilPresenter(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<foilpresenterfolie>\n  <titel><titelstring>" +
                       title(song) + "</titelstring></titel>\n  <ccliid>" + std::to_string(1000 + song) +
                       "</ccliid>\n  <tonart>f-Moll</tonart>\n  <strophen>\n";
    for (int v = 1; v <= kVerses; ++v) {
        text += "    <strophe><key>" + std::to_string(v) + "</key><text>";
        // Every other line is long enough to be broken at 400 pixels.
        for (int r = 0; r < kRows; ++r)
            text += (r ? "\n" : "") + line(song, v, r, r % 2 ? 14 : 6);
        text += "</text></strophe>\n";
    }
    text += "  </strophen>\n  <reihenfolge>";
    for (int v = 0; v < kVerses; ++v)
        text += "<strophennummer>" + std::to_string(v) + "</strophennummer>";
    return text + "</reihenfolge>\n</foilpresenterfolie>\n";
}

std::string powerPraise(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ppl version=\"3.0\">\n  <general><title>" +
                       title(song) + "</title><category>Praise</category></general>\n  <songtext>\n";
    for (int v = 1; v <= kVerses; ++v) {
        text += "    <part caption=\"Strophe " + std::to_string(v) + "\">";
        for (int slide = 0; slide < 2; ++slide) {
            text += "<slide>";
            for (int r = 0; r < kRows / 2; ++r)
                text += "<line>" + line(song, v, slide * 2 + r, 6) + "</line>";
            text += "</slide>";
        }
        text += "</part>\n";
    }
    text += "  </songtext>\n  <order>";
    for (int v = 1; v <= kVerses; ++v)
        text += "<item>Strophe " + std::to_string(v) + "</item>";
    return text + "</order>\n  <information><copyright><text><line>Public Domain</line></text></copyright>"
                  "</information>\n</ppl>\n";
}

struct Format {
    const char* folder;
    const char* extension;
    std::string (*text)(int song);
    bool dreamBeam;
};

const Format kFormats[] = {
    { "OpenSong", "", openSong, false },
    { "OpenLyrics", ".xml", openLyrics, false },
    { "DreamBeam", ".xml", dreamBeam, true },
    { "FoilPresenter", ".foil", foilPresenter, false },
    { "PowerPraise", ".ppl", powerPraise, false },
};

}

SongFolder::SongFolder(int songs)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FRoot = pattern;
    for (const Format& format : kFormats)
        std::filesystem::create_directories(FRoot + "/in/" + format.folder);

    for (int song = 0; song < songs; ++song) {
        const Format& format = kFormats[song % std::size(kFormats)];
        std::string path = FRoot + "/in/" + format.folder + "/song" + std::to_string(song) + format.extension;
        std::string bytes = format.text(song);
        std::ofstream(path, std::ios::binary) << bytes;
        FBytes += int64_t(bytes.size());
        FFiles.push_back(path);
        (format.dreamBeam ? FDreamBeamList : FMainList).push_back(rtl::FromUtf8(path));
    }
}

SongFolder::~SongFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

}
