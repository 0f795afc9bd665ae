/*
 * Checks that a learner's progress survives a kill at each file call of one played challenge. An
 * undisturbed run under the preloaded library first lists the calls, and every listed call then
 * gives two kill points, before and after it. For each point a worker thread prepares a fresh data
 * folder, plays until the kill, starts the program once more without the library and compares the
 * folder with what was there at first. The kill numbers come from the first run, so the method
 * relies on the program making the same calls in the same order each time.
 */
#include "bench/kill_points/kill_harness.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "learners/history.h"
#include "learners/learner_folders.h"
#include "learners/level_file.h"
#include "learners/result_journal.h"

namespace kill_harness {

namespace {

namespace fs = std::filesystem;

/// Alphabet level 1 passed without a mistake, then goodbye.
const char* const PLAY_SCRIPT =
    "key 2\nkey S\nkey A\nkey K\nkey D\nkey F\nkey S\nkey D\nkey A\nkey L\nkey F\nkey ;\nkey J\n"
    "key ESC\nkey 5\nkey SPACE\n";
/// The start after a kill: it completes what was left and says goodbye.
const char* const AGAIN_SCRIPT = "key 5\nkey SPACE\n";
const char* const LEARNER = "taro";

/// The progress a learner had before the challenge.
std::vector<learners::ChallengeRecord> priorRecords() {
    // The records agree with the levels prepare writes: kana level 2 passed, so that file says 3;
    // alphabet level 1 failed, so that one still says 1. lossIn compares against this same list,
    // so it must come out equal on every call.
    std::vector<learners::ChallengeRecord> records;
    for (int n = 0; n < 2; ++n) {
        learners::ChallengeRecord record;
        record.time = 1'797'750'605 + n * 600;
        record.utcOffsetMinutes = 540;
        record.kind = n == 0 ? KIND_KANA : KIND_ALPHABET;
        record.level = n == 0 ? 2 : 1;
        record.questionFile = n == 0 ? "RAVIKk02.MON" : "RAVIKa01.MON";
        record.questions = 1;
        record.asked = 2;
        record.wrong = 1;
        record.rate = 50;
        record.seconds = 7;
        record.timeLimit = 150;
        record.errorLimit = n == 0 ? 5 : 0;
        record.outcome = n == 0 ? learners::Outcome::PASS : learners::Outcome::FAIL;
        record.items.push_back({"a", {{"s", 0x1E}, {"a", 0x1D}}, 3});
        records.push_back(record);
    }
    return records;
}

// Where the progress lies before play. A take-over starts like the plain data folder: its progress
// is still in the folder itself, and the learner's folder is not there yet.
fs::path progressFolderBefore(Scenario scenario, const fs::path& folder) {
    return scenario == Scenario::LEARNER ? learners::learnersRoot(folder) / LEARNER : folder;
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

void prepare(const Programs& programs, Scenario scenario, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(programs.shippedData)) {
        const std::string name = entry.path().filename().string();
        if (name == "ravik.dat" || name.ends_with(".MON")) {
            fs::copy_file(entry.path(), folder / name);
        }
    }
    const fs::path progress = progressFolderBefore(scenario, folder);
    fs::create_directories(progress);
    writeText(progress / learners::levelFileName(KIND_KANA), "3");
    writeText(progress / learners::levelFileName(KIND_ALPHABET), "1");
    // A failed append is not reported here, but lossIn would find the earlier records missing in
    // the undisturbed run.
    for (const auto& record : priorRecords()) {
        (void)learners::appendRecord(progress / learners::HISTORY_FILE_NAME, record);
    }
}

std::vector<std::string> playArguments(Scenario scenario) {
    if (scenario == Scenario::DATA_FOLDER) {
        return {};
    }
    return {"--learner", LEARNER};
}

// A take-over is started again without the learner's name, so whatever the kill interrupted has to
// be found from the folders alone.
std::vector<std::string> againArguments(Scenario scenario) {
    return scenario == Scenario::LEARNER ? std::vector<std::string>{"--learner", LEARNER}
                                         : std::vector<std::string>{};
}

/// Runs ravik-headless in the folder; the environment gets `extra` on top. Returns the status.
int runHeadless(const Programs& programs, const fs::path& folder, const std::vector<std::string>& arguments,
                const fs::path& script, const std::vector<std::string>& extra) {
    std::vector<std::string> argumentText{programs.headless.string()};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    argumentText.push_back(script.string());
    // argv points into argumentText, which must not change from here on; the same holds for envp
    // and environmentText.
    std::vector<char*> argv;
    for (auto& argument : argumentText) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environmentText;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        // Left out so that a preload or kill setting of the harness's own environment cannot reach
        // the child; the start after a kill must run undisturbed.
        if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("RAVIK_KILL_")) {
            environmentText.emplace_back(text);
        }
    }
    environmentText.insert(environmentText.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (auto& variable : environmentText) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // Made before the fork, like the two pointer lists. Other workers may hold the allocator's
    // lock at that moment, and the child, which has only the forking thread, would wait for it
    // forever.
    const std::string directory = folder.string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal shows as 128 plus its number, as in a shell: SIGKILL gives 137. The child itself
    // uses 126 for a failed chdir and 127 for a failed execve.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A missing file and one without a readable level both give nothing, which compares unequal to
// every expected level and so counts as a loss.
std::optional<int> levelIn(const fs::path& folder, ChallengeKind kind) {
    const auto stored = learners::readLevelFile(folder / learners::levelFileName(kind));
    if (stored.missing || !stored.level) {
        return std::nullopt;
    }
    return *stored.level;
}

bool holdsProgress(const fs::path& folder) {
    for (const auto& name : learners::learnerFileNames()) {
        std::error_code error;
        // symlink_status does not follow links, so even a dangling link counts as a file left
        // there.
        if (fs::exists(fs::symlink_status(folder / name, error))) {
            return true;
        }
    }
    return false;
}

/// What was lost, after the start that followed the kill; empty when nothing.
std::string lossIn(Scenario scenario, const fs::path& folder) {
    fs::path progress = progressFolderBefore(scenario, folder);
    if (scenario == Scenario::TAKE_OVER) {
        const fs::path learnerFolder = learners::learnersRoot(folder) / LEARNER;
        // The learner's folder decides which side of the take-over the kill fell on. Once it
        // exists, the data folder may hold no progress any more; until then everything must still
        // be in the data folder.
        if (fs::is_directory(learnerFolder)) {
            if (holdsProgress(folder)) {
                return "the progress is split between the data folder and the learner's folder";
            }
            progress = learnerFolder;
        }
        std::error_code error;
        // With the error argument a missing learners folder gives an empty loop instead of an
        // exception; that is normal when the kill came early.
        for (const auto& entry : fs::directory_iterator(learners::learnersRoot(folder), error)) {
            if (entry.path().filename().string().starts_with(".migrating-")) {
                return "a take-over is left unfinished: " + entry.path().filename().string();
            }
        }
    }
    const auto history = learners::readHistory(progress / learners::HISTORY_FILE_NAME);
    const auto prior = priorRecords();
    // The size is tested first because std::equal reads as many records from the history as prior
    // has.
    if (history.records.size() < prior.size() ||
        !std::equal(prior.begin(), prior.end(), history.records.begin())) {
        return "earlier records are lost (" + std::to_string(history.records.size()) + " records)";
    }
    // With two earlier records, three is the most allowed: a fourth means that the completed
    // journal added the result again.
    if (history.records.size() > prior.size() + 1) {
        return "the result is recorded more than once";
    }
    if (levelIn(progress, KIND_KANA) != 3) {
        return "the kana level is lost";
    }
    const auto alphabet = levelIn(progress, KIND_ALPHABET);
    // Record and level must move together. Two records go with level 1: the kill came before the
    // result was kept, and losing that challenge is accepted. Three records go with level 2. Any
    // other pair is a half-saved result.
    if (history.records.size() == prior.size()) {
        if (alphabet != 1) {
            return "the level is " + std::to_string(alphabet.value_or(-1)) + " without a record of its pass";
        }
    } else {
        const auto& result = history.records.back();
        if (result.outcome != learners::Outcome::PASS || result.kind != KIND_ALPHABET || result.level != 1) {
            return "the new record is not the pass of alphabet level 1";
        }
        if (alphabet != 2) {
            return "the pass is recorded but the level is " + std::to_string(alphabet.value_or(-1));
        }
    }
    std::error_code error;
    if (fs::exists(fs::symlink_status(progress / learners::RESULT_JOURNAL_NAME, error))) {
        return "the result's journal was not completed";
    }
    return {};
}

std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A temporary directory that lives as long as the object. It cannot be copied, as the first copy
// destroyed would remove the tree under the other.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "ravik-kill-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters, so pattern holds the real path
        // afterwards.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path path;
};

}  // namespace

const char* scenarioName(Scenario scenario) {
    switch (scenario) {
        case Scenario::DATA_FOLDER:
            return "data folder";
        case Scenario::LEARNER:
            return "learner";
        case Scenario::TAKE_OVER:
            return "take-over";
    }
    return "?";
}

platform::Result<std::vector<std::string>> fileCalls(const Programs& programs, Scenario scenario) {
    Scratch scratch;
    const fs::path folder = scratch.path / "data";
    prepare(programs, scenario, folder);
    writeText(scratch.path / "play.txt", PLAY_SCRIPT);
    // Kept beside the data folder, so that the program under test does not find it among its own
    // files.
    const fs::path log = scratch.path / "calls.log";
    const int status =
        runHeadless(programs, folder, playArguments(scenario), scratch.path / "play.txt",
                    {"LD_PRELOAD=" + programs.killLibrary.string(), "RAVIK_KILL_AT=0",
                     "RAVIK_KILL_FOLDER=" + folder.string(), "RAVIK_KILL_LOG=" + log.string()});
    if (status != 0) {
        return platform::fail("the undisturbed run ended with status " + std::to_string(status));
    }
    const fs::path progress = scenario == Scenario::TAKE_OVER ? learners::learnersRoot(folder) / LEARNER
                                                              : progressFolderBefore(scenario, folder);
    if (const std::string loss = lossIn(scenario, folder); !loss.empty()) {
        return platform::fail("the undisturbed run lost something: " + loss);
    }
    // lossIn also accepts a run that saved nothing, with level 1 and no new record. Without this
    // test a script that no longer passes the level would make every kill point look good.
    if (levelIn(progress, KIND_ALPHABET) != 2) {
        return platform::fail("the undisturbed run did not pass alphabet level 1");
    }
    return readLines(log);
}

platform::Result<std::vector<KillPoint>> killEveryCall(const Programs& programs, Scenario scenario,
                                                       int parallel) {
    auto logged = fileCalls(programs, scenario);
    if (!logged) {
        return std::move(logged).failure();
    }
    const std::vector<std::string> calls = std::move(logged).value();
    if (calls.empty()) {
        return platform::fail("no file call was logged: the preloaded library did not take effect");
    }
    Scratch scratch;
    writeText(scratch.path / "play.txt", PLAY_SCRIPT);
    writeText(scratch.path / "again.txt", AGAIN_SCRIPT);
    std::vector<KillPoint> points;
    // Call numbers start at 1, as in the library: calls[0] gives points 0 (before call 1) and 1
    // (after call 1).
    for (std::size_t n = 0; n < calls.size(); ++n) {
        for (const bool after : {false, true}) {
            KillPoint point;
            point.scenario = scenario;
            point.call = static_cast<long>(n + 1);
            point.after = after;
            point.what = calls[n];
            points.push_back(point);
        }
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Each index goes to one worker only, and points no longer grows, so every worker writes
        // its own element without a lock.
        for (std::size_t i = next++; i < points.size(); i = next++) {
            KillPoint& point = points[i];
            const fs::path folder = scratch.path / std::to_string(i);
            prepare(programs, scenario, folder);
            // The status is not used, as a killed run is expected to end badly; what counts is the
            // state of the folder after the next start.
            runHeadless(
                programs, folder, playArguments(scenario), scratch.path / "play.txt",
                {"LD_PRELOAD=" + programs.killLibrary.string(), "RAVIK_KILL_AT=" + std::to_string(point.call),
                 std::string("RAVIK_KILL_WHEN=") + (point.after ? "after" : "before"),
                 "RAVIK_KILL_FOLDER=" + folder.string()});
            const int again =
                runHeadless(programs, folder, againArguments(scenario), scratch.path / "again.txt", {});
            point.loss = lossIn(scenario, folder);
            // A loss found in the files tells more than the exit status, so the status is reported
            // only when nothing was lost.
            if (point.loss.empty() && again != 0) {
                point.loss = "the start after the kill ended with status " + std::to_string(again);
            }
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    };
    std::vector<std::thread> workers;
    // At least one worker, or a parallel of 0 would return the points untested and with no loss.
    for (int n = 0; n < std::max(parallel, 1); ++n) {
        workers.emplace_back(work);
    }
    // The workers refer to points, next and scratch, so they must all end before this function
    // returns.
    for (auto& worker : workers) {
        worker.join();
    }
    return points;
}

}  // namespace kill_harness
