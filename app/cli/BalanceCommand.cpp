#include "app/cli/BalanceCommand.h"

#include <charconv>

#include "game/Systems/BalanceSettings.h"
#include "game/Systems/BalanceTester.h"

namespace {

// Beyond this the report is too long to read and the stats have long overflowed.
constexpr int kMostWaves = 10000;

constexpr const char* kUsage =
    "usage: tierfall balance --waves N [--content DIR]\n"
    "Prints the basic enemy's health and value, the tower price and the income of waves 1 to N\n"
    "(N up to 10000) from the balance settings under DIR (the game's content folder by default).\n";

bool ParseWaves(const std::string& text, int& waves) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, waves);
    return ec == std::errc() && ptr == end && waves >= 1 && waves <= kMostWaves;
}

int Fail(std::ostream& err, const std::string& line) {
    err << line << '\n';
    return 1;
}

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                      std::ostream& out, std::ostream& err) {
    std::string contentDir = defaultContentDir;
    int waves = 0;
    bool hasWaves = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            out << kUsage;
            return 0;
        }
        if (option != "--waves" && option != "--content") {
            return Fail(err, "tierfall balance: unknown option \"" + option +
                                 "\" (try tierfall balance --help)");
        }
        if (i + 1 >= args.size()) {
            return Fail(err, "tierfall balance: " + option + " needs a value");
        }
        const std::string& value = args[++i];
        if (option == "--content") {
            contentDir = value;
        } else if (!ParseWaves(value, waves)) {
            return Fail(err, "tierfall balance: --waves must be a whole number from 1 to " +
                                 std::to_string(kMostWaves) + ", got \"" + value + "\"");
        } else {
            hasWaves = true;
        }
    }
    if (!hasWaves) {
        return Fail(err, "tierfall balance: --waves is required (try tierfall balance --help)");
    }
    auto balance = BalanceSettings::Load(contentDir);
    if (!balance.Ok()) {
        return Fail(err, balance.Error());
    }
    BalanceTester tester(balance.Value());
    tester.targetWave = waves;
    for (const std::string& line : tester.BuildInfo()) {
        out << line << '\n';
    }
    out.flush();
    if (!out.good()) {
        return Fail(err, "tierfall balance: the report could not be written");
    }
    return 0;
}
