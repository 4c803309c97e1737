// The progress window over a command that runs in a few long phases rather
// than in iterations (subdivision, simplification, a curvature map): shown
// with one step per phase, advanced as each phase ends, hidden when the
// object goes, also when a phase throws.
#pragma once

#include "app/core/Interfaces.h"

namespace polyfold {

class PhaseProgress {
public:
    // Range 0 to `phases`, step 1, position 0, shown; nothing without a sink.
    PhaseProgress(ProgressSink* sink, int phases);
    ~PhaseProgress();
    PhaseProgress(const PhaseProgress&) = delete;
    PhaseProgress& operator=(const PhaseProgress&) = delete;

    // One phase done.
    void next();

private:
    ProgressSink* sink_;
};

} // namespace polyfold
