// The fixture of the own device context's tests: own device contexts entered in the GDI
// table as type 1026, drawing into small bitmap objects selected into them. Everything
// made through the fixture is deleted after the test.
#pragma once

#include "tests/vlmac/BitmapDCTest.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

class OwnDCTest : public ::testing::Test {
protected:
    void SetUp() override { vlmac::InitializeUnits(); }
    void TearDown() override
    {
        // Device contexts first: they do not own what is selected into them.
        for (vlmac::HGDIOBJ h : FHandles)
            if (vlmac::GdiTable().IsDC(vlmac::DWORD(h)))
                vlmac::GdiTable().DeleteHandle(vlmac::DWORD(h));
        for (vlmac::HGDIOBJ h : FHandles)
            if (vlmac::GdiTable().IsHandleValid(vlmac::DWORD(h)))
                vlmac::GdiTable().DeleteHandle(vlmac::DWORD(h));
        FHandles.clear();
        vlmac::FinalizeUnits();
    }

    vlmac::HGDIOBJ Track(vlmac::HGDIOBJ h)
    {
        FHandles.push_back(h);
        return h;
    }
    // A new own device context, owned by the table.
    vlmac::HDC NewOwnDC()
    {
        return Track(
            vlmac::GdiTable().CreateHandle(vlmac::otDC2, std::make_unique<vlmac::TDCImpl>(), nullptr, false));
    }
    static vlmac::TDCImpl& DC(vlmac::HDC hdc) { return *vlmac::GdiTable().GetDC2(vlmac::DWORD(hdc)); }
    // A 32-bit bitmap object of the size, owned by the table.
    vlmac::HBITMAP NewBitmap2(int width, int height)
    {
        return Track(vlmac::GdiTable().CreateHandle(vlmac::otBitmap2,
            vlmac::TBitmapImpl2::CreateBitmap({ width, height, width * 4, 1, 32, 1, nullptr }), nullptr, false));
    }
    vlmac::HBRUSH SolidBrush(vlmac::COLORREF color)
    {
        return Track(vlmac::CreateBrushIndirect({ vlmac::BS_SOLID, color, 0 }));
    }
    vlmac::HPEN Pen(vlmac::UINT style, int width, vlmac::COLORREF color)
    {
        return Track(vlmac::CreatePen(int(style), width, color));
    }
    // An own device context on a new bitmap of the size, filled with the colour.
    vlmac::HDC OpenBitmap(int width, int height, vlmac::COLORREF background = 0xFFFFFF)
    {
        const vlmac::HDC hdc = NewOwnDC();
        vlmac::SelectObject(hdc, NewBitmap2(width, height));
        const vlmac::RECT all { 0, 0, width, height };
        vlmac::FillRect(hdc, &all, SolidBrush(background));
        return hdc;
    }
    static vlmac::COLORREF Pixel(vlmac::HDC hdc, int x, int y) { return vlmac::GetPixel(hdc, x, y); }
    // Every channel at or below the level: a pixel drawn in black or nearly.
    static bool IsDark(vlmac::COLORREF c, int level = 0x60)
    {
        return int(c & 0xFF) <= level && int((c >> 8) & 0xFF) <= level && int((c >> 16) & 0xFF) <= level;
    }

private:
    std::vector<vlmac::HGDIOBJ> FHandles;
};

}
