// The result file's replacement, in process, with the module's test hook
// meddling with the temporary file's name between its creation and the write.

#include "komunikaty.h"
#include "pliki.h"
#include "system.h"
#include "zapis.h"
#ifdef _WIN32
#include "zapis_windows.h"
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Each test runs in a scratch directory of its own, as its working directory.
// On Windows that lies in a temporary folder whose name no narrow string
// carries, as a Polish user's may; Wine takes no TEMP from Linux, so it is
// set in this process. (GoogleTest's death tests cannot work in such a
// folder, so the death test below has no such fixture.)
class Zapis : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef _WIN32
        temp_ = fs::temp_directory_path();
        // A fresh one each time: one that a failed run left read-only must
        // not fail every later one.
        std::random_device los0;
        do {
            polski_ = temp_ / (L"binpal-za\u017c\u00f3\u0142\u0107-" + std::to_wstring(los0()));
        } while (!fs::create_directory(polski_));
        ASSERT_NE(SetEnvironmentVariableW(L"TEMP", polski_.c_str()), 0);
        ASSERT_NE(SetEnvironmentVariableW(L"TMP", polski_.c_str()), 0);
        ASSERT_EQ((fs::temp_directory_path() / "").native(), (polski_ / "").native());
#endif
        // A fresh name of its own, as the tests may run side by side.
        std::random_device los;
        do {
            katalog_ = fs::temp_directory_path() / ("binpal-zapis-" + std::to_string(los()));
        } while (!fs::create_directory(katalog_));
        stary_ = fs::current_path();
        fs::current_path(katalog_);
    }

    void TearDown() override {
        fs::current_path(stary_);
        std::error_code ec;
        // Windows removes no read-only file.
        for (const auto& w : fs::directory_iterator(katalog_, ec)) {
            fs::permissions(w.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
        fs::remove_all(katalog_, ec);
        EXPECT_FALSE(fs::exists(katalog_)) << "left in the temporary folder";
#ifdef _WIN32
        (void)SetEnvironmentVariableW(L"TEMP", temp_.c_str());
        (void)SetEnvironmentVariableW(L"TMP", temp_.c_str());
        fs::remove(polski_, ec);
#endif
    }

    // The working directory's entries, sorted.
    static std::vector<std::string> wpisy() {
        std::vector<std::string> v;
        for (const auto& w : fs::directory_iterator(".")) {
            v.push_back(w.path().filename().string());
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    fs::path katalog_;
    fs::path stary_;
#ifdef _WIN32
    fs::path temp_;
    fs::path polski_;
#endif
};

TEST_F(Zapis, WritesAndReplaces) {
    auto w = zapiszWynik("wyniki4_2.txt", "1514");
    ASSERT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "1514");
    w = zapiszWynik("wyniki4_2.txt", "7");
    ASSERT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "7");
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

// A result named with a directory part gets its temporary file in that
// directory, beside it, and nothing in the working directory.
TEST_F(Zapis, MakesTheTemporaryFileBesideTheResult) {
    fs::create_directory("pod");
    static fs::path tymczasowy;
    const auto w =
        zapiszWynik("pod/wyniki4_2.txt", "1514", [](const fs::path& n) { tymczasowy = n; });
    EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
    EXPECT_EQ(czytajPlik("pod/wyniki4_2.txt"), "1514");
    EXPECT_TRUE(fs::equivalent(fs::absolute(tymczasowy).parent_path(), "pod")) << tymczasowy;
    // A dot, the result's name, a dot and six letters or digits.
    EXPECT_TRUE(std::regex_match(tymczasowy.filename().string(),
                                 std::regex(R"(\.wyniki4_2\.txt\.[A-Za-z0-9]{6})")))
        << tymczasowy;
    EXPECT_EQ(wpisy(), std::vector<std::string>{"pod"});
}

// The one who swaps the temporary file's name for a link gets nothing
// written through it.
#ifndef _WIN32
TEST_F(Zapis, NeverWritesThroughASwappedName) {
    fs::create_directory("ofiara");
    zapiszPlik("ofiara/plik", "the victim's own");
    for (const auto podmiana : {+[](const fs::path& n) {
                                    fs::remove(n);
                                    fs::create_symlink("ofiara/plik", n);
                                },
                                +[](const fs::path& n) {
                                    fs::remove(n);
                                    ASSERT_EQ(mkfifo(n.c_str(), 0600), 0);
                                }}) {
        const auto w = zapiszWynik("wyniki4_2.txt", "1514", podmiana);
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
        EXPECT_EQ(czytajPlik("ofiara/plik"), "the victim's own");
        fs::remove("wyniki4_2.txt");
        for (const auto& n : wpisy()) {
            if (n != "ofiara") {
                fs::remove(n);
            }
        }
    }
}
#endif

// A read-only result is refused, and the earlier result stays; on POSIX
// systems the superuser, who may write it, replaces it.
TEST_F(Zapis, AReadOnlyResult) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    fs::permissions("wyniki4_2.txt", fs::perms::owner_read);
    const auto w = zapiszWynik("wyniki4_2.txt", "1514");
#ifdef _WIN32
    const bool zastapiony = false;
    const auto odmowa = tekstPowodu({ERROR_ACCESS_DENIED, true});
#else
    const bool zastapiony = geteuid() == 0;
    const auto odmowa = std::generic_category().message(EACCES);
#endif
    if (zastapiony) {
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
        EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "1514");
    } else {
        EXPECT_EQ(w.rodzaj, Rodzaj::niezapisywalny);
        EXPECT_EQ(tekstPowodu(w.powod), odmowa);
        EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "earlier");
    }
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

// Someone else removes the result after binpal has looked at it: the new
// one simply takes its place.
TEST_F(Zapis, AResultThatVanishesMeanwhileIsReplaced) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    const auto w =
        zapiszWynik("wyniki4_2.txt", "1514", [](const fs::path&) { fs::remove("wyniki4_2.txt"); });
    EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "1514");
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

#ifdef _WIN32
// Another program holding the result open, sharing nothing.
TEST_F(Zapis, AResultHeldOpenStaysAsItWas) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    const HANDLE h =
        CreateFileW(L"wyniki4_2.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto w = zapiszWynik("wyniki4_2.txt", "1514");
    CloseHandle(h);
    EXPECT_EQ(w.rodzaj, Rodzaj::zastapienie);
    // Named as held open, not as a refusal, once the retries are over.
    EXPECT_TRUE(w.powod.windows);
    const unsigned long otwarty = ERROR_SHARING_VIOLATION;
    EXPECT_EQ(w.powod.kod, otwarty) << tekstPowodu(w.powod);
    // The new file is removed, and none is said to be left.
    EXPECT_EQ(w.pozostaly, "");
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "earlier");
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

// Another program holds the result for a moment, sharing nothing, and lets
// go: the move waits for it, up to about a second.
TEST_F(Zapis, AResultHeldForAMomentIsWaitedFor) {
    for (const int ms : {300, 800}) {
        SCOPED_TRACE("held " + std::to_string(ms) + " ms");
        zapiszPlik("wyniki4_2.txt", "earlier");
        const HANDLE h =
            CreateFileW(L"wyniki4_2.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::thread puszcza([h, ms] {
            Sleep(static_cast<DWORD>(ms));
            CloseHandle(h);
        });
        const auto w = zapiszWynik("wyniki4_2.txt", "1514");
        puszcza.join();
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
        EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "1514");
        EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
    }
}

// A holder that shares deletion cannot be told from a refusal: it is
// "Access denied", and waited for no longer than a holder is.
TEST_F(Zapis, AHolderThatSharesDeletionIsARefusal) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    const HANDLE h = CreateFileW(L"wyniki4_2.txt", GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto przed = std::chrono::steady_clock::now();
    const auto w = zapiszWynik("wyniki4_2.txt", "1514");
    const auto trwalo = std::chrono::steady_clock::now() - przed;
    CloseHandle(h);
    EXPECT_EQ(w.rodzaj, Rodzaj::zastapienie);
    const unsigned long odmowa = ERROR_ACCESS_DENIED;
    EXPECT_EQ(w.powod.kod, odmowa) << tekstPowodu(w.powod);
    EXPECT_EQ(w.pozostaly, "");
    EXPECT_GT(trwalo, std::chrono::milliseconds(900));
    EXPECT_LT(trwalo, std::chrono::milliseconds(1800));
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "earlier");
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

// A reader that opens the result, sharing reading only, holds it a moment,
// lets go and opens it again: the last attempt may meet it let go, and the
// reason is still the holder seen, not a refusal.
TEST_F(Zapis, AResultReopenedByAReaderIsNamedAsHeldOpen) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    std::atomic<bool> dosc{false};
    std::thread czytelnik([&] {
        while (!dosc) {
            const HANDLE h = CreateFileW(L"wyniki4_2.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
            Sleep(20);
            if (h != INVALID_HANDLE_VALUE) {
                CloseHandle(h);
            }
        }
    });
    std::vector<unsigned long> powody;
    for (int i = 0; i < 5; ++i) {
        const auto w = zapiszWynik("wyniki4_2.txt", "1514");
        if (w.rodzaj != Rodzaj::sukces) {
            powody.push_back(w.powod.kod);
        }
    }
    dosc = true;
    czytelnik.join();
    // A move may slip in between two opens; every failure names the holder.
    for (const auto kod : powody) {
        const unsigned long otwarty = ERROR_SHARING_VIOLATION;
        EXPECT_EQ(kod, otwarty) << tekstPowodu({kod, true});
    }
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

// What the new result keeps of the old one's attributes; a new one is
// plain, though its temporary name began with a dot, which Wine shows as
// hidden.
TEST_F(Zapis, KeepsTheHiddenSystemAndNotIndexedAttributes) {
    constexpr DWORD zachowane =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ASSERT_EQ(zapiszWynik("wyniki4_2.txt", "1").rodzaj, Rodzaj::sukces);
    EXPECT_EQ(GetFileAttributesW(L"wyniki4_2.txt") & zachowane, 0U);
    for (const DWORD a : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                          DWORD{FILE_ATTRIBUTE_NOT_CONTENT_INDEXED},
                          DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}, DWORD{0}}) {
        SCOPED_TRACE("attributes " + std::to_string(a));
        ASSERT_NE(SetFileAttributesW(L"wyniki4_2.txt", a != 0 ? a : FILE_ATTRIBUTE_NORMAL), 0);
        // Wine keeps hidden and system, but has nowhere to keep not-indexed:
        // the new file gets what the old one has.
        const DWORD bylo = GetFileAttributesW(L"wyniki4_2.txt") & zachowane;
        if ((a & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED) == 0) {
            ASSERT_EQ(bylo, a);
        }
        const auto w = zapiszWynik("wyniki4_2.txt", "1514");
        ASSERT_EQ(w.rodzaj, Rodzaj::sukces) << tekstPowodu(w.powod);
        EXPECT_EQ(GetFileAttributesW(L"wyniki4_2.txt") & zachowane, bylo);
        EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "1514");
        EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
    }
}

// Ctrl-C and its kin as the console delivers them: on a thread of their
// own. Outside a replacement the run ends at once; during one, once the new
// result is in place, leaving no temporary file. Either way with Ctrl-C's
// status, never as a success. (Wine gives a program started without a
// console no way to send it a real one.)
TEST(ZapisDeathTest, ConsoleEventsEndTheRunButNotAReplacement) {
    // GoogleTest starts the death test's child by the program's narrow name,
    // which a folder whose name the code page cannot spell breaks.
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    BOOL zastepczy = FALSE;
    (void)WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, program.data(),
                              static_cast<int>(program.size()), nullptr, 0, nullptr, &zastepczy);
    if (zastepczy != FALSE) {
        GTEST_SKIP() << "the test program's path has letters the code page lacks, and GoogleTest "
                        "starts a death test's child by its narrow name";
    }
    // The death test's child runs this body again, so both work in one
    // directory named here; no fixture makes one that the child would leave.
    const auto katalog = fs::temp_directory_path() / "binpal-zapis-ctrl-c";
    const auto wynik = katalog / "wyniki4_2.txt";
    for (const DWORD zdarzenie :
         {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}, DWORD{CTRL_CLOSE_EVENT},
          DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
        SCOPED_TRACE("event " + std::to_string(zdarzenie));
        fs::remove_all(katalog);
        fs::create_directory(katalog);
        zapiszPlik(wynik, "earlier");
        static DWORD biezace;
        biezace = zdarzenie;
        EXPECT_EXIT(
            {
                (void)naPrzerwanieKonsoli(biezace);
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
        EXPECT_EXIT(
            {
                // By its name in the working directory: a path does not
                // round-trip through a narrow string on Windows.
                fs::current_path(katalog);
                (void)zapiszWynik("wyniki4_2.txt", "1514", [](const fs::path&) {
                    std::thread([] { (void)naPrzerwanieKonsoli(biezace); }).detach();
                    Sleep(200); // the handler's thread is under way before the write goes on
                });
                (void)std::fprintf(stderr, "not interrupted\n");
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
        EXPECT_EQ(czytajPlik(wynik), "1514");
        std::vector<std::string> v;
        for (const auto& w : fs::directory_iterator(katalog)) {
            v.push_back(w.path().filename().string());
        }
        EXPECT_EQ(v, std::vector<std::string>{"wyniki4_2.txt"});
    }
    fs::remove_all(katalog);
}
#endif

// The temporary file removed by someone else: the failed step is the move,
// and nothing is said of a file left behind, as none is. (Windows removes it
// once binpal closes it, before the move.)
TEST_F(Zapis, NamesAFailedReplacement) {
    zapiszPlik("wyniki4_2.txt", "earlier");
    const auto w = zapiszWynik("wyniki4_2.txt", "1514", [](const fs::path& n) { fs::remove(n); });
    EXPECT_EQ(w.rodzaj, Rodzaj::zastapienie);
#ifdef _WIN32
    EXPECT_TRUE(w.powod.windows);
    const unsigned long brak = ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(w.powod.kod, brak) << tekstPowodu(w.powod);
#else
    EXPECT_EQ(w.powod.kod, static_cast<unsigned long>(ENOENT));
    EXPECT_EQ(tresc(w), "cannot replace: No such file or directory");
#endif
    EXPECT_EQ(w.pozostaly, "");
    EXPECT_EQ(czytajPlik("wyniki4_2.txt"), "earlier");
    EXPECT_EQ(wpisy(), std::vector<std::string>{"wyniki4_2.txt"});
}

} // namespace
