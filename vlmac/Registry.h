// VLMac.Registry: the VCL-style registry classes. They carry the full Windows logic over
// the registry functions of VLMac.Windows, which keep nothing: every write is accepted
// and lost, every key opens and looks empty.
#pragma once

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "vlmac/Windows.h"

#include <functional>
#include <memory>

namespace vlmac {

using TDateTime = double;

RTL_EXCEPTION_CLASS(ERegistryException, rtl::Exception);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int32_t DataSize = 0;
};

struct TRegKeyInfo {
    int32_t NumSubKeys = 0;
    int32_t MaxSubKeyLen = 0;
    int32_t NumValues = 0;
    int32_t MaxValueLen = 0;
    int32_t MaxDataLen = 0;
    FILETIME FileTime {};
};

// Win32 value type <-> TRegDataType; unknown types map to rdUnknown / REG_NONE.
TRegDataType DataTypeToRegData(DWORD value);
DWORD RegDataToDataType(TRegDataType value);

// A path that starts with "\" is absolute (taken from the root key); any other is
// relative to the open key, or to the root key when none is open. Every registry
// function's result is kept in LastError.
class TRegistry : public rtl::TObject {
    RTL_CLASS(TRegistry)
public:
    TRegistry();
    explicit TRegistry(DWORD AAccess);
    ~TRegistry() override;

    // Flushes first when lazy write is off; then no key is open and the path is empty.
    void CloseKey();
    // Creates (and closes) the key; raises "Failed to create key %s" on failure.
    bool CreateKey(rtl::StringView Key);
    // Deletes the key with every sub key below it.
    bool DeleteKey(rtl::StringView Key);
    bool DeleteValue(rtl::StringView Name);
    bool GetDataInfo(rtl::StringView ValueName, TRegDataInfo& Value);
    int32_t GetDataSize(rtl::StringView ValueName);   // -1 when the value cannot be queried
    TRegDataType GetDataType(rtl::StringView ValueName);
    bool GetKeyInfo(TRegKeyInfo& Value);
    void GetKeyNames(rtl::TStringList& Strings);
    void GetValueNames(rtl::TStringList& Strings);
    bool HasSubKeys();
    bool KeyExists(rtl::StringView Key);
    bool LoadKey(rtl::StringView Key, rtl::StringView FileName);
    // Copies OldName with its values and sub keys to NewName (which must not exist).
    void MoveKey(rtl::StringView OldName, rtl::StringView NewName, bool Delete);
    bool OpenKey(rtl::StringView Key, bool CanCreate);
    // Tries ever smaller read rights; the first that opens the key becomes Access.
    bool OpenKeyReadOnly(rtl::StringView Key);
    bool RegistryConnect(rtl::StringView UNCName);
    void RenameValue(rtl::StringView OldName, rtl::StringView NewName);
    bool ReplaceKey(rtl::StringView Key, rtl::StringView FileName, rtl::StringView BackUpFileName);
    bool RestoreKey(rtl::StringView Key, rtl::StringView FileName);
    bool SaveKey(rtl::StringView Key, rtl::StringView FileName);
    bool UnLoadKey(rtl::StringView Key);
    bool ValueExists(rtl::StringView Name);

    // Reads raise "Failed to get data for '%s'" when the value cannot be read and
    // "Invalid data type for '%s'" when its type or size does not fit.
    int32_t ReadBinaryData(rtl::StringView Name, void* Buffer, int32_t BufSize);
    bool ReadBool(rtl::StringView Name);
    double ReadCurrency(rtl::StringView Name);
    TDateTime ReadDate(rtl::StringView Name);
    TDateTime ReadDateTime(rtl::StringView Name);
    double ReadFloat(rtl::StringView Name);
    int32_t ReadInteger(rtl::StringView Name);
    rtl::String ReadString(rtl::StringView Name);
    TDateTime ReadTime(rtl::StringView Name);
    // Writes raise "Failed to set data for '%s'" when the value cannot be stored.
    void WriteBinaryData(rtl::StringView Name, const void* Buffer, int32_t BufSize);
    void WriteBool(rtl::StringView Name, bool Value);
    void WriteCurrency(rtl::StringView Name, double Value);
    void WriteDate(rtl::StringView Name, TDateTime Value);
    void WriteDateTime(rtl::StringView Name, TDateTime Value);
    void WriteExpandString(rtl::StringView Name, rtl::StringView Value);
    void WriteFloat(rtl::StringView Name, double Value);
    void WriteInteger(rtl::StringView Name, int32_t Value);
    void WriteString(rtl::StringView Name, rtl::StringView Value);
    void WriteTime(rtl::StringView Name, TDateTime Value);
    // The value as text: strings as they are, integers in decimal ("dword:" and eight
    // hex digits with PrefixType), binary data as "," separated hex bytes ("hex:" first).
    rtl::String GetDataAsString(rtl::StringView ValueName, bool PrefixType = false);

    HKEY GetCurrentKey() const { return FCurrentKey; }
    const rtl::String& GetCurrentPath() const { return FCurrentPath; }
    bool GetLazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool value) { FLazyWrite = value; }
    int32_t GetLastError() const { return FLastError; }
    rtl::String GetLastErrorMsg() const;
    HKEY GetRootKey() const { return FRootKey; }
    // Closes a connected root key and the open key when the root changes.
    void SetRootKey(HKEY value);
    rtl::String GetRootKeyName() const;
    DWORD GetAccess() const { return FAccess; }
    void SetAccess(DWORD value) { FAccess = value; }

protected:
    void ChangeKey(HKEY Value, rtl::StringView Path);
    HKEY GetBaseKey(bool Relative) const;
    // The key opened with Access, relative to the open key; 0 when it cannot be opened.
    HKEY GetKey(rtl::StringView Key);
    void SetCurrentKey(HKEY Value) { FCurrentKey = Value; }
    bool CheckResult(LONG RetVal);
    int32_t GetData(rtl::StringView Name, void* Buffer, DWORD BufSize, TRegDataType& RegData);
    void PutData(rtl::StringView Name, const void* Buffer, int32_t BufSize, TRegDataType RegData);

private:
    void deleteSubKeys(HKEY key);
    void copyKey(HKEY source, HKEY dest);
    void copyValues(HKEY source, HKEY dest);

    HKEY FCurrentKey = 0;
    HKEY FRootKey = HKEY_CURRENT_USER;
    bool FLazyWrite = true;
    rtl::String FCurrentPath;
    bool FCloseRootKey = false;
    DWORD FAccess = KEY_ALL_ACCESS;
    int32_t FLastError = ERROR_SUCCESS;
};

// An ini-file view of a registry key: sections are its sub keys, idents their values
// (stored as strings).
class TRegIniFile : public TRegistry {
    RTL_CLASS(TRegIniFile)
public:
    explicit TRegIniFile(rtl::StringView FileName, DWORD AAccess = KEY_ALL_ACCESS);

    // A missing section gives Default; a missing ident too, unless Default is empty.
    rtl::String ReadString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Default);
    int32_t ReadInteger(rtl::StringView Section, rtl::StringView Ident, int32_t Default);
    bool ReadBool(rtl::StringView Section, rtl::StringView Ident, bool Default);
    void WriteString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Value);
    void WriteInteger(rtl::StringView Section, rtl::StringView Ident, int32_t Value);
    void WriteBool(rtl::StringView Section, rtl::StringView Ident, bool Value);
    void ReadSection(rtl::StringView Section, rtl::TStringList& Strings);
    void ReadSections(rtl::TStringList& Strings);
    void ReadSectionValues(rtl::StringView Section, rtl::TStringList& Strings);
    void EraseSection(rtl::StringView Section);
    void DeleteKey(rtl::StringView Section, rtl::StringView Ident);
    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    const rtl::String& GetFileName() const { return FFileName; }

    // Runs `work` with the section's key as the open key and answers true; answers false
    // (running nothing) when the section cannot be opened. The open key is restored.
    bool WithSection(rtl::StringView Section, const std::function<void()>& work);

private:
    // The section's key relative to the open key; the open key itself for "".
    HKEY sectionKey(rtl::StringView Section);

    rtl::String FFileName;
};

// The run-time library's ini-file interface over a TRegIniFile.
class TRegistryIniFile : public rtl::TCustomIniFile {
    RTL_CLASS(TRegistryIniFile)
public:
    explicit TRegistryIniFile(rtl::String FileName, DWORD AAccess = KEY_ALL_ACCESS);
    ~TRegistryIniFile() override;

    rtl::String ReadString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Default) override;
    void WriteString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Value) override;
    // A string value is converted (Default when it is no number), any other read as integer.
    int ReadInteger(rtl::StringView Section, rtl::StringView Ident, int Default) override;
    // Keeps the type of an existing value: a string value gets the decimal text.
    void WriteInteger(rtl::StringView Section, rtl::StringView Ident, int Value) override;
    void ReadSection(rtl::StringView Section, rtl::TStringList& Strings) override;
    void ReadSections(rtl::TStringList& Strings) override;
    void EraseSection(rtl::StringView Section) override;
    void DeleteKey(rtl::StringView Section, rtl::StringView Ident) override;
    void UpdateFile() override { }

    TDateTime ReadDate(rtl::StringView Section, rtl::StringView Name, TDateTime Default);
    TDateTime ReadDateTime(rtl::StringView Section, rtl::StringView Name, TDateTime Default);
    double ReadFloat(rtl::StringView Section, rtl::StringView Name, double Default);
    TDateTime ReadTime(rtl::StringView Section, rtl::StringView Name, TDateTime Default);
    void WriteDate(rtl::StringView Section, rtl::StringView Name, TDateTime Value);
    void WriteDateTime(rtl::StringView Section, rtl::StringView Name, TDateTime Value);
    void WriteFloat(rtl::StringView Section, rtl::StringView Name, double Value);
    void WriteTime(rtl::StringView Section, rtl::StringView Name, TDateTime Value);
    // Appends a binary (or untyped) value to the stream at its position; its size, else 0.
    int ReadBinaryStream(rtl::StringView Section, rtl::StringView Name, rtl::TStream& Value);
    // The stream's bytes from its position to its end, as one binary value.
    void WriteBinaryStream(rtl::StringView Section, rtl::StringView Name, rtl::TStream& Value);
    // The sub keys of the section (an empty list when it cannot be opened).
    void ReadSections(rtl::StringView Section, rtl::TStringList& Strings) override;
    // With Recurse, every key below the section, depth first, as "a\b" paths.
    void ReadSubSections(rtl::StringView Section, rtl::TStringList& Strings, bool Recurse);
    void ReadSectionValues(rtl::StringView Section, rtl::TStringList& Strings);

    TRegIniFile& RegIniFile() { return *FRegIniFile; }

private:
    // Default unless the section opens and holds the value; then read(Name).
    double readTyped(rtl::StringView Section, rtl::StringView Name, double Default,
                     double (TRegistry::*read)(rtl::StringView));
    // Creates the section and runs write(Name, Value) in it when it opens.
    void writeTyped(rtl::StringView Section, rtl::StringView Name, double Value,
                    void (TRegistry::*write)(rtl::StringView, double));
    void addSubKeys(rtl::StringView prefix, rtl::TStringList& Strings);

    std::unique_ptr<TRegIniFile> FRegIniFile;
};

}
