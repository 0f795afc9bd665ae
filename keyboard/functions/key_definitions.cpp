#include "keyboard/functions/key_definitions.h"

#include "platform/run_state.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/dos_text.h"
#include "platform/program_directory.h"
#include "platform/sjis.h"
#include "platform/teacher_text.h"

namespace {

/// The table, for one run of the program.
struct KeyDefinitionTable {
    std::array<KeyDefEntry, KEYDEF_CAPACITY> keyDefinitions{};
    std::int16_t keyDefinitionCount = 0;
    bool keyDefinitionsLoaded = false;
};

KeyDefinitionTable& table() {
    return platform::perRun<KeyDefinitionTable>();
}

}  // namespace

std::array<KeyDefEntry, KEYDEF_CAPACITY>& keyDefinitions() {
    return table().keyDefinitions;
}
std::int16_t& keyDefinitionCount() {
    return table().keyDefinitionCount;
}
bool& keyDefinitionsLoaded() {
    return table().keyDefinitionsLoaded;
}

namespace {

/// The longest name that fits the field without splitting a two-byte character.
std::string_view fitName(std::string_view name) {
    return platform::sjisPrefixWithin(name, KEYDEF_NAME_SIZE - 1);
}

struct ParsedDefinition {
    std::uint8_t code;
    std::string_view name;
};

/// A line holds a hexadecimal code, white space and a name; anything after the name is ignored.
/// A line that does not have that shape gives nothing, and makes no entry.
std::optional<ParsedDefinition> parseDefinitionLine(std::string_view line) {
    const auto number = platform::parseCInteger(line, 16);
    if (!number || number->length >= line.size() ||
        !platform::isCSpace(static_cast<unsigned char>(line[number->length]))) {
        return std::nullopt;
    }
    platform::TextReader rest(line.substr(number->length));
    const auto name = rest.readToken();
    if (!name) {
        return std::nullopt;
    }
    return ParsedDefinition{static_cast<std::uint8_t>(static_cast<std::uint64_t>(number->value) & 0xFFu),
                            *name};
}

std::string_view entryName(const KeyDefEntry& entry) {
    return {entry.name.data(), ::strnlen(entry.name.data(), entry.name.size())};
}

void ensureLoaded() {
    if (!keyDefinitionsLoaded()) {
        loadKeyDefinitions();
    }
}

}  // namespace

void loadKeyDefinitions() {
    std::string path = programDirectory();
    path += KEYDEF_FILE_NAME;
    // The path is built in a buffer of KEYDEF_PATH_SIZE bytes; one that does not fit cannot be
    // opened rather than being cut to a different file's name.
    if (path.size() + 1 > KEYDEF_PATH_SIZE) {
        throw KEYFILE_OPEN_FAILED;
    }
    const platform::FileRead<std::string> text = platform::readTeacherTextFile(path);
    if (!text) {
        throw KEYFILE_OPEN_FAILED;
    }
    platform::TextReader reader(*text);
    while (!reader.eof()) {
        if (keyDefinitionCount() >= static_cast<std::int16_t>(KEYDEF_CAPACITY)) {
            throw KEYDEF_TABLE_FULL;
        }
        const std::string line = reader.readLine(KEYDEF_LINE_LIMIT);
        if (line.empty()) {
            break;
        }
        const auto definition = parseDefinitionLine(line);
        if (!definition) {
            continue;
        }
        KeyDefEntry& entry = keyDefinitions()[static_cast<std::size_t>(keyDefinitionCount())];
        const std::string_view name = fitName(definition->name);
        entry.code = definition->code;
        entry.name.fill(0);
        std::copy(name.begin(), name.end(), entry.name.begin());
        ++keyDefinitionCount();
    }
    keyDefinitionsLoaded() = true;
}

const char* keyNameOf(std::uint8_t code) {
    ensureLoaded();
    for (std::int16_t i = 0; i < keyDefinitionCount(); ++i) {
        const KeyDefEntry& entry = keyDefinitions()[static_cast<std::size_t>(i)];
        if (entry.code == code) {
            return entry.name.data();
        }
    }
    throw KEY_CODE_NOT_FOUND;
}

std::uint8_t keyCodeOf(std::string_view name) {
    ensureLoaded();
    for (std::int16_t i = 0; i < keyDefinitionCount(); ++i) {
        const KeyDefEntry& entry = keyDefinitions()[static_cast<std::size_t>(i)];
        if (entryName(entry) == name) {
            return entry.code;
        }
    }
    throw KEY_NAME_NOT_FOUND;
}

void resetKeyDefinitions() {
    keyDefinitions() = {};
    keyDefinitionCount() = 0;
    keyDefinitionsLoaded() = false;
}
