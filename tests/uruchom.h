// Starting a program of the project's in a directory of its own, without a
// shell, and collecting what it did: the end-to-end tests' harness, shared by
// binpal's and generuj's. BINPAL_EMULATOR, when set, is the emulator that a
// cross build's programs run under (qemu-user), put in front of each.
#pragma once

#include "pliki.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

struct Przebieg {
    int kod = -1; // the exit status, 128 + the signal, or -1 if it had to be killed
    std::string wyjscie;
    std::string bledy;
    double sekundy = 0;
};

// Starts `argv` in `katalog` with no standard input and its output and errors
// in the files named, runs `wDziecku` in the child just before the exec, and
// waits at most `limit` for it.
inline Przebieg uruchomProgram(std::vector<std::string> argv, const std::filesystem::path& katalog,
                               const std::filesystem::path& wyjscie,
                               const std::filesystem::path& bledy,
                               const std::function<void()>& wDziecku = {},
                               std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int we = open("/dev/null", O_RDONLY);
        const int wy = open(wyjscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int bl = open(bledy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (we < 0 || wy < 0 || bl < 0 || dup2(we, 0) < 0 || dup2(wy, 1) < 0 || dup2(bl, 2) < 0 ||
            chdir(katalog.c_str()) != 0) {
            _exit(125);
        }
        close(we);
        close(wy);
        close(bl);
        if (wDziecku) {
            wDziecku();
        }
        execv(args[0], args.data());
        _exit(127);
    }
    Przebieg p;
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return p;
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << argv[0] << " still ran after " << limit.count() << " s; killed";
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    p.sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != -1) {
        p.kod = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
