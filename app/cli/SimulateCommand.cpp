/*
 * Plays the batch as child processes side by side, then turns their JSON reports into three result
 * files. Run fills the free job slots, waits on the children's pipes, and reaps a child once its
 * pipe ends, which frees a slot. The first failure stops new starts, lets the running children
 * finish and ends the command before a report is read. FilesOf derives a run's paths from its
 * index alone, so start, clean-up and reading agree on them, and the results do not depend on
 * which game finished first.
 */
#include "app/cli/SimulateCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/ContentLocation.h"
#include "app/cli/Options.h"
#include "app/sim/Csv.h"
#include "app/sim/PaceChart.h"
#include "app/sim/PaceSummary.h"
#include "app/sim/Progress.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A path that does not exist yet passes, as Run makes the folder. The error_code overloads keep a
// file system error from throwing; such a path passes here and is left to create_directories.
engine::Result<void> CheckOutFolder(const std::string& text) {
    std::error_code failure;
    if (text.empty()) {
        return engine::Fail("must not be empty");
    }
    if (fs::exists(text, failure) && !fs::is_directory(text, failure)) {
        return engine::Fail(text + " is not a folder");
    }
    return engine::Result<void>::Success();
}

// One child game: its process, the pipe its progress lines come through, and what it has
// played so far.
struct Child {
    int index = 0;
    pid_t pid = -1;
    int output = -1;
    // Text after the last newline, kept until a later read brings the rest of the line.
    std::string pending;
    double gameSeconds = 0.0;
};

struct RunFiles {
    fs::path report;
    fs::path log;
    fs::path save;
};

RunFiles FilesOf(const fs::path& out, int index) {
    const fs::path runs = out / "runs";
    const std::string name = "run-" + std::to_string(index);
    return {runs / (name + ".json"), runs / (name + ".log"), runs / (name + ".save")};
}

// On success the caller owns the pipe's read end and the process, and has to close the one and
// wait for the other.
engine::Result<Child> Spawn(int index, const std::vector<std::string>& arguments,
                            const RunFiles& files) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return engine::Fail("tierfall simulate: cannot open a pipe for run " +
                            std::to_string(index));
    }
    // The child performs these in the order they were added: the write end must become its stdout
    // before the spare descriptor is closed. stderr goes to the run's log and so stays out of the
    // progress lines.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, files.log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Child child;
    child.index = index;
    // /proc/self/exe is the binary now running, so the children are the same build whatever PATH
    // holds.
    const int spawned =
        posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    // Next the parent gives up its own write end: while that stayed open, the pipe would not
    // report its end when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return engine::Fail("tierfall simulate: cannot start run " + std::to_string(index));
    }
    child.output = pipeEnds[0];
    return engine::Result<Child>::Success(std::move(child));
}

// Reads what the child wrote; false at its end.
bool ReadProgress(Child& child) {
    char buffer[512];
    // One read per call, made after poll reported the pipe, so it does not hold up the other
    // children; what exceeds the buffer waits for the next round. End of file (0) and an error
    // (-1) both count as the end.
    const ssize_t got = ::read(child.output, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    child.pending.append(buffer, static_cast<size_t>(got));
    size_t end;
    while ((end = child.pending.find('\n')) != std::string::npos) {
        const std::string line = child.pending.substr(0, end);
        child.pending.erase(0, end + 1);
        // rfind from position 0 tests only the start of the line, and the number follows the nine
        // characters of the prefix: "progress 42.5" sets 42.5. Other lines are dropped.
        if (line.rfind("progress ", 0) == 0) {
            child.gameSeconds = std::strtod(line.c_str() + 9, nullptr);
        }
    }
    return true;
}

engine::Result<sim::SimRun> ReadRun(const fs::path& report, uint64_t seed) {
    std::ifstream in(report);
    // With exceptions off, a missing or broken file yields a discarded value, which the next test
    // turns into an error.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("timeline")) {
        return engine::Fail("tierfall simulate: " + report.string() + " is not a run report");
    }
    sim::SimRun run;
    run.seed = seed;
    for (const nlohmann::json& entry : json["timeline"]) {
        WaveRecord wave;
        wave.wave = entry.value("wave", 0);
        wave.boss = entry.value("boss", false);
        wave.startTime = entry.value("startTime", 0.0);
        wave.endTime = entry.value("endTime", 0.0);
        wave.outcome = entry.value("outcome", "");
        wave.money = entry.value("money", 0.0);
        wave.towers = entry.value("towers", 0);
        wave.topTier = entry.value("topTier", 0);
        wave.towerPrice = entry.value("towerPrice", 0.0);
        // An absent or null crossedBy leaves the field as it was made; get would throw on null.
        if (entry.contains("crossedBy") && entry["crossedBy"].is_string()) {
            wave.crossedBy = entry["crossedBy"].get<std::string>();
        }
        run.waves.push_back(std::move(wave));
    }
    return engine::Result<sim::SimRun>::Success(std::move(run));
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The run column is the position in `runs`, which equals the child's index because Run loads the
// reports in that order. A run without waves adds no row.
std::string WavesCsv(const std::vector<sim::SimRun>& runs) {
    std::string csv =
        sim::CsvLine({"run", "seed", "wave", "boss", "startTime", "endTime", "outcome", "money",
                      "towers", "topTier", "towerPrice", "crossedBy"});
    for (size_t i = 0; i < runs.size(); ++i) {
        for (const WaveRecord& wave : runs[i].waves) {
            csv += sim::CsvLine(
                {std::to_string(i), std::to_string(runs[i].seed), std::to_string(wave.wave),
                 wave.boss ? "true" : "false", Fixed(wave.startTime), Fixed(wave.endTime),
                 wave.outcome, Fixed(wave.money), std::to_string(wave.towers),
                 std::to_string(wave.topTier), Fixed(wave.towerPrice), wave.crossedBy});
        }
    }
    return csv;
}

engine::Result<void> WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then.
    out.close();
    if (!out) {
        return engine::Fail("tierfall simulate: cannot write " + path.string());
    }
    return engine::Result<void>::Success();
}

}  // namespace

std::string SimulateCommand::Summary() const {
    return "play many bot games in parallel and chart their pace (waves CSV, summary.json, "
           "pace.svg)";
}

void SimulateCommand::Declare(CLI::App& command) {
    command.add_option("--runs", runs_, "how many bot games to play, from 1 to 10000")
        ->required()
        ->type_name("K")
        ->check(options::Check([](const std::string& text) -> engine::Result<void> {
            RETURN_IF_FAILED(options::ParseWholeNumber(text, 1, kMostRuns));
            return engine::Result<void>::Success();
        }));
    options::Seconds(command, seconds_, "real seconds each game runs (up to 1000000)");
    command
        .add_option("--jobs", jobs_,
                    "games played at once, from 1 to 256 (default: the machine's cores)")
        ->type_name("J")
        ->check(options::Check([](const std::string& text) -> engine::Result<void> {
            // Zero is refused here, so jobs_ is 0 only when the option was not given; Run then
            // takes the number of cores, or 1 if that is unknown.
            RETURN_IF_FAILED(options::ParseWholeNumber(text, 1, kMostJobs));
            return engine::Result<void>::Success();
        }));
    options::Seed(command, seed_, "seed of the first game; game i plays seed N+i (default 1)");
    options::Content(command, contentDir_);
    command.add_option("--out", outDir_, "the folder to write the results in (made if missing)")
        ->required()
        ->type_name("DIR")
        ->check(options::Check(CheckOutFolder));
}

int SimulateCommand::Run(std::ostream& out, std::ostream& err) {
    engine::Result<fs::path> content = ContentLocation::Find(contentDir_);
    if (!content.Ok()) {
        err << content.Error() << '\n';
        return kExitFailed;
    }
    const fs::path outDir = fs::absolute(outDir_);
    std::error_code failure;
    fs::create_directories(outDir / "runs", failure);
    if (failure) {
        err << "tierfall simulate: cannot make " << (outDir / "runs").string() << " ("
            << failure.message() << ")\n";
        return kExitFailed;
    }
    const int jobs =
        jobs_ > 0 ? jobs_ : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // A bar redrawn in place only where a person watches it.
    const bool terminal = &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;

    sim::ProgressState progress;
    progress.runs = runs_;
    progress.totalGameMinutes = runs_ * seconds_ / 60.0;
    double finishedMinutes = 0.0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<Child> running;
    int next = 0;
    std::string failed;
    while ((next < runs_ || !running.empty())) {
        while (failed.empty() && next < runs_ && static_cast<int>(running.size()) < jobs) {
            const RunFiles files = FilesOf(outDir, next);
            // What an earlier batch left in the same folder goes first, so that the game starts on
            // an empty save and an old report is not read as this run's.
            fs::remove_all(files.save, failure);
            fs::remove(files.report, failure);
            std::vector<std::string> arguments = {
                "tierfall",   "run",
                "--bot",      "--progress",
                "--seconds",  std::to_string(seconds_),
                "--seed",     std::to_string(seed_ + static_cast<uint64_t>(next)),
                "--content",  content.Value().string(),
                "--save-dir", files.save.string(),
                "--report",   files.report.string()};
            fs::create_directories(files.save, failure);
            engine::Result<Child> child = Spawn(next, arguments, files);
            if (!child.Ok()) {
                failed = child.Error();
                break;
            }
            running.push_back(std::move(child.Value()));
            ++next;
        }
        // Nothing is running here only after a failure, when no more children start. next is still
        // below runs_, so the loop condition alone would not end it.
        if (running.empty()) {
            break;
        }
        // Entry i of waits belongs to entry i of running. The 250 ms limit on poll lets the bar's
        // clock move on while the children are silent.
        std::vector<pollfd> waits;
        for (const Child& child : running) {
            waits.push_back({child.output, POLLIN, 0});
        }
        ::poll(waits.data(), waits.size(), 250);
        // Goes from back to front because a finished child is erased on the way: with three
        // children, erasing entry 1 moves entry 2, already handled, and waits[0] still matches
        // running[0].
        for (size_t i = running.size(); i-- > 0;) {
            // A hang-up leads to a read as well: text still in the pipe comes out first, and the
            // read that finds nothing falls through to the clean-up below.
            if ((waits[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 ||
                ReadProgress(running[i])) {
                continue;
            }
            Child& child = running[i];
            ::close(child.output);
            // The pipe's end does not give the exit status; waitpid does, and it also removes the
            // ended process from the system's table.
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            const RunFiles files = FilesOf(outDir, child.index);
            // Death by a signal counts as a failure, like a wrong exit code. Only the first
            // failure is kept for the message, and a failed run's save folder stays beside its
            // log.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != kExitDone) {
                if (failed.empty()) {
                    failed = "tierfall simulate: run " + std::to_string(child.index) + " (seed " +
                             std::to_string(seed_ + child.index) + ") failed; see " +
                             files.log.string();
                }
            } else {
                fs::remove_all(files.save, failure);
            }
            // Counts the length asked for, not the last figure reported, so the sum reaches the
            // total with the last run: 600 seconds add 10 minutes.
            finishedMinutes += seconds_ / 60.0;
            ++progress.runsDone;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            // The child has left the list by now, so its minutes are counted once, through
            // finishedMinutes.
            if (!terminal) {
                progress.gameMinutes = finishedMinutes;
                for (const Child& other : running) {
                    progress.gameMinutes += other.gameSeconds / 60.0;
                }
                progress.wallSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                out << sim::ProgressLine(progress) << std::endl;
            }
        }
        progress.gameMinutes = finishedMinutes;
        for (const Child& child : running) {
            progress.gameMinutes += child.gameSeconds / 60.0;
        }
        progress.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (terminal) {
            out << '\r' << sim::ProgressBar(progress) << std::flush;
        }
    }
    if (terminal) {
        out << '\n';
    }
    if (!failed.empty()) {
        err << failed << '\n';
        return kExitFailed;
    }

    std::vector<sim::SimRun> runs;
    for (int i = 0; i < runs_; ++i) {
        engine::Result<sim::SimRun> run =
            ReadRun(FilesOf(outDir, i).report, seed_ + static_cast<uint64_t>(i));
        if (!run.Ok()) {
            err << run.Error() << '\n';
            return kExitFailed;
        }
        runs.push_back(std::move(run.Value()));
    }
    const sim::PaceSummary summary = sim::PaceSummary::Of(runs, seconds_);
    // The three texts are built before the first file is written; a write that fails ends the
    // command and leaves the files before it in place.
    for (const auto& [name, text] :
         {std::pair<const char*, std::string>{"waves.csv", WavesCsv(runs)},
          {"summary.json", summary.ToJson()},
          {"pace.svg", sim::PaceChartSvg(summary, runs)}}) {
        if (engine::Result<void> written = WriteFile(outDir / name, text); !written.Ok()) {
            err << written.Error() << '\n';
            return kExitFailed;
        }
    }
    out << "wrote " << (outDir / "waves.csv").string() << ", summary.json and pace.svg\n";
    return kExitDone;
}
