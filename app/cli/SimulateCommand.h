// tierfall simulate: many bot games at once, for tuning the pace. Each run is a `tierfall run
// --bot` child process with its own fresh save folder and seed (run i plays seed N+i): the
// runtime and the game's per-game state are process-wide (Runtime::Current(), the session's
// statics), so one game per process is the only way to play several at once, and a crash or a
// stuck game stays inside its run. The runs' timelines become a CSV of every wave, summary.json
// and pace.svg in the --out folder.
#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

class SimulateCommand : public Command {
public:
    static constexpr int kMostRuns = 10000;
    static constexpr int kMostJobs = 256;

    std::string Name() const override { return "simulate"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    int runs_ = 0;
    double seconds_ = 0.0;
    int jobs_ = 0;
    uint64_t seed_ = 1;
    std::string contentDir_;
    std::string outDir_;
};
