// `tierfall balance --waves N [--content DIR]`: loads the balance settings and prints the balance
// report of waves 1 to N, one line per report line, so designers can see the curves without
// playing.
#pragma once

#include <string>

#include "app/CommandLine.h"

class BalanceCommand : public Command {
public:
    // Beyond this the report is too long to read and the stats have long overflowed.
    static constexpr int kMostWaves = 10000;

    std::string Name() const override { return "balance"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    // Prints the report to `out`; a content error prints one line to `err` and answers 1.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string contentDir_;
    int waves_ = 0;
};
