/*
 * Keeps two registries that are made on first use and freed together: file extensions with their
 * descriptions, and clipboard format numbers, each mapped to a TGraphicClass that can create its
 * graphic. GraphicClassOf notes each class it is asked for, and GraphicClassFor walks a type's
 * ancestors to the nearest noted class; TPicture uses this to copy any graphic into one it owns.
 * TPicture holds a single graphic and replaces it only after a new one has loaded or been assigned
 * without throwing. It forwards the graphic's change and progress events to its own handlers. The
 * file also holds the procedures that throw the graphic exceptions.
 */
#include "vlmac/MacOS/Graphics.Picture.h"

#include "vlmac/Consts.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/MacOS/Graphics.Metafile.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Streams.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vlmac {

namespace {

// The static registry procedures of TPicture that remove entries skip a registry that does not
// exist yet.
std::unique_ptr<TFileFormatsList> fileFormats;
std::unique_ptr<TClipboardFormats> clipboardFormats;

rtl::String lowerExtension(rtl::StringView ext)
{
    return rtl::AnsiLowerCase(ext);
}

}

// Both classes need a type, so an empty TGraphicClass inherits from nothing and nothing inherits
// from it; Remove with an empty class therefore removes nothing.
bool TGraphicClass::InheritsFrom(const TGraphicClass& base) const
{
    return Type && base.Type && Type->InheritsFrom(base.Type);
}

namespace {

// Built on the first call, so the list exists whenever GraphicClassOf first runs, even from
// another file's static initialiser.
std::vector<TGraphicClass>& notedClasses()
{
    static std::vector<TGraphicClass> classes;
    return classes;
}

}

// Equality compares Type only, so noting a class twice keeps the first entry and its Create.
const TGraphicClass& NoteGraphicClass(const TGraphicClass& AClass)
{
    auto& classes = notedClasses();
    if (std::find(classes.begin(), classes.end(), AClass) == classes.end())
        classes.push_back(AClass);
    return AClass;
}

// An id outside the table gives an empty string, and BuildFilterStrings then uses that as the
// description.
rtl::String LoadGraphicsString(int32_t id)
{
    static const std::pair<int32_t, const rtl::TResourceString*> table[] = {
        { sidBitmaps, &SVBitmaps }, { sidIcons, &SVIcons }, { sidMetafiles, &SVMetafiles },
        { sidEnhMetafiles, &SVEnhMetafiles }, { sidJPEGImages, &SVJPEGImages }, { sidPNGImages, &SVPNGImages },
    };
    for (const auto& [known, text] : table) {
        if (known == id)
            return text->Get();
    }
    return {};
}

TGraphicClass GraphicClassFor(rtl::TClass Type)
{
    // The library's own graphic classes are known from the start, so that a picture
    // copies a graphic of any of them as a graphic of its own class.
    GraphicClassOf<TBitmap>();
    GraphicClassOf<TJPEGImage>();
    GraphicClassOf<TIcon>();
    GraphicClassOf<TMetafile>();
    // Goes from the type up through its parents and scans the noted classes at each level. A class
    // derived from TBitmap that was never noted therefore resolves to TBitmap, and a type with no
    // noted ancestor gives an empty class.
    for (rtl::TClass type = Type; type; type = type->Parent())
        for (const TGraphicClass& known : notedClasses())
            if (known.Type == type)
                return known;
    return {};
}

rtl::String TGraphicClass::ClassName() const
{
    return Type ? Type->Name() : rtl::String();
}

// The binary property is written only when the graphic is not empty.
void TGraphic::DefineProperties(rtl::TFiler& Filer)
{
    Filer.DefineBinaryProperty(u"Data", [this](rtl::TStream& stream) { ReadData(stream); },
        [this](rtl::TStream& stream) { WriteData(stream); }, !GetEmpty());
}

// ---- TFileFormatsList ------------------------------------------------------------------

TFileFormatsList::TFileFormatsList()
{
    Add(u"bmp", u"Bitmaps", 0, GraphicClassOf<TBitmap>());
    Add(u"jpg", u"", 0, GraphicClassOf<TJPEGImage>());
    Add(u"jpeg", u"", 0, GraphicClassOf<TJPEGImage>());
}

void TFileFormatsList::Add(rtl::StringView Ext, rtl::StringView Desc, int32_t DescID, const TGraphicClass& AClass)
{
    FItems.push_back({ AClass, lowerExtension(Ext), rtl::String(Desc), DescID });
}

// Scans from the end, so a later Add of an extension overrides the built-in one: after "jpg" is
// registered for another class, FindExt("JPG") gives that class.
TGraphicClass TFileFormatsList::FindExt(rtl::StringView Ext) const
{
    const rtl::String ext = lowerExtension(Ext);
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (it->Extension == ext)
            return it->GraphicClass;
    return {};
}

// Matches the class's name exactly. TPicture::readData relies on this, so only a class registered
// for some extension can be read back.
TGraphicClass TFileFormatsList::FindClassName(rtl::StringView Classname) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (it->GraphicClass.ClassName() == Classname)
            return it->GraphicClass;
    return {};
}

void TFileFormatsList::Remove(const TGraphicClass& AClass)
{
    // Drops every entry whose class is AClass or a descendant of it, as
    // TGraphicClass::InheritsFrom decides.
    std::erase_if(FItems, [&](const TFileFormat& item) { return item.GraphicClass.InheritsFrom(AClass); });
}

// Walks newest first over the entries of AGraphicClass or its descendants that have an extension.
// For the built-in "jpg" and "jpeg" of TJPEGImage, Filters becomes "*.jpeg;*.jpg" and Descriptions
// becomes "All (*.jpeg;*.jpg)|*.jpeg;*.jpg| (*.jpeg)|*.jpeg| (*.jpg)|*.jpg", because both
// descriptions are empty.
void TFileFormatsList::BuildFilterStrings(const TGraphicClass& AGraphicClass, rtl::String& Descriptions,
    rtl::String& Filters)
{
    Descriptions.clear();
    Filters.clear();
    int taken = 0;
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        if (!it->GraphicClass.InheritsFrom(AGraphicClass) || it->Extension.empty())
            continue;
        // The separators go before every entry except the first.
        if (taken++ > 0) {
            Descriptions += u"|";
            Filters += u";";
        }
        // A description registered by resource id comes from the string table, once.
        if (it->Description.empty() && it->DescResID != 0)
            it->Description = LoadGraphicsString(it->DescResID);
        // The %1:s reuses the extension, giving the description, the pattern in brackets, and then
        // the pattern itself.
        Descriptions += rtl::Format(u"%s (*.%s)|*.%1:s", { it->Description, it->Extension });
        Filters += rtl::Format(u"*.%s", { it->Extension });
    }
    // The combined "All" entry is added only when there are at least two patterns to combine.
    if (taken > 1)
        Descriptions = rtl::Format(u"%s (%s)|%1:s|", { rtl::String(u"All"), Filters }) + Descriptions;
}

// ---- TClipboardFormats -----------------------------------------------------------------

TClipboardFormats::TClipboardFormats()
{
    Add(3, GraphicClassOf<TMetafile>());
    Add(14, GraphicClassOf<TMetafile>());
    Add(2, GraphicClassOf<TBitmap>());
    Add(6, GraphicClassOf<TBitmap>());
}

void TClipboardFormats::Add(uint16_t Fmt, const TGraphicClass& AClass)
{
    // The two vectors stay parallel: index i of FClasses belongs to index i of FFormats, and
    // Remove erases from both.
    FClasses.push_back(AClass);
    FFormats.push_back(Fmt);
}

TGraphicClass TClipboardFormats::FindFormat(uint16_t Fmt) const
{
    // Counts i down from the size to 0 without unsigned wrap-around, so the newest registration of
    // a format wins.
    for (size_t i = FFormats.size(); i-- > 0;)
        if (FFormats[i] == Fmt)
            return FClasses[i];
    return {};
}

void TClipboardFormats::Remove(const TGraphicClass& AClass)
{
    // Going backwards keeps the indexes not yet visited valid after each erase.
    for (size_t i = FClasses.size(); i-- > 0;)
        if (FClasses[i].InheritsFrom(AClass)) {
            FClasses.erase(FClasses.begin() + static_cast<ptrdiff_t>(i));
            FFormats.erase(FFormats.begin() + static_cast<ptrdiff_t>(i));
        }
}

TFileFormatsList& GetFileFormats()
{
    if (!fileFormats)
        fileFormats = std::make_unique<TFileFormatsList>();
    return *fileFormats;
}

TClipboardFormats& GetClipboardFormats()
{
    if (!clipboardFormats)
        clipboardFormats = std::make_unique<TClipboardFormats>();
    return *clipboardFormats;
}

void FreeGraphicFormats()
{
    fileFormats.reset();
    clipboardFormats.reset();
}

// ---- TPicture --------------------------------------------------------------------------

TPicture::TPicture()
{
    // Makes sure both registries, with their built-in entries, exist before the picture is used.
    GetFileFormats();
    GetClipboardFormats();
}

TPicture::~TPicture()
{
    rtl::Free(FGraphic);
}

void TPicture::hook(TGraphic* graphic)
{
    graphic->OnChange = rtl::TNotifyEvent(this, &TPicture::Changed);
    graphic->OnProgress = TProgressEvent(this, &TPicture::progress);
}

// The new graphic is installed before the old one is freed and before Changed fires, so a handler
// sees the new graphic. Only OnChange is set here; callers that want progress set OnProgress
// themselves.
void TPicture::replace(TGraphic* graphic)
{
    TGraphic* previous = FGraphic;
    FGraphic = graphic;
    if (graphic)
        graphic->OnChange = rtl::TNotifyEvent(this, &TPicture::Changed);
    rtl::Free(previous);
    Changed(this);
}

void TPicture::progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
    const rtl::TRect& R, const rtl::String& Msg)
{
    if (OnProgress)
        OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

// The sender is ignored, and the listeners always get the picture.
void TPicture::Changed(rtl::TObject*)
{
    if (OnChange)
        OnChange(this);
    if (Notify)
        Notify->Changed();
}

// The copy is made with the nearest noted class of Value, so the picture owns a separate graphic
// and Value stays with the caller. An unknown class, or an Assign that throws, leaves the old
// graphic in place.
void TPicture::SetGraphic(TGraphic* Value)
{
    TGraphic* graphic = nullptr;
    if (Value) {
        const TGraphicClass type = GraphicClassFor(Value->ClassType());
        if (!type)
            InvalidGraphic(u"Unknown graphic class");
        graphic = type.Create();
        try {
            graphic->Assign(Value);
        } catch (...) {
            rtl::Free(graphic);
            throw;
        }
        hook(graphic);
    }
    replace(graphic);
}

// Keeps the current graphic when it already has the type or a descendant of it. Otherwise the
// graphic is replaced by an empty one of the type, and the old image is lost.
void TPicture::ForceType(const TGraphicClass& GraphicType)
{
    if (FGraphic && FGraphic->InheritsFrom(GraphicType.Type))
        return;
    TGraphic* graphic = GraphicType.Create();
    hook(graphic);
    replace(graphic);
}

TBitmap* TPicture::GetBitmap()
{
    ForceType(GraphicClassOf<TBitmap>());
    // The static_cast holds because ForceType always leaves a TBitmap or a descendant.
    return static_cast<TBitmap*>(FGraphic);
}

TMetafile* TPicture::GetMetafile()
{
    ForceType(GraphicClassOf<TMetafile>());
    return static_cast<TMetafile*>(FGraphic);
}

void TPicture::SetMetafile(TMetafile* Value)
{
    SetGraphic(Value);
}

void TPicture::LoadFromFile(const rtl::String& Filename)
{
    // The extension is the text after the last dot, and only when no slash follows that dot:
    // "pic.PNG" gives "PNG", which FindExt compares in lower case, and "/a.b/c" gives an empty
    // extension.
    const size_t dot = Filename.find_last_of(u"./");
    const rtl::String ext = dot != rtl::String::npos && Filename[dot] == u'.' ? Filename.substr(dot + 1) : rtl::String();
    const TGraphicClass type = GetFileFormats().FindExt(ext);
    if (!type)
        throw EInvalidGraphic(rtl::Format(u"Unknown picture file extension (.%s)", { ext }));
    TGraphic* graphic = type.Create();
    // Only progress is hooked while loading; replace adds OnChange once the load has succeeded.
    graphic->OnProgress = TProgressEvent(this, &TPicture::progress);
    try {
        graphic->LoadFromFile(Filename);
    } catch (...) {
        rtl::Free(graphic);
        throw;
    }
    replace(graphic);
}

void TPicture::SaveToFile(const rtl::String& Filename)
{
    if (FGraphic)
        FGraphic->SaveToFile(Filename);
}

void TPicture::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette)
{
    // Creates the class registered last for the format; if loading fails, the graphic is freed and
    // the picture keeps its old one.
    const TGraphicClass type = GetClipboardFormats().FindFormat(AFormat);
    if (!type)
        throw EInvalidGraphic(u"Unsupported clipboard format");
    TGraphic* graphic = type.Create();
    graphic->OnProgress = TProgressEvent(this, &TPicture::progress);
    try {
        graphic->LoadFromClipboardFormat(AFormat, AData, APalette);
    } catch (...) {
        rtl::Free(graphic);
        throw;
    }
    replace(graphic);
}

void TPicture::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    if (FGraphic)
        FGraphic->SaveToClipboardFormat(AFormat, AData, APalette);
}

void TPicture::LoadFromStream(rtl::TStream& Stream)
{
    // Streams always go through a bitmap, so a picture that holds another kind of graphic first
    // has it replaced by an empty bitmap.
    GetBitmap()->LoadFromStream(Stream);
}

void TPicture::SaveToStream(rtl::TStream& Stream)
{
    GetBitmap()->SaveToStream(Stream);
}

bool TPicture::SupportsClipboardFormat(uint16_t AFormat)
{
    return static_cast<bool>(GetClipboardFormats().FindFormat(AFormat));
}

bool TPicture::SupportsFileFormat(rtl::StringView AExtension)
{
    // One leading dot is dropped, so ".jpg" and "jpg" give the same answer.
    if (!AExtension.empty() && AExtension.front() == u'.')
        AExtension.remove_prefix(1);
    return static_cast<bool>(GetFileFormats().FindExt(AExtension));
}

void TPicture::RegisterFileFormat(rtl::StringView AExtension, rtl::StringView ADescription,
    const TGraphicClass& AGraphicClass)
{
    GetFileFormats().Add(AExtension, ADescription, 0, AGraphicClass);
}

void TPicture::RegisterFileFormatRes(rtl::StringView AExtension, int32_t ADescriptionResID,
    const TGraphicClass& AGraphicClass)
{
    GetFileFormats().Add(AExtension, u"", ADescriptionResID, AGraphicClass);
}

void TPicture::RegisterClipboardFormat(uint16_t AFormat, const TGraphicClass& AGraphicClass)
{
    GetClipboardFormats().Add(AFormat, AGraphicClass);
}

void TPicture::UnregisterGraphicClass(const TGraphicClass& AClass)
{
    if (fileFormats)
        fileFormats->Remove(AClass);
    if (clipboardFormats)
        clipboardFormats->Remove(AClass);
}

void TPicture::Assign(rtl::TPersistent* Source)
{
    // A picture source copies its graphic, or clears this picture when that one has none; a
    // graphic source is copied by its class.
    if (!Source)
        SetGraphic(nullptr);
    else if (auto* picture = dynamic_cast<TPicture*>(Source))
        SetGraphic(picture->FGraphic);
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        SetGraphic(graphic);
    else
        rtl::TPersistent::Assign(Source);
}

void TPicture::AssignTo(rtl::TPersistent* Dest)
{
    // The graphic assigns itself to Dest only when it has Dest's class or a descendant of it;
    // otherwise the base class handles it.
    if (FGraphic && Dest && FGraphic->InheritsFrom(Dest->ClassType()))
        Dest->Assign(FGraphic);
    else
        rtl::TPersistent::AssignTo(Dest);
}

void TPicture::DefineProperties(rtl::TFiler& Filer)
{
    Filer.DefineBinaryProperty(u"Data", [this](rtl::TStream& stream) { readData(stream); },
        [this](rtl::TStream& stream) { writeData(stream); }, FGraphic != nullptr);
}

void TPicture::readData(rtl::TStream& Stream)
{
    // Reads a one-byte length, then that many bytes of class name in the system code page, then
    // the graphic's own data. A name that no file format knows leaves the picture without a
    // graphic, and nothing more is read.
    uint8_t length = 0;
    Stream.ReadBuffer(&length, 1);
    std::string name(length, '\0');
    Stream.ReadBuffer(name.data(), length);
    const TGraphicClass type =
        GetFileFormats().FindClassName(rtl::CodePageToUnicode(name, rtl::DefaultSystemCodePage()));
    TGraphic* graphic = nullptr;
    if (type) {
        graphic = type.Create();
        try {
            graphic->ReadData(Stream);
        } catch (...) {
            rtl::Free(graphic);
            throw;
        }
        hook(graphic);
    }
    replace(graphic);
}

void TPicture::writeData(rtl::TStream& Stream)
{
    std::string name =
        FGraphic ? rtl::UnicodeToCodePage(FGraphic->ClassName(), rtl::DefaultSystemCodePage()) : std::string();
    // A name longer than 255 bytes is cut to fit the one-byte length; with no graphic, only a zero
    // length is written.
    if (name.size() > 255)
        name.resize(255);
    const auto length = static_cast<uint8_t>(name.size());
    Stream.WriteBuffer(&length, 1);
    Stream.WriteBuffer(name.data(), length);
    if (FGraphic)
        FGraphic->WriteData(Stream);
}

// ---- error procedures ------------------------------------------------------------------

void InvalidOperation(rtl::StringView Msg)
{
    throw EInvalidGraphicOperation(rtl::String(Msg));
}

void InvalidGraphic(rtl::StringView Msg)
{
    throw EInvalidGraphic(rtl::String(Msg));
}

void InvalidBitmap()
{
    InvalidGraphic(u"Bitmap image is not valid");
}

void InvalidIcon()
{
    InvalidGraphic(u"Icon image is not valid");
}

void OutOfResources()
{
    throw rtl::EOutOfResources(u"Out of system resources");
}

void GDIError()
{
    // A zero last error, or a message that cannot be formatted, falls back to the generic
    // out-of-resources error.
    const DWORD code = GetLastError();
    if (code != 0) {
        std::array<WCHAR, 256> buffer {};
        const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0x400, buffer.data(),
            static_cast<DWORD>(buffer.size() - 1), nullptr);   // room for the zero
        if (length > 0)
            throw rtl::EOutOfResources(rtl::String(buffer.data(), std::min<size_t>(length, buffer.size())));
    }
    OutOfResources();
}

uintptr_t GDICheck(uintptr_t Value)
{
    if (Value == 0)
        GDIError();
    return Value;
}

TFloatColor AlphaColorToFloatColor(TAlphaColor Color, float Opacity)
{
    // The alpha is scaled by the opacity clamped to 0..1 and rounded before the division, so an
    // alpha of 0x80 at opacity 0.5 gives 64/255. The colour channels ignore the opacity.
    const float alpha = static_cast<float>(Color >> 24) * std::clamp(Opacity, 0.0f, 1.0f);
    return { static_cast<float>(Color >> 16 & 0xFF) / 255.0f, static_cast<float>(Color >> 8 & 0xFF) / 255.0f,
        static_cast<float>(Color & 0xFF) / 255.0f, std::round(alpha) / 255.0f };
}

}
