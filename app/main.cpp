// tierfall: the game's command line. Parses the command and hands over to the window, the
// headless runner, the screenshot or the balance report.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.line) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& line = *parsed.line;
    if (line.help) {
        std::fputs(UsageText(line.commandGiven ? line.command : "").c_str(), stdout);
        return 0;
    }
    return RunCommand(line);
}
