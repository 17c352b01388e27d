/*
 * Turns a wave count into the balance report: Declare binds the options to the fields, then Run
 * finds the content folder, loads the settings and prints the lines BalanceTester builds. Parsing
 * has to come first, as waves_ is 0 until the required option fills it. Every failure leaves a
 * message on `err` and returns kExitFailed.
 */
#include "app/cli/BalanceCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/ContentLocation.h"
#include "app/cli/Options.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/BalanceTester.h"

std::string BalanceCommand::Summary() const {
    return "print the basic enemy's health and value, the tower price and the income of waves 1 "
           "to N";
}

void BalanceCommand::Declare(CLI::App& command) {
    command.add_option("--waves", waves_, "how many waves to report, from 1 to 10000")
        ->required()
        ->type_name("N")
        ->check(options::Check([](const std::string& text) -> engine::Result<void> {
            RETURN_IF_FAILED(options::ParseWholeNumber(text, 1, kMostWaves));
            return engine::Result<void>::Success();
        }));
    options::Content(command, contentDir_);
}

int BalanceCommand::Run(std::ostream& out, std::ostream& err) {
    engine::Result<std::filesystem::path> folder = ContentLocation::Find(contentDir_);
    if (!folder.Ok()) {
        err << folder.Error() << '\n';
        return kExitFailed;
    }
    auto balance = BalanceSettings::Load(folder.Value());
    if (!balance.Ok()) {
        err << balance.Error() << '\n';
        return kExitFailed;
    }
    BalanceTester tester(balance.Value());
    tester.targetWave = waves_;
    for (const std::string& line : tester.BuildInfo()) {
        out << line << '\n';
    }
    // Flushed before the test, so that a write error still waiting in the buffer, such as a full
    // disk, shows in the stream's state.
    out.flush();
    if (!out.good()) {
        err << "tierfall balance: the report could not be written\n";
        return kExitFailed;
    }
    return kExitDone;
}
