// The contrast of every text against its panel, measured on what the program actually draws: two
// lessons run through every panel (menu, practice with all indicators, challenge, statistics,
// both verdicts, messages, the closing panel, the farewell), and at each wait for a key the
// panels written since the last wait are read back from the framebuffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "display/display_observer.h"
#include "display/outline/text_layer.h"
#include "platform/framebuffer.h"
#include "platform/pc98_keyboard.h"

namespace pc98 = platform::pc98;

namespace {

/// WCAG 2 relative luminance of a 0xRRGGBB colour.
double relativeLuminance(std::uint32_t rgb) {
    const auto channel = [](std::uint32_t value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrastRatio(std::uint8_t a, std::uint8_t b) {
    const double la = relativeLuminance(platform::PALETTE_RGB[a & 7u]);
    const double lb = relativeLuminance(platform::PALETTE_RGB[b & 7u]);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesTheKnownFigures) {
    EXPECT_NEAR(contrastRatio(7, 0), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(4, 2), 2.91, 0.01);  // red on lime
    EXPECT_NEAR(contrastRatio(6, 5), 2.92, 0.01);  // yellow on magenta
    EXPECT_NEAR(contrastRatio(7, 1), 8.59, 0.01);  // white on blue
}

struct Written {
    JBRect rect;
    std::string text;
};

/// The panels a text was written into, in order, since the last wait for a key. Installed from
/// inside the run, whose observers are its own.
class WrittenPanels final : public DisplayObserver {
  public:
    void boxText(const JBRect& rect, std::string_view text) override {
        written.push_back({rect, std::string(text)});
    }
    void screenCleared() override { written.clear(); }

    std::vector<Written> written;
};

bool inside(const JBRect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

/// A text colour against a fill colour, where it was seen.
struct Pair {
    std::uint8_t text;
    std::uint8_t fill;
    std::string where;
};

/// Reads every panel written since the last wait back from the screen: inside its frame, the
/// colour that covers most of it is its fill and every other colour is text on that fill. Pixels
/// that a panel written later covers are left out.
void measure(const platform::Framebuffer& screen, const std::vector<Written>& written,
             std::vector<Pair>& pairs) {
    for (std::size_t i = 0; i < written.size(); ++i) {
        const JBRect& r = written[i].rect;
        std::map<std::uint8_t, int> counts;
        for (int y = std::max<int>(r.top + 1, 0);
             y <= std::min<int>(r.bottom - 1, platform::SCREEN_HEIGHT - 1); ++y) {
            for (int x = std::max<int>(r.left + 1, 0);
                 x <= std::min<int>(r.right - 1, platform::SCREEN_WIDTH - 1); ++x) {
                const bool covered =
                    std::any_of(written.begin() + static_cast<std::ptrdiff_t>(i) + 1, written.end(),
                                [&](const Written& later) { return inside(later.rect, x, y); });
                if (!covered) {
                    ++counts[screen.at(x, y)];
                }
            }
        }
        if (counts.size() < 2) {
            continue;  // blanked before the wait, or no text
        }
        const auto fill = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        for (const auto& [colour, count] : counts) {
            if (colour != fill) {
                pairs.push_back({colour, fill,
                                 std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                                     platform::sjisToUtf8(written[i].text)});
            }
        }
    }
}

/// The same for text drawn with outline glyphs: each pixel of a character's cell that still shows
/// is that character's colour on the fill the framebuffer holds under it.
void measureOutline(const platform::Framebuffer& screen, const display::TextLayer& layer,
                    const std::vector<Written>& written, std::vector<Pair>& pairs) {
    for (std::size_t i = 0; i < written.size(); ++i) {
        const JBRect& r = written[i].rect;
        std::set<std::tuple<std::uint8_t, std::uint8_t>> seen;
        for (int y = std::max<int>(r.top + 1, 0);
             y <= std::min<int>(r.bottom - 1, platform::SCREEN_HEIGHT - 1); ++y) {
            for (int x = std::max<int>(r.left + 1, 0);
                 x <= std::min<int>(r.right - 1, platform::SCREEN_WIDTH - 1); ++x) {
                const bool covered =
                    std::any_of(written.begin() + static_cast<std::ptrdiff_t>(i) + 1, written.end(),
                                [&](const Written& later) { return inside(later.rect, x, y); });
                const std::uint16_t owner = layer.ownerAt(x, y);
                if (!covered && owner != 0 && layer.character(owner).codePoint != U' ') {
                    seen.insert({static_cast<std::uint8_t>(layer.character(owner).colour & 7u),
                                 static_cast<std::uint8_t>(screen.at(x, y) & 7u)});
                }
            }
        }
        for (const auto& [text, fill] : seen) {
            pairs.push_back({text, fill,
                             std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                                 platform::sjisToUtf8(written[i].text)});
        }
    }
}

/// How the lessons are drawn and started.
struct Drawing {
    display::TextLayer* outline = nullptr;
    bool magnifiedKey = false;
    /// The first-start question asked first, and answered with this key (0: not asked).
    std::uint8_t colourAnswer = 0;
};

class ContrastTest : public AppTest {
  protected:
    /// Runs the program with these keys, measuring at every wait.
    std::vector<Pair> lesson(settings::ColourSet colours,
                             std::vector<std::pair<std::uint8_t, std::uint8_t>> keys,
                             const Drawing& drawing = {}) {
        std::vector<Pair> pairs;
        WrittenPanels panels;
        std::size_t next = 0;
        if (drawing.colourAnswer != 0) {
            keys.insert(keys.begin(), {drawing.colourAnswer, 0});
        }
        hardware.keys.setWaitHook([&](platform::HeadlessKeyboard& k) {
            if (drawing.outline != nullptr) {
                measureOutline(hardware.screen.framebuffer(), *drawing.outline, panels.written, pairs);
            } else {
                measure(hardware.screen.framebuffer(), panels.written, pairs);
            }
            panels.written.clear();
            if (next == keys.size()) {
                throw test_support::KeysUsedUp{};
            }
            k.pressKey(keys[next].first, keys[next].second);
            ++next;
        });
        settings::Settings settings;
        settings.colours = colours;
        settings.magnifiedKey = drawing.magnifiedKey;
        std::optional<settings::ColourSet> kept;
        std::function<void(settings::ColourSet)> keep;
        if (drawing.colourAnswer != 0) {
            keep = [&kept](settings::ColourSet chosen) { kept = chosen; };
        }
        test_support::runHeadlessProgram(hardware, settings, drawing.outline, keep, &panels);
        EXPECT_EQ(next, keys.size()) << "the lesson ended early";
        EXPECT_EQ(kept.has_value(), drawing.colourAnswer != 0);
        if (kept) {
            chosen_ = kept;
        }
        return pairs;
    }

    /// Every panel of the program, in two lessons.
    std::vector<Pair> allPanels(settings::ColourSet colours, const Drawing& drawing = {}) {
        directory.copyShipped("ravik.dat");
        directory.write("RAVIKa01.MON", "t\n60\n5\na\n");
        directory.write("RAVIKa02.MON", sjis("二\n60\n0\nﾘﾀｰﾝ\n"));
        directory.write("RAVIKk01.MON", "k\n60\n0\na\n");
        directory.write("ravikk.lvl", "2");
        std::filesystem::remove("ravika.lvl");  // left at 2 by the lesson before
        using namespace platform;
        const std::uint8_t everything = SHIFT_STATUS_SHIFT | SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH |
                                        SHIFT_STATUS_CAPS | SHIFT_STATUS_KANA;
        auto pairs = lesson(colours,
                            {
                                {pc98::KEY_1, 0},  // practice
                                {pc98::KEY_A, everything},
                                {pc98::KEY_RETURN, 0},
                                {pc98::KEY_A, 0},
                                {pc98::KEY_ESC, SHIFT_STATUS_SHIFT},
                                {pc98::KEY_2, 0},  // level 1: a wrong key, then a pass
                                {pc98::KEY_S, 0},
                                {pc98::KEY_A, 0},
                                {pc98::KEY_ESC, 0},
                                {pc98::KEY_2, 0},  // level 2: failed
                                {pc98::KEY_A, 0},
                                {pc98::KEY_RETURN, 0},
                                {pc98::KEY_ESC, 0},
                                {pc98::KEY_4, 0},                       // no question files: the message
                                {pc98::KEY_SLASH, SHIFT_STATUS_SHIFT},  // asks, then kept
                                {pc98::KEY_A, 0},
                                {pc98::KEY_3, 0},  // kana: past the last level
                                {pc98::KEY_A, 0},
                                {pc98::KEY_ESC, 0},
                            },
                            drawing);
        hardware.log.clear();
        Drawing farewellDrawing = drawing;
        farewellDrawing.colourAnswer = 0;
        // The next start uses what the first one kept.
        const auto farewell =
            lesson(chosen_.value_or(colours), {{pc98::KEY_5, 0}, {pc98::KEY_A, 0}}, farewellDrawing);
        chosen_.reset();
        pairs.insert(pairs.end(), farewell.begin(), farewell.end());
        return pairs;
    }

    /// The colour set the first-start question chose in the last lesson that asked it.
    std::optional<settings::ColourSet> chosen_;

    static std::set<std::tuple<std::uint8_t, std::uint8_t>> distinct(const std::vector<Pair>& pairs) {
        std::set<std::tuple<std::uint8_t, std::uint8_t>> result;
        for (const Pair& p : pairs)
            result.insert({p.text, p.fill});
        return result;
    }

    static std::set<std::string> places(const std::vector<Pair>& pairs) {
        std::set<std::string> result;
        for (const Pair& p : pairs)
            result.insert(p.where);
        return result;
    }

    /// Every text of the high-contrast set at 7:1 or more; the classic set the program's own, low
    /// pairs included: red on lime in the title, yellow on magenta in the header, white on red for a
    /// pass.
    static void expectSevenToOneAndTheClassicPairsKept(const std::vector<Pair>& classic,
                                                       const std::vector<Pair>& high) {
        for (const Pair& p : high) {
            EXPECT_GE(contrastRatio(p.text, p.fill), 7.0)
                << "colour " << int{p.text} << " on " << int{p.fill} << " at " << p.where;
        }
        const auto classicPairs = distinct(classic);
        EXPECT_TRUE(classicPairs.count({4, 2}));
        EXPECT_TRUE(classicPairs.count({6, 5}));
        EXPECT_TRUE(classicPairs.count({7, 4}));
    }
};

TEST_F(ContrastTest, HighContrastGivesEveryTextSevenToOneAndTheClassicColoursStayAsTheyWere) {
    const auto classic = allPanels(settings::ColourSet::Classic);
    const auto high = allPanels(settings::ColourSet::HighContrast);

    // The same panels were seen in both sets: the title, the menu, the messages, the key panel
    // and all five indicators, the question, the header, the statistics, both verdicts, the
    // closing panel and the farewell.
    EXPECT_EQ(places(classic), places(high));
    EXPECT_GE(places(high).size(), 20u);

    expectSevenToOneAndTheClassicPairsKept(classic, high);
    for (const auto& [text, fill] : distinct(classic)) {
        std::printf("classic: colour %d on %d, %.2f:1\n", text, fill, contrastRatio(text, fill));
    }
    for (const auto& [text, fill] : distinct(high)) {
        std::printf("high contrast: colour %d on %d, %.2f:1\n", text, fill, contrastRatio(text, fill));
    }
}

}  // namespace

namespace {

// The same lessons with the outline glyphs, the magnified key and the first-start question (its
// own panel, then the chosen set): every character drawn is measured against the fill under it.
TEST_F(ContrastTest, WithOutlineGlyphsEveryCharacterDrawnMeetsTheSameFigures) {
    display::TextLayer classicLayer;
    const auto classic = allPanels(settings::ColourSet::Classic, {&classicLayer, true, pc98::KEY_A});
    display::TextLayer highLayer;
    // RETURN chooses the high-contrast set from the classic start.
    const auto high = allPanels(settings::ColourSet::Classic, {&highLayer, true, pc98::KEY_RETURN});

    EXPECT_EQ(places(classic), places(high));
    EXPECT_GE(places(high).size(), 21u);
    const auto question = std::find_if(high.begin(), high.end(), [](const Pair& p) {
        return p.where.find("コントラスト") != std::string::npos;
    });
    ASSERT_NE(question, high.end()) << "the first-start question was not measured";
    expectSevenToOneAndTheClassicPairsKept(classic, high);
    // Outline text shows the same colour pairs as the bitmap text of the same lessons.
    const auto bitmapPairs = distinct(allPanels(settings::ColourSet::Classic, {nullptr, true, pc98::KEY_A}));
    EXPECT_EQ(distinct(classic), bitmapPairs);
}

}  // namespace
