// The floor: what any program of binpal's shape pays. The same two
// namespace-scope streams on the same paths, 5000 formatted reads, and one
// number written; no digit strings and no checks at all.

#include <fstream>

std::fstream dane;  // NOLINT(cert-err58-cpp)
std::fstream wynik; // NOLINT(cert-err58-cpp)

int main() {
    dane.open("../../rqo2021/Dane_PR2s/PR2s/dane.txt", std::ios::in);
    wynik.open("wyniki4_2.txt", std::ios::out);
    int liczba = 0;
    long long pom = 0;
    for (int i = 0; i < 5000; ++i) {
        dane >> liczba;
        pom += liczba;
    }
    wynik << pom;
    return 0;
}
