// Micro-benchmarks of the digit-string routines and of the read-and-tally
// routine, for finding where the time of a run goes.

#include "losowanie.h"
#include "palindrom.h"
#include "sciezki.h"
#include "wyswietlASCII.h"
#include "zlicz.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Numbers of the data generator's mix, the same on every run.
std::vector<int> liczby(std::size_t ile) {
    // The same numbers on every run, on purpose.
    std::mt19937 los(5); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    std::vector<int> v(ile);
    std::generate(v.begin(), v.end(), [&los] { return static_cast<int>(nastepna(los)); });
    return v;
}

void bmNaBin(benchmark::State& stan) {
    const auto v = liczby(1024);
    std::size_t i = 0;
    for (auto _ : stan) {
        benchmark::DoNotOptimize(naBin(v[i++ % v.size()]));
    }
}
BENCHMARK(bmNaBin);

void bmCzyPalindrom(benchmark::State& stan) {
    const std::string a = naBin(0x5555aaaa);
    for (auto _ : stan) {
        benchmark::DoNotOptimize(czyPalindrom(a));
    }
}
BENCHMARK(bmCzyPalindrom);

void bmCzyPrawiePalindrom(benchmark::State& stan) {
    const std::string a = naBin(0x5555aaa0);
    for (auto _ : stan) {
        benchmark::DoNotOptimize(czyPrawiePalindrom(a));
    }
}
BENCHMARK(bmCzyPrawiePalindrom);

// The three calls that the tally makes for one number, fresh strings each.
void bmJednaLiczba(benchmark::State& stan) {
    const auto v = liczby(1024);
    std::size_t i = 0;
    for (auto _ : stan) {
        const int liczba = v[i++ % v.size()];
        benchmark::DoNotOptimize(czyPalindrom(naBin(liczba)));
        benchmark::DoNotOptimize(czyPrawiePalindrom(naBin(liczba)) && !czyPalindrom(naBin(liczba)));
    }
}
BENCHMARK(bmJednaLiczba);

// Discards what is written, so the table's cost is the formatting alone.
class Zlew : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        return traits_type::not_eof(c);
    }
};

void bmWyswietlASCII(benchmark::State& stan) {
    Zlew zlew;
    auto* stary = std::cout.rdbuf(&zlew);
    for (auto _ : stan) {
        wyswietlASCII();
    }
    std::cout.rdbuf(stary);
}
BENCHMARK(bmWyswietlASCII);

void bmZlicz(benchmark::State& stan) {
    std::string dane;
    for (const int v : liczby(ileLiczb)) {
        dane += std::to_string(v);
        dane += '\n';
    }
    for (auto _ : stan) {
        std::istringstream we(dane);
        benchmark::DoNotOptimize(zlicz(we, ileLiczb).suma);
    }
    stan.SetBytesProcessed(stan.iterations() * static_cast<std::int64_t>(dane.size()));
}
BENCHMARK(bmZlicz);

} // namespace

BENCHMARK_MAIN();
