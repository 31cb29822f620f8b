/*
 * Shows a list of royal flush records in which position decides the layout: record 0 goes to the
 * player's best hand, the others to the latest rows. ReadPageValues keeps the records, and
 * ShowPageValues fills cards, texts and replay tags from them. The hand id travels in the tag of
 * the replay button, and ReplayOfClick reads it back from there, not from the records. Row
 * containers, replay buttons and touch areas therefore share the record's index.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel4Page;

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ChildByPattern(set.pRoot, p, "containerContent");
    set.vecHeroBestCards = ListUntilMissing<libzarn::CImage>(set.pRoot, p, "heroBestImageCards");
    set.pHeroBestGameType = TextRole(set.pRoot, p, "heroBestTextGameType");
    set.pHeroBestDate = TextRole(set.pRoot, p, "heroBestTextDate");
    set.vecLatestCards = ListUntilMissing<libzarn::CImage>(set.pRoot, p, "latestImageCards");
    set.vecRowContainers = ListUntilMissing<libzarn::IDisplayObject>(set.pRoot, p, "heroAndSevenLatestContainers");
    set.vecWinValueAndGameNames = TextListUntilMissing(set.pRoot, p, "sevenLatestTextWinValueAndGameNames");
    set.vecAliases = TextListUntilMissing(set.pRoot, p, "sevenLatestTextAliases");
    set.vecTouchAreas = ListUntilMissing<libzarn::IDisplayObject>(set.pRoot, p, "heroAndSevenTouchableContainers");
    set.vecReplayButtons = ListUntilMissing<libzarn::IDisplayObject>(set.pRoot, p, "heroAndSevenLatestButtonReplayers");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecRoyalFlushes = Records(dbread::Find(*spData, "royalFlush"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    // A record holds cards, amount, alias, currency flag, game, date and hand id at indices 0 to
    // 6.
    for (size_t c = 0; c < m_vecRoyalFlushes.size(); ++c) {
        const CKtvVariant* pRecord = m_vecRoyalFlushes[c].get();
        // Only the first two records have card images to fill; later ones appear as text.
        if (c < 2)
            FillCards(c == 0 ? set.vecHeroBestCards : set.vecLatestCards, Field(pRecord, 0));
        if (c == 0)
            ShowHeroBest(set, pRecord);
        else
            ShowLatest(set, c, pRecord);
        // The tag is written as 0 when replays are off, so that a hand id from an earlier fill
        // does not stay on the button.
        SetReplayTag(Nth(set.vecReplayButtons, c), m_bReplayEnabled ? dbread::UInt64(Field(pRecord, 6)) : 0);
    }
    for (size_t c = m_vecRoyalFlushes.size(); c < set.vecRowContainers.size(); ++c)
        SetVisible(set.vecRowContainers[c], false);
}

void Page::ShowHeroBest(__SDisplayObjectsSet__& set, const CKtvVariant* pRecord) const
{
    if (!set.pHeroBestGameType)
        return;
    // Five fields are needed to reach the game at index 4; a shorter record hides the whole row.
    if (Size(pRecord) < 5) {
        SetVisible(Nth(set.vecRowContainers, 0), false);
        return;
    }
    SetText(set.pHeroBestGameType, dbread::String(Field(pRecord, 4)));
    SetVisible(Nth(set.vecRowContainers, 0), true);
    ShowDate(set.pHeroBestDate, Field(pRecord, 5));
}

void Page::ShowLatest(__SDisplayObjectsSet__& set, size_t c, const CKtvVariant* pRecord) const
{
    // Record 0 never comes here, so c - 1 does not wrap below zero. The text lists have no entry
    // for record 0: record 1 uses text index 0 but container index 1.
    if (c - 1 >= set.vecWinValueAndGameNames.size())
        return;
    if (Size(pRecord) < 5) {
        SetVisible(Nth(set.vecRowContainers, c), false);
        return;
    }
    const int64_t llAmount = dbread::Int64(Field(pRecord, 1));
    // A nonzero field 3 marks an amount in credits, zero one in euros.
    const TKtvString<char> strAmount =
        dbread::Int(Field(pRecord, 3)) != 0 ? CreditsOf(llAmount, 1) : Euro(llAmount, 1);
    SetText(set.vecWinValueAndGameNames[c - 1],
            KtvFormatString("%s - %s", strAmount.c_str(), dbread::String(Field(pRecord, 4)).c_str()));
    SetVisible(Nth(set.vecRowContainers, c), true);
    SetText(Nth(set.vecAliases, c - 1), dbread::String(Field(pRecord, 2)));
}

bool Page::ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId)
{
    for (size_t i = 0; i < set.vecReplayButtons.size(); ++i) {
        if (set.vecReplayButtons[i] == pSender) {
            llHandId = TagHandId(pSender);
            return true;
        }
    }
    // Touch areas are not tagged themselves: area i answers with the tag of button i.
    for (size_t i = 0; i < set.vecTouchAreas.size(); ++i) {
        if (set.vecTouchAreas[i] == pSender) {
            llHandId = TagHandId(Nth(set.vecReplayButtons, i));
            return true;
        }
    }
    return false;
}
