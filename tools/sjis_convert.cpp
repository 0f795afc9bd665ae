// Converts a UTF-8 data file to Shift JIS (CP932), byte for byte otherwise.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/sjis.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ravik-sjis-convert INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    const std::string utf8((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    const auto sjis = platform::utf8ToSjis(utf8);
    if (!sjis) {
        std::cerr << argv[1] << ": not UTF-8, or a character has no Shift JIS form\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << *sjis;
    return output ? 0 : 1;
}
