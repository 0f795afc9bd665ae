// The key-definition table read from a file of any bytes: the load ends or throws one of its
// own codes, the table keeps to its 110 entries, every name is terminated inside its field, and
// the lookups agree with the table (a code's name is its first entry's, a name's code is the
// first entry carrying it).

#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "keyboard/functions/key_definitions.h"

#include "platform/program_directory.h"
#include "platform/run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool directoryRecorded = [] {
        recordProgramDirectory((fuzz::privateDirectory() / "ravik").string());
        return true;
    }();
    FUZZ_CHECK(directoryRecorded);
    fuzz::writeFile(std::string(KEYDEF_FILE_NAME), fuzz::asText(data, size));

    resetKeyDefinitions();
    bool loaded = true;
    try {
        loadKeyDefinitions();
    } catch (int code) {
        FUZZ_CHECK(code == KEYDEF_TABLE_FULL);
        loaded = false;
    }
    FUZZ_CHECK(keyDefinitionCount() >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(keyDefinitionCount()) <= KEYDEF_CAPACITY);
    FUZZ_CHECK(keyDefinitionsLoaded() == loaded);
    if (!loaded) {
        return 0;
    }
    for (std::int16_t i = 0; i < keyDefinitionCount(); ++i) {
        const KeyDefEntry& entry = keyDefinitions()[static_cast<std::size_t>(i)];
        FUZZ_CHECK(std::memchr(entry.name.data(), '\0', entry.name.size()) != nullptr);
        const std::string_view name(entry.name.data());

        std::int16_t firstWithCode = 0;
        while (keyDefinitions()[static_cast<std::size_t>(firstWithCode)].code != entry.code) {
            ++firstWithCode;
        }
        FUZZ_CHECK(std::string_view(keyNameOf(entry.code)) ==
                   std::string_view(keyDefinitions()[static_cast<std::size_t>(firstWithCode)].name.data()));

        std::int16_t firstWithName = 0;
        while (std::string_view(keyDefinitions()[static_cast<std::size_t>(firstWithName)].name.data()) !=
               name) {
            ++firstWithName;
        }
        FUZZ_CHECK(keyCodeOf(name) == keyDefinitions()[static_cast<std::size_t>(firstWithName)].code);
    }
    return 0;
}
