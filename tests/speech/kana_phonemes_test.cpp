// Hard words through the built-in voice down to the phonemes espeak-ng says: the reading, the
// phonemes computed from it, and espeak-ng's own report of what it synthesised. espeak-ng's
// rules for kana said ン before b, p and m as a nasal vowel, ッ before パ行 as h, a small ャ ュ ョ
// after リ with an extra vowel, and オウ of a verb's volitional form as a diphthong.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/voice/espeak_kana_voice.h"
#include "reading/kana_phonemes.h"

namespace {

struct Word {
    const char* text;
    const char* phonemes;  ///< espeak-ng's mnemonics, without stress marks
};

/// What espeak-ng reports for the voice's input for a text, stress marks left out.
std::string spokenPhonemes(platform::EspeakKanaVoice& voice, std::string_view text) {
    std::string out;
    for (const char c : voice.synthesizer().phonemes(voice.synthesisInput(text))) {
        if (c != '\'' && c != ',') {
            out.push_back(c);
        }
    }
    return out;
}

TEST(HardWords, AreSaidWithTheSoundsJapaneseHas) {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    const Word words[] = {
        // What was measured wrong, as the program says it.
        {"ゼンブ", "zembu"},
        {"サンビョー", "samb_jo:"},
        {"300", "samb_jaku"},
        {"600", "r`opp_jaku"},
        {"800", "happ_jaku"},
        {"リャ", "r`_ja"},
        {"w", "dabur`_ju:"},
        {"さあ頑張ろう", "sa:gambar`o:"},
        {"制限時間", "seigend_z\\ikaN\\"},
        // ン before every kind of sound: the lips' stops and m, the tongue's, k and g, the
        // fricatives, glides and vowels, the end of the word, and alone.
        {"アンバ", "amba"},
        {"アンパ", "ampa"},
        {"アンマ", "amma"},
        {"アンビャ", "amb_ja"},
        {"アンタ", "anta"},
        {"アンダ", "anda"},
        {"アンナ", "anna"},
        {"アンラ", "anr`a"},
        {"アンチ", "ant_s\\i"},
        {"アンツ", "ant_su"},
        {"アンジ", "and_z\\i"},
        {"アンカ", "aNka"},
        {"アンガ", "aNga"},
        {"アンキャ", "aNk_ja"},
        {"アンサ", "au~sa"},
        {"アンシャ", "au~s\\a"},
        {"アンザ", "au~za"},
        {"アンハ", "au~ha"},
        {"アンヒ", "au~Ci"},
        {"アンフ", "au~p\\u"},
        {"アンヤ", "au~ja"},
        {"アンワ", "au~wa"},
        {"アンア", "au~a"},
        {"アンイ", "au~i"},
        {"カン", "kaN\\"},
        {"ﾝ", "u~N\\"},
        // ッ before every voiceless row, and at the end.
        {"アッカ", "akka"},
        {"アッキャ", "akk_ja"},
        {"アッサ", "assa"},
        {"アッシ", "as\\s\\i"},
        {"アッタ", "atta"},
        {"アッチ", "att_s\\i"},
        {"アッツ", "att_su"},
        {"アッパ", "appa"},
        {"アッピャ", "app_ja"},
        {"アッハ", "ahha"},
        {"アッ", "a?"},
        // Every small-kana combination.
        {"キャキュキョ", "k_jak_juk_jo"},
        {"シャシュショ", "s\\as\\us\\o"},
        {"チャチュチョ", "t_s\\at_s\\ut_s\\o"},
        {"ニャニュニョ", "n_jan_jun_jo"},
        {"ヒャヒュヒョ", "CaCuCo"},
        {"ミャミュミョ", "m_jam_jum_jo"},
        {"リャリュリョ", "r`_jar`_jur`_jo"},
        {"ギャギュギョ", "g_jag_jug_jo"},
        {"ジャジュジョ", "d_z\\ad_z\\ud_z\\o"},
        {"ビャビュビョ", "b_jab_jub_jo"},
        {"ピャピュピョ", "p_jap_jup_jo"},
        {"ファフィフェフォフュ", "p\\ap\\ip\\ep\\op\\_ju"},
        {"ヴァヴィヴェヴォ", "vavivevo"},
        {"ティディトゥドゥ", "tiditudu"},
        {"テュデュ", "t_jud_ju"},
        {"ウィウェウォ", "wiwewo"},
        {"シェジェチェイェ", "s\\ed_z\\et_s\\eje"},
        {"ツァツィツェツォ", "t_sat_sit_set_so"},
        {"クァグァ", "kwagwa"},
        // Long vowels in katakana and in words the dictionary reads.
        {"カーキー", "ka:ki:"},
        {"ｺﾞｳｶｸ", "go:kaku"},
        {"合格", "go:kaku"},
        {"さようなら", "sajo:nar`a"},
        {"東京", "to:k_jo:"},
        {"おおきい", "o:ki:"},
        {"しましょう", "s\\imas\\o:"},
        {"思う", "omou"},
        // Numbers with their counters and kanji numerals, as said.
        {"1本", "ippoN\\"},
        {"3本", "samboN\\"},
        {"9時", "kud_z\\i"},
        {"1人", "Citor`i"},
        {"5分", "gop\\uN\\"},
        {"10分", "d_z\\uppuN\\"},
        {"六百", "r`opp_jaku"},
        {"八百", "happ_jaku"},
        {"2026年", "nisennid_z\\u:r`okuneN\\"},
        // Hiragana words with a long vowel that the dictionary splits.
        {"じょうだん", "d_z\\o:daN\\"},
        {"ぼうし", "bo:s\\i"},
        {"とうふ", "to:p\\u"},
        {"おとうと", "oto:to"},
        {"とうろく", "to:r`oku"},
        {"ようい", "jo:i"},
        // Two kana that are a word, and a katakana word with a particle.
        {"ﾅﾆ", "nani"},
        {"ﾄｼ", "tos\\i"},
        {"ﾚﾍﾞﾙﾊ", "r`eber`uwa"},
    };
    for (const Word& word : words) {
        EXPECT_EQ(spokenPhonemes(*voice, word.text), word.phonemes) << word.text;
    }
}

TEST(KanaPhonemes, KeepsPausesAndLeavesWhatIsNotKanaToTheVoice) {
    EXPECT_EQ(reading::kanaToEspeakInput("イチ、ニ"), "[['it_s\\i]]、[[n'i]]");
    EXPECT_EQ(reading::kanaToEspeakInput("オオモジ エー"), "[[o:m'od_z\\i 'e:]]");
    // A kanji left without a reading is the voice's to read; brackets never reach it.
    EXPECT_EQ(reading::kanaToEspeakInput("ア 漢[[x]]"), "[['a ]]漢x");
    EXPECT_EQ(reading::kanaToEspeakInput(""), "");
}

}  // namespace
