/*
 * Fills the tournament page from a map of values and two configured goals. Configuration
 * overwrites the goals' built-in numbers, AssignRoles collects the display objects, and
 * ReadPageValues keeps the data that ShowPageValues formats. Both goals go through ShowGoal, which
 * compares a count with its goal to choose the avatar. A value missing from the data hides its
 * text, whereas a missing big-field count reads "0".
 */
#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"

#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabSectionMttPage;

namespace {

void ReadSetting(const CKtvVariant& configuration, const char* pszKey, int32_t& nOut)
{
    // An absent key leaves nOut alone, so the defaults set in the class survive, such as a strike
    // team goal of 10; a present value replaces them even when it is 0.
    if (const CKtvVariant* pValue = dbread::Find(configuration, pszKey))
        nOut = dbread::Int(pValue);
}

} // namespace

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& c)
{
    ReadSetting(c, "goalValueStrikeTeam", m_strikeTeam.nGoal);
    ReadSetting(c, "goalValueHatTrickHero", m_hatTrickHero.nGoal);
    ReadSetting(c, "avatarIdStrikeTeamNotReachedGoal", m_strikeTeam.nAvatarBefore);
    ReadSetting(c, "avatarIdStrikeTeam", m_strikeTeam.nAvatarReached);
    ReadSetting(c, "avatarIdHatTrickHeroNotReachedGoal", m_hatTrickHero.nAvatarBefore);
    ReadSetting(c, "avatarIdHatTrickHero", m_hatTrickHero.nAvatarReached);
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ContainerOrRoot(set.pRoot, p, "containerLockable");
    set.pTextTournamentsPlayed = TextRole(set.pRoot, p, "textTournamentsPlayedValue");
    set.pTextPercentItm = TextRole(set.pRoot, p, "textPercentItmValue");
    set.pTextWinnings = TextRole(set.pRoot, p, "textWinningsValue");
    // The index replaces "%d" in one template path, and the first index without a text field ends
    // the list. The upper bound also ends the loop for a path without "%d", where each index leads
    // to the same child.
    for (int a = 0; a < MAX_TEMPLATE_ITEMS; ++a) {
        libzarn::ITextField* pText = TextFieldOf(IndexedChild(set.pRoot, p, "textBigFieldSuccessTemplate", a));
        if (!pText)
            break;
        set.vecBigFieldSuccessTexts.push_back(pText);
    }
    set.pAvatarHatTrickHero = Role<ktvpokerlib::CKtvPokerAvatar>(set.pRoot, p, "avatarHatTrickHero");
    set.pAvatarStrikeTeam = Role<ktvpokerlib::CKtvPokerAvatar>(set.pRoot, p, "avatarStrikeTeam");
    set.pTextHatTrickHeroProgress = TextRole(set.pRoot, p, "textHatTrickHeroFinishesValue");
    set.pTextStrikeTeamProgress = TextRole(set.pRoot, p, "textStrikeTeamFinishesValue");
    // Gives both avatars a defined picture from binding until ShowGoal chooses one.
    for (ktvpokerlib::CKtvPokerAvatar* pAvatar : {set.pAvatarHatTrickHero, set.pAvatarStrikeTeam})
        if (pAvatar)
            pAvatar->SetAvatarId(AVATAR_ON_BIND);
}

void Page::ReadPageValues()
{
    // Stored even when null, so values from an earlier read do not linger.
    m_spData = PageData();
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    // An empty map stands in for absent data, so the lookups below need no null check of their
    // own.
    if (!m_spData)
        m_spData = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    const CKtvVariant& data = *m_spData;
    // The condition tests the text field, not the value found, so the body also runs for a missing
    // value and hides the field. The next two blocks work the same way.
    if (const CKtvVariant* pPlayed = dbread::Find(data, "tournamentsPlayed"); set.pTextTournamentsPlayed)
        ShowText(set.pTextTournamentsPlayed, pPlayed != nullptr, pPlayed ? CreditsOf(dbread::Int64(pPlayed), 10) : "");
    if (const CKtvVariant* pItm = dbread::Find(data, "itmPercentage"); set.pTextPercentItm)
        ShowText(set.pTextPercentItm, pItm != nullptr, pItm ? KtvFormatString("%d%%", dbread::Int(pItm)) : "");
    if (const CKtvVariant* pWinnings = dbread::Find(data, "winnings"); set.pTextWinnings)
        ShowText(set.pTextWinnings, pWinnings != nullptr, pWinnings ? Euro(dbread::Int64(pWinnings), 1) : "");
    const CKtvVariant* pSuccess = dbread::Find(data, "bigFieldSuccess");
    const size_t q = dbread::VectorSize(pSuccess);
    // The fields set the row count: with four fields and two counts the last two read "0", and
    // surplus counts are ignored.
    for (size_t i = 0; i < set.vecBigFieldSuccessTexts.size(); ++i)
        SetText(set.vecBigFieldSuccessTexts[i],
                i < q ? KtvFormatString("%d", dbread::Int(dbread::At(*pSuccess, i))) : TKtvString<char>("0"));
    ShowGoal(set.pTextHatTrickHeroProgress, set.pAvatarHatTrickHero, m_hatTrickHero, dbread::Find(data, "yourStreak"));
    ShowGoal(set.pTextStrikeTeamProgress, set.pAvatarStrikeTeam, m_strikeTeam, dbread::Find(data, "allTimeWins"));
}

void Page::ShowGoal(libzarn::ITextField* pProgress, ktvpokerlib::CKtvPokerAvatar* pAvatar, const SGoal& goal,
                    const CKtvVariant* pCount)
{
    // Without a progress field the count is not consulted and the avatar keeps its not-reached
    // picture.
    if (!pProgress) {
        if (pAvatar)
            pAvatar->SetAvatarId(goal.nAvatarBefore);
        return;
    }
    const int32_t nCount = dbread::Int(pCount);
    SetText(pProgress, KtvFormatString("%d/%d", nCount, goal.nGoal));
    // Reaching the goal exactly is enough: with the default strike team goal, 9 shows "9/10" and
    // avatar 500, 10 shows "10/10" and avatar 1134. The text is not capped, so 12 reads "12/10".
    if (pAvatar)
        pAvatar->SetAvatarId(nCount >= goal.nGoal ? goal.nAvatarReached : goal.nAvatarBefore);
}

void Page::ShowPageLockedState(bool bLocked)
{
    // Calls the section base directly and so bypasses the CGameLabHoFPage version: neither
    // ShowLockObject nor the fallback to the root applies here.
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    if (m_pCurrentSet)
        SetVisible(m_pCurrentSet->pContainerContent, !bLocked);
}
