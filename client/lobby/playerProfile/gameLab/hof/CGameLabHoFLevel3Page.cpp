/*
 * Runs a single podium group from the "biggestWin" records and leaves lookup, display and click
 * search to it.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel3Page.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel3Page;

namespace {

// The game, date and button keys are plurals here, "podiumTextGames%s" against "podiumTextGame%s"
// on level 2, so the two tables cannot be exchanged.
constexpr CGameLabHoFPodiumGroup::SKeys KEYS{"podiumTextWinValues%s", "podiumTextAliases%s", "podiumTextGames%s",
                                             "podiumTextDates%s", "podiumButtonReplayers%s"};

} // namespace

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ChildByPattern(set.pRoot, p, "containerContent");
    // With an empty suffix "podiumTextDates%s" is simply "podiumTextDates".
    set.podium.Assign(set.pRoot, p, KEYS, "");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    // The records of the last read are kept when there is no data.
    if (!spData)
        return;
    m_vecBiggestWin = Records(dbread::Find(*spData, "biggestWin"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    set.podium.Show(m_vecBiggestWin, m_bReplayEnabled, false);
}

bool Page::ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId)
{
    return set.podium.ReplayOfClick(pSender, llHandId);
}
