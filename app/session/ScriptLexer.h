// Splits one script line into words like a shell: white space separates,
// double quotes group (and may sit inside a word: "Step Size=0.5" or
// Method="Laplacian Flow"), a backslash escapes a double quote or a
// backslash. An unterminated quote is an error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace polyfold {

struct LexedLine {
    std::vector<std::string> words;
    std::optional<std::string> error;
};

LexedLine splitScriptLine(const std::string& line);

// True for blank lines and lines whose first non-blank character is '#'.
bool isCommentOrBlank(const std::string& line);

} // namespace polyfold
