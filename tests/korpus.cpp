// Replays every input of a fuzz corpus through the fuzz target's own check
// (fuzz/zlicz_fuzz.cpp), built without libFuzzer, so that every test run
// meets what the fuzzer once found. The check aborts on the first input that
// zlicz and its oracle disagree on, after this has named it.
//   korpus_test DIR

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar);

int main(int argc, char** argv) {
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: korpus_test DIR\n");
        return 2;
    }
    std::vector<std::filesystem::path> pliki;
    std::error_code ec;
    for (std::filesystem::directory_iterator i(argv[1], ec), koniec; !ec && i != koniec;
         i.increment(ec)) {
        pliki.push_back(i->path());
    }
    if (ec || pliki.empty()) {
        (void)std::fprintf(stderr, "korpus_test: no input in %s%s%s\n", argv[1], ec ? ": " : "",
                           ec ? ec.message().c_str() : "");
        return 1;
    }
    for (const auto& p : pliki) {
        (void)std::fprintf(stderr, "%s\n", p.filename().string().c_str());
        std::ifstream f(p, std::ios::binary);
        const std::string dane{std::istreambuf_iterator<char>(f), {}};
        if (!f.good() && !f.eof()) {
            (void)std::fprintf(stderr, "korpus_test: cannot read %s\n", p.string().c_str());
            return 1;
        }
        (void)LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dane.data()),
                                     dane.size());
    }
    std::printf("%zu passed, 0 failed\n", pliki.size());
    return 0;
}
