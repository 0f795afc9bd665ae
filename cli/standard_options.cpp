/*
 * Answers help and version requests and reports wrong arguments in one shared form. A caller runs
 * answerHelpOrVersion first and exits with its value if it holds one. Both error functions print
 * through withHelpHint and only return the exit code, so ending the program stays with the caller.
 */
#include "cli/standard_options.h"

#include <libintl.h>

#include <cstdio>

#include "platform/translation.h"

namespace cli {

namespace {

std::string withHelpHint(const Program& program, std::string_view message) {
    std::string line = program.name + ": ";
    line += message;
    line += " (";
    line += program.name;
    line += trShared(" --help lists the options)");
    line += '\n';
    return line;
}

}  // namespace

std::string versionLine(std::string_view program) {
    std::string line(program);
    line += " (RAVIK) " RAVIK_VERSION;
    return line;
}

std::optional<int> answerHelpOrVersion(const Program& program, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            // What follows "--" is an operand: "-- --help" prints nothing here and ends in
            // nullopt.
            break;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(program.usage.c_str(), stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s\n", versionLine(program.name).c_str());
            return 0;
        }
    }
    return std::nullopt;
}

int unknownOption(const Program& program, std::string_view option) {
    std::string message = trShared("unknown option");
    message += ' ';
    message += option;
    std::fputs(withHelpHint(program, message).c_str(), stderr);
    return EXIT_USAGE;
}

int usageError(const Program& program, std::string_view message) {
    std::fputs(withHelpHint(program, message).c_str(), stderr);
    return EXIT_USAGE;
}

std::optional<std::string_view> attachedValue(std::string_view argument, std::string_view name) {
    // With the name "--rate", "--rate=5" gives "5" and "--rate=" an empty value, while "--rate"
    // and "--rates=5" give nullopt. The size test goes first to keep the index inside the view.
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace cli
