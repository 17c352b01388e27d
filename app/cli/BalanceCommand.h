// `tierfall balance --waves N [--content DIR]`: loads the balance settings and prints the balance
// report of waves 1 to N, one line per report line, so designers can see the curves without
// playing. The main program hands it the words after "balance".
#pragma once

#include <iostream>
#include <string>
#include <vector>

// Returns 0 after printing the report (or the usage for --help); a bad argument or a content
// error prints one line to `err` and returns 1.
int RunBalanceCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                      std::ostream& out = std::cout, std::ostream& err = std::cerr);
