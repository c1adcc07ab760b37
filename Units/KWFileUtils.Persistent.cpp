/*
 * Saves a persistent object as a component stream and reads it back, in binary or text form.
 * Saving always writes binary through TWriterExt and converts it to text afterwards when asked.
 * Loading checks the signature, converts text back to binary if needed, and reads it with one
 * TReaderExt. Collections take their own property path, which adds an "items" property. The file
 * functions wrap these calls, and TKWConfigFile uses them to keep a settings object in a text file
 * whose name it remembers.
 */
#include "Units/KWFileUtils.Persistent.h"

#include "Units/DUtil.h"
#include "Units/KWFileUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TextForm.h"

#include <cstring>

namespace vlmac {

using namespace rtl;

constexpr int kFilerBufferSize = 4096;

void TWriterExt::WriteCollectionProperties(TCollection* collection)
{
    WriteProperties(collection);
    WriteStr(u"items");
    WriteCollection(collection);
}

void SavePersistentToStream(TPersistent* instance, TStream& stream, bool asText)
{
    // The text converter needs a finished binary stream, so text form is first written to this
    // memory stream; binary form goes straight to the caller's stream.
    TMemoryStream binary;
    TStream& target = asText ? binary : stream;
    {
        TWriterExt writer(target, kFilerBufferSize);
        writer.WriteSignature();
        String className = instance->ClassName();
        writer.WriteUTF8Str(className);
        // For a class named TKWSettings the object name is KWSettings.
        writer.WriteUTF8Str(StringView(className).substr(1));
        if (auto* collection = dynamic_cast<TCollection*>(instance))
            writer.WriteCollectionProperties(collection);
        else
            writer.WriteProperties(instance);
        // The first marker ends the property list and the second ends the empty list of children;
        // LoadPersistentFromStream checks both.
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    if (asText) {
        binary.SetPosition(0);
        ObjectBinaryToText(binary, stream, sofText);
    }
}

void ReadCollectionProperties(TReader& reader, TCollection* collection)
{
    while (!reader.EndOfList()) {
        // The position is saved so that a property other than a collection "items" can be read
        // again from its name by ReadProperty.
        int64_t position = reader.GetPosition();
        if (reader.ReadStr() == u"items" && reader.NextValue() == vaCollection) {
            reader.ReadValue();
            reader.ReadCollection(collection);
        } else {
            // Also "items" with something else than items: read as a property, which
            // the error hook then skips, instead of taking its bytes for items.
            reader.SetPosition(position);
            reader.ReadProperty(collection);
        }
    }
}

void ReadPersistentProperties(TReader& reader, TPersistent* instance)
{
    while (!reader.EndOfList())
        reader.ReadProperty(instance);
}

bool LoadPersistentFromStream(TPersistent* instance, TStream& stream)
{
    int64_t position = stream.GetPosition();
    char signature[4] = {};
    // A stream shorter than four bytes counts as text. The position is restored either way, so the
    // reader or the text parser sees the signature.
    bool binary = stream.Read(signature, 4) == 4 && std::memcmp(signature, FilerSignature, 4) == 0;
    stream.SetPosition(position);

    TMemoryStream converted;
    TStream* source = &stream;
    if (!binary) {
        TStreamOriginalFormat format = sofBinary;
        ObjectTextToBinary(stream, converted, format);
        converted.SetPosition(0);
        source = &converted;
    }
    TReaderExt reader(*source, kFilerBufferSize);
    reader.ReadSignature();
    reader.ReadStr();   // class name
    reader.ReadStr();   // object name
    if (auto* collection = dynamic_cast<TCollection*>(instance))
        ReadCollectionProperties(reader, collection);
    else
        ReadPersistentProperties(reader, instance);
    reader.CheckValue(vaNull);
    reader.CheckValue(vaNull);
    return binary;
}

void SavePersistentToFile(TPersistent* instance, const String& fileName, bool asText)
{
    // When the new file cannot take the old one's place, it stays under the temporary
    // name and the last error says why; nothing is reported here.
    SaveFileSafely(fileName, [&](TStream& stream) { SavePersistentToStream(instance, stream, asText); });
}

bool LoadPersistentFromFile(TPersistent* instance, const String& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    return LoadPersistentFromStream(instance, file);
}

// ---- TKWConfigFile --------------------------------------------------------------------------

void TKWConfigFile::BeforeDestruction()
{
    // An empty name means the remembered FFileName is used; with none, nothing is saved.
    if (AutoSave)
        SaveToFile(String());
    Inherited::BeforeDestruction();
}

void TKWConfigFile::LoadFromFile(const String& fileName)
{
    FFileName = fileName;
    if (FileExists(fileName))
        LoadPersistentFromFile(this, fileName);
}

void TKWConfigFile::SaveToFile(const String& fileName)
{
    if (!fileName.empty())
        FFileName = fileName;
    if (FFileName.empty())
        return;
    // Only '/' counts as a folder separator. For "/a.cfg" the slash is at 0, so no folder is
    // created.
    size_t slash = FFileName.rfind(u'/');
    if (slash != String::npos && slash > 0)
        dutil::ForceDirectories(StringView(FFileName).substr(0, slash));
    SavePersistentToFile(this, FFileName, true);
}

}
