// The key-definition table and the example binding list that ship beside the executables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/key_message_manager.h"
#include "keyfunc_test_support.h"
#include "platform/dos_text.h"

namespace {

// Replaces the scratch directory with the folder named by RAVIK_DATA_DIR as the program directory,
// so lookups read the shipped table. The current directory stays the scratch one.
class ShippedKeyFunctionFiles : public keyfunc_test::FreshDirectoryTest {
  protected:
    void SetUp() override {
        FreshDirectoryTest::SetUp();
        const char* dataDir = std::getenv("RAVIK_DATA_DIR");
        if (dataDir == nullptr) {
            // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test sees
            // an empty data path.
            GTEST_SKIP() << "RAVIK_DATA_DIR is not set; ctest sets it to the folder of the shipped files";
        }
        data = dataDir;
        // Must follow the base SetUp, which records the scratch directory and would otherwise win.
        // The argument is the path of a program inside the folder, not the folder itself.
        recordProgramDirectory((data / "ravik").string());
    }
    std::filesystem::path data;
};

TEST_F(ShippedKeyFunctionFiles, KeyDefinitionsNameEveryKeyOnce) {
    // The three ranges hold 87, 12 and 5 codes, 104 in all.
    std::set<int> codes;
    for (int code = 0x00; code <= 0x56; ++code) {
        codes.insert(code);
    }
    for (int code = 0x60; code <= 0x6B; ++code) {
        codes.insert(code);
    }
    for (int code = 0x70; code <= 0x74; ++code) {
        codes.insert(code);
    }
    std::set<std::string> names;
    for (const int code : codes) {
        SCOPED_TRACE(code);
        const std::string name = keyNameOf(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(name.empty());
        // One place of KEYDEF_NAME_SIZE is left for the terminating null.
        EXPECT_LE(name.size(), KEYDEF_NAME_SIZE - 1);
        EXPECT_EQ(keyCodeOf(name), code);  // no earlier entry takes the name
        names.insert(name);
    }
    // Equal sizes mean that no two codes share a name. The next check then rules out table entries
    // beyond the expected codes.
    EXPECT_EQ(names.size(), codes.size());
    EXPECT_EQ(static_cast<std::size_t>(keyDefinitionCount()), codes.size());
    EXPECT_STREQ(keyNameOf(0x00), "ESC");
    EXPECT_STREQ(keyNameOf(0x1C), "RET");
    EXPECT_STREQ(keyNameOf(0x34), "SPACE");
    EXPECT_STREQ(keyNameOf(0x62), "F1");
}

TEST_F(ShippedKeyFunctionFiles, ExampleBindingsNameKnownKeysAndHoldTheReservedCodes) {
    const std::string definitions = (data / "KEYFUNC.def").string();
    const KeyMessageManager manager(definitions.c_str());
    const KeyMessageArray& bindings = manager.getBindings();
    const auto text = platform::readDosTextFile(definitions);
    ASSERT_TRUE(text);
    // stoul reads the digits at the start of the text and stops at the line end, so only the count
    // line is compared.
    EXPECT_EQ(bindings.size(), std::stoul(*text));  // the count line matches the lines

    std::set<std::int16_t> messages;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const KeyMessage& binding = bindings[i];
        messages.insert(binding.message);
        // A name missing from the table would have been read as scan code 0 (ESC).
        const std::string name = keyNameOf(binding.key.scanCode);
        EXPECT_TRUE(binding.key.scanCode != 0 || name == "ESC");
    }
    EXPECT_TRUE(messages.count(MSG_RECORD_START));
    EXPECT_TRUE(messages.count(MSG_RECORD_STOP));
    EXPECT_TRUE(messages.count(MSG_PLAYBACK_START));
    EXPECT_GE(bindings.size(), 6u);
}

}  // namespace
