/*
 * Fills a table's button bar from a configuration map: each slot has a list of button types in
 * order of priority, and the first one that is defined, allowed and not yet placed gets the slot.
 * Create reads the configuration and ends in Show, which finds the display objects, applies the
 * seat layout and arranges the buttons. From then on OnMessage posts a slot's message on a click,
 * swaps textures on state messages and rearranges or moves the bar on others. Placeholders,
 * arranged entries, buttons and images are matched by slot index, so the code keeps these lists in
 * step.
 */
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using HUD = IKtvPokerTableHUDService;
constexpr const char* kExtraButtonKey = "tableSideBarExtraButton";

// Gives null without a database, so callers test the table before they use it.
template <typename TTable>
TTable* AppTable()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDatabase ? QueryAppDBTable<TTable>(*spDatabase) : nullptr;
}

// A definition given once, or once per orientation (index orientation - 1).
const CKtvVariant* PerOrientation(const CKtvVariant* pValue, int nOrientation)
{
    // In a list, orientation 2 takes entry 1, and orientation 0, used when there is no device,
    // finds nothing. A single definition serves any orientation, 0 included.
    if (dbread::IsVector(pValue))
        return nOrientation >= 1 ? dbread::At(*pValue, static_cast<size_t>(nOrientation - 1)) : nullptr;
    return pValue;
}

bool ListHolds(const CKtvVariant* pList, int nId)
{
    // The default of -1 keeps an entry that holds no number from being taken for message id 0.
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i)
        if (dbread::Int(dbread::At(*pList, i), -1) == nId)
            return true;
    return false;
}

void AddIds(const CKtvVariant* pList, std::set<int32_t>& setIds)
{
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i)
        setIds.insert(dbread::Int(dbread::At(*pList, i)));
}

} // namespace

CKtvPokerTableButtonsSideBar::CKtvPokerTableButtonsSideBar(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    void* pService = nullptr;
    // The service is optional: without it the HUD button is not offered and never starts
    // highlighted.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(HUD::IID, &pService))
        m_pHUDService = static_cast<HUD*>(pService);
}

CKtvPokerTableButtonsSideBar::~CKtvPokerTableButtonsSideBar() = default;

int CKtvPokerTableButtonsSideBar::CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 0;
}

// The function runs even without a stage, so state changes made in it are not lost. It must not
// replace m_pStage, because the unlock goes to whatever stage is stored when it returns.
void CKtvPokerTableButtonsSideBar::Locked(const std::function<void()>& fn)
{
    if (m_pStage)
        m_pStage->Lock();
    fn();
    if (m_pStage)
        m_pStage->Unlock();
}

// All checks come before the first member is written, so a failed call leaves the object as it
// was. The container's tag selects the configuration: its "configurationId" names the parameter to
// read from the definitions.
bool CKtvPokerTableButtonsSideBar::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !m_pTable || !spContainer->GetStage() || !pDefinitions || pDefinitions->GetParameters().empty() ||
        !pszId || !*pszId)
        return false;
    const CKtvVariant* pConfigId = dbread::Find(spContainer->GetTag(), "configurationId");
    CKtvVariant configuration;
    if (!pConfigId || !pDefinitions->GetParameter(dbread::String(pConfigId), configuration))
        return false;
    const CKtvVariant* pPlaceholders = dbread::Find(configuration, "placeholdersButtonsAndPriority");
    if (!pPlaceholders || !dbread::IsMap(dbread::Find(configuration, "buttons")))
        return false;
    m_strContainerId = pszId;
    m_varConfiguration.CopyFrom(configuration);
    // Both pointers are taken again from the member copy, because the ones found before point into
    // the local configuration, which is gone after this call. m_pButtons is used for as long as
    // the bar lives, so m_varConfiguration must not be replaced without renewing it.
    m_pButtons = dbread::Find(m_varConfiguration, "buttons");
    pPlaceholders = dbread::Find(m_varConfiguration, "placeholdersButtonsAndPriority");
    m_vecPlaceholders.clear();
    for (size_t i = 0; i < dbread::VectorSize(pPlaceholders); ++i) {
        const CKtvVariant* pList = dbread::At(*pPlaceholders, i);
        std::vector<int32_t> vecTypes;
        for (size_t j = 0; j < dbread::VectorSize(pList); ++j) {
            const int32_t nType = dbread::Int(dbread::At(*pList, j));
            if (nType >= BUTTON_TYPE_EXTRA && nType <= BUTTON_TYPE_HUD)
                vecTypes.push_back(nType);
        }
        // A slot is added even if its list ended up empty; leaving it out would shift the lists of
        // all later slots to the wrong buttons.
        m_vecPlaceholders.push_back(std::move(vecTypes));
    }
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    m_nTableType = pState ? pState->GetTableType() : -1;
    if (IKtvCommonDBUserSettingsTable* pUser = AppTable<IKtvCommonDBUserSettingsTable>()) {
        CKtvVariant value;
        if (pUser->GetValue(kExtraButtonKey, value))
            m_nExtraButtonIndex = dbread::Int(&value);
    }
    IKtvPokerDBLeaderboardsTable* pLeaderboards = AppTable<IKtvPokerDBLeaderboardsTable>();
    // Read once at creation, like the table type; later rearrangements reuse both values.
    m_bLeaderboardsActive = pLeaderboards && pLeaderboards->HasActiveLeaderboards(m_nTableType);
    m_nSeatsConfiguration = m_pTable->GetUsedSeatsCountConfiguration();
    m_pStage = spContainer->GetStage();
    // Comes last because Show arranges the buttons at once and needs the stage, the placeholders,
    // the table type, the extra index and the seat count set above.
    Show(true);
    return true;
}

// The orientation matters only at the first successful lookup for a stage, where it selects the
// container pattern; afterwards the cached set is reused. While the root is not found, each call
// tries again.
void CKtvPokerTableButtonsSideBar::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    if (!upSet->spRoot) {
        upSet->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        if (upSet->spRoot) {
            const CKtvVariant* pPattern =
                PerOrientation(dbread::Find(m_varConfiguration, "buttonsContainerPattern"), nOrientation);
            // Without a pattern the root holds the buttons itself.
            upSet->spButtonsContainer =
                pPattern ? libzarn::CDisplayObject::GetChildByIndexPattern(upSet->spRoot.get(), dbread::String(pPattern))
                         : upSet->spRoot;
        }
        if (upSet->spButtonsContainer) {
            for (int i = 0; i < upSet->spButtonsContainer->GetChildrenCount(); ++i) {
                ObjectPtr spButton = upSet->spButtonsContainer->GetChildAt(i);
                const CKtvVariant* pImage = spButton ? dbread::Find(spButton->GetTag(), "buttonImagePattern") : nullptr;
                // Each child adds one entry to both vectors, even when it is null, so one index
                // serves for button and image. A button without "buttonImagePattern" is its own
                // image. The image is picked first because the next step moves spButton away.
                upSet->vecImages.push_back(
                    pImage ? libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), dbread::String(pImage))
                           : spButton);
                upSet->vecButtons.push_back(std::move(spButton));
            }
        }
    }
    m_pSet = upSet.get();
}

void CKtvPokerTableButtonsSideBar::UpdateBySeatsConfiguration(int nOrientation)
{
    if (!m_pSet || !m_pSet->spRoot)
        return;
    // Six seats read the key "seatsConfiguration6". If the configuration has no such map, the root
    // keeps the properties it has.
    const std::string strKey = KtvFormatString("seatsConfiguration%d", m_nSeatsConfiguration);
    const CKtvVariant* pProps = PerOrientation(dbread::Find(m_varConfiguration, strKey.c_str()), nOrientation);
    if (dbread::IsMap(pProps))
        m_pSet->spRoot->SetPropertiesAsVariant(*pProps);
}

const CKtvVariant* CKtvPokerTableButtonsSideBar::GetButtonDefinition(int32_t nType) const
{
    if (!m_pButtons)
        return nullptr;
    const CKtvVariant* pEntry = dbread::Find(*m_pButtons, std::to_string(nType).c_str());
    // For most types the entry is the definition itself. For the extra button it is a list from
    // which the user's setting picks, so index 2 means its third definition and a negative index
    // means no extra button.
    if (nType != BUTTON_TYPE_EXTRA)
        return pEntry;
    if (m_nExtraButtonIndex < 0 || !pEntry)
        return nullptr;
    return dbread::At(*pEntry, static_cast<size_t>(m_nExtraButtonIndex));
}

// The result is true when the button may be shown, not when it is filtered out. Types without a
// case, BUTTON_TYPE_NONE among them, are refused.
bool CKtvPokerTableButtonsSideBar::IsDefButtonFiltered(int32_t nType, const CKtvVariant* pFilter) const
{
    const bool bReplayer = m_pTable && m_pTable->IsReplayerTable();
    const CKtvVariant empty;
    const CKtvVariant& filter = pFilter ? *pFilter : empty;
    switch (nType) {
    case BUTTON_TYPE_EXTRA: {
        bool bAllowed = !bReplayer || dbread::Bool(dbread::Find(filter, "showOnReplayer"));
        // The leaderboard filter replaces the replayer result instead of adding to it: with the
        // filter set, only an active leaderboard counts.
        if (dbread::Bool(dbread::Find(filter, "leaderboard")))
            bAllowed = m_bLeaderboardsActive;
        return bAllowed;
    }
    case BUTTON_TYPE_TOURNAMENT_INFO:
        return !bReplayer && (m_nTableType == POKER_TABLE_TYPE_MTT || m_nTableType == POKER_TABLE_TYPE_SNG);
    case BUTTON_TYPE_HUD:
        return !bReplayer && m_pTable && !m_pTable->IsSpectatingTable() && m_pHUDService &&
               m_pHUDService->IsShowHUDIconOnTable();
    case BUTTON_TYPE_BINGO:
        return !bReplayer && IsBingoButtonAllowed();
    default:
        return false;
    }
}

bool CKtvPokerTableButtonsSideBar::IsBingoButtonAllowed() const
{
    // The item is found again at each use: the promotions service owns it.
    void* pService = nullptr;
    void* pItem = nullptr;
    if (!m_pTable || !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService) ||
        !static_cast<IPromotionsHelperService*>(pService)->QueryProviderItem(IBingoPromotionProviderItem::IID, true, &pItem) ||
        !pItem)
        return false;
    auto* pBingo = static_cast<IBingoPromotionProviderItem*>(pItem);
    // Evaluated from left to right, so the tier is asked for only once the table is known to be
    // eligible.
    return !pBingo->IsPromotionNeedsDynamicActivationByUser(Str(), false) &&
           pBingo->IsPromotionProviderItemActivedDynamically() && pBingo->IsPokerTableEligible(m_pTable) &&
           !pBingo->IsDailyCapReached(pBingo->GetTierForPokerTable(m_pTable));
}

bool CKtvPokerTableButtonsSideBar::GetInitialHighlightState(int32_t nType) const
{
    // Only the HUD button can start highlighted, as its state can be asked from the service; other
    // types start in the normal look and change when a state message arrives.
    return nType == BUTTON_TYPE_HUD && m_pHUDService && m_pHUDService->GetHUDUIMode() != HUD::HUD_UI_MODE_OFF;
}

void CKtvPokerTableButtonsSideBar::SetButtonTexture(libzarn::IDisplayObject* pImage, int32_t nType, bool bHighlighted,
                                                    const CKtvVariant* pDefinition) const
{
    if (nType == BUTTON_TYPE_NONE || !pImage)
        return;
    // Callers that already hold the definition pass it in; ApplyTexturesAndVisibility passes null
    // and has it looked up here.
    if (!pDefinition)
        pDefinition = GetButtonDefinition(nType);
    if (!pDefinition)
        return;
    const CKtvVariant* pProps =
        PerOrientation(dbread::Find(*pDefinition, bHighlighted ? "textureHighlightProps" : "textureNormalProps"),
                       CurrentOrientation());
    if (dbread::IsMap(pProps))
        pImage->SetPropertiesAsVariant(*pProps);
}

void CKtvPokerTableButtonsSideBar::ReadMessages(int32_t nType, const CKtvVariant& definition,
                                                __SArrangedButtonData__& data) const
{
    // A message is given either as a bare id or as a map with id, payload and route. The bare form
    // leaves payload and route flags at their defaults, and Post then uses the table's stage.
    const auto read = [](const CKtvVariant* pMsg, int32_t& nId, CKtvVariant& payload, bool& bBroadcast,
                         bool& bRootWindow) {
        if (dbread::IsMap(pMsg)) {
            nId = dbread::Int(dbread::Find(*pMsg, "msg"));
            if (const CKtvVariant* pParam = dbread::Find(*pMsg, "msgParam"))
                payload.CopyFrom(*pParam);
            bBroadcast = dbread::Bool(dbread::Find(*pMsg, "broadcast"));
            bRootWindow = dbread::Bool(dbread::Find(*pMsg, "rootwnd"));
        } else {
            nId = dbread::Int(pMsg);
        }
    };
    // A message in the definition wins over the one built in for the type. The selected message
    // below follows the same rule and is used while the button is highlighted.
    if (const CKtvVariant* pTouch = dbread::Find(definition, "touchMsg")) {
        read(pTouch, data.nTouchMsg, data.varTouchPayload, data.bTouchBroadcast, data.bTouchRootWindow);
    } else if (nType == BUTTON_TYPE_HUD) {
        data.nTouchMsg = HUD::ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST;
        data.bTouchRootWindow = true;
    } else if (nType == BUTTON_TYPE_BINGO) {
        data.nTouchMsg = ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW;
    } else if (nType == BUTTON_TYPE_TOURNAMENT_INFO) {
        data.nTouchMsg = ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW;
    }
    if (const CKtvVariant* pSelected = dbread::Find(definition, "touchMsgSelected")) {
        read(pSelected, data.nSelectedMsg, data.varSelectedPayload, data.bSelectedBroadcast, data.bSelectedRootWindow);
    } else if (nType == BUTTON_TYPE_HUD) {
        data.nSelectedMsg = HUD::ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST;
        data.varSelectedPayload = CKtvVariant(0);
        data.bSelectedRootWindow = true;
    } else if (nType == BUTTON_TYPE_BINGO) {
        data.nSelectedMsg = ZRM_KTVPOKERLIB_TABLE_BINGO_POPUP_HIDE;
    } else {
        data.nSelectedMsg = data.nTouchMsg;
    }
}

// Suppose slots 0 and 1 both list BINGO, then HUD. If both are allowed, slot 0 takes BINGO and
// slot 1 skips it as placed and takes HUD. If BINGO is refused, slot 0 takes HUD and slot 1 stays
// empty. Slots must therefore be arranged in ascending order.
bool CKtvPokerTableButtonsSideBar::ArrangeButton(size_t nIndex)
{
    // The layout may have more buttons than the configuration has lists; the surplus ones stay
    // empty.
    if (nIndex >= m_vecPlaceholders.size())
        return false;
    for (const int32_t nType : m_vecPlaceholders[nIndex]) {
        const CKtvVariant* pDefinition = GetButtonDefinition(nType);
        if (!dbread::IsMap(pDefinition) || !IsDefButtonFiltered(nType, dbread::Find(*pDefinition, "filter")))
            continue;
        const bool bPlaced = std::any_of(m_vecArranged.begin(), m_vecArranged.end(),
                                         [nType](const auto& arranged) { return arranged.first == nType; });
        if (bPlaced)
            continue;
        __SArrangedButtonData__ data;
        data.bHighlighted = GetInitialHighlightState(nType);
        data.nExtraIndex = nType == BUTTON_TYPE_EXTRA ? m_nExtraButtonIndex : 0;
        ReadMessages(nType, *pDefinition, data);
        SetButtonTexture(m_pSet->vecImages[nIndex].get(), nType, data.bHighlighted, pDefinition);
        const CKtvVariant* pNormal = dbread::Find(*pDefinition, "setNormalStateMessages");
        const CKtvVariant* pHighlight = dbread::Find(*pDefinition, "setHighlightStateMessages");
        // Gathers the ids that can change a look, so HandleLookChange can dismiss an unrelated
        // message with one lookup.
        AddIds(pNormal, m_setStateMessages);
        AddIds(pHighlight, m_setStateMessages);
        // If either list is missing, the HUD button follows the service's own mode message.
        if (nType == BUTTON_TYPE_HUD && (!pNormal || !pHighlight))
            m_setStateMessages.insert(HUD::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED);
        m_vecArranged.emplace_back(nType, std::move(data));
        return true;
    }
    return false;
}

void CKtvPokerTableButtonsSideBar::SetupButtons()
{
    if (!m_pButtons || !dbread::IsMap(m_pButtons) || !m_pSet || m_pSet->vecButtons.empty())
        return;
    // Must be emptied first: ArrangeButton refuses types it finds in m_vecArranged, so entries
    // from the last run would block their own buttons.
    m_vecArranged.clear();
    m_setStateMessages.clear();
    for (size_t i = 0; i < m_pSet->vecButtons.size(); ++i) {
        const bool bShown = ArrangeButton(i);
        // An empty slot still gets an entry, so that the index in m_vecArranged remains the index
        // of the button.
        if (!bShown)
            m_vecArranged.emplace_back(BUTTON_TYPE_NONE, __SArrangedButtonData__());
        if (m_pSet->vecButtons[i])
            m_pSet->vecButtons[i]->SetVisible(bShown);
    }
}

std::vector<int32_t> CKtvPokerTableButtonsSideBar::GetArrangedTypes() const
{
    std::vector<int32_t> vecTypes;
    for (const auto& arranged : m_vecArranged)
        vecTypes.push_back(arranged.first);
    return vecTypes;
}

bool CKtvPokerTableButtonsSideBar::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage)
        return false;
    Locked([&] {
        // Messages are ignored while the bar is hidden, so showing it arranges the buttons afresh
        // and asks the filters again.
        if (bShow) {
            const int nOrientation = CurrentOrientation();
            AssignObjects(m_pStage, nOrientation);
            UpdateBySeatsConfiguration(nOrientation);
            SetupButtons();
        }
        m_bShown = bShow;
        if (m_pSet && m_pSet->spRoot)
            m_pSet->spRoot->SetVisible(bShow);
    });
    return true;
}

void CKtvPokerTableButtonsSideBar::Post(int32_t nId, const CKtvVariant& payload, bool bBroadcast,
                                        bool bRootWindow) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Broadcast goes before root window when both flags are set. Without a CBoss instance either
    // kind falls back to the table's stage.
    if (bBroadcast && pBoss)
        pBoss->BroadcastFrameworkMessage(nId, payload);
    else if (bRootWindow && pBoss)
        pBoss->PostMessageRootWindow(nullptr, nId, payload);
    else if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

bool CKtvPokerTableButtonsSideBar::HandleClick(libzarn::IDisplayObject* pTarget)
{
    // The second bound matters when SetupButtons returned early and m_vecArranged is shorter than
    // the button list.
    for (size_t i = 0; i < m_pSet->vecButtons.size() && i < m_vecArranged.size(); ++i) {
        if (m_pSet->vecButtons[i].get() != pTarget)
            continue;
        const __SArrangedButtonData__& data = m_vecArranged[i].second;
        // A button with nothing to post still counts as hit, so OnMessage consumes the click.
        if (data.nTouchMsg < 1)
            return true;
        // A highlighted button without a selected message posts its touch message instead.
        if (data.bHighlighted && data.nSelectedMsg > 0)
            Post(data.nSelectedMsg, data.varSelectedPayload, data.bSelectedBroadcast, data.bSelectedRootWindow);
        else
            Post(data.nTouchMsg, data.varTouchPayload, data.bTouchBroadcast, data.bTouchRootWindow);
        return true;
    }
    return false;
}

void CKtvPokerTableButtonsSideBar::HandleLookChange(int nId)
{
    if (!m_setStateMessages.count(nId))
        return;
    for (size_t i = 0; i < m_vecArranged.size(); ++i) {
        auto& [nType, data] = m_vecArranged[i];
        if (nType <= BUTTON_TYPE_NONE)
            continue;
        const CKtvVariant* pDefinition = GetButtonDefinition(nType);
        const CKtvVariant* pNormal = pDefinition ? dbread::Find(*pDefinition, "setNormalStateMessages") : nullptr;
        const CKtvVariant* pHighlight = pDefinition ? dbread::Find(*pDefinition, "setHighlightStateMessages") : nullptr;
        bool bHighlighted = false;
        // The normal list is checked first, so an id found in both lists gives the normal look.
        if (ListHolds(pNormal, nId)) {
            bHighlighted = false;
        } else if (ListHolds(pHighlight, nId)) {
            bHighlighted = true;
        } else if (nId == HUD::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED && nType == BUTTON_TYPE_HUD) {
            bHighlighted = GetInitialHighlightState(nType);
        } else {
            continue;
        }
        // Stored as well as drawn, because the next click picks its message by this flag and an
        // orientation change restores the texture from it.
        data.bHighlighted = bHighlighted;
        if (i < m_pSet->vecImages.size())
            Locked([&, nButtonType = nType] {
                // nType is a structured binding, which lambdas could not capture before C++20,
                // hence the copy under another name.
                SetButtonTexture(m_pSet->vecImages[i].get(), nButtonType, bHighlighted, pDefinition);
            });
        // One message changes one button at most: the first slot that reacts to it ends the
        // search.
        return;
    }
}

int CKtvPokerTableButtonsSideBar::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    // Also ensures a display set for HandleClick and HandleLookChange, which use m_pSet without a
    // check of their own.
    if (!m_bShown || !m_pSet)
        return -1;
    // Only a click on one of the bar's buttons is answered with 0; the other paths return -1, even
    // when they acted on the message.
    if (pTarget && nId == libzarn::ZRM_LCLICK_END && HandleClick(pTarget))
        return 0;
    HandleLookChange(nId);
    switch (nId) {
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        if (const CKtvVariant* pIndex = dbread::Find(payload, kExtraButtonKey); !pTarget && pIndex) {
            const int32_t nIndex = dbread::Int(pIndex);
            if (nIndex != m_nExtraButtonIndex)
                Locked([&] {
                    // Stored before the rearrangement, since GetButtonDefinition picks the extra
                    // button's definition by this index.
                    m_nExtraButtonIndex = nIndex;
                    SetupButtons();
                });
        }
        break;
    case CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED:
    case HUD::ZRM_KTVPOKERLIB_HUD_AVAILABILITY_CHANGED:
        // Availability can free or fill a slot and so shift the choice in later ones, which is why
        // the whole bar is arranged again rather than one button.
        if (!pTarget)
            Locked([&] { SetupButtons(); });
        break;
    case ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED:
        // The current count is the default, so a payload without a number changes nothing. Going
        // from 6 to 9 seats applies "seatsConfiguration9" and leaves the buttons as they are.
        if (const int32_t nSeats = dbread::Int(&payload, m_nSeatsConfiguration); nSeats != m_nSeatsConfiguration)
            Locked([&] {
                m_nSeatsConfiguration = nSeats;
                UpdateBySeatsConfiguration(CurrentOrientation());
            });
        break;
    default:
        break;
    }
    return -1;
}

// Carries the existing arrangement over to the current set without asking the filters again, so
// messages and highlights survive a change of stage.
void CKtvPokerTableButtonsSideBar::ApplyTexturesAndVisibility()
{
    for (size_t i = 0; i < m_pSet->vecButtons.size(); ++i) {
        // The new stage may have more buttons than were arranged; those count as empty and are
        // hidden.
        const int32_t nType = i < m_vecArranged.size() ? m_vecArranged[i].first : BUTTON_TYPE_NONE;
        if (nType > BUTTON_TYPE_NONE)
            SetButtonTexture(m_pSet->vecImages[i].get(), nType, m_vecArranged[i].second.bHighlighted, nullptr);
        if (m_pSet->vecButtons[i])
            m_pSet->vecButtons[i]->SetVisible(nType > BUTTON_TYPE_NONE);
    }
}

void CKtvPokerTableButtonsSideBar::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    m_pStage = pStage;
    // A hidden bar needs only the new stage stored, because Show(true) looks up its objects and
    // arranges them later.
    if (!pStage || !m_bShown)
        return;
    // Has to come first: it switches m_pSet to the new stage, and the next two calls write through
    // that pointer.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateBySeatsConfiguration(static_cast<int>(eOrientation));
    ApplyTexturesAndVisibility();
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
