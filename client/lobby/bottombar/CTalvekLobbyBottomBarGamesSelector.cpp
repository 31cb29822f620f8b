// The games-type strip: the provider's filters, the strip bound to the provider while shown, and a pick
// broadcast as its type's message.

#include "client/lobby/bottombar/CTalvekLobbyBottomBarGamesSelector.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Null when there is no application database or it does not offer the table; ApplyGamesFilters
// then skips the jurisdiction check and keeps the item.
ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable* ExclusionTable()
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable>(*spDB)
                : nullptr;
}

// Without a device the strip is attached as for landscape.
libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

bool CTalvekLobbyBottomBarGamesSelector::CPagerStripDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                                            const TKtvString<char>& strPrefix)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (!CKtvGenericPagerStripDataProvider::Initialize(pDefinitions, strPrefix))
        return false;
    // The vector copies shared pointers, so the configured and the shown list refer to the same
    // records. Emptying the base's list leaves no tab until ApplyGamesFilters has run.
    m_vecConfigured = ItemsLocked();
    ItemsLocked().clear();
    return true;
}

// An empty list is the signal to filter. When no type passes, the list stays empty and the next
// call evaluates the filters again; a filled list has to go through ClearGamesFilters first.
void CTalvekLobbyBottomBarGamesSelector::CPagerStripDataProvider::ApplyGamesFilters()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (!ItemsLocked().empty())
        return;
    ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable* pExclusions = ExclusionTable();
    for (const std::shared_ptr<CKtvVariant>& spItem : m_vecConfigured) {
        // An item without an availability filter passes this test.
        if (const CKtvVariant* pFilter = dbread::Find(*spItem, KEY_AVAILABILITY_FILTER);
            pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        const CKtvVariant* pType = dbread::Find(*spItem, KEY_TABLE_TYPE);
        // The exclusion check needs both the table and a numeric type, so an item with a missing
        // or non-numeric type stays in.
        if (pExclusions && dbread::IsNumber(pType) &&
            !pExclusions->IsGameTypeActive(static_cast<ktvpokerlib::ePokerTableTypes>(dbread::Int(pType))))
            continue;
        ItemsLocked().push_back(spItem);
    }
}

// Empties the shown list and so lets the next ApplyGamesFilters run; the configured list is
// untouched. Observers are not told here, the caller does that where it is wanted.
void CTalvekLobbyBottomBarGamesSelector::CPagerStripDataProvider::ClearGamesFilters()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    ItemsLocked().clear();
}

bool CTalvekLobbyBottomBarGamesSelector::CPagerStripDataProvider::GetItemRecord(int nPosition,
                                                                               CKtvVariant& recordOut)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    recordOut = CKtvVariant();
    // The sign is tested before the cast, because -1 as size_t would be a huge index. OnMessage
    // relies on this: it passes -1 for a selection it cannot read.
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= ItemsLocked().size())
        return false;
    // A copy made under the lock, so the caller can go on reading it after the shown list has been
    // cleared.
    recordOut = *ItemsLocked()[static_cast<size_t>(nPosition)];
    return true;
}

CTalvekLobbyBottomBarGamesSelector::~CTalvekLobbyBottomBarGamesSelector()
{
    // Only a strip still alive is told, under its own stage's lock: a stage that went with its window is gone.
    m_records.ForEach([](__SDisplayObjectsSet__& set) {
        const std::shared_ptr<libzarn::CPagerStrip> spStrip = set.wpStrip.lock();
        if (!spStrip || !spStrip->GetStage())
            return;
        ktvpokerlib::CKtvStageLock stageLock(spStrip->GetStage());
        spStrip->SetDataProvider(nullptr);
    });
}

// The provider is built and initialized before a lock is taken or a member written, so a failed
// Create leaves the selector as it was.
bool CTalvekLobbyBottomBarGamesSelector::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                CKtvObject* pDefinitions)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    // The container's tag may name the prefix of the provider's definitions; a missing or
    // non-string value falls back to the default.
    const CKtvVariant* pSuffix = dbread::Find(container->GetTag(), KEY_PROVIDER_SUFFIX);
    const TKtvString<char> strPrefix = pSuffix && pSuffix->GetType() == CKtvVariant::Type::STRING
                                           ? pSuffix->AsString()
                                           : TKtvString<char>(DEFAULT_PROVIDER_PREFIX);
    auto spProvider = std::make_shared<CPagerStripDataProvider>();
    if (!spProvider->Initialize(pDefinitions, strPrefix))
        return false;
    // The stage lock comes before m_mutex, as in Show, the orientation handlers and OnMessage.
    // Taking them the other way round in one place could deadlock.
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spProvider = spProvider;
    m_strPrefix = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    if (const Object spRoot = m_records.Current()->wpRoot.lock())
        spRoot->SetVisible(false);
    m_bVisible = false;
    return true;
}

// Looks the objects up once per root: while the stage's root is alive its record is kept, and an
// expired root causes a new lookup. With the id "games" the root is "games" and the strip
// "gamesPagerStrip".
void CTalvekLobbyBottomBarGamesSelector::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpRoot.expired())
        return;
    const std::string strPrefix(m_strPrefix.c_str());
    set.wpRoot = pStage->GetDisplayObjectPtr(strPrefix);
    set.wpStrip =
        std::dynamic_pointer_cast<libzarn::CPagerStrip>(pStage->GetDisplayObjectPtr(strPrefix + SUFFIX_PAGER_STRIP));
}

// The wanted state, not that of the root: it stays true between the two orientation callbacks,
// while the root is hidden.
bool CTalvekLobbyBottomBarGamesSelector::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

bool CTalvekLobbyBottomBarGamesSelector::HasObjects() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet && !pSet->wpRoot.expired();
}

// Called with the stage lock and m_mutex held. The provider learns the orientation before the
// strip is bound to it, and observers are notified last, when the binding and the selection are in
// place.
void CTalvekLobbyBottomBarGamesSelector::AttachProvider(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const std::shared_ptr<libzarn::CPagerStrip> spStrip = pSet ? pSet->wpStrip.lock() : nullptr;
    if (!spStrip || !m_spProvider)
        return;
    m_spProvider->NotifyOrientationChanged(eOrientation);
    spStrip->SetDataProvider(m_spProvider);
    spStrip->SetSelectedItem(-1);
    m_spProvider->NotifyObserversOnChanged();
}

// Unbinds the strip but leaves the provider's filtered list filled, so a later AttachProvider
// brings back the same tabs.
void CTalvekLobbyBottomBarGamesSelector::DetachProvider()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const std::shared_ptr<libzarn::CPagerStrip> spStrip = pSet ? pSet->wpStrip.lock() : nullptr)
        spStrip->SetDataProvider(nullptr);
}

// Returns true only if the visibility changed; asking for the current state, or having no living
// root, gives false.
bool CTalvekLobbyBottomBarGamesSelector::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bShow == m_bVisible || !HasObjects())
        return false;
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (bShow) {
        AssignObjects(pStage);
        // Read again, since AssignObjects selects the record of the stage.
        pSet = m_records.Current();
        // Does nothing when the list is still filled from an earlier showing. The filters are
        // evaluated at the first showing, after a disconnect has cleared the list, or when no type
        // passed before.
        if (m_spProvider)
            m_spProvider->ApplyGamesFilters();
        AttachProvider(CurrentOrientation());
        if (const std::shared_ptr<libzarn::CPagerStrip> spStrip = pSet->wpStrip.lock())
            spStrip->SetVisible(true);
        if (const Object spRoot = pSet->wpRoot.lock())
            spRoot->SetVisible(true);
    } else {
        // The reverse of the showing order: the root is hidden before the strip loses its
        // provider.
        if (const Object spRoot = pSet->wpRoot.lock())
            spRoot->SetVisible(false);
        DetachProvider();
        if (const std::shared_ptr<libzarn::CPagerStrip> spStrip = pSet->wpStrip.lock())
            spStrip->SetVisible(false);
    }
    m_bVisible = bShow;
    return true;
}

// m_bVisible stays true on purpose: OnOrientationChanged reads it to decide whether the strip has
// to come back.
void CTalvekLobbyBottomBarGamesSelector::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    ktvpokerlib::CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bVisible || !HasObjects())
        return;
    if (const Object spRoot = m_records.Current()->wpRoot.lock())
        spRoot->SetVisible(false);
    DetachProvider();
}

void CTalvekLobbyBottomBarGamesSelector::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                              libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored even while hidden, so that a later Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    AttachProvider(eOrientation);
    if (const Object spRoot = m_records.Current()->wpRoot.lock())
        spRoot->SetVisible(true);
}

int CTalvekLobbyBottomBarGamesSelector::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // Handled before the visibility test, so a hidden selector drops its list too and filters
    // afresh at its next showing. It needs only m_mutex, as no display object is touched.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_spProvider)
            m_spProvider->ClearGamesFilters();
        return MESSAGE_PASSED_ON;
    }
    int nAction = 0;
    {
        // This block ends both locks before the broadcast below; only the message id leaves it, in
        // nAction.
        ktvpokerlib::CKtvStageLock stageLock(m_pStage.load());
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const __SDisplayObjectsSet__* pSet = m_records.Current();
        const std::shared_ptr<libzarn::CPagerStrip> spStrip = pSet ? pSet->wpStrip.lock() : nullptr;
        if (!m_bVisible || !HasObjects() || !spStrip || !m_spProvider)
            return MESSAGE_PASSED_ON;
        if (!pTarget && nId == ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED) {
            // Clearing first is required, because ApplyGamesFilters returns at once on a filled
            // list.
            m_spProvider->ClearGamesFilters();
            m_spProvider->ApplyGamesFilters();
            m_spProvider->NotifyObserversOnChanged();
            return MESSAGE_PASSED_ON;
        }
        // The set of types does not depend on the language here, so the observers are notified
        // without filtering again.
        if (!pTarget && nId == libzarn::ZRM_LANGUAGE_CHANGED) {
            m_spProvider->NotifyObserversOnChanged();
            return MESSAGE_PASSED_ON;
        }
        if (nId != ZRM_ITEM_SELECTED_CLICKED || pTarget != static_cast<libzarn::IDisplayObject*>(spStrip.get()))
            return MESSAGE_PASSED_ON;
        CKtvVariant record;
        const CKtvVariant* pSelection = dbread::Find(data, "selection");
        // A missing selection, a position outside the list or a record without a message leaves
        // nAction at 0: nothing is broadcast, yet the click still counts as consumed.
        if (dbread::IsNumber(pSelection) && m_spProvider->GetItemRecord(dbread::Int(pSelection, -1), record))
            nAction = dbread::Int(dbread::Find(record, CPagerStripDataProvider::KEY_ACTION_MSG), 0);
    }
    // Broadcast without the stage lock: it takes every window's lock.
    if (nAction > 0)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nAction, CKtvVariant());
    return MESSAGE_CONSUMED;
}
