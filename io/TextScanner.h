// Whitespace-separated decimal numbers in a text buffer held whole in memory,
// read with the semantics of the scanning formats "%d" and "%f" (into a
// float): any of " \t\n\v\f\r" separates tokens; a real is rounded once,
// correctly, to the nearest float (as strtof does). Unlike scanf, a token must
// be a number from its first to its last character, and every failure is a
// MeshFileError naming the file, the line and what was expected. Line numbers
// are computed only when an error is reported, so the fast path never counts
// lines.
#pragma once

#include "io/MeshFileError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace polyfold::io {

// What a reader expected at a position, formatted only for an error message:
// "<what>[ <index>][ <detail>]", e.g. {"vertex", 3, "y"} -> "vertex 3 y".
struct Expect {
    const char* what;
    long long index = -1;
    const char* detail = nullptr;
    std::string text() const;
};

constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Parses a whole token [first, last) as a float. Returns false when it is not
// a number; sets `rangeError` when it is one but outside the float range or not
// finite (inf, nan).
bool parseFloatToken(const char* first, const char* last, float& value, bool& rangeError);

class TextScanner {
public:
    TextScanner(std::string_view text, const std::filesystem::path& file)
        : begin_(text.data()), pos_(text.data()), end_(text.data() + text.size()), file_(file)
    {
    }

    // ---- stream reading (line breaks are ordinary white space) -------------
    // Skips white space (and '#' comments to the end of the line when enabled);
    // true when no token is left.
    bool atEnd()
    {
        skipSpace();
        return pos_ == end_;
    }
    float readFloat(const Expect& e);
    int readInt(const Expect& e);
    // An integer that may lie outside the int range; such values come back as
    // -1 (an invalid vertex index, which makes the face deleted).
    int readIndex(const Expect& e);
    // A non-negative count whose items need at least `bytesPerItem` bytes each,
    // after `reservedBytes` already promised to earlier counts; checked against
    // the rest of the file before anything is allocated.
    int readCount(const Expect& e, std::uint64_t bytesPerItem, std::uint64_t reservedBytes = 0);
    // The next token as it stands (empty at the end).
    std::string_view readWord();
    // Checks that a token is a number without keeping it (skipped properties).
    void skipNumber(const Expect& e);

    // ---- line-oriented reading (OBJ, OFF records) --------------------------
    // Skips spaces and tabs (and a '#' comment when enabled); true at a line
    // break or the end of the text.
    bool atLineEnd();
    // Moves past the next line break (or to the end).
    void skipLine();

    void enableHashComments(bool on) { hashComments_ = on; }

    // ---- position and errors ---------------------------------------------
    std::uint64_t remaining() const { return static_cast<std::uint64_t>(end_ - pos_); }
    const char* position() const { return pos_; }
    void setPosition(const char* p) { pos_ = p; }
    const char* end() const { return end_; }
    int lineAt(const char* p) const;
    const std::filesystem::path& file() const { return file_; }

    [[noreturn]] void failAt(const char* p, const std::string& message) const;
    [[noreturn]] void failExpected(const char* tokenStart, const Expect& e, const char* kind) const;
    [[noreturn]] void failEnd(const Expect& e, const char* kind) const;

private:
    void skipSpace()
    {
        while (pos_ != end_ && isSpace(*pos_)) ++pos_;
        if (hashComments_ && pos_ != end_ && *pos_ == '#') skipCommentsAndSpace();
    }
    void skipCommentsAndSpace();
    const char* tokenEnd(const char* p) const
    {
        while (p != end_ && !isSpace(*p)) ++p;
        return p;
    }

    const char* begin_;
    const char* pos_;
    const char* end_;
    const std::filesystem::path& file_;
    bool hashComments_ = false;
};

// "name" for messages: the file name as given.
std::string displayName(const std::filesystem::path& file);

} // namespace polyfold::io
