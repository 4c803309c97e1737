#include "io/LineRecords.h"

#include "io/TextScanner.h"

#include <cstring>

namespace polyfold::io {

namespace {

// Below this many bytes per thread a file is read on one.
constexpr std::size_t kBytesPerThread = 1 << 16;

} // namespace

bool readInParallel(std::size_t bytes) { return threadsFor(bytes / (kBytesPerThread / 1024)) > 1; }

std::vector<std::size_t> recordLineStarts(std::string_view text, std::size_t from, bool hashComments)
{
    if (from >= text.size()) return {};
    const std::size_t span = text.size() - from;
    const Chunking chunks = chunksFor(span / 64);
    // Chunk c owns the lines that start in its share of the bytes.
    std::vector<std::vector<std::size_t>> parts(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t, std::size_t) {
        const std::size_t first = from + span * c / chunks.count;
        const std::size_t last = from + span * (c + 1) / chunks.count;
        std::size_t line = first;
        if (c > 0) {
            // The first line that starts at or after `first`.
            const char* nl = static_cast<const char*>(std::memchr(text.data() + first - 1, '\n', text.size() - first + 1));
            if (!nl) return;
            line = static_cast<std::size_t>(nl - text.data()) + 1;
        }
        std::vector<std::size_t> starts;  // moved to its slot at the end: no thread writes beside another
        while (line < last) {
            std::size_t p = line;
            while (p < text.size() && text[p] != '\n' && isSpace(text[p])) ++p;
            const char* nl = static_cast<const char*>(std::memchr(text.data() + p, '\n', text.size() - p));
            const std::size_t end = nl ? static_cast<std::size_t>(nl - text.data()) : text.size();
            if (p < end && !(hashComments && text[p] == '#')) starts.push_back(p);
            line = end + 1;
        }
        parts[c] = std::move(starts);
    });
    std::vector<std::size_t> starts;
    joinInOrder(parts, starts);
    return starts;
}

std::string_view lineFrom(std::string_view text, std::size_t start)
{
    const char* nl = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
    return text.substr(start, (nl ? static_cast<std::size_t>(nl - text.data()) : text.size()) - start);
}

} // namespace polyfold::io
