// End-to-end: the data file. What binpal reads, what it refuses and how it
// says so, how it waits on a slow or endless source, and what it needs to run.

#include "przebieg.h"

#include <fcntl.h>
#include <functional>
#include <map>
#include <regex>
#include <thread>

using namespace std::string_literals;

namespace {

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
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "");
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(p.dane.suma));
    }
}

TEST_F(E2e, CreatesResultAndIgnoresArguments) {
    const auto d = zbuduj(losowe(5000, 6));
    zapiszPlik(dane_, d.tekst);
    const auto r = uruchom({"--help", "-x", "extra"});
    EXPECT_EQ(r.status, 0) << r.bledy;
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
        {zamien(1, "138,"), R"(number 1 (line 1): not an integer: "138,"; separate numbers with )"
                            "blanks or line ends"},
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
         "number 17 (line " + std::to_string(linia(17)) +
             R"(): out of range: "2147483648" (integers from -2147483648 to 2147483647))"},
        {zamien(18, "-2147483649"),
         "number 18 (line " + std::to_string(linia(18)) +
             R"(): out of range: "-2147483649" (integers from -2147483648 to 2147483647))"},
    };
    const std::string wczesniejszy = "1234\nearlier bytes \x01\xff";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        zapiszPlik(dane_, p.dane);
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = uruchom();
        EXPECT_EQ(r.status, 65);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": " + p.blad + "\n");
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
    }
    // A failed run with no earlier result creates none.
    fs::remove(wynik());
    zapiszPlik(dane_, "1 2 3");
    EXPECT_EQ(uruchom().status, 65);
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
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.bledy,
              "binpal: " + plikDanych() + ": " +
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
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": number 2 (line " +
                           (windowsowy() ? "2" : "3") + R"(): not an integer: "x")" + "\n");
}

// The message names the place binpal looked in, as an absolute path: the
// fixed one is relative to a working directory the user may not have meant.
// Windows' own text for the reason, in the harness's language, and its own
// form of the path.
TEST_F(E2e, ReportsADataFileThatCannotBeOpened) {
    zapiszPlik(wynik(), "kept");
    const auto oczekiwany = [&](const std::string& powod, const std::string& rada = "") {
        return "binpal: " + plikDanych() + ": cannot open: " + powod + " (looked for " + szukany() +
               ")" + rada + "\n";
    };
    auto r = uruchom();
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.wyjscie, "");
    if (windowsowy()) {
        EXPECT_TRUE(std::regex_match(
            r.bledy, std::regex(R"(binpal: \.\.\\\.\.\\rqo2021\\Dane_PR2s\\PR2s\\dane\.txt: )"
                                "cannot open: File not found \\(looked for [A-Z]:.*"
                                "rqo2021.Dane_PR2s.PR2s.dane\\.txt\\)" +
                                std::string(doStartu) + "\n")))
            << r.bledy;
    } else {
        EXPECT_EQ(r.bledy, oczekiwany("No such file or directory", doStartu));
    }

    // Nothing of the path there: it stands as written, made absolute.
    fs::remove_all(korzen_ / "rqo2021");
    r = uruchom();
    EXPECT_EQ(r.status, 66);
    if (!windowsowy()) {
        EXPECT_EQ(r.bledy, oczekiwany("No such file or directory", doStartu));
    }
    fs::create_directories(dane_.parent_path());

    fs::create_directory(dane_);
    r = uruchom();
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.wyjscie, "");
    if (!windowsowy()) {
        EXPECT_EQ(r.bledy, oczekiwany("Is a directory"));
    }
    EXPECT_TRUE(r.bledy.starts_with("binpal: " + plikDanych() +
                                    ": cannot open: Is a directory (looked for "))
        << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), "kept");
}

// Wherever the search for the data stopped, the message says where binpal
// looked: the part that resolves resolved, the rest as written; and a name
// that is a link to nothing is said to be one.
TEST_F(E2e, SaysWhereItLookedWhereverTheSearchStopped) {
    TYLKO_POSIX("symbolic links of this kind");
    const auto pr2s = dane_.parent_path();
    const auto gora = korzen_ / "rqo2021";
    const struct {
        const char* co;
        std::function<void()> uloz;
        std::string powod;
        std::string rada;
        // What stands for rqo2021 where binpal looked, resolved.
        std::string zamiast;
    } przypadki[] = {
        {"a missing middle directory", [&] { fs::remove_all(pr2s); }, "No such file or directory",
         doStartu, "rqo2021"},
        {"a link loop at the data's name", [&] { fs::create_symlink("dane.txt", dane_); },
         "Too many levels of symbolic links", "", "rqo2021"},
        {"a dangling link at the data's name",
         [&] { fs::create_symlink("../elsewhere/gone.txt", dane_); },
         "dangling symbolic link to ../elsewhere/gone.txt", "", "rqo2021"},
        {"a link to nothing whose name is hostile",
         [&] { fs::create_symlink("gone\x1b[2J\n", dane_); },
         "dangling symbolic link to gone\\x1b[2J\\x0a", "", "rqo2021"},
        {"a file where a directory should be",
         [&] {
             fs::remove_all(pr2s);
             zapiszPlik(pr2s, "1 2 3");
         },
         "Not a directory", "", "rqo2021"},
        {"a dangling link further down",
         [&] {
             fs::remove_all(pr2s);
             fs::create_symlink("../../gone", pr2s);
         },
         "dangling symbolic link to ../../gone", "", "rqo2021"},
        {"a dangling link among the data's directories",
         [&] {
             fs::remove_all(gora);
             fs::create_symlink("nowhere", gora);
         },
         "dangling symbolic link to nowhere", "", "rqo2021"},
        {"a link among the data's directories to a folder without the data",
         [&] {
             fs::remove_all(gora);
             fs::create_directory(korzen_ / "inny");
             fs::create_symlink("inny", gora);
         },
         "No such file or directory", doStartu, "inny"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        if (fs::is_symlink(gora)) {
            fs::remove(gora);
        }
        fs::remove_all(pr2s);
        fs::create_directories(pr2s);
        p.uloz();
        const auto r = uruchom();
        EXPECT_EQ(r.status, 66);
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": cannot open: " + p.powod +
                               " (looked for " + (fs::canonical(korzen_) / p.zamiast).string() +
                               "/Dane_PR2s/PR2s/dane.txt)" + p.rada + "\n");
    }
}

// A working directory whose name would steer the terminal, or forge a line
// of its own: the message stays one line, with the name's letters intact.
// Windows names hold no C0 control, but DEL and U+0085 (NEL, a C1 control)
// they may; there the backslash is the separator and stays as it is.
TEST_F(E2e, ShowsAHostileWorkingDirectorySafely) {
    const std::string nazwa =
        windowsowy() ? "zażółć\x7f\xc2\x85 x" : "zażółć\x1b]0;x\x07\nbinpal: forged\xff\\x1b\x7f";
    const std::string widok = windowsowy() ? "zażółć\\x7f\\xc2\\x85 x"
                                           : "zażółć\\x1b]0;x\\x07\\x0abinpal: "
                                             "forged\\xff\\\\x1b\\x7f";
    katalog_ = korzen_ / nazwa / "a" / "b";
    dane_ = katalog_ / sciezkaDanych;
    fs::create_directories(katalog_);
    // Wine takes a file name's characters from the locale: a UTF-8 one.
    const auto r = uruchom({}, windowsowy() ? Dziecko().ustaw("LC_ALL", "C.UTF-8") : Dziecko());
    EXPECT_EQ(r.status, 66);
    if (windowsowy()) {
        const auto k = r.bledy.find(" (looked for ");
        ASSERT_NE(k, std::string::npos) << r.bledy;
        EXPECT_TRUE(r.bledy.ends_with("\\" + widok + "\\rqo2021\\Dane_PR2s\\PR2s\\dane.txt)" +
                                      doStartu + "\n"))
            << r.bledy;
    } else {
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() +
                               ": cannot open: No such file or directory (looked for " +
                               fs::canonical(korzen_).string() + "/" + widok +
                               "/rqo2021/Dane_PR2s/PR2s/dane.txt)" + doStartu + "\n");
    }
    EXPECT_EQ(std::count(r.bledy.begin(), r.bledy.end(), '\n'), 1) << r.bledy;
}

// Started in a directory that was then removed: no working directory to
// name, so the message ends after the reason, with no empty path.
TEST_F(E2e, ARemovedWorkingDirectoryGivesTheShortForm) {
    TYLKO_POSIX("way to remove the working directory of a running program");
    SAM_BINPAL("a shell that removes its directory");
    auto argv = owijka();
    argv.insert(argv.begin(), {"/bin/sh", "-c", R"sh(rmdir "$(pwd)" && exec "$@")sh", "sh"});
    argv.push_back(binpal());
    const auto r = uruchomProgram(argv, katalog_, korzen_ / "out", korzen_ / "err", wJezykuC({}));
    EXPECT_EQ(r.status, 66);
    const auto oczekiwany =
        "binpal: " + plikDanych() + ": cannot open: No such file or directory\n";
    // A wrapper that is a shell script (Debian's valgrind) starts a shell of
    // its own, which says that it has no directory before binpal speaks.
    if (owijka().empty()) {
        EXPECT_EQ(r.bledy, oczekiwany);
    } else {
        EXPECT_TRUE(r.bledy.ends_with("\n" + oczekiwany) || r.bledy == oczekiwany) << r.bledy;
    }
}

TEST_F(E2eBezRoota, ReportsAnUnreadableDataFile) {
    TYLKO_POSIX("permission bits");
    const auto przodek = dane_.parent_path().parent_path();
    const struct {
        const char* co;
        bool katalog; // a directory at the data's name, not the data
        fs::path czego;
        fs::perms tryb;
        std::string powod;
    } przypadki[] = {
        {"a data file that may not be read", false, dane_, fs::perms::none, "Permission denied"},
        // The path is still named, as far as it resolves and as written
        // past that.
        {"an ancestor that may not be searched", false, przodek,
         fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
        // Named for what it is, not for the refusal.
        {"a directory at the data's name that may not be read", true, dane_,
         fs::perms::owner_write | fs::perms::owner_exec, "Is a directory"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        fs::remove(dane_);
        if (p.katalog) {
            fs::create_directory(dane_);
        } else {
            zapiszPlik(dane_, zbuduj(losowe(5000, 9)).tekst);
        }
        fs::permissions(p.czego, p.tryb);
        const auto r = uruchom();
        fs::permissions(p.czego, fs::perms::owner_all);
        EXPECT_EQ(r.status, 66);
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": cannot open: " + p.powod +
                               " (looked for " + szukany() + ")\n");
        EXPECT_FALSE(fs::exists(wynik()));
    }
}

// Bad data with standard error a pipe that nobody reads: the message is
// lost, but the run still ends with its status, never by SIGPIPE.
TEST_F(E2e, ReportsBadDataByStatusWhenNobodyReadsTheMessage) {
    TYLKO_POSIX("SIGPIPE");
    zapiszPlik(dane_, "1 2 x");
    int rura[2];
    ASSERT_EQ(pipe(rura), 0);
    close(rura[0]);
    Dziecko d;
    d.deskryptory.emplace_back(rura[1], 2);
    const auto r = uruchom({}, d);
    close(rura[1]);
    EXPECT_EQ(r.status, 65);
    EXPECT_FALSE(fs::exists(wynik()));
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
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": read error: No space left on device\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
}

// The system short of memory to open the data: out of memory, as anywhere
// else, not a file that cannot be opened.
TEST_F(E2eStrace, RunningOutOfMemoryToOpenTheDataIsOutOfMemory) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 28)).tekst);
    const std::string wczesniejszy = "earlier";
    const auto s = sledz(wczesniejszy);
    const auto k = s.zTekstem(0, "dane.txt\"");
    ASSERT_LT(k, s.wywolania.size()) << "no open of the data in the trace";
    zapiszPlik(wynik(), wczesniejszy);
    const auto r = podStrace(wstrzyknij(s, k, ":error=ENOMEM"));
    EXPECT_EQ(r.status, 71);
    EXPECT_EQ(r.bledy, "binpal: out of memory\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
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
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": number 1 (line 1): not an integer: \"" +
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
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": number 18 (line 18): not an integer: \"99" +
                           ab + "\"...\n");
    EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
}

// A pipe held open after a token that is refused within what came: the
// answer comes at once, with no wait for more.
TEST_F(E2e, AnswersAtOnceFromAPipeHeldOpen) {
    TYLKO_POSIX("FIFOs");
    const struct {
        std::string dane;
        std::string blad;
    } przypadki[] = {
        {"1 " + std::string(33, 'x'),
         "number 2 (line 1): not an integer: \"" + std::string(32, 'x') + "\"..."},
        // A short token and a line end, fewer bytes than a mark could need.
        {"x\n", "number 1 (line 1): not an integer: \"x\""},
        // Past the range beyond the shown head: no byte after it is needed.
        {std::string(40, '0') + "2147483648",
         "number 1 (line 1): out of range: \"" + std::string(32, '0') +
             "\"... (integers from -2147483648 to 2147483647)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        std::error_code ec;
        fs::remove(dane_, ec);
        ASSERT_EQ(mkfifo(dane_.c_str(), 0600), 0);
        const pid_t t = pisarz(dane_, p.dane, "");
        const auto r = uruchom({}, {}, true, std::chrono::seconds(30));
        zakoncz(t);
        EXPECT_EQ(r.status, 65);
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": " + p.blad + "\n");
        EXPECT_LT(r.sekundy, 10);
    }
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
    EXPECT_EQ(r.status, 0) << r.bledy;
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
        Dziecko zLimitem;
        zLimitem.limity.emplace_back(RLIMIT_DATA, kib * 1024);
        const auto r = uruchom({}, zLimitem, false);
        ++kody[r.status];
        if (r.status == 0) {
            EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        } else if (r.status == 71) {
            EXPECT_EQ(r.bledy, "binpal: out of memory\n");
            EXPECT_FALSE(fs::exists(wynik()));
        } else {
            EXPECT_EQ(r.status, 127) << r.bledy;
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
    Dziecko male;
    male.bezSrodowiska = true;
    male.ustaw("PATH", "/usr/bin:/bin");
    male.bezLosowania = true;
    male.limity.emplace_back(RLIMIT_STACK, 16384);
    const auto r = uruchom({}, male, false);
    EXPECT_EQ(r.status, 0) << r.bledy;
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
    EXPECT_EQ(r.status, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(oczekiwana));
}

} // namespace
