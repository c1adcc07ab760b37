// VLMac.Graphics, pictures: TPicture holding one graphic of any registered class, the
// registries of file extensions and clipboard formats, and the error procedures of the
// images.
#pragma once

#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include <memory>
#include <vector>

namespace vlmac {

class TMetafile;

// A class of TGraphic that the registries can create.
struct TGraphicClass {
    rtl::TClass Type = nullptr;
    TGraphic* (*Create)() = nullptr;
    explicit operator bool() const { return Type != nullptr; }
    bool operator==(const TGraphicClass& other) const { return Type == other.Type; }
    // The class itself or a descendant of `base`.
    bool InheritsFrom(const TGraphicClass& base) const;
    rtl::String ClassName() const;
};

// Remembers the class so that a graphic of it can be copied by its class.
const TGraphicClass& NoteGraphicClass(const TGraphicClass& AClass);
// The noted class nearest to the type (itself or its nearest noted ancestor).
TGraphicClass GraphicClassFor(rtl::TClass Type);

template <class T>
TGraphicClass GraphicClassOf()
{
    static const TGraphicClass type =
        NoteGraphicClass({ T::StaticClassType(), []() -> TGraphic* { return rtl::New<T>(); } });
    return type;
}

// The resource ids of the graphics string table's format descriptions.
constexpr int32_t sidBitmaps = 0xFF40;
constexpr int32_t sidIcons = 0xFF41;
constexpr int32_t sidMetafiles = 0xFF42;
constexpr int32_t sidEnhMetafiles = 0xFF43;
constexpr int32_t sidJPEGImages = 0xFF44;
constexpr int32_t sidPNGImages = 0xFF45;
// The text of a resource id of the graphics string table; empty for an unknown id.
rtl::String LoadGraphicsString(int32_t id);

struct TFileFormat {
    TGraphicClass GraphicClass;
    rtl::String Extension;   // lower case, without dot
    rtl::String Description;
    int32_t DescResID = 0;
};

class TFileFormatsList {
public:
    // "bmp" ("Bitmaps") for TBitmap, "jpg" and "jpeg" for TJPEGImage.
    TFileFormatsList();
    void Add(rtl::StringView Ext, rtl::StringView Desc, int32_t DescID, const TGraphicClass& AClass);
    // The latest registration of the extension (compared in lower case); empty when none.
    TGraphicClass FindExt(rtl::StringView Ext) const;
    TGraphicClass FindClassName(rtl::StringView Classname) const;
    // The class and its descendants.
    void Remove(const TGraphicClass& AClass);
    void BuildFilterStrings(const TGraphicClass& AGraphicClass, rtl::String& Descriptions, rtl::String& Filters);
    const std::vector<TFileFormat>& Items() const { return FItems; }

private:
    std::vector<TFileFormat> FItems;
};

class TClipboardFormats {
public:
    // 3 and 14 for TMetafile, 2 and 6 for TBitmap.
    TClipboardFormats();
    void Add(uint16_t Fmt, const TGraphicClass& AClass);
    TGraphicClass FindFormat(uint16_t Fmt) const;
    void Remove(const TGraphicClass& AClass);

private:
    std::vector<TGraphicClass> FClasses;
    std::vector<uint16_t> FFormats;
};

// The registries, made on first use and freed at the module's shut-down.
TFileFormatsList& GetFileFormats();
TClipboardFormats& GetClipboardFormats();
void FreeGraphicFormats();

class TPicture : public rtl::TPersistent {
    RTL_CLASS(TPicture, rtl::TPersistent)
public:
    TPicture();
    ~TPicture() override;

    TGraphic* GetGraphic() const { return FGraphic; }
    // A copy of the value's class assigned from it; null leaves no graphic.
    void SetGraphic(TGraphic* Value);
    // Forces a TBitmap.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
    // Forces a TMetafile.
    TMetafile* GetMetafile();
    void SetMetafile(TMetafile* Value);
    int32_t GetWidth() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t GetHeight() const { return FGraphic ? FGraphic->Height() : 0; }

    // By the extension's registered class; the picture keeps its graphic when loading
    // fails. EInvalidGraphic "Unknown picture file extension (.%s)" for an unknown one.
    void LoadFromFile(const rtl::String& Filename);
    void SaveToFile(const rtl::String& Filename);
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette);
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette);
    // Through the picture's bitmap.
    void LoadFromStream(rtl::TStream& Stream);
    void SaveToStream(rtl::TStream& Stream);

    static bool SupportsClipboardFormat(uint16_t AFormat);
    static bool SupportsFileFormat(rtl::StringView AExtension);
    static void RegisterFileFormat(rtl::StringView AExtension, rtl::StringView ADescription,
        const TGraphicClass& AGraphicClass);
    static void RegisterFileFormatRes(rtl::StringView AExtension, int32_t ADescriptionResID,
        const TGraphicClass& AGraphicClass);
    static void RegisterClipboardFormat(uint16_t AFormat, const TGraphicClass& AGraphicClass);
    static void UnregisterGraphicClass(const TGraphicClass& AClass);

    void Assign(rtl::TPersistent* Source) override;
    // The "Data" property: the graphic's class name, then its data.
    void DefineProperties(rtl::TFiler& Filer) override;

    rtl::TNotifyEvent OnChange;
    TProgressEvent OnProgress;
    IChangeNotifier* Notify = nullptr;   // told after OnChange (not owned)

protected:
    void AssignTo(rtl::TPersistent* Dest) override;
    virtual void Changed(rtl::TObject* Sender);

private:
    void ForceType(const TGraphicClass& GraphicType);
    void hook(TGraphic* graphic);
    void replace(TGraphic* graphic);
    void progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
        const rtl::TRect& R, const rtl::String& Msg);
    void readData(rtl::TStream& Stream);
    void writeData(rtl::TStream& Stream);
    TGraphic* FGraphic = nullptr;   // owned
};

// The error procedures of the images.
[[noreturn]] void InvalidOperation(rtl::StringView Msg);
[[noreturn]] void InvalidGraphic(rtl::StringView Msg);
[[noreturn]] void InvalidBitmap();
[[noreturn]] void InvalidIcon();
[[noreturn]] void OutOfResources();
// The last error's system text (EOutOfResources), else OutOfResources.
[[noreturn]] void GDIError();
// GDIError when Value is 0, else Value.
uintptr_t GDICheck(uintptr_t Value);

// Red, green, blue and alpha of the colour with the opacity applied, each 0 to 1.
struct TFloatColor {
    float R, G, B, A;
};
TFloatColor AlphaColorToFloatColor(TAlphaColor Color, float Opacity);

}
