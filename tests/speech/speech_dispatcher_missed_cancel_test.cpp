// A key's cancel that the server answers but misses, as speech-dispatcher does when the cancel
// comes while it hands the text to its output module (on a loaded machine, now and then): the
// driver says it again until the server reports the text cut, and only then sends the next.
// A scripted server plays the miss every time; the real server's is too rare to test on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/voice/speech_dispatcher_driver.h"
#include "tests/speech/scripted_ssip_server.h"
#include "tests/support/recording_diagnostics.h"

namespace {

using namespace std::chrono_literals;
using platform::SpeechdReport;
using Report = std::pair<SpeechdReport, std::string>;

/// What the driver reports, from its worker thread, for the test to wait on.
class Reports {
  public:
    void add(Report report) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(report));
        changed_.notify_all();
    }
    bool waitFor(const Report& wanted) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(
            lock, 10s, [&] { return std::find(items_.begin(), items_.end(), wanted) != items_.end(); });
    }
    std::vector<Report> items() {
        const std::lock_guard lock(mutex_);
        return items_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Report> items_;
};

/// Answers every command as speech-dispatcher does; the first text sounds until cancelled,
/// and the first cancel of it is answered but missed. The later texts begin and end at once.
void playServerThatMissesTheFirstCancel(test_support::ScriptedServer& server,
                                        std::vector<std::string>& commands) {
    server.accept();
    int messages = 0;
    int cancels = 0;
    bool firstSounds = false;
    while (true) {
        std::string line = server.readLine();
        if (line.empty()) {
            return;  // the driver has gone
        }
        line.pop_back();  // the carriage return
        commands.push_back(line);
        const std::string id = std::to_string(messages + 1);
        if (line == "SPEAK") {
            server.write("230 OK RECEIVING DATA\r\n");
            server.readLine();  // the text
            server.readLine();  // the dot that ends it
            ++messages;
            server.write("225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n701-" + id +
                         "\r\n701-1\r\n701 BEGIN\r\n");
            if (messages == 1) {
                firstSounds = true;
            } else {
                server.write("702-" + id + "\r\n702-1\r\n702 END\r\n");
            }
        } else if (line == "CANCEL SELF") {
            server.write("213 OK CANCELED\r\n");
            if (firstSounds && ++cancels == 2) {
                firstSounds = false;
                server.write("703-1\r\n703-1\r\n703 CANCELED\r\n");
            }
        } else if (line == "GET RATE") {
            server.write("251-0\r\n251 OK GET RETURNED\r\n");
        } else {
            server.write("200 OK\r\n");
        }
    }
}

TEST(SpeechDispatcherMissedCancel, IsSaidAgainUntilTheServerReportsTheTextCutBeforeTheNextIsSent) {
    test_support::ScriptedServer server;
    std::vector<std::string> commands;
    std::thread script([&] { playServerThatMissesTheFirstCancel(server, commands); });
    std::unique_ptr<reading::ReadingConverter> noConverter;
    test_support::RecordingDiagnostics diagnostics;
    auto driver = platform::SpeechDispatcherDriver::connect(
        diagnostics, platform::SsipAddress::local(server.path()), noConverter, {},
        [](std::unique_ptr<reading::ReadingConverter>) { return nullptr; });
    if (driver == nullptr) {
        script.detach();  // still waiting for a client: the test is over anyway
        FAIL() << "the scripted server's socket takes no connection";
    }
    Reports reports;
    driver->setObserver([&](SpeechdReport what, const std::string& text) { reports.add({what, text}); });

    driver->speak("NAGAI SETSUMEI");
    const bool begun = reports.waitFor({SpeechdReport::Begin, "NAGAI SETSUMEI"});
    driver->cancel();  // the key
    driver->speak("RETURN");
    const bool heard = begun && reports.waitFor({SpeechdReport::End, "RETURN"});
    const bool fellBack = driver->fellBack();
    driver.reset();  // the script ends when the driver hangs up
    script.join();

    ASSERT_TRUE(begun);
    ASSERT_TRUE(heard);
    EXPECT_FALSE(fellBack);
    const std::vector<Report> expected{{SpeechdReport::Sent, "NAGAI SETSUMEI"},
                                       {SpeechdReport::Begin, "NAGAI SETSUMEI"},
                                       {SpeechdReport::Cancelled, "NAGAI SETSUMEI"},
                                       {SpeechdReport::Sent, "RETURN"},
                                       {SpeechdReport::Begin, "RETURN"},
                                       {SpeechdReport::End, "RETURN"}};
    EXPECT_EQ(reports.items(), expected) << "the missed cancel let the cut text sound on under the next";
    // The cancel was said again, and the next text went only after the server reported the cut.
    const auto secondSpeak =
        std::find(std::next(std::find(commands.begin(), commands.end(), "SPEAK")), commands.end(), "SPEAK");
    EXPECT_GE(std::count(commands.begin(), secondSpeak, "CANCEL SELF"), 2);
}

}  // namespace
