// The end-to-end tests' harness: runs the built binpal in a scratch tree laid
// out with its fixed relative data path, started without a shell, and the
// fixtures that own the skip rules (E2e, E2eBezRoota as not root,
// E2eStrace under strace). BINPAL_EXE, when set, names the binary
// to run instead of the one built beside these tests (CI runs them against a
// build on another standard library that way). BINPAL_WRAPPER, when set, is
// split on blanks and put in front of it (the memcheck variant of these tests
// runs them under valgrind that way). BINPAL_EMULATOR, when set, is the
// emulator that a cross build's programs run under (qemu-user): it goes in
// front of every program these tests start, binpal and generuj alike, and
// the tests that need binpal itself to be the process skip.
#pragma once

#include "losowanie.h"
#include "pliki.h"
#include "sciezki.h"
#include "uruchom.h"
#include "wzorzec.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <pwd.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

inline std::string binpal() {
    const char* inny = std::getenv("BINPAL_EXE");
    return inny != nullptr && *inny != '\0' ? inny : BINPAL_EXE;
}

// Whether the locale `nazwa` exists here: the Polish cases need
// pl_PL.UTF-8, binpal's own and Wine's alike.
inline bool jestLokal(const char* nazwa) {
    const locale_t l = newlocale(LC_ALL_MASK, nazwa, nullptr);
    if (l == nullptr) {
        return false;
    }
    freelocale(l);
    return true;
}

// True when the binary under test is a Windows program (run under Wine).
inline bool windowsowy() {
    return binpal().ends_with(".exe");
}

// What only a POSIX system has: such a test skips on Windows, saying why.
#define TYLKO_POSIX(co)                                                                            \
    if (windowsowy()) {                                                                            \
        GTEST_SKIP() << "Windows has no " co;                                                      \
    }

inline std::vector<std::string> owijka() {
    return slowa("BINPAL_WRAPPER");
}

// Under an emulator, a resource limit, a trace or a stack layout would be
// the emulator's, not binpal's: such a test skips, saying why.
#define SAM_BINPAL(co)                                                                             \
    if (!emulator().empty()) {                                                                     \
        GTEST_SKIP() << "under an emulator binpal is not the process: " co;                        \
    }

// The full path of `nazwa` on the PATH, or an empty path.
inline fs::path naSciezce(const std::string& nazwa) {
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
    // What a message adds where nothing is where binpal looked for the data.
    static constexpr const char* doStartu =
        "; start binpal two levels below the folder that holds rqo2021";

    // An absolute path as binpal's messages show it: under Wine, which shows
    // the Unix root as drive Z:, in Windows' form.
    static std::string wKomunikacie(std::string sciezka) {
        if (windowsowy()) {
            std::replace(sciezka.begin(), sciezka.end(), '/', '\\');
            sciezka = "Z:" + sciezka;
        }
        return sciezka;
    }

    // The data file as binpal's messages name it: with Windows' separator
    // from binpal.exe.
    static std::string plikDanych() {
        std::string pom = sciezkaDanych;
        if (windowsowy()) {
            std::replace(pom.begin(), pom.end(), '/', '\\');
        }
        return pom;
    }

    // The system's texts in one known language, unless the case sets one.
    static Dziecko wJezykuC(const Dziecko& d) {
        Dziecko c = d;
        c.zmienne.insert(c.zmienne.begin(), {{"LC_ALL", "C"}, {"LANGUAGE", std::nullopt}});
        return c;
    }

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

    // Runs binpal in the tree, set up as `d` says.
    Przebieg uruchom(const std::vector<std::string>& argumenty = {}, const Dziecko& d = {},
                     bool zOwijka = true, std::chrono::seconds limit = std::chrono::seconds(120)) {
        auto argv = emulator();
        if (zOwijka) {
            const auto w = owijka();
            argv.insert(argv.end(), w.begin(), w.end());
        }
        argv.push_back(program_);
        argv.insert(argv.end(), argumenty.begin(), argumenty.end());
        auto c = wJezykuC(d);
        if (jako_) {
            // The tree and all in it handed to that user before each run,
            // what the case has made in it since too.
            oddaj();
            c.grupy = std::vector<gid_t>{};
            c.gid = jako_->second;
            c.uid = jako_->first;
        }
        auto r = uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", c, limit);
        // binpal never ends with 1: that is Wine failing to start it.
        if (windowsowy() && r.status == 1 && r.bledy.find("binpal: ") == std::string::npos) {
            ADD_FAILURE() << "Wine did not start binpal.exe: " << r.bledy;
        }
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
        Dziecko d;
        d.deskryptory.emplace_back(rura[1], 2);
        d.limity.emplace_back(RLIMIT_FSIZE, limit);
        auto r = uruchom({}, d, false);
        close(rura[1]);
        char b[256];
        for (ssize_t n = 0; (n = read(rura[0], b, sizeof b)) > 0;) {
            r.bledy.append(b, static_cast<std::size_t>(n));
        }
        close(rura[0]);
        return r;
    }

    // Runs binpal at a pseudo-terminal that `script` makes, its screen in
    // wyjscie, its standard error in the file `bledy` where one is named;
    // `d` is for `script`, which binpal inherits it from. Wine makes a
    // console of the terminal.
    Przebieg wTerminalu(const fs::path& script, Dziecko d, const fs::path& bledy = {}) {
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
        // Each word quoted for the shell, a quote in it too: the tree may lie
        // under any path.
        std::string polecenie = "exec";
        for (const auto& slowo : przed) {
            polecenie += " '";
            for (const char c : slowo) {
                polecenie += c == '\'' ? std::string(R"('\'')") : std::string(1, c);
            }
            polecenie += '\'';
        }
        // Standard error sent to a file by the shell, as "2>FILE" at a prompt
        // does; the name holds no quote, being the scratch tree's.
        if (!bledy.empty()) {
            polecenie += " 2>'" + bledy.string() + "'";
        }
        d.zmienne.insert(d.zmienne.begin(), {"SHELL", "/bin/sh"});
        return uruchomProgram({script.string(), "-qec", polecenie, "/dev/null"}, katalog_,
                              korzen_ / "out", korzen_ / "err", d, std::chrono::seconds(60));
    }

    // Where the runs under strace leave their trace, beside the tree.
    fs::path slad() const {
        return korzen_ / "trace";
    }

    // Runs binpal under `strace` with `opcje`, its trace in slad().
    Przebieg uruchomPodStrace(const fs::path& strace, const std::vector<std::string>& opcje,
                              const Dziecko& d = {}) {
        std::vector<std::string> argv = {strace.string(), "-o", slad().string()};
#if defined(__SANITIZE_ADDRESS__)
        // LeakSanitizer cannot work under ptrace, and says so by failing.
        argv.insert(argv.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
#endif
        argv.insert(argv.end(), opcje.begin(), opcje.end());
        argv.push_back(binpal());
        return uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", d);
    }

    fs::path wynik() const {
        return katalog_ / sciezkaWyniku;
    }

    // Where binpal looks for the data, as its message names it: the working
    // directory's real path joined with the fixed one, resolved.
    std::string szukany() const {
        return (fs::canonical(korzen_) / "rqo2021/Dane_PR2s/PR2s/dane.txt").string();
    }

    // The working directory as the system gives it, symbolic links resolved.
    std::string katalogRzeczywisty() const {
        return fs::canonical(katalog_).string();
    }

    // What a run leaves: the result holding `tresc`, and nothing beside it.
    void zostawia(const std::string& tresc) const {
        EXPECT_EQ(czytajPlik(wynik()), tresc);
        EXPECT_EQ(obce(), std::vector<std::string>{});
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

    // Gives the scratch tree to the user the runs take, links included.
    void oddaj() const {
        const auto [uid, gid] = *jako_;
        ASSERT_EQ(lchown(korzen_.c_str(), uid, gid), 0) << std::strerror(errno);
        for (const auto& w : fs::recursive_directory_iterator(korzen_)) {
            ASSERT_EQ(lchown(w.path().c_str(), uid, gid), 0)
                << w.path() << ": " << std::strerror(errno);
        }
    }

    fs::path korzen_;
    fs::path katalog_;
    fs::path dane_;
    // The program that the runs start, and the user they run as where it is
    // not the test's own (E2eBezRoota as root).
    std::string program_ = binpal();
    std::optional<std::pair<uid_t, gid_t>> jako_;
};

// Tests that root would pass for the wrong reason: root reads any file,
// writes into any directory and opens a file whatever its bits. As root,
// binpal runs as the unprivileged user "nobody", from a copy in the scratch
// tree with its catalogs beside it (the build tree may lie where nobody may
// enter), the tree being handed to that user before each run.
class E2eBezRoota : public E2e {
  protected:
    void SetUp() override {
        E2e::SetUp();
        if (geteuid() != 0) {
            return;
        }
        if (windowsowy() || !emulator().empty()) {
            GTEST_SKIP() << "root reads, writes and opens anything, and Wine and an emulator "
                            "cannot be started here as another user: run these as another user";
        }
        const passwd* nikt = getpwnam("nobody");
        if (nikt == nullptr) {
            GTEST_SKIP() << "root reads, writes and opens anything, and this system has no user "
                            "nobody to run these as";
        }
        jako_ = {nikt->pw_uid, nikt->pw_gid};
        const auto kopia = korzen_ / "program";
        fs::create_directories(kopia / "bin");
        fs::copy_file(binpal(), kopia / "bin" / "binpal");
        const auto katalogi = fs::path(binpal()).parent_path().parent_path() / "share";
        if (fs::is_directory(katalogi)) {
            fs::copy(katalogi, kopia / "share", fs::copy_options::recursive);
        }
        program_ = (kopia / "bin" / "binpal").string();
    }
};

// Numbers with white space of every kind between them, and their count.
struct Dane {
    std::string tekst;
    int suma = 0;
};

inline Dane zbuduj(const std::vector<long long>& liczby, std::size_t ileLiczonych = 5000) {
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

// `ile` numbers of the data generator's mix, with negatives and zeros, and a
// few fixed ones at the edges: the range of int, 6 (110, an almost-palindrome
// that is no palindrome), 9 and 11.
inline std::vector<long long> losowe(std::size_t ile, unsigned ziarno) {
    std::mt19937 los(ziarno);
    std::vector<long long> v;
    for (std::size_t i = 0; i < ile; ++i) {
        v.push_back(nastepnaZeZnakiem(los, i));
    }
    v[10] = 2147483647;
    v[11] = -2147483648LL;
    v[12] = 0;
    v[13] = 6;
    v[14] = 9;
    v[15] = 11;
    return v;
}

// One system call of a traced run: its name and its whole line.
struct Wywolanie {
    std::string nazwa;
    std::string linia;
};

// The system calls of one whole run of binpal under strace, in order, and
// where the replacement's window opens: the call that blocks the signals.
// The system calls that may do a step of the replacement, by its role: the
// older calls where a platform has them (x86-64), the *at ones on the
// platforms that have only those (arm64 and the newer ports). Any other name
// is its own role.
inline std::vector<std::string> wywolaniaRoli(const std::string& rola) {
    if (rola == "rename") {
        return {"rename", "renameat", "renameat2"};
    }
    if (rola == "unlink") {
        return {"unlink", "unlinkat"};
    }
    return {rola};
}

inline bool wRoli(const std::string& nazwa, const std::string& rola) {
    const auto v = wywolaniaRoli(rola);
    return std::find(v.begin(), v.end(), nazwa) != v.end();
}

// strace's set of the calls of a role, with none an error where this
// platform lacks it: "?rename,?renameat,?renameat2".
inline std::string zestawRoli(const std::string& rola) {
    std::string pom;
    for (const auto& n : wywolaniaRoli(rola)) {
        pom += (pom.empty() ? "?" : ",?") + n;
    }
    return pom;
}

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

    // strace's when= for the `n`-th call of the role `rola` (from 1) in the
    // window, whether or not this run made it (a removal after a failure).
    std::size_t ktore(const std::string& rola, std::size_t n) const {
        for (std::size_t i = 0; i < okno; ++i) {
            n += wRoli(wywolania[i].nazwa, rola) ? 1U : 0U;
        }
        return n;
    }

    // The index of the `n`-th call of the role `rola` (from 1) in the window.
    std::size_t wOknie(const std::string& rola, std::size_t n) const {
        for (std::size_t i = okno; i < wywolania.size(); ++i) {
            if (wRoli(wywolania[i].nazwa, rola) && --n == 0) {
                return i;
            }
        }
        ADD_FAILURE() << "no call in the window does this: " << rola;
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
        // Where BINPAL_REQUIRE_STRACE is set (CI sets it), a missing strace
        // fails these tests instead of skipping them.
        const char* wymagany = std::getenv("BINPAL_REQUIRE_STRACE");
        if (strace_.empty() && wymagany != nullptr && *wymagany != '\0') {
            FAIL() << "strace is not installed, and BINPAL_REQUIRE_STRACE says it must be";
        }
        if (strace_.empty()) {
            GTEST_SKIP() << "strace is not installed";
        }
    }

    Przebieg podStrace(const std::vector<std::string>& opcje, const Dziecko& d = {}) {
        return uruchomPodStrace(strace_, opcje, d);
    }

    // Traces one whole run over an earlier result.
    Slad sledz(const std::string& wczesniejszy) {
        zapiszPlik(wynik(), wczesniejszy);
        Slad s;
        const auto r = podStrace({});
        EXPECT_EQ(r.status, 0) << r.bledy;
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
