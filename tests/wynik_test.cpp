// End-to-end: the result file. How binpal replaces it, what it keeps of the
// earlier one (its bits, owner, links), and each failure on the way.

#include "przebieg.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <regex>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

using namespace std::string_literals;

namespace {

// A regular expression that matches `tekst` and nothing else.
std::string wzorDoslowny(const std::string& tekst) {
    static const std::regex specjalne(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(tekst, specjalne, R"(\$&)");
}

TEST_F(E2e, ReportsAResultThatIsADirectory) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 10)).tekst);

    fs::create_directory(wynik());
    const auto r = uruchom();
    EXPECT_EQ(r.status, 73);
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
        EXPECT_EQ(r.status, 74);
        EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: write error: File too large\n");
        zostawia(wczesniejszy);
    }
}

// Windows gives its reasons in the user's language, and binpal.exe its own
// words in the same; they reach a pipe as UTF-8, whatever the console's code
// page. Wine takes the language from the Linux locale, which must exist.
TEST_F(E2e, WindowsReasonsReadInTheUsersLanguage) {
    if (!windowsowy()) {
        GTEST_SKIP() << "only Windows gives its reasons in the user's language here";
    }
    if (!jestLokal("pl_PL.UTF-8")) {
        GTEST_SKIP() << "no pl_PL.UTF-8 locale here (localedef -i pl_PL -f UTF-8 pl_PL.UTF-8)";
    }
    zapiszPlik(dane_, zbuduj(losowe(5000, 25)).tekst);
    zapiszPlik(wynik(), "kept");
    // Read-only to Wine: no write bit.
    fs::permissions(wynik(), fs::perms::owner_read);
    const auto poPolsku =
        Dziecko().ustaw("LANG", "pl_PL.UTF-8").usun("LC_ALL").usun("LC_MESSAGES").usun("LANGUAGE");
    const auto r = uruchom({}, poPolsku);
    EXPECT_EQ(r.status, 73);
    // binpal's own words and Windows' reason, both in Polish.
    const std::string komunikat = "binpal: wyniki4_2.txt: nie można zastąpić: brak prawa zapisu do "
                                  "pliku: Odm\xc3\xb3wiono dost\xc4\x99pu";
    EXPECT_EQ(r.bledy, komunikat + "\n");
    EXPECT_EQ(czytajPlik(wynik()), "kept");

    // To a console (Wine makes one of a pseudo-terminal), written wide: the
    // terminal shows the same text.
    const auto script = naSciezce("script");
    if (!script.empty()) {
        const auto k = wTerminalu(script, poPolsku);
        EXPECT_EQ(k.status, 73);
        // The console breaks the line at its width, 80 columns, and clears
        // the rest of each row: the text is read across those breaks.
        auto ekran = k.wyjscie;
        for (const std::string przerwa : {"\x1b[K", "\r", "\n"}) {
            for (auto i = ekran.find(przerwa); i != std::string::npos; i = ekran.find(przerwa, i)) {
                ekran.erase(i, przerwa.size());
            }
        }
        EXPECT_NE(ekran.find(komunikat), std::string::npos) << k.wyjscie;

        // At the console with standard error sent to a file: the message is
        // in the file, once, as UTF-8, and not on the screen.
        const auto plik = korzen_ / "err.txt";
        const auto z = wTerminalu(script, poPolsku, plik);
        EXPECT_EQ(z.status, 73);
        EXPECT_EQ(z.wyjscie.find("binpal"), std::string::npos) << z.wyjscie;
        EXPECT_EQ(czytajPlik(plik), komunikat + "\r\n");
    }
    fs::permissions(wynik(), fs::perms::owner_read | fs::perms::owner_write);
}

// Sets or clears a file's or directory's flag `flaga` (append-only,
// immutable), which only the superuser may, on a file system that has it;
// false where it cannot.
bool flaga(const fs::path& p, int flaga, bool tak) {
    const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flagi = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flagi) == 0;
    if (ok) {
        flagi = tak ? flagi | flaga : flagi & ~flaga;
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flagi) == 0;
    }
    close(fd);
    return ok;
}

bool tylkoDopisywanie(const fs::path& katalog, bool tak) {
    return flaga(katalog, FS_APPEND_FL, tak);
}

// An immutable result may be neither replaced nor renamed over, and an
// immutable directory takes no new file: either way the earlier result
// stays, and nothing is left beside it.
TEST_F(E2e, AnImmutableResultOrDirectoryKeepsTheResult) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 32)).tekst);
    const std::string odmowa = windowsowy() ? "Access denied" : "Operation not permitted";
    const struct {
        const char* co;
        fs::path czego;
        int status;
        std::string blad;
    } przypadki[] = {
        {"the result", wynik(), 73, "cannot replace: " + odmowa},
        {"its directory", katalog_, 73,
         "cannot create a file in " + wKomunikacie(katalogRzeczywisty()) + ": " + odmowa},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        zapiszPlik(wynik(), "earlier");
        if (!flaga(p.czego, FS_IMMUTABLE_FL, true)) {
            GTEST_SKIP() << "no immutable files here: it needs the superuser and a file system "
                            "that has the flag, such as ext4";
        }
        const auto r = uruchom();
        ASSERT_TRUE(flaga(p.czego, FS_IMMUTABLE_FL, false));
        EXPECT_EQ(r.status, p.status);
        EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: " + p.blad + "\n");
        zostawia("earlier");
    }
}

// The result's directory on a file system that is full: the new file takes
// no byte, which is a write error, and the earlier result stays as it was.
TEST_F(E2e, AFullDiskIsAWriteErrorAndKeepsTheResult) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 33)).tekst);
    if (mount("tmpfs", katalog_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") !=
        0) {
        GTEST_SKIP() << "no small file system to fill here: mounting one needs the superuser";
    }
    struct Odmontuj {
        const fs::path& k;
        ~Odmontuj() {
            (void)umount2(k.c_str(), MNT_DETACH);
        }
    } odmontuj{katalog_};
    zapiszPlik(wynik(), "earlier");
    {
        std::ofstream f(katalog_ / "pelny", std::ios::binary);
        const std::string blok(4096, 'x');
        while (f.write(blok.data(), static_cast<std::streamsize>(blok.size())) && f.flush()) {
        }
    }
    const auto r = uruchom();
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: write error: " +
                           std::string(windowsowy() ? "Disk full" : "No space left on device") +
                           "\n");
    EXPECT_EQ(czytajPlik(wynik()), "earlier");
    EXPECT_EQ(obce(), std::vector<std::string>{"pelny"});
}

// A directory that takes new files but lets none be renamed or removed: the
// new result cannot take the old one's place, nor be removed, and the
// message names the file left, on both systems.
TEST_F(E2e, AnAppendOnlyDirectoryNamesTheFileLeft) {
    const auto d = zbuduj(losowe(5000, 31));
    zapiszPlik(dane_, d.tekst);
    zapiszPlik(wynik(), "earlier");
    if (!tylkoDopisywanie(katalog_, true)) {
        GTEST_SKIP() << "no append-only directory here: it needs the superuser and a file system "
                        "that has the flag, such as ext4";
    }
    const auto r = uruchom();
    ASSERT_TRUE(tylkoDopisywanie(katalog_, false));
    const std::string powod = windowsowy() ? "Access denied" : "Operation not permitted";
    EXPECT_EQ(r.status, 73);
    EXPECT_TRUE(
        std::regex_match(r.bledy, std::regex("binpal: wyniki4_2\\.txt: cannot replace: " + powod +
                                             ", and could not remove (\\.wyniki4_2"
                                             "\\.txt\\.[A-Za-z0-9]{6}): " +
                                             powod + "\n")))
        << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), "earlier");
    const auto zostalo = obce();
    ASSERT_EQ(zostalo.size(), 1U);
    EXPECT_NE(r.bledy.find(zostalo[0] + ": "), std::string::npos)
        << zostalo[0] << " is left unnamed";
    // It holds the new count, whole.
    EXPECT_EQ(czytajPlik(katalog_ / zostalo[0]), std::to_string(d.suma));
}

// Under Wine the link is a Unix one, which Windows' calls would follow: the
// Windows program must replace it all the same, but refuses a device behind
// it, leaving both as they were.
TEST_F(E2e, ReplacesAResultLinkInsteadOfFollowingIt) {
    const auto d = zbuduj(losowe(5000, 14));
    zapiszPlik(dane_, d.tekst);
    const auto cel = korzen_ / "target";
    zapiszPlik(cel, "not to be touched");
    // How long a run that replaces the link takes, Wine's start included.
    double zwykly = 0;
    for (const fs::path& dokad : {cel, fs::path("/dev/full"), korzen_ / "missing"}) {
        SCOPED_TRACE(dokad);
        fs::remove(wynik());
        fs::create_symlink(dokad, wynik());
        const auto r = uruchom();
        if (dokad == cel) {
            zwykly = r.sekundy;
        }
        if (windowsowy() && dokad == "/dev/full") {
            EXPECT_EQ(r.status, 73);
            EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: cannot replace: Access denied\n");
            // Refused by binpal before anything is made, not by a move that
            // Wine refuses, which is tried again for a second first.
            EXPECT_LT(r.sekundy, zwykly + 0.6);
            EXPECT_TRUE(fs::is_symlink(wynik()));
            EXPECT_EQ(fs::read_symlink(wynik()), dokad);
            EXPECT_TRUE(fs::is_character_file(dokad));
        } else {
            EXPECT_EQ(r.status, 0) << r.bledy;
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
        EXPECT_EQ(uruchom({}, {}, windowsowy()).status, 0);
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

    // Whatever the umask, each of the nine bits the old result had, the
    // others' execute bit too.
    Dziecko d;
    d.umaska = 077;
    zapiszPlik(wynik(), "old");
    auto r = uruchom();
    for (const mode_t bity : {mode_t{0604}, mode_t{0755}, mode_t{0701}}) {
        SCOPED_TRACE("mode " + std::to_string(bity));
        ASSERT_EQ(chmod(wynik().c_str(), bity), 0);
        r = uruchom({}, d);
        EXPECT_EQ(r.status, 0) << r.bledy;
        EXPECT_EQ(tryb(), static_cast<perms>(bity));
    }

    // Set-user-ID, set-group-ID and sticky bits are not carried over; the rest are.
    fs::permissions(wynik(), perms::set_uid | perms::set_gid | perms::sticky_bit |
                                 perms::owner_all | perms::group_read);
    r = uruchom();
    EXPECT_EQ(r.status, 0) << r.bledy;
    EXPECT_EQ(fs::status(wynik()).permissions(), perms::owner_all | perms::group_read);

    // A new result gets what any new file gets: 0666 less the umask.
    for (const auto& [maska, oczekiwane] :
         {std::pair{mode_t{027}, perms::owner_read | perms::owner_write | perms::group_read},
          std::pair{mode_t{0}, perms::owner_read | perms::owner_write | perms::group_read |
                                   perms::group_write | perms::others_read |
                                   perms::others_write}}) {
        fs::remove(wynik());
        d.umaska = maska;
        r = uruchom({}, d);
        EXPECT_EQ(r.status, 0) << r.bledy;
        EXPECT_EQ(tryb(), oczekiwane) << "umask " << maska;
    }
}

TEST_F(E2eBezRoota, ADirectoryThatTakesNoNewFileKeepsTheResult) {
    TYLKO_POSIX("permission bits");
    zapiszPlik(dane_, zbuduj(losowe(5000, 16)).tekst);
    const std::string wczesniejszy = "an earlier, longer result";
    const auto tylkoOdczyt = fs::perms::owner_read | fs::perms::owner_exec;
    // The directory is what refuses, and the message names it.
    const std::string odmowa = "binpal: wyniki4_2.txt: cannot create a file in " +
                               katalogRzeczywisty() + ": Permission denied\n";
    const auto przebieg = [&](bool limit) { return limit ? uruchomZLimitemRozmiaru() : uruchom(); };
    for (const bool limit : {false, true}) {
        SCOPED_TRACE(limit ? "with a file-size limit of 0" : "without a limit");
        // The result may be written, but it is never rewritten in place.
        fs::permissions(katalog_, fs::perms::owner_all);
        zapiszPlik(wynik(), wczesniejszy);
        fs::permissions(katalog_, tylkoOdczyt);
        auto r = przebieg(limit);
        EXPECT_EQ(r.status, 73);
        EXPECT_EQ(r.bledy, odmowa);
        zostawia(wczesniejszy);

        // With no result there, none is made.
        fs::permissions(katalog_, fs::perms::owner_all);
        fs::remove(wynik());
        fs::permissions(katalog_, tylkoOdczyt);
        r = przebieg(limit);
        EXPECT_EQ(r.status, 73);
        EXPECT_EQ(r.bledy, odmowa);
        EXPECT_FALSE(fs::exists(wynik()));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// A directory whose name would steer the terminal refuses the new file: the
// message names it on one line, its letters intact.
TEST_F(E2eBezRoota, ADirectoryThatRefusesIsShownSafely) {
    TYLKO_POSIX("control bytes in file names");
    katalog_ = korzen_ / "zażółć\x1b]0;x\x07\nbinpal: forged\xff" / "a" / "b";
    dane_ = katalog_ / sciezkaDanych;
    fs::create_directories(katalog_);
    fs::create_directories(dane_.parent_path());
    zapiszPlik(dane_, zbuduj(losowe(5000, 28)).tekst);
    fs::permissions(katalog_, fs::perms::owner_read | fs::perms::owner_exec);
    const auto r = uruchom();
    EXPECT_EQ(r.status, 73);
    EXPECT_EQ(r.bledy,
              "binpal: wyniki4_2.txt: cannot create a file in " + fs::canonical(korzen_).string() +
                  "/zażółć\\x1b]0;x\\x07\\x0abinpal: forged\\xff/a/b: Permission denied\n");
    EXPECT_EQ(std::count(r.bledy.begin(), r.bledy.end(), '\n'), 1);
}

// A result that its owner has write-protected is kept, as it is on Windows,
// and nothing is made beside it; root, who may write it, replaces it.
TEST_F(E2eBezRoota, AReadOnlyResultIsKept) {
    TYLKO_POSIX("permission bits");
    zapiszPlik(dane_, zbuduj(losowe(5000, 26)).tekst);
    zapiszPlik(wynik(), "kept");
    fs::permissions(wynik(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto r = uruchom();
    EXPECT_EQ(r.status, 73);
    EXPECT_EQ(
        r.bledy,
        "binpal: wyniki4_2.txt: cannot replace: the file is not writable: Permission denied\n");
    zostawia("kept");
    if (jestLokal("pl_PL.UTF-8")) {
        const auto p = uruchom({}, Dziecko().usun("LC_ALL").ustaw("LANG", "pl_PL.UTF-8"));
        EXPECT_EQ(p.status, 73);
        EXPECT_TRUE(p.bledy.starts_with(
            "binpal: wyniki4_2.txt: nie można zastąpić: brak prawa zapisu do pliku: "))
            << p.bledy;
        EXPECT_EQ(czytajPlik(wynik()), "kept");
    }
    fs::permissions(wynik(), fs::perms::owner_write, fs::perm_options::add);
}

// Started at once in one folder, as a user's scripts or a build may: each
// run replaces the result whole and none trips over another's file. (On
// Windows a move meets another run's open handle, and waits for it.)
// Keeps the calling thread, and the programs it starts, on the first three
// processors it may use (fewer where it has fewer).
void naTrzech() {
    cpu_set_t wolno;
    CPU_ZERO(&wolno);
    if (sched_getaffinity(0, sizeof wolno, &wolno) != 0) {
        return;
    }
    cpu_set_t trzy;
    CPU_ZERO(&trzy);
    for (std::size_t c = 0, ile = 0; c < CPU_SETSIZE && ile < 3; ++c) {
        if (CPU_ISSET(c, &wolno)) {
            CPU_SET(c, &trzy);
            ++ile;
        }
    }
    (void)sched_setaffinity(0, sizeof trzy, &trzy);
}

TEST_F(E2e, RunsStartedAtOnceInOneFolderAllSucceed) {
    const auto d = zbuduj(losowe(5000, 27));
    zapiszPlik(dane_, d.tekst);
    // A few at once, often, under the wrapper too; then many at once, as a
    // class's worth of runs meets itself on Windows, where a file that is
    // open cannot be replaced: with Wine alone, as memcheck would make them
    // few, and on three processors, where they crowd each other most. Not
    // under an emulator, where 200 starts on three processors outlast the
    // harness's limit and show nothing of binpal.
    struct Proba {
        int naRaz;
        int rundy;
        bool zOwijka;
    };
    std::vector<Proba> proby = {{4, 15, true}};
    if (emulator().empty()) {
        proby.push_back({200, 1, windowsowy()});
    }
    for (const auto& proba : proby) {
        // Named, not bound: a lambda below takes naRaz.
        const int naRaz = proba.naRaz;
        auto argv = emulator();
        if (proba.zOwijka) {
            const auto w = owijka();
            argv.insert(argv.end(), w.begin(), w.end());
        }
        argv.push_back(binpal());
        for (int runda = 0; runda < proba.rundy; ++runda) {
            SCOPED_TRACE(std::to_string(naRaz) + " at once, round " + std::to_string(runda));
            std::vector<Przebieg> r(static_cast<std::size_t>(naRaz));
            std::vector<std::thread> watki;
            for (int i = 0; i < naRaz; ++i) {
                const auto n = std::to_string(i);
                watki.emplace_back([&, i, n] {
                    if (naRaz > 4) {
                        naTrzech();
                    }
                    r[static_cast<std::size_t>(i)] = uruchomProgram(
                        argv, katalog_, korzen_ / ("out" + n), korzen_ / ("err" + n));
                });
            }
            for (auto& t : watki) {
                t.join();
            }
            int nieudane = 0;
            for (const auto& p : r) {
                if (p.status != 0 && ++nieudane <= 3) {
                    ADD_FAILURE() << "status " << p.status << ": " << p.bledy;
                }
            }
            EXPECT_EQ(nieudane, 0) << "of " << naRaz;
            zostawia(std::to_string(d.suma));
        }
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
    EXPECT_EQ(r.status, 0) << r.bledy;
    zostawia(std::to_string(d.suma));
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
        Dziecko zMaska;
        zMaska.umaska = maska;
        const auto r = uruchom({}, zMaska);
        EXPECT_EQ(r.status, 0) << r.bledy;
        struct stat st {};
        ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, tryb);
        fs::permissions(wynik(), fs::perms::owner_read);
        zostawia(std::to_string(d.suma));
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
    EXPECT_EQ(r.status, 0) << r.bledy;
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
    Dziecko jakoKto;
    jakoKto.grupy = std::vector<gid_t>{wspolna};
    jakoKto.gid = grupa;
    jakoKto.uid = kto;
    r = uruchomProgram(jako, katalog_, korzen_ / "out", korzen_ / "err", jakoKto);
    EXPECT_EQ(r.status, 0) << r.bledy;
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
        Dziecko zMaska;
        zMaska.umaska = 022;
        r = uruchom({}, zMaska);
        EXPECT_EQ(r.status, 0) << r.bledy;
        ASSERT_EQ(lstat(wynik().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, 0U);
        EXPECT_EQ(st.st_gid, 0U);
        EXPECT_EQ(st.st_mode & 07777, 0644U);
        EXPECT_EQ(czytajPlik(cel), "not to be touched");
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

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

// binpal.exe under Wine, traced with the paths of its descriptors: the new
// file is flushed, and then, once it has been moved, the folder.
TEST_F(E2e, WindowsFlushesTheNewFileAndThenTheFolder) {
    if (!windowsowy()) {
        GTEST_SKIP() << "E2eStrace.FlushesTheNewFileBeforeTheRenameAndTheDirectoryAfter is this "
                        "test on POSIX systems";
    }
    const auto strace = naSciezce("strace");
    if (strace.empty()) {
        GTEST_SKIP() << "no strace here";
    }
    zapiszPlik(dane_, zbuduj(losowe(5000, 34)).tekst);
    zapiszPlik(wynik(), "earlier");
    std::vector<std::string> argv = {
        strace.string(), "-f", "-y", "-o", slad().string(), "-e", "trace=fsync,fdatasync"};
    for (const auto& w : owijka()) {
        argv.push_back(w);
    }
    argv.push_back(binpal());
    const auto r = uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", wJezykuC({}));
    EXPECT_EQ(r.status, 0) << r.bledy;
    std::istringstream log(czytajPlik(slad()));
    std::vector<std::string> co;
    const auto katalog = "<" + katalogRzeczywisty() + ">";
    for (std::string l; std::getline(log, l);) {
        if (l.find(katalog) != std::string::npos) {
            co.emplace_back("the folder");
        } else if (l.find("/.wyniki4_2.txt.") != std::string::npos) {
            co.emplace_back("the new file");
        }
    }
    EXPECT_EQ(co, (std::vector<std::string>{"the new file", "the folder"}));
    EXPECT_NE(czytajPlik(wynik()), "earlier");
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
        int status;
        std::string komunikat; // a regular expression
        std::string wynik;
        bool zostaje;           // a temporary file is left, and named
        bool bezWyniku = false; // no earlier result: none is left either
    } przypadki[] = {
        {"the look at the result",
         {{"newfstatat", 1, ":error=EACCES"}},
         73,
         zle + "cannot replace: Permission denied\n",
         wczesniejszy,
         false},
        {"the look at the result, refused otherwise",
         {{"newfstatat", 1, ":error=EPERM"}},
         73,
         zle + "cannot replace: Operation not permitted\n",
         wczesniejszy,
         false},
        {"the directory's opening, short of memory",
         {{"openat", 1, ":error=ENOMEM"}},
         73,
         zle + "cannot create: Cannot allocate memory\n",
         wczesniejszy,
         false},
        {"the directory's opening",
         {{"openat", 1, ":error=EMFILE"}},
         73,
         zle + "cannot create: Too many open files\n",
         wczesniejszy,
         false},
        // Only a plain refusal keeps the result: a sandbox's or a read-only
        // file system's answer to the look decides nothing.
        {"a result that may not be written",
         {{"faccessat2", 1, ":error=EACCES"}},
         73,
         zle + "cannot replace: the file is not writable: Permission denied\n",
         wczesniejszy,
         false},
        {"a look that a sandbox refuses", {{"faccessat2", 1, ":error=EPERM"}}, 0, "", nowy, false},
        {"a look on a read-only file system",
         {{"faccessat2", 1, ":error=EROFS"}},
         0,
         "",
         nowy,
         false},
        // The window's second openat makes the new file: a directory that
        // takes none is named, any other reason is as it was.
        {"a directory that takes no new file",
         {{"openat", 2, ":error=EROFS"}},
         73,
         zle + "cannot create a file in " + wzorDoslowny(katalogRzeczywisty()) +
             ": Read-only file system\n",
         wczesniejszy,
         false},
        {"the new file, an I/O error",
         {{"openat", 2, ":error=EIO"}},
         73,
         zle + "cannot create: Input/output error\n",
         wczesniejszy,
         false},
        {"the new file, in a directory made immutable",
         {{"openat", 2, ":error=EPERM"}},
         73,
         zle + "cannot create a file in " + wzorDoslowny(katalogRzeczywisty()) +
             ": Operation not permitted\n",
         wczesniejszy,
         false},
        // The message's look for the directory finds no working directory:
        // the reason alone, no empty name.
        {"a read-only file system, and no working directory to name",
         {{"openat", 2, ":error=EROFS"}, {"getcwd", 1, ":error=ENOENT"}},
         73,
         zle + "cannot create: Read-only file system\n",
         wczesniejszy,
         false},
        {"no descriptor for the new file",
         {{"openat", 2, ":error=EMFILE"}},
         73,
         zle + "cannot create: Too many open files\n",
         wczesniejszy,
         false},
        {"a directory that may not be read", {{"openat", 1, ":error=EACCES"}}, 0, "", nowy, false},
        {"a write interrupted", {{"write", 1, ":error=EINTR"}}, 0, "", nowy, false},
        {"a write refused",
         {{"write", 1, ":error=EPERM"}},
         74,
         zle + "write error: Operation not permitted\n",
         wczesniejszy,
         false},
        {"a write that writes nothing",
         {{"write", 1, ":retval=0"}},
         74,
         zle + "write error: Input/output error\n",
         wczesniejszy,
         false},
        {"a write that writes nothing, with no earlier result",
         {{"write", 1, ":retval=0"}},
         74,
         zle + "write error: Input/output error\n",
         "",
         false,
         true},
        // errno still holds the refusal of the directory's open, which the
        // run goes past: the write's own failure is what is named.
        {"a write that writes nothing after a call that failed",
         {{"openat", 1, ":error=EACCES"}, {"write", 1, ":retval=0"}},
         74,
         zle + "write error: Input/output error\n",
         wczesniejszy,
         false},
        {"the permission bits",
         {{"fchmod", 1, ":error=EPERM"}},
         73,
         zle + "cannot set permissions: Operation not permitted\n",
         wczesniejszy,
         false},
        {"the permission bits, with no earlier result",
         {{"fchmod", 1, ":error=EPERM"}},
         73,
         zle + "cannot set permissions: Operation not permitted\n",
         "",
         false,
         true},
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
            opcje.insert(opcje.end(), {"-e", "inject=" + zestawRoli(nazwa) + jak +
                                                 ":when=" + std::to_string(s.ktore(nazwa, ktory))});
        }
        if (p.bezWyniku) {
            fs::remove(wynik());
        } else {
            zapiszPlik(wynik(), wczesniejszy);
        }
        const auto r = podStrace(opcje);
        EXPECT_EQ(r.status, p.status);
        EXPECT_TRUE(std::regex_match(r.bledy, std::regex(p.komunikat))) << r.bledy;
        if (p.bezWyniku) {
            EXPECT_FALSE(fs::exists(wynik()));
        } else {
            EXPECT_EQ(czytajPlik(wynik()), p.wynik);
        }
        const auto zostalo = obce();
        EXPECT_EQ(zostalo.size(), p.zostaje ? 1U : 0U);
        for (const auto& n : zostalo) {
            EXPECT_NE(r.bledy.find(n), std::string::npos) << n << " is left unnamed";
            fs::remove(katalog_ / n);
        }
    }
}

} // namespace
