// The kana readings sent to the synthesiser for the program's own texts and key names.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/number_reading.h"
#include "reading/reading_converter.h"
#include "reading/reading_lexicon.h"

namespace {

using reading::ReadingConverter;
using reading::ReadingLexicon;

struct Reading {
    const char* text;
    const char* kana;
};
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << '"' << reading.text << '"';
}

class ProgramTextReading : public testing::TestWithParam<Reading> {
  protected:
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
        converter = nullptr;
    }
    void SetUp() override {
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
    EXPECT_EQ(lexicon.characterName(U'A', false), "エー");
    EXPECT_EQ(lexicon.characterName(U'!', true), "ビックリマーク");
    EXPECT_EQ(lexicon.characterName(U'!', false), std::nullopt) << "punctuation is a pause in running text";
    EXPECT_TRUE(lexicon.isPunctuation(U'!'));
    EXPECT_EQ(lexicon.characterName(U'q', true), std::nullopt);
    EXPECT_EQ(lexicon.characterName(U'z', true), std::nullopt);
    EXPECT_EQ(lexicon.latinWord("SHIFT"), "シフト");
    EXPECT_EQ(lexicon.latinWord("ab"), std::nullopt);
    ASSERT_EQ(lexicon.japaneseWords().size(), 2u);
    EXPECT_EQ(lexicon.japaneseWords()[0].reading, "ゴトースー") << "longest word first";
}

TEST(NumberReading, ReadsNumbersTheJapaneseWay) {
    const ReadingLexicon digits =
        ReadingLexicon::parse("name\t0\tゼロ\nname\t1\tイチ\nname\t2\tニ\nname\t5\tゴ\nname\t7\tナナ\n");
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

TEST(NumberReading, ReadsANumberWithItsCounterWhereTheyChangeEachOther) {
    const ReadingLexicon none;
    const struct {
        const char* number;
        char32_t counter;
        std::optional<std::string> kana;
    } cases[] = {
        {"3", U'つ', "ミッツ"},      {"9", U'つ', "ココノツ"},   {"10", U'つ', std::nullopt},
        {"1", U'分', "イップン"},    {"3", U'分', "サンプン"},   {"5", U'分', "ゴフン"},
        {"10", U'分', "ジュップン"}, {"6", U'個', "ロッコ"},     {"100", U'回', "ヒャッカイ"},
        {"2", U'回', "ニカイ"},      {"5", U'秒', std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::readCounted(c.number, c.counter, none), c.kana) << c.number;
    }
}

TEST(FoldForReading, MakesHalfWidthKanaFullWidthAndFullWidthAsciiHalfWidth) {
    const auto fold = [](std::string_view utf8) {
        return platform::encodeUtf8(
            reading::foldForReading(platform::decodeUtf8(utf8), [](char32_t c) { return c == U'＼'; }));
    };
    EXPECT_EQ(fold("ｶﾞｷﾞﾊﾟﾎﾟｳﾞ"), "ガギパポヴ");
    EXPECT_EQ(fold("ｱﾞﾏﾟｯｰ"), "ア゛マ゜ッー") << "a mark that cannot combine stays a mark";
    EXPECT_EQ(fold("ＡＢＣ１２３！　￥＼"), "ABC123! ¥＼");
    EXPECT_EQ(fold("\xFF\xE3\x81"), "\uFFFD\uFFFD\uFFFD")
        << "malformed UTF-8 is replaced, not dropped silently";
}

}  // namespace
