// The commands that run the game: play (the window), run (headless, with a report) and
// screenshot (headless, one frame to PNG).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/cli/Options.h"
#include "app/sdl/WindowRunner.h"

class PlayCommand : public Command {
public:
    std::string Name() const override { return "play"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    GameOptions game_;
    WindowRunner::Options window_;
};

class RunCommand : public Command {
public:
    std::string Name() const override { return "run"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    GameOptions game_;
    double seconds_ = 0.0;
    std::string reportPath_;
    bool bot_ = false;
    // Developer switch for `tierfall simulate`, left out of the help: a line "progress S" on the
    // output after each game minute.
    bool progress_ = false;
    std::optional<std::chrono::system_clock::time_point> clock_;
};

class ScreenshotCommand : public Command {
public:
    std::string Name() const override { return "screenshot"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    GameOptions game_;
    double seconds_ = 0.0;
    std::string outPath_;
    bool bot_ = false;
    // Draw towers of tiers 1..N in rows instead of the game (0: the game).
    int tierStrip_ = 0;
    // After the run, play on until this effect ("merge", "bin", "box", "coins") is at its height
    // and draw that frame (empty: the run's last frame).
    std::string atEffect_;
    bool bossParade_ = false;
    std::optional<std::chrono::system_clock::time_point> clock_;
};
