/*
 * Compares one stack size with a list of thresholds and shows the result by index in images, range
 * texts and player counts. The thresholds come from configuration and are replaced when the page
 * data brings its own list. ShowPageValues then decides for each display entry whether it has a
 * threshold and whether the stack has passed it.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel6Page.h"

#include "framework/displayobj/images/CImage.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel6Page;

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    for (const int32_t nThreshold : IntegerList<int32_t>(dbread::Find(configuration, "stackRanges")))
        m_vecThresholds.push_back(nThreshold);
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    libzarn::IDisplayObject* pRoot = set.pRoot;
    set.pContainerContent = ChildByPattern(pRoot, p, "containerContent");
    // The fallback also gives ShowPageLockedState an object to lock when the container is not
    // found.
    if (!set.pContainerContent)
        set.pContainerContent = pRoot;
    set.pTextHeroBiggestStack = TextRole(pRoot, p, "textHeroBiggestStack");
    set.vecImagesStacks = RoleList<libzarn::CImage>(pRoot, p, "imagesStacks");
    set.vecTextsRanges = TextListUntilMissing(pRoot, p, "textsRanges");
    set.vecTextsPlayersInRanges = TextListUntilMissing(pRoot, p, "textsPlayersInRanges");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    // Stack and players are reset, but the thresholds are not: data without "clubRanges" goes on
    // using the list already held.
    m_nBiggestStack = 0;
    m_vecPlayers.clear();
    if (const CKtvVariant* pRanges = dbread::Find(*spData, "clubRanges"); dbread::IsVector(pRanges))
        m_vecThresholds = IntegerList<int32_t>(pRanges);
    if (const CKtvVariant* pPlayers = dbread::Find(*spData, "playersInClub"); dbread::IsVector(pPlayers))
        m_vecPlayers = IntegerList<int64_t>(pPlayers);
    if (const CKtvVariant* pStack = dbread::Find(*spData, "yourBiggestStack"))
        m_nBiggestStack = dbread::Int(pStack);
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    const size_t n = m_vecThresholds.size();
    const int32_t s = m_nBiggestStack;
    for (size_t i = 0; i < set.vecImagesStacks.size(); ++i) {
        libzarn::CImage* pImage = set.vecImagesStacks[i];
        // Image entries can be null and are skipped one by one, so the later images keep their
        // index and their threshold.
        if (!pImage)
            continue;
        // A threshold equal to the stack is not passed: with thresholds 100, 200 and 300 and a
        // stack of 200, only the first image is in colour. The strict comparison for the player
        // counts below draws the same line, so change both together.
        if (i < n)
            pImage->SetBlackWhiteState(m_vecThresholds[i] >= s);
        pImage->SetVisible(i < n);
    }
    for (size_t i = 0; i < set.vecTextsRanges.size(); ++i) {
        if (i < n)
            set.vecTextsRanges[i]->SetText(KtvFormatString("%d", m_vecThresholds[i]));
        SetVisible(set.vecTextsRanges[i], i < n);
    }
    for (size_t i = 0; i < set.vecTextsPlayersInRanges.size(); ++i) {
        // A passed threshold without its players entry has no count to show.
        const bool bShown = i < n && s > m_vecThresholds[i] && i < m_vecPlayers.size();
        if (bShown)
            set.vecTextsPlayersInRanges[i]->SetText(Credits(m_vecPlayers[i], libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
        SetVisible(set.vecTextsPlayersInRanges[i], bShown);
    }
    SetText(set.pTextHeroBiggestStack, KtvFormatString("%d BB", s));
}

void Page::ShowPageLockedState(bool bLocked)
{
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    ShowLockObject(m_pCurrentSet ? m_pCurrentSet->pContainerContent : nullptr, bLocked);
}
