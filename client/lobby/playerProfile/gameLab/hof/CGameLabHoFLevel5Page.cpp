/*
 * Shows two independent hands, the worst bad beat from a kept record and the player's own from
 * fields unpacked while reading. ReadPageValues stores both, and ShowPageValues passes them to
 * ShowBadBeat and ShowHero. Each hand has a button and a touch area that lead to the same hand id,
 * and an id of 0 stands for no replay. The avatars depend on the configuration alone, and their
 * ids are applied when the roles are assigned.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel5Page.h"

#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel5Page;

namespace {

void SetTouchable(libzarn::IDisplayObject* pObject, bool bTouchable)
{
    if (pObject)
        pObject->SetTouchable(bTouchable);
}

} // namespace

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    // The ids reach the avatars only through AssignRoles, so a set assigned before this call keeps
    // the ids it was given.
    m_nAvatarLosing = dbread::Int(dbread::Find(configuration, "avatarIdLosingPlayer"), DEFAULT_AVATAR_LOSING);
    m_nAvatarWinning = dbread::Int(dbread::Find(configuration, "avatarIdWinningPlayer"), DEFAULT_AVATAR_WINNING);
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ChildByPattern(set.pRoot, p, "containerContent");
    set.pAvatarLosing = Role<ktvpokerlib::CKtvPokerAvatar>(set.pRoot, p, "avatarLosingPlayer");
    set.pAvatarWinning = Role<ktvpokerlib::CKtvPokerAvatar>(set.pRoot, p, "avatarWinningPlayer");
    set.vecLosingCards = ListUntilMissing<libzarn::CImage>(set.pRoot, p, "losingPlayerImageCards");
    set.vecWinningCards = ListUntilMissing<libzarn::CImage>(set.pRoot, p, "winningPlayerImageCards");
    set.vecAliases = TextListUntilMissing(set.pRoot, p, "playerTextAliases");
    set.pBadBeatButton = ChildByPattern(set.pRoot, p, "worstBadBeatButtonReplayer");
    set.pBadBeatTouch = ChildByPattern(set.pRoot, p, "worstBadBeatContainerTouchReplayer");
    set.vecHeroCards = ListUntilMissing<libzarn::CImage>(set.pRoot, p, "heroImageCards");
    set.pHeroButton = ChildByPattern(set.pRoot, p, "heroButtonReplayer");
    set.pHeroTouch = ChildByPattern(set.pRoot, p, "heroContainerTouchReplayer");
    set.pHeroGameName = TextRole(set.pRoot, p, "heroTextGameName");
    set.pHeroDate = TextRole(set.pRoot, p, "heroTextDate");
    // Both avatars must be found; with just one of them, neither gets its id.
    if (set.pAvatarLosing && set.pAvatarWinning) {
        set.pAvatarLosing->SetAvatarId(m_nAvatarLosing);
        set.pAvatarWinning->SetAvatarId(m_nAvatarWinning);
    }
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    // Cleared first because ReadYourWorst may return early or skip the cards and game, which would
    // leave the previous hand on display.
    m_spHeroCards.reset();
    m_strHeroGameName.clear();
    m_llHeroHandId = m_llHeroDate = 0;
    const CKtvVariant* pBadBeat = dbread::Find(*spData, "worstBadBeat");
    m_spWorstBadBeat = pBadBeat ? std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pBadBeat)) : nullptr;
    ReadYourWorst(dbread::Find(*spData, "yourWorst"));
}

void Page::ReadYourWorst(const CKtvVariant* pWorst)
{
    const size_t nSize = Size(pWorst);
    if (nSize == 0)
        return;
    // Field 0 is itself a list of cards and game name, field 2 is the hand id and field 3 the
    // date. Both parts of the inner list are required, so a hand with cards alone leaves the cards
    // null and the name empty, yet its id and date are still read.
    const CKtvVariant* pHand = Field(pWorst, 0);
    if (Size(pHand) >= 2) {
        m_spHeroCards = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*Field(pHand, 0)));
        m_strHeroGameName = dbread::String(Field(pHand, 1));
    }
    m_llHeroHandId = dbread::UInt64(Field(pWorst, 2));
    m_llHeroDate = dbread::UInt64(Field(pWorst, 3));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    ShowBadBeat(set);
    ShowHero(set);
}

void Page::ShowBadBeat(__SDisplayObjectsSet__& set) const
{
    const CKtvVariant* pBadBeat = m_spWorstBadBeat.get();
    const size_t nSize = Size(pBadBeat);
    // Entry 0 is the loser and entry 1 the winner, each with cards and then alias. The loop can
    // also reach index 2, where BadBeatHandId looks for the hand id; an entry of size 0 is passed
    // over before it can touch the winner's cards.
    for (size_t g = 0; g < nSize; ++g) {
        const CKtvVariant* pEntry = Field(pBadBeat, g);
        if (Size(pEntry) == 0)
            continue;
        FillCards(g == 0 ? set.vecLosingCards : set.vecWinningCards, Field(pEntry, 0));
        ShowText(Nth(set.vecAliases, g), Size(pEntry) >= 2, dbread::String(Field(pEntry, 1)));
    }
    // The button disappears without a replay, while the touch area only stops taking touches and
    // is not hidden.
    const bool bReplay = BadBeatHandId() != 0;
    SetVisible(set.pBadBeatButton, bReplay);
    SetTouchable(set.pBadBeatTouch, bReplay);
    // The loop above does nothing for absent entries, so their card images are hidden here: with
    // no entries both hands, with one entry only the winner's.
    if (nSize == 0)
        for (libzarn::CImage* pImage : set.vecLosingCards)
            pImage->SetVisible(false);
    if (nSize <= 1)
        for (libzarn::CImage* pImage : set.vecWinningCards)
            pImage->SetVisible(false);
    for (size_t k = nSize; k < set.vecAliases.size(); ++k)
        SetVisible(set.vecAliases[k], false);
}

void Page::ShowHero(__SDisplayObjectsSet__& set) const
{
    // After a read without a usable hand the cards are null, and FillCards then hides the images.
    FillCards(set.vecHeroCards, m_spHeroCards.get());
    ShowText(set.pHeroGameName, !m_strHeroGameName.empty(), m_strHeroGameName);
    // A date of 0 means none and is not formatted.
    ShowText(set.pHeroDate, m_llHeroDate != 0, m_llHeroDate != 0 ? DateText(m_llHeroDate) : TKtvString<char>());
    const bool bReplay = m_bReplayEnabled && m_llHeroHandId != 0;
    SetVisible(set.pHeroButton, bReplay);
    SetTouchable(set.pHeroTouch, bReplay);
}

// Display and click both ask here, so the button shows exactly when a click would yield a nonzero
// id.
uint64_t Page::BadBeatHandId() const
{
    return m_bReplayEnabled ? dbread::UInt64(Field(m_spWorstBadBeat.get(), 2)) : 0;
}

bool Page::ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (pSender == set.pHeroButton || pSender == set.pHeroTouch) {
        // With replays off the click still counts as handled, but with hand id 0.
        llHandId = m_bReplayEnabled ? m_llHeroHandId : 0;
        return true;
    }
    if (pSender == set.pBadBeatButton || pSender == set.pBadBeatTouch) {
        llHandId = BadBeatHandId();
        return true;
    }
    return false;
}
