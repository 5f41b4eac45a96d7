// Whole files read and written byte for byte, for the tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

inline std::string czytajPlik(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void zapiszPlik(const std::filesystem::path& p, const std::string& tresc) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << tresc;
    ASSERT_TRUE(f.good()) << p;
}
