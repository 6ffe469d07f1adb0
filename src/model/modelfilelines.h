// The line source of the model file reader: lines of a text with their 1-based numbers.
#pragma once

#include <string_view>

// Splits a text at line feeds; one carriage return before the line feed belongs to the line
// end, so CRLF and LF files read alike. A last line without a line end is still a line.
class ModelFileLines {
public:
    explicit ModelFileLines(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next line without its line end; at the end of the text an empty view (check atEnd).
    std::string_view next();
    // Number of the line last returned by next(), 1-based (0 before the first).
    int lineNumber() const { return m_line; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 0;
};
