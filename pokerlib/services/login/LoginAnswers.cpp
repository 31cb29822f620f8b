/*
 * Small stateless helpers that take a login answer from raw bytes to checked map members,
 * reporting failure as an empty variant or null instead of throwing parser errors at the caller.
 */
#include "pokerlib/services/login/LoginAnswers.h"

#include <cstdint>
#include <set>
#include <string>
#include <strings.h>

#include "framework/app/CBoss.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib {

CKtvVariant ParseLoginAnswer(const std::vector<unsigned char>& vecBody)
{
    CKtvVariant answer;
    // The parser takes its length as an int, so a larger body is refused before the cast.
    if (vecBody.empty() || vecBody.size() > static_cast<size_t>(INT32_MAX))
        return answer;
    const std::string strText(vecBody.begin(), vecBody.end());
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()),
                                                   std::set<TKtvString<char>>(), std::vector<TKtvString<char>>());
        // Clears whatever a failed parse may have left behind, so callers never see half an
        // answer.
        if (!parser.ParseJson(answer))
            answer.Clear();
    } catch (const ktvdefparser::CKtvDefParserException&) {
        answer.Clear();
    }
    return answer;
}

const CKtvVariant* LoginAnswerMember(const CKtvVariant& value, const char* pszKey)
{
    return value.GetType() == CKtvVariant::Type::MAP ? value.GetFromMap(pszKey) : nullptr;
}

bool IsHttpsAddress(const TKtvString<char>& strUrl)
{
    return strUrl.size() > 8 && strncasecmp(strUrl.c_str(), "https://", 8) == 0;
}

libzarn::CLangLocalizer* DefaultLoginLocalizer()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

} // namespace ktvpokerlib
