/*
 * Walks the text by moving m_pos past one line feed per call: "a\r\n\r\nb" yields "a", an empty
 * line and "b".
 */
#include "model/modelfilelines.h"

std::string_view ModelFileLines::next() {
    if (atEnd())
        return {};
    const std::size_t end = m_text.find('\n', m_pos);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    std::string_view line = m_text.substr(m_pos, stop - m_pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    ++m_line;
    return line;
}
