// Starting a program of the project's in a directory of its own, without a
// shell, and collecting what it did: the end-to-end tests' harness, shared by
// binpal's and generuj's. BINPAL_EMULATOR, when set, is the emulator that a
// cross build's programs run under (qemu-user), put in front of each.
//
// The test process has threads of its own, so between fork and exec the
// child may make only async-signal-safe calls: whatever a case asks of the
// child is data (Dziecko), prepared in the parent, environment included, and
// the child applies it with plain system calls alone.
#pragma once

#include "pliki.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#ifdef __linux__
#include <sys/personality.h>
#endif
#include <grp.h>

#include <gtest/gtest.h>

// POSIX leaves its declaration to the program.
extern char** environ;

struct Przebieg {
    int status = -1; // the exit status, 128 + the signal, or -1 if it had to be killed
    std::string wyjscie;
    std::string bledy;
    double sekundy = 0;
};

// What the child gets besides its arguments, applied in this order:
// descriptors, working directory, umask, limits, signals, personality,
// credentials last (after them nothing else could be changed).
struct Dziecko {
    // The environment: the parent's, or none with `bezSrodowiska`, then each
    // change in turn, a variable set to a value or, without one, unset.
    bool bezSrodowiska = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> zmienne;
    // Descriptors the parent has made (pipe ends), each put at a number:
    // {from, to} is dup2(from, to), after the standard ones are in place.
    std::vector<std::pair<int, int>> deskryptory;
    std::optional<mode_t> umaska;
    // Resource limits, soft and hard alike.
    std::vector<std::pair<int, rlim_t>> limity;
    std::vector<int> ignorowane; // signals set to SIG_IGN
    std::vector<int> wstrzymane; // signals blocked
    bool bezLosowania = false;   // the address space laid out alike every run
    // Credentials: supplementary groups, then group, then user.
    std::optional<std::vector<gid_t>> grupy;
    std::optional<gid_t> gid;
    std::optional<uid_t> uid;

    Dziecko& ustaw(const std::string& nazwa, const std::string& wartosc) {
        zmienne.emplace_back(nazwa, wartosc);
        return *this;
    }
    Dziecko& usun(const std::string& nazwa) {
        zmienne.emplace_back(nazwa, std::nullopt);
        return *this;
    }
};

// The child's environment, as `d` says, in the parent.
inline std::vector<std::string> srodowisko(const Dziecko& d) {
    std::vector<std::string> v;
    if (!d.bezSrodowiska) {
        for (char** e = environ; *e != nullptr; ++e) {
            v.emplace_back(*e);
        }
    }
    for (const auto& [nazwa, wartosc] : d.zmienne) {
        std::erase_if(v, [&n = nazwa](const std::string& z) {
            return z.size() > n.size() && z.compare(0, n.size(), n) == 0 && z[n.size()] == '=';
        });
        if (wartosc) {
            v.push_back(nazwa + "=" + *wartosc);
        }
    }
    return v;
}

// The child's side: nothing here allocates or takes a lock. Exits 125 if a
// step fails, 127 if the program cannot be run.
[[noreturn]] inline void wDziecku(const Dziecko& d, const char* katalog, const char* wyjscie,
                                  const char* bledy, char* const* argv, char* const* envp,
                                  const sigset_t& maska) {
    const int we = open("/dev/null", O_RDONLY);
    const int wy = open(wyjscie, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int bl = open(bledy, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (we < 0 || wy < 0 || bl < 0 || dup2(we, 0) < 0 || dup2(wy, 1) < 0 || dup2(bl, 2) < 0) {
        _exit(125);
    }
    close(we);
    close(wy);
    close(bl);
    for (const auto& [z, na] : d.deskryptory) {
        if (dup2(z, na) < 0) {
            _exit(125);
        }
    }
    if (chdir(katalog) != 0) {
        _exit(125);
    }
    if (d.umaska) {
        umask(*d.umaska);
    }
    for (const auto& [zasob, ile] : d.limity) {
        const rlimit l{ile, ile};
        if (setrlimit(zasob, &l) != 0) {
            _exit(125);
        }
    }
    // What the tests were started with is not the case's: a shell that
    // ignores HUP, INT and QUIT (nohup, a background job) or a parent that
    // blocks them would hand that on to binpal. Every disposition is the
    // default, and only what the case asks is ignored or blocked.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) {
        (void)sigaction(s, &dfl, nullptr);
    }
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    for (const int s : d.ignorowane) {
        sigaction(s, &ign, nullptr);
    }
    sigprocmask(SIG_SETMASK, &maska, nullptr);
#ifdef __linux__
    if (d.bezLosowania) {
        (void)personality(ADDR_NO_RANDOMIZE);
    }
#endif
    if ((d.grupy && setgroups(d.grupy->size(), d.grupy->data()) != 0) ||
        (d.gid && setgid(*d.gid) != 0) || (d.uid && setuid(*d.uid) != 0)) {
        _exit(125);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

// Starts `argv` in `katalog` with no standard input, its output and errors
// in the files named, set up as `d` says, and waits at most `limit` for it.
inline Przebieg uruchomProgram(std::vector<std::string> argv, const std::filesystem::path& katalog,
                               const std::filesystem::path& wyjscie,
                               const std::filesystem::path& bledy, const Dziecko& d = {},
                               std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    auto zmienne = srodowisko(d);
    std::vector<char*> envp;
    envp.reserve(zmienne.size() + 1);
    for (auto& z : zmienne) {
        envp.push_back(z.data());
    }
    envp.push_back(nullptr);
    // Only what the case blocks, whatever this process blocks.
    sigset_t maska;
    sigemptyset(&maska);
    for (const int s : d.wstrzymane) {
        sigaddset(&maska, s);
    }
    const std::string k = katalog.string();
    const std::string wy = wyjscie.string();
    const std::string bl = bledy.string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        wDziecku(d, k.c_str(), wy.c_str(), bl.c_str(), args.data(), envp.data(), maska);
    }
    Przebieg p;
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return p;
    }
    int stan = 0;
    while (waitpid(pid, &stan, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &stan, 0);
            ADD_FAILURE() << argv[0] << " still ran after " << limit.count() << " s; killed";
            stan = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    p.sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stan != -1) {
        p.status = WIFEXITED(stan) ? WEXITSTATUS(stan) : 128 + WTERMSIG(stan);
    }
    // A device (/dev/full, /dev/null) is not read back.
    p.wyjscie = std::filesystem::is_regular_file(wyjscie) ? czytajPlik(wyjscie) : "";
    p.bledy = czytajPlik(bledy);
    return p;
}

// The words of the environment variable `zmienna`, split on blanks.
inline std::vector<std::string> slowa(const char* zmienna) {
    std::vector<std::string> v;
    const char* w = std::getenv(zmienna);
    std::istringstream s(w != nullptr ? w : "");
    for (std::string slowo; s >> slowo;) {
        v.push_back(slowo);
    }
    return v;
}

// The emulator's words, or none.
inline std::vector<std::string> emulator() {
    return slowa("BINPAL_EMULATOR");
}
