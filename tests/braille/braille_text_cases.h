#pragma once
// Program and teacher texts with the braille they must give, written by hand by the rules of
// Japanese braille in the notation of braille_expectation.h: particles as read (ワ, エ), long o
// and u as ー, long a, i and e as written, blanks by 文節, one after 、, two after 。 ? !, numbers
// in digits with the counter as said after them, every Latin run with its sign and the
// connecting sign before kana after it, a key's sign that braille shares with another key by
// its name. Shared by the table test and the benchmark's figure.

#include <array>
#include <string_view>

namespace test_support {

struct BrailleTextCase {
    std::string_view text;
    std::string_view expected;
};

inline constexpr std::array BRAILLE_TEXT_CASES = {
    // The challenge's texts.
    BrailleTextCase{"さあ、挑戦するよ", "サア、_チョーセンスルヨ"},
    BrailleTextCase{"あなたのレベルは1だよ", "アナタノ_レベルワ_#1ダヨ"},
    BrailleTextCase{"あなたのレベルは12だよ", "アナタノ_レベルワ_#12ダヨ"},
    BrailleTextCase{"さあ頑張ろう", "サア_ガンバロー"},
    BrailleTextCase{"挑戦を中止します", "チョーセンヲ_チューシシマス"},
    BrailleTextCase{"記録はどうかな", "キロクワ_ドーカナ"},
    BrailleTextCase{
        "出題数      5 誤答数      2 正解率     60 経過時間  12秒誤答制限    3 制限時間  60秒",
        "シュツダイスー_#5_ゴトースー_#2_セイカイリツ_#60_ケイカ_ジカン_#12ビョー_ゴトー_セイゲン_#3_"
        "セイゲン_ジカン_#60ビョー"},
    BrailleTextCase{"全てのレベルをクリアしました", "スベテノ_レベルヲ_クリアシマシタ"},
    BrailleTextCase{"ﾓﾝﾀﾞｲﾉ ﾌｧｲﾙｶﾞ ﾐﾂｶﾗﾅｲﾖ ｾﾝｾｲﾆ ｷｲﾃﾈ",
                    "モンダイノ_ファイルガ_ミツカラナイヨ_センセイニ_キイテネ"},
    BrailleTextCase{"ｺﾞｳｶｸ", "ゴーカク"},
    BrailleTextCase{"ｻﾞﾝﾈﾝﾃﾞｼﾀ", "ザンネンデシタ"},
    BrailleTextCase{"合格!", "ゴーカク!"},
    BrailleTextCase{"不合格", "フゴーカク"},
    // The learners' texts.
    BrailleTextCase{"記録を保存できなかったよ。先生に知らせてね",
                    "キロクヲ_ホゾン_デキナカッタヨ。__センセイニ_シラセテネ"},
    BrailleTextCase{"だれが練習するのかな。数字で選んでね",
                    "ダレガ_レンシュースルノカナ。__スージデ_エランデネ"},
    BrailleTextCase{"こんにちは", "コンニチワ"},
    BrailleTextCase{"あなたのレベルは、アルファベット3、カナ1、その他2だよ。",
                    "アナタノ_レベルワ、_アルファベット_#3、_カナ_#1、_ソノタ_#2ダヨ。"},
    BrailleTextCase{"まだ挑戦の記録はないよ。", "マダ_チョーセンノ_キロクワ_ナイヨ。"},
    BrailleTextCase{
        "この前はカナのレベル3で合格。正解率80パーセント、45秒だったよ。",
        "コノ_マエワ_カナノ_レベル_#3デ_ゴーカク。__セイカイリツ_#80パーセント、_#45ビョーダッタヨ。"},
    BrailleTextCase{"この前はアルファベットのレベル2を途中でやめたよ。",
                    "コノ_マエワ_アルファベットノ_レベル_#2ヲ_トチューデ_ヤメタヨ。"},
    // The menu, the title, the closing texts.
    BrailleTextCase{
        "視力障害者用 KEYBOARD 練習ソフト ＲＡＶＩＫ Version 1.21 ザヌピ ポルカナ",
        "シリョク_ショーガイシャヨー_*^^keyboard_レンシュー_ソフト_*^^ravik_*^version_#1.21_ザヌピ_ポルカナ"},
    BrailleTextCase{"ﾗﾋﾞｯｸ 1.11 ｻﾞﾇﾋﾟ", "ラビック_#1.11_ザヌピ"},
    BrailleTextCase{
        "   数字で選んでね      １　練習　              ２　ｱﾙﾌｧﾍﾞｯﾄ挑戦        ３　ｶﾅ挑戦　            "
        "４　その他挑戦　        ５ やめる  ？ ﾚﾍﾞﾙ ｸﾘｱ",
        "スージデ_エランデネ_#1_レンシュー_#2_アルファベット_チョーセン_#3_カナチョーセン_#4_ソノタ_"
        "チョーセン_#5_ヤメル_ハテナ_レベル_クリア"},
    BrailleTextCase{
        "私があなたに教えることはもう何もありません。    それではさようなら。   お元気で・・",
        "ワタシガ_アナタニ_オシエル_コトワ_モー_ナニモ_アリマセン。__ソレデワ_サヨーナラ。__オゲンキデ"},
    BrailleTextCase{"楽しかったね!  　また遊ぼうね。　 バイバイ!",
                    "タノシカッタネ!__マタ_アソボーネ。__バイバイ!"},
    BrailleTextCase{"ﾀﾉｼｶｯﾀﾈ ﾏﾀ ｱｿﾎﾞｳﾈ ﾊﾞｲﾊﾞｲ", "タノシカッタネ_マタ_アソボーネ_バイバイ"},
    BrailleTextCase{"自由にキーボードを押してみてね。", "ジユーニ_キーボードヲ_オシテ_ミテネ。"},
    BrailleTextCase{"終わりたいときは、Shift+ESCだよ", "オワリタイ_トキワ、_*^shift+*^^esc~ダヨ"},
    BrailleTextCase{"ｴｽｹｰﾌﾟｷｰﾃﾞ ﾒﾆｭｰﾆ ﾓﾄﾞﾙﾖ", "エスケープキーデ_メニューニ_モドルヨ"},
    BrailleTextCase{"ｴｽｹｰﾌﾟｷｰﾃﾞ ｵﾜﾙﾖ", "エスケープキーデ_オワルヨ"},
    BrailleTextCase{"レベルを１に戻すなら、もう一度？", "レベルヲ_#1ニ_モドスナラ、_モー_イチド?"},
    BrailleTextCase{
        "ｽﾍﾞﾃﾉ ﾚﾍﾞﾙｦ 1ﾆ ﾓﾄﾞｽﾅﾗ ﾓｳｲﾁﾄﾞ ﾊﾃﾅｦ ｵｼﾃﾈ ﾎｶﾉｷｰﾅﾗ ｿﾉﾏﾏﾀﾞﾖ",
        "スベテノ_レベルヲ_#1ニ_モドスナラ_モーイチド_ハテナヲ_オシテネ_ホカノキーナラ_ソノママダヨ"},
    BrailleTextCase{"レベルはそのままだよ", "レベルワ_ソノママダヨ"},
    BrailleTextCase{"ﾚﾍﾞﾙﾊ ｿﾉﾏﾏﾀﾞﾖ", "レベルワ_ソノママダヨ"},
    BrailleTextCase{"ｶﾅﾛｯｸｶﾞ ｵﾝﾀﾞﾖ ｵﾌﾆ ｼﾃﾈ", "カナロックガ_オンダヨ_オフニ_シテネ"},
    BrailleTextCase{"問題ファイルに誤りがあります", "モンダイ_ファイルニ_アヤマリガ_アリマス"},
    // Question file titles.
    BrailleTextCase{"3つの段 全部     ｶﾅﾛｯｸをｵﾝにしてね", "ミッツノ_ダン_ゼンブ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"その他のキー全部", "ソノタノ_キーゼンブ"},
    BrailleTextCase{"よく使うキー", "ヨク_ツカウ_キー"},
    BrailleTextCase{"カナ 総まとめ    ｶﾅﾛｯｸをｵﾝにしてね", "カナ_ソーマトメ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"カナのキー全部   ｶﾅﾛｯｸをｵﾝにしてね", "カナノ_キーゼンブ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"ホームポジション ｶﾅとCAPSはｵﾌだよ", "ホームポジション_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"上段 右手        ｶﾅとCAPSはｵﾌだよ", "ジョーダン_ミギテ_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"下段 左手        ｶﾅとCAPSはｵﾌだよ", "ゲダン_ヒダリテ_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"上段 ﾀﾃｲｽｶ       ｶﾅﾛｯｸをｵﾝにしてね",
                    "ジョーダン_タ_テ_イ_ス_カ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"上段 ﾝﾅﾆﾗｾ       ｶﾅﾛｯｸをｵﾝにしてね",
                    "ジョーダン_ン_ナ_ニ_ラ_セ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ   ｶﾅﾛｯｸをｵﾝにしてね",
                    "チューダン_チ_ト_シ_ハ_マ_ノ_リ_レ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"下段 ﾐﾓﾈﾙﾒﾛ      ｶﾅﾛｯｸをｵﾝにしてね",
                    "ゲダン_ミ_モ_ネ_ル_メ_ロ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"中段のキー全部   ｶﾅとCAPSはｵﾌだよ",
                    "チューダンノ_キーゼンブ_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"数字のキー       ｶﾅとCAPSはｵﾌだよ", "スージノ_キー_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"数字の段のカナ   ｶﾅﾛｯｸをｵﾝにしてね", "スージノ_ダンノ_カナ_カナロックヲ_オンニ_シテネ"},
    BrailleTextCase{"矢印のキー", "ヤジルシノ_キー"},
    BrailleTextCase{"編集のキー", "ヘンシューノ_キー"},
    BrailleTextCase{"英字 総まとめ    ｶﾅとCAPSはｵﾌだよ", "エイジ_ソーマトメ_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"英字と数字       ｶﾅとCAPSはｵﾌだよ", "エイジト_スージ_カナト_*^^caps~ワ_オフダヨ"},
    BrailleTextCase{"ｴﾌ1からｴﾌ10", "エフ#1カラ_エフ#10"},
    BrailleTextCase{"ﾍﾝｶﾝ ﾑﾍﾝｶﾝ ｴﾌ1からｴﾌ5", "ヘンカン_ムヘンカン_エフ#1カラ_エフ#5"},
    // Key names: a key's own letter, digit or kana; a sign by its name.
    BrailleTextCase{"a", "*a"},
    BrailleTextCase{"A", "*^a"},
    BrailleTextCase{"5", "#5"},
    BrailleTextCase{"ｱ", "ア"},
    BrailleTextCase{"+", "プラス"},
    BrailleTextCase{"?", "ハテナ"},
    BrailleTextCase{"ﾞ", "ダクテン"},
    BrailleTextCase{"･", "ナカグロ"},
    BrailleTextCase{"ｰ", "チョーオン"},
    BrailleTextCase{"｢", "カギカッコ"},
    BrailleTextCase{"｣", "カギカッコトジ"},
    BrailleTextCase{"ｼﾌﾄ ﾃﾞﾘｰﾄ", "シフト_デリート"},
    BrailleTextCase{"ｴｽｹｰﾌﾟ", "エスケープ"},
    BrailleTextCase{"ﾘﾀｰﾝ", "リターン"},
    BrailleTextCase{"ﾊﾞｯｸｽﾍﾟｰｽ", "バックスペース"},
    BrailleTextCase{"ｴﾌ10", "エフ#10"},
    BrailleTextCase{"ﾌﾞｲｴﾌ1", "ブイエフ#1"},
    // A teacher's sentences: numbers with counters, kanji numerals, Latin letters beside kana,
    // long vowels.
    BrailleTextCase{"今日は2026年4月1日です。", "キョーワ_#2026ネン_#4ガツ_ツイタチデス。"},
    BrailleTextCase{"9時から5分間練習します", "#9ジカラ_#5フンカン_レンシューシマス"},
    BrailleTextCase{"鉛筆を3本使います", "エンピツヲ_#3ボン_ツカイマス"},
    BrailleTextCase{"1年生は2人です", "#1ネンセイワ_フタリデス"},
    BrailleTextCase{"りんごを6個ください", "リンゴヲ_#6コ_クダサイ"},
    BrailleTextCase{"六百円と八百円", "#600~エント_#800~エン"},
    BrailleTextCase{"3回まちがえたよ", "#3カイ_マチガエタヨ"},
    BrailleTextCase{"10分休みます", "#10プン_ヤスミマス"},
    BrailleTextCase{"3時間", "#3ジカン"},
    BrailleTextCase{"8階", "#8カイ"},
    BrailleTextCase{"1本", "#1ポン"},
    BrailleTextCase{"fとjのキーに指を置いてね", "*f~ト_*j~ノ_キーニ_ユビヲ_オイテネ"},
    BrailleTextCase{"aのキー", "*a~ノ_キー"},
    BrailleTextCase{"お母さんとお兄さん", "オカアサント_オニイサン"},
    BrailleTextCase{"先生", "センセイ"},
    BrailleTextCase{"じょうだんだよ", "ジョーダンダヨ"},
    BrailleTextCase{"おとうとのぼうし", "オトートノ_ボーシ"},
    BrailleTextCase{"ようい、どん", "ヨーイ、_ドン"},
    BrailleTextCase{"ﾚﾍﾞﾙ ｸﾘｱ", "レベル_クリア"},
    // The drill's keys run into its sentences.
    BrailleTextCase{"?とaが速くなったよ。", "ハテナト_*a~ガ_ハヤク_ナッタヨ。"},
    BrailleTextCase{"毎日10分練習しよう", "マイニチ_#10プン_レンシューシヨー"},
    BrailleTextCase{"明日は3時から始めます", "アシタワ_#3ジカラ_ハジメマス"},
    BrailleTextCase{"この問題は5問あります", "コノ_モンダイワ_#5モン_アリマス"},
    BrailleTextCase{"20回できたら合格です", "#20カイ_デキタラ_ゴーカクデス"},
    BrailleTextCase{"今日は4月8日です", "キョーワ_#4ガツ_ヨーカデス"},
    BrailleTextCase{"二人で練習しましょう", "フタリデ_レンシューシマショー"},
    BrailleTextCase{"1時間で50個のキーを押しました", "#1ジカンデ_#50コノ_キーヲ_オシマシタ"},
    BrailleTextCase{"先生の話をよく聞いてください", "センセイノ_ハナシヲ_ヨク_キイテ_クダサイ"},
};

}  // namespace test_support
