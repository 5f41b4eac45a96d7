// The eight-digits-at-once helpers against a plain loop: every byte value at
// every place of the word, among digits of every kind.

#include "osiem.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Osiem, CountsAndReadsTheLeadingDigitsOfEveryWord) {
    for (const std::string tlo : {"98765432", "01234567", "00000000", "99999999"}) {
        for (unsigned gdzie = 0; gdzie < 8; ++gdzie) {
            for (unsigned bajt = 0; bajt < 256; ++bajt) {
                std::string s = tlo;
                s[gdzie] = static_cast<char>(bajt);
                unsigned n = 0;
                std::uint64_t v = 0;
                for (; n < 8 && s[n] >= '0' && s[n] <= '9'; ++n) {
                    v = v * 10 + static_cast<unsigned>(s[n] - '0');
                }
                const auto w = osiem(s.data());
                ASSERT_EQ(cyfrNaPoczatku(w), n) << tlo << ", byte " << bajt << " at " << gdzie;
                ASSERT_EQ(wartoscCyfr(w, n), v) << tlo << ", byte " << bajt << " at " << gdzie;
            }
        }
    }
}

// The first byte in memory is the lowest of the word, on either byte order.
TEST(Osiem, TakesTheFirstByteAsTheLowest) {
    EXPECT_EQ(osiem("\x01\x02\x03\x04\x05\x06\x07\x08"), 0x0807060504030201U);
}

} // namespace
