// The data generator, run as a program: what it writes and how it fails.

#include "pliki.h"
#include "uruchom.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs generuj in a scratch directory; its output and errors come back.
// `wyjscie` names another file for its output; `d` sets up the child.
Przebieg generuj(const std::vector<std::string>& argumenty, const fs::path& wyjscie = {},
                 const Dziecko& d = {}) {
    std::string wzor = (fs::temp_directory_path() / "binpal-gen-XXXXXX").string();
    if (mkdtemp(wzor.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        return {};
    }
    const fs::path katalog = wzor;
    auto argv = emulator();
    argv.push_back(GENERUJ_EXE);
    argv.insert(argv.end(), argumenty.begin(), argumenty.end());
    auto p = uruchomProgram(argv, katalog, wyjscie.empty() ? katalog / "out" : wyjscie,
                            katalog / "err", d);
    fs::remove_all(katalog);
    return p;
}

// A full device and a reader that has gone, for output that fits in stdio's
// buffer and for output that does not.
TEST(Sample, GeneratorReportsAFailedWrite) {
    for (const char* ile : {"3", "200000"}) {
        SCOPED_TRACE(std::string(ile) + " numbers");
        auto r = generuj({"1", ile}, "/dev/full");
        EXPECT_EQ(r.status, 74);
        EXPECT_EQ(r.bledy, "generuj: write error: No space left on device\n");

        int rura[2];
        ASSERT_EQ(pipe(rura), 0);
        close(rura[0]);
        Dziecko d;
        d.deskryptory.emplace_back(rura[1], 1);
        r = generuj({"1", ile}, "/dev/null", d);
        close(rura[1]);
        EXPECT_EQ(r.status, 74);
        EXPECT_EQ(r.bledy, "generuj: write error: Broken pipe\n");
    }
}

TEST(Sample, GeneratorReproducesTheShippedData) {
    const fs::path probka = fs::path(BINPAL_SOURCE_DIR) / "sample/rqo2021/Dane_PR2s/PR2s/dane.txt";
    const auto p = generuj({"2021", "5000"});
    EXPECT_EQ(p.status, 0) << p.bledy;
    EXPECT_EQ(p.wyjscie, czytajPlik(probka));
}

TEST(Sample, GeneratorRefusesArgumentsThatAreNotWholeNumbers) {
    const std::vector<std::string> przypadki[] = {
        {},          {"1"},     {"1", "2", "3"},     {"12abc", "5"}, {"1", "12abc"}, {"-1", "5"},
        {"1", "+5"}, {"1", ""}, {"1", "4294967296"}, {"0x10", "5"},  {"1", " 5"},
    };
    for (const auto& p : przypadki) {
        std::string opis;
        for (const auto& a : p) {
            opis += "'" + a + "' ";
        }
        const auto r = generuj(p);
        EXPECT_EQ(r.status, 64) << opis;
        EXPECT_EQ(r.wyjscie, "") << opis;
        EXPECT_EQ(r.bledy, "usage: generuj SEED COUNT\n") << opis;
    }
    EXPECT_EQ(generuj({"7", "3"}).status, 0);
}

} // namespace
