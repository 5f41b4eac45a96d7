// Runs a program with SIGHUP, SIGINT and SIGQUIT blocked, which a shell's
// `trap` cannot do: CI starts the test programs so, to show that what the
// tests were started with never reaches binpal.
//   zablokuj PROGRAM [ARG...]

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        (void)std::fprintf(stderr, "usage: zablokuj PROGRAM [ARG...]\n");
        return 2;
    }
    sigset_t s;
    sigemptyset(&s);
    for (const int n : {SIGHUP, SIGINT, SIGQUIT}) {
        sigaddset(&s, n);
    }
    if (sigprocmask(SIG_BLOCK, &s, nullptr) != 0) {
        std::perror("zablokuj: sigprocmask");
        return 125;
    }
    execvp(argv[1], argv + 1);
    (void)std::fprintf(stderr, "zablokuj: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
