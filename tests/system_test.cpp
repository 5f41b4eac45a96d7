// The system's reasons, in process: what a failed open is put down to.

#include "pliki.h"
#include "system.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST(Powody, ANonzeroErrnoIsTheSystemsTextAndZeroIsAnIOError) {
    EXPECT_EQ(tekstPowodu(zErrno(ENOENT)), std::generic_category().message(ENOENT));
    EXPECT_EQ(tekstPowodu(zErrno(0)), std::generic_category().message(EIO));
}

#ifdef _WIN32
// Another program holds the data file open, sharing nothing: the C library
// calls that EACCES, "Permission denied"; the system names it for what it
// is, in its own words (compared as it says them, in any language).
TEST(Powody, AFileHeldOpenByAnotherProgramIsNamedAsSuch) {
    const auto plik = fs::temp_directory_path() / "binpal-powody-held.txt";
    zapiszPlik(plik, "1 2 3");
    const HANDLE h = CreateFileW(plik.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto powod = tekstPowodu(powodOtwarcia(plik.string().c_str(), EACCES));
    CloseHandle(h);
    fs::remove(plik);
    const auto zajety = tekstPowodu({ERROR_SHARING_VIOLATION, true});
    EXPECT_EQ(powod, zajety);
    EXPECT_NE(powod, tekstPowodu(zErrno(EACCES)));
    const auto brak = tekstPowodu({ERROR_FILE_NOT_FOUND, true});
    EXPECT_EQ(tekstPowodu(powodOtwarcia(plik.string().c_str(), ENOENT)), brak);
}
#endif

} // namespace
