// Lyrimax: converts song files of other presentation programs into ".sng" song files.
#include <cstdio>

int main()
{
    std::puts("Lyrimax: the converter window is not built yet, so this program does not open a\n"
              "window or convert files yet.\n"
              "What exists: the song model and \".sng\" writer, the OpenSong, OpenLyrics, DreamBeam,\n"
              "FoilPresenter and PowerPraise readers, the folder scanner and the conversion run.\n"
              "They are exercised by the test suite (tools/test).");
    return 0;
}
