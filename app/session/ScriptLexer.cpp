/*
 * Scans a script line once, character by character, tracking whether it is inside quotes and
 * whether a word has begun.
 */
#include "app/session/ScriptLexer.h"

namespace polyfold {

LexedLine splitScriptLine(const std::string& line)
{
    LexedLine out;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the plain quote, so an escaped quote does not toggle quoting. Before other
        // characters a backslash is kept: C:\dir stays as written.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            word += line[++i];
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            // Marks a word as begun even without characters, so "" yields an empty word.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) out.words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        out.error = "unterminated double quote";
        return out;
    }
    if (inWord) out.words.push_back(word);
    return out;
}

bool isCommentOrBlank(const std::string& line)
{
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        return c == '#';
    }
    return true;
}

} // namespace polyfold
