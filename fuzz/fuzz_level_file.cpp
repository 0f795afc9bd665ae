// The level file of any bytes: reading it gives what strtol (base 0) reads from the file in text
// mode, cut to 16 bits, and leaves the level alone when strtol finds no number; writing the level
// back then reading it gives the same level.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/level_store.h"
#include "fuzz_support.h"
#include "platform/dos_text.h"

namespace {

constexpr std::int16_t UNTOUCHED = 12345;

std::string fileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool holdsDigit(std::string_view bytes) {
    // The DOS text layer ends a file at its first Ctrl+Z.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    for (const char c : bytes) {
        if (c >= '0' && c <= '9') {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    const ChallengeKind kinds[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER};
    const ChallengeKind kind = kinds[size % 3];
    const char* name = LevelStore::levelFileName(kind);
    fuzz::writeFile(name, input);

    LevelStore store;
    store.currentLevel = UNTOUCHED;
    store.readLevel(kind);
    if (!holdsDigit(input)) {
        FUZZ_CHECK(store.currentLevel == UNTOUCHED);
    }
    // The oracle: the C library's own strtol on the same text (up to its first NUL, as a C
    // string ends there), with the low 16 bits kept as a 16-bit int would.
    const std::string text = platform::applyDosTextMode(input);
    char* end = nullptr;
    errno = 0;
    const long expected = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str()) {
        FUZZ_CHECK(store.currentLevel == UNTOUCHED);
    } else {
        FUZZ_CHECK(store.currentLevel == platform::low16(expected));
    }

    const std::int16_t level = store.currentLevel;
    store.writeLevel(kind);
    FUZZ_CHECK(fileText(name) == std::to_string(level));
    LevelStore again;
    again.currentLevel = UNTOUCHED == level ? 1 : UNTOUCHED;
    again.readLevel(kind);
    FUZZ_CHECK(again.currentLevel == level);

    // The name buffer holds every level's question file name with its terminator.
    const std::string question = again.questionFileName(level, kind);
    FUZZ_CHECK(question.size() < QUESTION_FILE_NAME_SIZE);
    FUZZ_CHECK(question.find(std::to_string(level < 0 ? -level : level)) != std::string::npos);
    return 0;
}
