/*
 * Spreads matches over forked child processes and sums up what they send back. runSimulation lays
 * out the jobs level by level, keeps up to plan.jobs children running and reads each child's
 * single result line from its own pipe once it has exited. Children end in any order, so each job
 * carries the index of its result slot, and the per-level slices given to summarize rely on that
 * layout. The format functions only build text and print nothing.
 */
#include "apps/arena/Simulation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "apps/arena/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"

namespace arena {

namespace {

/// Linear interpolation between the closest ranks; `sorted` is not empty.
double quantile(const std::vector<double>& sorted, double q) {
    // For {10, 20, 30, 40} and q = 0.25 the position is 0.75, so the result lies three quarters of
    // the way from 10 to 20: 17.5.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(position);
    // Keeps the upper rank inside the list when q is 1 or there is a single value.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

struct Job {
    int level = 0;
    uint64_t seed = 0;
    size_t index = 0;  // into the results
};

// What the parent keeps for a live child; `pipe` is the read end, closed once the child has been
// reaped.
struct Running {
    Job job;
    int pipe = -1;
    std::string output;
};

/// The child's whole life: one match, its result written to `pipe` as one line.
[[noreturn]] void playInChild(const Job& job, bool idle, int pipe) {
    engine::Log::setConsoleEnabled(false);
    char folderTemplate[] = "/tmp/vexlo-simulate-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    // Exit codes tell the failures apart in the parent's message: 3 for no folder, 4 for a short
    // write, 5 for an exception.
    if (!folder) ::_exit(3);
    engine::DataFolder::setOverride(folder);
    int status = 0;
    try {
        PlayPlan plan;
        plan.autoplay = true;
        plan.idle = idle;
        plan.levels = 1;
        plan.startLevel = job.level;
        plan.seed = job.seed;
        const PlayOutcome outcome = runPlay(plan, {});
        // With one level asked for, an empty result list means the run stopped early, and then
        // runPlay has filled `unfinished`.
        const autoplay::MatchResult r = outcome.results.empty() ? *outcome.unfinished : outcome.results.front();
        std::ostringstream line;
        // The field order must match parseResult. Flags travel as 0 or 1, and a fraction keeps six
        // significant digits, so 123.4567 arrives as 123.457.
        line << r.level << ' ' << r.finished << ' ' << r.completed << ' ' << r.seconds << ' ' << r.botsLeft << ' '
             << r.health << '\n';
        const std::string text = line.str();
        // The line is short enough for the pipe to hold, so the child can exit although the parent
        // reads only afterwards.
        if (::write(pipe, text.data(), text.size()) != static_cast<ssize_t>(text.size())) status = 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arena: simulated match of level %d, seed %llu: %s\n", job.level,
                     static_cast<unsigned long long>(job.seed), e.what());
        status = 5;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    ::_exit(status);
}

// False when a field is missing or malformed; `r` may then be partly filled, so callers must drop
// it.
bool parseResult(const std::string& text, autoplay::MatchResult& r) {
    std::istringstream in(text);
    return static_cast<bool>(in >> r.level >> r.finished >> r.completed >> r.seconds >> r.botsLeft >> r.health);
}

}  // namespace

LevelSummary summarize(int level, const std::vector<autoplay::MatchResult>& results) {
    LevelSummary s;
    s.level = level;
    s.matches = static_cast<int>(results.size());
    std::vector<double> seconds, bots;
    for (const autoplay::MatchResult& r : results) {
        if (!r.finished) ++s.unfinished;
        // A win needs both flags; a match that finished without being completed counts in neither
        // `wins` nor `unfinished`.
        if (r.finished && r.completed) ++s.wins;
        seconds.push_back(r.seconds);
        bots.push_back(r.botsLeft);
    }
    // Leaves the times at zero, since the quantiles and front() need at least one value.
    if (results.empty()) return s;
    // quantile expects sorted input, and the minimum and maximum are taken from the ends.
    std::sort(seconds.begin(), seconds.end());
    std::sort(bots.begin(), bots.end());
    s.medianSeconds = quantile(seconds, 0.5);
    s.lowQuartileSeconds = quantile(seconds, 0.25);
    s.highQuartileSeconds = quantile(seconds, 0.75);
    s.minSeconds = seconds.front();
    s.maxSeconds = seconds.back();
    s.medianBotsLeft = quantile(bots, 0.5);
    return s;
}

std::string formatTable(const std::vector<LevelSummary>& summaries) {
    std::string out =
        "level  matches  win rate  unfinished  time median  time p25-p75     time min-max     bots left median\n";
    for (const LevelSummary& s : summaries) {
        char line[200];
        // A level without matches shows 0% instead of dividing by zero.
        const double winRate = s.matches ? 100.0 * s.wins / s.matches : 0.0;
        std::snprintf(line, sizeof line, "%5d  %7d  %7.0f%%  %10d  %9.1f s  %6.1f-%6.1f s  %6.1f-%6.1f s  %16.1f\n",
                      s.level, s.matches, winRate, s.unfinished, s.medianSeconds, s.lowQuartileSeconds,
                      s.highQuartileSeconds, s.minSeconds, s.maxSeconds, s.medianBotsLeft);
        out += line;
    }
    return out;
}

namespace {
/// "m:ss", or "h:mm:ss" from an hour on.
std::string clockText(double seconds) {
    // Rounded before it is split, so 59.6 becomes "1:00" and never "0:60"; 3599.6 already takes
    // the hour form.
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}
}  // namespace

std::string formatProgress(int done, int total, double elapsedSeconds) {
    std::string line = "matches " + std::to_string(done) + "/" + std::to_string(total) + ", " +
                       clockText(elapsedSeconds) + " elapsed";
    // Assumes the remaining matches go at the average pace so far: 5 of 20 done in 60 s is 12 s
    // each, so 15 more take about "3:00".
    if (done > 0 && done < total)
        line += ", about " + clockText(elapsedSeconds / done * (total - done)) + " left";
    return line;
}

std::vector<LevelSummary> runSimulation(const SimulationPlan& plan, std::vector<std::string>& failures) {
    std::vector<Job> jobs;
    // With 2 levels of 3 matches, slots 0 to 2 belong to the first level and 3 to 5 to the second.
    // Seeds start over at each level, so levels are compared on the same seeds.
    for (int l = 0; l < plan.levels; ++l)
        for (int i = 0; i < plan.matchesPerLevel; ++i)
            jobs.push_back({plan.firstLevel + l, plan.firstSeed + static_cast<uint64_t>(i), jobs.size()});
    std::vector<autoplay::MatchResult> results(jobs.size());
    std::fflush(nullptr);  // nothing buffered may be written twice by the children

    std::map<pid_t, Running> running;
    size_t next = 0;
    int finished = 0;
    auto progress = [&] {
        if (plan.onProgress) plan.onProgress(finished, static_cast<int>(jobs.size()));
    };
    progress();
    // Fills the job's slot as an unfinished match, so the level's match count stays complete.
    auto fail = [&](const Job& job, const std::string& why) {
        results[job.index].level = job.level;
        results[job.index].finished = false;
        failures.push_back("level " + std::to_string(job.level) + ", seed " + std::to_string(job.seed) + ": " + why);
    };
    while (next < jobs.size() || !running.empty()) {
        // At least one child is allowed even if plan.jobs is zero or negative; otherwise the outer
        // loop would never advance.
        while (next < jobs.size() && static_cast<int>(running.size()) < std::max(1, plan.jobs)) {
            const Job& job = jobs[next++];
            int fds[2];
            if (::pipe(fds) != 0) {
                fail(job, std::string("no pipe: ") + std::strerror(errno));
                ++finished;
                progress();
                continue;
            }
            // The child never returns from playInChild, so only the parent goes on with this loop.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                playInChild(job, plan.idle, fds[1]);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                fail(job, std::string("no process: ") + std::strerror(errno));
                ++finished;
                progress();
                continue;
            }
            running[pid] = Running{job, fds[0], {}};
        }
        // Reached when the last jobs could not be started: nothing is left to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        auto it = running.find(done);
        // Covers a wait that returned -1, for instance when a signal interrupted it; the loop then
        // waits again.
        if (it == running.end()) continue;
        // The child has exited: its whole line is in the pipe.
        char buffer[256];
        // Reading ends at end of file, because the parent closed its write end right after the
        // fork, before any later child could inherit it.
        for (ssize_t n; (n = ::read(it->second.pipe, buffer, sizeof buffer)) > 0;)
            it->second.output.append(buffer, static_cast<size_t>(n));
        ::close(it->second.pipe);
        const Job job = it->second.job;
        // Parsed into a local, so a broken line never reaches the result slot.
        autoplay::MatchResult result;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && parseResult(it->second.output, result))
            results[job.index] = result;
        else
            fail(job, WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                          : "exited with status " + std::to_string(WEXITSTATUS(status)));
        running.erase(it);
        ++finished;
        progress();
    }

    std::vector<LevelSummary> summaries;
    for (int l = 0; l < plan.levels; ++l) {
        // Relies on the job order: with 3 matches per level, l = 1 takes slots 3 to 5.
        const auto begin = results.begin() + static_cast<ptrdiff_t>(l) * plan.matchesPerLevel;
        summaries.push_back(summarize(plan.firstLevel + l,
                                      std::vector<autoplay::MatchResult>(begin, begin + plan.matchesPerLevel)));
    }
    return summaries;
}

}  // namespace arena
