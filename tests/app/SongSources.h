// Small source songs of the five formats, as the app tests write them into their trees.
#pragma once

#include "app/ConversionRun.h"

#include <string>
#include <vector>

namespace lyrimax::test {

extern const std::string kBom;
extern const std::string kOpenLyrics;
extern const std::string kDreamBeam;
extern const std::string kPowerPraise;
extern const std::string kFoilPresenter;

// An OpenSong song with that title and two lyric lines.
std::string OpenSongSource(const std::string& title);

// Runs Start over the sources and returns the message of the exception that ended it
// ("" when none did).
std::string StartAndCatch(TConversionRun& run, const std::vector<String>& sources, const String& outputFolder);

}
