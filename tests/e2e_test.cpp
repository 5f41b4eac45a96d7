// Runs the built binpal in a scratch tree laid out with its fixed relative
// data path, started without a shell. BINPAL_EXE, when set, names the binary
// to run instead of the one built beside these tests (CI runs them against a
// build on another standard library that way). BINPAL_WRAPPER, when set, is
// split on blanks and put in front of it (the memcheck variant of these tests
// runs them under valgrind that way). BINPAL_EMULATOR, when set, is the
// emulator that a cross build's programs run under (qemu-user): it goes in
// front of every program these tests start, binpal and generuj alike, and
// the tests that need binpal itself to be the process skip.

#include "oracle.h"
#include "pliki.h"
#include "sciezki.h"
#include "uruchom.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#ifdef __linux__
#include <sys/personality.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX leaves it to the program

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string binpal() {
    const char* inny = std::getenv("BINPAL_EXE");
    return inny != nullptr && *inny != '\0' ? inny : BINPAL_EXE;
}

// True when the binary under test is a Windows program (run under Wine).
bool windowsowy() {
    return binpal().ends_with(".exe");
}

// What only a POSIX system has: such a test skips on Windows, saying why.
#define TYLKO_POSIX(co)                                                                            \
    if (windowsowy()) {                                                                            \
        GTEST_SKIP() << "Windows has no " co;                                                      \
    }

std::vector<std::string> owijka() {
    return slowa("BINPAL_WRAPPER");
}

// Under an emulator, a resource limit, a trace or a stack layout would be
// the emulator's, not binpal's: such a test skips, saying why.
#define SAM_BINPAL(co)                                                                             \
    if (!emulator().empty()) {                                                                     \
        GTEST_SKIP() << "under an emulator binpal is not the process: " co;                        \
    }

// The full path of `nazwa` on the PATH, or an empty path.
fs::path naSciezce(const std::string& nazwa) {
    const char* path = std::getenv("PATH");
    std::istringstream s(path != nullptr ? path : "");
    for (std::string katalog; std::getline(s, katalog, ':');) {
        auto p = fs::path(katalog) / nazwa;
        if (!katalog.empty() && access(p.c_str(), X_OK) == 0) {
            return p;
        }
    }
    return {};
}

class E2e : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string wzor = (fs::temp_directory_path() / "binpal-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(wzor.data()), nullptr);
        korzen_ = wzor;
        katalog_ = korzen_ / "a" / "b";
        dane_ = katalog_ / sciezkaDanych;
        fs::create_directories(katalog_);
        fs::create_directories(dane_.parent_path());
    }

    void TearDown() override {
        std::error_code ec;
        fs::permissions(dane_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(katalog_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(korzen_, ec);
    }

    // Runs binpal in the tree; `wDziecku` runs in the child before the exec.
    Przebieg uruchom(const std::vector<std::string>& argumenty = {},
                     const std::function<void()>& wDziecku = {}, bool zOwijka = true,
                     std::chrono::seconds limit = std::chrono::seconds(120)) {
        auto argv = emulator();
        if (zOwijka) {
            const auto w = owijka();
            argv.insert(argv.end(), w.begin(), w.end());
        }
        argv.push_back(binpal());
        argv.insert(argv.end(), argumenty.begin(), argumenty.end());
        // The system's texts in one known language, unless a case sets one.
        const auto wJezykuC = [&wDziecku] {
            setenv("LC_ALL", "C", 1);
            unsetenv("LANGUAGE");
            if (wDziecku) {
                wDziecku();
            }
        };
        auto r = uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", wJezykuC, limit);
        if (windowsowy()) {
            // A Windows program ends its lines with CR LF.
            for (auto* t : {&r.wyjscie, &r.bledy}) {
                for (auto k = t->find("\r\n"); k != std::string::npos; k = t->find("\r\n", k)) {
                    t->erase(k, 1);
                }
            }
        }
        return r;
    }

    // Runs binpal under a file-size limit of `limit` bytes. The limit would
    // stop a message to a file too, so its errors come back through a pipe;
    // and it runs without the wrapper, whose own files would meet the limit
    // first.
    Przebieg uruchomZLimitemRozmiaru(rlim_t limit = 0) {
        int rura[2];
        if (pipe(rura) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return {};
        }
        auto r = uruchom(
            {},
            [&rura, limit] {
                dup2(rura[1], 2);
                const rlimit l{limit, limit};
                setrlimit(RLIMIT_FSIZE, &l);
            },
            false);
        close(rura[1]);
        char b[256];
        for (ssize_t n = 0; (n = read(rura[0], b, sizeof b)) > 0;) {
            r.bledy.append(b, static_cast<std::size_t>(n));
        }
        close(rura[0]);
        return r;
    }

    // Runs binpal at a pseudo-terminal that `script` makes, its screen in
    // wyjscie; `wDziecku` runs in the child before the exec of `script`.
    // Wine makes a console of the terminal.
    Przebieg wTerminalu(const fs::path& script, const std::function<void()>& wDziecku) {
        auto przed = emulator();
        if (windowsowy()) {
            const auto w = owijka();
            przed.insert(przed.end(), w.begin(), w.end());
        }
        przed.push_back(binpal());
        // `script` runs the command through $SHELL, which must not stay
        // between the terminal and binpal: a shell that waits for it would
        // take the terminal's signals itself, and its own status would stand
        // in for binpal's.
        std::string polecenie = "exec";
        for (const auto& slowo : przed) {
            polecenie += " '" + slowo + "'";
        }
        const auto wDzieckuSh = [&wDziecku] {
            setenv("SHELL", "/bin/sh", 1);
            if (wDziecku) {
                wDziecku();
            }
        };
        return uruchomProgram({script.string(), "-qec", polecenie, "/dev/null"}, katalog_,
                              korzen_ / "out", korzen_ / "err", wDzieckuSh,
                              std::chrono::seconds(60));
    }

    // Where the runs under strace leave their trace, beside the tree.
    fs::path slad() const {
        return korzen_ / "trace";
    }

    // Runs binpal under `strace` with `opcje`, its trace in slad().
    Przebieg uruchomPodStrace(const fs::path& strace, const std::vector<std::string>& opcje,
                              const std::function<void()>& wDziecku = {}) {
        std::vector<std::string> argv = {strace.string(), "-o", slad().string()};
#if defined(__SANITIZE_ADDRESS__)
        // LeakSanitizer cannot work under ptrace, and says so by failing.
        argv.insert(argv.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
#endif
        argv.insert(argv.end(), opcje.begin(), opcje.end());
        argv.push_back(binpal());
        return uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", wDziecku);
    }

    fs::path wynik() const {
        return katalog_ / sciezkaWyniku;
    }

    // What the result's directory holds besides the result: nothing, after
    // any run.
    std::vector<std::string> obce() const {
        std::vector<std::string> v;
        for (const auto& w : fs::directory_iterator(katalog_)) {
            const auto n = w.path().filename().string();
            if (n != sciezkaWyniku) {
                v.push_back(n);
            }
        }
        return v;
    }

    fs::path korzen_;
    fs::path katalog_;
    fs::path dane_;
};

// Tests that root would pass for the wrong reason: root reads any file,
// writes into any directory and opens a file whatever its bits. They skip
// as root; CI runs this fixture as an unprivileged user.
class E2eBezRoota : public E2e {
  protected:
    void SetUp() override {
        E2e::SetUp();
        if (geteuid() == 0) {
            GTEST_SKIP() << "root reads, writes and opens anything: run these as another user";
        }
    }
};

// Numbers with white space of every kind between them, and their count.
struct Dane {
    std::string tekst;
    int suma = 0;
};

Dane zbuduj(const std::vector<long long>& liczby, std::size_t ileLiczonych = 5000) {
    static const char* const odstepy[] = {" ", "\n", "\t", "\r\n", "\v", "\f", "  \t\n"};
    Dane d;
    for (std::size_t i = 0; i < liczby.size(); ++i) {
        const long long v = liczby[i];
        // Signs and leading zeros on some of them; the value stays the same.
        std::string t = std::to_string(v < 0 ? -v : v);
        if (i % 11 == 3) {
            t = "00" + t;
        }
        t = (v < 0 ? "-" : (i % 7 == 2 ? "+" : "")) + t;
        d.tekst += t;
        d.tekst += odstepy[i % std::size(odstepy)];
        if (i < ileLiczonych) {
            d.suma += czyPrawiePalindromBitowo(v) ? 1 : 0;
        }
    }
    return d;
}

std::vector<long long> losowe(std::size_t ile, unsigned ziarno) {
    std::vector<long long> v;
    unsigned long long x = 0x9e3779b97f4a7c15ULL * (ziarno + 1);
    for (std::size_t i = 0; i < ile; ++i) {
        x ^= x << 13U;
        x ^= x >> 7U;
        x ^= x << 17U;
        // Every length of digit string, a few negatives and zeros.
        v.push_back(static_cast<int>(x >> (i % 33 == 32 ? 63 : i % 33)));
    }
    v[10] = 2147483647;
    v[11] = -2147483648LL;
    v[12] = 0;
    v[13] = 6;
    v[14] = 9;
    v[15] = 11;
    return v;
}

TEST_F(E2e, CountsValidData) {
    const struct {
        const char* nazwa;
        Dane dane;
    } przypadki[] = {
        {"exactly 5000", zbuduj(losowe(5000, 1))},
        {"more than 5000", zbuduj(losowe(7000, 2))},
        {"no white space after the last",
         [] {
             auto d = zbuduj(losowe(5000, 3));
             while (std::isspace(static_cast<unsigned char>(d.tekst.back())) != 0) {
                 d.tekst.pop_back();
             }
             return d;
         }()},
        {"leading white space",
         [] {
             auto d = zbuduj(losowe(5000, 4));
             d.tekst = "\n\n \t" + d.tekst;
             return d;
         }()},
        {"a UTF-8 byte-order mark first",
         [] {
             auto d = zbuduj(losowe(5000, 24));
             d.tekst = "\xef\xbb\xbf" + d.tekst;
             return d;
         }()},
        {"bad data after the 5000th",
         [] {
             auto d = zbuduj(losowe(5000, 5));
             d.tekst += "abc 3.5 99999999999999 \x01\x02";
             return d;
         }()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        zapiszPlik(dane_, p.dane.tekst);
        zapiszPlik(wynik(), "earlier result, longer than the new one\n");
        const auto r = uruchom();
        EXPECT_EQ(r.kod, 0);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "");
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(p.dane.suma));
    }
}

TEST_F(E2e, CreatesResultAndIgnoresArguments) {
    const auto d = zbuduj(losowe(5000, 6));
    zapiszPlik(dane_, d.tekst);
    const auto r = uruchom({"--help", "-x", "extra"});
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "");
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
}

TEST_F(E2e, RefusesBadDataAndKeepsTheEarlierResult) {
    const auto dobre = zbuduj(losowe(5000, 7)).tekst;
    const auto zamien = [&](std::size_t nr, const std::string& token) {
        // Replaces the nr-th token (from 1) of the good data.
        std::size_t p = 0;
        for (std::size_t i = 1; i < nr; ++i) {
            p = dobre.find_first_not_of(" \n\t\r\v\f", dobre.find_first_of(" \n\t\r\v\f", p));
        }
        const auto k = dobre.find_first_of(" \n\t\r\v\f", p);
        return dobre.substr(0, p) + token + dobre.substr(k);
    };
    const auto linia = [&](std::size_t nr) {
        const auto t = zamien(nr, "@");
        return 1 + std::count(t.begin(), t.begin() + static_cast<long>(t.find('@')), '\n');
    };
    const struct {
        std::string dane;
        std::string blad;
    } przypadki[] = {
        {"", "too few numbers: 0 of 5000"},
        {zbuduj(losowe(4999, 8)).tekst, "too few numbers: 4999 of 5000"},
        {zamien(1, "abc"), R"(number 1 (line 1): not an integer: "abc")"},
        {zamien(4000, "3.5"),
         "number 4000 (line " + std::to_string(linia(4000)) + R"(): not an integer: "3.5")"},
        {zamien(5000, "12abc"),
         "number 5000 (line " + std::to_string(linia(5000)) + R"(): not an integer: "12abc")"},
        {"\xef\xbb\xbf" + zamien(4000, "3.5"),
         "number 4000 (line " + std::to_string(linia(4000)) + R"(): not an integer: "3.5")"},
        {[&] {
             // As Windows' "Unicode" saves it: UTF-16LE, with its mark.
             std::string t = "\xff\xfe";
             for (const char c : dobre) {
                 t += c;
                 t += '\0';
             }
             return t;
         }(),
         "the data is UTF-16LE text; save it as plain text (ANSI or UTF-8)"},
        {zamien(2, "7\0\0"s),
         "number 2 (line " + std::to_string(linia(2)) + R"(): not an integer: "7\x00\x00")"},
        {zamien(17, "2147483648"),
         "number 17 (line " + std::to_string(linia(17)) + R"(): out of range: "2147483648")"},
        {zamien(18, "-2147483649"),
         "number 18 (line " + std::to_string(linia(18)) + R"(): out of range: "-2147483649")"},
    };
    const std::string wczesniejszy = "1234\nearlier bytes \x01\xff";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        zapiszPlik(dane_, p.dane);
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = uruchom();
        EXPECT_EQ(r.kod, 65);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": " + p.blad + "\n");
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
    }
    // A failed run with no earlier result creates none.
    fs::remove(wynik());
    zapiszPlik(dane_, "1 2 3");
    EXPECT_EQ(uruchom().kod, 65);
    EXPECT_FALSE(fs::exists(wynik()));
}

// The data file is read in text mode, as it always was: on Windows a Ctrl-Z
// byte ends the data there, where a POSIX system reads it as any other byte.
TEST_F(E2e, ACtrlZEndsTheDataOnlyOnWindows) {
    std::string tekst;
    for (int i = 1; i <= 5000; ++i) {
        tekst += i == 2376 ? "12\x1a"
                             "34\r\n"
                           : "6\r\n";
    }
    zapiszPlik(dane_, tekst);
    zapiszPlik(wynik(), "kept");
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 65);
    EXPECT_EQ(r.bledy,
              "binpal: "s + sciezkaDanych + ": " +
                  (windowsowy() ? "too few numbers: 2376 of 5000"
                                : R"(number 2376 (line 2376): not an integer: "12\x1a34")") +
                  "\n");
    EXPECT_EQ(czytajPlik(wynik()), "kept");
}

// Text mode on Windows makes CR CR LF into CR LF, one line end, before
// binpal sees it; a POSIX system sees a lone CR and a CR LF, two.
TEST_F(E2e, CountsLinesAsTextModeGivesThem) {
    zapiszPlik(dane_, "5\r\r\nx");
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 65);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": number 2 (line " +
                           (windowsowy() ? "2" : "3") + R"(): not an integer: "x")" + "\n");
}

TEST_F(E2e, ReportsADataFileThatCannotBeOpened) {
    zapiszPlik(wynik(), "kept");
    auto r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.wyjscie, "");
    // Windows' own text, in the harness's language.
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: " +
                           (windowsowy() ? "File not found" : "No such file or directory") + "\n");

    fs::create_directory(dane_);
    r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: Is a directory\n");
    EXPECT_EQ(czytajPlik(wynik()), "kept");
}

TEST_F(E2eBezRoota, ReportsAnUnreadableDataFile) {
    TYLKO_POSIX("permission bits");
    zapiszPlik(dane_, zbuduj(losowe(5000, 9)).tekst);
    fs::permissions(dane_, fs::perms::none);
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: Permission denied\n");
    EXPECT_FALSE(fs::exists(wynik()));
}

TEST_F(E2e, ReportsAResultThatIsADirectory) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 10)).tekst);

    fs::create_directory(wynik());
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 73);
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: cannot create: Is a directory\n");
    EXPECT_TRUE(fs::is_directory(wynik()));
    EXPECT_EQ(obce(), std::vector<std::string>{});
}

TEST_F(E2e, ReportsAFailedWriteOfTheResult) {
    TYLKO_POSIX("resource limits");
    SAM_BINPAL("a file-size limit");
    const auto d = zbuduj(losowe(5000, 10));
    ASSERT_GE(d.suma, 100);
    zapiszPlik(dane_, d.tekst);
    // The count is small, so a file-size limit shows only when it is written:
    // the first write fails outright, or, at 2 bytes, is cut short.
    const std::string wczesniejszy = "earlier result";
    for (const rlim_t limit : {rlim_t{0}, rlim_t{2}}) {
        SCOPED_TRACE("a file-size limit of " + std::to_string(limit));
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = uruchomZLimitemRozmiaru(limit);
        EXPECT_EQ(r.kod, 74);
        EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: write error: File too large\n");
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// Bad data with standard error a pipe that nobody reads: the message is
// lost, but the run still ends with its status, never by SIGPIPE.
TEST_F(E2e, ReportsBadDataByStatusWhenNobodyReadsTheMessage) {
    TYLKO_POSIX("SIGPIPE");
    zapiszPlik(dane_, "1 2 x");
    const auto r = uruchom({}, [] {
        int rura[2];
        if (pipe(rura) == 0) {
            close(rura[0]);
            dup2(rura[1], 2);
        }
    });
    EXPECT_EQ(r.kod, 65);
    EXPECT_FALSE(fs::exists(wynik()));
}

// Windows gives its reasons in the user's language; they reach a pipe as
// UTF-8, whatever the console's code page. Wine takes the language from the
// Linux locale, which must exist.
TEST_F(E2e, WindowsReasonsReadInTheUsersLanguage) {
    if (!windowsowy()) {
        GTEST_SKIP() << "only Windows gives its reasons in the user's language here";
    }
    if (std::system("locale -a 2>/dev/null | grep -qx pl_PL.utf8") != 0) {
        GTEST_SKIP() << "no pl_PL.UTF-8 locale here (localedef -i pl_PL -f UTF-8 pl_PL.UTF-8)";
    }
    zapiszPlik(dane_, zbuduj(losowe(5000, 25)).tekst);
    zapiszPlik(wynik(), "kept");
    // Read-only to Wine: no write bit.
    fs::permissions(wynik(), fs::perms::owner_read);
    const auto poPolsku = [] {
        setenv("LANG", "pl_PL.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANGUAGE");
    };
    const auto r = uruchom({}, poPolsku);
    EXPECT_EQ(r.kod, 73);
    EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: cannot replace: Odm\xc3\xb3wiono dost\xc4\x99pu\n");
    EXPECT_EQ(czytajPlik(wynik()), "kept");

    // To a console (Wine makes one of a pseudo-terminal), written wide: the
    // terminal shows the same text.
    const auto script = naSciezce("script");
    if (!script.empty()) {
        const auto k = wTerminalu(script, poPolsku);
        EXPECT_EQ(k.kod, 73);
        EXPECT_NE(k.wyjscie.find("cannot replace: Odm\xc3\xb3wiono dost\xc4\x99pu"),
                  std::string::npos)
            << k.wyjscie;
    }
    fs::permissions(wynik(), fs::perms::owner_read | fs::perms::owner_write);
}

// Under Wine the link is a Unix one, which Windows' calls would follow: the
// Windows program must replace it all the same, but refuses a device behind
// it, leaving both as they were.
TEST_F(E2e, ReplacesAResultLinkInsteadOfFollowingIt) {
    const auto d = zbuduj(losowe(5000, 14));
    zapiszPlik(dane_, d.tekst);
    const auto cel = korzen_ / "target";
    zapiszPlik(cel, "not to be touched");
    for (const fs::path& dokad : {cel, fs::path("/dev/full"), korzen_ / "missing"}) {
        SCOPED_TRACE(dokad);
        fs::remove(wynik());
        fs::create_symlink(dokad, wynik());
        const auto r = uruchom();
        if (windowsowy() && dokad == "/dev/full") {
            EXPECT_EQ(r.kod, 73);
            EXPECT_TRUE(r.bledy.starts_with("binpal: wyniki4_2.txt: cannot replace: ")) << r.bledy;
            EXPECT_TRUE(fs::is_symlink(wynik()));
            EXPECT_EQ(fs::read_symlink(wynik()), dokad);
            EXPECT_TRUE(fs::is_character_file(dokad));
        } else {
            EXPECT_EQ(r.kod, 0) << r.bledy;
            EXPECT_FALSE(fs::is_symlink(wynik()));
            EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        }
        EXPECT_EQ(czytajPlik(cel), "not to be touched");
        EXPECT_FALSE(fs::exists(korzen_ / "missing"));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

TEST_F(E2e, AReaderNeverSeesAHalfWrittenResult) {
    const auto d = zbuduj(losowe(5000, 17));
    zapiszPlik(dane_, d.tekst);
    const std::string wczesniejszy = "an earlier result";
    zapiszPlik(wynik(), wczesniejszy);
    std::atomic<bool> dosc{false};
    long odczyty = 0;
    long bezPliku = 0;
    std::string zle;
    std::thread czytelnik([&] {
        while (!dosc) {
            std::ifstream f(wynik(), std::ios::binary);
            if (!f.is_open()) {
                ++bezPliku;
                continue;
            }
            std::ostringstream s;
            s << f.rdbuf();
            const auto t = s.str();
            if (t != wczesniejszy && t != std::to_string(d.suma)) {
                zle = t.empty() ? "(empty)" : t;
            }
            ++odczyty;
        }
    });
    // Without valgrind, which would make the runs few; Wine is needed.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(uruchom({}, {}, windowsowy()).kod, 0);
    }
    dosc = true;
    czytelnik.join();
    EXPECT_EQ(zle, "") << "of " << odczyty << " reads";
    EXPECT_GT(odczyty, 50);
    // The move replaces the result in one step on both systems.
    EXPECT_EQ(bezPliku, 0);
}

TEST_F(E2e, GivesTheResultThePermissionsItHad) {
    TYLKO_POSIX("permission bits");
    zapiszPlik(dane_, zbuduj(losowe(5000, 15)).tekst);
    using fs::perms;
    const auto tryb = [&] { return fs::status(wynik()).permissions() & perms::all; };

    zapiszPlik(wynik(), "old");
    fs::permissions(wynik(), perms::owner_read | perms::owner_write | perms::others_read);
    auto r = uruchom({}, [] { umask(077); });
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(tryb(), perms::owner_read | perms::owner_write | perms::others_read);

    // Set-user-ID, set-group-ID and sticky bits are not carried over; the rest are.
    fs::permissions(wynik(), perms::set_uid | perms::set_gid | perms::sticky_bit |
                                 perms::owner_all | perms::group_read);
    r = uruchom();
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(fs::status(wynik()).permissions(), perms::owner_all | perms::group_read);

    // A new result gets what any new file gets: 0666 less the umask.
    for (const auto& [maska, oczekiwane] :
         {std::pair{mode_t{027}, perms::owner_read | perms::owner_write | perms::group_read},
          std::pair{mode_t{0}, perms::owner_read | perms::owner_write | perms::group_read |
                                   perms::group_write | perms::others_read |
                                   perms::others_write}}) {
        fs::remove(wynik());
        r = uruchom({}, [m = maska] { umask(m); });
        EXPECT_EQ(r.kod, 0) << r.bledy;
        EXPECT_EQ(tryb(), oczekiwane) << "umask " << maska;
    }
}

TEST_F(E2eBezRoota, ADirectoryThatTakesNoNewFileKeepsTheResult) {
    TYLKO_POSIX("permission bits");
    zapiszPlik(dane_, zbuduj(losowe(5000, 16)).tekst);
    const std::string wczesniejszy = "an earlier, longer result";
    const auto tylkoOdczyt = fs::perms::owner_read | fs::perms::owner_exec;
    const std::string odmowa = "binpal: wyniki4_2.txt: cannot create: Permission denied\n";
    const auto przebieg = [&](bool limit) { return limit ? uruchomZLimitemRozmiaru() : uruchom(); };
    for (const bool limit : {false, true}) {
        SCOPED_TRACE(limit ? "with a file-size limit of 0" : "without a limit");
        // The result may be written, but it is never rewritten in place.
        fs::permissions(katalog_, fs::perms::owner_all);
        zapiszPlik(wynik(), wczesniejszy);
        fs::permissions(katalog_, tylkoOdczyt);
        auto r = przebieg(limit);
        EXPECT_EQ(r.kod, 73);
        EXPECT_EQ(r.bledy, odmowa);
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
        EXPECT_EQ(obce(), std::vector<std::string>{});

        // With no result there, none is made.
        fs::permissions(katalog_, fs::perms::owner_all);
        fs::remove(wynik());
        fs::permissions(katalog_, tylkoOdczyt);
        r = przebieg(limit);
        EXPECT_EQ(r.kod, 73);
        EXPECT_EQ(r.bledy, odmowa);
        EXPECT_FALSE(fs::exists(wynik()));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// A directory that may be written and searched but not read cannot be
// opened to be flushed; the result is replaced there all the same.
TEST_F(E2eBezRoota, AWriteOnlyDirectoryStillGetsTheResult) {
    TYLKO_POSIX("permission bits");
    const auto d = zbuduj(losowe(5000, 23));
    zapiszPlik(dane_, d.tekst);
    zapiszPlik(wynik(), "earlier");
    fs::permissions(katalog_, fs::perms::owner_write | fs::perms::owner_exec);
    const auto r = uruchom();
    fs::permissions(katalog_, fs::perms::owner_all);
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
    EXPECT_EQ(obce(), std::vector<std::string>{});
}

// The count is written through the descriptor, so even a umask that leaves
// the new file no bits at all does not stop it.
TEST_F(E2eBezRoota, AnyUmaskGivesAResult) {
    TYLKO_POSIX("umask");
    const auto d = zbuduj(losowe(5000, 19));
    zapiszPlik(dane_, d.tekst);
    for (const auto& [maska, tryb] :
         {std::pair{mode_t{0222}, mode_t{0444}}, std::pair{mode_t{0277}, mode_t{0400}},
          std::pair{mode_t{0777}, mode_t{0000}}}) {
        SCOPED_TRACE("umask " + std::to_string(maska));
        fs::permissions(katalog_, fs::perms::owner_all);
        std::error_code ec;
        fs::remove(wynik(), ec);
        const auto r = uruchom({}, [m = maska] { umask(m); });
        EXPECT_EQ(r.kod, 0) << r.bledy;
        struct stat st {};
        ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, tryb);
        fs::permissions(wynik(), fs::perms::owner_read);
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// Root replacing another user's result gives it back to that user; what
// another user planted at the path (a link, a FIFO) hands nothing over.
TEST_F(E2e, RootKeepsTheOwnerAndGroupOfARegularResult) {
    TYLKO_POSIX("owners and groups of this kind");
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file away";
    }
    const uid_t kto = 65534; // nobody
    const gid_t grupa = 65534;
    const auto d = zbuduj(losowe(5000, 20));
    zapiszPlik(dane_, d.tekst);
    struct stat st {};

    zapiszPlik(wynik(), "theirs");
    ASSERT_EQ(chown(wynik().c_str(), kto, grupa), 0);
    ASSERT_EQ(chmod(wynik().c_str(), 0640), 0);
    auto r = uruchom();
    EXPECT_EQ(r.kod, 0) << r.bledy;
    ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kto);
    EXPECT_EQ(st.st_gid, grupa);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));

    // A user who may not give the file its owner, but may give it its group
    // (one of the user's supplementary groups), keeps the group.
    const gid_t wspolna = 4242;
    for (const auto& k : {korzen_, korzen_ / "a", katalog_}) {
        ASSERT_EQ(chmod(k.c_str(), 0755), 0);
    }
    ASSERT_EQ(chown(katalog_.c_str(), kto, grupa), 0);
    ASSERT_EQ(chown(wynik().c_str(), 0, wspolna), 0);
    ASSERT_EQ(chmod(wynik().c_str(), 0664), 0);
    // A copy that the user may run: the build tree may lie below a folder
    // that only root may enter.
    const auto kopia = korzen_ / "binpal";
    fs::copy_file(binpal(), kopia);
    fs::permissions(kopia, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    auto jako = emulator();
    jako.push_back(kopia.string());
    r = uruchomProgram(jako, katalog_, korzen_ / "out", korzen_ / "err", [] {
        const gid_t grupy[] = {wspolna};
        if (setgroups(1, grupy) != 0 || setgid(grupa) != 0 || setuid(kto) != 0) {
            _exit(125);
        }
    });
    EXPECT_EQ(r.kod, 0) << r.bledy;
    ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kto);
    EXPECT_EQ(st.st_gid, wspolna);
    EXPECT_EQ(st.st_mode & 07777, 0664U);
    ASSERT_EQ(chown(katalog_.c_str(), 0, 0), 0);

    const auto cel = korzen_ / "target";
    zapiszPlik(cel, "not to be touched");
    ASSERT_EQ(chmod(cel.c_str(), 0666), 0);
    const std::function<void()> podloz[] = {
        [&] { fs::create_symlink(cel, wynik()); },
        [&] { ASSERT_EQ(mkfifo(wynik().c_str(), 0666), 0); },
    };
    for (const auto& p : podloz) {
        fs::remove(wynik());
        p();
        ASSERT_EQ(lchown(wynik().c_str(), kto, grupa), 0);
        r = uruchom({}, [] { umask(022); });
        EXPECT_EQ(r.kod, 0) << r.bledy;
        ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, 0U);
        EXPECT_EQ(st.st_gid, 0U);
        EXPECT_EQ(st.st_mode & 07777, 0644U);
        EXPECT_EQ(czytajPlik(cel), "not to be touched");
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// One system call of a traced run: its name and its whole line.
struct Wywolanie {
    std::string nazwa;
    std::string linia;
};

// The system calls of one whole run of binpal under strace, in order, and
// where the replacement's window opens: the call that blocks the signals.
struct Slad {
    std::vector<Wywolanie> wywolania;
    std::size_t okno = 0; // index of the blocking rt_sigprocmask

    // strace's when= for the call at `k` (from 0): strace counts the calls
    // of each name on its own.
    std::size_t ktore(std::size_t k) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i <= k; ++i) {
            n += wywolania[i].nazwa == wywolania[k].nazwa ? 1U : 0U;
        }
        return n;
    }

    // strace's when= for the `n`-th call named `nazwa` (from 1) in the
    // window, whether or not this run made it (a removal after a failure).
    std::size_t ktore(const std::string& nazwa, std::size_t n) const {
        for (std::size_t i = 0; i < okno; ++i) {
            n += wywolania[i].nazwa == nazwa ? 1U : 0U;
        }
        return n;
    }

    // The index of the `n`-th call named `nazwa` (from 1) in the window.
    std::size_t wOknie(const std::string& nazwa, std::size_t n) const {
        for (std::size_t i = okno; i < wywolania.size(); ++i) {
            if (wywolania[i].nazwa == nazwa && --n == 0) {
                return i;
            }
        }
        ADD_FAILURE() << "no such call in the window: " << nazwa;
        return 0;
    }

    // The index of the first call in the window whose line holds `tekst`.
    std::size_t zTekstem(std::size_t od, const std::string& tekst) const {
        for (std::size_t i = od; i < wywolania.size(); ++i) {
            if (wywolania[i].linia.find(tekst) != std::string::npos) {
                return i;
            }
        }
        ADD_FAILURE() << "no call in the trace holds " << tekst;
        return wywolania.size();
    }
};

class E2eStrace : public E2e {
  protected:
    void SetUp() override {
        E2e::SetUp();
        if (windowsowy()) {
            GTEST_SKIP() << "Windows has no strace for its programs";
        }
        SAM_BINPAL("a trace");
        strace_ = naSciezce("strace");
        if (strace_.empty()) {
            GTEST_SKIP() << "strace is not installed";
        }
    }

    Przebieg podStrace(const std::vector<std::string>& opcje,
                       const std::function<void()>& wDziecku = {}) {
        return uruchomPodStrace(strace_, opcje, wDziecku);
    }

    // Traces one whole run over an earlier result.
    Slad sledz(const std::string& wczesniejszy) {
        zapiszPlik(wynik(), wczesniejszy);
        Slad s;
        const auto r = podStrace({});
        EXPECT_EQ(r.kod, 0) << r.bledy;
        std::istringstream log(czytajPlik(slad()));
        for (std::string l; std::getline(log, l);) {
            if (l.starts_with("---") || l.starts_with("+++")) {
                continue;
            }
            if (s.okno == 0 && l.starts_with("rt_sigprocmask(SIG_BLOCK")) {
                s.okno = s.wywolania.size();
            }
            s.wywolania.push_back({l.substr(0, l.find('(')), l});
        }
        EXPECT_GT(s.okno, 0U) << "no signals held back in the trace";
        return s;
    }

    // The injection of `co` (":error=EIO", ":signal=1") at the call at `k`.
    static std::vector<std::string> wstrzyknij(const Slad& s, std::size_t k,
                                               const std::string& co) {
        return {"-e",
                "inject=" + s.wywolania[k].nazwa + co + ":when=" + std::to_string(s.ktore(k))};
    }

    fs::path strace_;
};

// The new file reaches the disk before it takes the result's name, and the
// directory after, so that a power cut leaves one result or the other.
TEST_F(E2eStrace, FlushesTheNewFileBeforeTheRenameAndTheDirectoryAfter) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 22)).tekst);
    const auto s = sledz("earlier");
    const auto deskryptor = [&](std::size_t k) {
        const auto& l = s.wywolania[k].linia;
        return l.substr(l.rfind("= ") + 2);
    };
    const auto katalog = s.zTekstem(s.okno, "O_DIRECTORY");
    const auto nowy = s.zTekstem(s.okno, "\".wyniki4_2.txt.");
    const auto zamiana = s.wOknie("rename", 1);
    ASSERT_LT(katalog, nowy) << "the directory is opened before the new file is made";
    const auto k = s.zTekstem(nowy, "fsync(" + deskryptor(nowy) + ")");
    const auto d = s.zTekstem(zamiana, "fsync(" + deskryptor(katalog) + ")");
    EXPECT_LT(k, zamiana) << "the new file is flushed before the rename";
    EXPECT_LT(zamiana, d) << "the directory is flushed after it";
    EXPECT_LT(d, s.zTekstem(zamiana, "rt_sigprocmask(SIG_SETMASK")) << "within the window";
}

// A signal that comes while the result is being replaced ends the run as it
// would have, once the temporary file is gone or renamed and the directory
// flushed: strace delivers each of them at each system call from the
// temporary file's creation to the restoring of the signal mask, and one
// more. The signals that main ignores stay ignored.
TEST_F(E2eStrace, ASignalDuringTheWriteLeavesNoTemporaryFile) {
    const auto d = zbuduj(losowe(5000, 18));
    zapiszPlik(dane_, d.tekst);
    const std::string wczesniejszy = "an earlier result";
    const auto s = sledz(wczesniejszy);
    const auto utworzenie = s.zTekstem(s.okno, "\".wyniki4_2.txt.");
    const auto zamiana = s.wOknie("rename", 1);
    const auto koniec = s.zTekstem(zamiana, "rt_sigprocmask(SIG_SETMASK");
    ASSERT_LT(koniec, s.wywolania.size());

    std::vector<std::pair<int, int>> sygnaly = {
        {SIGHUP, 128 + SIGHUP},
        {SIGINT, 128 + SIGINT},
        {SIGQUIT, 128 + SIGQUIT},
        {SIGABRT, 128 + SIGABRT},
        {SIGUSR1, 128 + SIGUSR1},
        {SIGUSR2, 128 + SIGUSR2},
        {SIGALRM, 128 + SIGALRM},
        {SIGTERM, 128 + SIGTERM},
        {SIGXCPU, 128 + SIGXCPU},
        {SIGVTALRM, 128 + SIGVTALRM},
        {SIGPROF, 128 + SIGPROF},
        {SIGIO, 128 + SIGIO},
        {SIGRTMIN, 128 + SIGRTMIN},
        {SIGRTMAX, 128 + SIGRTMAX},
        {SIGPIPE, 0},
        {SIGXFSZ, 0},
    };
#ifdef SIGSTKFLT
    sygnaly.emplace_back(SIGSTKFLT, 128 + SIGSTKFLT);
#endif
#ifdef SIGPWR
    sygnaly.emplace_back(SIGPWR, 128 + SIGPWR);
#endif
    for (const auto& [sygnal, kod] : sygnaly) {
        for (std::size_t k = utworzenie; k <= koniec + 1 && k < s.wywolania.size(); ++k) {
            SCOPED_TRACE("signal "s + strsignal(sygnal) + " at call " + std::to_string(k) + ", " +
                         s.wywolania[k].nazwa);
            zapiszPlik(wynik(), wczesniejszy);
            // No core file beside the result from the signals that dump one.
            const auto r = podStrace(wstrzyknij(s, k, ":signal=" + std::to_string(sygnal)), [] {
                const rlimit l{0, 0};
                setrlimit(RLIMIT_CORE, &l);
            });
            EXPECT_EQ(r.kod, kod) << r.bledy;
            EXPECT_EQ(r.bledy, "");
            EXPECT_EQ(obce(), std::vector<std::string>{});
            const auto teraz = czytajPlik(wynik());
            EXPECT_TRUE(teraz == wczesniejszy || teraz == std::to_string(d.suma)) << teraz;
            if (k > zamiana || kod == 0) {
                EXPECT_EQ(teraz, std::to_string(d.suma));
            }
            for (const auto& n : obce()) {
                fs::remove(katalog_ / n);
            }
        }
    }

    // A signal ignored when binpal starts stays ignored, and one blocked
    // stays blocked after the window: the mask is given back as it was.
    const std::function<void()> zastane[] = {
        [] { (void)std::signal(SIGHUP, SIG_IGN); },
        [] {
            sigset_t z;
            sigemptyset(&z);
            sigaddset(&z, SIGHUP);
            (void)sigprocmask(SIG_BLOCK, &z, nullptr);
        },
    };
    for (const auto& przed : zastane) {
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = podStrace({"-e", "inject=rename:signal=SIGHUP:when=1"}, przed);
        EXPECT_EQ(r.kod, 0) << r.bledy;
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// Each step of the replacement made to fail, as a full disk, a hostile
// directory or a sick file system would: the message names the step, and
// the earlier result stays unless the rename was done.
TEST_F(E2eStrace, NamesEachFailedStepOfTheReplacement) {
    const auto d = zbuduj(losowe(5000, 21));
    zapiszPlik(dane_, d.tekst);
    const std::string wczesniejszy = "earlier";
    const auto s = sledz(wczesniejszy);
    const std::string nowy = std::to_string(d.suma);
    const std::string zle = "binpal: wyniki4_2.txt: ";
    // A call, which of its kind in the window (from 1), and how it fails.
    struct Blad {
        std::string nazwa;
        std::size_t ktory;
        std::string jak;
    };
    const struct {
        const char* opis;
        std::vector<Blad> bledy;
        int kod;
        std::string komunikat; // a regular expression
        std::string wynik;
        bool zostaje; // a temporary file is left, and named
    } przypadki[] = {
        {"the look at the result",
         {{"newfstatat", 1, ":error=EACCES"}},
         73,
         zle + "cannot replace: Permission denied\n",
         wczesniejszy,
         false},
        {"the directory's opening",
         {{"openat", 1, ":error=EMFILE"}},
         73,
         zle + "cannot create: Too many open files\n",
         wczesniejszy,
         false},
        {"a directory that may not be read", {{"openat", 1, ":error=EACCES"}}, 0, "", nowy, false},
        {"a write cut short", {{"write", 1, ":error=EINTR"}}, 0, "", nowy, false},
        {"the permission bits",
         {{"fchmod", 1, ":error=EPERM"}},
         73,
         zle + "cannot set permissions: Operation not permitted\n",
         wczesniejszy,
         false},
        {"the new file's flush",
         {{"fsync", 1, ":error=EIO"}},
         74,
         zle + "write error: Input/output error\n",
         wczesniejszy,
         false},
        {"the new file's closing",
         {{"close", 1, ":error=EIO"}},
         74,
         zle + "write error: Input/output error\n",
         wczesniejszy,
         false},
        {"the rename",
         {{"rename", 1, ":error=ENOENT"}},
         73,
         zle + "cannot replace: No such file or directory\n",
         wczesniejszy,
         false},
        {"the rename and the removal",
         {{"rename", 1, ":error=EPERM"}, {"unlink", 1, ":error=EPERM"}},
         73,
         zle + "cannot replace: Operation not permitted, and could not remove "
               "\\.wyniki4_2\\.txt\\.[A-Za-z0-9]{6}: Operation not permitted\n",
         wczesniejszy,
         true},
        // The window's second fsync is the directory's.
        {"the directory's flush",
         {{"fsync", 2, ":error=EIO"}},
         74,
         zle + "write error: Input/output error \\(the result is replaced, but may not survive "
               "a power cut\\)\n",
         nowy,
         false},
        {"a directory that cannot be flushed", {{"fsync", 2, ":error=EINVAL"}}, 0, "", nowy, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<std::string> opcje;
        for (const auto& [nazwa, ktory, jak] : p.bledy) {
            opcje.insert(opcje.end(), {"-e", "inject=" + nazwa + jak +
                                                 ":when=" + std::to_string(s.ktore(nazwa, ktory))});
        }
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = podStrace(opcje);
        EXPECT_EQ(r.kod, p.kod);
        EXPECT_TRUE(std::regex_match(r.bledy, std::regex(p.komunikat))) << r.bledy;
        EXPECT_EQ(czytajPlik(wynik()), p.wynik);
        const auto zostalo = obce();
        EXPECT_EQ(zostalo.size(), p.zostaje ? 1U : 0U);
        for (const auto& n : zostalo) {
            EXPECT_NE(r.bledy.find(n), std::string::npos) << n << " is left unnamed";
            fs::remove(katalog_ / n);
        }
    }
}

// The data's first read fails: the system's own reason, and status 74.
TEST_F(E2eStrace, NamesAFailedReadOfTheData) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 27)).tekst);
    const std::string wczesniejszy = "earlier";
    const auto s = sledz(wczesniejszy);
    auto k = s.zTekstem(0, "dane.txt\"");
    while (k < s.wywolania.size() && s.wywolania[k].nazwa != "read") {
        ++k;
    }
    ASSERT_LT(k, s.wywolania.size()) << "no read of the data in the trace";
    zapiszPlik(wynik(), wczesniejszy);
    const auto r = podStrace(wstrzyknij(s, k, ":error=ENOSPC"));
    EXPECT_EQ(r.kod, 74);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": read error: No space left on device\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
}

// A Ctrl-C typed at the terminal while binpal waits for data ends the run
// with Ctrl-C's own status and leaves the earlier result: on a POSIX system
// as SIGINT, under Wine as the console's CTRL_C_EVENT (a console exists
// under a pseudo-terminal, which `script` gives). Wine's status, seen from
// Linux, is the low byte of STATUS_CONTROL_C_EXIT.
TEST_F(E2e, CtrlCAtTheTerminalEndsTheRun) {
    const auto script = naSciezce("script");
    if (script.empty()) {
        GTEST_SKIP() << "script (util-linux) is not installed";
    }
    ASSERT_EQ(mkfifo(dane_.c_str(), 0600), 0);
    zapiszPlik(wynik(), "kept");
    int klawiatura[2];
    ASSERT_EQ(pipe(klawiatura), 0);
    std::atomic<bool> koniec{false};
    std::thread pisarz([&] {
        // Opens once binpal has opened the data, which it does after its
        // handler is in place; then binpal waits for more than three numbers.
        const int fd = open(dane_.c_str(), O_WRONLY);
        const std::string trzy = "1 2 3\n";
        EXPECT_EQ(write(fd, trzy.data(), trzy.size()), static_cast<ssize_t>(trzy.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(write(klawiatura[1], "\x03", 1), 1);
        while (!koniec) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(fd);
    });
    const auto r = wTerminalu(script, [&] { dup2(klawiatura[0], 0); });
    koniec = true;
    pisarz.join();
    close(klawiatura[0]);
    close(klawiatura[1]);
    EXPECT_EQ(r.kod, windowsowy() ? 0x3a : 128 + SIGINT) << r.wyjscie << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), "kept");
    EXPECT_EQ(obce(), std::vector<std::string>{});
}

// Writes `dane` into the FIFO `fifo` from a child process, in two halves a
// moment apart (so that the reader finds the pipe empty in between), then
// `wzor` over and over, or, if it is empty, holds the pipe open without
// writing.
pid_t pisarz(const fs::path& fifo, const std::string& dane, const std::string& wzor) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(fifo.c_str(), O_WRONLY);
        const auto pisz = [fd](const std::string& a) {
            for (std::size_t k = 0; k < a.size();) {
                const auto n = write(fd, a.data() + k, a.size() - k);
                if (n <= 0) {
                    _exit(0);
                }
                k += static_cast<std::size_t>(n);
            }
        };
        pisz(dane.substr(0, dane.size() / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pisz(dane.substr(dane.size() / 2));
        for (;;) {
            if (wzor.empty()) {
                pause();
            }
            pisz(wzor);
        }
    }
    return pid;
}

void zakoncz(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST_F(E2e, EndsPromptlyOnDataThatNeverEnds) {
    TYLKO_POSIX("/dev/zero or FIFOs");
    const std::string wczesniejszy = "1234";
    zapiszPlik(wynik(), wczesniejszy);
    std::string zera;
    for (int i = 0; i < 32; ++i) {
        zera += "\\x00";
    }
    fs::create_symlink("/dev/zero", dane_);
    auto r = uruchom({}, {}, true, std::chrono::seconds(30));
    EXPECT_EQ(r.kod, 65);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": number 1 (line 1): not an integer: \"" +
                           zera + "\"...\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);

    // A pipe that streams non-digits after 17 good numbers, and never stops.
    fs::remove(dane_);
    ASSERT_EQ(mkfifo(dane_.c_str(), 0600), 0);
    std::string tekst;
    for (int i = 0; i < 17; ++i) {
        tekst += "6\r\n";
    }
    const pid_t w = pisarz(dane_, tekst + "99", "ab");
    r = uruchom({}, {}, true, std::chrono::seconds(30));
    zakoncz(w);
    std::string ab;
    for (int i = 0; i < 15; ++i) {
        ab += "ab";
    }
    EXPECT_EQ(r.kod, 65);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": number 18 (line 18): not an integer: \"99" +
                           ab + "\"...\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
}

// A pipe held open after a token that is refused within what came: the
// answer comes at once, with no wait for more.
TEST_F(E2e, AnswersAtOnceFromAPipeHeldOpen) {
    TYLKO_POSIX("FIFOs");
    ASSERT_EQ(mkfifo(dane_.c_str(), 0600), 0);
    const pid_t t = pisarz(dane_, "1 " + std::string(33, 'x'), "");
    const auto r = uruchom({}, {}, true, std::chrono::seconds(30));
    zakoncz(t);
    EXPECT_EQ(r.kod, 65);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": number 2 (line 1): not an integer: \"" +
                           std::string(32, 'x') + "\"...\n");
    EXPECT_LT(r.sekundy, 10);
}

TEST_F(E2e, StopsReadingOnceTheLastNumberIsIn) {
    TYLKO_POSIX("FIFOs");
    // The writer holds the pipe open after the data: binpal must not wait for
    // it to close (the runner would kill it at its time limit).
    ASSERT_EQ(mkfifo(dane_.c_str(), 0600), 0);
    const auto d = zbuduj(losowe(5000, 12));
    const pid_t w = pisarz(dane_, d.tekst, "");
    const auto r = uruchom({}, {}, true, std::chrono::seconds(30));
    zakoncz(w);
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
}

// Running out of memory, at whatever point of the run: with the data
// segment limited in steps from a low value, every run ends with the count,
// with status 71 and its message, or, below what the loader needs, with the
// loader's own 127; never by a signal or an uncaught exception.
TEST_F(E2e, RunningOutOfMemoryIsReported) {
    TYLKO_POSIX("resource limits");
    SAM_BINPAL("a data-segment limit");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves memory of its own";
#endif
    if (!owijka().empty()) {
        GTEST_SKIP() << "the limit is for binpal, not for the wrapper";
    }
    const auto d = zbuduj(losowe(5000, 26));
    zapiszPlik(dane_, d.tekst);
    std::map<int, int> kody;
    for (rlim_t kib = 256; kib <= 4096; kib += 32) {
        SCOPED_TRACE("RLIMIT_DATA " + std::to_string(kib) + " KiB");
        std::error_code ec;
        fs::remove(wynik(), ec);
        const auto r = uruchom(
            {},
            [kib] {
                const rlimit l{kib * 1024, kib * 1024};
                setrlimit(RLIMIT_DATA, &l);
            },
            false);
        ++kody[r.kod];
        if (r.kod == 0) {
            EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        } else if (r.kod == 71) {
            EXPECT_EQ(r.bledy, "binpal: out of memory\n");
            EXPECT_FALSE(fs::exists(wynik()));
        } else {
            EXPECT_EQ(r.kod, 127) << r.bledy;
        }
    }
    // Both ends were reached: the test showed something.
    EXPECT_GT(kody[71], 0);
    EXPECT_GT(kody[0], 0);
}

TEST_F(E2e, RunsOnASmallStack) {
    TYLKO_POSIX("resource limits");
    SAM_BINPAL("a stack limit");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own frames need more than 16 KiB of stack";
#endif
    const auto d = zbuduj(losowe(5000, 13));
    zapiszPlik(dane_, d.tekst);
    // Without the wrapper: the limit is for binpal, not for valgrind. The
    // stack also holds the environment, and where randomisation puts the
    // start-up's frames moves by several KiB from run to run; so binpal gets
    // a small fixed environment and a stack that is always laid out alike.
    const auto r = uruchom(
        {},
        [] {
            static char sciezka[] = "PATH=/usr/bin:/bin";
            static char* male[] = {sciezka, nullptr};
            environ = male;
#ifdef __linux__
            (void)personality(ADDR_NO_RANDOMIZE);
#endif
            const rlimit l{16384, 16384};
            setrlimit(RLIMIT_STACK, &l);
        },
        false);
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
}

TEST_F(E2e, SampleCountMatchesTheReadme) {
    const fs::path zrodla = BINPAL_SOURCE_DIR;
    const auto tekst = czytajPlik(zrodla / "sample/rqo2021/Dane_PR2s/PR2s/dane.txt");
    std::istringstream we(tekst);
    int oczekiwana = 0;
    long long v = 0;
    for (int i = 0; i < 5000 && we >> v; ++i) {
        oczekiwana += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }

    std::smatch m;
    const auto readme = czytajPlik(zrodla / "README.md");
    ASSERT_TRUE(std::regex_search(readme, m, std::regex("expected count is \\*\\*([0-9]+)\\*\\*")));
    EXPECT_EQ(std::stoi(m[1]), oczekiwana);

    zapiszPlik(dane_, tekst);
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(oczekiwana));
}

} // namespace
