/*
 * Wraps the Win32 registry API in VCL-style classes. TRegistry holds a root key, at most one open
 * current key with its path, and an access mask. Paths starting with "\" resolve against the root
 * and all others against the current key, and every API result passes through CheckResult into
 * FLastError. Value calls act on the current key, so a key must be opened first; typed reads and
 * writes map to REG_* types and raise ERegistryException on failure. TRegIniFile treats one opened
 * key as an INI file whose sections are subkeys, switching the current key per call through
 * WithSection, and TRegistryIniFile exposes that through the TCustomIniFile interface.
 */
#include "vlmac/Registry.h"

#include <cstring>
#include <vector>

namespace vlmac {

using rtl::String;
using rtl::StringView;

namespace {

// Keys are deleted with the call that knows registry views on every system newer than
// 5.2; this platform always counts as one.
constexpr bool useDeleteKeyEx = true;

// An empty key counts as relative, so "" names the current key itself, or the root when no key is
// open.
bool isRelative(StringView key)
{
    return key.empty() || key.front() != u'\\';
}

// The path without its leading "\" (absolute paths are taken from the root key).
String keyPath(StringView key)
{
    return String(isRelative(key) ? key : key.substr(1));
}

// Raised by the typed readers when a value exists but its stored type or size does not match the
// request.
[[noreturn]] void readError(StringView name)
{
    throw ERegistryException(rtl::Format(u"Invalid data type for '%s'", { name }));
}

}

// Types without a case here, such as multi-string or 64-bit values, come back as rdUnknown.
TRegDataType DataTypeToRegData(DWORD value)
{
    switch (value) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

// rdUnknown maps to REG_NONE, so data copied with an unknown type is written back as REG_NONE.
DWORD RegDataToDataType(TRegDataType value)
{
    switch (value) {
    case rdString: return REG_SZ;
    case rdExpandString: return REG_EXPAND_SZ;
    case rdInteger: return REG_DWORD;
    case rdBinary: return REG_BINARY;
    default: return REG_NONE;
    }
}

// ---- TRegistry ------------------------------------------------------------------------

TRegistry::TRegistry() = default;

// AAccess is the access mask used by later opens, creates and deletes, including its registry-view
// bits.
TRegistry::TRegistry(DWORD AAccess)
    : FAccess(AAccess)
{
}

TRegistry::~TRegistry()
{
    // Flushes the current key unless lazy writing is on, then closes it.
    CloseKey();
}

// Each API call routed through here overwrites FLastError, so GetLastErrorMsg describes only the
// latest such call.
bool TRegistry::CheckResult(LONG RetVal)
{
    FLastError = RetVal;
    return RetVal == ERROR_SUCCESS;
}

String TRegistry::GetLastErrorMsg() const
{
    // An empty message means the last recorded call succeeded.
    return FLastError != ERROR_SUCCESS ? rtl::SysErrorMessage(FLastError) : String();
}

// Setting the same root again does nothing, and the open current key stays open.
void TRegistry::SetRootKey(HKEY value)
{
    if (FRootKey == value)
        return;
    // Only a root obtained by RegistryConnect is owned and closed here; predefined roots are never
    // closed.
    if (FCloseRootKey) {
        RegCloseKey(FRootKey);
        FCloseRootKey = false;
    }
    FRootKey = value;
    // The current key belonged to the old root, so it is closed as well.
    CloseKey();
}

String TRegistry::GetRootKeyName() const
{
    // The seven predefined root handles have consecutive values, so the offset from
    // HKEY_CLASSES_ROOT indexes this table; any other handle, such as a connected remote root,
    // yields an empty name.
    static const char16_t* const names[] = {
        u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS",
        u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA",
    };
    if (FRootKey >= HKEY_CLASSES_ROOT && FRootKey <= HKEY_DYN_DATA)
        return names[FRootKey - HKEY_CLASSES_ROOT];
    return {};
}

void TRegistry::CloseKey()
{
    if (FCurrentKey == 0)
        return;
    if (!FLazyWrite)
        RegFlushKey(FCurrentKey);
    RegCloseKey(FCurrentKey);
    FCurrentKey = 0;
    FCurrentPath.clear();
}

// Takes ownership of Value after closing the previous key; Path is stored as given and is not
// checked against Value.
void TRegistry::ChangeKey(HKEY Value, StringView Path)
{
    CloseKey();
    FCurrentKey = Value;
    FCurrentPath = String(Path);
}

// Absolute paths, and relative paths while no key is open, start from the root key.
HKEY TRegistry::GetBaseKey(bool Relative) const
{
    return FCurrentKey == 0 || !Relative ? FRootKey : FCurrentKey;
}

// Returns 0 on failure without touching FLastError; a non-zero handle must be closed by the caller
// with RegCloseKey.
HKEY TRegistry::GetKey(StringView Key)
{
    String path = keyPath(Key);
    HKEY result = 0;
    RegOpenKeyExW(GetBaseKey(isRelative(Key)), path.c_str(), 0, FAccess, &result);
    return result;
}

// On success the opened key replaces the current key, and false leaves the current key as it was.
bool TRegistry::OpenKey(StringView Key, bool CanCreate)
{
    bool relative = isRelative(Key);
    String path = keyPath(Key);
    HKEY key = 0;
    bool ok;
    // An empty path reopens the base key itself, so it is only opened, never created.
    if (!CanCreate || path.empty()) {
        ok = CheckResult(RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, FAccess, &key));
    } else {
        DWORD disposition = 0;
        ok = CheckResult(RegCreateKeyExW(GetBaseKey(relative), path.c_str(), 0, nullptr, 0, FAccess, nullptr, &key,
                                         &disposition));
    }
    if (ok) {
        // Relative paths extend the stored path: with "Software\App" open, OpenKey("Sub") stores
        // "Software\App\Sub", while "\Other" stores just "Other".
        if (FCurrentKey != 0 && relative)
            path = FCurrentPath + u'\\' + path;
        ChangeKey(key, path);
    }
    return ok;
}

// Tries three rights from widest to narrowest and keeps the view bits of FAccess; the first mask
// that opens the key replaces FAccess for later calls.
bool TRegistry::OpenKeyReadOnly(StringView Key)
{
    bool relative = isRelative(Key);
    String path = keyPath(Key);
    const DWORD view = FAccess & KEY_WOW64_RES;
    const DWORD rights[] = { KEY_READ, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                             KEY_QUERY_VALUE };
    for (DWORD right : rights) {
        HKEY key = 0;
        if (CheckResult(RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, right | view, &key))) {
            FAccess = right | view;
            if (FCurrentKey != 0 && relative)
                path = FCurrentPath + u'\\' + path;
            ChangeKey(key, path);
            return true;
        }
    }
    return false;
}

// Raises instead of returning false; the new key is closed at once, so the current key and path
// are unchanged.
bool TRegistry::CreateKey(StringView Key)
{
    String path = keyPath(Key);
    HKEY key = 0;
    DWORD disposition = 0;
    if (!CheckResult(RegCreateKeyExW(GetBaseKey(isRelative(Key)), path.c_str(), 0, nullptr, 0, FAccess, nullptr, &key,
                                     &disposition)))
        throw ERegistryException(rtl::Format(u"Failed to create key %s", { Key }));
    RegCloseKey(key);
    return true;
}

// key is made current so that GetKeyInfo and the recursive DeleteKey calls resolve against it, and
// the previous current key is restored afterwards.
void TRegistry::deleteSubKeys(HKEY key)
{
    HKEY oldKey = FCurrentKey;
    SetCurrentKey(key);
    TRegKeyInfo info;
    if (GetKeyInfo(info)) {
        std::vector<WCHAR> name(static_cast<size_t>(info.MaxSubKeyLen) + 1);
        // Walks indices from last to first so that deleting a subkey does not shift the indices
        // still to be visited.
        for (int i = info.NumSubKeys - 1; i >= 0; --i) {
            // The buffer holds MaxSubKeyLen + 1 characters because the reported maximum excludes
            // the terminating zero.
            DWORD length = static_cast<DWORD>(name.size());
            name[0] = 0;
            if (RegEnumKeyExW(key, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr, nullptr)
                == ERROR_SUCCESS)
                DeleteKey(name.data());
        }
    }
    SetCurrentKey(oldKey);
}

// The subtree is emptied first, because RegDeleteKeyEx and RegDeleteKey remove only keys without
// subkeys.
bool TRegistry::DeleteKey(StringView Key)
{
    bool relative = isRelative(Key);
    String path = keyPath(Key);
    if (HKEY key = GetKey(Key)) {
        deleteSubKeys(key);
        RegCloseKey(key);
    }
    if (useDeleteKeyEx)
        return CheckResult(RegDeleteKeyExW(GetBaseKey(relative), path.c_str(), FAccess & KEY_WOW64_RES, 0));
    return CheckResult(RegDeleteKeyW(GetBaseKey(relative), path.c_str()));
}

bool TRegistry::DeleteValue(StringView Name)
{
    // Acts on the current key; with no key open, FCurrentKey is 0.
    return CheckResult(RegDeleteValueW(FCurrentKey, String(Name).c_str()));
}

bool TRegistry::LoadKey(StringView Key, StringView FileName)
{
    // Loads a hive under the root key only; the current key plays no part.
    return CheckResult(RegLoadKeyW(FRootKey, keyPath(Key).c_str(), String(FileName).c_str()));
}

bool TRegistry::UnLoadKey(StringView Key)
{
    return CheckResult(RegUnLoadKeyW(FRootKey, keyPath(Key).c_str()));
}

bool TRegistry::ReplaceKey(StringView Key, StringView FileName, StringView BackUpFileName)
{
    return CheckResult(RegReplaceKeyW(GetBaseKey(isRelative(Key)), keyPath(Key).c_str(), String(FileName).c_str(),
                                      String(BackUpFileName).c_str()));
}

bool TRegistry::RestoreKey(StringView Key, StringView FileName)
{
    // Restores into the key named by Key, read with GetKey, and false with FLastError unchanged
    // when it cannot be opened.
    HKEY key = GetKey(Key);
    if (key == 0)
        return false;
    bool ok = CheckResult(RegRestoreKeyW(key, String(FileName).c_str(), 0));
    RegCloseKey(key);
    return ok;
}

bool TRegistry::SaveKey(StringView Key, StringView FileName)
{
    HKEY key = GetKey(Key);
    if (key == 0)
        return false;
    bool ok = CheckResult(RegSaveKeyW(key, String(FileName).c_str(), nullptr));
    RegCloseKey(key);
    return ok;
}

// On success the remote root replaces FRootKey; the flag is set after SetRootKey because
// SetRootKey clears it while closing an earlier connected root.
bool TRegistry::RegistryConnect(StringView UNCName)
{
    HKEY key = 0;
    if (!CheckResult(RegConnectRegistryW(String(UNCName).c_str(), FRootKey, &key)))
        return false;
    SetRootKey(key);
    FCloseRootKey = true;
    return true;
}

bool TRegistry::KeyExists(StringView Key)
{
    DWORD oldAccess = FAccess;
    // Existence is tested with read rights only, keeping the view bits, so a key readable but not
    // writable still counts; FAccess is put back afterwards.
    FAccess = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | (oldAccess & KEY_WOW64_RES);
    HKEY key = GetKey(Key);
    if (key != 0)
        RegCloseKey(key);
    FAccess = oldAccess;
    return key != 0;
}

bool TRegistry::GetDataInfo(StringView ValueName, TRegDataInfo& Value)
{
    // Queries with a null buffer to get only type and byte size; on failure Value keeps the reset
    // fields, a missing value giving rdUnknown and size 0.
    Value = {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    bool ok = CheckResult(RegQueryValueExW(FCurrentKey, String(ValueName).c_str(), nullptr, &type, nullptr, &size));
    Value.RegData = DataTypeToRegData(type);
    Value.DataSize = static_cast<int32_t>(size);
    return ok;
}

int32_t TRegistry::GetDataSize(StringView ValueName)
{
    TRegDataInfo info;
    // -1 means the value could not be queried, which keeps it apart from an existing empty value
    // of size 0.
    return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(StringView ValueName)
{
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value)
{
    Value = {};
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxDataLen = 0;
    // The last-write time goes straight into Value.FileTime; the counts are narrowed to int32_t
    // afterwards.
    bool ok = CheckResult(RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr,
                                           &values, &maxValueLen, &maxDataLen, nullptr, &Value.FileTime));
    Value.NumSubKeys = static_cast<int32_t>(subKeys);
    Value.MaxSubKeyLen = static_cast<int32_t>(maxSubKeyLen);
    Value.NumValues = static_cast<int32_t>(values);
    Value.MaxValueLen = static_cast<int32_t>(maxValueLen);
    Value.MaxDataLen = static_cast<int32_t>(maxDataLen);
    return ok;
}

void TRegistry::GetKeyNames(rtl::TStringList& Strings)
{
    // The list is cleared first, so a failed key query leaves it empty.
    Strings.Clear();
    TRegKeyInfo info;
    if (!GetKeyInfo(info))
        return;
    std::vector<WCHAR> name(static_cast<size_t>(info.MaxSubKeyLen) + 1);
    for (int i = 0; i < info.NumSubKeys; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        // Clearing the first character makes an enumeration that fails add an empty name instead
        // of the previous one.
        name[0] = 0;
        RegEnumKeyExW(FCurrentKey, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        Strings.Add(name.data());
    }
}

void TRegistry::GetValueNames(rtl::TStringList& Strings)
{
    Strings.Clear();
    TRegKeyInfo info;
    if (!GetKeyInfo(info))
        return;
    // MaxValueLen also excludes the terminator, hence the extra character.
    std::vector<WCHAR> name(static_cast<size_t>(info.MaxValueLen) + 1);
    for (int i = 0; i < info.NumValues; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        name[0] = 0;
        RegEnumValueW(FCurrentKey, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        Strings.Add(name.data());
    }
}

bool TRegistry::HasSubKeys()
{
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

bool TRegistry::ValueExists(StringView Name)
{
    TRegDataInfo info;
    return GetDataInfo(Name, info);
}

// BufSize goes in as the buffer capacity and comes back as the bytes actually stored, which is the
// return value; any failure, including a buffer too small, raises.
int32_t TRegistry::GetData(StringView Name, void* Buffer, DWORD BufSize, TRegDataType& RegData)
{
    DWORD type = REG_NONE;
    if (!CheckResult(RegQueryValueExW(FCurrentKey, String(Name).c_str(), nullptr, &type, static_cast<BYTE*>(Buffer),
                                      &BufSize)))
        throw ERegistryException(rtl::Format(u"Failed to get data for '%s'", { Name }));
    RegData = DataTypeToRegData(type);
    return static_cast<int32_t>(BufSize);
}

void TRegistry::PutData(StringView Name, const void* Buffer, int32_t BufSize, TRegDataType RegData)
{
    if (!CheckResult(RegSetValueExW(FCurrentKey, String(Name).c_str(), 0, RegDataToDataType(RegData),
                                    static_cast<const BYTE*>(Buffer), static_cast<DWORD>(BufSize))))
        throw ERegistryException(rtl::Format(u"Failed to set data for '%s'", { Name }));
}

// ---- Reading and writing values -------------------------------------------------------

String TRegistry::ReadString(StringView Name)
{
    // -1 for a missing value and 0 for an empty one both give an empty string without reading.
    int32_t size = GetDataSize(Name);
    if (size < 1)
        return {};
    // The byte size becomes a character count: "abc" stored with its terminator is 8 bytes, giving
    // 4 characters before the trim below.
    String result(static_cast<size_t>(size) / sizeof(WCHAR), u'\0');
    TRegDataType type;
    GetData(Name, result.data(), static_cast<DWORD>(result.size() * sizeof(WCHAR)), type);
    // The type is checked only after the read, so a non-string value is read into the buffer and
    // then rejected.
    if (type != rdString && type != rdExpandString)
        readError(Name);
    // The stored text ends at its first zero.
    result.resize(std::char_traits<char16_t>::length(result.c_str()));
    return result;
}

int32_t TRegistry::ReadInteger(StringView Name)
{
    // A 4-byte buffer means a stored value larger than 4 bytes makes GetData raise before the type
    // check.
    int32_t result = 0;
    TRegDataType type;
    GetData(Name, &result, sizeof result, type);
    if (type != rdInteger)
        readError(Name);
    return result;
}

bool TRegistry::ReadBool(StringView Name)
{
    return ReadInteger(Name) != 0;
}

double TRegistry::ReadFloat(StringView Name)
{
    // Floats are stored as their 8 raw bytes in a binary value; any other type or byte count is
    // rejected.
    double result = 0;
    TRegDataType type;
    int32_t size = GetData(Name, &result, sizeof result, type);
    if (type != rdBinary || size != static_cast<int32_t>(sizeof result))
        readError(Name);
    return result;
}

double TRegistry::ReadCurrency(StringView Name)
{
    // Currency, date, time and date-time values share the float format, so all of them read
    // through ReadFloat.
    return ReadFloat(Name);
}

TDateTime TRegistry::ReadDate(StringView Name)
{
    return ReadFloat(Name);
}

TDateTime TRegistry::ReadDateTime(StringView Name)
{
    return ReadFloat(Name);
}

TDateTime TRegistry::ReadTime(StringView Name)
{
    return ReadFloat(Name);
}

int32_t TRegistry::ReadBinaryData(StringView Name, void* Buffer, int32_t BufSize)
{
    TRegDataInfo info;
    // A missing value returns 0 without raising.
    if (!GetDataInfo(Name, info))
        return 0;
    // rdUnknown is accepted, so values of unmapped types are read as raw bytes; a value larger
    // than BufSize raises before any read.
    if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > BufSize)
        readError(Name);
    TRegDataType type;
    GetData(Name, Buffer, static_cast<DWORD>(info.DataSize), type);
    return info.DataSize;
}

void TRegistry::WriteString(StringView Name, StringView Value)
{
    String text(Value);
    // The size counts the terminating zero: "abc" is stored as 8 bytes.
    PutData(Name, text.c_str(), static_cast<int32_t>((text.size() + 1) * sizeof(WCHAR)), rdString);
}

void TRegistry::WriteExpandString(StringView Name, StringView Value)
{
    String text(Value);
    PutData(Name, text.c_str(), static_cast<int32_t>((text.size() + 1) * sizeof(WCHAR)), rdExpandString);
}

void TRegistry::WriteInteger(StringView Name, int32_t Value)
{
    PutData(Name, &Value, sizeof Value, rdInteger);
}

void TRegistry::WriteBool(StringView Name, bool Value)
{
    // Booleans are stored as the DWORD 1 or 0.
    WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(StringView Name, double Value)
{
    // Writes the 8 bytes of the double as a binary value, the form ReadFloat expects.
    PutData(Name, &Value, sizeof Value, rdBinary);
}

void TRegistry::WriteCurrency(StringView Name, double Value)
{
    WriteFloat(Name, Value);
}

void TRegistry::WriteDate(StringView Name, TDateTime Value)
{
    WriteFloat(Name, Value);
}

void TRegistry::WriteDateTime(StringView Name, TDateTime Value)
{
    WriteFloat(Name, Value);
}

void TRegistry::WriteTime(StringView Name, TDateTime Value)
{
    WriteFloat(Name, Value);
}

void TRegistry::WriteBinaryData(StringView Name, const void* Buffer, int32_t BufSize)
{
    PutData(Name, Buffer, BufSize, rdBinary);
}

String TRegistry::GetDataAsString(StringView ValueName, bool PrefixType)
{
    TRegDataInfo info;
    // Missing and zero-length values give an empty string before the type is looked at.
    if (!GetDataInfo(ValueName, info) || info.DataSize <= 0)
        return {};
    switch (info.RegData) {
    case rdString:
    case rdExpandString:
        return ReadString(ValueName);
    case rdInteger:
        // With PrefixType, 255 becomes "dword:" plus eight hex digits; without it, "255".
        return PrefixType ? u"dword:" + rtl::IntToHex(static_cast<uint32_t>(ReadInteger(ValueName)), 8)
                          : rtl::IntToStr(ReadInteger(ValueName));
    case rdBinary:
    case rdUnknown: {
        std::vector<BYTE> data(static_cast<size_t>(info.DataSize));
        TRegDataType type;
        GetData(ValueName, data.data(), static_cast<DWORD>(data.size()), type);
        // Bytes are two hex digits each, joined by commas: the bytes 1 and 16 give "hex:01,10"
        // with PrefixType and "01,10" without.
        String result = PrefixType ? u"hex:" : u"";
        for (size_t i = 0; i < data.size(); ++i) {
            if (i > 0)
                result += u',';
            result += rtl::IntToHex(data[i], 2);
        }
        return result;
    }
    }
    return {};
}

// ---- Renaming and moving --------------------------------------------------------------

void TRegistry::RenameValue(StringView OldName, StringView NewName)
{
    // Nothing happens when the old value is missing or the new name is already taken, so existing
    // data is never overwritten.
    if (!ValueExists(OldName) || ValueExists(NewName))
        return;
    int32_t size = GetDataSize(OldName);
    if (size < 0)
        return;
    std::vector<BYTE> data(static_cast<size_t>(size));
    TRegDataType type;
    // The raw bytes and the mapped type are read before the old value is deleted, then written
    // under the new name.
    size = GetData(OldName, data.data(), static_cast<DWORD>(size), type);
    DeleteValue(OldName);
    PutData(NewName, data.data(), size, type);
}

// Copies each value of source into dest by raw bytes and mapped type, restoring the previous
// current key at the end.
void TRegistry::copyValues(HKEY source, HKEY dest)
{
    HKEY oldKey = FCurrentKey;
    SetCurrentKey(source);
    rtl::TStringList names;
    GetValueNames(names);
    for (int i = 0; i < names.Count(); ++i) {
        // PutData leaves dest current, so source is made current again before each read.
        SetCurrentKey(source);
        int32_t size = GetDataSize(names[i]);
        if (size < 0)
            continue;
        std::vector<BYTE> data(static_cast<size_t>(size));
        TRegDataType type;
        size = GetData(names[i], data.data(), static_cast<DWORD>(size), type);
        SetCurrentKey(dest);
        PutData(names[i], data.data(), size, type);
    }
    SetCurrentKey(oldKey);
}

// Copies the values, then each subkey recursively; names are resolved relative to source for
// reading and to dest for creating.
void TRegistry::copyKey(HKEY source, HKEY dest)
{
    copyValues(source, dest);
    HKEY oldKey = FCurrentKey;
    SetCurrentKey(source);
    rtl::TStringList subKeys;
    GetKeyNames(subKeys);
    for (int i = 0; i < subKeys.Count(); ++i) {
        SetCurrentKey(source);
        HKEY from = GetKey(subKeys[i]);
        if (from == 0)
            continue;
        SetCurrentKey(dest);
        // The subkey is created relative to dest, then reopened to get a handle for the recursion.
        CreateKey(subKeys[i]);
        HKEY to = GetKey(subKeys[i]);
        if (to != 0) {
            copyKey(from, to);
            RegCloseKey(to);
        }
        RegCloseKey(from);
    }
    SetCurrentKey(oldKey);
}

void TRegistry::MoveKey(StringView OldName, StringView NewName, bool Delete)
{
    // Does nothing when the old key is missing or the new key already exists.
    if (!KeyExists(OldName) || KeyExists(NewName))
        return;
    CreateKey(NewName);
    HKEY source = GetKey(OldName);
    HKEY dest = GetKey(NewName);
    if (source != 0 && dest != 0)
        copyKey(source, dest);
    if (dest != 0)
        RegCloseKey(dest);
    if (source != 0)
        RegCloseKey(source);
    // The old tree is removed only after the copy, and only when Delete is true.
    if (Delete)
        DeleteKey(OldName);
}

// ---- TRegIniFile ----------------------------------------------------------------------

TRegIniFile::TRegIniFile(StringView FileName, DWORD AAccess)
    : TRegistry(AAccess)
    , FFileName(FileName)
{
    // Opens or creates the key named FileName as the current key; every section is a subkey
    // resolved against it.
    OpenKey(FileName, true);
}

HKEY TRegIniFile::sectionKey(StringView Section)
{
    // An empty section means the current key itself, not a new handle.
    return Section.empty() ? GetCurrentKey() : GetKey(Section);
}

// Makes the section key current while work runs and returns false without calling work when the
// section cannot be opened.
bool TRegIniFile::WithSection(StringView Section, const std::function<void()>& work)
{
    HKEY key = sectionKey(Section);
    if (key == 0)
        return false;
    HKEY oldKey = GetCurrentKey();
    SetCurrentKey(key);
    try {
        work();
    } catch (...) {
        SetCurrentKey(oldKey);
        // When the section is the current key itself, the handle is not closed, since it still
        // belongs to the open key.
        if (key != oldKey)
            RegCloseKey(key);
        throw;
    }
    SetCurrentKey(oldKey);
    if (key != oldKey)
        RegCloseKey(key);
    return true;
}

String TRegIniFile::ReadString(StringView Section, StringView Ident, StringView Default)
{
    String result(Default);
    WithSection(Section, [&] {
        // With an empty Default the value is read even when missing, which yields an empty string;
        // otherwise Default is kept unless the value exists.
        if (Default.empty() || ValueExists(Ident))
            result = TRegistry::ReadString(Ident);
    });
    return result;
}

int32_t TRegIniFile::ReadInteger(StringView Section, StringView Ident, int32_t Default)
{
    int32_t result = Default;
    // Integers are kept as text here; missing or non-numeric text yields Default through
    // StrToIntDef, and a missing section leaves Default.
    WithSection(Section, [&] { result = rtl::StrToIntDef(TRegistry::ReadString(Ident), Default); });
    return result;
}

bool TRegIniFile::ReadBool(StringView Section, StringView Ident, bool Default)
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(StringView Section, StringView Ident, StringView Value)
{
    // WithSection only opens, so the section key is created first; an empty section writes to the
    // file key itself.
    if (!Section.empty())
        CreateKey(Section);
    WithSection(Section, [&] { TRegistry::WriteString(Ident, Value); });
}

void TRegIniFile::WriteInteger(StringView Section, StringView Ident, int32_t Value)
{
    WriteString(Section, Ident, rtl::IntToStr(Value));
}

void TRegIniFile::WriteBool(StringView Section, StringView Ident, bool Value)
{
    // Booleans are written as the text "1" or "0", matching the text ReadInteger parses.
    WriteString(Section, Ident, Value ? u"1" : u"0");
}

void TRegIniFile::ReadSection(StringView Section, rtl::TStringList& Strings)
{
    WithSection(Section, [&] { GetValueNames(Strings); });
}

void TRegIniFile::ReadSections(rtl::TStringList& Strings)
{
    // Sections are the subkeys of the file key.
    GetKeyNames(Strings);
}

void TRegIniFile::ReadSectionValues(StringView Section, rtl::TStringList& Strings)
{
    // Each value is stored as name and text, with type prefixes such as "dword:" or "hex:".
    WithSection(Section, [&] {
        rtl::TStringList names;
        GetValueNames(names);
        for (int i = 0; i < names.Count(); ++i)
            Strings.SetValue(names[i], GetDataAsString(names[i], true));
    });
}

void TRegIniFile::EraseSection(StringView Section)
{
    // Removes the section key with all its subkeys and values.
    TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(StringView Section, StringView Ident)
{
    // Deletes a single value from the section; a missing section does nothing.
    WithSection(Section, [&] { DeleteValue(Ident); });
}

// ---- TRegistryIniFile -----------------------------------------------------------------

TRegistryIniFile::TRegistryIniFile(String FileName, DWORD AAccess)
    : rtl::TCustomIniFile(FileName)
    , FRegIniFile(std::make_unique<TRegIniFile>(FileName, AAccess))
{
}

TRegistryIniFile::~TRegistryIniFile() = default;

String TRegistryIniFile::ReadString(StringView Section, StringView Ident, StringView Default)
{
    return FRegIniFile->ReadString(Section, Ident, Default);
}

void TRegistryIniFile::WriteString(StringView Section, StringView Ident, StringView Value)
{
    FRegIniFile->WriteString(Section, Ident, Value);
}

int TRegistryIniFile::ReadInteger(StringView Section, StringView Ident, int Default)
{
    // Accepts both forms: text values are parsed with Default as fallback, and other values are
    // read as DWORDs.
    TRegIniFile& reg = *FRegIniFile;
    int result = Default;
    reg.WithSection(Section, [&] {
        // A missing value or section leaves Default.
        if (!reg.ValueExists(Ident))
            return;
        if (reg.GetDataType(Ident) == rdString)
            result = rtl::StrToIntDef(reg.TRegistry::ReadString(Ident), Default);
        else
            result = reg.TRegistry::ReadInteger(Ident);
    });
    return result;
}

void TRegistryIniFile::WriteInteger(StringView Section, StringView Ident, int Value)
{
    TRegIniFile& reg = *FRegIniFile;
    reg.CreateKey(Section);
    reg.WithSection(Section, [&] {
        // An existing text value stays text; anything else, including a value not yet present
        // (rdUnknown), is written as a DWORD.
        if (reg.GetDataType(Ident) == rdString)
            reg.TRegistry::WriteString(Ident, rtl::IntToStr(Value));
        else
            reg.TRegistry::WriteInteger(Ident, Value);
    });
}

// read selects the TRegistry reader, so dates, times and floats share one path; Default is kept
// when the section or value is missing.
double TRegistryIniFile::readTyped(StringView Section, StringView Name, double Default,
                                   double (TRegistry::*read)(StringView))
{
    TRegIniFile& reg = *FRegIniFile;
    double result = Default;
    reg.WithSection(Section, [&] {
        if (reg.ValueExists(Name))
            result = (reg.*read)(Name);
    });
    return result;
}

// Creates the section first, then calls the chosen TRegistry writer inside it.
void TRegistryIniFile::writeTyped(StringView Section, StringView Name, double Value,
                                  void (TRegistry::*write)(StringView, double))
{
    TRegIniFile& reg = *FRegIniFile;
    reg.CreateKey(Section);
    reg.WithSection(Section, [&] { (reg.*write)(Name, Value); });
}

TDateTime TRegistryIniFile::ReadDate(StringView Section, StringView Name, TDateTime Default)
{
    return readTyped(Section, Name, Default, &TRegistry::ReadDate);
}

TDateTime TRegistryIniFile::ReadDateTime(StringView Section, StringView Name, TDateTime Default)
{
    return readTyped(Section, Name, Default, &TRegistry::ReadDateTime);
}

double TRegistryIniFile::ReadFloat(StringView Section, StringView Name, double Default)
{
    return readTyped(Section, Name, Default, &TRegistry::ReadFloat);
}

TDateTime TRegistryIniFile::ReadTime(StringView Section, StringView Name, TDateTime Default)
{
    return readTyped(Section, Name, Default, &TRegistry::ReadTime);
}

void TRegistryIniFile::WriteDate(StringView Section, StringView Name, TDateTime Value)
{
    writeTyped(Section, Name, Value, &TRegistry::WriteDate);
}

void TRegistryIniFile::WriteDateTime(StringView Section, StringView Name, TDateTime Value)
{
    writeTyped(Section, Name, Value, &TRegistry::WriteDateTime);
}

void TRegistryIniFile::WriteFloat(StringView Section, StringView Name, double Value)
{
    writeTyped(Section, Name, Value, &TRegistry::WriteFloat);
}

void TRegistryIniFile::WriteTime(StringView Section, StringView Name, TDateTime Value)
{
    writeTyped(Section, Name, Value, &TRegistry::WriteTime);
}

int TRegistryIniFile::ReadBinaryStream(StringView Section, StringView Name, rtl::TStream& Value)
{
    TRegIniFile& reg = *FRegIniFile;
    int result = 0;
    // Only binary or unmapped values are copied; other types, missing values and missing sections
    // return 0 and leave the stream untouched.
    reg.WithSection(Section, [&] {
        if (!reg.ValueExists(Name))
            return;
        TRegDataType type = reg.GetDataType(Name);
        if (type != rdBinary && type != rdUnknown)
            return;
        int32_t size = reg.GetDataSize(Name);
        if (size < 0)
            return;
        std::vector<BYTE> data(static_cast<size_t>(size));
        result = reg.ReadBinaryData(Name, data.data(), size);
        // Exactly the bytes ReadBinaryData reported are written to the stream.
        Value.WriteBuffer(data.data(), result);
    });
    return result;
}

void TRegistryIniFile::WriteBinaryStream(StringView Section, StringView Name, rtl::TStream& Value)
{
    TRegIniFile& reg = *FRegIniFile;
    reg.CreateKey(Section);
    reg.WithSection(Section, [&] {
        // The bytes returned by ReadRemaining are stored as one binary value.
        std::string bytes = Value.ReadRemaining();
        reg.WriteBinaryData(Name, bytes.data(), static_cast<int32_t>(bytes.size()));
    });
}

void TRegistryIniFile::ReadSection(StringView Section, rtl::TStringList& Strings)
{
    FRegIniFile->ReadSection(Section, Strings);
}

void TRegistryIniFile::ReadSections(rtl::TStringList& Strings)
{
    FRegIniFile->ReadSections(Strings);
}

// Lists subkeys of the section; when the section cannot be opened the list is cleared.
void TRegistryIniFile::ReadSections(StringView Section, rtl::TStringList& Strings)
{
    TRegIniFile& reg = *FRegIniFile;
    if (!reg.WithSection(Section, [&] { reg.GetKeyNames(Strings); }))
        Strings.Clear();
}

// Depth-first: each name is added before its children, so a section A with child B yields "A" then
// "A\B".
void TRegistryIniFile::addSubKeys(StringView prefix, rtl::TStringList& Strings)
{
    TRegIniFile& reg = *FRegIniFile;
    rtl::TStringList names;
    reg.GetKeyNames(names);
    for (int i = 0; i < names.Count(); ++i) {
        String path = prefix.empty() ? names[i] : String(prefix) + u'\\' + names[i];
        Strings.Add(path);
        // WithSection makes the child current, so the recursive GetKeyNames lists that child's
        // subkeys.
        reg.WithSection(names[i], [&] { addSubKeys(path, Strings); });
    }
}

// Without Recurse only the direct subkeys are listed; with it, every descendant path relative to
// Section.
void TRegistryIniFile::ReadSubSections(StringView Section, rtl::TStringList& Strings, bool Recurse)
{
    if (!Recurse) {
        ReadSections(Section, Strings);
        return;
    }
    Strings.Clear();
    FRegIniFile->WithSection(Section, [&] { addSubKeys(u"", Strings); });
}

void TRegistryIniFile::ReadSectionValues(StringView Section, rtl::TStringList& Strings)
{
    FRegIniFile->ReadSectionValues(Section, Strings);
}

void TRegistryIniFile::EraseSection(StringView Section)
{
    FRegIniFile->EraseSection(Section);
}

void TRegistryIniFile::DeleteKey(StringView Section, StringView Ident)
{
    FRegIniFile->DeleteKey(Section, Ident);
}

}
