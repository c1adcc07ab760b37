// The component writer: writes components and persistent objects as binary component
// streams through their published properties and defined values.
//
// What is written: ordinal and set properties unless they equal their declared default,
// texts unless empty, floats unless 0, events bound to a published method of the lookup
// root (by that method's name), references to named components (by name, or
// "Owner.Name" for a component of another owner), collections with items, and the
// properties of persistent objects under their dotted path ("Font.Name").
#pragma once

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <string_view>

namespace rtl {

class TCollection;

class TWriter : public TFiler {
    RTL_CLASS(TWriter, TFiler)
public:
    explicit TWriter(TStream& stream, int bufferSize = 4096);
    // Flushes what is still buffered; a failure there is lost, so call FlushBuffer first
    // where it matters.
    ~TWriter() override;
    void FlushBuffer();

    // ---- Values
    void Write(const void* buffer, int64_t count);
    void WriteValue(TValueType value);
    void WriteSignature();
    void WritePrefix(TFilerFlags flags, int childPos);
    // A short string: one length byte, then UTF-8; EWriteError when longer than 255 bytes.
    void WriteStr(StringView value);
    void WriteUTF8Str(StringView value) { WriteStr(value); }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // In the smallest of vaInt8, vaInt16, vaInt32, vaInt64.
    void WriteInteger(int64_t value);
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    // ASCII as vaString (vaLString past 255 characters), anything else as vaWString.
    void WriteString(StringView value);
    // False, True, nil and Null as their own codes.
    void WriteIdent(StringView ident);
    // As vaExtended.
    void WriteFloat(double value);
    void WriteSingle(float value);
    void WriteCurrency(int64_t tenThousandths);
    void WriteDate(double value);
    void WriteBinary(std::string_view bytes);

    int64_t GetPosition() const;

    // ---- Objects
    // The signature, then the root with its children.
    void WriteRootComponent(TComponent* root);
    void WriteComponent(TComponent* component);
    // Header, properties and children of a component (its WriteState).
    void WriteData(TComponent* instance);
    // The stored properties that differ from their defaults, then the defined values.
    void WriteProperties(TPersistent* instance);
    void WriteProperty(TPersistent* instance, const TPropInfo& prop);
    void WriteCollection(TCollection* collection);

    void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

private:
    void WriteUnsigned(uint64_t value, int size);
    void WritePropName(StringView name);
    bool IsDefaultValue(TPersistent* instance, const TPropInfo& prop);
    String ReferenceName(TComponent* component) const;

    String FPropPath;
};

}
