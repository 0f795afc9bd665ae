// The whole program on the headless machine through a long stretch of random keystrokes with
// the shipped data: random keys with random keys held and locks, menu choices, challenges
// begun, abandoned with Shift+ESC and finished by right answers. Each run of the program ends
// after a bounded number of keys; a watchdog fails the test when the program stops asking for
// keys. Memory in use must not grow from the first tenth of the keystrokes to the last, and
// every level file must always hold a valid level.
//
//     RAVIK_SOAK_KEYS   keystrokes in all (100000)
//     RAVIK_SOAK_SEED   seed of the random choices (fixed, printed; set it to replay a failure)

#include <gtest/gtest.h>
#include <malloc.h>

#include <new>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "app/key_name_table.h"
#include "app/level_store.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "display/display_observer.h"
#include "platform/pc98_keyboard.h"
#include "platform/run_state.h"
#include "scratch_directory.h"
#include "tests/support/result_assertions.h"
#include "tests/support/sanitizer.h"

namespace {

namespace pc98 = platform::pc98;

struct RunBudgetSpent {};

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

/// Bytes the program holds through operator new, counted exactly: the allocator's own figures
/// swing with the blocks it keeps cached, which would hide a slow leak or fake one.
std::size_t bytesInUse() {
    return allocatedBytes();
}

/// Resident set size in bytes, from /proc/self/statm.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

namespace {

/// Watches what the panels show: the question on screen, if any.
class QuestionWatcher final : public DisplayObserver {
  public:
    void boxText(const JBRect& rect, std::string_view text) override {
        if (isQuestionPanel(rect)) {
            question = std::string(text);
        }
        if (rect.left == 1 && rect.top == 1 && rect.right == 380) {
            ++statisticsShown;  // the end of a finished challenge
        }
    }
    void screenCleared() override { question.reset(); }
    void boxErased(const JBRect& rect) override {
        if (isQuestionPanel(rect)) {
            question.reset();
        }
    }
    std::optional<std::string> question;
    std::uint64_t statisticsShown = 0;

  private:
    static bool isQuestionPanel(const JBRect& rect) {
        return rect.left == 1 && rect.top == 40 && rect.bottom == 240;
    }
};

/// Fails the test from another thread when no key was asked for within the limit.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void pet() { lastPet_.store(std::chrono::steady_clock::now().time_since_epoch().count()); }

  private:
    void watch() {
        pet();
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopped_; })) {
            const auto last =
                std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastPet_.load()));
            if (std::chrono::steady_clock::now() - last > limit_) {
                std::fprintf(stderr, "soak: the program asked for no key for %lld s: it hangs\n",
                             static_cast<long long>(limit_.count()));
                std::abort();
            }
        }
    }
    std::chrono::seconds limit_;
    std::atomic<std::chrono::steady_clock::rep> lastPet_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

class SoakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (ScratchDirectory::dataDirectory().empty()) {
            GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
        }
        directory_.emplace();
        ASSERT_GT(directory_->copyShippedData(), 1);
        ASSERT_EQ(names_.loadKeyNames("ravik.dat"), 0);
        for (const ChallengeKind kind : KINDS) {
            LevelStore store;
            std::int16_t levels = 0;
            while (std::filesystem::exists(
                store.questionFileName(static_cast<std::int16_t>(levels + 1), kind))) {
                ++levels;
            }
            ASSERT_GT(levels, 0);
            // Passing the last level writes the level after it.
            highestLevel_[kind] = static_cast<std::int16_t>(levels + 1);
        }
    }

    /// A level file that exists holds decimal digits only, a level the curriculum has.
    void expectValidLevelFiles(std::uint64_t keystroke) {
        for (const ChallengeKind kind : KINDS) {
            const char* name = LevelStore::levelFileName(kind);
            if (!std::filesystem::exists(name)) {
                continue;
            }
            std::ifstream in(name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            const bool digits =
                !text.empty() && text.size() <= 5 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            ASSERT_TRUE(digits) << name << " holds \"" << text << "\" after keystroke " << keystroke;
            const int level = std::stoi(text);
            ASSERT_TRUE(level >= 1 && level <= highestLevel_[kind])
                << name << " holds level " << level << " after keystroke " << keystroke;
        }
    }

    /// The key that answers the question with the locks as they are, or with the kana lock.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> answerFor(const std::string& question) const {
        for (const std::uint8_t locks : {std::uint8_t{0}, std::uint8_t{platform::SHIFT_STATUS_KANA}}) {
            for (const std::uint8_t status : {std::uint8_t{0}, std::uint8_t{platform::SHIFT_STATUS_SHIFT}}) {
                for (const auto& key : pc98::allKeys()) {
                    if (!pc98::entersKeyBuffer(key.keyCode)) {
                        continue;
                    }
                    const auto press =
                        pc98::keyPressFor(key.keyCode, static_cast<std::uint8_t>(locks | status));
                    const auto name = names_.find(press.scanCode);
                    if (name ? *name == question
                             : question.size() == 1 &&
                                   static_cast<std::uint8_t>(question[0]) == press.charCode) {
                        return std::pair{key.keyCode, static_cast<std::uint8_t>(locks | status)};
                    }
                }
            }
        }
        return std::nullopt;
    }

    static constexpr ChallengeKind KINDS[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER};
    std::optional<ScratchDirectory> directory_;
    KeyNameTable names_;
    std::int16_t highestLevel_[3] = {};
};

TEST_F(SoakTest, RandomKeystrokesNeverHangLeakOrSpoilALevelFile) {
    const std::uint64_t totalKeys = environmentNumber("RAVIK_SOAK_KEYS", 100'000);
    const std::uint64_t seed = environmentNumber("RAVIK_SOAK_SEED", 20261220);
    std::printf("soak: %llu keystrokes, seed %llu (RAVIK_SOAK_SEED replays it)\n",
                static_cast<unsigned long long>(totalKeys), static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    const auto keys = pc98::allKeys();

    QuestionWatcher watcher;
    Watchdog watchdog(std::chrono::seconds(20));

    std::uint64_t keystrokes = 0;
    std::uint64_t runs = 0;
    std::uint64_t runsEndedByThemselves = 0;
    std::uint64_t answers = 0;
    std::uint64_t abandons = 0;
    const std::uint64_t tenth = std::max<std::uint64_t>(totalKeys / 10, 1);
    std::size_t firstTenthPeak = 0;
    std::size_t lastTenthPeak = 0;
    std::size_t peakResident = 0;

    while (keystrokes < totalKeys) {
        const std::uint64_t budget = std::min<std::uint64_t>(
            std::uniform_int_distribution<std::uint64_t>(200, 3000)(random), totalKeys - keystrokes);
        std::uint64_t runKeys = 0;
        auto hardware = std::make_unique<platform::HeadlessMachine>(chance(0.9));
        watcher.question.reset();
        hardware->keys.setWaitHook([&](platform::HeadlessKeyboard& board) {
            watchdog.pet();
            if (runKeys >= budget) {
                throw RunBudgetSpent{};
            }
            if (keystrokes % 64 == 0) {
                expectValidLevelFiles(keystrokes);
                if (::testing::Test::HasFatalFailure()) {
                    throw RunBudgetSpent{};
                }
                peakResident = std::max(peakResident, residentBytes());
            }
            ++runKeys;
            ++keystrokes;
            if (watcher.question && chance(0.75)) {
                if (const auto answer = answerFor(*watcher.question)) {
                    ++answers;
                    board.pressKey(answer->first, answer->second);
                    return;
                }
            }
            if (chance(0.02)) {
                ++abandons;
                board.pressKey(pc98::KEY_ESC, platform::SHIFT_STATUS_SHIFT);
                return;
            }
            if (!watcher.question && chance(0.3)) {
                // Menu choices, mostly the challenges; the farewell ends the run.
                static constexpr const char CHOICES[] = "122223333444412223334445?";
                const char choice =
                    CHOICES[std::uniform_int_distribution<std::size_t>(0, sizeof CHOICES - 2)(random)];
                board.setLocks(false, false);
                board.typeChar(static_cast<std::uint8_t>(choice));
                return;
            }
            if (chance(0.1)) {
                board.pressKey(pc98::KEY_ESC);
                return;
            }
            if (chance(0.02)) {
                board.setLocks(chance(0.5), chance(0.5));
            }
            // Any key with any keys held; a shift key or lock alone puts nothing into the buffer,
            // so a key that does follows it.
            const auto held = static_cast<std::uint8_t>(
                std::uniform_int_distribution<int>(0, 31)(random) &
                (platform::SHIFT_STATUS_SHIFT | platform::SHIFT_STATUS_CTRL | platform::SHIFT_STATUS_GRPH));
            const std::uint8_t code =
                keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)].keyCode;
            board.pressKey(code, held);
            if (board.pending() == 0) {
                board.pressKey(pc98::KEY_A, held);
            }
        });
        try {
            // Each run of the program starts from nothing of the runs before it.
            const platform::RunState run;
            setDisplayObserver(&watcher);
            platform::Machine machine = hardware->machine();
            ServiceObjects services(machine);
            Ravik program(machine);
            ASSERT_TRUE(test_support::succeeded(program.run("/opt/ravik/ravik")));
            ++runsEndedByThemselves;
        } catch (const RunBudgetSpent&) {
        }
        ++runs;
        hardware.reset();
        if (HasFatalFailure()) {
            break;
        }
        expectValidLevelFiles(keystrokes);
        if (HasFatalFailure()) {
            break;
        }
        // Between runs nothing of a run is left: what is in use then is what the process keeps.
        const std::size_t inUse = bytesInUse();
        if (keystrokes <= tenth) {
            firstTenthPeak = std::max(firstTenthPeak, inUse);
        } else if (keystrokes >= totalKeys - tenth) {
            lastTenthPeak = std::max(lastTenthPeak, inUse);
        }
        if (runKeys == 0) {
            // A program that ends without asking for a key would make this loop spin: start
            // over with fresh levels instead.
            for (const ChallengeKind kind : KINDS) {
                std::filesystem::remove(LevelStore::levelFileName(kind));
            }
        }
    }
    std::printf(
        "soak: %llu keystrokes in %llu runs (%llu ended by themselves), %llu right answers, %llu "
        "abandons, %llu challenges finished; memory in use between runs: first tenth peak %zu bytes, last "
        "tenth peak %zu "
        "bytes; peak RSS %.1f MiB\n",
        static_cast<unsigned long long>(keystrokes), static_cast<unsigned long long>(runs),
        static_cast<unsigned long long>(runsEndedByThemselves), static_cast<unsigned long long>(answers),
        static_cast<unsigned long long>(abandons), static_cast<unsigned long long>(watcher.statisticsShown),
        firstTenthPeak, lastTenthPeak, static_cast<double>(peakResident) / (1024.0 * 1024.0));
    EXPECT_EQ(keystrokes, totalKeys);
    EXPECT_GT(answers, totalKeys / 20) << "the soak hardly answered a question";
    EXPECT_GT(abandons, 0u);
    EXPECT_GT(watcher.statisticsShown, 0u) << "no challenge was finished";
#ifdef RAVIK_UNDER_ASAN
    std::printf(
        "soak: memory growth is not measured under AddressSanitizer (its quarantine holds freed "
        "memory); LeakSanitizer checks for leaks instead\n");
#else
    ASSERT_GT(firstTenthPeak, 0u) << "no memory in use counted";
    // A leak of a few bytes a key would show as hundreds of kilobytes here; what is allowed is
    // the longest question text the watcher may hold.
    EXPECT_LE(lastTenthPeak, firstTenthPeak + 1024) << "memory grew between the first and last tenth";
#endif
}

}  // namespace
