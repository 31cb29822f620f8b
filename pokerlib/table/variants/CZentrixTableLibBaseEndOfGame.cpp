// The multiplier table's end of game: the play-again popup with the prize of the place, its celebration form, the
// launch promotion's or the multiplier-21 footer and the bonus-time offer, and the bonus-time game's launch.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include <algorithm>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH = 110270;

// Returns an untyped pointer, or null when the service is absent or the query fails. Callers cast
// it to the interface whose IID they passed, so the IID and the cast must name the same type.
void* FindPromotionItem(const char* pszIID)
{
    IPromotionsHelperService* pPromotions = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    return pPromotions && pPromotions->QueryProviderItem(pszIID, false, &pItem) ? pItem : nullptr;
}

bool IsBonusTimeGameLaunched()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerPromotionGamesManager::IID, &pService) ||
        !pService)
        return false;
    return static_cast<IKtvPokerPromotionGamesManager*>(pService)->IsPromoGameLaunched("bonustime");
}

} // namespace

IBonusTimePromotionProviderItem* CZentrixTableLibBase::FindBonusTimeItem() const
{
    return static_cast<IBonusTimePromotionProviderItem*>(FindPromotionItem(IBonusTimePromotionProviderItem::IID));
}

IPromotionProviderItemZentrix21* CZentrixTableLibBase::FindZentrix21Item() const
{
    return static_cast<IPromotionProviderItemZentrix21*>(FindPromotionItem(IPromotionProviderItemZentrix21::IID));
}

// Needs both the promotion item and the table parameters; with either one absent the answer is
// false, and the table may then close by the base rules.
bool CZentrixTableLibBase::IsBonusGameAvailable() const
{
    IBonusTimePromotionProviderItem* pBonus = FindBonusTimeItem();
    return pBonus && m_spParameters && pBonus->IsBonusGameAvailableForTheTable(m_spParameters->m_strInstance);
}

bool CZentrixTableLibBase::CanCloseOpenedNotInQueueTable()
{
    // A bonus-time game won at this table is played from it: the table stays until it is played, and while the
    // finished game is being checked for one.
    return !IsPlayAgainHeld() && !IsBonusGameAvailable() && CSngPokerTableLibBase::CanCloseOpenedNotInQueueTable();
}

// The flag shares m_mutexDelays with the held end code, the tags and the generation check, so it
// is read under that lock too.
bool CZentrixTableLibBase::IsPlayAgainHeld()
{
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    return m_bPlayAgainHeld;
}

// Returns true when the promotion accepts the news of the finished game. The end code and tags are
// then stored for ShowHeldPlayAgain; on false nothing is stored and no delay is armed.
bool CZentrixTableLibBase::HoldPlayAgainForBonusTime(const Str& strCode, const CKtvVariant::VariantVector& vecTags)
{
    IBonusTimePromotionProviderItem* pBonus = FindBonusTimeItem();
    // The queue id is raised to at least 0 before the unsigned cast, since -1 would otherwise
    // reach the promotion as 4294967295.
    if (!pBonus || !m_spParameters ||
        !pBonus->NotifyZentrixGameFinished(m_spParameters->m_strInstance,
                                           static_cast<uint32_t>(std::max(m_spParameters->m_nSngId, 0)),
                                           m_uSavedTournamentId))
        return false;
    // The lock is taken after the promotion has been asked, so that outside call does not run with
    // m_mutexDelays held.
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    m_bPlayAgainHeld = true;
    m_strHeldEndCode = strCode;
    m_vecHeldEndTags = vecTags;
    // Armed under the same lock as the stored values, so the generation and the held state change
    // together.
    ArmPlayAgainDelay();
    return true;
}

// The caller already holds m_mutexDelays. std::mutex is not recursive, so nothing called directly
// from here may lock it again.
void CZentrixTableLibBase::ArmPlayAgainDelay()
{
    // Each arming takes a new number and sends it along with the message. If delay 4 is followed
    // by delay 5, a late message carrying 4 no longer matches and ShowHeldPlayAgain drops it.
    const CKtvVariant generation(static_cast<unsigned long long>(++m_uPlayAgainGeneration));
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    // Without a juggler there is nothing to wait on, so the message is posted at once and the held
    // popup is not left waiting for a timer.
    if (!pJuggler) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_PLAY_AGAIN_DUE, generation);
        return;
    }
    // The delayed call only posts: the popup shows on the message thread, under the module mutex.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // The seconds are widened before the multiplication, so a large setting does not overflow an
    // int. A setting of 5 waits 5000 ms, and a negative one counts as 0.
    m_spPlayAgainDelay = pJuggler->DelayCall(
        [this, wpToken](const CKtvVariant& due) {
            // The lambda captures this, and the delay may fire after the table is gone; the weak
            // token then skips the post.
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_PLAY_AGAIN_DUE, due); });
        },
        static_cast<long long>(std::max(m_nPlayAgainDelaySeconds, 0)) * 1000, generation);
}

// With a generation the popup shows only if that number is the latest one armed. A null pointer
// skips this comparison, but something must still be held.
void CZentrixTableLibBase::ShowHeldPlayAgain(const CKtvVariant* pGeneration)
{
    Str strCode;
    CKtvVariant::VariantVector vecTags;
    {
        // The lock covers just the hand-over: the values are moved to locals and the block ends
        // before any popup code runs. That code reaches back into this class, and a method that
        // locks the same mutex would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (!m_bPlayAgainHeld || (pGeneration && dbread::UInt64(pGeneration) != m_uPlayAgainGeneration))
            return;
        // Clearing the flag first makes the hand-over happen once: a second call, by timer or
        // directly, finds nothing held and returns. It also ends the block that IsPlayAgainHeld
        // puts on closing the table.
        m_bPlayAgainHeld = false;
        m_spPlayAgainDelay.reset();
        strCode = std::move(m_strHeldEndCode);
        vecTags = std::move(m_vecHeldEndTags);
    }
    PreStartNewSNGUIShow();
    // The stored code completes the text key, so a code "X" is looked up as "message.X".
    ShowSNGPlayAgainPopup(Str("message.") + strCode, vecTags,
                          LeaveBoxResult(&CKtvPokerTableBase::OnSngEndedConfirmBoxResult), Str());
}

// Changes the text and data only when the footer configuration has a "zentrix21" entry and the
// promotion passes every check below; otherwise both keep what the caller put there.
void CZentrixTableLibBase::ApplyZentrix21Footer(const CKtvVariant& footer, Str& strText, SPlayAgainShowData& data)
{
    const CKtvVariant* pProperties = dbread::Find(footer, "zentrix21");
    IPromotionProviderItemZentrix21* pItem = pProperties ? FindZentrix21Item() : nullptr;
    void* pGeneric = nullptr;
    if (!pItem || !pItem->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pGeneric) || !pGeneric)
        return;
    auto* pPromotion = static_cast<IPromotionProviderItem*>(pGeneric);
    // The promotion must be active, have been activated dynamically, and no longer wait for the
    // user to activate it. A promotion still waiting for the user gets no footer.
    if (pPromotion->IsPromotionProviderItemActive(nullptr) && pPromotion->IsPromotionProviderItemActivedDynamically() &&
        !pPromotion->IsPromotionNeedsDynamicActivationByUser(Str(), false))
        SetPlayAgainScreenBottomAreaProperties(pProperties, strText, data);
}

void CZentrixTableLibBase::LaunchBonusTimeGame()
{
    // The limit on open games matters only when this launch adds one. With a bonus-time game
    // already launched, no table is asked to close.
    if (!IsBonusTimeGameLaunched()) {
        // The one-window manager's count wins over the tables manager's, and with neither the
        // count is 0. At a maximum of 4, four open games make this table request its own close,
        // while three leave it open.
        const int64_t llOpened = m_spOneWindowModeManager ? m_spOneWindowModeManager->GetOpenedGamesCount()
                                 : m_pTablesManager       ? m_pTablesManager->GetOpenedTablesCount(false, false)
                                                          : 0;
        if (llOpened >= CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount())
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
    }
    CKtvVariant data;
    data.AddToMap("instance", GetTableInstance());
    Str strToken;
    // The token is optional: if the item is absent or has no token for this table, the launch is
    // still broadcast with the instance alone.
    if (IBonusTimePromotionProviderItem* pBonus = FindBonusTimeItem();
        pBonus && pBonus->RetrieveBonusGameTokenForTable(GetTableInstance(), strToken))
        data.AddToMap("token", strToken);
    CKtvVariant launch;
    launch.AddToMap("promoGameId", "bonustime");
    launch.AddToMap("promoGameData", data);
    Broadcast(ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH, launch);
}

// An empty result means the launch promotion has nothing of its own to say. ShowSNGPlayAgainPopup
// then keeps the footer it was given and lets the multiplier-21 promotion replace it.
CZentrixTableLibBase::Str CZentrixTableLibBase::BuildLaunchPromotionText(const Str& strGiven)
{
    if (!m_pZentrixPromoItem || m_pZentrixPromoItem->IsTimeBased())
        return Str();
    // A running jackpot round takes precedence over the mystery announcement below. If its queue
    // record cannot be found, the result is empty and the mystery text is not tried.
    if (const auto spGame = m_pZentrixPromoItem->GetActiveJPGameData()) {
        std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
        const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(spGame->m_iTemplateId, spRecord);
        if (!pRecord)
            return Str();
        const int64_t llBuyIn = pRecord->GetBuyIn();
        const int64_t llPool =
            CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(spGame->m_uGuaranteedMultiplier, llBuyIn, pRecord);
        // The rounds left stop at zero: 100 rounds with 97 played leave 3, and 102 played out of
        // 100 still shows 0.
        const int64_t llLeft =
            std::max<int64_t>(0, static_cast<int64_t>(spGame->m_uMaxRounds) - spGame->m_uTournamentsPlayed);
        const Str strPool = FormatAmount(llPool);
        const Str strLeft = std::to_string(llLeft).c_str();
        const Str strBuyIn = FormatAmount(llBuyIn);
        const Str strType =
            CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(pRecord->GetTags(), m_pLangLocalizer);
        // The arguments are positional: pool, rounds left, buy-in, game type. The localized text
        // must use them in that order.
        return FormatStringWithTags(LeaveText("zentrixPromo.text.activeJpInfoWithGameType").c_str(), strPool.c_str(),
                                    strLeft.c_str(), strBuyIn.c_str(), strType.c_str());
    }
    // Reached when no round is running: an active mystery promotion with a known start time
    // announces its next round.
    if (m_pZentrixPromoItem->IsPromotionProviderItemActive(nullptr) && m_pZentrixPromoItem->IsMystery() &&
        m_pZentrixPromoItem->GetNextRoundStartsTime() != 0)
        return LeaveText("zentrixPromo.text.mysteryJackpotStartsSoonPlayAgainScreen");
    (void)strGiven;
    return Str();
}

// Each property is optional, and one that is absent leaves the caller's value alone, so a second
// call can overlay the first piece by piece.
void CZentrixTableLibBase::SetPlayAgainScreenBottomAreaProperties(const CKtvVariant* pProperties, Str& strText,
                                                                  SPlayAgainShowData& data)
{
    if (!pProperties)
        return;
    if (const CKtvVariant* pImage = dbread::Find(*pProperties, "imageObjProps"))
        data.varBottomImageProperties = *pImage;
    if (const CKtvVariant* pTextProps = dbread::Find(*pProperties, "textObjProps"))
        data.varBottomTextProperties = *pTextProps;
    const Str strLangId = dbread::String(dbread::Find(*pProperties, "langIdText"));
    // A localized label wins over the literal "text". An id the localizer does not know falls
    // through to "text", and with neither present strText stays as it was.
    if (!strLangId.empty() && m_pLangLocalizer && m_pLangLocalizer->IsLabelExists(strLangId))
        strText = m_pLangLocalizer->GetText(strLangId, true);
    else if (const CKtvVariant* pText = dbread::Find(*pProperties, "text"))
        strText = dbread::String(pText);
}

void CZentrixTableLibBase::ShowSNGPlayAgainPopup(const Str& strTextKey, const CKtvVariant::VariantVector& vecTags,
                                                 const SMessageBoxParameters::ResultFunction& fnResult,
                                                 const Str& strFooter)
{
    CTournamentPlayAgainPopup* pPopup = GetTournamentPlayAgainPopup();
    // The place is read from the first tag, and this popup needs at least two tags. With fewer, or
    // without the popup, the base class shows its own form.
    if (!pPopup || vecTags.size() < 2) {
        CSngPokerTableLibBase::ShowSNGPlayAgainPopup(strTextKey, vecTags, fnResult, strFooter);
        return;
    }
    SPlayAgainShowData data;
    CKtvVariant vars, footer;
    if (m_objModuleDef.GetParameter("designedViewportVars", vars))
        if (const CKtvVariant* pFooter = dbread::Find(vars, "playAgainPopupFooterConfiguration"))
            footer = *pFooter;
    Str strText = strFooter;
    const Str strLaunch = BuildLaunchPromotionText(strFooter);
    // The text is settled from weakest to strongest: the given footer, then the launch text, then
    // the text in the "zentrixpromo" properties. The properties are applied only when there is
    // some text to go with them.
    if (m_pZentrixPromoItem && !m_pZentrixPromoItem->IsTimeBased()) {
        if (!strLaunch.empty())
            strText = strLaunch;
        if (!strText.empty())
            SetPlayAgainScreenBottomAreaProperties(dbread::Find(footer, "zentrixpromo"), strText, data);
    }
    // Without a launch-promotion text of its own the footer tells of the multiplier-21 promotion.
    if (strLaunch.empty())
        ApplyZentrix21Footer(footer, strText, data);
    // The size check above guarantees a first tag. Places count from 1, and GetPrizeForPlace
    // answers 0 for a place without a prize.
    const int32_t nPlace = dbread::Int(vecTags.front().get());
    data.nPlace = nPlace;
    data.llAmountWon = GetPrizeForPlace(nPlace);
    // The trophy form is the celebration of a prize of at least the factor times the buy-in.
    data.nTrophyMode = IsCelebrationPrize(data.llAmountWon) ? 1 : 0;
    data.fnCallback = fnResult;
    data.ullHandId = m_uSavedHandId;
    // Taken after both footer steps, because either of them may have replaced the text.
    data.strBottomInfoText = strText;
    data.strPlaceTextKey = strTextKey;
    data.vecPlaceTextValues = vecTags;
    data.uSngQueueId = static_cast<uint32_t>(m_spParameters ? m_spParameters->m_nSngId : 0);
    data.bBonusPromotionShown = IsBonusGameAvailable();
    // In one window the replayer takes the table's place: choosing it closes the popup; beside it, it stays.
    data.bCloseOnReplayer = m_spOneWindowModeManager != nullptr;
    // A copy of the data is kept in the member before the popup is tried, so it is there even if
    // ShowWithData refuses.
    m_lastPlayAgain = data;
    // When the popup refuses the data, the base form is shown with the caller's original footer,
    // so the player still gets an end-of-game choice.
    if (!pPopup->ShowWithData(data))
        CSngPokerTableLibBase::ShowSNGPlayAgainPopup(strTextKey, vecTags, fnResult, strFooter);
}

} // namespace ktvpokerlib
