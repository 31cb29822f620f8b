/*
 * Turns the stored line and source index into readable text by looking the index up in a list of
 * source names that the caller passes in, so the exception carries just two integers besides its
 * message.
 */
#include "shared/defparser/CKtvDefParserException.h"

#include <string>

namespace ktvdefparser {

CKtvDefParserException::CKtvDefParserException(TKtvString<char> const& strMessage, int32_t nLine, int32_t nSourceIndex)
    : std::runtime_error(strMessage), m_nLine(nLine), m_nSourceIndex(nSourceIndex)
{
}

CKtvDefParserException::~CKtvDefParserException() = default;

TKtvString<char> CKtvDefParserException::what(SParserObjectContext const& context) const
{
    // Built by concatenation rather than Format so that a long message or file name is never cut.
    TKtvString<char> strText(std::runtime_error::what());
    // HasSource bounds the index first, so -1 or a shorter context skips the file part.
    if (HasSource(context)) {
        strText += " in file '";
        strText += context[static_cast<size_t>(m_nSourceIndex)];
        strText += "'";
    }
    if (m_nLine >= 0) {
        strText += " in line ";
        strText += std::to_string(m_nLine);
    }
    return strText;
}

int32_t CKtvDefParserException::GetLine(SParserObjectContext const& /*context*/) const
{
    return m_nLine;
}

TKtvString<char> CKtvDefParserException::GetFilename(SParserObjectContext const& context) const
{
    return HasSource(context) ? context[static_cast<size_t>(m_nSourceIndex)] : TKtvString<char>();
}

} // namespace ktvdefparser
