// tierfall: the game's command line. Reads the command and hands over to the window, the
// headless runner, the screenshot or the balance report.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
