// The context menu: the generic menu made over the badge-aware provider, and messages offered to the badges.

#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenu.h"

#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenuDataProvider.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;

bool CTalvekLobbyBottomBarContextMenu::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                              CKtvObject* pDefinitions)
{
    if (!CKtvGenericSlideMenu::Create(container, pDefinitions)) {
        // The generic menu dropped the provider it was handed.
        m_pProvider = nullptr;
        return false;
    }
    // The reset id comes from the container's tag, not the definitions, and is read only after the
    // generic Create has succeeded; a value that is not a number leaves no reset message set.
    const CKtvVariant* pReset = dbread::Find(container->GetTag(), KEY_GLOBAL_RESET);
    if (m_pProvider && dbread::IsNumber(pReset))
        m_pProvider->SetAttentionIndicatorGlobalResetMessage(dbread::Int(pReset));
    return true;
}

std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> CTalvekLobbyBottomBarContextMenu::CreateDataProvider()
{
    auto spProvider = std::make_shared<CTalvekLobbyBottomBarContextMenuDataProvider>(this);
    // The raw pointer owns nothing: the returned shared pointer keeps the provider alive, so this
    // one must be cleared when the generic menu drops it.
    m_pProvider = spProvider.get();
    return spProvider;
}

int CTalvekLobbyBottomBarContextMenu::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (CKtvGenericSlideMenu::OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    // MayHandle is a cheap test that spares most unrelated messages the stage lock. It may let a
    // foreign id through, which HandleFrameworkMessage then fails to find and ignores.
    if (Stage() && m_pProvider && m_pProvider->MayHandle(nId) && GetDataProvider()) {
        ktvpokerlib::CKtvStageLock stageLock(Stage());
        m_pProvider->HandleFrameworkMessage(nId, data);
    }
    return MESSAGE_PASSED_ON;
}
