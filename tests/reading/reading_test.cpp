// The kana readings sent to the synthesiser for the program's own texts and key names.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/counter_reading.h"
#include "reading/number_reading.h"
#include "reading/reading_converter.h"
#include "reading/reading_lexicon.h"
#include "reading/romaji.h"

namespace {

using reading::ReadingConverter;
using reading::ReadingLexicon;

struct Reading {
    const char* text;
    const char* kana;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Reading.
// Without it a failed case would be listed by the raw bytes of its two pointers instead of its
// text.
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << '"' << reading.text << '"';
}

// Holds one converter that the cases of an instantiation share. GoogleTest treats each
// INSTANTIATE_TEST_SUITE_P below as a suite of its own, so the converter is set up before and
// deleted after each list, not once for the whole program.
class ProgramTextReading : public testing::TestWithParam<Reading> {
  protected:
    // Problems met here leave converter null and are not reported; SetUp runs before each case and
    // decides there between a failure and a skip.
    static void SetUpTestSuite() {
        const auto file = reading::findReadingLexicon();
        if (!file) {
            return;
        }
        auto lexicon = ReadingLexicon::load(*file);
        if (lexicon) {
            converter =
                ReadingConverter::create(reading::IPADIC_UTF8_DIRECTORY, std::move(*lexicon)).release();
        }
    }
    static void TearDownTestSuite() {
        delete converter;
        // The next instantiation uses the same static pointer. If its setup returned early, a
        // stale address left here would pass the null check in SetUp.
        converter = nullptr;
    }
    void SetUp() override {
        // The lexicon ships with the program, so its absence is a failure. The MeCab dictionary is
        // installed separately, and a machine without it skips the cases.
        if (!reading::findReadingLexicon()) {
            FAIL() << "the shipped reading lexicon is not beside the test executable";
        }
        if (converter == nullptr) {
            GTEST_SKIP() << "the MeCab IPA dictionary is not installed at " << reading::IPADIC_UTF8_DIRECTORY;
        }
    }
    static inline ReadingConverter* converter = nullptr;
};

TEST_P(ProgramTextReading, ReadsAsKana) {
    EXPECT_EQ(converter->toKana(GetParam().text), GetParam().kana);
}

// In these texts a run of spaces and punctuation turns into one 、, and at the end of a text it
// leaves nothing: 合格! gives ゴーカク. The particle は becomes ワ. In 1.11 the whole part is shortened
// before テン and the fraction is read digit by digit, hence イッテンイチイチ. A pause can also come where
// the text has no space: 12秒誤答制限 breaks after ビョー.
INSTANTIATE_TEST_SUITE_P(
    FixedTexts, ProgramTextReading,
    testing::Values(
        Reading{"ﾗﾋﾞｯｸ 1.11 ｻﾞﾇﾋﾟ", "ラビック、イッテンイチイチ、ザヌピ"},
        Reading{
            "視力障害者用 KEYBOARD 練習ソフト ＲＡＶＩＫ Version 1.21 ザヌピ ポルカナ",
            "シリョクショーガイシャヨー、キーボード、レンシューソフト、ラビック、バージョン、イッテンニイチ、"
            "ザヌピ、ポルカナ"},
        Reading{
            "   数字で選んでね      １　練習　              ２　ｱﾙﾌｧﾍﾞｯﾄ挑戦        ３　ｶﾅ挑戦　            "
            "４　その他挑戦　        ５ やめる  ？ ﾚﾍﾞﾙ ｸﾘｱ",
            "スージデエランデネ、イチ、レンシュー、ニ、アルファベットチョーセン、サン、カナチョーセン、ヨン、"
            "ソノタチョーセン、ゴ、ヤメル、ハテナ、レベル、クリア"},
        Reading{"私があなたに教えることはもう何もありません。    それではさようなら。   お元気で・・",
                "ワタシガアナタニオシエルコトワモーナニモアリマセン、ソレデワサヨーナラ、オゲンキデ"},
        Reading{"楽しかったね!  　また遊ぼうね。　 バイバイ!", "タノシカッタネ、マタアソボーネ、バイバイ"},
        Reading{"ﾀﾉｼｶｯﾀﾈ ﾏﾀ ｱｿﾎﾞｳﾈ ﾊﾞｲﾊﾞｲ", "タノシカッタネ、マタ、アソボーネ、バイバイ"},
        Reading{"ｺﾞｳｶｸ", "ゴーカク"}, Reading{"ｻﾞﾝﾈﾝﾃﾞｼﾀ", "ザンネンデシタ"}, Reading{"合格!", "ゴーカク"},
        Reading{"ｼﾌﾄ", "シフト"}, Reading{"ｺﾝﾄﾛｰﾙ", "コントロール"}, Reading{"ｸﾞﾗﾌ", "グラフ"},
        Reading{"自由にキーボードを押してみてね。", "ジユーニキーボードヲオシテミテネ"},
        Reading{"終わりたいときは、Shift+ESCだよ", "オワリタイトキワ、シフトプラスエスケープダヨ"},
        Reading{"さあ、挑戦するよ", "サー、チョーセンスルヨ"},
        Reading{"あなたのレベルは12だよ", "アナタノレベルワジューニダヨ"},
        Reading{"挑戦を中止します", "チョーセンヲチューシシマス"},
        Reading{"記録はどうかな", "キロクワドーカナ"},
        Reading{"全てのレベルをクリアしました", "スベテノレベルヲクリアシマシタ"},
        Reading{"出題数      5 誤答数      2 正解率     60 経過時間  12秒誤答制限    3 制限時間  60秒",
                "シュツダイスー、ゴ、ゴトースー、ニ、セイカイリツ、ロクジュー、ケイカジカン、"
                "ジューニビョー、ゴトーセイゲン、"
                "サン、セイゲンジカン、ロクジュービョー"}));

// A text that is one character is read as a key, not as language: ﾊ stays ハ instead of the
// particle's ワ, and a full stop is ピリオド instead of a pause. A capital gets オオモジ and a plain space,
// not 、, before the letter. The half-width backslash is エン but the full-width ＼ is バックスラッシュ, so
// folding must not merge the two before the lookup.
INSTANTIATE_TEST_SUITE_P(
    KeyNames, ProgramTextReading,
    testing::Values(Reading{"ｴｽｹｰﾌﾟ", "エスケープ"}, Reading{"ﾊﾞｯｸｽﾍﾟｰｽ", "バックスペース"},
                    Reading{"ｳｴﾔｼﾞﾙｼ", "ウエヤジルシ"}, Reading{"ﾌﾞｲｴﾌ1", "ブイエフイチ"},
                    Reading{"ｴﾌ10", "エフジュー"}, Reading{"ﾍﾙﾌﾟ", "ヘルプ"},
                    // A key named by its one character (the fallback, or a question asking for it).
                    Reading{"a", "エー"}, Reading{"A", "オオモジ エー"}, Reading{"ｱ", "ア"},
                    Reading{"ﾊ", "ハ"}, Reading{";", "セミコロン"}, Reading{"^", "キャレット"},
                    Reading{"@", "アットマーク"}, Reading{"\\", "エン"}, Reading{"_", "アンダーバー"},
                    Reading{"!", "ビックリマーク"}, Reading{"?", "ハテナ"}, Reading{".", "ピリオド"},
                    Reading{"ｰ", "チョーオン"}, Reading{"ﾞ", "ダクテン"}, Reading{"ｧ", "チーサイア"},
                    Reading{"ｦ", "ワオンノオ"}, Reading{"､", "トーテン"}, Reading{"0", "ゼロ"},
                    Reading{"７", "ナナ"}, Reading{"＼", "バックスラッシュ"}, Reading{"＠", "アットマーク"}));

INSTANTIATE_TEST_SUITE_P(QuestionFileTitles, ProgramTextReading,
                         testing::Values(Reading{"3つの段 全部     ｶﾅﾛｯｸをｵﾝにしてね",
                                                 "ミッツノダン、ゼンブ、カナロックヲオンニシテネ"},
                                         Reading{"ホームポジション ｶﾅとCAPSはｵﾌだよ",
                                                 "ホームポジション、カナトキャップスワオフダヨ"},
                                         Reading{"ﾍﾝｶﾝ ﾑﾍﾝｶﾝ ｴﾌ1からｴﾌ5",
                                                 "ヘンカン、ムヘンカン、エフイチカラエフゴ"}));

// Text with nothing to say gives an empty string, not a lone 、. The letters and number of vf1 are
// read without a pause, and xyz is spelt out letter by letter. A minus before a digit is マイナス, and
// 8.25 is ハッテンニゴ, with the 8 shortened before テン.
INSTANTIATE_TEST_SUITE_P(RunningText, ProgramTextReading,
                         testing::Values(Reading{"ｳﾞｧ ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ヴァ、パピプペポ、ダヂヅデド"},
                                         Reading{"vf1 xyz", "ブイエフイチ、エックスワイゼット"},
                                         Reading{"-5 2.5 8.25", "マイナスゴ、ニテンゴ、ハッテンニゴ"},
                                         Reading{"a+b=c", "エープラスビーイコールシー"}, Reading{"", ""},
                                         Reading{"  ・・  ", ""}));

// Keys named in a title by their kana side by side are read key by key; kana words are not.
INSTANTIATE_TEST_SUITE_P(
    KeysInTitles, ProgramTextReading,
    testing::Values(Reading{"中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ   ｶﾅﾛｯｸをｵﾝにしてね",
                            "チューダン、チ、ト、シ、ハ、マ、ノ、リ、レ、カナロックヲオンニシテネ"},
                    Reading{"上段 ﾝﾅﾆﾗｾ       ｶﾅﾛｯｸをｵﾝにしてね",
                            "ジョーダン、ン、ナ、ニ、ラ、セ、カナロックヲオンニシテネ"},
                    Reading{"中段 ｷｸ ｹﾑも", "チューダン、キ、ク、ケ、ムモ"},
                    Reading{"下段 ﾐﾓﾈﾙﾒﾛ", "ゲダン、ミ、モ、ネ、ル、メ、ロ"},
                    // Not neighbours from left to right on one row: words.
                    Reading{"ﾊｼﾄﾁ", "ハシトチ"}, Reading{"ﾏﾀ ｸﾘｱ", "マタ、クリア"},
                    Reading{"ﾊﾞｲﾊﾞｲ", "バイバイ"}));

// Numbers with their counters, kanji numerals as numbers, the particle after a katakana word.
INSTANTIATE_TEST_SUITE_P(Counters, ProgramTextReading,
                         testing::Values(Reading{"2026年", "ニセンニジューロクネン"}, Reading{"9時", "クジ"},
                                         Reading{"1人", "ヒトリ"}, Reading{"1本", "イッポン"},
                                         Reading{"1日", "イチニチ"}, Reading{"4月1日", "シガツツイタチ"},
                                         Reading{"1年生", "イチネンセイ"}, Reading{"5分", "ゴフン"},
                                         Reading{"100円", "ヒャクエン"}, Reading{"六百", "ロッピャク"},
                                         Reading{"八百", "ハッピャク"}, Reading{"三百円", "サンビャクエン"},
                                         Reading{"十五分", "ジューゴフン"}, Reading{"もう一度", "モーイチド"},
                                         Reading{"3時間練習した", "サンジカン、レンシューシタ"},
                                         Reading{"3回押してね", "サンカイオシテネ"},
                                         Reading{"?とaが速くなったよ。", "ハテナトエーガハヤクナッタヨ"},
                                         Reading{"fと;を練習しよう。", "エフトセミコロンヲレンシューシヨー"},
                                         Reading{"ﾚﾍﾞﾙﾊ ｿﾉﾏﾏﾀﾞﾖ", "レベルワ、ソノママダヨ"},
                                         Reading{"ﾚﾍﾞﾙ ｸﾘｱ", "レベル、クリア"}));

// Hiragana words with a long o or u that the dictionary splits inside the vowel.
INSTANTIATE_TEST_SUITE_P(OuWords, ProgramTextReading,
                         testing::Values(Reading{"じょうだん", "ジョーダン"}, Reading{"ぼうし", "ボーシ"},
                                         Reading{"とうふ", "トーフ"}, Reading{"おとうと", "オトート"},
                                         Reading{"とうろく", "トーロク"}, Reading{"ようい", "ヨーイ"}));

// Two kana on neighbouring keys are a word where they are one, and keys where the title names
// their row or they are none.
INSTANTIATE_TEST_SUITE_P(TwoKanaWords, ProgramTextReading,
                         testing::Values(Reading{"ｶﾝ", "カン"}, Reading{"ﾅﾆ", "ナニ"}, Reading{"ﾈﾙ", "ネル"},
                                         Reading{"ｲｽ", "イス"}, Reading{"ﾀﾃ", "タテ"}, Reading{"ﾉﾘ", "ノリ"},
                                         Reading{"ｸﾏ", "クマ"}, Reading{"ﾄｼ", "トシ"},
                                         Reading{"上段 ﾀﾃ", "ジョーダン、タ、テ"}, Reading{"ﾏﾉ", "マ、ノ"}));

// The volitional う lengthens the vowel before it; a verb's own う does not.
INSTANTIATE_TEST_SUITE_P(LongVowels, ProgramTextReading,
                         testing::Values(Reading{"さあ頑張ろう", "サーガンバロー"},
                                         Reading{"しましょう", "シマショー"}, Reading{"思う", "オモウ"}));

// A text that is one character is a key's name: no two keys may sound alike.
INSTANTIATE_TEST_SUITE_P(DistinctKeyNames, ProgramTextReading,
                         testing::Values(Reading{"9", "ク"}, Reading{"q", "キュー"},
                                         Reading{"Q", "オオモジ キュー"}, Reading{"Ｚ", "オオモジ ゼット"},
                                         // Inside a text the digit is a number.
                                         Reading{"出題数  9", "シュツダイスー、キュー"}));

TEST(ReadingLexicon, SkipsMalformedLinesAndMatchesLatinWordsInAnyCase) {
    // Three lines are dropped: the name for the two letters ab, the unknown kind oops, and z
    // without a reading. The line for a ends in a carriage return and line feed, and both must go
    // for its reading to equal エー.
    const ReadingLexicon lexicon = ReadingLexicon::parse(
        "# comment\n"
        "name\ta\tエー\r\n"
        "key\t!\tビックリマーク\n"
        "word\tShift\tシフト\n"
        "name\tab\tトーロクサレナイ\n"
        "oops\tq\tキュー\n"
        "name\tz\n"
        "word\t誤答\tゴトー\n"
        "word\t誤答数\tゴトースー\n");
    // The entry is for small a, and a capital finds it too. With the second argument true,
    // punctuation gets its name; with false it gets none, as the two lookups of the exclamation
    // mark show.
    EXPECT_EQ(lexicon.characterName(U'A', false), "エー");
    EXPECT_EQ(lexicon.characterName(U'!', true), "ビックリマーク");
    EXPECT_EQ(lexicon.characterName(U'!', false), std::nullopt) << "punctuation is a pause in running text";
    EXPECT_TRUE(lexicon.isPunctuation(U'!'));
    EXPECT_EQ(lexicon.characterName(U'q', true), std::nullopt);
    EXPECT_EQ(lexicon.characterName(U'z', true), std::nullopt);
    EXPECT_EQ(lexicon.latinWord("SHIFT"), "シフト");
    EXPECT_EQ(lexicon.latinWord("ab"), std::nullopt);
    ASSERT_EQ(lexicon.japaneseWords().size(), 2u);
    // The input lists 誤答 before 誤答数, so this order comes from sorting. If the shorter word were
    // tried first, it would match and leave 数 to be read on its own.
    EXPECT_EQ(lexicon.japaneseWords()[0].reading, "ゴトースー") << "longest word first";
}

TEST(NumberReading, ReadsNumbersTheJapaneseWay) {
    // Digit names are needed where digits are read one at a time, as in 007 and in fractions.
    // There are none here for 3, 6 and 8, so サンビャク, ロッピャク and ハッピャク cannot come from this lexicon.
    const ReadingLexicon digits =
        ReadingLexicon::parse("name\t0\tゼロ\nname\t1\tイチ\nname\t2\tニ\nname\t5\tゴ\nname\t7\tナナ\n");
    // An empty fraction means there is no decimal point. 100 and 1000 drop the イチ that 10000 and
    // 100000000 keep. 20005 is 2 times 10000 plus 5, and the zeros between are silent: ニマンゴ.
    // Leading zeros make 007 a row of single digits. Before テン, 10 is shortened: ジュッテンゴ.
    const struct {
        const char* whole;
        const char* fraction;
        const char* kana;
    } cases[] = {
        {"0", "", "ゼロ"},
        {"10", "", "ジュー"},
        {"60", "", "ロクジュー"},
        {"100", "", "ヒャク"},
        {"300", "", "サンビャク"},
        {"600", "", "ロッピャク"},
        {"800", "", "ハッピャク"},
        {"1000", "", "セン"},
        {"3000", "", "サンゼン"},
        {"8000", "", "ハッセン"},
        {"10000", "", "イチマン"},
        {"20005", "", "ニマンゴ"},
        {"100000000", "", "イチオク"},
        {"1000000000000", "", "イッチョー"},
        {"007", "", "ゼロゼロナナ"},
        {"1", "21", "イッテンニイチ"},
        {"10", "5", "ジュッテンゴ"},
        {"2", "05", "ニテンゼロゴ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::readNumber(c.whole, c.fraction, digits), c.kana) << c.whole << "." << c.fraction;
    }
}

TEST(CounterReading, ReadsANumberWithItsCounterAsThePairIsSaidAndWritesTheDigits) {
    // spoken is the full kana, while written keeps the digits and spells just the counter: 3 with
    // 本 is サンボン and 3ボン. Where the pair has a reading of its own, both are kana: 14 with 日 is
    // ジューヨッカ in both, but 11 with 日 is written 11ニチ.
    const struct {
        const char* number;
        std::u32string_view after;
        const char* spoken;
        const char* written;
        // The default lets rows leave the context out; the last row alone sets AfterMonth, which
        // turns 1日 from イチニチ into ツイタチ.
        reading::DayContext context = reading::DayContext::Count;
    } cases[] = {
        // The number's last sound before k, h, s and t; the counter's first after ッ, サン, ヨン.
        {"1", U"分", "イップン", "1プン"},
        {"3", U"分", "サンプン", "3プン"},
        {"4", U"分", "ヨンプン", "4プン"},
        {"5", U"分", "ゴフン", "5フン"},
        {"10", U"分", "ジュップン", "10プン"},
        {"1", U"本", "イッポン", "1ポン"},
        {"3", U"本", "サンボン", "3ボン"},
        {"6", U"本", "ロッポン", "6ポン"},
        {"8", U"本", "ハッポン", "8ポン"},
        {"1000", U"本", "センボン", "1000ボン"},
        {"6", U"個", "ロッコ", "6コ"},
        {"100", U"回", "ヒャッカイ", "100カイ"},
        {"2", U"回", "ニカイ", "2カイ"},
        {"3", U"階", "サンガイ", "3ガイ"},
        {"1", U"歳", "イッサイ", "1サイ"},
        {"6", U"歳", "ロクサイ", "6サイ"},
        {"8", U"点", "ハッテン", "8テン"},
        // ヨ, シ, シチ and ク where the counter takes them.
        {"4", U"時", "ヨジ", "4ジ"},
        {"7", U"時", "シチジ", "7ジ"},
        {"9", U"時", "クジ", "9ジ"},
        {"19", U"時間", "ジュークジカン", "19ジカン"},
        {"4", U"年", "ヨネン", "4ネン"},
        {"2026", U"年", "ニセンニジューロクネン", "2026ネン"},
        {"4", U"月", "シガツ", "4ガツ"},
        {"9", U"月", "クガツ", "9ガツ"},
        {"4", U"人", "ヨニン", "4ニン"},
        {"4", U"円", "ヨエン", "4エン"},
        {"1", U"年生だよ", "イチネンセイ", "1ネンセイ"},
        {"12", U"秒", "ジューニビョー", "12ビョー"},
        {"3", U"ヶ月", "サンカゲツ", "3カゲツ"},
        {"1", U"か月", "イッカゲツ", "1カゲツ"},
        // Pairs with a reading of their own are written in kana.
        {"3", U"つ", "ミッツ", "ミッツ"},
        {"9", U"つ", "ココノツ", "ココノツ"},
        {"1", U"人", "ヒトリ", "ヒトリ"},
        {"2", U"人", "フタリ", "フタリ"},
        {"20", U"歳", "ハタチ", "ハタチ"},
        {"2", U"日", "フツカ", "フツカ"},
        {"8", U"日", "ヨーカ", "ヨーカ"},
        {"20", U"日", "ハツカ", "ハツカ"},
        {"14", U"日", "ジューヨッカ", "ジューヨッカ"},
        {"11", U"日", "ジューイチニチ", "11ニチ"},
        {"1", U"日", "イチニチ", "1ニチ"},
        {"1", U"日", "ツイタチ", "ツイタチ", reading::DayContext::AfterMonth},
    };
    for (const auto& c : cases) {
        const auto counted = reading::readCounter(c.number, c.after, c.context);
        ASSERT_TRUE(counted) << c.number;
        EXPECT_EQ(counted->spoken, c.spoken) << c.number;
        EXPECT_EQ(counted->written, c.written) << c.number;
    }
    // No counter, or a number counters do not take.
    EXPECT_FALSE(reading::readCounter("5", U"キー"));
    // Counting with つ stops at 9, which is read above as ココノツ. There is no month 13, and leading
    // zeros make 007 a string of digits, not a quantity.
    EXPECT_FALSE(reading::readCounter("10", U"つ"));
    EXPECT_FALSE(reading::readCounter("13", U"月"));
    EXPECT_FALSE(reading::readCounter("007", U"個"));
}

TEST(KanjiNumerals, AreNumbers) {
    // Two notations are accepted. With place kanji, each digit is multiplied by its place and the
    // products are added: 三万五千 is 3 × 10000 + 5 × 1000, and a bare 百 is 100. Without them the
    // digits stand side by side: 三〇 is 30. In 二三十 two digits precede 十, which fits neither, so
    // there is no value.
    const struct {
        std::u32string_view kanji;
        std::optional<std::string> digits;
    } cases[] = {
        {U"六百", "600"},    {U"八百", "800"},       {U"二千二十六", "2026"},
        {U"十五", "15"},     {U"三万五千", "35000"}, {U"三〇", "30"},
        {U"一", "1"},        {U"百", "100"},         {U"二三十", std::nullopt},
        {U"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::kanjiNumeralValue(c.kanji), c.digits) << platform::encodeUtf8(c.kanji);
    }
}

TEST(Romaji, ANameInLatinLettersIsReadAsTheRomajiItIs) {
    // A name is converted whole or not at all: the ry that ends mary has no vowel, and ta-ro
    // contains a hyphen, so both give nullopt instead of a partial reading. ou and uu become long
    // vowels (kyouko gives キョーコ), tt gives ッ, and n before a consonant or at the end is ン.
    const struct {
        const char* latin;
        std::optional<std::string> kana;
    } cases[] = {
        {"taro", "タロ"},       {"Taro", "タロ"},        {"shinji", "シンジ"},    {"tsubasa", "ツバサ"},
        {"kyouko", "キョーコ"}, {"yuuki", "ユーキ"},     {"hattori", "ハットリ"}, {"junko", "ジュンコ"},
        {"shin", "シン"},       {"sakura", "サクラ"},    {"mary", std::nullopt},  {"alex", std::nullopt},
        {"", std::nullopt},     {"ta-ro", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::romajiToKatakana(c.latin), c.kana) << c.latin;
    }
}

TEST(FoldForReading, MakesHalfWidthKanaFullWidthAndFullWidthAsciiHalfWidth) {
    // The predicate picks characters to leave as they are: ＼ stays full-width, while the ￥ beside
    // it is folded. This keeps ＼ distinct from the half-width backslash, which is read as a
    // different key.
    const auto fold = [](std::string_view utf8) {
        return platform::encodeUtf8(
            reading::foldForReading(platform::decodeUtf8(utf8), [](char32_t c) { return c == U'＼'; }));
    };
    // A half-width letter and its mark are two characters that fold into one, so ten characters
    // become five here.
    EXPECT_EQ(fold("ｶﾞｷﾞﾊﾟﾎﾟｳﾞ"), "ガギパポヴ");
    EXPECT_EQ(fold("ｱﾞﾏﾟｯｰ"), "ア゛マ゜ッー") << "a mark that cannot combine stays a mark";
    EXPECT_EQ(fold("ＡＢＣ１２３！　￥＼"), "ABC123! ¥＼");
    // One U+FFFD stands for each bad byte: the cut-off sequence E3 81 gives two of them, not one.
    EXPECT_EQ(fold("\xFF\xE3\x81"), "\uFFFD\uFFFD\uFFFD")
        << "malformed UTF-8 is replaced, not dropped silently";
}

}  // namespace
