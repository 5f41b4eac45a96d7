// Runs the built binpal in a scratch tree laid out with its fixed relative
// data path. BINPAL_WRAPPER, when set, is put in front of the command (the
// memcheck variant of these tests runs them under valgrind that way).

#include "oracle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr const char* sciezkaDanych = "../../rqo2021/Dane_PR2s/PR2s/dane.txt";

std::string czytajPlik(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void zapiszPlik(const fs::path& p, const std::string& tresc) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << tresc;
    ASSERT_TRUE(f.good()) << p;
}

struct Przebieg {
    int kod = -1;
    std::string wyjscie;
    std::string bledy;
};

class E2e : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string wzor = (fs::temp_directory_path() / "binpal-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(wzor.data()), nullptr);
        korzen_ = wzor;
        katalog_ = korzen_ / "a" / "b";
        dane_ = katalog_ / sciezkaDanych;
        fs::create_directories(katalog_);
        fs::create_directories(dane_.parent_path());
    }

    void TearDown() override {
        std::error_code ec;
        fs::permissions(dane_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(korzen_, ec);
    }

    Przebieg uruchom(const std::string& argumenty = "") {
        const char* owijka = std::getenv("BINPAL_WRAPPER");
        const std::string polecenie =
            "cd '" + katalog_.string() + "' && " + (owijka != nullptr ? owijka + " "s : "") +
            "'" BINPAL_EXE "' " + argumenty + " >'" + (korzen_ / "out").string() + "' 2>'" +
            (korzen_ / "err").string() + "' </dev/null";
        const int status = std::system(polecenie.c_str());
        Przebieg p;
        p.kod = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        p.wyjscie = czytajPlik(korzen_ / "out");
        p.bledy = czytajPlik(korzen_ / "err");
        return p;
    }

    fs::path wynik() const {
        return katalog_ / "wyniki4_2.txt";
    }

    fs::path korzen_;
    fs::path katalog_;
    fs::path dane_;
};

// Numbers with white space of every kind between them, and their count.
struct Dane {
    std::string tekst;
    int suma = 0;
};

Dane zbuduj(const std::vector<long long>& liczby, std::size_t ileLiczonych = 5000) {
    static const char* const odstepy[] = {" ", "\n", "\t", "\r\n", "\v", "\f", "  \t\n"};
    Dane d;
    for (std::size_t i = 0; i < liczby.size(); ++i) {
        const long long v = liczby[i];
        // Signs and leading zeros on some of them; the value stays the same.
        std::string t = std::to_string(v < 0 ? -v : v);
        if (i % 11 == 3) {
            t = "00" + t;
        }
        t = (v < 0 ? "-" : (i % 7 == 2 ? "+" : "")) + t;
        d.tekst += t;
        d.tekst += odstepy[i % std::size(odstepy)];
        if (i < ileLiczonych) {
            d.suma += czyPrawiePalindromBitowo(v) ? 1 : 0;
        }
    }
    return d;
}

std::vector<long long> losowe(std::size_t ile, unsigned ziarno) {
    std::vector<long long> v;
    unsigned long long x = 0x9e3779b97f4a7c15ULL * (ziarno + 1);
    for (std::size_t i = 0; i < ile; ++i) {
        x ^= x << 13U;
        x ^= x >> 7U;
        x ^= x << 17U;
        // Every length of digit string, a few negatives and zeros.
        v.push_back(static_cast<int>(x >> (i % 33 == 32 ? 63 : i % 33)));
    }
    v[10] = 2147483647;
    v[11] = -2147483648LL;
    v[12] = 0;
    v[13] = 6;
    v[14] = 9;
    v[15] = 11;
    return v;
}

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
        EXPECT_EQ(r.kod, 0);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "");
        EXPECT_EQ(czytajPlik(wynik()), std::to_string(p.dane.suma));
    }
}

TEST_F(E2e, CreatesResultAndIgnoresArguments) {
    const auto d = zbuduj(losowe(5000, 6));
    zapiszPlik(dane_, d.tekst);
    const auto r = uruchom("--help -x extra");
    EXPECT_EQ(r.kod, 0) << r.bledy;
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
        {zamien(4000, "3.5"),
         "number 4000 (line " + std::to_string(linia(4000)) + R"(): not an integer: "3.5")"},
        {zamien(5000, "12abc"),
         "number 5000 (line " + std::to_string(linia(5000)) + R"(): not an integer: "12abc")"},
        {"\xef\xbb\xbf" + dobre, R"(number 1 (line 1): not an integer: "\xef\xbb\xbf)" +
                                     dobre.substr(0, dobre.find_first_of(" \n")) + "\""},
        {zamien(2, "7\0\0"s),
         "number 2 (line " + std::to_string(linia(2)) + R"(): not an integer: "7\x00\x00")"},
        {zamien(17, "2147483648"),
         "number 17 (line " + std::to_string(linia(17)) + R"(): out of range: "2147483648")"},
        {zamien(18, "-2147483649"),
         "number 18 (line " + std::to_string(linia(18)) + R"(): out of range: "-2147483649")"},
    };
    const std::string wczesniejszy = "1234\nearlier bytes \x01\xff";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        zapiszPlik(dane_, p.dane);
        zapiszPlik(wynik(), wczesniejszy);
        const auto r = uruchom();
        EXPECT_EQ(r.kod, 65);
        EXPECT_EQ(r.wyjscie, "");
        EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": " + p.blad + "\n");
        EXPECT_EQ(czytajPlik(wynik()), wczesniejszy);
    }
    // A failed run with no earlier result creates none.
    fs::remove(wynik());
    zapiszPlik(dane_, "1 2 3");
    EXPECT_EQ(uruchom().kod, 65);
    EXPECT_FALSE(fs::exists(wynik()));
}

TEST_F(E2e, ReportsADataFileThatCannotBeOpened) {
    zapiszPlik(wynik(), "kept");
    auto r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: No such file or directory\n");

    fs::create_directory(dane_);
    r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: Is a directory\n");
    EXPECT_EQ(czytajPlik(wynik()), "kept");
}

TEST_F(E2e, ReportsAnUnreadableDataFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    zapiszPlik(dane_, zbuduj(losowe(5000, 9)).tekst);
    fs::permissions(dane_, fs::perms::none);
    const auto r = uruchom();
    EXPECT_EQ(r.kod, 66);
    EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": cannot open: Permission denied\n");
    EXPECT_FALSE(fs::exists(wynik()));
}

TEST_F(E2e, ReportsAResultThatCannotBeWritten) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 10)).tekst);

    fs::create_directory(wynik());
    auto r = uruchom();
    EXPECT_EQ(r.kod, 73);
    EXPECT_EQ(r.wyjscie, "");
    EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: cannot create: Is a directory\n");
    fs::remove(wynik());

    // The count fits in the stream's buffer, so a full disk shows only when
    // it is flushed at close.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", wynik());
        r = uruchom();
        EXPECT_EQ(r.kod, 74);
        EXPECT_EQ(r.bledy, "binpal: wyniki4_2.txt: write error: No space left on device\n");
    }
}

TEST(Sample, GeneratorReproducesTheShippedData) {
    const fs::path probka = fs::path(BINPAL_SOURCE_DIR) / "sample/rqo2021/Dane_PR2s/PR2s/dane.txt";
    const fs::path kopia =
        fs::temp_directory_path() / ("binpal-sample-" + std::to_string(getpid()));
    const std::string polecenie = "'" GENERUJ_EXE "' 2021 5000 >'" + kopia.string() + "'";
    ASSERT_EQ(std::system(polecenie.c_str()), 0);
    const auto nowe = czytajPlik(kopia);
    fs::remove(kopia);
    EXPECT_EQ(nowe, czytajPlik(probka));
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
    EXPECT_EQ(r.kod, 0) << r.bledy;
    EXPECT_EQ(czytajPlik(wynik()), std::to_string(oczekiwana));
}

} // namespace
