// The files the programs write for a user (ravik-report --html, ravik-speak --wav) are written as a
// whole or not at all: a write that fails part way (here a file-size limit, as ulimit -f sets it)
// leaves the old file byte for byte and no temporary beside it, and says so in one line and the
// exit status. Pipes and standard output are written straight through.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

using test_support::ProgramRun;
using test_support::readFile;
using test_support::runProgram;

const std::string BIN = RAVIK_BIN_DIR;
const std::vector<std::pair<std::string, std::string>> ENGLISH{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}};

/// Smaller than either file (the page is some 28 kB, the speech of the text some 48 kB), larger
/// than the first writes, so the write stops part way.
constexpr rlim_t FILE_SIZE_LIMIT = 4096;

struct Writer {
    const char* name;
    std::string program;
    /// The arguments that write the file to `target`.
    std::vector<std::string> (*arguments)(const std::string& target);
};

const std::vector<Writer> WRITERS{
    {"report", BIN + "/ravik-report",
     [](const std::string& target) {
         return std::vector<std::string>{"-d", "data", "--html", target};
     }},
    {"speak", BIN + "/ravik-speak",
     [](const std::string& target) {
         return std::vector<std::string>{"--wav", target, "ホームポジション"};
     }},
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

/// The report says when it was made to the minute; two runs compare equal with that masked.
std::string withoutTimes(const std::string& bytes) {
    static const std::regex TIME("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}");
    return std::regex_replace(bytes, TIME, "TIME");
}

/// The lines the program itself wrote (a library may add its own under a file-size limit).
std::vector<std::string> ownLines(const std::string& err, const std::string& program) {
    std::vector<std::string> lines;
    std::istringstream text(err);
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(program + ":")) {
            lines.push_back(line);
        }
    }
    return lines;
}

class WholeOutputFiles : public ::testing::TestWithParam<Writer> {
  protected:
    WholeOutputFiles() {
        std::filesystem::create_directories("data/learners/taro");
        directory.write("data/learners/taro/ravika.lvl", "3");
    }
    ProgramRun run(const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   rlim_t fileSizeLimit = RLIM_INFINITY) {
        return runProgram(GetParam().program, GetParam().arguments(target), environment,
                          std::chrono::seconds(20), fileSizeLimit);
    }
    /// The file as the program writes it without any limit; skips where the program cannot run.
    std::string goodFile() {
        const ProgramRun good = run("good.out", ENGLISH);
        if (good.status != 0 && std::string(GetParam().name) == "speak") {
            skipReason =
                "the built-in voice cannot be loaded here (espeak-ng-data, mecab-ipadic-utf8): " + good.err;
            return {};
        }
        EXPECT_EQ(good.status, 0) << good.err;
        const std::string bytes = readFile("good.out").value_or("");
        std::filesystem::remove("good.out");
        return bytes;
    }
    test_support::ScratchDirectory directory{"ravik-whole-output"};
    std::string skipReason;
};

TEST_P(WholeOutputFiles, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNothing) {
    const std::string program = std::filesystem::path(GetParam().program).filename().string();
    const std::string good = goodFile();
    if (!skipReason.empty()) {
        GTEST_SKIP() << skipReason;
    }
    ASSERT_GT(good.size(), FILE_SIZE_LIMIT) << "the limit would not stop the write part way";

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string expected;  ///< the program's one line on standard error, or how it starts
        bool whole;
    };
    // The reason is glibc's own, in Japanese where the ja_JP.UTF-8 locale is installed
    // (scripts/install-deps.sh --test makes it); elsewhere C.UTF-8 still translates the program's part.
    const bool japaneseLocale = std::setlocale(LC_ALL, "ja_JP.UTF-8") != nullptr;
    std::setlocale(LC_ALL, "C");
    const std::vector<Case> cases{
        {"English", ENGLISH, program + ": cannot write old.out: File too large", true},
        {"Japanese",
         {{"LC_ALL", japaneseLocale ? "ja_JP.UTF-8" : "C.UTF-8"}, {"LANGUAGE", "ja"}},
         program + ": old.out に書き込めません: " + (japaneseLocale ? "ファイルが大きすぎます" : ""),
         japaneseLocale},
    };
    const std::string old = "the report or the sound of an earlier run\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        directory.write("old.out", old);
        const auto before = test_support::namesIn(".");
        const ProgramRun limited = run("old.out", c.environment, FILE_SIZE_LIMIT);
        EXPECT_EQ(limited.status, 1) << limited.err;
        const auto lines = ownLines(limited.err, program);
        ASSERT_EQ(lines.size(), 1u) << limited.err;
        if (c.whole) {
            EXPECT_EQ(lines[0], c.expected);
        } else {
            EXPECT_TRUE(lines[0].starts_with(c.expected)) << lines[0];
        }
        const std::string after = readFile("old.out").value_or("");
        EXPECT_TRUE(after == old) << "old.out now holds " << after.size() << " other bytes";
        EXPECT_EQ(test_support::namesIn("."), before) << "a temporary file was left behind";
    }
    // Nothing where there was nothing before.
    const ProgramRun fresh = run("new.out", ENGLISH, FILE_SIZE_LIMIT);
    EXPECT_EQ(fresh.status, 1);
    EXPECT_FALSE(std::filesystem::exists("new.out"));
    // A folder in the file's place is said before anything is written.
    std::filesystem::create_directory("folder.out");
    const ProgramRun folder = run("folder.out", ENGLISH);
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(ownLines(folder.err, program),
              std::vector<std::string>{program + ": cannot write folder.out: Is a directory"});
    EXPECT_TRUE(std::filesystem::is_empty("folder.out"));
}

TEST_P(WholeOutputFiles, ReplacesTheFileKeepingItsModeAndWritesPipesStraightThrough) {
    const std::string good = goodFile();
    if (!skipReason.empty()) {
        GTEST_SKIP() << skipReason;
    }
    // An existing file is replaced whole, keeping the permission bits it was given.
    directory.write("kept.out", "older");
    ::chmod("kept.out", 0640);
    const ProgramRun replaced = run("kept.out", ENGLISH);
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_TRUE(withoutTimes(readFile("kept.out").value_or("")) == withoutTimes(good));
    struct stat info {};
    ASSERT_EQ(::stat("kept.out", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A FIFO stays one: what its reader gets is the file.
    ASSERT_EQ(::mkfifo("pipe.out", 0600), 0);
    std::string piped;
    std::thread reader([&piped] { piped = readFile("pipe.out").value_or(""); });
    const ProgramRun toPipe = run("pipe.out", ENGLISH);
    // A program that never opened the FIFO would leave the reader waiting: a writer of our own
    // ends its wait (and adds nothing).
    if (const int release = ::open("pipe.out", O_WRONLY | O_NONBLOCK); release >= 0) {
        ::close(release);
    }
    reader.join();
    EXPECT_EQ(toPipe.status, 0) << toPipe.err;
    EXPECT_TRUE(withoutTimes(piped) == withoutTimes(good)) << piped.size() << " bytes through the FIFO";
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.out"));

    // Standard output by its device name, or "-": the file's bytes there, after the report's table.
    for (const std::string target : {"/dev/stdout", "-"}) {
        const ProgramRun toStandardOutput = run(target, ENGLISH);
        EXPECT_EQ(toStandardOutput.status, 0) << target << ": " << toStandardOutput.err;
        EXPECT_TRUE(withoutTimes(toStandardOutput.out).ends_with(withoutTimes(good))) << target;
    }
    EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"data", "kept.out", "pipe.out"}));
}

INSTANTIATE_TEST_SUITE_P(Programs, WholeOutputFiles, ::testing::ValuesIn(WRITERS),
                         [](const ::testing::TestParamInfo<Writer>& writer) {
                             return std::string(writer.param.name);
                         });

}  // namespace
