// The draw's data: its definitions block, the selections made for the queue's game on the waiting screen, and
// the start of the show from the server's lottery details.

#include <chrono>

#include "framework/app/CDevice.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/variants/CZentrixTableLibBase.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// The names that ReadVariables looks up for level 1, landscape first and portrait after.
// SetupItemsIntroAnimationTweensLevel1 and SetupItemsWinnerAnimationTweensLevel1 build the same
// names from a prefix and an item number, so a renamed key must change in both places or the
// lookup in m_mapTweens finds nothing.
const char* const kTweenKeys[] = {
    "lottery_tweens_level1_enter_item0",          "lottery_tweens_level1_enter_item1",
    "lottery_tweens_level1_win0_item0",           "lottery_tweens_level1_win0_item1",
    "lottery_tweens_level1_win1_item0",           "lottery_tweens_level1_win1_item1",
    "lottery_portrait_tweens_level1_enter_item0", "lottery_portrait_tweens_level1_enter_item1",
    "lottery_portrait_tweens_level1_win0_item0",  "lottery_portrait_tweens_level1_win0_item1",
    "lottery_portrait_tweens_level1_win1_item0",  "lottery_portrait_tweens_level1_win1_item1",
};

// Pairs with fewer than two entries are dropped, not padded, so later pairs move up: if the second
// pair is broken, the third one times the second elimination. Anything but a list gives an empty
// result.
CZentrixLotteryPlan::Distribution ReadDistribution(const CKtvVariant* pList)
{
    CZentrixLotteryPlan::Distribution out;
    if (!dbread::IsVector(pList))
        return out;
    for (const std::shared_ptr<CKtvVariant>& spPair : pList->AsVector()) {
        if (dbread::VectorSize(spPair.get()) < 2)
            continue;
        out.emplace_back(static_cast<float>(dbread::Double(dbread::At(*spPair, 0))),
                         static_cast<float>(dbread::Double(dbread::At(*spPair, 1))));
    }
    return out;
}

// A colour definition comes in two forms. A map is kept for SelectColors, which chooses from it
// per queue, while a list is taken at once as the colours by mode number. Any other value leaves
// both outputs as they were.
void ReadColors(const CKtvVariant* pValue, std::vector<uint32_t>& vecList, CKtvVariant& map)
{
    if (dbread::IsMap(pValue)) {
        map.CopyFrom(*pValue);
    } else if (dbread::IsVector(pValue)) {
        vecList.clear();
        for (const std::shared_ptr<CKtvVariant>& spColor : pValue->AsVector())
            vecList.push_back(dbread::UInt(spColor.get()));
    }
}

// An absent key leaves the output untouched, so a caller that must not keep an older value clears
// it first, as SelectWaitingScreenData does with m_subVariantLayouts.
void CopyIfPresent(const CKtvVariant& variables, const char* pszKey, CKtvVariant& out)
{
    if (const CKtvVariant* pValue = dbread::Find(variables, pszKey))
        out.CopyFrom(*pValue);
}

// Whether every tag of the list is among the queue's tags (an absent or empty list: yes).
bool TagsMatch(const CKtvVariant* pTags, const CKtvPokerSNGQueueRecord& record)
{
    if (!dbread::IsVector(pTags))
        return true;
    std::vector<TKtvString<char>> vecTags;
    for (const std::shared_ptr<CKtvVariant>& spTag : pTags->AsVector())
        vecTags.push_back(dbread::String(spTag.get()));
    return record.HasAllTags(vecTags);
}

// The entry of the first queue tag the map holds, else its "default".
const CKtvVariant* EntryByTags(const CKtvVariant* pMap, const CKtvPokerSNGQueueRecord& record)
{
    if (!dbread::IsMap(pMap))
        return nullptr;
    // The order of the queue's tags decides, not that of the map: with tags "a" and "b" and
    // entries for "b" and "default", the entry for "b" is returned.
    for (const std::shared_ptr<CKtvVariant>& spTag : record.GetTags())
        if (const CKtvVariant* pEntry = spTag ? dbread::Find(*pMap, dbread::String(spTag.get()).c_str()) : nullptr)
            return pEntry;
    return dbread::Find(*pMap, "default");
}

int DeviceOrientation()
{
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the value is 2. The pair lookups test only for 1, so this selects entry 1
    // of a per-orientation pair.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

} // namespace

void CZentrixLottery::ReadVariables(const CKtvVariant& variables)
{
    if (!dbread::IsMap(&variables))
        return;
    ReadColors(dbread::Find(variables, "lottery_items_colors"), m_vecItemColors, m_itemColorMap);
    ReadColors(dbread::Find(variables, "winshow_highlight_colors"), m_vecWinshowColors, m_winshowColorMap);
    // Both distributions are replaced even when their key is missing, which empties them. The pick
    // times below instead pass their present value as the fallback and so keep it.
    m_distribution = ReadDistribution(dbread::Find(variables, "lottery_level0DisappearDistribution"));
    m_distributionNoLevel1 = ReadDistribution(dbread::Find(variables, "lottery_level0DisappearDistributionNoLevel1"));
    m_nLevel0PickTime = dbread::Int(dbread::Find(variables, "lottery_level0ItemPickTime"), m_nLevel0PickTime);
    m_nLevel1PickTime = dbread::Int(dbread::Find(variables, "lottery_level1ItemPickTime"), m_nLevel1PickTime);
    CKtvVariant* pConfigured = nullptr;
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    // A value found in the app config table wins over the definitions block. The result reaches
    // Parse through StartPlay, where true forces a draw with one level.
    if (spConfig && spConfig->GetValueRaw("zentrixPlayOneScreenLottery", pConfigured) && pConfigured)
        m_bPlayOneScreen = dbread::Bool(pConfigured);
    else
        m_bPlayOneScreen = dbread::Bool(dbread::Find(variables, "playOneScreenLottery"), m_bPlayOneScreen);
    m_fWinnerScale = static_cast<float>(
        dbread::Double(dbread::Find(variables, "oneScreenLotteryWinItemScaleFactor"), m_fWinnerScale));
    // The map entry is created only for a key that is present, because the level-1 setup takes a
    // found entry as a usable definition and leaves the item's own tweens alone when there is
    // none.
    for (const char* pszKey : kTweenKeys)
        if (const CKtvVariant* pTweens = dbread::Find(variables, pszKey))
            m_mapTweens[pszKey].CopyFrom(*pTweens);
    m_strOpponentNormalTexture = dbread::String(dbread::Find(variables, "waitingScreenOpponentPlayerNormalTextureId"));
    m_strOpponentActiveTexture = dbread::String(dbread::Find(variables, "waitingScreenOpponentPlayerActiveTextureId"));
    m_strWaitingScreenLayoutId =
        dbread::String(dbread::Find(variables, "defaultWaitingScreenLayoutId"), m_strWaitingScreenLayoutId);
    CopyIfPresent(variables, "gameTypeLayouts", m_gameTypeLayouts);
    CopyIfPresent(variables, "additionalVisibleObjectsLotteryLevel0", m_additionalObjectsDefs);
    CopyIfPresent(variables, "lotteryItemsLayouts", m_itemsLayouts);
    CopyIfPresent(variables, "lotteryItemPrizeTypeProperties", m_prizeTypeProperties);
    CopyIfPresent(variables, "childrenPatterns", m_childrenPatterns);
}

void CZentrixLottery::SelectColors(const CKtvPokerSNGQueueRecord& record)
{
    const CKtvVariant* pItemMap = dbread::IsMap(&m_itemColorMap) ? &m_itemColorMap : nullptr;
    const CKtvVariant* pWinshowMap = dbread::IsMap(&m_winshowColorMap) ? &m_winshowColorMap : nullptr;
    CKtvVariant* pThemed = nullptr;
    // The theme overrides each of the two maps on its own: a theme that holds only
    // "lottery_items_colors" leaves the win-show colours to the definitions block.
    if (m_pTheme && m_pTheme->GetActiveThemeCustomProperty("zentrixData", pThemed) && dbread::IsMap(pThemed)) {
        if (const CKtvVariant* p = dbread::Find(*pThemed, "lottery_items_colors"))
            pItemMap = p;
        if (const CKtvVariant* p = dbread::Find(*pThemed, "winshow_highlight_colors"))
            pWinshowMap = p;
    }
    FillZentrixLotteryColorsArray(pItemMap, &record, m_vecItemColors);
    FillZentrixLotteryColorsArray(pWinshowMap, &record, m_vecWinshowColors);
}

void CZentrixLottery::SelectWaitingScreenData(const CKtvPokerSNGQueueRecord& record)
{
    if (dbread::IsVector(&m_additionalObjectsDefs)) {
        // The old list holds the ids of the objects that level 0 made visible, so they are hidden
        // before the list is replaced; afterwards nothing here would name them.
        if (m_pSet && m_pStage && dbread::IsVector(&m_additionalObjects)) {
            CKtvStageLock stageLock(m_pStage);
            for (const std::shared_ptr<CKtvVariant>& spId : m_additionalObjects.AsVector())
                Visible(m_pStage->GetDisplayObjectPtr(dbread::String(spId.get()), m_pSet->level0Board.get()), false);
        }
        m_additionalObjects = CKtvVariant();
        for (const std::shared_ptr<CKtvVariant>& spEntry : m_additionalObjectsDefs.AsVector()) {
            // The first entry whose tags match ends the search, so a narrow entry has to stand
            // before a general one. An entry without tags matches every queue.
            if (!dbread::IsMap(spEntry.get()) || !TagsMatch(dbread::Find(*spEntry, "tags"), record))
                continue;
            CopyIfPresent(*spEntry, "objects", m_additionalObjects);
            break;
        }
    }
    // Cleared first, so that a queue without a matching entry does not show its prizes with the
    // properties of the previous queue.
    m_monetaryProperties = CKtvVariant();
    m_ticketProperties = CKtvVariant();
    if (dbread::IsMap(&m_prizeTypeProperties)) {
        if (const CKtvVariant* p = EntryByTags(dbread::Find(m_prizeTypeProperties, "monetary"), record))
            m_monetaryProperties.CopyFrom(*p);
        if (const CKtvVariant* p = EntryByTags(dbread::Find(m_prizeTypeProperties, "ticket"), record))
            m_ticketProperties.CopyFrom(*p);
    }
    m_nOrientation = DeviceOrientation();
    if (!dbread::IsVector(&m_gameTypeLayouts))
        return;
    // The first fitting entry is used and ends the method. A missing "game" or "tags" places no
    // condition on the queue. If no entry fits, the layout id and the sub-variant data stay as
    // they are.
    for (const std::shared_ptr<CKtvVariant>& spEntry : m_gameTypeLayouts.AsVector()) {
        if (!dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant* pGame = dbread::Find(*spEntry, "game");
        if (pGame && dbread::String(pGame) != record.GetGame())
            continue;
        const CKtvVariant* pTags = dbread::Find(*spEntry, "tags");
        if (pTags && !TagsMatch(pTags, record))
            continue;
        const CKtvVariant* pLayoutId = dbread::Find(*spEntry, "waitingScreenLayoutId");
        // BindSet finds the layout by this id, so the sets bound under the old id are dropped when
        // it changes. The old layout is hidden before that, while m_pSet still leads to it.
        if (pLayoutId && dbread::String(pLayoutId) != m_strWaitingScreenLayoutId) {
            m_strWaitingScreenLayoutId = dbread::String(pLayoutId);
            if (m_pSet && m_pSet->waitingScreenLayout) {
                CKtvStageLock stageLock(m_pStage);
                Visible(m_pSet->waitingScreenLayout, false);
                // The next assignment binds the new layout.
                m_pSet = nullptr;
                // The sets are owned here and m_pSet only points to one of them, which is why it
                // is reset before the sets are destroyed.
                m_mapSets.clear();
            }
        }
        m_strSubVariant = record.GetGameSubVariant();
        m_subVariantLayouts = CKtvVariant();
        CopyIfPresent(*spEntry, "subVariants", m_subVariantLayouts);
        // Reads m_strSubVariant and m_subVariantLayouts, so both are assigned before this call.
        UpdateSubVariantsLayout();
        return;
    }
}

// Returns false when the draw is not on the waiting screen or the details are refused, in both
// cases before any state change. True means the show has begun, even if it still waits for a
// background.
bool CZentrixLottery::StartPlay(const CKtvVariant& details)
{
    const SLocks locks(*this);
    if (m_nState != GAME_STATE_WAITING_SCREEN)
        return false;
    if (!m_plan.Parse(details, m_bPlayOneScreen))
        return false;
    // The multiplier table keeps the game among the last played ones.
    if (auto* pZentrixTable = dynamic_cast<CZentrixTableLibBase*>(m_pTable))
        pZentrixTable->NotifyLotteryStarted();
    FinishZoomTween();
    m_itemsLayout = CKtvVariant();
    const int32_t n = m_plan.ModeCount();
    const CKtvVariant* pLayout = nullptr;
    if (dbread::IsMap(&m_itemsLayouts)) {
        // The layouts are keyed by the number of modes as text. With five modes "5" is tried first
        // and then "7" as the general layout.
        pLayout = dbread::Find(m_itemsLayouts, std::to_string(n).c_str());
        if (!pLayout && n != 7)
            pLayout = dbread::Find(m_itemsLayouts, "7");
    }
    if (dbread::IsMap(pLayout)) {
        if (dbread::Bool(dbread::Find(*pLayout, "randomAllocation"), true)) {
            // A nonzero m_uAllocationSeed makes the shuffle repeatable; zero means that the clock
            // supplies the seed.
            uint32_t uSeed = m_uAllocationSeed;
            if (uSeed == 0) {
                const auto llCount = std::chrono::system_clock::now().time_since_epoch().count();
                // Takes the low 32 bits modulo 2147483647, the modulus of minstd_rand, so
                // 2147483652 becomes 5. Zero is replaced by 1 because this generator has no
                // increment and could not leave a zero state.
                uSeed = static_cast<uint32_t>(static_cast<uint64_t>(llCount) & 0xffffffffu) % 2147483647u;
                if (uSeed == 0)
                    uSeed = 1;
            }
            std::minstd_rand engine(uSeed);
            m_plan.ShuffleAllocation(engine);
        }
        CopyIfPresent(*pLayout, "items", m_itemsLayout);
        // True means that the background is still loading. The start time and the transition below
        // are then left out, and the draw stays in the delayed state.
        if (RequestLevel0Background(*pLayout))
            return true;
    }
    m_llLevel0StartMs = NowMs();
    ChangeGameState(GAME_STATE_TRANSITION_LEVEL0);
    return true;
}

// Returns true only if the draw has to wait for the texture of the current orientation. False
// covers both a layout without usable backgrounds and a texture that is already at hand.
bool CZentrixLottery::RequestLevel0Background(const CKtvVariant& layout)
{
    const CKtvVariant* pBackgrounds = dbread::Find(layout, "backgroundsLevel0");
    if (!m_pTextures || dbread::VectorSize(pBackgrounds) != 2)
        return false;
    // Entry 0 belongs to orientation 1 and entry 1 to any other value, as in ForOrientation.
    const size_t nCurrent = m_nOrientation == 1 ? 0 : 1;
    const size_t nOther = 1 - nCurrent;
    const CKtvVariant* pCurrent = dbread::At(*pBackgrounds, nCurrent);
    const CKtvVariant* pOther = dbread::At(*pBackgrounds, nOther);
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    if (pDevice && pDevice->GetDeviceType() != 1 && dbread::IsMap(pOther))
        if (const CKtvVariant* pId = dbread::Find(*pOther, "id"))
            m_strLevel0BackgroundIds[nOther] = dbread::String(pId);
    const CKtvVariant* pCurrentId = dbread::IsMap(pCurrent) ? dbread::Find(*pCurrent, "id") : nullptr;
    if (!pCurrentId)
        return false;
    m_strLevel0BackgroundIds[nCurrent] = dbread::String(pCurrentId);
    // The subscriber id is generated once and then used again for later requests.
    if (m_llTextureSubscriberId <= 0)
        m_llTextureSubscriberId = m_pTextures->GenerateUserTextureRequestSubscriberId();
    // The state changes before the requests go out, so the draw is already in its delayed state
    // when the texture callback is handed over.
    ChangeGameState(GAME_STATE_DELAYED_TRANSITION_LEVEL0);
    // The other orientation's background is requested without a callback, since the show does not
    // wait for it.
    if (!m_strLevel0BackgroundIds[nOther].empty())
        m_pTextures->RequestUserTexture(m_strLevel0BackgroundIds[nOther], *pOther, nullptr, m_llTextureSubscriberId);
    std::shared_ptr<libzarn::ITexture> spTexture = m_pTextures->RequestUserTexture(
        m_strLevel0BackgroundIds[nCurrent], *pCurrent, m_spTextureCallback, m_llTextureSubscriberId);
    CKtvStageLock stageLock(m_pStage);
    libzarn::IImage* pImage = m_pSet ? Image(m_pSet->level0Background) : nullptr;
    // The texture came back at once, so false lets StartPlay move straight on from the delayed
    // state to the level-0 transition.
    if (spTexture) {
        if (pImage)
            pImage->SetTexture(spTexture);
        return false;
    }
    if (pImage)
        pImage->SetTexture(std::string(m_strLevel0BackgroundIds[nCurrent].c_str()));
    return true;
}

} // namespace ktvpokerlib
