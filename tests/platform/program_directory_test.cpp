/*
 * Checks the directory part cut from the program's path: recordProgramDirectory stores it for the
 * whole process and programDirectory reads it back, so each test records first.
 */
#include "platform/program_directory.h"

#include <gtest/gtest.h>

#include <string>

TEST(ProgramDirectory, KeepsTheDirectoryWithItsTrailingSeparator) {
    recordProgramDirectory("/usr/lib/ravik/ravik");
    EXPECT_STREQ(programDirectory(), "/usr/lib/ravik/");
    recordProgramDirectory("./ravik");
    EXPECT_STREQ(programDirectory(), "./");
}

TEST(ProgramDirectory, PathWithoutDirectoryThrows320) {
    recordProgramDirectory("ravik");
    EXPECT_THROW(
        {
            try {
                programDirectory();
            } catch (int code) {
                EXPECT_EQ(code, 320);
                // Thrown on so that EXPECT_THROW sees the int too.
                throw;
            }
        },
        int);
}

TEST(ProgramDirectory, DirectoryThatDoesNotFitTheBufferIsNotRecorded) {
    // Two slashes and 78 letters make 80 bytes, which leaves no room for the terminator.
    recordProgramDirectory("/" + std::string(78, 'd') + "/ravik");
    EXPECT_THROW(programDirectory(), int);
    recordProgramDirectory("/" + std::string(77, 'd') + "/ravik");  // 79 bytes and the terminator
    EXPECT_EQ(std::string(programDirectory()).size(), 79u);
}
