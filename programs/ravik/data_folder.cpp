/*
 * Works out the learner's folder and copies in shipped files that are absent or broken, handing
 * problems back as text lines. seedKeyboardFolder drives the copying: it makes the folder, runs
 * seedDataFolder once for the PC98 keyboard or twice for another, and writes the keyboard record
 * last. keyboardFolder reads that record to choose between the data folder itself and a subfolder.
 * Good files already present are skipped, so the sequence can be repeated at every start.
 */
#include "programs/ravik/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "learners/question_file_name.h"
#include "learners/stale_temporaries.h"
#include "platform/atomic_file.h"
#include "platform/own_file.h"
#include "platform/translation.h"

namespace ravik_launcher {

namespace fs = std::filesystem;

fs::path dataFolderPath(const std::string& setting, const char* xdgDataHome, const char* home) {
    // A relative HOME counts as none, since the result would otherwise shift with the current
    // folder.
    const bool haveHome = home != nullptr && home[0] == '/';
    if (!setting.empty()) {
        // Only "~" and "~/..." are expanded; "~ann/x" is taken as a relative path. With home
        // /home/ann, "~/x" becomes /home/ann/x: substr(2) drops the slash too, because joining a
        // path that begins with one would discard the home part.
        if (setting == "~" || setting.starts_with("~/")) {
            if (!haveHome) {
                return {};
            }
            return setting == "~" ? fs::path(home).lexically_normal()
                                  : (fs::path(home) / setting.substr(2)).lexically_normal();
        }
        std::error_code error;
        return fs::absolute(setting, error).lexically_normal();
    }
    // A relative XDG_DATA_HOME is passed over, and HOME decides instead.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return fs::path(xdgDataHome) / "ravik";
    }
    if (!haveHome) {
        return {};
    }
    return fs::path(home) / ".local" / "share" / "ravik";
}

namespace {

/// A seeded file with nothing in it, or that cannot be opened for reading.
bool isBrokenCopy(const fs::path& file) {
    struct stat info {};
    // A name that is absent or not a regular file is not called broken, so the caller never
    // removes it on this answer.
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // The owner's read bit is tested separately because root can open a file that lacks it.
    if (info.st_size == 0 || (info.st_mode & S_IRUSR) == 0) {
        return true;
    }
    // O_NONBLOCK keeps the open from hanging if the name has become a FIFO since the stat.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    ::close(fd);
    return false;
}

// Nothing when the file cannot be opened; an empty file gives an empty string, which is still a
// value.
std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

bool isSeededFile(const std::string& name) {
    return name == "ravik.dat" || name == "KEYFUNC.def" || learners::isOpenedQuestionFileName(name);
}

std::vector<std::string> seedDataFolder(const fs::path& shipped, const fs::path& folder) {
    return seedDataFolder(shipped, folder, [](const std::string&) { return true; });
}

std::vector<std::string> seedDataFolder(const fs::path& shipped, const fs::path& folder,
                                        const std::function<bool(const std::string&)>& wanted) {
    std::vector<std::string> problems;
    // What a launcher killed while it seeded left beside the files it was writing.
    learners::removeStaleTemporaries(
        folder, [](std::string_view target) { return isSeededFile(std::string(target)); });
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(shipped, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && isSeededFile(name) && wanted(name)) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        problems.push_back(
            cli::fillIn(tr("cannot read the shipped files in %s: %s"), {shipped.string(), error.message()}));
    }
    // Sorted so that the order of copies and problem lines does not depend on how the directory
    // lists its entries.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path target = folder / file.filename();
        // Looks at the link itself: a status that follows links would report a dangling one as
        // absent, and the copy would be attempted.
        const fs::file_status there = fs::symlink_status(target, error);
        if (fs::is_symlink(there)) {
            if (!fs::exists(target, error)) {
                problems.push_back(cli::fillIn(
                    tr("%s is a link to nothing; the shipped file was not copied there"), {target.string()}));
            }
            continue;
        }
        if (fs::exists(there)) {
            if (!fs::is_regular_file(there)) {
                problems.push_back(cli::fillIn(tr("%s is not a file; the shipped file was not copied there"),
                                               {target.string()}));
                continue;
            }
            // An empty or unreadable copy is what a seeding that was killed left (or a disk
            // fault): it is put right, and said. Any file with content is the teacher's.
            if (!isBrokenCopy(target)) {
                continue;
            }
            problems.push_back(
                cli::fillIn(tr("%s was empty or could not be read; the shipped file is copied again"),
                            {target.string()}));
            // The broken copy has to go first: createOwnFile does not replace, so it would fail
            // with EEXIST, which is passed over below.
            fs::remove(target, error);
        }
        const auto bytes = readWhole(file);
        if (!bytes) {
            problems.push_back(
                cli::fillIn(tr("cannot copy %s into %s: %s"),
                            {file.filename().string(), folder.string(), std::strerror(errno)}));
            continue;
        }
        // Written whole under a temporary name and moved in without replacing: a file made
        // meanwhile is kept, and a killed launcher leaves the name free, never a part of a file.
        const platform::FileWrite written = platform::createOwnFile(folder, file.filename().string(), *bytes);
        // EEXIST means the name was filled after the check above, so there is nothing to report.
        if (!written && written.failure().errorNumber != EEXIST) {
            problems.push_back(cli::fillIn(
                tr("cannot copy %s into %s: %s"),
                {file.filename().string(), folder.string(), platform::describeFailure(written, "?")}));
        }
    }
    return problems;
}

std::optional<platform::KeyboardKind> recordedKeyboard(const fs::path& folder) {
    std::ifstream record(folder / KEYBOARD_RECORD);
    std::string word;
    // Reads one word, leaving the record's newline out of the comparison; a missing or blank
    // record yields nothing.
    if (!(record >> word)) {
        return std::nullopt;
    }
    return platform::keyboardKindNamed(word);
}

fs::path keyboardFolder(const fs::path& dataFolder, platform::KeyboardKind keyboard) {
    const auto recorded = recordedKeyboard(dataFolder);
    // An empty optional equals no keyboard, so PC98 needs the second test to claim a folder
    // without a record. In a folder recorded as jis, asking for JIS gives the folder itself, while
    // asking for PC98 gives its pc98 subfolder.
    if (recorded == keyboard || (keyboard == platform::KeyboardKind::PC98 && !recorded)) {
        return dataFolder;
    }
    return dataFolder / std::string(platform::keyboardLayout(keyboard).name());
}

std::vector<std::string> seedKeyboardFolder(const fs::path& shipped, const fs::path& folder,
                                            platform::KeyboardKind keyboard) {
    const platform::KeyboardLayout& layout = platform::keyboardLayout(keyboard);
    std::vector<std::string> problems;
    std::error_code error;
    fs::create_directories(folder, error);
    // The directory test has its own fallback message, ENOTDIR, for when no error code is set but
    // the name is still not a directory.
    if (error || !fs::is_directory(folder, error)) {
        problems.push_back(cli::fillIn(tr("cannot make the data folder %s: %s"),
                                       {folder.string(), error ? error.message() : std::strerror(ENOTDIR)}));
        return problems;
    }
    if (keyboard == platform::KeyboardKind::PC98) {
        problems = seedDataFolder(shipped, folder);
    } else {
        // The keyboard's own files first: its key names and its "other keys" lessons.
        problems = seedDataFolder(shipped / std::string(layout.name()), folder);
        // Limits the second pass to files that suit this keyboard; the RAVIKk files come along
        // only if the layout has a kana lock.
        const auto shared = [&](const std::string& name) {
            // The words lessons too: romaji is typed on any keyboard.
            return name == "KEYFUNC.def" || name.starts_with("RAVIKa") || name.starts_with("RAVIKw") ||
                   (name.starts_with("RAVIKk") && layout.hasKanaLock());
        };
        // Names filled by the first pass exist by now and are skipped, so the keyboard's own
        // version of a shared name wins over the common one.
        for (std::string& problem : seedDataFolder(shipped, folder, shared)) {
            problems.push_back(std::move(problem));
        }
    }
    // An existing record is kept whatever it says, and even a dangling link counts as one.
    // keyboardFolder relies on this word at later starts, so it must keep naming the keyboard the
    // folder was first seeded for.
    if (!fs::exists(fs::symlink_status(folder / KEYBOARD_RECORD, error))) {
        const std::string record = std::string(layout.name()) + "\n";
        if (const auto written = platform::writeFileAtomically(folder / KEYBOARD_RECORD, record); !written) {
            problems.push_back(cli::fillIn(tr("cannot write %s: %s"),
                                           {(folder / KEYBOARD_RECORD).string(),
                                            platform::describeFailure(written, tr("unknown error"))}));
        }
    }
    return problems;
}

}  // namespace ravik_launcher
