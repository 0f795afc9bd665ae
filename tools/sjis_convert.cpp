// Converts a UTF-8 data file to Shift JIS (CP932), byte for byte otherwise.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/atomic_file.h"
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
    // Written as a whole: a build that fails half way must not leave a cut-off data file that the
    // next build takes for finished.
    if (const auto written = platform::writeFileAtomically(argv[2], *sjis); !written) {
        std::cerr << argv[2] << ": cannot write: " << platform::describeFailure(written, "unknown error")
                  << "\n";
        return 1;
    }
    return 0;
}
