#pragma once
// The text braille writes for a reading: kana as the words are read (は as ワ, long o and u as
// ー), one blank between 文節 and between the items the text spaces apart, one after 、, two after
// 。 ? and !, and never a run of blanks the text only had for its layout.

#include <string>
#include <string_view>

namespace reading {

class WrittenText {
  public:
    /// Begins a new 文節: a blank before it unless the text is at its start or a mark's blanks
    /// come already.
    void phrase(std::string_view text);
    /// Continues the 文節 being written (a particle, an ending, the counter after a number).
    void attach(std::string_view text);
    /// The items the text puts a space between.
    void space() { wantBlanks(1); }
    /// A punctuation mark written as the mark and the blanks after it (、 one, 。 ? ! two).
    void mark(std::string_view mark, int blanksAfter);

    /// The text, without blanks at its end.
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

  private:
    void wantBlanks(int count);
    void flushBlanks();

    std::string text_;
    int pendingBlanks_ = 0;
};

}  // namespace reading
