// Lyrimax: converts song files of other presentation programs into ".sng" song files.
#include "app/LyrimaxOSX.h"

int main()
{
    return lyrimax::RunLyrimax();
}
