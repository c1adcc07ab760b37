#include "SongFolder.h"

#include "song/SongFileName.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>

namespace lyrimax::bench {

namespace {

// Deterministic words so that every run converts the same text.
const char* const kWords[] = { "grace", "light", "morning", "river", "singing", "heart", "mountain", "shepherd",
                               "glory", "kingdom", "evening", "faithful", "mercy", "anthem", "joyful", "peace" };

// Word w of a row is entry (song*7 + verse*5 + row*3 + w) % 16, so neighbouring songs, verses and
// rows differ; song 1, verse 2, row 0, word 0 gives 17 % 16 = 1, "light".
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

// Song number and one word: song 17 gives "Song 17 light".
std::string title(int song)
{
    return "Song " + std::to_string(song) + " " + kWords[song % 16];
}

// Every generated format writes four verses of four rows; librarySong writes four parts of four
// rows.
constexpr int kVerses = 4;
constexpr int kRows = 4;

// Chord lines start with '.' and come before rows 0 and 2; lyric lines start with a blank.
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

// The four rows of a verse go into one lines element, joined by "<br/>" with no line breaks in
// between.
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

// Indented the way most programs write OpenLyrics: every lyric line on its own source line.
std::string openLyricsPretty(int song)
{
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n"
                       "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.8\" "
                       "createdIn=\"OpenLP 2.4.6\" modifiedIn=\"OpenLP 2.4.6\">\n"
                       "  <properties>\n    <titles>\n      <title>" +
                       title(song) + "</title>\n    </titles>\n    <authors>\n      <author>Writer " +
                       std::to_string(song % 50) +
                       "</author>\n    </authors>\n    <verseOrder>v1 v2 v3 v4</verseOrder>\n  </properties>\n"
                       "  <lyrics>\n";
    for (int v = 1; v <= kVerses; ++v) {
        text += "    <verse name=\"v" + std::to_string(v) + "\">\n      <lines>\n";
        for (int r = 0; r < kRows; ++r)
            text += "        " + line(song, v, r, 6) + (r + 1 < kRows ? "<br/>\n" : "\n");
        text += "      </lines>\n    </verse>\n";
    }
    return text + "  </lyrics>\n</song>\n";
}

// The title goes in Text0, the lyrics in Text1 with two newlines before each verse, and the author
// in Text2.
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

// Rows 1 and 3 get 14 words and rows 0 and 2 get six; strophe keys run 1 to 4.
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

// Each verse part holds two slides of two rows: slide 0 has rows 0 and 1, slide 1 has rows 2 and
// 3.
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

// dreamBeam sends a file to the DreamBeam list rather than the main list, so the benchmark's two
// Start calls get them apart.
struct Format {
    const char* folder;
    std::string (*name)(int song); // the file name, extension included
    std::string (*text)(int song);
    bool dreamBeam;
};

std::string plainName(int song) { return "song" + std::to_string(song); }
// Numbered the way song books number their songs; the dot starts no extension.
std::string dottedName(int song)
{
    // The number, a dot, a fixed word given as UTF-8 bytes, and a table word: song 3 ends with
    // "river".
    return std::to_string(song) + ". Pie\xC5\x9B\xC5\x84 " + kWords[song % 16];
}

// Seven entries. Two OpenSong entries and two OpenLyrics entries share a folder but get different
// song numbers, so names never clash; DreamBeam files also end in ".xml" but sit in their own
// folder.
const Format kMixedFormats[] = {
    { "OpenSong", plainName, openSong, false },
    { "OpenSong", dottedName, openSong, false },
    { "OpenLyrics", [](int song) { return plainName(song) + ".xml"; }, openLyrics, false },
    { "OpenLyrics", [](int song) { return plainName(song) + ".xml"; }, openLyricsPretty, false },
    { "DreamBeam", [](int song) { return plainName(song) + ".xml"; }, dreamBeam, true },
    { "FoilPresenter", [](int song) { return plainName(song) + ".foil"; }, foilPresenter, false },
    { "PowerPraise", [](int song) { return plainName(song) + ".ppl"; }, powerPraise, false },
};

// A library song: more verses and a chorus, chords over every other line.
std::string librarySong(int song)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song>\n  <title>" + title(song) +
                       "</title>\n  <author>Writer " + std::to_string(song % 50) +
                       "</author>\n  <copyright>Public Domain</copyright>\n  <hymn_number>" +
                       std::to_string(song) + "</hymn_number>\n  <presentation>V1 C V2 C V3 C</presentation>\n"
                       "  <ccli></ccli>\n  <capo print=\"false\"></capo>\n  <key>G</key>\n  <aka></aka>\n"
                       "  <key_line></key_line>\n  <user1></user1>\n  <user2></user2>\n  <user3></user3>\n"
                       "  <theme></theme>\n  <linked_songs/>\n  <tempo></tempo>\n  <time_sig></time_sig>\n"
                       "  <lyrics>";
    // Four parts; the part index p, not the verse number, goes into line() as its verse.
    const char* const parts[] = { "V1", "C", "V2", "V3" };
    for (int p = 0; p < 4; ++p) {
        text += std::string("[") + parts[p] + "]\n";
        for (int r = 0; r < kRows; ++r) {
            if (r % 2 == 0)
                text += ".G       D        Em      C\n";
            text += " " + line(song, p, r, 7) + "\n";
        }
        // A blank line closes each part.
        text += "\n";
    }
    return text + "</lyrics>\n</song>\n";
}

// Most real library songs are numbered; a few are not.
std::string libraryName(int song)
{
    // Songs 15, 31, 47 and so on are named by their title: song 15 gives "Song 15 peace".
    return song % 16 == 15 ? title(song) : dottedName(song);
}

// One folder is nested two deep; create_directories in the constructor makes both levels.
const Format kLibraryFormats[] = {
    { "\xC5\x9Apiewnik", libraryName, librarySong, false },
    { "Songs", libraryName, librarySong, false },
    { "Lieder/Advent", libraryName, librarySong, false },
};

}

SongFolder::SongFolder(int songs, Kind kind)
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the XXXXXX in place, which is why the pattern string becomes FRoot; an
    // unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-bench-XXXXXX";
    // On failure it throws before FRoot is set, so no folder is left for the destructor to remove.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FRoot = pattern;
    FKind = kind;
    const std::span<const Format> formats = kind == Mixed ? std::span<const Format>(kMixedFormats)
                                                          : std::span<const Format>(kLibraryFormats);
    for (const Format& format : formats)
        std::filesystem::create_directories(FRoot + "/in/" + format.folder);

    for (int song = 0; song < songs; ++song) {
        // Song i takes entry i % count: in Mixed, song 9 takes entry 2, the compact OpenLyrics
        // layout.
        const Format& format = formats[size_t(song) % formats.size()];
        std::string relative = std::string(format.folder) + "/" + format.name(song);
        std::string path = FRoot + "/in/" + relative;
        std::string bytes = format.text(song);
        std::ofstream(path, std::ios::binary) << bytes;
        // FBytes sums the bytes of every file written, which the benchmark counts twice per
        // iteration.
        FBytes += int64_t(bytes.size());
        FFiles.push_back(relative);
        // Only Mixed fills the two path lists; the library kind is converted by folder, not by
        // list.
        if (kind == Mixed)
            (format.dreamBeam ? FDreamBeamList : FMainList).push_back(rtl::FromUtf8(path));
    }
}

std::vector<std::string> SongFolder::MissingSongs() const
{
    // Start writes every song into "out" itself, the folder command into the song's own
    // folder below it.
    const bool mirrored = FKind == OpenSongLibrary;
    std::vector<std::string> missing;
    for (const std::string& file : FFiles) {
        // Keeps the folder with its trailing slash: "Lieder/Advent/3. ..." gives "Lieder/Advent/";
        // Mixed uses an empty folder, so every song is looked for directly in "out".
        std::string folder = mirrored ? file.substr(0, file.rfind('/') + 1) : std::string();
        std::string song = FRoot + "/out/" + folder + std::string(SongFileNameWithoutExt(file)) + ".sng";
        if (!std::filesystem::is_regular_file(song))
            missing.push_back(file);
    }
    return missing;
}

SongFolder::~SongFolder()
{
    // The error_code overload reports a failed removal through ignored instead of throwing, so the
    // destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

}
