/*
 * Parse takes one server answer, checks its envelope, notes which command it belongs to and hands
 * the payload to ParseLogin or ParsePlay; the getters then reply from what was stored. A login
 * fixes the number of tiers and a play is accepted only for one of them, so a login has to come
 * first. The result of a round lasts until ClearGameRoundData, while the tier and state of a
 * broken round stay until the next accepted login.
 */
#pragma once
// The test game's answer storage with the wheel's wire shapes: "login" answers carry "tokensAvailable" (a list of
// counts per tier), "prizeTable" (a list of per-tier lists) and optionally "brokenGame" {"tier", "restoreState"};
// "play" answers carry "tier" and "result". A payload of another shape is refused with code 2, nothing stored.

#include <cstdint>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"

namespace ktvpokertest {

class CTestPromotionGameStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    static constexpr int PARSE_MALFORMED_PAYLOAD = 2;
    // Most tiers a login answer may name.
    static constexpr size_t MAX_TIERS = 16;

    int Parse(const CKtvVariant& message) override
    {
        namespace dbread = ktvpokerlib::dbread;
        const CKtvVariant* pTags = dbread::Find(message, "tags");
        const CKtvVariant* pPayload = dbread::Find(message, "payLoad");
        // A bad envelope returns before the command flags are touched, so they still describe the
        // previous answer.
        if (dbread::VectorSize(pTags) != 2 || !dbread::IsMap(pPayload) || pPayload->AsMap().empty())
            return PARSE_MALFORMED;
        const CKtvVariant* pCommand = dbread::At(*pTags, 0);
        const CKtvVariant* pStatus = dbread::At(*pTags, 1);
        // Compared in place: an answer is parsed on every round.
        auto isText = [](const CKtvVariant* p, const char* psz) {
            // The type is tested before AsString, so a number or a map in the tags simply fails to
            // match.
            return p && p->GetType() == CKtvVariant::Type::STRING && p->AsString() == psz;
        };
        // The flags are set before the status is checked, so after PARSE_REFUSED they still tell
        // which request was turned down.
        m_bLogin = isText(pCommand, "login");
        m_bPlay = isText(pCommand, "play");
        m_bUnknown = !m_bLogin && !m_bPlay;
        if (m_bUnknown)
            return PARSE_UNKNOWN_COMMAND;
        if (!isText(pStatus, "ok"))
            return PARSE_REFUSED;
        return m_bLogin ? ParseLogin(*pPayload) : ParsePlay(*pPayload);
    }
    bool IsGameRoundEndedOnServer() override { return m_bRoundEnded; }
    bool IsBrokenGame() override { return m_nBrokenTier >= 0; }
    TKtvString<char> GetBrokenGameState() override { return m_strBrokenState; }
    bool IsLoginCommand() override { return m_bLogin; }
    bool IsPlayCommand() override { return m_bPlay; }
    bool IsCashoutCommand() override { return false; }
    bool IsUnknownCommand() override { return m_bUnknown; }
    void ClearGameRoundData() override
    {
        // Only the round's own values are reset; the token counts, the manual tier and the broken
        // round are kept.
        m_nRoundTier = -1;
        m_nResult = -1;
        m_bRoundEnded = false;
        ++m_nRoundClears;
    }
    void SetManualGameRoundTier(int nTier) override { m_nManualTier = nTier; }
    int GetGameRoundTierWithManualValue() override
    {
        // The manual tier counts only while neither a broken round nor a play answer names one.
        // With no broken round and a manual tier of 2, a play on tier 1 gives 1, and after
        // ClearGameRoundData the result is 2 again.
        const int nTier = GetGameRoundTier();
        return nTier >= 0 ? nTier : m_nManualTier;
    }
    int GetAvailableTokensCount(int nTier) override
    {
        // A tier outside the last login's list, such as -1, or any tier before the first login,
        // has no tokens.
        return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTokens.size() ? m_vecTokens[size_t(nTier)] : 0;
    }
    int GetTiersCount() override { return static_cast<int>(m_vecTokens.size()); }
    // A broken round takes precedence over the tier of the latest play answer.
    int GetGameRoundTier() override { return m_nBrokenTier >= 0 ? m_nBrokenTier : m_nRoundTier; }
    int64_t GetEarnedTokensNumbers(int) override { return 0; }
    int GetPrizeTableItemsCount(int nTier) override
    {
        return nTier >= 0 && static_cast<size_t>(nTier) < m_vecPrizes.size() ? m_vecPrizes[size_t(nTier)] : 0;
    }

    int GetResult() const { return m_nResult; }
    int GetRoundClears() const { return m_nRoundClears; }

private:
    int ParseLogin(const CKtvVariant& payload)
    {
        namespace dbread = ktvpokerlib::dbread;
        const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
        const CKtvVariant* pPrizes = dbread::Find(payload, "prizeTable");
        const size_t nTiers = dbread::VectorSize(pTokens);
        // The prize table may be absent, but when present it needs exactly one entry per tier.
        if (nTiers > MAX_TIERS || (pPrizes && dbread::VectorSize(pPrizes) != nTiers))
            return PARSE_MALFORMED_PAYLOAD;
        // Filled aside and moved into the members after the last check, so a refused login leaves
        // the earlier counts intact.
        std::vector<int> vecTokens, vecPrizes;
        for (size_t i = 0; i < nTiers; ++i) {
            const CKtvVariant* pCount = dbread::At(*pTokens, i);
            if (!dbread::IsNumber(pCount))
                return PARSE_MALFORMED_PAYLOAD;
            vecTokens.push_back(dbread::Int(pCount));
            // Only the length of each prize list is kept. Tokens [2, 1] with prizes [["a", "b",
            // "c"], ["d"]] give the counts {2, 1} and {3, 1}; without a prize table the second
            // list is {0, 0}.
            vecPrizes.push_back(pPrizes ? static_cast<int>(dbread::VectorSize(dbread::At(*pPrizes, i))) : 0);
        }
        // These defaults are stored too, so a login without a brokenGame map ends an earlier
        // broken round.
        int nBrokenTier = -1;
        TKtvString<char> strBroken;
        if (const CKtvVariant* pBroken = dbread::Find(payload, "brokenGame"); dbread::IsMap(pBroken)) {
            nBrokenTier = dbread::Int(dbread::Find(*pBroken, "tier"), -1);
            strBroken = dbread::String(dbread::Find(*pBroken, "restoreState"));
        }
        m_vecTokens = std::move(vecTokens);
        m_vecPrizes = std::move(vecPrizes);
        m_nBrokenTier = nBrokenTier;
        m_strBrokenState = strBroken;
        return PARSE_OK;
    }
    int ParsePlay(const CKtvVariant& payload)
    {
        namespace dbread = ktvpokerlib::dbread;
        const CKtvVariant* pTier = dbread::Find(payload, "tier");
        const CKtvVariant* pResult = dbread::Find(payload, "result");
        // The tier is checked against the login's count before it is used as an index: with three
        // tiers 0 to 2 pass, and before any login the count is 0, so no tier does.
        if (!dbread::IsNumber(pTier) || !dbread::IsNumber(pResult) || dbread::Int(pTier) < 0 ||
            dbread::Int(pTier) >= GetTiersCount())
            return PARSE_MALFORMED_PAYLOAD;
        m_nRoundTier = dbread::Int(pTier);
        m_nResult = dbread::Int(pResult);
        m_bRoundEnded = true;
        // A play uses up one token of its tier and the count stops at 0: {2, 1} becomes {1, 1}
        // after a play on tier 0.
        if (m_vecTokens[size_t(m_nRoundTier)] > 0)
            --m_vecTokens[size_t(m_nRoundTier)];
        return PARSE_OK;
    }

    std::vector<int> m_vecTokens;
    std::vector<int> m_vecPrizes;
    bool m_bLogin = false;
    bool m_bPlay = false;
    bool m_bUnknown = false;
    bool m_bRoundEnded = false;
    int m_nRoundTier = -1;
    int m_nBrokenTier = -1;
    int m_nManualTier = -1;
    int m_nResult = -1;
    int m_nRoundClears = 0;
    TKtvString<char> m_strBrokenState;
};

} // namespace ktvpokertest
