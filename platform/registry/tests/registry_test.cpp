/*
 * Tests the registry API end to end through its Reg*A calls. Key paths and value names match
 * without regard to case, the user and machine trees stay apart, and the classes root is reached
 * through the machine tree. The tests also cover size reports and argument limits, enumeration in
 * name order, refused and cascading deletes, and changes from forked processes all showing up in
 * the parent. A damaged registry.dat must be reported once, kept beside the new file and replaced.
 * Each test gets private directories from PrivateSuiteDirs, and File() points into their config
 * directory.
 */
#include "platform/registry/registry.h"

#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

using zem::testing::PrivateSuiteDirs;

class RegistryTest : public ::testing::Test {
protected:
    // Creates or opens a key with full access; a failure is recorded against the path, but key is
    // still returned, starting from 0.
    static HKEY Create(HKEY root, const char* path) {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    // Stores text as REG_SZ with its terminating null, so the size passed is the length plus one,
    // e.g. 8 for a 7-character string.
    static LSTATUS SetString(HKEY key, const char* name, const std::string& text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    // Any status other than success, including a missing value or one larger than the 300-byte
    // buffer, yields the "<missing>" marker instead of data.
    static std::string GetString(HKEY key, const char* name) {
        char buffer[300] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS) {
            return "<missing>";
        }
        return buffer;
    }
    // The store's file, which the damage test overwrites and then looks for beside its kept copy.
    std::filesystem::path File() const { return std::filesystem::path(m_dirs.config()) / "registry.dat"; }

    PrivateSuiteDirs m_dirs;
};

TEST_F(RegistryTest, ValuesOfEachTypeRoundTripWithoutRegardToCase) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Veltronix\\Test");
    const DWORD dword = 0x01020304;
    const BYTE flags[4] = {0, 0, 1, 0};
    ASSERT_EQ(SetString(key, "Path", "C:\\Zemtuvo"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Cmd", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%SystemRoot%"), 13),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "VideoMPEG2", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "EditFlags", 0, REG_BINARY, flags, 4), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);
    RegCloseKey(key);

    // The path is reopened in a different case to show that key lookup folds case; the value names
    // below are also queried in other cases.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\veltronix\\TEST", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "path"), "C:\\Zemtuvo");
    // An empty name reaches the default value that was set with a null name.
    EXPECT_EQ(GetString(key, ""), "default");
    DWORD type = 0;
    DWORD read = 0;
    DWORD size = sizeof read;
    ASSERT_EQ(RegQueryValueExA(key, "videompeg2", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, dword);
    BYTE bytes[8] = {};
    size = sizeof bytes;
    ASSERT_EQ(RegQueryValueExA(key, "EditFlags", nullptr, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(bytes, flags, 4), 0);
    // With a null data buffer the query reports only type and size: 13, the twelve characters plus
    // the terminator as stored.
    ASSERT_EQ(RegQueryValueExA(key, "Cmd", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(size, 13u);
    // A value of another tree is not seen.
    HKEY machine = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Veltronix\\Test", 0, KEY_READ, &machine),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QuerySizesAndBadArguments) {
    HKEY key = Create(HKEY_CURRENT_USER, "Sizes");
    ASSERT_EQ(SetString(key, "Name", "Kivline"), ERROR_SUCCESS);
    // A string stored without terminator still comes back terminated.
    ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    char buffer[8];
    // A 4-byte buffer cannot hold the 7-character string and its terminator, so the call fails
    // with ERROR_MORE_DATA and reports the 8 bytes needed.
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Raw", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    // The 3 stored bytes come back as 4 because a terminator is added and counted.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(RegQueryValueExA(key, "Nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    const DWORD one = 1;
    // Data too short for REG_DWORD, null data with a nonzero size, and data one byte over
    // kMaxValueDataSize are each refused as invalid parameters.
    EXPECT_EQ(RegSetValueExA(key, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 2),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "Null", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "Big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(buffer),
                             kMaxValueDataSize + 1),
              ERROR_INVALID_PARAMETER);
    // A key name one character over kMaxKeyNameLength is refused.
    EXPECT_EQ(RegCreateKeyExA(key, std::string(kMaxKeyNameLength + 1, 'k').c_str(), 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(0x1234567, "Name", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    // The second close finds the handle already gone.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey) {
    // The classes root maps onto SOFTWARE\\Classes in the machine tree, so both spellings and the
    // path through HKEY_LOCAL_MACHINE reach one key.
    HKEY key = Create(HKEY_CLASSES_ROOT, ".tvpi");
    DWORD disposition = 0;
    HKEY again = 0;
    // Creating again in different case opens the existing key, as the disposition shows.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".TVPI", 0, nullptr, 0, 0, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    ASSERT_EQ(SetString(key, nullptr, "tvpi_auto_file"), ERROR_SUCCESS);
    HKEY machine = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.tvpi", 0, KEY_READ, &machine),
              ERROR_SUCCESS);
    EXPECT_EQ(GetString(machine, nullptr), "tvpi_auto_file");
    for (HKEY k : {key, again, machine}) RegCloseKey(k);
}

TEST_F(RegistryTest, EnumerationIsInNameOrder) {
    HKEY key = Create(HKEY_CURRENT_USER, "Enum");
    // Keys are made out of order and in mixed case; "Alpha" must still come first, so the order
    // ignores case.
    for (const char* name : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(key, name));
    for (const char* name : {"z", "A"}) SetString(key, name, name);
    std::vector<std::string> keys;
    char name[16];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LSTATUS status = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        // On success the size is the name's length without its terminator.
        EXPECT_EQ(size, std::strlen(name));
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // A 3-character buffer cannot hold "Alpha", so ERROR_MORE_DATA reports the 6 characters needed
    // with the terminator.
    DWORD size = 3;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);

    DWORD type = 0;
    char data[4];
    DWORD dataSize = sizeof data;
    size = sizeof name;
    // Values are in name order too: "A" is index 0, so index 1 is "z", whose data is "z" and its
    // terminator.
    ASSERT_EQ(RegEnumValueA(key, 1, name, &size, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "z");
    EXPECT_STREQ(data, "z");
    size = sizeof name;
    // Index 2 is one past the two values.
    EXPECT_EQ(RegEnumValueA(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingKeysValuesAndTrees) {
    HKEY clsid = Create(HKEY_CLASSES_ROOT, "CLSID\\{1}\\InprocServer32");
    SetString(clsid, "ThreadingModel", "Both");
    // Value names match without regard to case, so deleting the lower-case name removes
    // ThreadingModel, and a second delete finds nothing.
    EXPECT_EQ(RegDeleteValueA(clsid, "threadingmodel"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(clsid, "ThreadingModel"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{1}"), ERROR_ACCESS_DENIED);  // has a sub-key
    // The tree delete removes {1}, its sub-keys and their values, so repeating it finds nothing.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{1}"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{1}"), ERROR_FILE_NOT_FOUND);
    // The handle to a deleted key says so.
    EXPECT_EQ(SetString(clsid, "x", "y"), ERROR_KEY_DELETED);
    HKEY sub = 0;
    // Opening a sub-path through the handle of the deleted key also reports the deletion rather
    // than a missing key.
    EXPECT_EQ(RegOpenKeyExA(clsid, "deeper", 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    RegCloseKey(clsid);

    HKEY leaf = Create(HKEY_CURRENT_USER, "a\\b");
    RegCloseKey(leaf);
    // A key without sub-keys can be deleted, so b goes first and then a, which is empty by then.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "a\\b"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "a"), ERROR_SUCCESS);
    // Deleting everything under the machine tree keeps the classes root usable.
    EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_SUCCESS);
    // Create records a failure if the classes root cannot take a new key after SOFTWARE is gone.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, ".pcx"));
}

TEST_F(RegistryTest, OtherProcessesSeeEveryChangeAndNoneIsLost) {
    // The parent opens Shared before forking; each child creates 40 keys whose names differ by
    // child and index, so only a total of 80 shows that neither process's writes overwrote the
    // other's.
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Shared");
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < 40; ++i) {
                HKEY k = 0;
                std::string name = "Shared\\child" + std::to_string(c) + "-" + std::to_string(i);
                if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, 0, nullptr, &k,
                                    nullptr) != ERROR_SUCCESS) {
                    ++failures;
                }
                RegCloseKey(k);
            }
            // _exit skips the exit handlers that the child inherited through fork, and the status
            // carries whether any create failed.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    char name[32];
    DWORD count = 0;
    // Enumerates through the handle opened before the fork, so the keys the children added later
    // must be visible through it.
    for (;; ++count) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, count, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
    }
    // 40 keys from each of the two children.
    EXPECT_EQ(count, 80u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedFileIsKeptBesideAndReplacedByAnEmptyStore) {
    HKEY key = Create(HKEY_CURRENT_USER, "Before");
    RegCloseKey(key);
    {
        // The file is replaced with text that starts with the magic but is no valid registry,
        // without going through the API.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << "ZREG garbage that is no registry";
    }
    ::testing::internal::CaptureStderr();
    // Before existed only in the damaged file, so it is gone from the empty store; the second open
    // must not report the damage again.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Before", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Before", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(File().string()), std::string::npos) << messages;
    EXPECT_EQ(messages.find("damaged"), messages.rfind("damaged")) << "reported more than once";

    int kept = 0;
    // Exactly one copy whose name starts with registry.dat.corrupt- must exist, holding the
    // damaged bytes unchanged.
    for (const auto& entry : std::filesystem::directory_iterator(m_dirs.config())) {
        if (entry.path().filename().string().rfind("registry.dat.corrupt-", 0) == 0) {
            ++kept;
            std::ifstream in(entry.path());
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content, "ZREG garbage that is no registry");
        }
    }
    EXPECT_EQ(kept, 1);
    // A key can be created in the replacement store, and registry.dat exists again afterwards.
    key = Create(HKEY_CURRENT_USER, "After");
    RegCloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace platform
