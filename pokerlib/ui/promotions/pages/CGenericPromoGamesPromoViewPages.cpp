// The promotion-game page's definitions, showing, orientation switch, messages, banner and play requests.

#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"

#include <charconv>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Any value that is not of type STRING, including a missing key or a number, gives the default. An
// empty string is still a STRING, so it replaces the default.
TKtvString<char> StringOr(const CKtvVariant* pValue, const TKtvString<char>& strDefault)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : strDefault;
}

} // namespace

CGenericPromoGamesPromoViewPages::CGenericPromoGamesPromoViewPages()
{
    void* pManager = nullptr;
    // The query must both succeed and deliver a non-null pointer. Just that yes or no is kept for
    // HasPromotionGamesManager; the pointer itself is dropped.
    m_bHasGamesManager =
        CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerPromotionGamesManager::IID, &pManager) &&
        pManager;
}

CGenericPromoGamesPromoViewPages::~CGenericPromoGamesPromoViewPages() = default;

libzarn::ITextField* CGenericPromoGamesPromoViewPages::TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    // The interface id decides which type the untyped result may be cast to, so the two have to
    // stay matched. A null object gives a null text field, which SetTextAndColor and SetColor
    // treat as nothing to do.
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

void CGenericPromoGamesPromoViewPages::SetTextAndColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                                                       const TKtvString<char>& strText, uint32_t uColor)
{
    if (libzarn::ITextField* pText = TextOf(spObject)) {
        pText->SetText(strText);
        pText->SetFontColor(libzarn::SColor(uColor));
    }
}

void CGenericPromoGamesPromoViewPages::SetColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject, uint32_t uColor)
{
    if (libzarn::ITextField* pText = TextOf(spObject))
        pText->SetFontColor(libzarn::SColor(uColor));
}

void CGenericPromoGamesPromoViewPages::SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

TKtvString<char> CGenericPromoGamesPromoViewPages::Fraction(int64_t nValue, int64_t nLimit)
{
    // The longest int64_t, the minimum with its sign, takes 20 characters, so two numbers and the
    // slash need at most 41 of the 48.
    char szText[48];
    char* pEnd = std::to_chars(szText, szText + 20, nValue).ptr;
    *pEnd++ = '/';
    // The second number is written right behind the slash: 3 and 10 become "3/10" and pEnd ends 4
    // characters after szText.
    pEnd = std::to_chars(pEnd, szText + sizeof(szText), nLimit).ptr;
    // to_chars writes no terminating zero, so the length has to be passed along.
    return TKtvString<char>(szText, static_cast<size_t>(pEnd - szText));
}

TKtvString<char> CGenericPromoGamesPromoViewPages::FormatEndDate(uint64_t ullUnixSeconds)
{
    // A value above INT64_MAX would turn negative in the signed conversion and show a date before
    // 1970, so it is capped first.
    const int64_t nSeconds = ullUnixSeconds > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                                                : static_cast<int64_t>(ullUnixSeconds);
    return CDateTimeUtil::FormatTimestamp(nSeconds, "%Y-%m-%d  %H:%M", true, true, false);
}

int CGenericPromoGamesPromoViewPages::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the landscape value is used, so callers get a usable orientation in either
    // case.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

bool CGenericPromoGamesPromoViewPages::Create(IPromotionProviderItem* pItem,
                                              const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                                              CKtvObject* pDefinitions)
{
    // A non-null m_pStage marks a page already created, so a second Create is refused and leaves
    // the first setup untouched.
    if (!pDefinitions || !pItem || !pagesContainer || m_pStage || !pagesContainer->GetStage())
        return false;
    const char* pszContainerId = pagesContainer->GetID();
    if (!pszContainerId || !*pszContainerId)
        return false;
    m_pItem = pItem;
    // Cleared first so that an id from an earlier, failed attempt cannot remain if the item writes
    // none.
    m_strItemId.clear();
    pItem->GetPromotionProviderItemId(m_strItemId);
    m_pDefinitions = pDefinitions;
    // The prefix selects the three definitions by name: with the default one, the first is
    // "defGenericPromoGamesPromoViewPageConfiguration". An item can name its own prefix in its
    // "view" block and so bring a different layout.
    TKtvString<char> strPrefix = DEFAULT_CONTAINER_DEF_PREFIX;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    if (dbread::IsMap(pView))
        strPrefix = StringOr(dbread::Find(*pView, "containerDefPrefix"), strPrefix);
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(strPrefix + "Configuration", configuration) ||
        configuration.GetType() != CKtvVariant::Type::MAP)
        return false;
    CKtvVariant landscape;
    CKtvVariant portrait;
    const bool bDesktop = libzarn::CDevice::GetInstance() &&
                          libzarn::CDevice::GetInstance()->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    // Landscape is required everywhere, portrait just on devices that are not desktops. Portrait
    // is requested before bDesktop is tested, so a desktop still gets it when it is defined.
    if (!pDefinitions->GetParameter(strPrefix + "Landscape", landscape) ||
        (!pDefinitions->GetParameter(strPrefix + "Portrait", portrait) && !bDesktop))
        return false;
    // Slot 0 is portrait and slot 1 landscape. Both are stored only after every definition check
    // has passed.
    m_layouts[0] = portrait;
    m_layouts[1] = landscape;
    m_configuration = configuration;
    ReadViewBlock();
    // Reads from m_configuration, so it must come after the assignment above.
    ReadConfiguration();
    m_strContainerId = pszContainerId;
    // Set last because it doubles as the mark of a finished Create: after a failed attempt it is
    // not set here, and Show refuses to run without a stage.
    m_pStage = pagesContainer->GetStage();
    return true;
}

// Most settings pass their current member value as the default, so a key missing from the block
// changes nothing. Without a "view" map every member keeps its initial value.
void CGenericPromoGamesPromoViewPages::ReadViewBlock()
{
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    if (!dbread::IsMap(pView))
        return;
    const CKtvVariant& view = *pView;
    m_bThemed = dbread::Bool(dbread::Find(view, "themed"), m_bThemed);
    if (const CKtvVariant* pColors = dbread::Find(view, "tierIconsColors"); dbread::IsVector(pColors)) {
        // A list given by the item replaces the earlier one instead of extending it; without a
        // vector under this key the old list stays.
        m_vecTierIconsColors.clear();
        for (const std::shared_ptr<CKtvVariant>& spColor : pColors->AsVector())
            m_vecTierIconsColors.push_back(dbread::UInt(spColor.get()));
    }
    if (const CKtvVariant* pTextures = dbread::Find(view, "tierIconsTexturesNames"); dbread::IsVector(pTextures)) {
        m_vecTierIconsTextures.clear();
        // An entry that is not a string is stored as an empty one instead of being skipped, so the
        // later entries keep their positions.
        for (const std::shared_ptr<CKtvVariant>& spName : pTextures->AsVector())
            m_vecTierIconsTextures.push_back(StringOr(spName.get(), {}));
    }
    m_strTierIcon = StringOr(dbread::Find(view, "tierIcon"), m_strTierIcon);
    m_strPrefixLangId = StringOr(dbread::Find(view, "prefixLangId"), m_strPrefixLangId);
    if (const CKtvVariant* pOrder = dbread::Find(view, "tierGameTypeRowOrder"); dbread::IsVector(pOrder)) {
        m_vecGameTypeRowOrder.clear();
        for (const std::shared_ptr<CKtvVariant>& spEntry : pOrder->AsVector()) {
            // Null and NONE entries are skipped, so the resulting list can be shorter than the
            // configured one.
            if (!spEntry || spEntry->GetType() == CKtvVariant::Type::NONE)
                continue;
            // An entry is either a pair or a bare number: [2, 1] is stored as (2, 1), while 3 is
            // stored as (3, 0). The order of the entries is kept and duplicates are not removed.
            if (dbread::VectorSize(spEntry.get()) == 2)
                m_vecGameTypeRowOrder.emplace_back(dbread::Int(dbread::At(*spEntry, 0)),
                                                   dbread::Int(dbread::At(*spEntry, 1)));
            else
                m_vecGameTypeRowOrder.emplace_back(dbread::Int(spEntry.get()), 0);
        }
    }
    m_bMissionBased = dbread::Bool(dbread::Find(view, "missionBased"), m_bMissionBased);
    m_strDailyProgressLangId = StringOr(dbread::Find(view, "dailyProgressLangId"), m_strDailyProgressLangId);
    m_bShowInactivePhaseMessage = dbread::Bool(dbread::Find(view, "showInactivePhaseMessage"), m_bShowInactivePhaseMessage);
    // Unlike the settings above, a missing key falls back to the constant, not to the member's
    // current value.
    m_strInactivePhaseLangId = StringOr(dbread::Find(view, "inactivePhaseMessageLangId"), DEFAULT_INACTIVE_PHASE_LANG_ID);
}

void CGenericPromoGamesPromoViewPages::ReadConfiguration()
{
    // The "colors" map is optional, and so is each colour in it; whatever is missing keeps the
    // value set in the class.
    if (const CKtvVariant* pColors = dbread::Find(m_configuration, "colors"); dbread::IsMap(pColors)) {
        m_uColorDailyProgressActive = dbread::UInt(dbread::Find(*pColors, "dailyProgressActive"), m_uColorDailyProgressActive);
        m_uColorDailyProgressCompleted =
            dbread::UInt(dbread::Find(*pColors, "dailyProgressCompleted"), m_uColorDailyProgressCompleted);
        m_uColorProgressItemActive = dbread::UInt(dbread::Find(*pColors, "progressItemActive"), m_uColorProgressItemActive);
        m_uColorProgressItemInactive =
            dbread::UInt(dbread::Find(*pColors, "progressItemInactive"), m_uColorProgressItemInactive);
    }
    // These three have no built-in default: a missing key leaves them empty.
    m_strMissionStepNamePrefix = StringOr(dbread::Find(m_configuration, "langIdPrefixMissionStepName"), {});
    m_strMissionStepDescPrefix = StringOr(dbread::Find(m_configuration, "langIdPrefixMissionStepDesc"), {});
    m_strMissionProgressItemDefId = StringOr(dbread::Find(m_configuration, "defMissionProgressItem"), {});
}

// Returns true when the visibility really changed. Asking for the present state, or asking before
// Create has succeeded, returns false, as does a showing that is refused on the way.
bool CGenericPromoGamesPromoViewPages::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible || !m_pStage)
        return false;
    if (!bShow) {
        // The hook runs first, while the page still counts as visible and its objects are still on
        // display.
        PageBecomingHidden();
        if (m_pCurrentSet)
            SetVisible(m_pCurrentSet->spRoot, false);
        m_bVisible = false;
        return true;
    }
    // Each table is looked up only while its member is null, so a lookup that failed or was
    // forgotten is repeated at the next showing. A missing database or table does not stop the
    // page from showing.
    if (const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        void* pTable = nullptr;
        if (!m_spRecord && spDatabase->QueryAppDBTable(IKtvPokerDBPromoGamesContainerTable::IID, &pTable) && pTable)
            static_cast<IKtvPokerDBPromoGamesContainerTable*>(pTable)->RequestGameDataTable(m_strItemId, m_spRecord);
        // Reset so that the pointer left by the first query cannot pass for the missions table.
        pTable = nullptr;
        if (!m_pMissions && spDatabase->QueryAppDBTable(IKtvPokerDBMissionsTable::IID, &pTable) && pTable)
            m_pMissions = static_cast<IKtvPokerDBMissionsTable*>(pTable);
    }
    // Comes after the lookups so that an override can decide with m_spRecord and m_pMissions at
    // hand. A refusal leaves m_bVisible false, so Show can be tried again.
    if (!PageWillBecomeVisible())
        return false;
    AssignObjects(m_pStage, DeviceOrientation());
    if (!m_pCurrentSet)
        return false;
    // The objects are filled before the root becomes visible, so no outdated content appears.
    UpdateViewData();
    SetVisible(m_pCurrentSet->spRoot, true);
    m_bVisible = true;
    return true;
}

void CGenericPromoGamesPromoViewPages::PageBecomingHidden()
{
    // Both lists go together, so that no phase outlives the mission record it was read from.
    m_vecTierMissions.clear();
    m_vecTierPhases.clear();
}

void CGenericPromoGamesPromoViewPages::ForgetDatabaseTables()
{
    // Nulling both members makes the next showing ask the database again, since Show skips a
    // lookup whose member is set.
    m_spRecord.reset();
    m_pMissions = nullptr;
}

void CGenericPromoGamesPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true on purpose: it tells OnOrientationChanged to bring the page back on
    // the new stage.
    if (m_bVisible && m_pCurrentSet)
        SetVisible(m_pCurrentSet->spRoot, false);
}

void CGenericPromoGamesPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    // Taken over even while the page is hidden, so that a later Show builds on the new stage. A
    // null stage ends the call here and makes Show refuse.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    // Locks the new stage, so it has to follow the assignment of m_pStage.
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pCurrentSet)
        return;
    UpdateViewData();
    SetVisible(m_pCurrentSet->spRoot, true);
}

bool CGenericPromoGamesPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanners = pCustom ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (!pBanners)
        return false;
    // A themed page picks its banner by the record's theme in lower case: theme "Gold" reads the
    // key "gold". A theme without an entry returns false and leaves out untouched. While no record
    // is held, the whole banner value is returned as for a page without themes.
    if (m_bThemed && m_spRecord) {
        const CKtvVariant* pThemed = dbread::IsMap(pBanners) ? dbread::Find(*pBanners, m_spRecord->GetTheme().ToLower().c_str())
                                                           : nullptr;
        if (!pThemed)
            return false;
        out = *pThemed;
        return true;
    }
    out = *pBanners;
    return true;
}

int CGenericPromoGamesPromoViewPages::RowOfButton(libzarn::IDisplayObject* pSender) const
{
    if (!pSender || !m_pCurrentSet)
        return -1;
    // Just the button object itself matches, not its row or another object in it. The index found
    // is the tier passed on to HandlePlayButtonPress.
    for (size_t n = 0; n < m_pCurrentSet->vecRows.size(); ++n) {
        const SItemDisplayObjectsSet* pRow = m_pCurrentSet->vecRows[n].get();
        if (pRow && pRow->spButton && pRow->spButton.get() == pSender)
            return static_cast<int>(n);
    }
    return -1;
}

int CGenericPromoGamesPromoViewPages::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    // Handled before the visibility test, because a hidden page must drop its tables too.
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ForgetDatabaseTables();
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (nMessageId == libzarn::ZRM_LCLICK_END) {
        const int nRow = RowOfButton(pSender);
        if (nRow < 0)
            return MESSAGE_PASSED_ON;
        HandlePlayButtonPress(nRow);
        return MESSAGE_CONSUMED;
    }
    // What follows reacts to messages without a sender; anything else an object sends is passed
    // on.
    if (pSender)
        return MESSAGE_PASSED_ON;
    CKtvStageLock lock(m_pStage);
    switch (nMessageId) {
    case libzarn::ZRM_LANGUAGE_CHANGED:
        // The step texts depend on the language, so each row writes them again; a page without
        // missions does nothing here.
        if (m_bMissionBased)
            for (size_t n = 0; n < m_pCurrentSet->vecRows.size(); ++n)
                UpdateMissionStepsView(n);
        break;
    case ZRM_KTVPOKERLIB_MISSIONS_UPDATED:
        if (m_bMissionBased)
            UpdateMissionsDataAndView();
        break;
    case ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED:
    case ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED:
        UpdateViewData();
        break;
    default:
        break;
    }
    // Passed on even when handled, since these broadcasts may concern other receivers as well.
    return MESSAGE_PASSED_ON;
}

void CGenericPromoGamesPromoViewPages::HandlePlayButtonPress(int nTier)
{
    if (!m_pCurrentSet)
        return;
    // The tier is the row index counted from 0, so the third row sends {promoGameId: item id,
    // promoGameData: {tier: 2}}. The inner map is completed first because it is then moved into
    // the payload.
    CKtvVariant gameData;
    gameData.AddToMap("tier", nTier);
    CKtvVariant payload;
    payload.AddToMap("promoGameId", m_strItemId);
    payload.AddToMap("promoGameData", std::move(gameData));
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH, payload);
}

} // namespace ktvpokerlib
