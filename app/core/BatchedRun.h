// The loop of every batched command: the iterations split into batches, the
// progress window advanced after each, the view redrawn between batches when
// animating, Cancel honoured at batch boundaries. Each command gives only its
// step and these options.
#pragma once

#include <stdexcept>

namespace polyfold {

struct BatchedRunOptions {
    int iterations = 0;  // N
    bool animate = false;
    int per = 1;  // batch size when animating; below 1 acts as 1
    // One iteration per batch and no remainder (the implicit flows).
    bool singleSteps = false;
    // Hide the progress window before the remainder batch instead of after it.
    bool hideBeforeRemainder = false;
    // Hide the progress window when the run ends (a run with a second phase keeps it).
    bool hideAtEnd = true;
    // The step moves vertices: derived data are released after every batch
    // and the redraws rebuild what the current mode shows.
    bool movesGeometry = true;
    // Re-scale to the starting signed volume after every animated batch and at the end.
    bool preserveVolume = false;
};

// Batch size b: "per" when animating, else N/10 when N >= 10, else 1.
int batchSize(const BatchedRunOptions& options);

// Thrown at a batch boundary when the progress window asked to stop.
class RunCancelled : public std::runtime_error {
public:
    RunCancelled() : std::runtime_error("cancelled") {}
};

} // namespace polyfold
