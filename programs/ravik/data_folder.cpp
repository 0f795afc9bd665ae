#include "programs/ravik/data_folder.h"

#include <algorithm>
#include <system_error>

#include "learners/question_file_name.h"
#include "platform/translation.h"

namespace ravik_launcher {

namespace fs = std::filesystem;

fs::path dataFolderPath(const std::string& setting, const char* xdgDataHome, const char* home) {
    const bool haveHome = home != nullptr && home[0] == '/';
    if (!setting.empty()) {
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
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return fs::path(xdgDataHome) / "ravik";
    }
    if (!haveHome) {
        return {};
    }
    return fs::path(home) / ".local" / "share" / "ravik";
}

bool isSeededFile(const std::string& name) {
    return name == "ravik.dat" || name == "KEYFUNC.def" || learners::isOpenedQuestionFileName(name);
}

std::vector<std::string> seedDataFolder(const fs::path& shipped, const fs::path& folder) {
    std::vector<std::string> problems;
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(shipped, error)) {
        if (entry.is_regular_file(error) && isSeededFile(entry.path().filename().string())) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        problems.push_back(
            cli::fillIn(tr("cannot read the shipped files in %s: %s"), {shipped.string(), error.message()}));
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path target = folder / file.filename();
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
            }
            continue;
        }
        // copy_options::none refuses to overwrite, so a file made meanwhile is kept as well.
        if (!fs::copy_file(file, target, fs::copy_options::none, error)) {
            problems.push_back(cli::fillIn(tr("cannot copy %s into %s: %s"),
                                           {file.filename().string(), folder.string(), error.message()}));
        }
    }
    return problems;
}

}  // namespace ravik_launcher
