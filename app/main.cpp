// Lyrimax: converts song files of other presentation programs into ".sng" song files.
#include <cstdio>

int main()
{
    std::puts("Lyrimax: the converter window is not built yet.\n"
              "The song model, the \".sng\" writer and the source readers are being built as\n"
              "libraries and are exercised by the test suite (tools/test); this program does\n"
              "not open a window or convert files yet.");
    return 0;
}
