// Reading text records on every core, by speculation: where a file holds one
// record per line (as every writer writes it), record i starts on the i-th
// line that holds anything, so the lines can be found first and the records
// parsed in chunks on every core. A chunk that finds a record not standing
// alone on its line (numbers spread over lines, two records on one, text
// after a record where the format reads on) or any fault gives the
// speculation up, and the reader then parses the whole file on one thread:
// the same result, and the exact error of the first fault. What the chunks
// produce is joined in order, so the result never depends on the chunking.
#pragma once

#include "io/MeshFileError.h"
#include "mesh/ParallelChunks.h"

#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

namespace polyfold::io {

// Whether a text of this size is worth reading on several threads.
bool readInParallel(std::size_t bytes);

// The first non-blank character of every line from `from` on that holds
// one, and with hashComments only of lines whose first such character is not
// '#': where the scanning formats would find the next token of each line.
std::vector<std::size_t> recordLineStarts(std::string_view text, std::size_t from, bool hashComments);

// The line of `text` from `start` to its '\n' (excluded) or the end.
std::string_view lineFrom(std::string_view text, std::size_t start);

// Runs parse(c, begin, end) over the chunks of [0, count) on every core;
// false when a call returned false or threw a MeshFileError. (Such a throw is
// an outcome of the speculation here, not an error to report.)
template <typename Parse>
bool parseInChunks(const Chunking& chunks, Parse&& parse)
{
    std::atomic<bool> failed{false};
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        if (failed.load(std::memory_order_relaxed)) return;
        try {
            if (!parse(c, begin, end)) failed.store(true, std::memory_order_relaxed);
        } catch (const MeshFileError&) {
            failed.store(true, std::memory_order_relaxed);
        }
    });
    return !failed.load();
}

} // namespace polyfold::io
