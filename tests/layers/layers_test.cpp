// The tree's layers, read from the includes themselves: every arrow points down, devices are
// wired in only by the programs, and each outside library is reached from the one folder that
// wraps it. A newcomer who adds an include against the layers learns it here, not in review.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = RAVIK_SOURCE_DIR;

// What each product folder may include besides itself (the ground may include only itself).
const std::set<std::string> GROUND = {"platform"};
const std::set<std::string> KNOWLEDGE = {"platform", "learners", "reading", "settings", "cli"};
const std::set<std::string> SERVICES = {"platform", "learners", "reading", "settings", "cli",
                                        "keyboard", "display",  "speech",  "sound"};

const std::map<std::string, std::set<std::string>> ALLOWED = {
    {"platform", GROUND},
    {"learners", KNOWLEDGE},
    {"reading", KNOWLEDGE},
    {"settings", KNOWLEDGE},
    {"cli", KNOWLEDGE},
    {"keyboard", SERVICES},
    {"display", SERVICES},
    {"speech", SERVICES},
    {"sound", SERVICES},
    {"app",
     [] {
         auto allowed = SERVICES;
         allowed.insert("app");
         return allowed;
     }()},
    // Devices implement the ground's interfaces with the knowledge below them; never the app.
    {"devices", KNOWLEDGE},
    {"programs",
     {"platform", "learners", "reading", "settings", "cli", "keyboard", "display", "speech", "sound", "app",
      "devices"}},
};

// Outside headers (the start of the include's name) and the one folder that may include each.
const std::vector<std::pair<std::string, std::string>> OUTSIDE_LIBRARIES = {
    {"SDL", "devices"},        {"alsa/", "devices"},      {"pulse/", "devices"},
    {"espeak-ng/", "devices"}, {"libspeechd", "devices"}, {"speech-dispatcher/", "devices"},
    {"brlapi", "devices"},     {"mecab", "reading"},      {"liblouis/", "reading"},
};

struct Include {
    fs::path file;
    int line;
    std::string name;
    bool quoted;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch match;
        if (std::regex_search(text, match, directive)) {
            found.push_back({file, line, match[2].str(), match[1].str() == "\""});
        }
    }
    return found;
}

/// Every C++ source and header of a product folder, with the folder's name.
std::vector<std::pair<std::string, fs::path>> productSources() {
    std::vector<std::pair<std::string, fs::path>> sources;
    for (const auto& [folder, allowed] : ALLOWED) {
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / folder)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                sources.emplace_back(folder, entry.path());
            }
        }
    }
    return sources;
}

std::string where(const Include& include) {
    return fs::relative(include.file, SOURCE_DIR).string() + ":" + std::to_string(include.line) +
           " includes " + include.name;
}

TEST(Layers, EveryIncludePointsDownOrWithinItsFolder) {
    const auto sources = productSources();
    ASSERT_GT(sources.size(), 100u) << "the product tree was not found under " << SOURCE_DIR;
    std::vector<std::string> against;
    for (const auto& [folder, file] : sources) {
        for (const Include& include : includesOf(file)) {
            const auto slash = include.name.find('/');
            if (!include.quoted || slash == std::string::npos) {
                continue;  // a system header, or one beside the file
            }
            const std::string target = include.name.substr(0, slash);
            if (target == folder) {
                continue;
            }
            const bool known =
                ALLOWED.contains(target) || target == "tests" || target == "bench" || target == "fuzz";
            if (known && !ALLOWED.at(folder).contains(target)) {
                against.push_back(where(include));
            }
        }
    }
    EXPECT_TRUE(against.empty()) << [&] {
        std::string list;
        for (const auto& line : against) {
            list += line + "\n";
        }
        return list;
    }();
}

TEST(Layers, EachOutsideLibraryIsReachedFromItsOwnFolder) {
    std::vector<std::string> against;
    std::set<std::string> seen;
    for (const auto& [folder, file] : productSources()) {
        for (const Include& include : includesOf(file)) {
            for (const auto& [prefix, owner] : OUTSIDE_LIBRARIES) {
                if (include.name.starts_with(prefix)) {
                    seen.insert(prefix);
                    if (folder != owner) {
                        against.push_back(where(include));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(against.empty()) << against.size()
                                 << " includes, first: " << (against.empty() ? "" : against[0]);
    // The rule is read from real includes: a renamed header would make it pass vacuously.
    for (const char* prefix : {"SDL", "alsa/", "pulse/", "mecab", "liblouis/"}) {
        EXPECT_TRUE(seen.contains(prefix)) << "no include of " << prefix << " found; is the list stale?";
    }
}

}  // namespace
