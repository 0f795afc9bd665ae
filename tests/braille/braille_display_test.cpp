// The braille line end to end: a real brltty started here with its virtual display driver, the
// test playing the display (40 cells), and the program on the headless machine writing to it
// through BrlAPI.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/braille/braille_key_buffer.h"
#include "devices/braille/braille_service.h"
#include "devices/braille/braille_speech_driver.h"
#include "devices/headless/headless_machine.h"
#include "platform/event_pump.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "tests/braille/braille_expectation.h"
#include "tests/support/headless_program.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/virtual_braille_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using reading::BrailleCells;
using reading::cellsOfDotsText;
using reading::dotsText;

constexpr std::size_t DISPLAY_CELLS = 40;

/// The windows a braille user expects for these cells on a display this wide: as many whole
/// words as fit, a word longer than the display cut at the display's width; each window as the
/// display shows it, blank-padded.
std::vector<reading::BrailleCells> wordWrapped(const reading::BrailleCells& message, std::size_t width) {
    struct Word {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Word> words;
    for (std::size_t i = 0; i < message.size();) {
        if (message[i] == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < message.size() && message[end] != 0) {
            ++end;
        }
        words.push_back({i, end});
        i = end;
    }
    std::vector<reading::BrailleCells> windows;
    const auto add = [&](std::size_t begin, std::size_t end) {
        reading::BrailleCells window(message.begin() + static_cast<std::ptrdiff_t>(begin),
                                     message.begin() + static_cast<std::ptrdiff_t>(end));
        window.resize(width, 0);
        windows.push_back(window);
    };
    std::size_t w = 0;
    while (w < words.size()) {
        const std::size_t begin = words[w].begin;
        if (words[w].end - begin > width) {
            add(begin, begin + width);
            words[w].begin += width;
            continue;
        }
        std::size_t last = w;
        while (last + 1 < words.size() && words[last + 1].end - begin <= width) {
            ++last;
        }
        add(begin, words[last].end);
        w = last + 1;
    }
    return windows;
}

/// The first window of these cells, as the display shows it.
reading::BrailleCells onDisplay(std::string_view dots) {
    return wordWrapped(reading::cellsOfDotsText(dots), DISPLAY_CELLS).front();
}

struct DisplayCase {
    const char* what;
    const char* script;
    std::string dots;  ///< the line the display shows last, before the program lets it go
};

class BrailleDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(reading::JAPANESE_BRAILLE_TABLE)) {
            GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
        }
        auto started = test_support::VirtualBrailleDisplay::start(DISPLAY_CELLS);
        if (!started) {
            GTEST_SKIP() << "no brltty with the virtual display here: " << started.failure().message;
        }
        display_ = std::move(started).value();
        scratch_.copyShipped("ravik.dat");
        scratch_.copyShipped("RAVIKa01.MON");
    }

    /// Runs ravik-headless (--braille unless told otherwise) on the script against this
    /// display, its transcript into that file; its exit status.
    int runHeadless(const std::string& script, bool braille = true,
                    const std::string& transcript = "/dev/null") {
        scratch_.write("script.txt", script);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            // The test's own session must not choose a tty that this brltty does not show.
            if (!entry.starts_with("BRLAPI_") && !entry.starts_with("WINDOWPATH=") &&
                !entry.starts_with("XDG_VTNR=")) {
                environment.emplace_back(entry);
            }
        }
        for (const std::string& entry : display_->clientEnvironment()) {
            environment.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = RAVIK_HEADLESS_PATH;
        std::string option = "--braille";
        std::string scriptName = "script.txt";
        std::vector<char*> argv{program.data()};
        if (braille) {
            argv.push_back(option.data());
        }
        argv.push_back(scriptName.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Each script run through the program ends with its line on the display.
    void expectShown(std::span<const DisplayCase> cases) {
        for (const DisplayCase& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(runHeadless(c.script), 3);
            EXPECT_TRUE(display_->waitForLine(onDisplay(c.dots), 3s))
                << "expected " << c.dots << "\nlines seen:\n"
                << linesSeen();
        }
    }

    std::string linesSeen() const {
        std::string seen;
        for (const reading::BrailleCells& line : display_->lines()) {
            seen += reading::dotsText(line) + "\n";
        }
        return seen;
    }

    test_support::ScratchDirectory scratch_{"ravik-braille"};
    std::unique_ptr<test_support::VirtualBrailleDisplay> display_;
};

TEST_F(BrailleDisplay, ShowsWhatTheProgramSaysAfterEachKey) {
    // Free practice speaks this after every key: 終わりたいときは、Shift+ESCだよ (kanji by their
    // reading, は as spoken, blanks by 文節, each Latin word after the foreign-letter and
    // capital signs, the connecting sign before the kana after them): オワリタイ トキワ、
    // Shift+ESCダヨ.
    const std::string hint =
        "24|3|125|135|12||2345|126|3|56||56|6|234|125|24|124|2345|26|56|6|6|15|234|14|36|5|135|345";
    const DisplayCase cases[] = {
        {"a letter key", "key 1\nkey A\n", "56|1||" + hint},
        {"a digit key", "key 1\nkey 5\n", "3456|15||" + hint},
        {"a kana key", "key 1\nkana on\nkey A\n", "1235||" + hint},
        // ｼﾌﾄ ﾃﾞﾘｰﾄ and the hint: the voiced prefix, the long-vowel mark. 43 cells: the first
        // window ends before the hint's last word (ダヨ) instead of cutting it.
        {"a named key with SHIFT held", "key 1\nkey DEL SHIFT\n",
         "1256|1346|2345||5|12345|125|25|2345||" + hint},
    };
    expectShown(cases);
}

/// Cells written by hand in the notation of braille_expectation.h.
std::string expected(std::string_view notation) {
    const auto cells = test_support::expectedCells(notation);
    return cells ? reading::dotsText(*cells) : "(not in the notation: " + std::string(notation) + ")";
}

TEST_F(BrailleDisplay, AChallengesVerdictIsWrittenBeforeTheKeyItJudgedAndNeverSpoken) {
    scratch_.write("RAVIKa01.MON", *platform::utf8ToSjis("ホームポジション\n20\n1\na\ns\n"));
    // ﾏﾁｶﾞｲ: マ, チ, the voiced prefix and カ, イ. ｾｲｶｲ: セ, イ, カ, イ.
    const std::string wrong = "1356|1235|5|16|12";
    const std::string right = "12456|12|16|12";
    const DisplayCase cases[] = {
        // The question asks for a; q is wrong, and the question waits on: the line shows the
        // mark, the key and the question again, which is not said again.
        {"a wrong key", "key 2\nkey Q\n", wrong + "||56|12345||56|1"},
        // a is right; the next question (s) follows it.
        {"a right key after a wrong one", "key 2\nkey Q\nkey A\n", right + "||56|1||56|234"},
    };
    expectShown(cases);
    auto translator = platform::makeKanaBrailleTranslator();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(reading::dotsText(translator->translate("ﾏﾁｶﾞｲ")), wrong);
    EXPECT_EQ(reading::dotsText(translator->translate("ｾｲｶｲ")), right);

    // What is heard and drawn is the same with the braille line as without it.
    const std::string script = "key 2\nkey Q\nkey A\n";  // the level stays as it was
    const std::string withBraille = (scratch_.path() / "with-braille.txt").string();
    const std::string without = (scratch_.path() / "without.txt").string();
    ASSERT_EQ(runHeadless(script, false, without), 3);
    ASSERT_EQ(runHeadless(script, true, withBraille), 3);
    const std::string heard = test_support::readFile(without).value_or("");
    EXPECT_NE(heard.find("speak\tq\ntone\t70\t240\n"), std::string::npos) << heard;
    EXPECT_EQ(test_support::readFile(withBraille).value_or(""), heard);
}

TEST_F(BrailleDisplay, AtTheEndOfAChallengeTheVerdictComesFirst) {
    scratch_.write("RAVIKa01.MON", *platform::utf8ToSjis("ホームポジション\n20\n1\na\ns\n"));
    const DisplayCase cases[] = {
        // At the end the verdict comes first, then the results (ゴーカク キロクワ ドーカナ
        // シュツダイスー 2 ゴトースー 0 ...), not after the statistics in the last window.
        {"the end of a challenge", "key 2\nkey A\nkey S\n",
         expected("ゴーカク_キロクワ_ドーカナ_シュツダイスー_#2_ゴトースー_#0_セイカイリツ_#100")},
    };
    expectShown(cases);
}

/// Keeps each utterance on its way to the driver behind.
class RecordingSpeech final : public platform::SpeechDriver {
  public:
    RecordingSpeech(platform::SpeechDriver& speech, std::vector<std::string>& spoken)
        : speech_(speech), spoken_(spoken) {}
    bool detect() override { return speech_.detect(); }
    std::uint8_t queryMode(std::uint8_t mode) override { return speech_.queryMode(mode); }
    void setMode(std::uint8_t mode, std::uint8_t value) override { speech_.setMode(mode, value); }
    void speak(std::string_view text) override {
        spoken_.emplace_back(text);
        speech_.speak(text);
    }

  private:
    platform::SpeechDriver& speech_;
    std::vector<std::string>& spoken_;
};

/// The program on the headless machine with the braille line, as ravik-headless --braille
/// builds it, and a test that answers for the learner and for the display's keys.
class BrailleProgram : public BrailleDisplay {
  protected:
    void SetUp() override {
        BrailleDisplay::SetUp();
        if (IsSkipped()) {
            return;
        }
        platform::BrlapiConnectionOptions options;
        options.host = display_->brlapiHost();
        options.auth = display_->brlapiAuth();
        options.retryInterval = 100ms;
        output_ = platform::makeBrailleOutput(true, options);
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (!output_->connected() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(output_->connected());
    }

    platform::HeadlessMachine hardware_;
    std::unique_ptr<platform::BrlapiBrailleOutput> output_;
};

TEST_F(BrailleProgram, ShowsTheStatisticsAndKeepsTheDisplaysKeysFromTheProgram) {
    // The alphabet challenge at level 1, every answer right.
    std::ifstream questions(scratch_.path() / "RAVIKa01.MON");
    std::vector<std::string> answers;
    for (std::string line; std::getline(questions, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        answers.push_back(line);
    }
    answers.erase(answers.begin(), answers.begin() + 3);
    answers.erase(std::find(answers.begin(), answers.end(), std::string()), answers.end());
    ASSERT_FALSE(answers.empty());

    // What the program said since the key it took last.
    std::vector<std::string> spoken;
    RecordingSpeech recording(hardware_.speech, spoken);
    platform::BrailleSpeechDriver speech(recording, *output_);
    platform::BrailleKeyBuffer keys(hardware_.keys, *output_);
    std::size_t next = 0;
    bool checked = false;
    std::vector<reading::BrailleCells> windows;
    bool keysStayedOut = false;
    hardware_.keys.setWaitHook([&](platform::HeadlessKeyboard& k) {
        if (next == 0) {
            k.pressKey(platform::pc98::KEY_2);
        } else if (next <= answers.size()) {
            k.typeText(answers[next - 1]);
        } else {
            // The challenge is over: its results make one message, the verdict first (ｺﾞｳｶｸ),
            // then 記録はどうかな, the statistics and what the program said after them. Read it a
            // window at a time.
            auto translator = platform::makeKanaBrailleTranslator();
            ASSERT_NE(translator, nullptr);
            const auto results =
                std::find(spoken.begin(), spoken.end(), *platform::utf8ToSjis("記録はどうかな"));
            ASSERT_NE(results, spoken.end());
            std::vector<std::string> said(results, spoken.end());
            const auto verdict = std::find(said.begin(), said.end(), *platform::utf8ToSjis("ｺﾞｳｶｸ"));
            ASSERT_NE(verdict, said.end());
            std::rotate(said.begin(), verdict, verdict + 1);
            reading::BrailleCells message;
            for (const std::string& text : said) {
                const reading::BrailleCells cells = translator->translateSjis(text);
                if (!message.empty() && !cells.empty()) {
                    message.push_back(0);
                }
                message.insert(message.end(), cells.begin(), cells.end());
            }
            ASSERT_GT(message.size(), 2 * DISPLAY_CELLS) << "the statistics fill more than two displays";
            const std::vector<reading::BrailleCells> expected = wordWrapped(message, DISPLAY_CELLS);
            bool aWidthWouldSplitAWord = false;
            for (std::size_t end = DISPLAY_CELLS; end < message.size(); end += DISPLAY_CELLS) {
                aWidthWouldSplitAWord = aWidthWouldSplitAWord || (message[end - 1] != 0 && message[end] != 0);
            }
            ASSERT_TRUE(aWidthWouldSplitAWord) << "the message shows no word wrapping";
            // The first line waits for the worker's translator, which a cold start under the
            // sanitizers may take seconds to load.
            EXPECT_TRUE(display_->waitForLine(expected[0], 10s))
                << reading::dotsText(expected[0]) << "\nlines seen:\n"
                << linesSeen();
            // The panning keys move through the message a window at a time, each ending between
            // words, a routing key does nothing; none of them reaches the program's key buffer.
            for (std::size_t i = 1; i < expected.size(); ++i) {
                display_->press("ROUTE 3");
                display_->press("FWINRT");
                EXPECT_TRUE(display_->waitForLine(expected[i], 3s))
                    << "window " << i << ": " << reading::dotsText(expected[i]) << "\nlines seen:\n"
                    << linesSeen();
            }
            display_->press("FWINRT");  // at the end already: nothing to show
            // Back through exactly the same windows.
            for (std::size_t i = expected.size() - 1; i-- > 0;) {
                display_->press("FWINLT");
                EXPECT_TRUE(display_->waitForLine(expected[i], 3s))
                    << "panned back to window " << i << ": " << reading::dotsText(expected[i])
                    << "\nlines seen:\n"
                    << linesSeen();
            }
            display_->press("BOT_LEFT");
            EXPECT_TRUE(display_->waitForLine(expected.back(), 3s)) << "to the end";
            display_->press("TOP_LEFT");
            EXPECT_TRUE(display_->waitForLine(expected[0], 3s)) << "back to the start";
            std::this_thread::sleep_for(50ms);
            keysStayedOut = k.pending() == 0;
            checked = true;
            // The machine goes off: the one way out that the program does not take for the end
            // of the questions.
            throw platform::PowerOff{};
        }
        ++next;
        spoken.clear();
    });
    platform::Machine plain = hardware_.machine();
    platform::Machine machine{plain.screen, plain.events, keys,         plain.beeper,
                              speech,       plain.clock,  output_.get()};
    {
        ServiceObjects services(machine);
        Ravik program(machine);
        try {
            EXPECT_TRUE(test_support::succeeded(program.run("/opt/ravik/ravik")));
        } catch (const platform::PowerOff&) {
        }
    }
    EXPECT_TRUE(checked);
    EXPECT_TRUE(keysStayedOut) << "a display key reached the program's key buffer";
}

TEST_F(BrailleDisplay, AWordBeingTypedShowsTheWordTheKanaTypedAndTheNextKana) {
    scratch_.write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n3\nねこ\n"));
    auto translator = platform::makeKanaBrailleTranslator();
    ASSERT_NE(translator, nullptr);
    // After n e: the verdict, the word, the kana typed so far, ﾂｷﾞ and the next kana; then ﾈ,
    // which is what was said.
    const std::string typedNe = reading::dotsText(translator->translate("ｾｲｶｲ ねこ ネ ﾂｷﾞ コ")) + "||" +
                                reading::dotsText(translator->translate("ﾈ"));
    // After n q: q is wrong and not typed; the next kana is still ネ.
    const std::string wrongQ = reading::dotsText(translator->translate("ﾏﾁｶﾞｲ ねこ ﾂｷﾞ ネ")) + "||" +
                               reading::dotsText(translator->translate("ﾈ"));
    const DisplayCase cases[] = {
        {"a kana typed", "key 7\nkey N\nkey E\n", typedNe},
        {"a wrong key", "key 7\nkey N\nkey Q\n", wrongQ},
    };
    expectShown(cases);
}

TEST_F(BrailleDisplay, AServerThatGoesAwayIsSurvivedAndOneThatComesBackGetsTheMessageSoFar) {
    // The server comes back with the same key at the same address: the key lives in the test's
    // folder, not in the first server's.
    const std::string keyFile = (scratch_.path() / "brlapi.key").string();
    test_support::writeFile(keyFile, "5ca1ab1e5ca1ab1e5ca1ab1e5ca1ab1e");
    ::chmod(keyFile.c_str(), 0600);
    display_.reset();
    auto started = test_support::VirtualBrailleDisplay::start(DISPLAY_CELLS, 0, keyFile);
    ASSERT_TRUE(started) << started.message();
    display_ = std::move(started).value();
    const int port = display_->port();
    platform::BrlapiConnectionOptions options;
    options.host = display_->brlapiHost();
    options.auth = display_->brlapiAuth();
    options.retryInterval = 100ms;
    const auto output = platform::makeBrailleOutput(true, options);
    output->say(*platform::utf8ToSjis("ｼﾌﾄ"));
    EXPECT_TRUE(display_->waitForLine(onDisplay("1256|1346|2345"), 3s)) << linesSeen();

    display_.reset();
    // The program goes on without waiting for the server.
    const auto before = std::chrono::steady_clock::now();
    output->keyTaken();
    output->say(*platform::utf8ToSjis("ﾘﾀｰﾝ"));
    output->answerJudged(platform::AnswerVerdict::WRONG);
    // Far below what waiting for a vanished server would take, and above what a loaded
    // two-core machine may spend descheduled.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 250ms);
    const auto noticeBy = std::chrono::steady_clock::now() + 3s;
    while (output->connected() && std::chrono::steady_clock::now() < noticeBy) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(output->connected());

    auto again = test_support::VirtualBrailleDisplay::start(DISPLAY_CELLS, port, keyFile);
    ASSERT_TRUE(again) << again.message();
    display_ = std::move(again).value();
    // ﾏﾁｶﾞｲ ﾘﾀｰﾝ: the verdict too.
    EXPECT_TRUE(display_->waitForLine(onDisplay("1356|1235|5|16|12||125|135|25|356"), 3s)) << linesSeen();
}

TEST(BrailleOutput, WithoutAServerNothingWaitsAndNothingIsLoaded) {
    platform::BrlapiConnectionOptions options;
    options.host = "127.0.0.1:" + std::to_string(65535 - 4101);  // nothing listens there
    options.auth = "none";
    bool translatorMade = false;
    options.makeTranslator = [&translatorMade] {
        translatorMade = true;
        return std::unique_ptr<reading::KanaBrailleTranslator>();
    };
    const auto before = std::chrono::steady_clock::now();
    {
        const auto output = platform::makeBrailleOutput(true, options);
        for (int i = 0; i < 1000; ++i) {
            output->keyTaken();
            output->say("abc");
        }
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(output->connected());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_FALSE(translatorMade);
    EXPECT_EQ(platform::makeBrailleOutput(false, options), nullptr) << "braille switched off";
}

TEST(BrailleOutput, AServerThatNeverAnswersHoldsNothingUp) {
    // A listener that takes the connection and never says a word, as a stalled server does.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    const int port = ntohs(address.sin_port);
    ASSERT_GT(port, 4101);

    platform::BrlapiConnectionOptions options;
    options.host = "127.0.0.1:" + std::to_string(port - 4101);
    options.auth = "none";
    const auto started = std::chrono::steady_clock::now();
    {
        const auto output = platform::makeBrailleOutput(true, options);
        std::this_thread::sleep_for(100ms);  // the worker is now waiting for the server's answer
        const auto before = std::chrono::steady_clock::now();
        for (int i = 0; i < 10'000; ++i) {
            output->keyTaken();
            output->say("abc");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
        EXPECT_FALSE(output->connected());
    }
    // Letting go waits a moment for the worker, then leaves it behind.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    ::close(listener);
}

}  // namespace
