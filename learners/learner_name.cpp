/*
 * Decides whether a UTF-8 string can serve as a learner's folder name and words the verdict for a
 * message. checkLearnerName goes from plain byte tests through UTF-8 decoding to the Shift JIS
 * conversion and returns the first problem it meets, so a name with several faults reports one.
 * Nothing here keeps state or touches the file system. describeNameProblem takes that result and
 * gives text its caller still has to translate.
 */
#include "learners/learner_name.h"

#include <cstdint>
#include <optional>

#include "platform/sjis.h"
#include "platform/translation.h"

namespace learners {

namespace {

constexpr std::string_view FULL_WIDTH_SPACE = "\u3000";

// Needs a non-empty string, since front and back of an empty view are undefined; checkLearnerName
// has already returned EMPTY by then.
bool hasSurroundingSpace(std::string_view utf8) {
    return utf8.front() == ' ' || utf8.back() == ' ' || utf8.starts_with(FULL_WIDTH_SPACE) ||
           utf8.ends_with(FULL_WIDTH_SPACE);
}

/// Code points of valid UTF-8, or nothing when it is not valid.
std::optional<std::size_t> countCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // For た the lead byte is 0xE3, and 0xE3 >> 4 is 0xE, so the length is 3; たろう has nine
        // bytes and counts as 3. A continuation byte in lead position, or 0xF8 and above, gets 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // Must come before the inner loop: it keeps text[i + k] inside the view when the last
        // character is cut off.
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
        i += length;
    }
    return count;
}

}  // namespace

NameProblem checkLearnerName(std::string_view utf8) {
    if (utf8.empty()) {
        return NameProblem::EMPTY;
    }
    // Testing single bytes is enough, because the bytes of a multi-byte UTF-8 character are 0x80
    // or above and cannot equal a control, slash or backslash.
    for (const char c : utf8) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return NameProblem::CONTROL_CHARACTER;
        }
        if (c == '/' || c == '\\') {
            return NameProblem::PATH_SEPARATOR;
        }
    }
    if (utf8.front() == '.' || utf8.find("..") != std::string_view::npos) {
        return NameProblem::DOTS;
    }
    if (hasSurroundingSpace(utf8)) {
        return NameProblem::SURROUNDING_SPACE;
    }
    const auto characters = countCodePoints(utf8);
    if (!characters) {
        return NameProblem::NOT_UTF8;
    }
    if (*characters > LEARNER_NAME_MAX_CHARACTERS) {
        return NameProblem::TOO_LONG;
    }
    const auto sjis = platform::utf8ToSjis(utf8);
    if (!sjis) {
        return NameProblem::NOT_SHIFT_JIS;
    }
    // C1 controls (U+0080 to U+009F) have no Shift JIS form, so the conversion refused them.
    return NameProblem::NONE;
}

const char* describeNameProblem(NameProblem problem) {
    switch (problem) {
        case NameProblem::NONE:
            return trLater("the name is valid");
        case NameProblem::EMPTY:
            return trLater("the name is empty");
        case NameProblem::TOO_LONG:
            return trLater("the name is longer than 20 characters");
        case NameProblem::NOT_UTF8:
            return trLater("the name is not valid UTF-8");
        case NameProblem::NOT_SHIFT_JIS:
            return trLater("the name has a character that cannot be shown or spoken");
        case NameProblem::CONTROL_CHARACTER:
            return trLater("the name has a control character");
        case NameProblem::PATH_SEPARATOR:
            return trLater("the name has a / or \\");
        case NameProblem::DOTS:
            return trLater("the name starts with a dot or has \"..\"");
        case NameProblem::SURROUNDING_SPACE:
            return trLater("the name starts or ends with a space");
    }
    return trLater("the name is not valid");
}

}  // namespace learners
