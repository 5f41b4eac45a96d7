// A stream buffer for the tests and the fuzzer that hands out its text `n`
// bytes per refill, as a pipe may deliver it, so that the reader meets a
// refill at every place of a token, a line end or the first bytes. One that
// fails after its text throws from the refill, as libstdc++'s file buffer
// does on a failed read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>
#include <utility>

class Porcje : public std::streambuf {
  public:
    // `n` of 0 hands out the whole text at once.
    Porcje(std::string tekst, std::size_t n, bool zawodzi = false)
        : tekst_(std::move(tekst)), porcja_(n == 0 ? tekst_.size() : n), zawodzi_(zawodzi) {
        setg(tekst_.data(), tekst_.data(), tekst_.data());
    }

    // How many refills were asked for.
    [[nodiscard]] std::size_t refille() const {
        return refille_;
    }

  protected:
    int_type underflow() override {
        ++refille_;
        const auto od = static_cast<std::size_t>(egptr() - tekst_.data());
        if (od == tekst_.size()) {
            if (zawodzi_) {
                throw std::ios_base::failure("device failed");
            }
            return traits_type::eof();
        }
        const auto ile = std::min(porcja_, tekst_.size() - od);
        setg(tekst_.data(), tekst_.data() + od, tekst_.data() + od + ile);
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string tekst_;
    std::size_t porcja_;
    bool zawodzi_;
    std::size_t refille_ = 0;
};
