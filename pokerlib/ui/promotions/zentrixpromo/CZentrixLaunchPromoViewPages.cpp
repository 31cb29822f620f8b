// The launch-promotion page's building per stage, showing, orientation changes, themes, banner and messages.

#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"

#include <cstdlib>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Reads the colour as a 64-bit unsigned number before narrowing it to 32 bits, since a value such
// as 0xff333333 (4281545523) is beyond a signed 32-bit integer. A missing key or a value that
// isn't a number gives the fallback.
libzarn::SColor ColourOr(const CKtvVariant& map, const char* pszKey, libzarn::SColor fallback)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? libzarn::SColor(static_cast<uint32_t>(dbread::UInt64(pValue))) : fallback;
}

} // namespace

CZentrixLaunchPromoViewPages::CZentrixLaunchPromoViewPages() = default;

CZentrixLaunchPromoViewPages::~CZentrixLaunchPromoViewPages()
{
    // The timer sits on a display object of the stage, so it is stopped under the stage lock, and
    // only when there is a stage to lock.
    if (m_pStage && m_pObjects && m_pObjects->spTimeBased) {
        CKtvStageLock lock(m_pStage);
        m_pObjects->spTimeBased->SetTimer(0, false);
    }
}

// Succeeds once per page. The checks come before any member is written, so a refused call leaves
// the page as it was and Create can be called again. No display objects are looked up here; that
// waits until Show calls AssignObjects.
bool CZentrixLaunchPromoViewPages::Create(IPromotionProviderItem* pItem,
                                          const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                          CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_bCreated || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    // The landscape definition is the required one. A missing portrait definition doesn't stop the
    // creation and is stored as it comes.
    const CKtvVariant landscape = Objects::Definition(pDefinitions, "defZentrixPromoViewLandscape");
    if (landscape.GetType() == CKtvVariant::Type::NONE)
        return false;
    // Index 0 is portrait and 1 landscape, the same mapping that AssignObjects uses to choose a
    // definition.
    m_aDefinitions[0] = Objects::Definition(pDefinitions, "defZentrixPromoViewPortrait");
    m_aDefinitions[1] = landscape;
    m_strContainerId = spContainer->GetID();
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    // The table is held as a raw pointer and stays null when the query fails. The shared pointer
    // next to it keeps the database alive for as long as the page exists.
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(IKtvPokerDBSNGQueuesTable::IID, &pTable) && pTable)
        m_pQueues = static_cast<IKtvPokerDBSNGQueuesTable*>(pTable);
    m_pLocalizer = Objects::DefaultLocalizer();
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    void* pZentrix = nullptr;
    // The specific promotion interface comes from the helper service, not from pItem, and may be
    // absent. Code that needs the kind of promotion therefore tests m_pItem, while pItem is kept
    // separately for its banner data.
    if (IPromotionsHelperService* pHelper = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
        pHelper && pHelper->QueryProviderItem(IPromotionProviderItemZentrixPromo::IID, false, &pZentrix) && pZentrix)
        m_pItem = static_cast<IPromotionProviderItemZentrixPromo*>(pZentrix);
    m_pProviderItem = pItem;
    m_pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
    // The colours have to be read before the first FindObjects, which paints the rows with
    // m_normalBack.
    ReadVariables(Objects::Definition(pDefinitions, "variablesZentrixPromoView"));
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

// Overrides the defaults given in the class. Each present value is passed as its own fallback, so
// a key left out keeps its default, and variables that aren't a map change nothing.
void CZentrixLaunchPromoViewPages::ReadVariables(const CKtvVariant& variables)
{
    if (variables.GetType() != CKtvVariant::Type::MAP)
        return;
    m_normalBack = ColourOr(variables, "itemNormalBackColor", m_normalBack);
    m_hoverBack = ColourOr(variables, "itemHoverBackColor", m_hoverBack);
    m_textNormal = ColourOr(variables, "itemTextNormalColor", m_textNormal);
    m_textActive = ColourOr(variables, "itemTextActiveColor", m_textActive);
    m_textCompleted = ColourOr(variables, "itemTextCompletedColor", m_textCompleted);
    if (const CKtvVariant* pColours = dbread::Find(variables, "itemWidgetColorsPerBuyIn"); dbread::IsMap(pColours)) {
        for (const auto& [strKey, spColour] : pColours->AsMap()) {
            // The keys are buy-ins written as text, so "500" becomes the map key 500. Entries
            // whose value isn't a number are skipped one by one without losing the rest.
            if (spColour && dbread::IsNumber(spColour.get()))
                m_mapWidgetColours[std::atoi(strKey.c_str())] = static_cast<uint32_t>(dbread::UInt64(spColour.get()));
        }
    }
    m_strMysteryActiveLangId = dbread::String(dbread::Find(variables, "mysteryJPActiveTextLangId"));
    m_strMysteryWaitingLangId = dbread::String(dbread::Find(variables, "mysteryJPWaitingTextLangId"));
}

void CZentrixLaunchPromoViewPages::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    // A null item is ignored and the former one stays. The specific interface in m_pItem isn't
    // touched by this call.
    if (pItem)
        m_pProviderItem = pItem;
}

// Makes m_pObjects point to the object set for the given stage and orientation. It can be null
// afterwards, so callers test it before they go on.
void CZentrixLaunchPromoViewPages::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    m_pObjects = Objects::AssignSet(m_mapObjects, pStage, m_strContainerId, m_aDefinitions[nOrientation == 2 ? 1 : 0],
                                    m_strRootId, bFind);
    // The lookup by id runs only when AssignSet asks for it through bFind; otherwise the set is
    // used with the objects it already holds.
    if (m_pObjects && bFind)
        FindObjects(*m_pObjects);
}

// Fills a set by looking up ids made of the root id and a fixed suffix. Objects missing from a
// layout are left null, which is why later code tests the pointers before use.
void CZentrixLaunchPromoViewPages::FindObjects(SObjects& objects)
{
    libzarn::IDisplayObject* pRoot = objects.spRoot.get();
    auto find = [&](const char* pszSuffix) { return Objects::Find(pRoot, m_strRootId + pszSuffix); };
    objects.spMysteryInfoText = find("MysteryJPInfoText");
    objects.spMysteryInfoContainer = find("MysteryJPInfoContainer");
    objects.spReadMore = find("ReadMoreLayout");
    Objects::AttachLinkOpener(objects.spReadMore.get());
    objects.spScroll = find("ScrollLayout");
    const CKtvVariant& tag = pRoot->GetTag();
    // The root's tag says where the parts of a row are found, as a map from names such as
    // "touchItem" to child paths. A layout can thus nest its rows differently without a change
    // here; a missing pattern gives an empty path.
    const CKtvVariant* pPatterns = dbread::IsMap(&tag) ? dbread::Find(tag, "itemChildrenPatterns") : nullptr;
    auto path = [&](const char* pszKey) {
        return dbread::IsMap(pPatterns) ? dbread::String(dbread::Find(*pPatterns, pszKey)) : TKtvString<char>();
    };
    // Emptied first, so that filling the same set again doesn't append the rows twice.
    objects.vecRows.clear();
    for (int n = 0;; ++n) {
        SItemObjects row;
        row.spRow = Objects::Find(pRoot, Objects::Numbered(m_strRootId + "Item", n));
        // Rows are numbered from 0 without gaps, and the first missing number ends the list: with
        // rows 0, 1 and 3 in the layout, only 0 and 1 are used.
        if (!row.spRow)
            break;
        row.spTouch = Objects::ChildAt(row.spRow.get(), path("touchItem"));
        row.spWidget = Objects::ChildAt(row.spRow.get(), path("widget"));
        row.spTextDesc = Objects::ChildAt(row.spRow.get(), path("textDesc"));
        row.spTextValue = Objects::ChildAt(row.spRow.get(), path("textValue"));
        row.spSelectIndicator = Objects::ChildAt(row.spRow.get(), path("selectIndicator"));
        if (row.spTouch)
            row.spTouch->SetColor(m_normalBack);
        objects.vecRows.push_back(std::move(row));
    }
    objects.spTimeBased = find("TimeBasedContainer");
    objects.spPhaseInfo = find("TimeBasedPhaseInfoContainer");
    objects.spTimerText = find("TimeBasedTimerText");
    objects.spHourDigits = find("TimeBasedHourDigitsContainer");
    objects.vecDigits = Objects::FindDigitCells(pRoot, m_strRootId + "TimeBasedDigit");
    objects.spNonMonetary = find("NonMonetaryContainer");
    objects.spNonMonetaryActive = find("NonMonetaryActiveContainer");
    objects.spBoostedPrizePool = find("NonMonetaryBoostedPrizepool");
    objects.spBoostedStake = find("NonMonetaryBoostedStake");
    objects.spGameType = find("NonMonetaryGameType");
    objects.spNotActive = find("NonMonetaryNotActiveObj");
}

void CZentrixLaunchPromoViewPages::SetRowsNormalColour()
{
    if (!m_pObjects)
        return;
    // Takes away a hover colour left on a row. The page may be hidden while the mouse is over it,
    // and the row would otherwise come back looking hovered.
    for (const SItemObjects& row : m_pObjects->vecRows) {
        if (row.spTouch)
            row.spTouch->SetColor(m_normalBack);
    }
}

// Acts on the current object set only, so it has to run before m_pObjects is moved to the set of
// another stage or orientation.
void CZentrixLaunchPromoViewPages::StopCountdownTimer()
{
    if (m_pObjects && m_pObjects->spTimeBased)
        m_pObjects->spTimeBased->SetTimer(0, false);
}

bool CZentrixLaunchPromoViewPages::Show(bool bShow)
{
    // The result tells whether the visibility changed, so asking for the present state does
    // nothing and returns false.
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        const int nOrientation = Objects::DeviceOrientation();
        AssignObjects(m_pStage, nOrientation);
        // Without objects the page stays hidden and m_bVisible stays false, so a later Show(true)
        // tries again from the start.
        if (!m_pObjects)
            return false;
        if (auto* pScroll = dynamic_cast<libzarn::CScrollLayout*>(m_pObjects->spScroll.get()))
            pScroll->ScrollTo(0);
        // Set before the update, so GetVisible already reports true while the content is being
        // filled.
        m_bVisible = true;
        UpdateViewData();
        // The theme comes after the data, so where both set the same property of an object, the
        // theme's value stays.
        UpdateUIByTheAppTheme(nOrientation);
    } else {
        StopCountdownTimer();
        m_bVisible = false;
    }
    // Runs for showing and hiding alike. On showing it follows the theme, so the touch areas start
    // in the normal colour in any case.
    SetRowsNormalColour();
    if (m_pObjects && m_pObjects->spRoot) {
        m_pObjects->spRoot->SetFocusedState(bShow);
        m_pObjects->spRoot->SetVisible(bShow);
    }
    return true;
}

// First half of an orientation change: hides the old objects and stops their timer while
// m_pObjects still points to them. m_bVisible is left true on purpose, since OnOrientationChanged
// relies on it to know that the page must appear again.
void CZentrixLaunchPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pObjects)
        return;
    CKtvStageLock lock(m_pStage);
    SetRowsNormalColour();
    if (m_pObjects->spRoot) {
        m_pObjects->spRoot->SetFocusedState(false);
        m_pObjects->spRoot->SetVisible(false);
    }
    StopCountdownTimer();
}

void CZentrixLaunchPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // Stored even for a hidden page, so that the next Show builds on the new stage and not on the
    // old one.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // The enum is passed on as a number, and 2 selects the landscape definition.
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pObjects)
        return;
    if (auto* pScroll = dynamic_cast<libzarn::CScrollLayout*>(m_pObjects->spScroll.get()))
        pScroll->ScrollTo(0);
    // The new orientation may use another set of objects, so data and theme are applied again
    // before the root becomes visible.
    UpdateViewData();
    UpdateUIByTheAppTheme(static_cast<int>(eOrientation));
    m_pObjects->spRoot->SetFocusedState(true);
    m_pObjects->spRoot->SetVisible(true);
}

// Looks for a banner in the active theme first and then falls back to the provider item's own
// custom data. Without the specific item it returns false at once, even if the provider item could
// supply a banner.
bool CZentrixLaunchPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    if (!m_pItem)
        return false;
    CKtvVariant* pThemed = nullptr;
    if (m_pTheme && m_pTheme->GetActiveThemeCustomProperty("cpViewBannerTextures", pThemed) && dbread::IsMap(pThemed)) {
        if (const CKtvVariant* pBanners = dbread::Find(*pThemed, "zentpromoBanners"); dbread::IsMap(pBanners)) {
            const CKtvVariant* pEntry = nullptr;
            // Time-based is tested before mystery, so an item that is both takes the "timeBased"
            // entry. If the entry of its kind is missing, "default" is used and the other kind
            // isn't tried.
            if (m_pItem->IsTimeBased())
                pEntry = dbread::Find(*pBanners, "timeBased");
            else if (m_pItem->IsMystery())
                pEntry = dbread::Find(*pBanners, "mystery");
            if (!pEntry)
                pEntry = dbread::Find(*pBanners, "default");
            if (pEntry) {
                out.CopyFrom(*pEntry);
                return true;
            }
        }
    }
    return m_pProviderItem && Objects::CopyBannerDefinition(m_pProviderItem->GetPromotionProviderItemCustomDefData(), out);
}

// Remembers, for each orientation, the theme last applied, so that its changes can be undone once
// no theme is active. If theme "T" ends while the page is in portrait, the no-theme properties of
// "T" are applied to the portrait objects and slot 0 is cleared. Slot 1 keeps "T" until the next
// landscape update does the same there.
void CZentrixLaunchPromoViewPages::UpdateUIByTheAppTheme(int nOrientation)
{
    const int nSlot = nOrientation == 2 ? 1 : 0;
    TKtvString<char> strActive;
    const bool bThemeActive = m_pTheme && m_pTheme->GetActiveThemeId(strActive);
    if (bThemeActive)
        m_astrThemeIds[nSlot] = strActive;
    if (!m_astrThemeIds[nSlot].empty())
        ApplyThemeProperties(m_astrThemeIds[nSlot], bThemeActive, nOrientation);
    // Must follow the call above, which still needs the id. Clearing it keeps the no-theme
    // properties from being applied again on each later update.
    if (!bThemeActive)
        m_astrThemeIds[nSlot].clear();
}

void CZentrixLaunchPromoViewPages::ApplyThemeProperties(const TKtvString<char>& strThemeId, bool bThemeActive,
                                                        int nOrientation)
{
    CKtvVariant* pProperty = nullptr;
    if (!m_pTheme || !m_pObjects || !m_pObjects->spRoot ||
        !m_pTheme->GetThemeCustomProperty(strThemeId, "cpViewPageZentrixPromo", pProperty) || !dbread::IsMap(pProperty))
        return;
    // Each theme carries two blocks: one to apply while it is active and one to put the objects
    // back after it has ended. Either is split by orientation into a list of records.
    const CKtvVariant* pBlock = dbread::Find(*pProperty, bThemeActive ? "objectsProperties" : "objectsPropertiesNoTheme");
    const CKtvVariant* pList = dbread::IsMap(pBlock) ? dbread::Find(*pBlock, nOrientation == 2 ? "Landscape" : "Portrait")
                                                     : nullptr;
    if (!dbread::IsVector(pList))
        return;
    for (const std::shared_ptr<CKtvVariant>& spRecord : pList->AsVector()) {
        if (!spRecord || !dbread::IsMap(spRecord.get()))
            continue;
        const TKtvString<char> strId = dbread::String(dbread::Find(*spRecord, "id"));
        if (strId.empty())
            continue;
        // The whole record is handed to the object whose id it names. Ids not found under this
        // root are passed over, so one theme list can name objects that a layout doesn't have.
        if (std::shared_ptr<libzarn::IDisplayObject> spObject = Objects::Find(m_pObjects->spRoot.get(), strId))
            spObject->SetPropertiesAsVariant(*spRecord);
    }
}

// Handles messages sent by display objects. It uses m_pObjects without a test, so it may only be
// called after OnMessage has checked that pointer.
int CZentrixLaunchPromoViewPages::OnObjectMessage(libzarn::IDisplayObject* pSender, int nMessageId)
{
    if (nMessageId == libzarn::ZRM_STAGE_TIMER && pSender == m_pObjects->spTimeBased.get()) {
        if (m_pItem && m_pItem->IsTimeBased()) {
            CKtvStageLock lock(m_pStage);
            // A timer tick asks for an update that isn't forced. The tick is passed on even when
            // it was used here.
            UpdateViewDataForTimeBasedJP(false);
        }
        return MESSAGE_PASSED_ON;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END && nMessageId != libzarn::ZRM_MOUSE_OVER &&
        nMessageId != libzarn::ZRM_MOUSE_LEAVE)
        return MESSAGE_PASSED_ON;
    for (size_t n = 0; n < m_pObjects->vecRows.size(); ++n) {
        const SItemObjects& row = m_pObjects->vecRows[n];
        if (!row.spTouch || row.spTouch.get() != pSender)
            continue;
        if (nMessageId == libzarn::ZRM_LCLICK_END) {
            // Row n of the layout belongs to entry n of m_vecRowGameIds. A layout can have more
            // rows than the list has games, and a click on such a surplus row is passed on.
            if (n >= m_vecRowGameIds.size())
                return MESSAGE_PASSED_ON;
            // A completed row stands for no game: the selector is not opened on nothing.
            if (m_vecRowGameIds[n] <= 0)
                return MESSAGE_CONSUMED;
            CKtvVariant payload;
            payload.AddToMap("selectGameId", static_cast<int64_t>(m_vecRowGameIds[n]));
            // The same payload goes out twice: to the page's stage as a table event, and through
            // the broadcast as the request to select the game.
            if (m_pStage)
                m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_TABLE_EVENT, payload);
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, payload);
        } else {
            CKtvStageLock lock(m_pStage);
            row.spTouch->SetColor(nMessageId == libzarn::ZRM_MOUSE_OVER ? m_hoverBack : m_normalBack);
        }
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

int CZentrixLaunchPromoViewPages::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    // A hidden page ignores updates altogether. Nothing is lost by that, since Show fills in the
    // data and the theme afresh.
    if (!m_bVisible || !m_pObjects)
        return MESSAGE_PASSED_ON;
    // A sender means a message from a display object; the framework messages handled below come
    // without one.
    if (pSender)
        return OnObjectMessage(pSender, nMessageId);
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED:
        // A promotion that has ended closes the page, and Show takes the stage lock itself. In any
        // other case, also without m_pItem, control falls through to the refresh.
        if (m_pItem && !m_pItem->IsPromotionProviderItemActive(nullptr)) {
            Show(false);
            break;
        }
        [[fallthrough]];
    case libzarn::ZRM_LANGUAGE_CHANGED:
    case ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED:
    case ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
        break;
    }
    case IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED:
    case IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED: {
        CKtvStageLock lock(m_pStage);
        // The message doesn't say which orientation is in use, so the device is asked for it.
        UpdateUIByTheAppTheme(Objects::DeviceOrientation());
        break;
    }
    default:
        break;
    }
    // Framework messages are passed on even when handled, so that other receivers get them too.
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
