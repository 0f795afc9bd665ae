#pragma once
// The words challenges' results per word, summed up record by record: how often each word was
// typed, how long its kana took and which keys went wrong, the latest typing beside the typical
// one. A word is known by the text it is shown as (a kanji word and its reading are one word,
// whatever reading a later lesson gives it).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "learners/history.h"
#include "platform/keyboard_layout.h"

namespace report {

/// A key pressed wrong, by its key (the code it reports alone): how often, and the text the key
/// showed when it was (the report names it by the keyboard's own key top where it knows it).
struct WrongKey {
    int code = 0;
    std::string typed;
    int count = 0;
};

/// The key's name for a teacher: its key top on this keyboard, with the text it typed after it
/// where that says more ("A (ﾁ)" in kana input); the text alone for a key the keyboard lacks.
std::string wrongKeyName(const WrongKey& key, platform::KeyboardKind keyboard);

/// A word's seconds per kana as recorded; for a record that lacks them (read as 0 though the word
/// took seconds), worked out from its seconds and its reading as the recorder does. Nothing for a
/// word not typed to the end.
std::optional<double> secondsPerKana(const learners::QuestionRecord& item,
                                     const learners::WordDetail& detail);

/// The wrong keys counted by code, the most often first (ties by code), at most `most`.
std::vector<WrongKey> mostOftenWrong(const std::map<int, WrongKey>& byCode, std::size_t most);

/// What a teacher learns about one word.
struct WordTeaching {
    /// The word as the lesson shows it (UTF-8), and the kana typed for it (katakana) the last time.
    std::string shown;
    std::string reading;
    /// Typed to the end; left unfinished (the challenge stopped at it).
    int typed = 0;
    int left = 0;
    /// The last typing to the end, and when it was.
    std::int64_t latestTime = 0;
    double latestSecondsPerKana = 0;
    int latestWrongKeys = 0;
    /// Every typing to the end: tenths of a second per kana, and wrong keys.
    std::vector<std::uint16_t> tenthsPerKana;
    int wrongKeys = 0;
    std::map<int, WrongKey> wrongByCode;

    /// The median seconds per kana of the typings to the end; nothing when there was none.
    std::optional<double> medianSecondsPerKana() const;
    /// Wrong keys per typing, the unfinished ones counted too; nothing when there was none.
    std::optional<double> wrongKeysPerTyping() const;
};

class WordResults {
  public:
    /// Counts the words of one words challenge (records of other kinds are passed over); a
    /// record whose words lack their details counts the words that have them.
    void add(const learners::ChallengeRecord& record);

    bool empty() const { return words_.empty(); }
    /// Every word, the most wrong keys per typing first, then the slowest, then by text.
    std::vector<WordTeaching> words() const;
    /// The wrong keys of every word together, by code.
    const std::map<int, WrongKey>& wrongByCode() const { return wrongByCode_; }
    /// Per key code, the words it went wrong in and how often, the most first (at most `most`).
    std::vector<std::pair<std::string, int>> wordsWrongAt(int code, std::size_t most = 3) const;

  private:
    std::map<std::string, WordTeaching> words_;
    std::map<int, WrongKey> wrongByCode_;
};

}  // namespace report
