// Shared by the C++ peers: command line, timing and result lines, the same
// protocol as peer_common.py.
#pragma once

#include "../common/FreshCopyTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace peer {

struct Arguments {
    std::string mesh;
    int repeat = 1;
    long targetFaces = 0;
    std::string decimated;
    std::string ops;  // comma-separated operations to run; all when empty

    bool selected(const std::string& op) const
    {
        return ops.empty() || ("," + ops + ",").find("," + op + ",") != std::string::npos;
    }
};

inline Arguments parseArguments(int argc, char** argv)
{
    Arguments a;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--mesh") a.mesh = value;
        else if (flag == "--repeat") a.repeat = std::max(1, std::atoi(value));
        else if (flag == "--target-faces") a.targetFaces = std::atol(value);
        else if (flag == "--decimated") a.decimated = value;
        else if (flag == "--ops") a.ops = value;
        // --threads: both C++ peers run their operations on one thread either way.
    }
    if (a.mesh.empty() || a.decimated.empty() || a.targetFaces <= 0) {
        std::fprintf(stderr, "usage: %s --mesh FILE --repeat R --target-faces N --decimated FILE [--ops OP,...]\n",
                     argv[0]);
        std::exit(2);
    }
    return a;
}

inline void report(const char* tool, const char* op, const char* call, std::size_t vertices,
                   std::size_t faces, polyfold::bench::Times t, std::size_t outFaces)
{
    std::printf("tool=%s op=%s call=%s vertices=%zu faces=%zu wall_ms=%.3f cpu_ms=%.3f minor_faults=%.0f out_faces=%zu\n", tool, op,
                call, vertices, faces, t.wallMs, t.cpuMs, t.minorFaults, outFaces);
    std::fflush(stdout);
}

[[noreturn]] inline void fail(const char* tool, const char* what, const std::string& file)
{
    std::fprintf(stderr, "%s: cannot %s %s\n", tool, what, file.c_str());
    std::exit(1);
}

// One tool's operations on one input mesh: each is timed as the medians of
// `repeat` runs on fresh copies of the input, made outside the timed region,
// and reported as one line.
template <typename Mesh>
class Session {
public:
    using Count = std::size_t (*)(const Mesh&);

    Session(const char* tool, const Arguments& args, const Mesh& input, Count vertexCount, Count faceCount)
        : tool_(tool), args_(args), input_(input), faceCount_(faceCount), vertices_(vertexCount(input)),
          faces_(faceCount(input))
    {
    }

    // Skipped unless the arguments select it.
    template <typename Operation>
    void run(const char* op, const char* call, Operation operation)
    {
        if (!args_.selected(op)) return;
        const auto times = polyfold::bench::timeOnFreshCopies(input_, args_.repeat, operation, last_);
        report(tool_, op, call, vertices_, faces_, polyfold::bench::medianTimes(times), faceCount_(last_));
    }

    // The result of the last repetition of the last operation.
    const Mesh& last() const { return last_; }

private:
    const char* tool_;
    const Arguments& args_;
    const Mesh& input_;
    Count faceCount_;
    std::size_t vertices_;
    std::size_t faces_;
    Mesh last_;
};

} // namespace peer
