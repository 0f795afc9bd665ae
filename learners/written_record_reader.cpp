#include "learners/written_record_reader.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/unicode_text.h"

namespace learners {

namespace {

/// A cursor over the line that gives up, for good, at the first byte out of the written form.
class WrittenForm {
  public:
    explicit WrittenForm(std::string_view line) : rest_(line) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && rest_.empty(); }

    /// The exact bytes, or a failure.
    void expect(std::string_view bytes) {
        if (ok_ && rest_.starts_with(bytes)) {
            rest_.remove_prefix(bytes.size());
        } else {
            ok_ = false;
        }
    }
    /// True, and past them, when the bytes come next; nothing moves otherwise.
    bool take(std::string_view bytes) {
        if (ok_ && rest_.starts_with(bytes)) {
            rest_.remove_prefix(bytes.size());
            return true;
        }
        return false;
    }

    /// "key": then an integer as the general reader keeps it (0 past ±10⁹).
    int intField(std::string_view key) {
        field(key);
        return integer();
    }
    std::int64_t int64Field(std::string_view key) { return intField(key); }
    /// "key": then a number of seconds as the program writes one (1.3, 0.0), kept as the
    /// general reader keeps it.
    double secondsField(std::string_view key) {
        field(key);
        return seconds();
    }
    /// "key": then a string.
    std::string stringField(std::string_view key) {
        field(key);
        return string();
    }

    /// True, and past it, when a comma and the field "key" come next (an optional field).
    bool takeField(std::string_view key) {
        if (!ok_ || !rest_.starts_with(",\"") || !rest_.substr(2).starts_with(key) ||
            !rest_.substr(2 + key.size()).starts_with("\":")) {
            return false;
        }
        rest_.remove_prefix(2 + key.size() + 2);
        return true;
    }
    int integerValue() { return integer(); }
    std::string stringValue() { return string(); }

  private:
    void field(std::string_view key) {
        expect("\"");
        expect(key);
        expect("\":");
    }

    /// An integer as JSON writes one; longer numbers, fractions and exponents are not in the
    /// written form.
    int integer() {
        if (!ok_) {
            return 0;
        }
        const bool negative = take("-");
        std::size_t digits = 0;
        std::int64_t value = 0;
        while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
            // Past twelve digits the line is left to the general reader, so no more is added up.
            if (digits < 12) {
                value = value * 10 + (rest_[digits] - '0');
            }
            ++digits;
        }
        if (digits == 0 || digits > 12 || (digits > 1 && rest_[0] == '0') ||
            (digits < rest_.size() &&
             (rest_[digits] == '.' || rest_[digits] == 'e' || rest_[digits] == 'E'))) {
            ok_ = false;
            return 0;
        }
        rest_.remove_prefix(digits);
        if (negative) {
            value = -value;
        }
        return value < -1'000'000'000 || value > 1'000'000'000 ? 0 : static_cast<int>(value);
    }

    /// A decimal number without sign or exponent, below 10⁹: any other number (which the
    /// general reader may keep as 0) is not in the written form.
    double seconds() {
        if (!ok_) {
            return 0;
        }
        std::size_t whole = 0;
        while (whole < rest_.size() && rest_[whole] >= '0' && rest_[whole] <= '9') {
            ++whole;
        }
        std::size_t length = whole;
        if (length < rest_.size() && rest_[length] == '.') {
            std::size_t fraction = length + 1;
            while (fraction < rest_.size() && rest_[fraction] >= '0' && rest_[fraction] <= '9') {
                ++fraction;
            }
            length = fraction - length > 1 ? fraction : 0;
        }
        double value = 0;
        if (whole == 0 || whole > 9 || length == 0 || (whole > 1 && rest_[0] == '0') ||
            (length < rest_.size() && (rest_[length] == 'e' || rest_[length] == 'E')) ||
            std::from_chars(rest_.data(), rest_.data() + length, value).ptr != rest_.data() + length) {
            ok_ = false;
            return 0;
        }
        rest_.remove_prefix(length);
        return value;
    }

    /// A string without escapes but \" and \\ (the program writes no others for its texts);
    /// its bytes must be well-formed UTF-8, as the general reader requires.
    std::string string() {
        expect("\"");
        std::string text;
        while (ok_) {
            const std::size_t stop = rest_.find_first_of("\"\\");
            if (stop == std::string_view::npos) {
                ok_ = false;
                break;
            }
            text.append(rest_.substr(0, stop));
            const char at = rest_[stop];
            rest_.remove_prefix(stop + 1);
            if (at == '"') {
                break;
            }
            if (!rest_.empty() && (rest_[0] == '"' || rest_[0] == '\\')) {
                text.push_back(rest_[0]);
                rest_.remove_prefix(1);
            } else {
                ok_ = false;
            }
        }
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                ok_ = false;
            }
        }
        if (ok_ && !platform::isValidUtf8(text)) {
            ok_ = false;
        }
        return text;
    }

    std::string_view rest_;
    bool ok_ = true;
};

std::optional<Outcome> outcomeOf(std::string_view keyword) {
    for (const Outcome outcome : {Outcome::PASS, Outcome::FAIL, Outcome::ABORT, Outcome::LEVEL_SET}) {
        if (keyword == outcomeKeyword(outcome)) {
            return outcome;
        }
    }
    return std::nullopt;
}

/// [{"name":…,"code":…},…] after its opening bracket, to the closing one.
void readKeys(WrittenForm& form, std::vector<KeyPressRecord>& keys) {
    if (form.take("]")) {
        return;
    }
    do {
        KeyPressRecord key;
        form.expect("{");
        key.name = form.stringField("name");
        form.expect(",");
        key.code = form.intField("code");
        form.expect("}");
        keys.push_back(std::move(key));
    } while (form.ok() && form.take(","));
    form.expect("]");
}

}  // namespace

std::optional<ChallengeRecord> readWrittenRecord(std::string_view line) {
    WrittenForm form(line);
    form.expect("{");
    if (form.intField("version") != HISTORY_FORMAT_VERSION) {
        return std::nullopt;
    }
    form.expect(",");
    const std::string time = form.stringField("time");
    form.expect(",");
    const std::string kind = form.stringField("kind");
    ChallengeRecord record;
    form.expect(",");
    record.level = form.intField("level");
    form.expect(",");
    record.questionFile = form.stringField("file");
    form.expect(",");
    record.questions = form.intField("questions");
    form.expect(",");
    record.asked = form.intField("asked");
    form.expect(",");
    record.wrong = form.intField("wrong");
    form.expect(",");
    record.rate = form.intField("rate");
    form.expect(",");
    record.seconds = form.intField("seconds");
    form.expect(",");
    record.timeLimit = form.intField("timeLimit");
    form.expect(",");
    record.errorLimit = form.intField("errorLimit");
    form.expect(",");
    const std::string result = form.stringField("result");
    // A words challenge's speed, which the general reader takes from any record that has it.
    if (form.takeField("kanaPerMinute")) {
        record.kanaPerMinute = form.integerValue();
    }
    // A teacher's setting of a level says the level it had before.
    if (result == outcomeKeyword(Outcome::LEVEL_SET)) {
        form.expect(",");
        record.levelBefore = form.intField("from");
    }
    form.expect(",\"items\":[");
    if (!form.take("]")) {
        do {
            QuestionRecord question;
            form.expect("{");
            question.expected = form.stringField("expected");
            form.expect(",\"keys\":[");
            readKeys(form, question.keys);
            form.expect(",");
            question.seconds = form.int64Field("seconds");
            // A word's details; the general reader keeps them only while every question before
            // had them, so a line where that is not so is left to it.
            if (form.takeField("reading")) {
                if (record.wordDetails.size() != record.items.size()) {
                    return std::nullopt;
                }
                WordDetail word;
                word.reading = form.stringValue();
                form.expect(",\"wrongKeys\":[");
                readKeys(form, word.wrongKeys);
                form.expect(",");
                word.secondsPerKana = form.secondsField("secondsPerKana");
                record.wordDetails.push_back(std::move(word));
            }
            form.expect("}");
            record.items.push_back(std::move(question));
            if (!form.ok()) {
                return std::nullopt;
            }
        } while (form.take(","));
        form.expect("]");
    }
    form.expect("}");
    if (!form.atEnd()) {
        return std::nullopt;
    }
    // What the general reader checks past the form.
    const auto when = parseLocalTime(time);
    const auto kindRead = kindFromKeyword(kind);
    const auto outcome = outcomeOf(result);
    if (!when || !kindRead || !outcome) {
        return std::nullopt;
    }
    record.time = when->first;
    record.utcOffsetMinutes = when->second;
    record.kind = *kindRead;
    record.outcome = *outcome;
    return record;
}

}  // namespace learners
