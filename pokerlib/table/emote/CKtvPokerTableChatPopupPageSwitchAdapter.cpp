/*
 * Supplies the page switch with page containers by group index, letting the popup create and own
 * the pages. Taking a page gives it its group and shows it, and detaching hides it unless the
 * popup keeps detached pages.
 */
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPageSwitchAdapter.h"

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/IKtvPokerTableChatPopupTabPagerPage.h"

namespace ktvpokerlib {

int CKtvPokerTableChatPopupPageSwitchAdapter::GetPagesCount()
{
    return m_pPopup ? m_pPopup->GetGroupsCount() : 0;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableChatPopupPageSwitchAdapter::GetPageContainerInstance(int nIndex)
{
    if (!m_pPopup || nIndex < 0 || nIndex >= m_pPopup->GetGroupsCount())
        return {};
    IKtvPokerTableChatPopupTabPagerPage* pPage = m_pPopup->GetOrCreatePage(nIndex);
    if (!pPage)
        return {};
    // The group id must come before Show, which refuses an id below 1 and reads the emotes of that
    // group.
    pPage->SetAssetsGroupId(m_pPopup->GetGroups()[static_cast<size_t>(nIndex)].nId);
    pPage->Show(true);
    // Asked for after Show, which creates the root; it is null if the objects could not be built.
    libzarn::IDisplayObject* pObject = pPage->GetPageContainerDispObject();
    return pObject ? pObject->GetSelfDisplayObjectPtr() : nullptr;
}

void CKtvPokerTableChatPopupPageSwitchAdapter::DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>&)
{
    if (!m_pPopup || m_pPopup->KeepsDetachedPages())
        return;
    if (IKtvPokerTableChatPopupTabPagerPage* pPage = m_pPopup->GetPage(nIndex))
        pPage->Show(false);
}

} // namespace ktvpokerlib
