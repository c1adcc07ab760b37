/*
 * Reads a binary form stream: a signature, then each component as an optional flag prefix, class
 * name, name, a list of properties and a list of child components. Every value starts with a
 * one-byte TValueType code. Bytes come through a buffer filled from the stream, so the stream
 * position runs ahead of the reader's until the destructor seeks back. Properties are matched
 * against published type info, or offered to the object's DefineProperties through FPropName.
 * References to components by name are queued as fixups and resolved when the outermost ReadData
 * ends. FLoaded gathers the components read so that ReadRootComponent can call Loaded on each once
 * the whole tree is in.
 */
#include "platform/rtl/Reader.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rtl {

// Nesting of objects, lists and collections that a stream may use; deeper streams are
// damaged or hostile and would only exhaust the stack.
constexpr int MaxNesting = 200;

// Counts nesting of lists, collections and components on the reader for the guard's lifetime. The
// check comes before the increment, so a refused level leaves FDepth unchanged: no destructor runs
// for a constructor that throws.
class TReader::DepthGuard {
public:
    explicit DepthGuard(TReader& reader) : FReader(reader)
    {
        if (FReader.FDepth >= MaxNesting)
            throw EReadError(SInvalidImage);
        ++FReader.FDepth;
    }
    ~DepthGuard() { --FReader.FDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    TReader& FReader;
};

static bool IsIntegerValue(TValueType type)
{
    return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
}

static bool IsNumberValue(TValueType type)
{
    return IsIntegerValue(type) || type == vaExtended || type == vaDouble || type == vaSingle
        || type == vaCurrency || type == vaDate;
}

static bool IsStringValue(TValueType type)
{
    return type == vaString || type == vaLString || type == vaWString || type == vaUTF8String;
}

TReader::TReader(TStream& stream, int bufferSize) : TFiler(stream, bufferSize)
{
}

TReader::~TReader()
{
    if (FBufEnd > FBufPos) {
        try {
            // Gives back the bytes buffered but not consumed, so the stream is left just after the
            // last byte the reader used. A destructor must not throw, so a failed seek is ignored.
            FStream.Seek(-static_cast<int64_t>(FBufEnd - FBufPos), TSeekOrigin::soCurrent);
        } catch (...) {
        }
    }
}

bool TReader::Error(const String& message)
{
    return false;
}

// ---- Bytes ------------------------------------------------------------------------------

void TReader::FillBuffer()
{
    int64_t count = FStream.Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
    FBufPos = 0;
    // A failed or empty read gives an empty buffer; callers treat FBufEnd of zero as end of
    // stream.
    FBufEnd = count > 0 ? static_cast<size_t>(count) : 0;
}

void TReader::Read(void* buffer, int64_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        // Refills only when the buffer is exhausted; a refill that yields nothing means the stream
        // ended in the middle of a value.
        if (FBufPos == FBufEnd) {
            FillBuffer();
            if (FBufEnd == 0)
                throw EReadError(SReadError);
        }
        // Copies what the buffer holds, up to the request, so a request larger than the buffer
        // spans several refills.
        size_t chunk = std::min(static_cast<size_t>(count), FBufEnd - FBufPos);
        std::memcpy(out, FBuffer.data() + FBufPos, chunk);
        FBufPos += chunk;
        out += chunk;
        count -= static_cast<int64_t>(chunk);
    }
}

void TReader::SkipBytes(int64_t count)
{
    while (count > 0) {
        if (FBufPos == FBufEnd) {
            FillBuffer();
            if (FBufEnd == 0)
                throw EReadError(SReadError);
        }
        size_t chunk = std::min(static_cast<size_t>(count), FBufEnd - FBufPos);
        FBufPos += chunk;
        count -= static_cast<int64_t>(chunk);
    }
}

// Looks at the next byte without consuming it, refilling the buffer when needed; end of stream is
// an error.
uint8_t TReader::PeekByte()
{
    if (FBufPos == FBufEnd) {
        FillBuffer();
        if (FBufEnd == 0)
            throw EReadError(SReadError);
    }
    return FBuffer[FBufPos];
}

// Assembles size bytes, at most 8, least significant first: bytes 0x34 0x12 with size 2 give
// 0x1234.
uint64_t TReader::ReadUnsigned(int size)
{
    uint8_t bytes[8] = {};
    Read(bytes, size);
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

int64_t TReader::ReadCount(int unitSize)
{
    // The count is a signed 32-bit word, so 0xFFFFFFFF reads as -1 and is rejected.
    auto count = static_cast<int32_t>(ReadUnsigned(4));
    if (count < 0)
        throw EReadError(SInvalidImage);
    // A count beyond the end of the stream is a truncated stream; checking first keeps
    // a damaged count from allocating gigabytes.
    int64_t bytes = int64_t(count) * unitSize;
    if (bytes > int64_t(FBufEnd - FBufPos)) {
        // The bytes left are the unread buffered ones plus what the stream holds past its
        // position. For a count of 1000 two-byte units, 2000 bytes must remain.
        int64_t left = int64_t(FBufEnd - FBufPos) + FStream.GetSize() - FStream.GetPosition();
        if (bytes > left)
            throw EReadError(SReadError);
    }
    return count;
}

int64_t TReader::GetPosition() const
{
    // The stream is ahead by the unread buffered bytes: after filling 4096 bytes from position 0
    // and consuming 100, this gives 100.
    return FStream.GetPosition() - static_cast<int64_t>(FBufEnd - FBufPos);
}

void TReader::SetPosition(int64_t position)
{
    FStream.SetPosition(position);
    // The buffer no longer matches the new position, so it is dropped and the next read refills
    // it.
    FBufPos = FBufEnd = 0;
}

// ---- Values -----------------------------------------------------------------------------

TValueType TReader::ReadValue()
{
    uint8_t code;
    Read(&code, 1);
    if (code > vaLastValueType)
        throw EReadError(SInvalidImage);
    return static_cast<TValueType>(code);
}

TValueType TReader::NextValue()
{
    uint8_t code = PeekByte();
    // Same check as ReadValue, but the code stays in the buffer, so a caller can choose a reader
    // by type first.
    if (code > vaLastValueType)
        throw EReadError(SInvalidImage);
    return static_cast<TValueType>(code);
}

void TReader::CheckValue(TValueType value)
{
    if (ReadValue() != value)
        throw EReadError(SInvalidPropertyValue);
}

bool TReader::EndOfList()
{
    // The raw byte: an object's prefix byte (0xF0 and up) may come next.
    return PeekByte() == vaNull;
}

void TReader::ReadListBegin()
{
    CheckValue(vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(vaNull);
}

void TReader::ReadSignature()
{
    char signature[4];
    Read(signature, 1);
    // The first byte belongs to the signature unless it is 0xFF, which begins a resource header to
    // skip; the signature's first byte is then read after that header.
    if (static_cast<uint8_t>(signature[0]) == 0xFF) {
        // A form resource file's 16-bit header: type, name, flags and size come first.
        char part[4];
        Read(part, 2);
        Read(part, 1);
        // A name byte of 0xFF is followed by a two-byte ordinal; otherwise the name is bytes up to
        // a zero.
        if (static_cast<uint8_t>(part[0]) == 0xFF)
            Read(part, 2);
        else
            while (part[0] != 0)
                Read(part, 1);
        Read(part, 2);
        Read(part, 4);
        Read(signature, 1);
    }
    // The remaining three bytes complete the four-byte signature that is compared with
    // FilerSignature.
    Read(signature + 1, 3);
    if (std::memcmp(signature, FilerSignature, 4) != 0)
        throw EReadError(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& flags, int& childPos)
{
    flags = 0;
    childPos = 0;
    // Only a byte whose high four bits are all set is a prefix; any other byte is left for ReadStr
    // as the class name's length.
    if ((PeekByte() & 0xF0) != 0xF0)
        return;
    uint8_t prefix;
    Read(&prefix, 1);
    // The low four bits are the flags; with ffChildPos, an integer value for the child's position
    // follows.
    flags = prefix & 0x0F;
    if (flags & ffChildPos)
        childPos = ReadInteger();
}

String TReader::ReadStr()
{
    uint8_t length;
    Read(&length, 1);
    // A one-byte length caps these short strings at 255 bytes, which are decoded as UTF-8.
    std::string bytes(length, '\0');
    Read(bytes.data(), length);
    return FromUtf8(bytes);
}

int64_t TReader::ReadInt64()
{
    switch (ReadValue()) {
    case vaInt8:
        // Each width is sign-extended: a vaInt8 byte of 0xFF gives -1.
        return static_cast<int8_t>(ReadUnsigned(1));
    case vaInt16:
        return static_cast<int16_t>(ReadUnsigned(2));
    case vaInt32:
        return static_cast<int32_t>(ReadUnsigned(4));
    case vaInt64:
        return static_cast<int64_t>(ReadUnsigned(8));
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

int32_t TReader::ReadInteger()
{
    int64_t value = ReadInt64();
    // A vaInt64 outside the 32-bit range is an invalid value rather than being truncated.
    if (value < INT32_MIN || value > INT32_MAX)
        throw EReadError(SInvalidPropertyValue);
    return static_cast<int32_t>(value);
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case vaTrue:
        return true;
    case vaFalse:
        return false;
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

Char TReader::ReadChar()
{
    // Any string encoding is accepted, as long as it decodes to exactly one character unit.
    String text = ReadString();
    if (text.size() != 1)
        throw EReadError(SInvalidPropertyValue);
    return text[0];
}

double TReader::ReadFloat()
{
    // Integer values are accepted for floats and converted, so whole numbers may be stored in
    // their shorter integer forms.
    if (IsIntegerValue(NextValue()))
        return static_cast<double>(ReadInt64());
    switch (ReadValue()) {
    case vaExtended: {
        uint8_t bytes[10];
        Read(bytes, 10);
        return ExtendedToDouble(bytes);
    }
    case vaDouble:
    case vaDate:
        return std::bit_cast<double>(ReadUnsigned(8));
    case vaSingle:
        return std::bit_cast<float>(static_cast<uint32_t>(ReadUnsigned(4)));
    case vaCurrency:
        // Currency is a 64-bit integer scaled by 10000: a stored 12345 gives 1.2345.
        return static_cast<double>(static_cast<int64_t>(ReadUnsigned(8))) / 10000.0;
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

String TReader::ReadString()
{
    switch (ReadValue()) {
    case vaString:
        return ReadStr();
    case vaLString:
    case vaUTF8String:
        return FromUtf8(ReadBinaryData());   // the same count and bytes
    case vaWString: {
        // The count is of 16-bit units and is checked against the bytes left, at two per unit,
        // before any unit is read.
        int64_t count = ReadCount(2);
        String text;
        text.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i)
            text.push_back(static_cast<Char>(ReadUnsigned(2)));
        return text;
    }
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

String TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    // The constant codes are spelled back as identifiers, so an enumeration whose elements are
    // named False, True, nil or Null can be read from them.
    case vaFalse:
        return u"False";
    case vaTrue:
        return u"True";
    case vaNil:
        return u"nil";
    case vaNull:
        return u"Null";
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

std::string TReader::ReadBinaryData()
{
    // ReadCount checks the length against the bytes left before the string is allocated.
    std::string bytes(static_cast<size_t>(ReadCount()), '\0');
    Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

void TReader::SkipValue()
{
    SkipPayload(ReadValue());
}

// Consumes a value's payload once its type code is read, following each type's layout so the
// stream stays aligned after an unknown or rejected property. Lists and collections recurse under
// the depth guard.
void TReader::SkipPayload(TValueType type)
{
    switch (type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList: {
        DepthGuard guard(*this);
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case vaInt8:
        return SkipBytes(1);
    case vaInt16:
        return SkipBytes(2);
    case vaInt32:
    case vaSingle:
        return SkipBytes(4);
    case vaInt64:
    case vaDouble:
    case vaDate:
    case vaCurrency:
        return SkipBytes(8);
    case vaExtended:
        return SkipBytes(10);
    case vaString:
    case vaIdent: {
        uint8_t length;
        Read(&length, 1);
        return SkipBytes(length);
    }
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        return SkipBytes(ReadCount());
    case vaWString:
        return SkipBytes(ReadCount(2) * 2);
    case vaSet:
        // A set is a run of element names, each with a length byte, ended by an empty name.
        while (!ReadStr().empty()) {
        }
        return;
    case vaCollection: {
        DepthGuard guard(*this);
        while (!EndOfList()) {
            // Each collection item may start with an integer position, followed by a list of name
            // and value pairs.
            if (IsIntegerValue(NextValue()))
                SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    }
}

// ---- Properties -------------------------------------------------------------------------

void TReader::PropertyError(const String& name)
{
    // The value is consumed first, so the stream stays aligned at the next property whatever Error
    // answers.
    SkipValue();
    String message = Format(SUnknownProperty, { name });
    if (!Error(message))
        throw EReadError(message);
}

void TReader::PropValueError()
{
    if (!Error(SInvalidPropertyValue))
        throw EReadError(SInvalidPropertyValue);
}

// Whether the next value can be a value of the property's kind at all.
static bool ValueFitsKind(const TPropInfo& prop, TValueType type)
{
    switch (prop.Kind()) {
    case TTypeKind::tkInteger:
        // An identifier fits an integer property only when the property has type info to convert
        // the name through.
        return IsIntegerValue(type) || (type == vaIdent && prop.Type());
    case TTypeKind::tkEnumeration:
        return type == vaIdent || type == vaFalse || type == vaTrue;
    case TTypeKind::tkSet:
        return type == vaSet;
    case TTypeKind::tkFloat:
        return IsNumberValue(type);
    case TTypeKind::tkString:
        return IsStringValue(type);
    case TTypeKind::tkClass:
    case TTypeKind::tkMethod:
        // Object and method properties take nil, identifiers and collections, so their own readers
        // decide what fits.
        return true;
    }
    return true;
}

void TReader::ReadProperty(TPersistent* instance)
{
    // The name is a path such as Font.Size, resolved one dotted part at a time from the instance.
    String path = ReadStr();
    try {
        // A dotted name the object may define itself (older forms' "Font.Family", or
        // "Font.Size" as a float): offered to the object's own loader whenever the
        // published path has no such property or no property of the value's kind.
        auto ownLoaderTakes = [&] {
            if (path.find(u'.') == String::npos)
                return false;
            FPropName = path;
            instance->DefineProperties(*this);
            // DefineProperty and DefineBinaryProperty clear FPropName when a definition matches,
            // so an empty name afterwards means the object read the value.
            if (FPropName.empty())
                return true;
            FPropName.clear();
            return false;
        };
        // Each part before the last names an object property whose object holds the next.
        TPersistent* target = instance;
        size_t start = 0;
        for (size_t dot = path.find(u'.'); dot != String::npos; dot = path.find(u'.', start)) {
            // Each part is looked up on the current target's class, and it must be a class
            // property holding a persistent object for the walk to go deeper.
            const TPropInfo* prop = target->ClassType()->FindProperty(StringView(path).substr(start, dot - start));
            if (!prop && ownLoaderTakes())
                return;
            if (!prop)
                return PropertyError(path);
            TPersistent* next = nullptr;
            if (prop->Kind() == TTypeKind::tkClass)
                next = dynamic_cast<TPersistent*>(prop->Access().GetObject(target));
            if (!next) {
                SkipValue();
                if (!Error(SInvalidPropertyPath))
                    throw EReadError(SInvalidPropertyPath);
                return;
            }
            target = next;
            start = dot + 1;
        }
        String name = path.substr(start);
        const TPropInfo* prop = target->ClassType()->FindProperty(name);
        // Applies to dotted paths only. Font.Size carrying a double value against an integer Size
        // fails ValueFitsKind, so the whole path goes to the instance's own loader first.
        if (target != instance && (!prop || !ValueFitsKind(*prop, NextValue())) && ownLoaderTakes())
            return;
        if (prop)
            return ReadPropValue(target, *prop);
        // Not published: maybe a value the object defines itself.
        FPropName = name;
        target->DefineProperties(*this);
        // A name that is still set means no definition matched, so the value is skipped as
        // unknown.
        if (!FPropName.empty()) {
            FPropName.clear();
            PropertyError(path);
        }
    } catch (Exception& e) {
        // FPropName is cleared so that a failure inside DefineProperties does not leave a stale
        // name for the next property.
        FPropName.clear();
        String where = instance->GetNamePath();
        // The message is rebuilt from the instance's name path, a dot when that path is not empty,
        // the property path and the original text.
        e.SetMessage(Format(SPropertyException, { where, where.empty() ? u"" : u".", path, e.Message() }));
        throw;
    }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& prop)
{
    const TPropAccessor& access = prop.Access();
    // Class properties are exempt from the writable check because a collection is filled in place
    // through the getter.
    if (prop.Kind() != TTypeKind::tkClass && !access.Writable()) {
        SkipValue();
        if (!Error(SReadOnlyProperty))
            throw EReadError(SReadOnlyProperty);
        return;
    }
    TValueType type = NextValue();
    switch (prop.Kind()) {
    case TTypeKind::tkInteger:
        if (IsIntegerValue(type)) {
            if (!access.SetOrdinal(instance, ReadInt64()))
                PropValueError();
            return;
        }
        if (type == vaIdent && prop.Type()) {
            // Identifiers go through the conversion registered for the property's type; without
            // one, the value falls through to the error below.
            if (TIdentToInt convert = FindIdentToInt(*prop.Type())) {
                int32_t value = 0;
                if (!convert(ReadIdent(), value) || !access.SetOrdinal(instance, value))
                    PropValueError();
                return;
            }
        }
        break;
    case TTypeKind::tkEnumeration:
        if (type == vaIdent || type == vaFalse || type == vaTrue) {
            int value = GetEnumValue(*prop.Type(), ReadIdent());
            if (value < 0 || !access.SetOrdinal(instance, value))
                PropValueError();
            return;
        }
        break;
    case TTypeKind::tkSet:
        if (type == vaSet) {
            ReadValue();
            uint64_t mask = 0;
            bool valid = true;
            for (String element = ReadStr(); !element.empty(); element = ReadStr()) {
                int value = GetEnumValue(*prop.Type()->ElementType(), element);
                // Each element's ordinal sets one bit in a 64-bit mask, so ordinals 0 and 2 give
                // 5. An unknown name or an ordinal above 63 marks the set invalid, but the loop
                // still reads to the empty terminator so the stream stays aligned.
                if (value < 0 || value > 63)
                    valid = false;
                else
                    mask |= uint64_t(1) << value;
            }
            if (!valid || !access.SetOrdinal(instance, static_cast<int64_t>(mask)))
                PropValueError();
            return;
        }
        break;
    case TTypeKind::tkFloat:
        if (IsNumberValue(type)) {
            access.SetFloat(instance, ReadFloat());
            return;
        }
        break;
    case TTypeKind::tkString:
        if (IsStringValue(type)) {
            access.SetText(instance, ReadString());
            return;
        }
        break;
    case TTypeKind::tkClass:
        return ReadObjectValue(instance, prop);
    case TTypeKind::tkMethod:
        return ReadMethodValue(instance, prop);
    }
    // Reached when the value's type does not match the property's kind: the value is skipped, then
    // reported.
    SkipValue();
    PropValueError();
}

void TReader::ReadObjectValue(TPersistent* instance, const TPropInfo& prop)
{
    const TPropAccessor& access = prop.Access();
    TValueType type = NextValue();
    if (type == vaNil) {
        ReadValue();
        if (!access.Writable() || !access.SetObject(instance, nullptr))
            PropValueError();
        return;
    }
    // A collection is read into the object the property already holds; without one, the payload is
    // skipped so reading stays aligned.
    if (type == vaCollection) {
        ReadValue();
        auto* collection = dynamic_cast<TCollection*>(access.GetObject(instance));
        if (!collection) {
            SkipPayload(vaCollection);
            return PropValueError();
        }
        return ReadCollection(collection);
    }
    // Only a writable property of a component class takes a name; other objects cannot be
    // referenced this way.
    if (type == vaIdent && access.Writable() && prop.ObjectClass()->InheritsFrom(TComponent::StaticClassType())) {
        // The component may come later in the stream: resolved once the root is read.
        Fixup fixup { instance, &prop, ReadIdent() };
        // Inside ReadData the reference waits for the outermost level; outside it, a list holding
        // just this one fixup is resolved at once.
        if (FCollectingFixups) {
            FFixups.push_back(std::move(fixup));
        } else {
            FFixups.assign(1, std::move(fixup));
            ResolveFixups();
        }
        return;
    }
    SkipValue();
    PropValueError();
}

void TReader::ReadMethodValue(TPersistent* instance, const TPropInfo& prop)
{
    TValueType type = NextValue();
    if (type == vaNil) {
        ReadValue();
        prop.Access().SetMethod(instance, TMethod());
        return;
    }
    if (type != vaIdent) {
        SkipValue();
        return PropValueError();
    }
    String name = ReadIdent();
    // Methods are looked up on the lookup root when it is set, otherwise on the root, and are
    // bound to that same object.
    TComponent* root = FLookupRoot ? FLookupRoot : FRoot;
    const TMethodInfo* method = root ? root->ClassType()->FindMethod(name) : nullptr;
    if (!method) {
        String message = Format(SMethodNotFound, { name });
        if (!Error(message))
            throw EReadError(message);
        return;
    }
    // The handler's signature must equal the property's, or the value is rejected.
    if (method->Signature != prop.Signature())
        return PropValueError();
    prop.Access().SetMethod(instance, method->Bind(root));
}

void TReader::DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    // Answers only the definition whose name matches the pending FPropName, compared
    // case-insensitively. Clearing the name first tells ReadProperty that the value was taken.
    if (FPropName.empty() || !readData || !SameText(name, FPropName))
        return;
    FPropName.clear();
    readData(*this);
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FPropName.empty() || !readData || !SameText(name, FPropName))
        return;
    FPropName.clear();
    // Binary data must come as a vaBinary value; its bytes are wrapped in a memory stream for the
    // callback.
    if (NextValue() != vaBinary) {
        SkipValue();
        return PropValueError();
    }
    ReadValue();
    TMemoryStream data(ReadBinaryData());
    readData(data);
}

void TReader::ReadCollection(TCollection* collection)
{
    DepthGuard guard(*this);
    collection->BeginUpdate();
    try {
        // Existing items are cleared only when the stream has items, so an empty list leaves the
        // collection unchanged.
        if (!EndOfList())
            collection->Clear();
        while (!EndOfList()) {
            if (IsIntegerValue(NextValue()))
                ReadInt64();   // an item's original position: items are kept in stream order
            TCollectionItem* item = collection->Add();
            ReadListBegin();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // EndUpdate is called on the failure path too, so the collection's update calls stay
        // paired.
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

// ---- Components -------------------------------------------------------------------------

TClass TReader::FindComponentClass(const String& className)
{
    TClass type = GetClass(className);
    // The class must be registered and must derive from TComponent.
    if (!type || !type->InheritsFrom(TComponent::StaticClassType()))
        throw EClassNotFound(Format(SClassNotFound, { className }));
    return type;
}

TComponent* TReader::ReadRootComponent(TComponent* root)
{
    ReadSignature();
    TFilerFlags flags;
    int childPos;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    bool created = false;
    if (!root) {
        // When no root is given, the stream's class is created through its factory with no owner,
        // and it is freed again if reading fails.
        TComponentFactory factory = FindComponentClass(className)->ComponentFactory();
        if (!factory)
            throw EClassNotFound(Format(SClassNotCreatable, { className }));
        root = factory(nullptr);
        created = true;
    }
    try {
        // A root whose owner already holds that name gets the first free "name_n".
        String unique = name;
        // Tries name_1, name_2 and so on until the owner holds no other component of that name. An
        // empty name or a missing owner keeps the name as read.
        for (int n = 1; root->Owner() && !unique.empty(); ++n) {
            TComponent* other = root->Owner()->FindComponent(unique);
            if (!other || other == root)
                break;
            unique = Format(u"%s_%d", { name, n });
        }
        root->SetName(unique);
        FRoot = root;
        FLookupRoot = root;
        // FLoaded starts with the root, so Loaded is called on the root first and then on each
        // component in reading order.
        FLoaded.assign(1, root);
        root->IncludeState(csLoading | csReading);
        root->ReadState(*this);
        root->ExcludeState(csReading);
        // Loaded runs only once the whole tree has been read and the root's csReading is cleared.
        std::vector<TComponent*> loaded = std::move(FLoaded);
        FLoaded.clear();
        for (TComponent* component : loaded)
            component->Loaded();
    } catch (...) {
        // Pending loads and fixups are dropped so that a later read does not act on components
        // from the failed one.
        FLoaded.clear();
        FFixups.clear();
        FCollectingFixups = false;
        if (created)
            Free(root);
        throw;
    }
    return root;
}

TComponent* TReader::ReadComponent(TComponent* component)
{
    DepthGuard guard(*this);
    TFilerFlags flags;
    int childPos;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    TComponent* result = component;
    bool created = false;
    try {
        // An inherited component is found by name in the current owner instead of being created,
        // and its name is kept as it is.
        if (!result && (flags & ffInherited)) {
            // Inherited objects exist already: the ancestor's stream made them.
            result = FOwner ? FOwner->FindComponent(name) : nullptr;
            if (!result)
                throw EReadError(Format(SAncestorNotFound, { name }));
        } else if (!result) {
            TComponentFactory factory = FindComponentClass(className)->ComponentFactory();
            if (!factory)
                throw EClassNotFound(Format(SClassNotCreatable, { className }));
            // New components are owned by FOwner, which the enclosing ReadData sets, and they are
            // parented only when newly created.
            result = factory(FOwner);
            created = true;
        }
        result->IncludeState(csLoading | csReading);
        if (flags & ffInline)
            result->IncludeState(csInline);
        if (!(flags & ffInherited))
            result->SetName(name);
        if (created && FParent)
            result->SetParentComponent(FParent);
        // A component passed in by the caller may already be listed; it is added once, so Loaded
        // is called on it once.
        if (std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end())
            FLoaded.push_back(result);
        result->ReadState(*this);
        result->ExcludeState(csReading);
        // Child order is applied only after the component's own state has been read.
        if ((flags & ffChildPos) && FParent)
            FParent->SetChildOrder(result, childPos);
    } catch (...) {
        if (created) {
            // A component this call created is taken off the list and freed, so Loaded is never
            // called on a freed object.
            FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), result), FLoaded.end());
            Free(result);
        }
        throw;
    }
    return result;
}

void TReader::ReadData(TComponent* instance)
{
    // Nested calls see FCollectingFixups already set, so only the outermost one resolves
    // references, after every component they might name has been read.
    bool outermost = !FCollectingFixups;
    FCollectingFixups = true;
    TComponent* savedParent = FParent;
    TComponent* savedOwner = FOwner;
    try {
        while (!EndOfList())
            ReadProperty(instance);
        ReadListEnd();
        // Children are read with the instance's child parent and child owner; the previous ones
        // are restored for the enclosing level.
        FParent = instance->GetChildParent();
        FOwner = instance->GetChildOwner();
        if (!FOwner)
            FOwner = FRoot ? FRoot : instance;   // without a root the instance keeps what it reads
        while (!EndOfList())
            ReadComponent(nullptr);
        ReadListEnd();
        FParent = savedParent;
        FOwner = savedOwner;
        if (outermost) {
            FCollectingFixups = false;
            ResolveFixups();
        }
    } catch (...) {
        FParent = savedParent;
        FOwner = savedOwner;
        if (outermost) {
            FCollectingFixups = false;
            FFixups.clear();
        }
        throw;
    }
}

TComponent* TReader::FindReference(const String& name) const
{
    TComponent* root = FLookupRoot ? FLookupRoot : FRoot;
    if (!root)
        return nullptr;
    // "Name", or a dotted path through owners; the first part may name the root itself.
    TComponent* current = nullptr;
    size_t start = 0;
    bool first = true;
    while (start <= name.size()) {
        size_t dot = name.find(u'.', start);
        StringView part = StringView(name).substr(start, dot == String::npos ? String::npos : dot - start);
        if (first) {
            // The first part is searched among the root's components, then matched against the
            // root's own name. For a root named Form1, the paths Form1.Panel1 and Panel1 reach the
            // same component.
            current = root->FindComponent(part);
            if (!current && SameText(part, root->GetName()))
                current = root;
            first = false;
        } else {
            current = current->FindComponent(part);
        }
        // Stops at a part that names nothing, giving nullptr, or at the last part.
        if (!current || dot == String::npos)
            break;
        start = dot + 1;
    }
    return current;
}

void TReader::ResolveFixups()
{
    // The queue is taken out first, so FFixups is empty while setters run and after an error
    // leaves the loop.
    std::vector<Fixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const Fixup& fixup : fixups) {
        // A name that matches nothing leaves the reference unset.
        TComponent* target = FindReference(fixup.name);
        if (!target || fixup.prop->Access().SetObject(fixup.instance, target))
            continue;
        // A found component that the setter refuses is reported with the instance's name path and
        // the property name.
        if (!Error(SInvalidPropertyValue)) {
            String where = fixup.instance->GetNamePath();
            throw EReadError(Format(SPropertyException, { where, where.empty() ? u"" : u".", fixup.prop->Name(),
                                                          SInvalidPropertyValue }));
        }
    }
}

}
