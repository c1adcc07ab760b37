/*
 * Keeps one 8 x 8 checkerboard bitmap for each pair of RGB colours, in a singly linked list owned
 * by a module-wide pattern manager. AllocPatternBitmap converts both colours with ColorToRGB and
 * asks the manager. The manager searches its list under its lock and, on a miss, draws a new
 * bitmap and puts it at the head. Before CreatePatternManager and after FreePatternManager,
 * requests give null, and freeing the manager deletes every bitmap it handed out.
 */
#include "vlmac/MacOS/Graphics.Patterns.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

namespace vlmac {

namespace {

std::unique_ptr<TPatternManager> patternManager;

// The bitmap is filled with the background, then the 32 pixels whose x and y have the same parity
// take the foreground: (0,0) and (1,1) get FgColor, while (1,0) and (0,1) keep BkColor.
std::unique_ptr<TBitmap> makePattern(TColor BkColor, TColor FgColor)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(8, 8);
    fmx::TCanvas& canvas = bitmap->Canvas();
    canvas.BeginScene();
    bitmap->FMXBitmap().Clear(ToAlphaColor(BkColor));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x % 2 == y % 2)
                AsCanvasQuartzEx(canvas).SetPixelAlphaC(x, y, ToAlphaColor(FgColor));
    canvas.EndScene();
    return bitmap;
}

}

TPatternManager::TPattern::~TPattern() = default;

TPatternManager::~TPatternManager()
{
    FreePatterns();
}

TPatternManager::TPattern* TPatternManager::AllocPattern(TColor BkColor, TColor FgColor)
{
    std::lock_guard guard(FLock);
    // The lookup and the insertion happen under one lock, so two threads asking for the same new
    // pair add only one pattern.
    for (TPattern* p = List; p; p = p->Next)
        if (p->BkColor == BkColor && p->FgColor == FgColor)
            return p;
    auto pattern = std::make_unique<TPattern>();
    pattern->Bitmap = makePattern(BkColor, FgColor);
    pattern->BkColor = BkColor;
    pattern->FgColor = FgColor;
    pattern->Next = List;
    List = pattern.release();
    return List;
}

void TPatternManager::FreePatterns()
{
    // Each node is unlinked under the lock but deleted outside it, so the bitmap's destructor runs
    // without holding FLock.
    for (;;) {
        TPattern* head;
        {
            std::lock_guard guard(FLock);
            head = List;
            if (!head)
                return;
            List = head->Next;
        }
        delete head;
    }
}

TPatternManager* PatternManager()
{
    return patternManager.get();
}

TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor)
{
    if (!patternManager)
        return nullptr;
    return patternManager->AllocPattern(ColorToRGB(BkColor), ColorToRGB(FgColor))->Bitmap.get();
}

void CreatePatternManager()
{
    patternManager = std::make_unique<TPatternManager>();
}

void FreePatternManager()
{
    patternManager.reset();
}

}
