// VLMac.Graphics, the graphic base: TGraphic's default operations, files and change
// notification.
#include "vlmac/MacOS/Graphics.Graphic.h"

#include "platform/rtl/Streams.h"

#include <typeinfo>

namespace vlmac {

void TGraphic::Changed(rtl::TObject*)
{
    // The flag is set before the handler runs, so OnChange already sees GetModified return true.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::Draw(fmx::TCanvas&, const rtl::TRect&)
{
    rtl::AbstractError();
}

void TGraphic::DrawTransparent(fmx::TCanvas& ACanvas, const rtl::TRect& Rect, uint8_t)
{
    Draw(ACanvas, Rect);
}

bool TGraphic::Equals(TGraphic* Graphic)
{
    if (!Graphic)
        return false;
    // Emptiness is tested before the class, so two empty graphics of different classes compare
    // equal. An empty graphic never equals a non-empty one.
    if (GetEmpty() || Graphic->GetEmpty())
        return GetEmpty() && Graphic->GetEmpty();
    // Graphics of different dynamic classes are never equal, even when their written bytes would
    // match.
    if (typeid(*this) != typeid(*Graphic))
        return false;
    // Each graphic writes its data into its own memory stream, and the two byte strings are
    // compared. A class whose SaveToStream is still abstract raises the abstract-call error here.
    rtl::TMemoryStream mine;
    rtl::TMemoryStream theirs;
    WriteData(mine);
    Graphic->WriteData(theirs);
    return mine.Bytes() == theirs.Bytes();
}

bool TGraphic::GetEmpty()
{
    rtl::AbstractError();
}

int32_t TGraphic::GetHeight()
{
    rtl::AbstractError();
}

int32_t TGraphic::GetWidth()
{
    rtl::AbstractError();
}

void TGraphic::ReadData(rtl::TStream& Stream)
{
    LoadFromStream(Stream);
}

void TGraphic::SetHeight(int32_t)
{
    rtl::AbstractError();
}

void TGraphic::SetTransparent(bool Value)
{
    // Changed is called only on a real change, so setting the current value fires no OnChange.
    if (Value != FTransparent) {
        FTransparent = Value;
        Changed(this);
    }
}

void TGraphic::SetWidth(int32_t)
{
    rtl::AbstractError();
}

void TGraphic::WriteData(rtl::TStream& Stream)
{
    SaveToStream(Stream);
}

void TGraphic::LoadFromFile(const rtl::String& Filename)
{
    rtl::TFileStream stream(Filename, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const rtl::String& Filename)
{
    rtl::TFileStream stream(Filename, rtl::fmCreate);
    SaveToStream(stream);
}

void TGraphic::LoadFromStream(rtl::TStream&)
{
    rtl::AbstractError();
}

void TGraphic::SaveToStream(rtl::TStream&)
{
    rtl::AbstractError();
}

void TGraphic::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    rtl::AbstractError();
}

void TGraphic::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    rtl::AbstractError();
}

void TGraphic::SetSize(int32_t AWidth, int32_t AHeight)
{
    // These are two separate calls, so a subclass that notifies on each side reports two changes.
    SetWidth(AWidth);
    SetHeight(AHeight);
}

bool TGraphic::IsReallyEmpty()
{
    // The test short-circuits, so width and height are never asked of an empty graphic.
    return GetEmpty() || GetWidth() < 2 || GetHeight() < 2;
}

void TGraphic::SetModified(bool Value)
{
    // The flag is asymmetric: setting it goes through Changed and OnChange, while clearing it
    // notifies nobody.
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
    const rtl::TRect& R, const rtl::String& Msg)
{
    // When no handler is assigned, the progress report is dropped.
    if (OnProgress)
        OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

}
