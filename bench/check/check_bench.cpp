// lesson-check-cases-right: of the table of teacher folders with one mistake each (and the correct
// ones beside them), how many `ravik-check -q .` answers with exactly the expected findings and
// exit status; lesson-check-cases is the size of the table.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/teacher_folder_mistakes.h"

namespace {

// Runs the lesson checker on a table of prepared folders and counts the exact answers. main gives
// each case a numbered folder under one temporary root, fills it from the shipped data and lets
// the case change it. checkFolder then runs the checker there and hands back a Run, whose status
// and lines must both equal the case's.
struct Run {
    int status = -1;
    std::vector<std::string> lines;
};

Run checkFolder(const std::filesystem::path& folder) {
    // The C locale keeps the messages the same whatever the user's language; 2>&1 puts error
    // output among the compared lines. The folder's path must hold no single quote.
    const std::string command =
        "cd '" + folder.string() + "' && env -u LANGUAGE LC_ALL=C '" RAVIK_CHECK "' -q . 2>&1";
    Run run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // "a\nb\n" gives a and b, with no empty line after the last newline; an unended last line is
    // kept too.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        run.lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    if (!run.lines.empty()) {
        run.lines.pop_back();  // the summary
    }
    return run;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/ravik-bench-check-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path root = pattern;
    const auto cases = test_support::teacherFolderMistakes();
    int right = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto folder = root / std::to_string(i);
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(RAVIK_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            // RAVIKw01.MON is copied, KEYFUNC.def is not.
            if (name == "ravik.dat" || (name.starts_with("RAVIK") && name.ends_with(".MON"))) {
                std::filesystem::copy_file(entry.path(), folder / name);
            }
        }
        // Comes after the copying, since the case works on the filled folder.
        cases[i].make(folder);
        const Run run = checkFolder(folder);
        if (run.status == cases[i].status && run.lines == cases[i].findings) {
            ++right;
        } else {
            std::fprintf(stderr, "lesson check case not right: %s\n", cases[i].what);
        }
    }
    std::filesystem::remove_all(root);
    std::printf("lesson-check-cases-right: %d\n", right);
    std::printf("lesson-check-cases: %zu\n", cases.size());
    // Cases not right lower the figure but leave the exit status 0.
    return 0;
}
