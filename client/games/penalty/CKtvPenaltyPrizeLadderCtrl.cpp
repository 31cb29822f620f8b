// The prize ladder's items, texts and round progress.

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"

#include <string>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_penalty {

namespace {

// The item's prize text: the item itself when it is a text field, else its first text child.
libzarn::CTextField* ItemText(libzarn::IDisplayObject* pItem)
{
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(pItem))
        return pText;
    for (int i = 0; pItem && i < pItem->GetChildrenCount(); ++i)
        if (auto* pText = dynamic_cast<libzarn::CTextField*>(pItem->GetChildAt(i).get()))
            return pText;
    return nullptr;
}

} // namespace

bool CKtvPenaltyPrizeLadderCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_spContainer = container;
    m_strId = container->GetID();
    m_pStage = container->GetStage();
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignItems(m_pStage);
    m_bVisible = container->GetVisible();
    return true;
}

void CKtvPenaltyPrizeLadderCtrl::AssignItems(libzarn::IStage* pStage)
{
    m_vecItems.clear();
    for (int i = 0; pStage && i < MAX_ITEMS; ++i) {
        libzarn::IDisplayObject* pItem = pStage->GetDisplayObject(std::string(m_strId) + "Item" + std::to_string(i));
        if (!pItem)
            break;
        m_vecItems.push_back(pItem);
    }
}

libzarn::IDisplayObject* CKtvPenaltyPrizeLadderCtrl::GetItem(int nIndex) const
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecItems.size() ? m_vecItems[static_cast<size_t>(nIndex)]
                                                                          : nullptr;
}

bool CKtvPenaltyPrizeLadderCtrl::Show(bool bShow)
{
    if (!m_spContainer || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPenaltyPrizeLadderCtrl::UpdateData()
{
    if (!m_pStorage || !m_pStage)
        return;
    const int nTier = m_pStorage->GetGameRoundTierWithManualValue();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_nShownTier = nTier;
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        const bool bUsed = static_cast<int>(i) < nCount;
        m_vecItems[i]->SetVisible(bUsed);
        if (libzarn::CTextField* pText = ItemText(m_vecItems[i]))
            pText->SetText(bUsed ? m_pStorage->GetPrizeTableItem(nTier, static_cast<int>(i)) : TKtvString<char>());
    }
    ApplyProgress(m_pStorage->GetReachedPrizePosition());
}

void CKtvPenaltyPrizeLadderCtrl::ApplyProgress(int nReached)
{
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        const int nPosition = static_cast<int>(i) + 1;
        m_vecItems[i]->SetSelectedState(nPosition == nReached);
        m_vecItems[i]->SetAlpha(nPosition < nReached ? 0.5f : 1.0f);
    }
}

void CKtvPenaltyPrizeLadderCtrl::ClearItemsProgress()
{
    if (!m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    ApplyProgress(0);
}

void CKtvPenaltyPrizeLadderCtrl::ShowPrizeWin(int nPosition, bool)
{
    RestorePrizeTableProgress(nPosition);
}

void CKtvPenaltyPrizeLadderCtrl::RestorePrizeTableProgress(int nPosition)
{
    if (!m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    ApplyProgress(nPosition);
}

void CKtvPenaltyPrizeLadderCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) {}

void CKtvPenaltyPrizeLadderCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage || pStage == m_pStage)
        return;
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignItems(pStage);
    if (m_pStorage)
        UpdateData();
}

} // namespace ketra_penalty
