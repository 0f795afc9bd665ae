#pragma once
// What every installed program answers alike:
//   --help     the usage on standard output, exit 0
//   --version  "PROGRAM (RAVIK) 1.21" on standard output, exit 0
//   a wrong option or argument: one line on standard error, exit 2
//
//     int main(int argc, char** argv) {
//         cli::initTranslations("ravik-speak", argv[0]);
//         const cli::Program program{"ravik-speak", tr("usage: ravik-speak [--sjis] TEXT...\n")};
//         if (const auto done = cli::answerHelpOrVersion(program, argc, argv)) return *done;
//         ...
//         if (unknown) return cli::unknownOption(program, argv[i]);

#include <optional>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int EXIT_USAGE = 2;

struct Program {
    /// The command's name, as typed.
    std::string name;
    /// The --help text, translated, ending in a newline.
    std::string usage;
};

/// "PROGRAM (RAVIK) 1.21".
std::string versionLine(std::string_view program);

/// When an argument before "--" is --help or --version: prints the answer and returns 0.
std::optional<int> answerHelpOrVersion(const Program& program, int argc, const char* const* argv);

/// "PROGRAM: unknown option OPTION (PROGRAM --help lists them)" on stderr; returns EXIT_USAGE.
int unknownOption(const Program& program, std::string_view option);

/// "PROGRAM: MESSAGE (PROGRAM --help …)" on stderr; returns EXIT_USAGE.
int usageError(const Program& program, std::string_view message);

/// "--name=value" → "value" when the argument is that option with a value attached.
std::optional<std::string_view> attachedValue(std::string_view argument, std::string_view name);

}  // namespace cli
