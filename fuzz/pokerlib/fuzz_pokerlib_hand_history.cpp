// Fuzzes the hand-history parser with the service's answer: the input is parsed as JSON and handed to Parse. No
// crash and no huge allocation; a refusal leaves no record and the table type -1; an accepted hand has well-formed
// messages, street indices that point at their street messages, and the same messages as the plain build path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("hand history");

bool HasTag(CKtvObject const& message, const char* pszTag)
{
    CKtvVariant tags;
    message.GetParameter("tags", tags);
    for (auto const& sp : tags.AsVector())
        if (sp->AsString() == pszTag)
            return true;
    return false;
}

void CheckStreet(ktvpokerlib::CKtvPokerHandHistorySerializedJsonParser::CHandMessageHistory const& record,
                 int32_t nIndex, const char* pszTag)
{
    if (nIndex == -1)
        return;
    Check(nIndex >= 0 && static_cast<size_t>(nIndex) < record.m_vecMessages.size(), "street index in range");
    Check(HasTag(record.m_vecMessages[nIndex], pszTag), "street index points at its street");
}

// Same kinds, values and shapes all the way down (integer kinds must match as well).
bool SameTree(CKtvVariant const& a, CKtvVariant const& b)
{
    if (a.GetType() != b.GetType())
        return false;
    if (a.GetType() == CKtvVariant::Type::VECTOR) {
        auto const& va = a.AsVector();
        auto const& vb = b.AsVector();
        if (va.size() != vb.size())
            return false;
        for (size_t i = 0; i < va.size(); ++i) {
            if (!va[i] != !vb[i] || (va[i] && !SameTree(*va[i], *vb[i])))
                return false;
        }
        return true;
    }
    if (a.GetType() == CKtvVariant::Type::MAP) {
        if (a.AsMap().size() != b.AsMap().size())
            return false;
        for (auto const& [strKey, spA] : a.AsMap()) {
            auto it = b.AsMap().find(strKey);
            if (it == b.AsMap().end() || !spA != !it->second || (spA && !SameTree(*spA, *it->second)))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using ktvpokerlib::CKtvPokerHandHistorySerializedJsonParser;
    if (nSize == 0 || nSize > 1 << 16)
        return 0;
    CKtvObject answer;
    try {
        ktvdefparser::CKtvDefinitionParser2 json(reinterpret_cast<const char*>(pData), static_cast<int>(nSize), {}, {});
        if (!json.ParseJson(answer))
            return 0;
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return 0;
    }
    CKtvPokerHandHistorySerializedJsonParser parser;
    if (!parser.Parse(answer)) {
        Check(parser.GetPokerTableType() == -1, "refusal gives table type -1");
        Check(!parser.GetParsedHistoryData(), "refusal records nothing");
        return 0;
    }
    auto spRecord = parser.GetParsedHistoryData();
    Check(spRecord != nullptr, "a record on success");
    Check(parser.GetPokerTableType() >= 0 && parser.GetPokerTableType() <= 3, "known table type");
    for (auto const& message : spRecord->m_vecMessages) {
        CKtvVariant tags, payload, jid;
        Check(message.GetParameter("tags", tags) && tags.GetSize() > 0, "tags");
        Check(message.GetParameter("payLoad", payload), "payload");
        Check(message.GetParameter("hjid", jid) && jid.AsString() == "dummyJID", "hjid");
        CKtvVariant const* pC = payload.GetFromMap("c");
        CKtvVariant const* pP = payload.GetFromMap("p");
        Check(pC && pC->GetSize() == 18, "c has 18 entries");
        Check(pP && pP->GetSize() == 6, "p has 6 entries");
    }
    // The plain build path, which shares nothing between messages, gives the very same messages.
    CKtvPokerHandHistorySerializedJsonParser plain;
    plain.UsePlainBuildPath(true);
    Check(plain.Parse(answer), "the plain path accepts what the normal path accepts");
    auto spPlain = plain.GetParsedHistoryData();
    Check(spPlain->m_vecMessages.size() == spRecord->m_vecMessages.size(), "same message count on both paths");
    for (size_t i = 0; i < spPlain->m_vecMessages.size(); ++i)
        Check(SameTree(CKtvVariant(spRecord->m_vecMessages[i].GetParameters()),
                       CKtvVariant(spPlain->m_vecMessages[i].GetParameters())),
              "same messages on both paths");
    CheckStreet(*spRecord, spRecord->m_iFlopIndex, "flop");
    CheckStreet(*spRecord, spRecord->m_iTurnIndex, "turn");
    CheckStreet(*spRecord, spRecord->m_iRiverIndex, "river");
    return 0;
}
