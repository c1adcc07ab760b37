/*
 * Tests a registry layer that accepts every call and keeps nothing. The raw Reg functions report
 * ERROR_SUCCESS and leave their output parameters as they were. TRegistry opens keys by path only:
 * reads come back empty or zero, and typed reads raise ERegistryException. TRegIniFile and
 * TRegistryIniFile return the caller's default from every read. registryError turns a raised
 * exception into its message so a test can compare the text.
 */
#include "vlmac/Registry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlmac;

namespace {

// Runs the call and returns the message of the ERegistryException it raised ("" for none).
rtl::String registryError(const std::function<void()>& call)
{
    // Only ERegistryException is caught; any other exception leaves this helper and fails the test
    // that called it.
    try {
        call();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    // An empty message stands for "nothing was raised", so a test that expects an error fails by
    // comparing strings, not by crashing.
    return u"";
}

}

TEST(RegistryFunctions, SucceedAndLeaveOutputParametersAlone)
{
    // Sentinel values: if the call wrote to key or disposition, the checks below would see
    // something other than 0x1234 and 77.
    HKEY key = 0x1234;
    DWORD disposition = 77;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(key, 0x1234u);
    EXPECT_EQ(disposition, 77u);
    // type and size are sentinels too; RegQueryValueExW must leave them, and the data bytes,
    // untouched.
    DWORD type = 99, size = 5;
    BYTE data[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, &type, data, &size), LONG(ERROR_SUCCESS));
    EXPECT_EQ(type, 99u);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(data[0], 1);
    // Writing four bytes of REG_SZ data and deleting a subkey through the untouched key also
    // report success.
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_SZ, data, 4), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteKeyExW(key, u"x", 0, 0), LONG(ERROR_SUCCESS));
}

TEST(Registry, RootKeyNamesAndConnect)
{
    TRegistry reg;
    EXPECT_EQ(reg.GetRootKeyName(), u"HKEY_CURRENT_USER");
    EXPECT_EQ(reg.GetAccess(), KEY_ALL_ACCESS);
    EXPECT_TRUE(reg.GetLazyWrite());
    // Each predefined root pairs with the name GetRootKeyName must give back; the last entry has
    // no name.
    const std::pair<HKEY, const char16_t*> roots[] = {
        { HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT" }, { HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE" },
        { HKEY_USERS, u"HKEY_USERS" }, { HKEY_PERFORMANCE_DATA, u"HKEY_PERFORMANCE_DATA" },
        { HKEY_CURRENT_CONFIG, u"HKEY_CURRENT_CONFIG" }, { HKEY_DYN_DATA, u"HKEY_DYN_DATA" },
        { 0x80000001, u"" },   // not sign-extended: no root key
    };
    // Setting each root in turn proves the name follows the current root and is not fixed when the
    // object is built.
    for (auto [key, name] : roots) {
        reg.SetRootKey(key);
        EXPECT_EQ(reg.GetRootKeyName(), name);
    }
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Connecting reports success but clears the root key to 0, and with it the root's name.
    EXPECT_TRUE(reg.RegistryConnect(u"\\\\server"));
    EXPECT_EQ(reg.GetRootKey(), 0u);
    EXPECT_EQ(reg.GetRootKeyName(), u"");
}

TEST(Registry, KeysOpenButNeverExist)
{
    TRegistry reg;
    // The leading backslash is dropped from the stored path, yet no handle is opened: the current
    // key stays 0 and the key is never reported as existing.
    EXPECT_TRUE(reg.OpenKey(u"\\Software\\X", true));
    EXPECT_EQ(reg.GetCurrentPath(), u"Software\\X");
    EXPECT_EQ(reg.GetCurrentKey(), 0u);
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\X"));
    // No key is ever open, so a relative path is not put after the current one.
    EXPECT_TRUE(reg.OpenKey(u"Sub", false));
    EXPECT_EQ(reg.GetCurrentPath(), u"Sub");
    reg.CloseKey();
    // CloseKey leaves the stored path in place.
    EXPECT_EQ(reg.GetCurrentPath(), u"Sub");
    EXPECT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Y"));
    EXPECT_EQ(reg.GetCurrentPath(), u"Software\\Y");
    // Opening read-only also changes the access mask, from KEY_ALL_ACCESS to KEY_READ.
    EXPECT_EQ(reg.GetAccess(), KEY_READ);
    EXPECT_TRUE(reg.CreateKey(u"New"));
    EXPECT_TRUE(reg.DeleteKey(u"\\Software"));
    EXPECT_FALSE(reg.HasSubKeys());
    // Saving and restoring report failure, while loading, unloading and replacing report success;
    // none of them records a last error.
    EXPECT_FALSE(reg.SaveKey(u"k", u"/tmp/f"));
    EXPECT_FALSE(reg.RestoreKey(u"k", u"/tmp/f"));
    EXPECT_TRUE(reg.LoadKey(u"k", u"/tmp/f"));
    EXPECT_TRUE(reg.UnLoadKey(u"k"));
    EXPECT_TRUE(reg.ReplaceKey(u"k", u"a", u"b"));
    EXPECT_EQ(reg.GetLastError(), 0);
    EXPECT_EQ(reg.GetLastErrorMsg(), u"");
}

TEST(Registry, ValuesAreAcceptedAndReadBackEmpty)
{
    TRegistry reg;
    reg.OpenKey(u"Software\\Lyrimax", true);
    reg.WriteString(u"Name", u"value");
    // The write is accepted, but reading it back gives an empty string. ValueExists still answers
    // true, with size 0 and type rdUnknown.
    EXPECT_EQ(reg.ReadString(u"Name"), u"");
    EXPECT_TRUE(reg.ValueExists(u"Name"));
    EXPECT_EQ(reg.GetDataSize(u"Name"), 0);
    EXPECT_EQ(reg.GetDataType(u"Name"), rdUnknown);
    EXPECT_EQ(reg.GetDataAsString(u"Name", true), u"");
    char buffer[8];
    EXPECT_EQ(reg.ReadBinaryData(u"Bin", buffer, sizeof buffer), 0);
    TRegKeyInfo info;
    // The sentinel 9 shows that GetKeyInfo zeroes the record rather than leaving it as it was.
    info.NumSubKeys = 9;
    EXPECT_TRUE(reg.GetKeyInfo(info));
    EXPECT_EQ(info.NumSubKeys, 0);
    rtl::TStringList names;
    // The stale entry shows that both name listings clear the list before they fill it, leaving it
    // empty.
    names.Add(u"stale");
    reg.GetKeyNames(names);
    EXPECT_EQ(names.Count(), 0);
    reg.GetValueNames(names);
    EXPECT_EQ(names.Count(), 0);
    // Renaming and moving are called only to show that they do not throw.
    reg.RenameValue(u"Name", u"Other");
    reg.MoveKey(u"A", u"B", true);
}

TEST(Registry, TypedReadsRaiseTheInvalidDataTypeError)
{
    TRegistry reg;
    // All four typed writes go through without raising; only the reads below fail.
    reg.WriteInteger(u"Width", 640);
    reg.WriteFloat(u"Scale", 1.5);
    reg.WriteBool(u"Flag", true);
    reg.WriteDateTime(u"When", 45000.5);
    const std::pair<const char16_t*, std::function<void(TRegistry&)>> reads[] = {
        { u"Width", [](TRegistry& r) { r.ReadInteger(u"Width"); } },
        { u"Flag", [](TRegistry& r) { r.ReadBool(u"Flag"); } },
        { u"Scale", [](TRegistry& r) { r.ReadFloat(u"Scale"); } },
        { u"When", [](TRegistry& r) { r.ReadDateTime(u"When"); } },
        { u"When", [](TRegistry& r) { r.ReadDate(u"When"); } },
        { u"When", [](TRegistry& r) { r.ReadTime(u"When"); } },
        { u"Cash", [](TRegistry& r) { r.ReadCurrency(u"Cash"); } },
    };
    // Each typed read raises with the value's name quoted, for example "Invalid data type for
    // 'Width'"; Cash was never written and gets the same message.
    for (const auto& [name, read] : reads)
        EXPECT_EQ(registryError([&] { read(reg); }), u"Invalid data type for '" + rtl::String(name) + u"'");
}

TEST(RegIniFile, ReadsGiveTheDefaultAndWritesVanish)
{
    // The key path given to the constructor serves as both the file name and the current path.
    TRegIniFile ini(u"Software\\Lyrimax");
    EXPECT_EQ(ini.GetFileName(), u"Software\\Lyrimax");
    EXPECT_EQ(ini.GetCurrentPath(), u"Software\\Lyrimax");
    ini.WriteString(u"Main", u"Title", u"x");
    ini.WriteInteger(u"Main", u"Width", 5);
    EXPECT_EQ(ini.ReadString(u"Main", u"Title", u"default"), u"default");
    EXPECT_EQ(ini.ReadInteger(u"Main", u"Width", 42), 42);
    // The default true comes back, so a default of false would come back false.
    EXPECT_TRUE(ini.ReadBool(u"Main", u"On", true));
    rtl::TStringList list;
    list.Add(u"kept");
    ini.ReadSection(u"Main", list);
    EXPECT_EQ(list.Count(), 1);   // a section that does not open leaves the list alone
    // ReadSections clears the list, unlike ReadSection above, which found no open section and left
    // "kept" in place.
    ini.ReadSections(list);
    EXPECT_EQ(list.Count(), 0);
    // Erasing a section and deleting a key must simply not throw.
    ini.EraseSection(u"Main");
    ini.DeleteKey(u"Main", u"Title");
}

TEST(RegistryIniFile, EveryReadReturnsItsDefault)
{
    TRegistryIniFile ini(u"Software\\Lyrimax");
    ini.WriteInteger(u"S", u"I", 3);
    ini.WriteFloat(u"S", u"F", 2.5);
    EXPECT_EQ(ini.ReadInteger(u"S", u"I", 17), 17);
    EXPECT_EQ(ini.ReadString(u"S", u"I", u"d"), u"d");
    EXPECT_TRUE(ini.ReadBool(u"S", u"B", true));
    // Exact comparisons on floating values hold because the default is handed back unchanged.
    EXPECT_EQ(ini.ReadFloat(u"S", u"F", 0.25), 0.25);
    EXPECT_EQ(ini.ReadDate(u"S", u"D", 1.0), 1.0);
    EXPECT_EQ(ini.ReadDateTime(u"S", u"D", 2.0), 2.0);
    EXPECT_EQ(ini.ReadTime(u"S", u"D", 3.0), 3.0);
    // Three bytes go in, and ReadBinaryStream reports 0 bytes read back.
    rtl::TMemoryStream stream(std::string("abc"));
    ini.WriteBinaryStream(u"S", u"Bin", stream);
    rtl::TMemoryStream out;
    EXPECT_EQ(ini.ReadBinaryStream(u"S", u"Bin", out), 0);
    rtl::TStringList list;
    list.Add(u"stale");
    // Both section listings empty a list that held a stale entry.
    ini.ReadSections(u"S", list);
    EXPECT_EQ(list.Count(), 0);
    list.Add(u"stale");
    ini.ReadSubSections(u"S", list, true);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(ini.SectionExists(u"S"));
}
