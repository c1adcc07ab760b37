// VLMac.Graphics, pattern bitmaps: 8 x 8 two-colour checkerboards, made once per colour
// pair and kept until the graphics module shuts down.
#pragma once

#include "vlmac/MacOS/Graphics.Colors.h"

#include <memory>
#include <mutex>

namespace vlmac {

class TBitmap;

class TPatternManager {
public:
    struct TPattern {
        TPattern* Next = nullptr;
        std::unique_ptr<TBitmap> Bitmap;
        TColor BkColor = 0;
        TColor FgColor = 0;
        ~TPattern();
    };

    TPatternManager() = default;
    // Frees the patterns and their bitmaps.
    ~TPatternManager();
    TPatternManager(const TPatternManager&) = delete;
    TPatternManager& operator=(const TPatternManager&) = delete;

    // The pattern of the two RGB colours, made on first request: the background with
    // every pixel whose x and y are both even or both odd in the foreground colour.
    TPattern* AllocPattern(TColor BkColor, TColor FgColor);
    void FreePatterns();
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }

private:
    TPattern* List = nullptr;
    std::recursive_mutex FLock;
};

// The module's pattern manager; null outside start-up and shut-down.
TPatternManager* PatternManager();
// The pattern bitmap of the two colours (ColorToRGB of each), owned by the pattern
// manager; null when there is none.
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor);

// The graphics module's start-up and shut-down steps for the pattern manager.
void CreatePatternManager();
void FreePatternManager();

}
