#include "platform/speech/speech_dispatcher_driver.h"

#include <libspeechd.h>

#include <cstdlib>

namespace platform {

struct SpeechDispatcherDriver::Connection {
    SPDConnection* connection = nullptr;
    ~Connection() {
        if (connection != nullptr) {
            spd_close(connection);
        }
    }
};

std::unique_ptr<SpeechDispatcherDriver> SpeechDispatcherDriver::connect(
    std::unique_ptr<ReadingConverter>& converter) {
    char* error = nullptr;
    // No address: the user's default socket. No autospawn: a server is used only when the user
    // already runs one.
    SPDConnection* connection = spd_open2("ravik", "speech", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    std::free(error);
    if (connection == nullptr) {
        return nullptr;
    }
    auto owned = std::make_unique<Connection>();
    owned->connection = connection;
    // Only the language is chosen; voice, rate, pitch and volume stay the user's.
    spd_set_language(connection, "ja");
    return std::unique_ptr<SpeechDispatcherDriver>(
        new SpeechDispatcherDriver(std::move(owned), std::move(converter)));
}

SpeechDispatcherDriver::SpeechDispatcherDriver(std::unique_ptr<Connection> connection,
                                               std::unique_ptr<ReadingConverter> converter)
    : connection_(std::move(connection)), converter_(std::move(converter)), queue_(*this) {}

SpeechDispatcherDriver::~SpeechDispatcherDriver() {
    queue_.cancel();
}

void SpeechDispatcherDriver::utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) {
    const std::string text = converter_ != nullptr ? converter_->toKana(utf8Text) : utf8Text;
    if (text.empty() || !stillWanted()) {
        return;
    }
    spd_say(connection_->connection, SPD_TEXT, text.c_str());
}

void SpeechDispatcherDriver::cutOff() {
    spd_cancel(connection_->connection);
}

}  // namespace platform
