// The component reader: reads binary component streams into components and persistent
// objects through their published properties and defined values.
//
// Errors: a damaged stream raises EReadError ("Stream read error" when it ends early,
// "Invalid stream format" for a wrong signature or value code), an unknown class
// EClassNotFound ("Class %s not found"). A property the object lacks ("Property %s does
// not exist") or a value that does not fit it ("Invalid property value") goes to the
// Error hook first; when the hook does not handle it, it is raised. Whatever escapes a
// property is raised again as "Error reading <object>.<property>: <message>".
#pragma once

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <string>
#include <vector>

namespace rtl {

class TCollection;

class TReader : public TFiler {
    RTL_CLASS(TReader, TFiler)
public:
    explicit TReader(TStream& stream, int bufferSize = 4096);
    // Hands the bytes read ahead back to the stream: its position ends right after the
    // last value read.
    ~TReader() override;

    // The error hook, asked about a missing property or an unfitting value; true when
    // the error is handled (the value has been skipped and reading goes on).
    virtual bool Error(const String& message);

    // ---- Values
    // Exactly `count` bytes; EReadError "Stream read error" when the stream ends first.
    void Read(void* buffer, int64_t count);
    TValueType ReadValue();
    // The next value code, not consumed.
    TValueType NextValue();
    // Reads a value code; raises "Invalid property value" when it is not `value`.
    void CheckValue(TValueType value);
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    // EReadError "Invalid stream format" unless the next four bytes are "TPF0".
    void ReadSignature();
    // The prefix byte of an object, when there is one.
    void ReadPrefix(TFilerFlags& flags, int& childPos);
    // A short string: one length byte, then UTF-8.
    String ReadStr();
    int32_t ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    Char ReadChar();
    // Any float or integer value; a currency value in units, not ten-thousandths.
    double ReadFloat();
    String ReadString();
    // An identifier; False, True, nil and Null as those words.
    String ReadIdent();
    // The bytes of a vaBinary value (its code already read).
    std::string ReadBinaryData();
    void SkipValue();

    int64_t GetPosition() const;
    void SetPosition(int64_t position);

    // ---- Objects
    // Reads a whole stream: the signature, then one object into `root` (null: a new
    // component of the stream's class, without owner), its children and their
    // references; then Loaded on every component read. Returns the root.
    TComponent* ReadRootComponent(TComponent* root);
    // One object into `component`, or (null) into a new component owned by Owner().
    TComponent* ReadComponent(TComponent* component);
    // The properties and child objects of a component (its ReadState).
    void ReadData(TComponent* instance);
    // One property (a name, maybe a dotted path, and its value).
    void ReadProperty(TPersistent* instance);
    // The items of a collection, after its vaCollection code has been read.
    void ReadCollection(TCollection* collection);

    // Owner and parent of the components read next.
    TComponent* Owner() const { return FOwner; }
    void SetOwner(TComponent* owner) { FOwner = owner; }
    TComponent* Parent() const { return FParent; }
    void SetParent(TComponent* parent) { FParent = parent; }

    void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

protected:
    // The class of a component in the stream; EClassNotFound when none is registered.
    virtual TClass FindComponentClass(const String& className);

private:
    struct Fixup {
        TPersistent* instance;
        const TPropInfo* prop;
        String name;
    };
    class DepthGuard;

    uint8_t PeekByte();
    void FillBuffer();
    void SkipBytes(int64_t count);
    // A 32-bit count of units of `unitSize` bytes that the rest of the stream can hold.
    int64_t ReadCount(int unitSize = 1);
    uint64_t ReadUnsigned(int size);
    // The rest of a value whose code has been read.
    void SkipPayload(TValueType type);
    void ReadPropValue(TPersistent* instance, const TPropInfo& prop);
    void ReadObjectValue(TPersistent* instance, const TPropInfo& prop);
    void ReadMethodValue(TPersistent* instance, const TPropInfo& prop);
    void PropertyError(const String& name);
    void PropValueError();
    void ResolveFixups();
    TComponent* FindReference(const String& name) const;

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    String FPropName;
    std::vector<Fixup> FFixups;
    bool FCollectingFixups = false;
    std::vector<TComponent*> FLoaded;
    int FDepth = 0;
};

}
