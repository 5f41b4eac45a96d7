// binpal: counts the numbers of the data file whose binary digit string is an
// almost-palindrome, and writes that count to the result file.

#include "tally.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

// The two streams live for the whole run; a default construction that throws
// is an out-of-memory start-up, which no handler here could mend.
std::fstream dane;  // NOLINT(cert-err58-cpp)
std::fstream wynik; // NOLINT(cert-err58-cpp)

namespace {

constexpr const char* sciezkaDanych = "../../rqo2021/Dane_PR2s/PR2s/dane.txt";
constexpr const char* sciezkaWyniku = "wyniki4_2.txt";
constexpr int ileLiczb = 5000;

int zglos(const char* plik, const std::string& co, int kod) {
    // One write, so that the line never interleaves with another process's.
    std::cerr << "binpal: " + std::string(plik) + ": " + co + "\n";
    return kod;
}

} // namespace

int main() {
    errno = 0;
    dane.open(sciezkaDanych, std::ios::in);
    if (!dane.is_open()) {
        return zglos(sciezkaDanych, "cannot open: " + opisBledu(errno), kodBrakDanych);
    }
    // A directory opens for reading here and only fails on the first read.
    std::error_code ec;
    if (std::filesystem::is_directory(sciezkaDanych, ec)) {
        return zglos(sciezkaDanych, "cannot open: " + opisBledu(EISDIR), kodBrakDanych);
    }

    int suma = 0;
    std::string blad;
    if (const int kod = zlicz(dane, ileLiczb, suma, blad); kod != 0) {
        return zglos(sciezkaDanych, blad, kod);
    }

    // Opened only now, so that a failed run leaves an earlier result intact.
    errno = 0;
    wynik.open(sciezkaWyniku, std::ios::out);
    if (!wynik.is_open()) {
        return zglos(sciezkaWyniku, "cannot create: " + opisBledu(errno), kodNieUtworzono);
    }
    wynik << suma;
    errno = 0;
    // Closing flushes: a full disk shows up only here.
    wynik.close();
    if (wynik.fail()) {
        return zglos(sciezkaWyniku, "write error: " + opisBledu(errno != 0 ? errno : EIO),
                     kodBladWeWy);
    }
    return 0;
}
