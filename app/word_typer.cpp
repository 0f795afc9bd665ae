/*
 * Runs one word of a words challenge: askWord parses and shows the question, then reads keys until
 * the reading is typed in full or the learner leaves. Each judged key goes through typeWordKey,
 * which advances a KanaTyping, and the step it returns decides what is counted, played and spoken.
 * The free functions turn kana into speech, the key functions turn key presses into speech, and
 * tellProgress shows how far the word has come. Kana are handled as code points and become Shift
 * JIS only on their way to the screen, the voice or a listener.
 */
#include "app/word_typer.h"

#include "app/c_text.h"
#include "app/input_observer.h"
#include "app/kana_keys.h"
#include "app/key_announcer.h"
#include "app/key_text.h"
#include "app/spoken_key_name.h"
#include "keyboard/read_key.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/word_question.h"
#include "speech/speak.h"
#include "words_texts.h"

namespace {

constexpr std::int16_t WRONG_KEY_EFFECT = 8;
constexpr std::int16_t WORD_TYPED_EFFECT = 19;

// Text that cannot be converted gives an empty string, so it is left unsaid instead of ending the
// word.
std::string sjisOf(std::u32string_view text) {
    return platform::utf8ToSjis(platform::encodeUtf8(text)).value_or(std::string());
}

/// Kana in full-width katakana, Shift JIS.
std::string katakanaSjis(std::u32string_view kana) {
    return platform::utf8ToSjis(reading::toKatakana(kana)).value_or(std::string());
}

bool isSmallKana(char32_t c) {
    switch (c) {
        case U'ぁ':
        case U'ぃ':
        case U'ぅ':
        case U'ぇ':
        case U'ぉ':
        case U'っ':
        case U'ゃ':
        case U'ゅ':
        case U'ょ':
        case U'ゎ':
        case U'ゕ':
        case U'ゖ':
            return true;
        default:
            return false;
    }
}

/// The large kana of a small one: the code point after it, but for ゕ and ゖ.
char32_t largeKana(char32_t small) {
    // Call this only for a character isSmallKana accepts: っ (U+3063) gives つ (U+3064), but any
    // other character would just give its neighbour. ゕ and ゖ stand apart from か and け in Unicode,
    // so adding one would miss them.
    if (small == U'ゕ') {
        return U'か';
    }
    if (small == U'ゖ') {
        return U'け';
    }
    return small + 1;
}

std::string halfWidth(std::u32string_view kana) {
    std::u32string out;
    // Adding 0x60 moves a hiragana code point to its katakana, so ゐ (U+3090) becomes ヰ (U+30F0);
    // toHiragana comes first so that katakana input is not shifted out of its block.
    for (const char32_t c : kana) {
        const std::u32string half = reading::halfWidthKanaFor(c);
        // Kana without a half-width form (ゐ, ゑ) are said in full-width katakana.
        out += half.empty() ? std::u32string(1, reading::toHiragana(std::u32string(1, c))[0] + 0x60) : half;
    }
    return sjisOf(out);
}

std::optional<std::string_view> nameOfSign(char32_t c) {
    switch (c) {
        case U'ー':
            return words_texts::LONG_VOWEL_SPOKEN;
        case U'、':
            return words_texts::COMMA_SPOKEN;
        case U'。':
            return words_texts::FULL_STOP_SPOKEN;
        case U'・':
            return words_texts::MIDDLE_DOT_SPOKEN;
        case U'「':
            return words_texts::OPENING_BRACKET_SPOKEN;
        case U'」':
            return words_texts::CLOSING_BRACKET_SPOKEN;
        default:
            return std::nullopt;
    }
}

/// Words said one after another, a space between.
void appendSaid(std::string& said, std::string_view word) {
    if (word.empty()) {
        return;
    }
    if (!said.empty()) {
        said.push_back(' ');
    }
    said.append(word);
}

}  // namespace

// Signs and small kana get special wording only when they stand alone; a longer unit such as きゃ is
// said as one sound by halfWidth.
std::string spokenKana(std::u32string_view unit) {
    if (unit.size() == 1) {
        if (const auto name = nameOfSign(unit[0])) {
            return std::string(*name);
        }
        if (isSmallKana(unit[0])) {
            return std::string(words_texts::SMALL_KANA_PREFIX) +
                   halfWidth(std::u32string(1, largeKana(unit[0])));
        }
    }
    return halfWidth(unit);
}

// A small kana completed on its own is joined to the large one before it: ゃ after き is said as ｷｬ,
// the sound now finished. っ is left out because it does not blend with the kana before it. With no
// kana before (U'\0') or another small one, spokenKana names it alone.
std::string spokenCompletedKana(std::u32string_view unit, char32_t kanaBefore) {
    if (!unit.empty() && unit[0] != U'っ' && isSmallKana(unit[0]) && reading::isHiragana(kanaBefore) &&
        !isSmallKana(kanaBefore)) {
        return halfWidth(std::u32string(1, kanaBefore)) + halfWidth(unit);
    }
    return spokenKana(unit);
}

std::string WordTyper::spokenKeyOf(const KeyDataObj& key) const {
    const KeyText text = keyTextFor(key, names_, keyboard_);
    return spokenKeyName(key, text.ownKey, names_, keyboard_);
}

std::string WordTyper::spokenStroke(const KeyDataObj& key) const {
    if ((key.modifiers & MOD_SHIFT_2) == 0) {
        return spokenKeyOf(key);
    }
    // A shifted kana or sign is told as SHIFT and the key it is on, as the key top prints that
    // key (ｼﾌﾄ ﾂ for ｯ): the small kana alone would be all but silent.
    const bool kana = (key.modifiers & MOD_KANA) != 0;
    const std::uint8_t own = keyboard_.layout().charCodeFor(
        key.scanCode, kana ? platform::pc98::KeyTable::KANA : platform::pc98::KeyTable::NORMAL);
    // Only the shift bits are cleared: MOD_KANA stays, so the key is named in the same kana or
    // normal state its character was looked up in.
    const KeyDataObj unshifted(key.scanCode, own,
                               static_cast<std::uint8_t>(key.modifiers & ~(MOD_SHIFT_1 | MOD_SHIFT_2)));
    std::string said(keyboard_.shiftWords().spoken);
    appendSaid(said, spokenKeyOf(unshifted));
    return said;
}

void WordTyper::beginChallenge() {
    if (!keyboard_.hasKanaLock()) {
        // Words are typed in romaji here: said before the first word, so that a learner used to
        // kana input does not look for a カナ lock this keyboard lacks.
        const keyboard::ModifierWords message = keyboard::romajiOnlyMessage();
        view_.showMessage(message.drawn, message.spoken);
    }
}

std::string WordTyper::spokenNextKeys(const reading::KanaTyping& typing, bool kanaInput) const {
    std::string said;
    // A kana or letter for which no key is found adds nothing, and the rest is still said.
    auto add = [&](const std::optional<KeyDataObj>& key) {
        if (key) {
            appendSaid(said, spokenStroke(*key));
        }
    };
    if (kanaInput) {
        for (const char32_t half : typing.nextKanaKeys()) {
            add(keyTypingKana(keyboard_, half));
        }
        return said;
    }
    const std::string spelling = typing.nextRomaji();
    const std::string_view pending = typing.pendingRomaji();
    // Letters already typed are not told again: with "ka" as the spelling and "k" pending, only
    // the A key is said. If the pending letters do not begin this spelling, it is said whole. The
    // result is a view into spelling, which must stay alive through the loop below.
    const std::string_view left = std::string_view(spelling).starts_with(pending)
                                      ? std::string_view(spelling).substr(pending.size())
                                      : spelling;
    for (const char letter : left) {
        add(keyTypingCharacter(keyboard_, letter));
    }
    return said;
}

// The view gets the progress alone, the listener the question followed by the progress. Once the
// word is finished the next-kana mark is left out, as there is no next kana to ask for.
void WordTyper::tellProgress(platform::AnswerListener* answers, std::string_view shown,
                             const reading::KanaTyping& typing) {
    std::string progress = katakanaSjis(typing.typedKana());
    if (!typing.finished()) {
        appendSaid(progress, words_texts::NEXT_KANA_MARK);
        appendSaid(progress, katakanaSjis(typing.nextKana()));
    }
    view_.showWordProgress(progress);
    if (answers != nullptr) {
        std::string text(shown);
        appendSaid(text, progress);
        answers->wordProgress(text);
    }
}

WordAnswer WordTyper::askWord(std::string_view questionLine, ChallengeObserver* observer,
                              platform::AnswerListener* answers) {
    WordAnswer answer;
    const auto question = reading::parseWordQuestion(cText(questionLine));
    // The answer goes back with zero keys and aborted false, so an unusable line does not look
    // like a stop.
    if (!question) {
        // A line the lesson check reports; the learner goes on with the next word.
        return answer;
    }
    keyView_.keyPanelOffset = 0;
    reading::KanaTyping typing(romaji_, question->reading);
    // Set before any key is read, so a word stopped halfway also reports its full length; a caller
    // must look at aborted before taking these kana as typed.
    answer.kana = static_cast<int>(question->reading.size());
    view_.showQuestion(question->shown);
    if (observer != nullptr) {
        observer->questionShown(question->shown);
    }
    if (answers != nullptr) {
        // A wrong key is read beside the next kana, said after it, not beside a key question.
        answers->questionAsked({});
    }
    tellProgress(answers, question->shown, typing);
    // Without a カナ lock every key is romaji, whatever lock state the machine reports.
    bool kanaInput = keyboard_.hasKanaLock() && (keys_.shiftStatus() & platform::SHIFT_STATUS_KANA) != 0;
    // Counts repeat chords in a row: the first repeats the question, the second spells the
    // reading, the third and later ones tell the next keys. Any other key starts the count again.
    int repeats = 0;
    while (!typing.finished()) {
        const KeyDataObj key = readKey(keys_);
        if (InputObserver* input = inputObserver()) {
            input->keyRead(key);
        }
        if (isRepeatQuestionChord(key)) {
            ++repeats;
            if (repeats == 1) {
                view_.repeatQuestion(question->shown);
            } else if (repeats == 2) {
                std::string spelled;
                // One kana at a time, so きゃ is spelled as き and then a small ゃ, not blended.
                for (const char32_t kana : typing.reading()) {
                    appendSaid(spelled, spokenKana(std::u32string(1, kana)));
                }
                speak(spelled);
            } else {
                // Here kanaInput is the mode of the last judged key, or of the lock state at the
                // start of the word, since the chord itself does not update it.
                speak(spokenNextKeys(typing, kanaInput));
            }
            continue;
        }
        repeats = 0;
        keyView_.hideKeyPanels();
        const KeyText text = keyTextFor(key, names_, keyboard_);
        keyView_.showKeyPanel(text.drawn, text.wide);
        // Tested before the count below, so the stopping key is not among the keys typed; counts
        // made so far are still returned.
        if ((key.modifiers & MOD_SHIFT_2) != 0 && key.scanCode == platform::pc98::KEY_ESC) {
            speak(spokenKeyName(key, text.ownKey, names_, keyboard_));
            answer.aborted = true;
            return answer;
        }
        answer.keys = platform::low16(static_cast<std::int64_t>(answer.keys) + 1);
        // Taken from each key, so a lock changed in the middle of a word also changes the help
        // given for the next keys.
        kanaInput = keyboard_.hasKanaLock() && (key.modifiers & MOD_KANA) != 0;
        // Must be read before typeWordKey advances the typing: it is the place in the reading
        // where the newly completed kana begin.
        const std::size_t typedBefore = typing.typedKana().size();
        const reading::TypingStep step = typeWordKey(keyboard_, typing, key);
        if (observer != nullptr) {
            observer->wordKeyTyped(text.drawn, key.scanCode, step.accepted);
        }
        if (answers != nullptr) {
            answers->answerJudged(step.accepted ? platform::AnswerVerdict::RIGHT
                                                : platform::AnswerVerdict::WRONG);
        }
        if (!step.accepted) {
            answer.wrongKeys = platform::low16(static_cast<std::int64_t>(answer.wrongKeys) + 1);
            view_.playEffect(WRONG_KEY_EFFECT);
            // The learner hears the kana still wanted, not the name of the wrong key.
            speak(spokenKana(typing.nextKana()));
            tellProgress(answers, question->shown, typing);
            continue;
        }
        // An accepted key that completes no kana, such as the K of か in romaji, is echoed by its
        // own name.
        if (step.completed.empty()) {
            speak(spokenKeyName(key, text.ownKey, names_, keyboard_));
        } else {
            // The kana is the key's echo: said at once, nothing before it.
            std::string said;
            // Moves along the reading by the length of each unit, so every unit gets the kana just
            // before it. With き already typed and ゃ completed, it starts at 1 and finds き; at 0
            // there is none, and U'\0' avoids reading before the start.
            std::size_t at = typedBefore;
            for (const auto& unit : step.completed) {
                const char32_t before = at > 0 ? typing.reading()[at - 1] : U'\0';
                appendSaid(said, spokenCompletedKana(unit, before));
                at += unit.size();
            }
            speak(said);
        }
        tellProgress(answers, question->shown, typing);
    }
    // Reached only when the whole reading is typed; a stopped word returns earlier, without this
    // notice, the effect or the closing repeat of the question.
    if (observer != nullptr) {
        observer->wordTyped(katakanaSjis(typing.reading()), answer.kana);
    }
    view_.playEffect(WORD_TYPED_EFFECT);
    speak(question->shown);
    return answer;
}
