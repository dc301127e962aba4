#pragma once
// What every benchmark program shares: a subject measured beside its baseline in interleaved rounds, judged by
// the median of the per-round ratios.
//
// One measurement of a side runs it again and again until `minSeconds` have passed (at least once) and takes
// the time per run. A round measures every comparison's baseline and subject one right after the other (the
// baseline first in even rounds, the subject first in odd ones), so that whatever else the machine does at that
// moment weighs on both; the round's ratio is subject / baseline. The figure judged and printed is the median of
// the rounds' ratios, with their lowest and highest beside it: one slow measurement (another process took the
// core for a while) moves one round's ratio, not the median.
//
//   bench::Setup setup;
//   setup.title = "Overview against the bare parse";
//   setup.baselineName = "bare parse";
//   setup.subjectName = "overview";
//   setup.comparisons.push_back({"1000 devices", {[&] { parse(); }}, {[&] { overview(); }}, 4.0});
//   return bench::run(setup, argc, argv);  // the exit status: 0 within every limit, 1 over one, 2 bad arguments
//
// Arguments: --rounds=N (7 by default) and --benchmark_color=auto|true|false (as these programs took it when
// they printed Google Benchmark's tables): colour only when standard output is a terminal, unless told.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// How a measurement is timed: the measuring thread's CPU time (work done on that thread alone: another process
/// on the same core does not count) or the wall clock (work spread over threads and waits).
enum class Timing { ThreadCPU, Wall };

/// One side of a comparison: `once` runs it; its time per run is divided by `units` (per device, say).
struct Side {
    std::function<void()> once;
    double units = 1;
};

struct Comparison {
    std::string label;
    Side baseline;
    Side subject;
    double limit = 0;  // the highest median ratio allowed; 0: reported only, printed as "not judged"
};

struct Setup {
    std::string title;         // the first line printed
    std::string baselineName;  // the columns' headings
    std::string subjectName;
    std::string ratioName = "ratio";
    Timing timing = Timing::ThreadCPU;
    double minSeconds = 0.1;  // per measurement
    const char* unit = "us";  // "us" or "ms", for the times printed
    std::vector<Comparison> comparisons;
};

/// Keeps the compiler from dropping a computation whose result nobody reads.
template <typename T>
inline void doNotOptimize(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

namespace detail {

inline double now(Timing timing) {
    timespec ts{};
    clock_gettime(timing == Timing::ThreadCPU ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double measure(const Side& side, Timing timing, double minSeconds) {
    const double start = now(timing);
    double elapsed = 0;
    long runs = 0;
    do {
        side.once();
        ++runs;
        elapsed = now(timing) - start;
    } while (elapsed < minSeconds);
    return elapsed / static_cast<double>(runs) / side.units;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Options {
    int rounds = 7;
    bool colour = false;
};

inline void usage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "usage: %s [--rounds=N] [--benchmark_color=auto|true|false]\n"
                 "  --rounds=N           rounds of interleaved measurements, 1 to 99 (default 7)\n"
                 "  --benchmark_color=   colour the verdicts: auto (on a terminal only, the default), true or false\n",
                 program);
}

// Answers false (after saying why) on an argument it does not know.
inline bool parse(int argc, char** argv, Options& options, bool& help) {
    std::string colour = "auto";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg.rfind("--rounds=", 0) == 0) {
            const std::string value = arg.substr(9);
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > 99) {
                std::fprintf(stderr, "--rounds takes a whole number from 1 to 99, not \"%s\"\n", value.c_str());
                return false;
            }
            options.rounds = static_cast<int>(n);
        } else if (arg.rfind("--benchmark_color=", 0) == 0 || arg == "--benchmark_color") {
            colour = arg == "--benchmark_color" ? "true" : arg.substr(18);
            if (colour != "auto" && colour != "true" && colour != "false" && colour != "yes" && colour != "no" &&
                colour != "1" && colour != "0") {
                std::fprintf(stderr, "--benchmark_color takes auto, true or false, not \"%s\"\n", colour.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, "unknown argument \"%s\"\n", arg.c_str());
            return false;
        }
    }
    if (colour == "auto") {
        const char* term = std::getenv("TERM");
        options.colour = isatty(STDOUT_FILENO) && !(term && std::string(term) == "dumb");
    } else {
        options.colour = colour == "true" || colour == "yes" || colour == "1";
    }
    return true;
}

}  // namespace detail

/// Measures, prints and judges `setup`; answers the program's exit status.
inline int run(const Setup& setup, int argc, char** argv) {
    detail::Options options;
    bool help = false;
    if (!detail::parse(argc, argv, options, help)) {
        detail::usage(stderr, argv[0]);
        return 2;
    }
    if (help) {
        detail::usage(stdout, argv[0]);
        return 0;
    }
    const std::size_t count = setup.comparisons.size();
    std::vector<std::vector<double>> baseline(count), subject(count), ratios(count);
    for (const auto& comparison : setup.comparisons) {  // warm up: caches, allocator, first-time work
        detail::measure(comparison.baseline, setup.timing, 0);
        detail::measure(comparison.subject, setup.timing, 0);
    }
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto& comparison = setup.comparisons[i];
            double b = 0, s = 0;
            if (round % 2 == 0) {
                b = detail::measure(comparison.baseline, setup.timing, setup.minSeconds);
                s = detail::measure(comparison.subject, setup.timing, setup.minSeconds);
            } else {
                s = detail::measure(comparison.subject, setup.timing, setup.minSeconds);
                b = detail::measure(comparison.baseline, setup.timing, setup.minSeconds);
            }
            baseline[i].push_back(b);
            subject[i].push_back(s);
            ratios[i].push_back(b > 0 ? s / b : 1e9);
        }
    }

    const bool ms = std::string(setup.unit) == "ms";
    const double scale = ms ? 1e3 : 1e6;
    const char* green = options.colour ? "\033[32m" : "";
    const char* red = options.colour ? "\033[1;31m" : "";
    const char* plain = options.colour ? "\033[0m" : "";
    std::printf("%s\n%d round%s, interleaved, %s; times are the rounds' medians, the ratio is the median of the "
                "rounds' ratios (lowest to highest in brackets)\n",
                setup.title.c_str(), options.rounds, options.rounds == 1 ? "" : "s",
                setup.timing == Timing::ThreadCPU ? "CPU time of the measuring thread" : "wall-clock time");
    std::size_t labelWidth = 0;
    for (const auto& comparison : setup.comparisons) labelWidth = std::max(labelWidth, comparison.label.size());
    const int lw = static_cast<int>(labelWidth);
    const int bw = static_cast<int>(std::max<std::size_t>(setup.baselineName.size(), 12));
    const int sw = static_cast<int>(std::max<std::size_t>(setup.subjectName.size(), 12));
    std::printf("  %-*s  %*s  %*s  %s\n", lw, "", bw, setup.baselineName.c_str(), sw, setup.subjectName.c_str(),
                setup.ratioName.c_str());
    int status = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& comparison = setup.comparisons[i];
        const double ratio = detail::median(ratios[i]);
        const auto [low, high] = std::minmax_element(ratios[i].begin(), ratios[i].end());
        std::string verdict;
        const char* colour = "";
        if (comparison.limit > 0) {
            const bool over = ratio > comparison.limit;
            char text[64];
            std::snprintf(text, sizeof text, "limit %.2f: %s", comparison.limit, over ? "OVER" : "ok");
            verdict = text;
            colour = over ? red : green;
            if (over) status = 1;
        } else {
            verdict = "not judged";
        }
        std::printf("  %-*s  %*.*f %s  %*.*f %s  %5.2f (%.2f to %.2f)", lw, comparison.label.c_str(), bw - 3,
                    ms ? 1 : 2, detail::median(baseline[i]) * scale, setup.unit, sw - 3, ms ? 1 : 2,
                    detail::median(subject[i]) * scale, setup.unit, ratio, *low, *high);
        if (!verdict.empty()) std::printf("  %s%s%s", colour, verdict.c_str(), plain);
        std::printf("\n");
    }
    std::fflush(stdout);
    return status;
}

}  // namespace bench
