#include "wyswietlASCII.h"

#include <iostream>

void wyswietlASCII() {
    for (int i = 0; i < 256; ++i) {
        // Codes 128 to 255 go out as the raw bytes of that value.
        const auto ascii = static_cast<char>(i);
        std::cout << i << ".\t" << ascii << std::endl;
    }
}
