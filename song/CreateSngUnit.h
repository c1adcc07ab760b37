// The song model every reader fills, and the only writer of the ".sng" song file.
//
// A song holds its header tags ("#" key "=" value lines in the order they were first
// set), its lyric lines (parts separated by "---") and its chord list.
//
// Sources behind this header:
//   CreateSngUnit.cpp         tags, properties, song file
//   CreateSngUnit.Format.cpp  lyric normalisation, chord lines, key names
#pragma once

#include "platform/rtl/Classes.h"
#include "song/ChordListClasses.h"

#include <memory>
#include <string>

namespace lyrimax {

class TSimpleSNG : public rtl::TPersistent {
    RTL_CLASS(TSimpleSNG)
public:
    // A new song already holds the header line "#LangCount=1".
    TSimpleSNG();
    ~TSimpleSNG() override;
    TSimpleSNG(const TSimpleSNG&) = delete;
    TSimpleSNG& operator=(const TSimpleSNG&) = delete;

    // Lyric lines, one entry per line; readers edit them directly.
    rtl::TStringList& Text() { return *FText; }
    const rtl::TStringList& Text() const { return *FText; }
    // Header lines "#key=value"; readers may edit them directly.
    rtl::TStringList& Tags() { return *FTags; }
    const rtl::TStringList& Tags() const { return *FTags; }
    TChordList& Chords() { return *FChords; }
    const TChordList& Chords() const { return *FChords; }

    // Empties text, tags (the "#LangCount" line too) and chords.
    void Clear();

    // The exact bytes of the song file: UTF-8 with byte-order mark, the tags, "#Chords="
    // when there are chords, "---", the lyric lines; every line ends with LF.
    std::string SongFileBytes() const;
    // The same bytes in `bytes`, whose earlier content they replace.
    void SongFileBytes(std::string& bytes) const;
    // Writes the song file. An existing file is replaced only when OverwriteQuestion
    // agrees, and only as a whole: on failure it stays as it was. Raises EFCreateError
    // "Cannot create file "%s". %s" or EWriteError.
    void SaveToFile(const String& fileName);
    // Creates the folder and writes the song into it, named after its title (or first
    // lyric line) reduced to letters, digits and blanks. A song without lyrics writes nothing.
    void SaveToDir(const String& path);
    // Asked before an existing file is replaced; this system always answers True.
    virtual bool OverwriteQuestion(const String& fileName);

    // ---- Header properties: each reads and writes one tag; setting "" removes the line,
    // a line break inside a value is stored as "<br>".
    String GetEditor() const;
    void SetEditor(StringView value);
    // Falls back to an old "#Titel" line, which it renames to "#Title" (moving it last).
    String GetTitle();
    void SetTitle(StringView value);
    String GetOTitle() const;
    void SetOTitle(StringView value);
    String GetAuthor() const;
    void SetAuthor(StringView value);
    String GetMusik() const;             // "#Melody"
    void SetMusik(StringView value);
    String GetTranslation() const;
    void SetTranslation(StringView value);
    String GetRights() const;
    void SetRights(StringView value);
    String GetCopyright() const;         // "#(c)"
    void SetCopyright(StringView value);
    String GetNatCopyRight() const;      // "#NatCopyright"
    void SetNatCopyRight(StringView value);
    String GetKeywords() const;
    void SetKeywords(StringView value);
    String GetKey() const;
    // Stores the key normalised by NormaliseKey; an empty result removes the line.
    void SetKey(StringView value);
    String GetBible() const;
    void SetBible(StringView value);
    String GetSongBook() const;
    void SetSongBook(StringView value);
    String GetCCLI() const;
    void SetCCLI(StringView value);
    String GetQuickFind() const;
    void SetQuickFind(StringView value);
    String GetID() const;
    void SetID(StringView value);
    String GetChurchSongID() const;
    void SetChurchSongID(StringView value);
    String GetVerseOrder() const;
    void SetVerseOrder(StringView value);
    String GetCategories() const;
    void SetCategories(StringView value);
    // 1 when the line is missing or holds no integer literal.
    int GetLangCount() const;
    void SetLangCount(int value);
    String GetAddCopyrightInfo() const;
    void SetAddCopyrightInfo(StringView value);
    String GetBackgroundImage() const;
    void SetBackgroundImage(StringView value);

    // ---- Lyric normalisation
    // Drops blank lines at both ends, trims line ends, turns blank lines into "---" and
    // collapses runs of "---".
    void FormatText();
    // Moves every "$$CHORDS=" line of the text into the chord list; none stays in the text.
    void FormatChords();
    // Trims every line; a line "[...]" becomes "---" (none at the start).
    void FormatTextBrackets();
    // Turns "R1:" / "V1:" / "1:" line prefixes into "Refrain 1" / "Vers 1" heading lines.
    void FormatPraiseBoxVersAndRefrain();
    // True for a part word with an optional number ("Verse 2", "Part B"); never for "$$M=".
    static bool IsPartHeading(StringView line);
    // The heading line for a part name: the name when it is a part word, otherwise a free
    // part name "$$M=" + name.
    static String PartHeadingLine(StringView name);
    // Adds the chords of one chord line, at their columns, for lyric line `lineIndex`.
    void ParseChordLine(StringView chordText, int lineIndex);
    // Normalises each "/"-separated part of `chord` and adds it at `column` of `line`.
    void AddChord(int column, int line, StringView chord);
    // German and lower-case chord names to the song file's spelling: "fis" -> "F#m",
    // "H7" -> "B7", "Fes" -> "F<", "Cmaj7" -> "CM7".
    static String NormaliseChord(StringView chord);
    // A key text to root, accidental and "m" for minor: "fis-moll" -> "F#m", "Es" -> "Eb".
    static String NormaliseKey(StringView key);

protected:
    // Copies tags, "---" and the text into a string list; anything else raises.
    void AssignTo(rtl::TPersistent* dest) override;

private:
    String GetTag(StringView key) const;
    void SetTag(StringView key, StringView value);

    std::unique_ptr<rtl::TStringList> FTags;
    std::unique_ptr<rtl::TStringList> FText;
    std::unique_ptr<TChordList> FChords;
    // The bytes of the last file written, kept for their room: every song of a run is
    // built in the same buffer.
    std::string FFileBytes;
};

}
