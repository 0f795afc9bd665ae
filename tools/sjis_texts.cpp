// Turns a .texts file of UTF-8 program texts into a header of Shift JIS byte strings.
//
// Input, one text a line (blank lines and lines starting with # are skipped):
//     NAME = "text"          with \" and \\ as the only escapes
// Output: inline constexpr std::string_view NAME, its bytes written as octal escapes, with the
// UTF-8 original in a comment above it so that the header stays readable.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/sjis.h"

namespace {

bool parseLine(const std::string& line, std::string& name, std::string& text) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    name = line.substr(0, equals);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    auto quote = line.find('"', equals);
    if (quote == std::string::npos) {
        return false;
    }
    text.clear();
    for (std::size_t i = quote + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            text.push_back(line[++i]);
        } else if (line[i] == '"') {
            return !name.empty();
        } else {
            text.push_back(line[i]);
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ravik-sjis-texts INPUT.texts OUTPUT.h NAMESPACE\n";
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::ostringstream out;
    out << "#pragma once\n// Generated from " << argv[1] << "; edit that file, not this one.\n\n"
        << "#include <string_view>\n\nnamespace " << argv[3] << " {\n\n";
    std::string line;
    int lineNumber = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::string name, text;
        if (!parseLine(line, name, text)) {
            std::cerr << argv[1] << ":" << lineNumber << ": expected NAME = \"text\"\n";
            return 1;
        }
        const auto sjis = platform::utf8ToSjis(text);
        if (!sjis) {
            std::cerr << argv[1] << ":" << lineNumber << ": text has no Shift JIS form\n";
            return 1;
        }
        out << "// " << text << "\ninline constexpr std::string_view " << name << "{\"";
        for (const unsigned char byte : *sjis) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out << escape;
        }
        out << "\", " << sjis->size() << "};\n\n";
    }
    out << "}  // namespace " << argv[3] << "\n";
    // Written as a whole: a build that fails half way must not leave a cut-off header behind.
    if (const auto written = platform::writeFileAtomically(argv[2], out.str()); !written) {
        std::cerr << argv[2] << ": cannot write: " << platform::describeFailure(written, "unknown error")
                  << "\n";
        return 1;
    }
    return 0;
}
