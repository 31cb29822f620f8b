// The last-played multiplier tile: the buy-in, the game type's layout and the click.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedZentrix.h"

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderLastPlayedGame.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

// Draws the last played queue's buy-in and rearranges the tile's objects to suit the queue's tags.
// The configuration supplies the provider interface and the layouts, and must be read before an
// update can show anything. An update asks the provider for the queue id, looks the record up, and
// refills the tile only if the id differs from m_uShownQueue. That member is 0 while nothing is
// drawn, and it also decides visibility, touch and what a click posts. The queues table is held as
// a raw pointer this class never frees, so it must outlive the tile.
CDashboardWidgetControlLastPlayedZentrix::CDashboardWidgetControlLastPlayedZentrix()
    : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pQueues = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(*spDb);
}

CDashboardWidgetControlLastPlayedZentrix::~CDashboardWidgetControlLastPlayedZentrix() = default;

bool CDashboardWidgetControlLastPlayedZentrix::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // Both layout members are cleared first, so that reading a configuration without the key does
    // not leave an earlier one's layouts in use.
    m_varLayouts = CKtvVariant();
    m_bHasLayouts = false;
    if (const CKtvVariant* pLayouts = dbread::Find(configuration, "gameTypeObjectsLayouts")) {
        // The layouts are copied because they are needed at later updates, when the caller's
        // configuration may be gone.
        m_varLayouts.CopyFrom(*pLayouts);
        m_bHasLayouts = true;
    }
    void* pInterface = nullptr;
    // The layouts above are optional, but a provider without this interface fails the
    // configuration.
    if (!m_pProvider || !m_pProvider->QueryInterface(IDashboardWidgetProviderLastPlayedGame::IID, &pInterface))
        return false;
    m_pLastPlayedProvider = static_cast<IDashboardWidgetProviderLastPlayedGame*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlLastPlayedZentrix::CreateDisplayObjectsSet()
{
    return std::make_unique<SZentrixSet>();
}

void CDashboardWidgetControlLastPlayedZentrix::AssignAdditionalObjects(libzarn::IStage*,
                                                                       libzarn::IDevice::eDeviceOrientation,
                                                                       SDisplayObjectsSet& set)
{
    // Valid because CreateDisplayObjectsSet makes every set of this tile an SZentrixSet.
    static_cast<SZentrixSet&>(set).spBuyIn = FindTextBelowRoot("TextBuyInValue");
}

// The order of the queue's tags decides, not the order of the layouts: with tags "a", "b" and
// layouts for "b" and "default", the entry for "b" is used. The result points into m_varLayouts,
// so it must not be kept past the next reading of the configuration.
const CKtvVariant* CDashboardWidgetControlLastPlayedZentrix::LayoutFor(const ktvpokerlib::CKtvPokerSNGQueueRecord& queue) const
{
    if (!m_bHasLayouts || !dbread::IsMap(&m_varLayouts))
        return nullptr;
    for (const auto& spTag : queue.GetTags())
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING)
            if (const CKtvVariant* pEntry = dbread::Find(m_varLayouts, spTag->AsString().c_str()))
                return pEntry;
    return dbread::Find(m_varLayouts, "default");
}

// An entry holds one list of object properties for each orientation. Only the list for the current
// orientation is applied, so the entry has to be applied again after a rotation.
void CDashboardWidgetControlLastPlayedZentrix::ApplyLayout(const CKtvVariant& entry)
{
    if (!m_pSet || !m_pSet->spRoot || !m_pStage)
        return;
    // Every orientation other than landscape uses the portrait list.
    const bool bLandscape = CurrentOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const CKtvVariant* pList = dbread::Find(
        entry, bLandscape ? ktvpokerlib::CKtvPokerLibHelpersCollection::ms_strKeywordLandscape.c_str()
                          : ktvpokerlib::CKtvPokerLibHelpersCollection::ms_strKeywordPortrait.c_str());
    if (!dbread::IsVector(pList))
        return;
    for (const auto& spProperties : pList->AsVector()) {
        const CKtvVariant* pId = spProperties ? dbread::Find(*spProperties, "id") : nullptr;
        // A list element without a usable id is skipped alone; the elements after it are still
        // applied.
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
            continue;
        // The whole element, its id included, is handed to the object as properties. An id that
        // matches no object is ignored.
        if (const auto spObject = m_pStage->GetDisplayObjectPtr(pId->AsString(), m_pSet->spRoot.get()))
            spObject->SetPropertiesAsVariant(*spProperties);
    }
}

void CDashboardWidgetControlLastPlayedZentrix::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const auto& set = *static_cast<SZentrixSet*>(m_pSet);
    const uint32_t uQueue = m_pLastPlayedProvider ? m_pLastPlayedProvider->GetGameId() : 0;
    // An unchanged queue skips the buy-in and the layout. The layout depends on the orientation,
    // so the hook that zeroes m_uShownQueue before a rotation is what gets the right list applied
    // afterwards.
    if (uQueue != m_uShownQueue) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerSNGQueueRecord> spQueue =
            uQueue != 0 && m_pQueues ? m_pQueues->GetQueueById(uQueue) : nullptr;
        if (spQueue) {
            if (m_spFormatter)
                SetTextOf(set.spBuyIn, m_spFormatter->FormatEuro(spQueue->GetBuyIn(), libzarn::FORMAT_AMOUNT_AUTO));
            // A queue with neither a matching tag nor a default entry keeps the arrangement the
            // objects already have.
            if (const CKtvVariant* pEntry = LayoutFor(*spQueue))
                ApplyLayout(*pEntry);
            // Stored only for a record that was found, so a queue that is not in the table yet is
            // tried again when a later message arrives.
            m_uShownQueue = uQueue;
        } else {
            m_uShownQueue = 0;
        }
    }
    if (set.spRoot) {
        // This narrows the touchable state the base update left behind, and never turns touch on
        // by itself.
        set.spRoot->SetTouchable(set.spRoot->GetTouchable() && m_uShownQueue != 0);
        set.spRoot->SetVisible(m_uShownQueue != 0);
    }
}

int CDashboardWidgetControlLastPlayedZentrix::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                        const CKtvVariant& payload)
{
    // Either message may bring the record that was missing, but the tile is redrawn only if the
    // provider's queue is not the one shown. Changes to the queue already drawn do not cause a
    // redraw.
    if (!pSender && m_bVisible && m_pSet &&
        (nId == dashboard::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED ||
         nId == dashboard::ZRM_KTVPOKERLIB_GAME_RULES_UPDATED) &&
        m_pLastPlayedProvider && m_pLastPlayedProvider->GetGameId() != m_uShownQueue) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        UpdateWidgetControlUI();
    }
    return CDashboardViewWidgetControlBase::OnMessage(pSender, nId, payload);
}

int CDashboardWidgetControlLastPlayedZentrix::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // A shown queue of 0 means the tile is empty, so there is no id to send.
    if (m_nClickMessageId <= 0 || m_uShownQueue == 0)
        return 0;
    // The configured parameter decides the form of the payload. For queue 7 it is a map with
    // selectGameId 7 if that key is present, else the bare number 7.
    if (dbread::IsMap(&m_varClickMessageParam) && m_varClickMessageParam.KeyExists("selectGameId")) {
        CKtvVariant payload{CKtvVariant::VariantMap()};
        payload.AddToMap("selectGameId", static_cast<unsigned int>(m_uShownQueue));
        PostFrameworkClickMessage(m_nClickMessageId, payload);
    } else {
        PostFrameworkClickMessage(m_nClickMessageId, CKtvVariant(static_cast<unsigned int>(m_uShownQueue)));
    }
    return 0;
}
