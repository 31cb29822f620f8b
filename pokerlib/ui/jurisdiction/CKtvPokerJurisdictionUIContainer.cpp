/*
 * Chooses a jurisdiction item through a table of code and factory pairs, then ties that item's
 * life to the stage and to the login messages. Create stores the stage and tries to build; a
 * disconnect message deletes the item and a login message tries again, so a player whose token
 * gives no item at Create can still get one later. Building needs m_pStage to be set first. While
 * an item exists, messages and orientation changes are forwarded to it.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"

#include <cstring>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDK.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemEE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemFR.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemNL.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemSE.h"
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"

namespace ktvpokerlib {

namespace {

// Converts each concrete item to the interface pointer, so that all rows of the table can share
// one function pointer type.
template <typename TItem>
std::unique_ptr<IKtvPokerJurisdictionUIItem> New()
{
    return std::make_unique<TItem>();
}

struct SItemRow {
    const char* pszCode;
    std::unique_ptr<IKtvPokerJurisdictionUIItem> (*fnMake)();
};

constexpr SItemRow kItems[] = {
    {"DK", &New<CKtvPokerJurisdictionUIItemDK>}, {"DE", &New<CKtvPokerJurisdictionUIItemDE>},
    {"EE", &New<CKtvPokerJurisdictionUIItemEE>}, {"FR", &New<CKtvPokerJurisdictionUIItemFR>},
    {"NL", &New<CKtvPokerJurisdictionUIItemNL>}, {"SE", &New<CKtvPokerJurisdictionUIItemSE>},
};

} // namespace

CKtvPokerJurisdictionUIContainer::~CKtvPokerJurisdictionUIContainer()
{
    // Inside a destructor this virtual call runs this class's Reset, not an override in a derived
    // class.
    Reset();
}

std::unique_ptr<IKtvPokerJurisdictionUIItem> CKtvPokerJurisdictionUIContainer::MakeItem(const TKtvString<char>& strCode)
{
    const char* pszCode = strCode.c_str();
    for (const SItemRow& row : kItems) {
        // The match is exact and case-sensitive: "DK" finds its row, while "dk" or "DK1" falls
        // through to null.
        if (pszCode && std::strcmp(pszCode, row.pszCode) == 0)
            return row.fnMake();
    }
    return nullptr;
}

bool CKtvPokerJurisdictionUIContainer::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage)
        return false;
    m_pStage = pStage;
    // The result is ignored on purpose of the contract: having no item is not a failure of Create.
    ConstructAndActivateJurisdictionItem();
    return true;
}

std::unique_ptr<IKtvPokerJurisdictionUIItem> CKtvPokerJurisdictionUIContainer::ConstructActiveJurisdictionItem()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = jurisdictionui::AppDatabase();
    IKtvPokerTokenData* pToken = jurisdictionui::AppTable<IKtvPokerTokenData>(spDatabase.get());
    // spDatabase holds the database until the code has been read from its token table.
    return pToken ? MakeItem(pToken->GetJurisdiction()) : nullptr;
}

bool CKtvPokerJurisdictionUIContainer::ConstructAndActivateJurisdictionItem()
{
    // An existing item is kept without reading the token again, so a changed jurisdiction takes
    // effect only after Reset.
    if (m_pActiveItem)
        return true;
    std::unique_ptr<IKtvPokerJurisdictionUIItem> upItem = ConstructActiveJurisdictionItem();
    if (!upItem || !m_pStage)
        return false;
    // Stored before its Create runs, so GetActiveItem already returns it during creation; a failed
    // Create removes it again and the method returns false.
    m_pActiveItem = std::move(upItem);
    if (m_pActiveItem->Create(m_pStage->GetSelfDisplayObjectPtr(), nullptr))
        m_pActiveItem->Show(true);
    else
        Reset();
    return static_cast<bool>(m_pActiveItem);
}

void CKtvPokerJurisdictionUIContainer::Reset()
{
    m_pActiveItem.reset();
}

int CKtvPokerJurisdictionUIContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pStage)
        return MESSAGE_PASSED_ON;
    // The item sees the message first, while it still exists; if it consumes a login or disconnect
    // message, the container does not act on it.
    if (m_pActiveItem && m_pActiveItem->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        Reset();
    else if (nId == ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN)
        ConstructAndActivateJurisdictionItem();
    return MESSAGE_PASSED_ON;
}

void CKtvPokerJurisdictionUIContainer::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pActiveItem)
        m_pActiveItem->OnBeforeOrientationChanged(eOrientation);
}

void CKtvPokerJurisdictionUIContainer::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    // Updated even without an item, so that a later login builds on the new stage. With a null
    // stage, OnMessage and building do nothing.
    m_pStage = pStage;
    if (m_pActiveItem)
        m_pActiveItem->OnOrientationChanged(eOrientation, pStage);
}

} // namespace ktvpokerlib
