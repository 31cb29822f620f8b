#pragma once
// CKtvDefParserException: the one error of the definition parser; it carries the message and the line and source
// index where the parse stopped (both -1 when no source was open). Given the parser's source names it names the file.

#include <cstdint>
#include <stdexcept>

#include "shared/text/TKtvString.h"
#include "shared/defparser/SParserObjectContext.h"

namespace ktvdefparser {

class CKtvDefParserException : public std::runtime_error
{
public:
    CKtvDefParserException(TKtvString<char> const& strMessage, int32_t nLine, int32_t nSourceIndex);
    ~CKtvDefParserException() override;

    CKtvDefParserException(CKtvDefParserException const&) = default;
    CKtvDefParserException& operator=(CKtvDefParserException const&) = default;

    // The message alone.
    using std::runtime_error::what;
    // The message, then " in file '<name>'" when the source index names one of the context's sources, then
    // " in line <n>" when the line is known.
    TKtvString<char> what(SParserObjectContext const& context) const;

    int32_t GetLine(SParserObjectContext const& context) const;
    // The source's name, or the empty text when the index is outside the context.
    TKtvString<char> GetFilename(SParserObjectContext const& context) const;

    int32_t GetLine() const { return m_nLine; }
    int32_t GetSourceIndex() const { return m_nSourceIndex; }

private:
    bool HasSource(SParserObjectContext const& context) const
    {
        return m_nSourceIndex >= 0 && static_cast<size_t>(m_nSourceIndex) < context.size();
    }

    int32_t m_nLine;
    int32_t m_nSourceIndex;
};

} // namespace ktvdefparser
