// End-to-end: signals. What a signal or a Ctrl-C during a run leaves.

#include "przebieg.h"

using namespace std::string_literals;

namespace {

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
            Dziecko bezZrzutu;
            bezZrzutu.limity.emplace_back(RLIMIT_CORE, 0);
            const auto r =
                podStrace(wstrzyknij(s, k, ":signal=" + std::to_string(sygnal)), bezZrzutu);
            EXPECT_EQ(r.status, kod) << r.bledy;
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
    Dziecko zastane[2];
    zastane[0].ignorowane.push_back(SIGHUP);
    zastane[1].wstrzymane.push_back(SIGHUP);
    for (const auto& przed : zastane) {
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = podStrace({"-e", "inject=rename:signal=SIGHUP:when=1"}, przed);
        EXPECT_EQ(r.status, 0) << r.bledy;
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(d.suma));
        EXPECT_EQ(obce(), std::vector<std::string>{});
    }
}

// A signal that reports a fault is never held back: sent while the new file
// is flushed, it ends the run there and then, by that signal. The earlier
// result stays, and the temporary file is left, as the manual says.
TEST_F(E2eStrace, AFaultSignalDuringTheWriteEndsTheRunAtOnce) {
    const auto d = zbuduj(losowe(5000, 29));
    zapiszPlik(dane_, d.tekst);
    const std::string wczesniejszy = "an earlier result";
    const auto s = sledz(wczesniejszy);
    const auto utrwalenie = s.wOknie("fsync", 1);
    std::vector<int> sygnaly = {SIGILL, SIGTRAP, SIGSYS};
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer takes these three itself, to report them.
    sygnaly.insert(sygnaly.end(), {SIGSEGV, SIGBUS, SIGFPE});
#endif
    for (const int sygnal : sygnaly) {
        SCOPED_TRACE("signal "s + strsignal(sygnal));
        zapiszPlik(wynik(), wczesniejszy);
        Dziecko bezZrzutu;
        bezZrzutu.limity.emplace_back(RLIMIT_CORE, 0);
        const auto r =
            podStrace(wstrzyknij(s, utrwalenie, ":signal=" + std::to_string(sygnal)), bezZrzutu);
        EXPECT_EQ(r.status, 128 + sygnal) << r.bledy;
        EXPECT_EQ(r.bledy, "");
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
        const auto zostaly = obce();
        ASSERT_EQ(zostaly.size(), 1U);
        EXPECT_TRUE(zostaly[0].starts_with(".wyniki4_2.txt.")) << zostaly[0];
        fs::remove(katalog_ / zostaly[0]);
    }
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
    Dziecko zKlawiatury;
    zKlawiatury.deskryptory.emplace_back(klawiatura[0], 0);
    const auto r = wTerminalu(script, zKlawiatury);
    koniec = true;
    // A run that never opened the data (a shell that could not start
    // binpal) leaves the writer waiting in its open: this one lets it go, so
    // that the test fails instead of hanging.
    const int zwolnij = open(dane_.c_str(), O_RDONLY | O_NONBLOCK);
    pisarz.join();
    close(zwolnij);
    close(klawiatura[0]);
    close(klawiatura[1]);
    EXPECT_EQ(r.status, windowsowy() ? 0x3a : 128 + SIGINT) << r.wyjscie << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), "kept");
    EXPECT_EQ(obce(), std::vector<std::string>{});
}

} // namespace
