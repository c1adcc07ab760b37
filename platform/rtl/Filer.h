// What the component reader and writer share: the value codes of binary component
// streams, the error texts, and the filer base through which persistent objects define
// values of their own beside their published properties.
//
// A binary component stream: the signature "TPF0", then one object. An object: an
// optional prefix byte (0xF0 | flags, then the child position when ffChildPos is set), the
// class name and the object name as short strings (a length byte and that many bytes of
// UTF-8), its properties (each a short-string name and a value) closed by vaNull, its
// child objects closed by vaNull. Multi-byte numbers are little-endian.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"

#include <functional>

namespace rtl {

class TComponent;
class TReader;
class TWriter;

// The type byte in front of every value.
enum TValueType : uint8_t {
    vaNull = 0,         // end of a list; also a value of its own ("Null")
    vaList = 1,         // values up to vaNull
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,     // 10-byte x87 extended float
    vaString = 6,       // length byte, then UTF-8 bytes
    vaIdent = 7,        // short string
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,      // 32-bit count, then bytes
    vaSet = 11,         // short strings up to an empty one
    vaLString = 12,     // 32-bit count, then UTF-8 bytes
    vaNil = 13,
    vaCollection = 14,  // items up to vaNull: [order integer] vaList, properties, vaNull
    vaSingle = 15,      // 4-byte float
    vaCurrency = 16,    // 64-bit integer in ten-thousandths
    vaDate = 17,        // 8-byte float, days since 1899-12-30
    vaWString = 18,     // 32-bit count of UTF-16 units, then the units
    vaInt64 = 19,
    vaUTF8String = 20,  // 32-bit count, then UTF-8 bytes
    vaDouble = 21,      // 8-byte float
};
constexpr uint8_t vaLastValueType = vaDouble;

// Flags of the prefix byte in front of an object.
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };
using TFilerFlags = uint8_t;

// The four bytes every binary component stream starts with.
constexpr char FilerSignature[4] = { 'T', 'P', 'F', '0' };

// Error texts of the run-time library.
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SInvalidImage = u"Invalid stream format";
inline constexpr const char16_t* SClassNotFound = u"Class %s not found";
inline constexpr const char16_t* SClassNotCreatable = u"Class %s cannot be created by streaming";
inline constexpr const char16_t* SPropertyException = u"Error reading %s%s%s: %s";
inline constexpr const char16_t* SUnknownProperty = u"Property %s does not exist";
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SReadOnlyProperty = u"Property is read-only";
inline constexpr const char16_t* SInvalidPropertyPath = u"Invalid property path";
inline constexpr const char16_t* SMethodNotFound = u"Method %s not found";
inline constexpr const char16_t* SAncestorNotFound = u"Ancestor for '%s' not found";
inline constexpr const char16_t* SDuplicateClass = u"A class named %s already exists";
inline constexpr const char16_t* SNameTooLong = u"Name too long to be streamed: %s";

RTL_EXCEPTION_CLASS(EFilerError, EStreamError);
RTL_EXCEPTION_CLASS(EClassNotFound, EFilerError);

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

// Base of the reader and the writer: a stream worked through a buffer.
class TFiler : public TObject {
    RTL_CLASS(TFiler, TObject)
public:
    TFiler(TStream& stream, int bufferSize);

    TStream& Stream() const { return FStream; }
    TComponent* Root() const { return FRoot; }
    // The root is also what names and methods refer to.
    void SetRoot(TComponent* root)
    {
        FRoot = root;
        FLookupRoot = root;
    }
    // The component whose methods and owned components names refer to.
    TComponent* LookupRoot() const { return FLookupRoot; }

    // A value of the object's own: the reader calls `readData` when the stream holds a
    // property of that name; the writer writes it through `writeData` when `hasData`.
    virtual void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
    // The same for a block of bytes (vaBinary), handed over as a stream.
    virtual void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                                      bool hasData) = 0;

protected:
    TStream& FStream;
    std::vector<uint8_t> FBuffer;
    size_t FBufPos = 0;
    size_t FBufEnd = 0;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
};

// The 10-byte x87 extended format of vaExtended. Doubles convert exactly; extended
// values beyond the double range become infinities or zeros, extra precision is rounded
// to nearest, ties to even.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

}
