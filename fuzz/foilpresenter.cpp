// Any bytes as a FoilPresenter file, line breaking included through the whole conversion.
#include "fuzz/FuzzInput.h"
#include "song/Import_FoilPresenter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::ConvertInput<lyrimax::TFoilPresenterImport>(data, size, ".foil");
}
