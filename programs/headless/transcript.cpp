/*
 * Writes events as tab-separated lines to one output stream. Speech and beeper events come through
 * the callback that the constructor sets on the log, display and input events through the observer
 * methods; both write straight to the stream, so the lines stand in the order of the calls. Texts
 * pass through transcriptText first.
 */
#include "programs/headless/transcript.h"

#include <cstdio>
#include <string>

#include "platform/sjis.h"

namespace runner {
namespace {

std::string hex2(unsigned value) {
    // Two digits and the closing null fit; the mask below cuts the value to one byte, so 0x1C5
    // gives C5.
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFFu);
    return buffer;
}

struct EventWriter {
    std::ostream& out;
    void operator()(const platform::SpeakEvent& e) const {
        out << "speak\t" << transcriptText(e.sjisText) << '\n';
    }
    void operator()(const platform::ToneEvent& e) const {
        out << "tone\t" << e.frequencyHz << '\t' << e.durationMs << '\n';
    }
    void operator()(const platform::RestEvent& e) const { out << "rest\t" << e.durationMs << '\n'; }
    // Mode requests to the speech driver are not part of the transcript.
    void operator()(const platform::SpeechQueryEvent&) const {}
    void operator()(const platform::SpeechSetEvent&) const {}
};

}  // namespace

std::string transcriptText(std::string_view sjis) {
    std::string escaped;
    for (const char c : sjis) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
        // below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // A tab inside a text becomes \x09 and cannot be taken for a field separator.
            escaped += "\\x" + hex2(byte);
        } else {
            escaped += c;
        }
    }
    // Control bytes are single bytes in Shift JIS and never trail bytes, so escaping them
    // before the conversion leaves every other character whole.
    return platform::sjisToUtf8(escaped);
}

Transcript::Transcript(std::ostream& out, platform::HeadlessLog& log) : out_(out), log_(log) {
    // The callback holds this object's address, so the destructor must take it off the log.
    log_.streamTo([this](const platform::HeadlessEvent& event) { std::visit(EventWriter{out_}, event); });
}

Transcript::~Transcript() {
    log_.streamTo(nullptr);
}

void Transcript::catchUp() {
    out_.flush();
}

void Transcript::boxText(const JBRect& rect, std::string_view text) {
    out_ << "draw\t" << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom << '\t'
         << transcriptText(text) << '\n';
}

void Transcript::screenCleared() {
    out_ << "clear\n";
}

void Transcript::keyRead(const KeyDataObj& key) {
    out_ << "key\t" << hex2(key.scanCode) << '\t' << hex2(key.charCode) << '\t' << hex2(key.modifiers)
         << '\n';
}

void Transcript::consoleCharRead(std::uint8_t character) {
    out_ << "char\t" << hex2(character) << '\n';
}

void Transcript::end(std::string_view reason) {
    out_ << "end\t" << reason << '\n';
    out_.flush();
}

}  // namespace runner
