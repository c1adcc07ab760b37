/*
 * Turns components and persistent objects into a binary component stream through a byte buffer
 * that FlushBuffer empties into the stream. WriteRootComponent sets the root and lookup root,
 * writes the signature and starts WriteComponent. The component's WriteState then comes back to
 * WriteData for the class and name, the properties and the children. Properties go through
 * WriteProperties and WriteProperty, which pick the value encoding by type kind. FPropPath holds
 * the dotted prefix for nested persistent objects and is restored after each nesting.
 */
#include "platform/rtl/Writer.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rtl {

TWriter::TWriter(TStream& stream, int bufferSize) : TFiler(stream, bufferSize)
{
}

TWriter::~TWriter()
{
    try {
        // Exceptions are swallowed because a destructor must not throw.
        FlushBuffer();
    } catch (...) {
    }
}

void TWriter::FlushBuffer()
{
    size_t count = FBufPos;
    // FBufPos is cleared before the write, so a failing WriteBuffer drops the buffered bytes and
    // the destructor does not try them again.
    FBufPos = 0;
    if (count)
        FStream.WriteBuffer(FBuffer.data(), static_cast<int64_t>(count));
}

// ---- Values -----------------------------------------------------------------------------

void TWriter::Write(const void* buffer, int64_t count)
{
    auto* in = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        if (FBufPos == FBuffer.size())
            FlushBuffer();
        // Copies at most the free space in the buffer, so a large block goes out in buffer-sized
        // pieces.
        size_t chunk = std::min(static_cast<size_t>(count), FBuffer.size() - FBufPos);
        std::memcpy(FBuffer.data() + FBufPos, in, chunk);
        FBufPos += chunk;
        in += chunk;
        count -= static_cast<int64_t>(chunk);
    }
}

void TWriter::WriteUnsigned(uint64_t value, int size)
{
    uint8_t bytes[8];
    // Little-endian: 0x1234 with size 2 gives the bytes 34 12. size must not exceed 8.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    Write(bytes, size);
}

int64_t TWriter::GetPosition() const
{
    // Counts the bytes still in the buffer, which the stream has not yet received.
    return FStream.GetPosition() + static_cast<int64_t>(FBufPos);
}

void TWriter::WriteValue(TValueType value)
{
    uint8_t code = value;
    Write(&code, 1);
}

void TWriter::WriteSignature()
{
    Write(FilerSignature, 4);
}

void TWriter::WritePrefix(TFilerFlags flags, int childPos)
{
    if (!flags)
        return;
    // The high nibble marks the byte as a prefix and the low nibble carries the flags.
    uint8_t prefix = 0xF0 | (flags & 0x0F);
    Write(&prefix, 1);
    if (flags & ffChildPos)
        WriteInteger(childPos);
}

void TWriter::WriteStr(StringView value)
{
    std::string bytes = ToUtf8(value);
    // Cutting the text would corrupt it and shift everything after it.
    if (bytes.size() > 255)
        throw EWriteError(Format(SNameTooLong, { value }));
    uint8_t length = static_cast<uint8_t>(bytes.size());
    Write(&length, 1);
    Write(bytes.data(), length);
}

void TWriter::WriteInteger(int64_t value)
{
    // The smallest code that holds the value is chosen: 200 is outside int8, so it is written as
    // vaInt16 followed by C8 00.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteValue(vaInt8);
        WriteUnsigned(static_cast<uint64_t>(value), 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteValue(vaInt16);
        WriteUnsigned(static_cast<uint64_t>(value), 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(vaInt32);
        WriteUnsigned(static_cast<uint64_t>(value), 4);
    } else {
        WriteValue(vaInt64);
        WriteUnsigned(static_cast<uint64_t>(value), 8);
    }
}

void TWriter::WriteString(StringView value)
{
    bool ascii = std::all_of(value.begin(), value.end(), [](Char c) { return c < 0x80; });
    // ASCII converts to UTF-8 byte for byte, so the character count is also the byte count that
    // the length byte and the later Write use.
    if (ascii && value.size() <= 255) {
        WriteValue(vaString);
        uint8_t length = static_cast<uint8_t>(value.size());
        Write(&length, 1);
        std::string bytes = ToUtf8(value);
        Write(bytes.data(), length);
    } else if (ascii) {
        WriteValue(vaLString);
        WriteUnsigned(value.size(), 4);
        std::string bytes = ToUtf8(value);
        Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    } else {
        // UTF-16 as it stands, so that even an unpaired surrogate comes back unchanged.
        WriteValue(vaWString);
        // The count is in UTF-16 code units, each written as two little-endian bytes.
        WriteUnsigned(value.size(), 4);
        for (Char c : value)
            WriteUnsigned(c, 2);
    }
}

void TWriter::WriteIdent(StringView ident)
{
    if (SameText(ident, u"False"))
        WriteValue(vaFalse);
    else if (SameText(ident, u"True"))
        WriteValue(vaTrue);
    else if (SameText(ident, u"nil"))
        WriteValue(vaNil);
    else if (SameText(ident, u"Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteFloat(double value)
{
    WriteValue(vaExtended);
    uint8_t bytes[10];
    DoubleToExtended(value, bytes);
    Write(bytes, 10);
}

void TWriter::WriteSingle(float value)
{
    WriteValue(vaSingle);
    WriteUnsigned(std::bit_cast<uint32_t>(value), 4);
}

void TWriter::WriteCurrency(int64_t tenThousandths)
{
    WriteValue(vaCurrency);
    WriteUnsigned(static_cast<uint64_t>(tenThousandths), 8);
}

void TWriter::WriteDate(double value)
{
    WriteValue(vaDate);
    WriteUnsigned(std::bit_cast<uint64_t>(value), 8);
}

void TWriter::WriteBinary(std::string_view bytes)
{
    WriteValue(vaBinary);
    WriteUnsigned(bytes.size(), 4);
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- Properties -------------------------------------------------------------------------

void TWriter::WritePropName(StringView name)
{
    // Inside a nested persistent object the path prefixes the name, giving for example
    // "Font.Name".
    WriteStr(FPropPath + String(name));
}

String TWriter::ReferenceName(TComponent* component) const
{
    // An empty result makes WriteProperty skip the reference entirely.
    if (component->GetName().empty())
        return String();
    if (component == FLookupRoot || component->Owner() == FLookupRoot)
        return component->GetName();
    TComponent* owner = component->Owner();
    // A component owned by neither the root nor its owner is qualified by its owner's name. An
    // unnamed owner leaves no usable reference.
    if (owner && !owner->GetName().empty())
        return owner->GetName() + u"." + component->GetName();
    return String();
}

bool TWriter::IsDefaultValue(TPersistent* instance, const TPropInfo& prop)
{
    const TPropAccessor& access = prop.Access();
    switch (prop.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
        // An ordinal without a declared default is always written.
        return prop.HasDefault() && access.GetOrdinal(instance) == prop.DefaultValue();
    case TTypeKind::tkFloat:
        return access.GetFloat(instance) == 0;
    case TTypeKind::tkString:
        return access.GetText(instance).empty();
    case TTypeKind::tkClass:
    case TTypeKind::tkMethod:
        return false;   // decided by WriteProperty, which knows what the value is
    }
    return false;
}

void TWriter::WriteProperties(TPersistent* instance)
{
    for (const TPropInfo* prop : instance->ClassType()->Properties()) {
        // A value that cannot be read back is not written.
        if (prop->Kind() != TTypeKind::tkClass && !prop->Access().Writable())
            continue;
        if (prop->IsStored(instance) && !IsDefaultValue(instance, *prop))
            WriteProperty(instance, *prop);
    }
    // Defined values follow the published properties of the same instance.
    instance->DefineProperties(*this);
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo& prop)
{
    const TPropAccessor& access = prop.Access();
    switch (prop.Kind()) {
    case TTypeKind::tkInteger: {
        int64_t value = access.GetOrdinal(instance);
        WritePropName(prop.Name());
        String ident;
        TIntToIdent convert = prop.Type() ? FindIntToIdent(*prop.Type()) : nullptr;
        // The range check keeps the int32_t cast from truncating before the identifier lookup.
        if (convert && value >= INT32_MIN && value <= INT32_MAX && convert(static_cast<int32_t>(value), ident))
            WriteIdent(ident);
        else
            WriteInteger(value);
        return;
    }
    case TTypeKind::tkEnumeration: {
        int64_t value = access.GetOrdinal(instance);
        WritePropName(prop.Name());
        if (prop.Type() == &BooleanType())
            WriteBoolean(value != 0);
        else if (value >= 0 && value < prop.Type()->ValueCount())
            WriteIdent(prop.Type()->Identifier(static_cast<int>(value)));
        else
            WriteInteger(value);   // no identifier: kept as a number, which reading refuses
        return;
    }
    case TTypeKind::tkSet: {
        auto mask = static_cast<uint64_t>(access.GetOrdinal(instance));
        const TTypeInfo& elements = *prop.Type()->ElementType();
        WritePropName(prop.Name());
        WriteValue(vaSet);
        // Each set bit writes its element's identifier: mask 0b101 writes identifiers 0 and 2,
        // then the empty string ends the list.
        for (int i = 0; i < elements.ValueCount(); ++i)
            if (mask & (uint64_t(1) << i))
                WriteStr(elements.Identifier(i));
        WriteStr(u"");
        return;
    }
    case TTypeKind::tkFloat:
        WritePropName(prop.Name());
        WriteFloat(access.GetFloat(instance));
        return;
    case TTypeKind::tkString:
        WritePropName(prop.Name());
        WriteString(access.GetText(instance));
        return;
    case TTypeKind::tkClass: {
        TObject* object = access.GetObject(instance);
        // A null object writes nothing, not even the property name.
        if (!object)
            return;
        if (auto* component = dynamic_cast<TComponent*>(object)) {
            String name = ReferenceName(component);
            if (name.empty())
                return;
            WritePropName(prop.Name());
            WriteIdent(name);
        } else if (auto* collection = dynamic_cast<TCollection*>(object)) {
            if (collection->Count() == 0)
                return;
            WritePropName(prop.Name());
            WriteCollection(collection);
        } else if (auto* persistent = dynamic_cast<TPersistent*>(object)) {
            String saved = FPropPath;
            // The nested object's properties are written flat under "Name.", and the prefix is
            // restored on both the normal and the exception path.
            FPropPath += prop.Name() + u".";
            try {
                WriteProperties(persistent);
            } catch (...) {
                FPropPath = saved;
                throw;
            }
            FPropPath = saved;
        }
        return;
    }
    case TTypeKind::tkMethod: {
        TMethod method = access.GetMethod(instance);
        // Without a lookup root there is no class in which to look up the handler's name.
        if (!method.Assigned() || !FLookupRoot)
            return;
        // Only handlers that the stream can bind again by name are written.
        if (const TMethodInfo* info = FLookupRoot->ClassType()->FindMethodOf(method, FLookupRoot)) {
            WritePropName(prop.Name());
            WriteIdent(info->Name);
        }
        return;
    }
    }
}

void TWriter::WriteCollection(TCollection* collection)
{
    WriteValue(vaCollection);
    String saved = FPropPath;
    // Item properties are named from the item, so the outer path must not prefix them.
    FPropPath.clear();
    try {
        for (int i = 0; i < collection->Count(); ++i) {
            // Each item is framed by its own list markers, and the extra WriteListEnd after the
            // loop ends the collection.
            WriteListBegin();
            WriteProperties(collection->Items(i));
            WriteListEnd();
        }
    } catch (...) {
        FPropPath = saved;
        throw;
    }
    FPropPath = saved;
    WriteListEnd();
}

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData)
{
    if (!hasData || !writeData)
        return;
    TMemoryStream data;
    // The data is produced first, so a writeData that throws leaves no dangling property name in
    // the stream.
    writeData(data);
    WritePropName(name);
    WriteBinary(data.Bytes());
}

// ---- Components -------------------------------------------------------------------------

void TWriter::WriteRootComponent(TComponent* root)
{
    FRoot = root;
    // References and event names are resolved against this root in ReferenceName and
    // WriteProperty.
    FLookupRoot = root;
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component)
{
    // csWriting stays set only while WriteState runs and is cleared on the exception path as well.
    component->IncludeState(csWriting);
    try {
        component->WriteState(*this);
    } catch (...) {
        component->ExcludeState(csWriting);
        throw;
    }
    component->ExcludeState(csWriting);
}

void TWriter::WriteData(TComponent* instance)
{
    WriteStr(instance->ClassName());
    WriteStr(instance->GetName());
    WriteProperties(instance);
    // The first list end closes the properties and the second, after the children, closes the
    // component.
    WriteListEnd();
    instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
    WriteListEnd();
}

}
