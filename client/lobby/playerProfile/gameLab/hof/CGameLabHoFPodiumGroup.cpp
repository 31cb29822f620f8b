/*
 * Binds a podium's columns and fills them row by row from records. The five vectors run in
 * parallel: index j means the same row in each, and the same position in the record list. Show
 * stores the hand id as the button's tag, and ReplayOfClick later reads it back, so no record has
 * to be kept for a click.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPodiumGroup.h"

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Group = CGameLabHoFPodiumGroup;
using Page = CGameLabHoFLevel2Page;

namespace {

std::string KeyOf(const char* pszFormat, const char* pszSuffix)
{
    // Returned as std::string because the characters belong to a formatted temporary that ends
    // with this statement.
    return KtvFormatString(pszFormat, pszSuffix).c_str();
}

} // namespace

void Group::Assign(libzarn::IDisplayObject* pRoot, const CKtvVariant& p, const SKeys& keys, const char* pszSuffix)
{
    vecWinValues = Page::TextList(pRoot, p, KeyOf(keys.pszWinValues, pszSuffix).c_str());
    vecAliases = Page::TextList(pRoot, p, KeyOf(keys.pszAliases, pszSuffix).c_str());
    vecGames = Page::TextList(pRoot, p, KeyOf(keys.pszGames, pszSuffix).c_str());
    vecDates = Page::TextList(pRoot, p, KeyOf(keys.pszDates, pszSuffix).c_str());
    vecButtons = Page::RoleListOf<libzarn::IDisplayObject>(pRoot, p, KeyOf(keys.pszButtons, pszSuffix).c_str());
}

void Group::Show(const std::vector<std::shared_ptr<CKtvVariant>>& vecRecords, bool bReplayEnabled, bool bBigBlinds) const
{
    for (size_t j = 0; j < vecRecords.size(); ++j) {
        const CKtvVariant* pRecord = vecRecords[j].get();
        const size_t nSize = Page::Size(pRecord);
        const int64_t llAmount = dbread::Int64(Page::Field(pRecord, 0));
        TKtvString<char> strValue;
        if (nSize > 0)
            strValue = bBigBlinds ? KtvFormatString("%s BB", Page::CreditsOf(llAmount, 10).c_str())
                                  : Page::Euro(llAmount, j == 0 ? 1 : 3);
        Page::ShowText(Page::Nth(vecWinValues, j), nSize > 0, strValue);
        Page::ShowText(Page::Nth(vecAliases, j), nSize >= 2, dbread::String(Page::Field(pRecord, 1)));
        Page::ShowText(Page::Nth(vecGames, j), nSize >= 3, dbread::String(Page::Field(pRecord, 2)));
        Page::ShowDate(Page::Nth(vecDates, j), Page::Field(pRecord, 3));
        // With replays disabled the tag becomes 0, which hides the button and also overwrites a
        // hand id from an earlier call.
        Page::SetReplayTag(Page::Nth(vecButtons, j), bReplayEnabled ? dbread::UInt64(Page::Field(pRecord, 4)) : 0);
    }
}

bool Group::ReplayOfClick(const libzarn::IDisplayObject* pSender, uint64_t& llHandId) const
{
    for (const libzarn::IDisplayObject* pButton : vecButtons) {
        // The null test keeps a null sender from matching an unresolved entry.
        if (pButton && pButton == pSender) {
            llHandId = Page::TagHandId(pButton);
            // A matched button gives true even when its hand id is 0; without a match llHandId is
            // left unchanged.
            return true;
        }
    }
    return false;
}
