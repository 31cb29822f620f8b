/*
 * Keeps two record lists and hands each to its own podium group, which does the object lookup, the
 * display and the click search.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel2Page;

namespace {

// One table serves both groups: the %s takes the suffix given to Assign, so
// "podiumTextWinValues%s" with "BB" is "podiumTextWinValuesBB".
constexpr CGameLabHoFPodiumGroup::SKeys KEYS{"podiumTextWinValues%s", "podiumTextAliases%s", "podiumTextGame%s",
                                             "podiumTextDate%s", "podiumButtonReplay%s"};

} // namespace

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ChildByPattern(set.pRoot, p, "containerContent");
    set.euro.Assign(set.pRoot, p, KEYS, "Euro");
    set.bigBlinds.Assign(set.pRoot, p, KEYS, "BB");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecBiggestWin = Records(dbread::Find(*spData, "biggestWin"));
    m_vecBiggestWinBB = Records(dbread::Find(*spData, "biggestWinBB"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    set.euro.Show(m_vecBiggestWin, m_bReplayEnabled, false);
    set.bigBlinds.Show(m_vecBiggestWinBB, m_bReplayEnabled, true);
}

bool Page::ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId)
{
    // The second group is asked only when the first does not know the sender.
    return set.euro.ReplayOfClick(pSender, llHandId) || set.bigBlinds.ReplayOfClick(pSender, llHandId);
}
