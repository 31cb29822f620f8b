// The lobby slide menu: the jurisdiction filter from the login token, the unread-messages flag, and the click of an
// item's version line.

#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"

#include "client/lobby/slidemenu/CTalvekLobbySlideMenuDataProvider.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// The result is null when the application has no database. The pointer is not owned here, and
// whoever uses it tests it first.
ktvpokerlib::IKtvPokerTokenData* LookUpTokenData()
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*spDB) : nullptr;
}

} // namespace

// The lookup runs once, at construction, and a null result is not looked up again later.
CTalvekLobbySlideMenu::CTalvekLobbySlideMenu() : m_pTokenData(LookUpTokenData()) {}

bool CTalvekLobbySlideMenu::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                   CKtvObject* pDefinitions)
{
    // The id is stored before the base Create runs, so anything built there can already read it
    // through GetContainerId.
    if (container && container->GetID())
        m_strContainerId = container->GetID();
    return CKtvGenericSlideMenu::Create(container, pDefinitions);
}

TKtvString<char> CTalvekLobbySlideMenu::GetContainerId() const
{
    return m_strContainerId;
}

std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> CTalvekLobbySlideMenu::CreateDataProvider()
{
    // The provider gets a raw pointer back to this menu, through which it reads the unread flag
    // and the container id. It does not keep the menu alive.
    return std::make_shared<CTalvekLobbySlideMenuDataProvider>(this);
}

void CTalvekLobbySlideMenu::SetupFilters()
{
    const std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> spProvider = GetDataProvider();
    if (!spProvider)
        return;
    // A map even without the token: the provider then keeps its jurisdiction and drops every other value.
    CKtvVariant values{CKtvVariant::VariantMap()};
    if (m_pTokenData)
        values.AddToMap(FILTER_JURISDICTION, CKtvVariant(m_pTokenData->GetJurisdiction()));
    spProvider->SetFilterValues(values, true);
}

bool CTalvekLobbySlideMenu::DoesExistNewOperatorMessages() const
{
    return m_bNewOperatorMessages.load();
}

void CTalvekLobbySlideMenu::SetNewOperatorMessages(bool bExist)
{
    ktvpokerlib::CKtvStageLock stageLock(Stage());
    m_bNewOperatorMessages = bExist;
    // The items redraw their highlight.
    if (const std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> spProvider = GetDataProvider())
        spProvider->NotifyObserversOnChanged();
}

// Recognises the line by the id that the provider's FillSpecialLine gave it. With a container id
// of "menu", only a target named "menuMenuItemAction" matches. False means the click was not used,
// and OnMessage then hands it to the generic menu.
bool CTalvekLobbySlideMenu::HandleVersionLineClick(libzarn::IDisplayObject* pTarget)
{
    const char* pszId = pTarget->GetID();
    if (!pszId || m_strContainerId.empty() || TKtvString<char>(pszId) != m_strContainerId + SUFFIX_MENU_ITEM_ACTION)
        return false;
    libzarn::IStage* pStage = Stage();
    if (!pStage || !GetVisible())
        return false;
    // The action travels in the line's tag, so a tag with actionId 42 posts message 42 without
    // data.
    const int nAction = dbread::Int(dbread::Find(pTarget->GetTag(), "actionId"), 0);
    pStage->PostFrameworkMessage(nAction, CKtvVariant());
    return true;
}

int CTalvekLobbySlideMenu::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (nId == libzarn::ZRM_LCLICK_END && pTarget && HandleVersionLineClick(pTarget))
        return MESSAGE_CONSUMED;
    // A count of 3 sets the flag, 0 clears it, and a missing or non-numeric count leaves it as it
    // was.
    if (!pTarget && nId == ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT) {
        const CKtvVariant* pCount = dbread::Find(data, "unreadMessages");
        if (dbread::IsNumber(pCount))
            SetNewOperatorMessages(dbread::Int64(pCount) > 0);
    }
    // Both messages clear the flag whatever data they carry. Like the count, they are taken only
    // without a target, and they still go on to the generic menu.
    if (!pTarget && (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED || nId == ZRM_TALVEK_UNREAD_MESSAGES_CHANGED))
        SetNewOperatorMessages(false);
    return CKtvGenericSlideMenu::OnMessage(pTarget, nId, data);
}
