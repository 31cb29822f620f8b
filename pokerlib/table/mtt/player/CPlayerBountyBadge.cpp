/*
 * Binds the children of a seat's bounty container by index and keeps the result per stage, drawing
 * to the current record. SetDispObjContainer has to come before Create, because the records are
 * built from that container. SetBounty shows the badge, stores text and flag, and has LayOut place
 * and size the objects. The stored values also let OnOrientationChanged show the same content on
 * another stage.
 */
#include "pokerlib/table/mtt/player/CPlayerBountyBadge.h"

#include <utility>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Null for a null root or too few children. A container with three children thus has no text
// object, and LayOut leaves it untouched.
std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pRoot, int nIndex)
{
    return pRoot && nIndex < pRoot->GetChildrenCount() ? pRoot->GetChildAt(nIndex) : nullptr;
}

} // namespace

bool CPlayerBountyBadge::Create(const ObjectPtr& spContainer, CKtvObject* /*pDefinitions*/)
{
    if (!spContainer && !m_spDispObjContainer)
        return false;
    const ObjectPtr& spStageOf = m_spDispObjContainer ? m_spDispObjContainer : spContainer;
    libzarn::IStage* pStage = spStageOf->GetStage();
    // The parameter alone is not enough: without a container from SetDispObjContainer the call
    // fails even if spContainer has a stage.
    if (!pStage || !m_spDispObjContainer || !AssignObjects(pStage))
        return false;
    // Set only on success; while it is null, Show refuses.
    m_pStage = pStage;
    return true;
}

bool CPlayerBountyBadge::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    // A record that exists is reused as it was built, without reading the container again.
    if (m_sets.Find(pStage)) {
        m_sets.Select(pStage);
        return true;
    }
    if (!m_spDispObjContainer)
        return false;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    libzarn::IDisplayObject* pRoot = m_spDispObjContainer.get();
    set.spRoot = m_spDispObjContainer;
    set.spBackground = Child(pRoot, 0);
    set.spIcon = Child(pRoot, 1);
    set.spSecondIcon = Child(pRoot, 2);
    set.spText = std::dynamic_pointer_cast<libzarn::CTextField>(Child(pRoot, 3));
    // The position at binding time is the fixed base of OffsetPosition, so offsets do not add up:
    // with x at 100, an offset of 5 applied twice gives 105.
    set.ptDesigned = pRoot->GetPos();
    return true;
}

bool CPlayerBountyBadge::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bShown)
        return false;
    if (bShow) {
        AssignObjects(m_pStage);
        if (__SDisplayObjectsSet__* pSet = m_sets.Current(); pSet && pSet->spRoot)
            pSet->spRoot->SetVisible(true);
    } else {
        if (__SDisplayObjectsSet__* pSet = m_sets.Current(); pSet && pSet->spRoot)
            pSet->spRoot->SetVisible(false);
        m_strBountyText.clear();
        m_bSecondIcon = false;
    }
    m_bShown = bShow;
    return true;
}

void CPlayerBountyBadge::SetBounty(const TKtvString<char>& strText, bool bSecondIcon)
{
    if (strText.empty()) {
        Show(false);
        return;
    }
    CKtvStageLock lock(m_pStage);
    // Show comes before the layout because it selects the stage's record. Its result is ignored: a
    // badge already shown returns false and still needs the new text.
    Show(true);
    m_strBountyText = strText;
    m_bSecondIcon = bSecondIcon;
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        LayOut(*pSet);
}

void CPlayerBountyBadge::LayOut(__SDisplayObjectsSet__& set)
{
    if (!set.spText)
        return;
    // With an icon 20 wide, a shown second icon 16 wide, text bounds 50 wide and a right padding
    // of 4, the text starts at 36 and the badge is 50 + 36 + 4 = 90 wide. With the second icon
    // hidden the text starts at 20 and the width is 74.
    int nX = set.spIcon ? set.spIcon->GetWidth() : 0;
    if (set.spSecondIcon) {
        set.spSecondIcon->SetVisible(m_bSecondIcon);
        if (m_bSecondIcon)
            nX += set.spSecondIcon->GetWidth();
    }
    set.spText->SetPosX(nX);
    // Emptied first so that the text is always laid out anew.
    set.spText->SetText("");
    set.spText->SetText(m_strBountyText);
    if (!set.spRoot)
        return;
    if (!set.spBackground) {
        set.spRoot->SetWidth(0);
        return;
    }
    const libzarn::TRect<int>& bounds = set.spText->GetTextBounds();
    const int nWidth = (bounds.right - bounds.left) + nX + set.spBackground->GetPaddingRight();
    set.spBackground->SetWidth(nWidth);
    set.spRoot->SetWidth(nWidth);
}

void CPlayerBountyBadge::OffsetPosition(const libzarn::TPoint<int>& ptOffset)
{
    if (__SDisplayObjectsSet__* pSet = m_sets.Current(); pSet && pSet->spRoot)
        pSet->spRoot->SetPos(pSet->ptDesigned.x + ptOffset.x, pSet->ptDesigned.y + ptOffset.y);
}

void CPlayerBountyBadge::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    // m_bShown stays true, which tells OnOrientationChanged to show the badge again.
    if (__SDisplayObjectsSet__* pSet = m_sets.Current(); m_bShown && pSet && pSet->spRoot)
        pSet->spRoot->SetVisible(false);
}

void CPlayerBountyBadge::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                              libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bShown)
        return;
    AssignObjects(pStage);
    // Copied, because SetBounty assigns its argument to this same member. The shown flag is
    // cleared below since Show(true) would otherwise return early and leave the new root as it is.
    const TKtvString<char> strText = m_strBountyText;
    const bool bSecondIcon = m_bSecondIcon;
    // Shown again with what it showed, laid out for the new stage's objects.
    m_bShown = false;
    SetBounty(strText, bSecondIcon);
}

void CPlayerBountyBadge::OnBeforeOrientationChanged(int nOrientation)
{
    OnBeforeOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation));
}

void CPlayerBountyBadge::OnOrientationChanged(int nOrientation, libzarn::IStage* pStage)
{
    OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation), pStage);
}

void CPlayerBountyBadge::Install()
{
    IKtvPokerTableSeatBountyBadge::SetFactory([] { return std::make_unique<CPlayerBountyBadge>(); });
}

} // namespace ktvpokerlib
