// The system's reasons, in process: what a failed open is put down to.

#include "pliki.h"
#include "system.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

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

// Whether a reason says that nothing is there, which earns the message its
// advice on where to start binpal.
TEST(Powody, NothingThereIsToldFromOtherReasons) {
    EXPECT_TRUE(czyBrak(zErrno(ENOENT)));
    EXPECT_FALSE(czyBrak(zErrno(EACCES)));
    EXPECT_FALSE(czyBrak(zErrno(ENOTDIR)));
#ifdef _WIN32
    const unsigned long brakPliku = ERROR_FILE_NOT_FOUND;
    const unsigned long brakSciezki = ERROR_PATH_NOT_FOUND;
    const unsigned long odmowa = ERROR_ACCESS_DENIED;
    EXPECT_TRUE(czyBrak({brakPliku, true}));
    EXPECT_TRUE(czyBrak({brakSciezki, true}));
    EXPECT_FALSE(czyBrak({odmowa, true}));
#endif
}

// A file that is missing is said at once, with the C library's errno: only a
// holder is waited for.
TEST(Otwarcie, AMissingFileFailsAtOnce) {
    const auto plik = fs::temp_directory_path() / "binpal-otwarcie-missing.txt";
    fs::remove(plik);
    std::fstream f;
    const auto przed = std::chrono::steady_clock::now();
    const int kod = otworz(f, plik.string().c_str());
    EXPECT_LT(std::chrono::steady_clock::now() - przed, std::chrono::milliseconds(300));
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(kod, ENOENT);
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

// Another program holds the data file open, sharing nothing, and lets go
// after a while: a moment is waited for, up to about a second, and past it
// the holder is named.
TEST(Otwarcie, ADataFileHeldForAMomentIsWaitedFor) {
    const auto plik = fs::temp_directory_path() / "binpal-otwarcie-held.txt";
    zapiszPlik(plik, "1 2 3");
    for (const auto& [ms, otwiera] :
         {std::pair{300, true}, std::pair{800, true}, std::pair{2500, false}}) {
        SCOPED_TRACE("held " + std::to_string(ms) + " ms");
        const HANDLE h = CreateFileW(plik.wstring().c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::thread puszcza([h, ms = ms] {
            Sleep(static_cast<DWORD>(ms));
            CloseHandle(h);
        });
        std::fstream f;
        const auto przed = std::chrono::steady_clock::now();
        const int kod = otworz(f, plik.string().c_str());
        const auto trwalo = std::chrono::steady_clock::now() - przed;
        const auto powod =
            f.is_open() ? std::string() : tekstPowodu(powodOtwarcia(plik.string().c_str(), kod));
        puszcza.join();
        EXPECT_EQ(f.is_open(), otwiera);
        if (otwiera) {
            std::string t;
            std::getline(f, t);
            EXPECT_EQ(t, "1 2 3");
        } else {
            const auto zajety = tekstPowodu({ERROR_SHARING_VIOLATION, true});
            EXPECT_EQ(powod, zajety);
            // Not much longer than the second that a result is waited for.
            EXPECT_LT(trwalo, std::chrono::milliseconds(1800));
        }
    }
    fs::remove(plik);
}
#endif

} // namespace
