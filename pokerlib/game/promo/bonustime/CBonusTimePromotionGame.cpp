// The pick-a-card game's module: construction with the bonus-time item, start-up and re-launch tokens, the
// requests it sends about the round in play, the default localizer and window title, and its framework messages.

#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"

#include <algorithm>
#include <cctype>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/BonusTimeGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataLogicProviderPromoXmpp.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "shared/text/KtvStringUtils.h"

namespace ketra_bonustime {

namespace dbread = ktvpokerlib::dbread;

namespace {

// The lookup has two steps, first the promotions service and then its bonus-time item, and a
// failure in either gives null. Both results arrive as void pointers, so the IID asked for and the
// type cast to must change together. The null travels through the constructor into
// m_pPromotionItem, and Initialize turns it into a refusal.
ktvpokerlib::IBonusTimePromotionProviderItem* LookUpBonusTimeItem()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID,
                                                                  &pService) ||
        !pService)
        return nullptr;
    void* pItem = nullptr;
    auto* pHelper = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
    if (!pHelper->QueryProviderItem(ktvpokerlib::IBonusTimePromotionProviderItem::IID, true, &pItem))
        return nullptr;
    return static_cast<ktvpokerlib::IBonusTimePromotionProviderItem*>(pItem);
}

// "promoGameData"'s "token", else its "instance"; empty without either.
TKtvString<char> LaunchToken(const CKtvVariant* pParams)
{
    // Without parameters there is nothing to search and pData stays null. The dereference in the
    // loop relies on IsMap answering false for a null pointer.
    const CKtvVariant* pData = pParams ? dbread::Find(*pParams, "promoGameData") : nullptr;
    if (!dbread::IsMap(pData))
        return {};
    // The order of the keys is their priority, and the value must be a string to count. With
    // "token" holding the number 17 and "instance" holding "a1", the loop passes over the number
    // and returns "a1".
    for (const char* pszKey : {"token", "instance"}) {
        const CKtvVariant* pValue = dbread::Find(*pData, pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
            return pValue->AsString();
    }
    return {};
}

TKtvString<char> Lowercase(const TKtvString<char>& strText)
{
    // The change is made on a copy, byte by byte. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can become.
    std::string str(strText);
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return TKtvString<char>(str);
}

} // namespace

// Delegating keeps one constructor body for both ways in. The service is asked once, at
// construction, so an item that appears later isn't picked up by this module.
CBonusTimePromotionGame::CBonusTimePromotionGame() : CBonusTimePromotionGame(LookUpBonusTimeItem()) {}

// A null item is accepted here and refused by Initialize, so creating the module still succeeds
// without the promotion.
CBonusTimePromotionGame::CBonusTimePromotionGame(ktvpokerlib::IBonusTimePromotionProviderItem* pItem)
    : m_pPromotionItem(pItem)
{
    // The base constructor must have set m_bDesktop by now, since the path is chosen from it once.
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/bonustime/bonustime-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/bonustime/bonustime.rdf.bin";
    m_strAssetsGroupName = ASSETS_GROUP;
    // The cast gives null when there is no application or when it is of another type. The brand
    // then keeps the value it had.
    if (auto* pApp = dynamic_cast<ktvpokerlib::CKtvPokerLibApp*>(libzarn::CApp::TryGetInstance()))
        m_strPartnerBrand = pApp->GetAppPartnerBrand();
    m_strPromotionGameId = MODULE_NAME;
}

// The closing flag goes up first, so that messages arriving during the teardown are turned away by
// OnMessage. Virtual calls made from a destructor stop at this class: an override of DestroyGameUI
// in a derived class doesn't run here.
CBonusTimePromotionGame::~CBonusTimePromotionGame()
{
    m_bClosing = true;
    DestroyBonusTimeAssetsLoaderHelper();
    DestroyGameUI();
    DestroyLangLocalizer();
}

std::shared_ptr<libzarn::IGameModule> CBonusTimePromotionGame::CreateBonusTimePromotionGameModule()
{
    return std::make_shared<CBonusTimePromotionGame>();
}

// The item is checked before the base starts anything, so a refused module has no half-finished
// start-up to undo.
bool CBonusTimePromotionGame::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!m_pPromotionItem)
        return false;
    return Base::Initialize(pStage, pData);
}

// The token is only kept here, and AddMoreLoginParams sends it. A launch without one still returns
// true and leaves an earlier pending token in place.
bool CBonusTimePromotionGame::ReadMoreGameStartupParameters(CKtvVariant* pParams)
{
    const TKtvString<char> strToken = LaunchToken(pParams);
    if (!strToken.empty())
        m_strPendingLoginToken = strToken;
    return true;
}

// Uses up the pending token. It is recorded in m_setLoginTokens so that ReLaunchNotify won't ask
// for the same round again, then cleared so that a later login doesn't carry it a second time.
void CBonusTimePromotionGame::AddMoreLoginParams(CKtvVariant& params)
{
    if (m_strPendingLoginToken.empty())
        return;
    params.AddToMap("token", CKtvVariant(m_strPendingLoginToken));
    m_setLoginTokens.insert(m_strPendingLoginToken);
    m_strPendingLoginToken.clear();
}

void CBonusTimePromotionGame::ReLaunchNotify(const CKtvVariant& params)
{
    // OnMessage takes this same mutex, so a re-launch and a message being handled further down
    // there don't interleave.
    std::lock_guard lock(m_mutexMessageHandlers);
    const TKtvString<char> strToken = LaunchToken(&params);
    if (m_bClosing || strToken.empty() || !m_pDataLogicProvider)
        return;
    // A round is played once: a launch naming a round already queued or already asked for sends nothing.
    if (m_setLoginTokens.count(strToken) != 0 || (m_pBonusTimeStorage && m_pBonusTimeStorage->IsGameRoundTokenQueued(strToken)))
        return;
    // Recorded before the request goes out, because the round enters the queue only once its
    // answer is parsed. Launches naming "A", "A" and "B" in quick succession therefore send two
    // logins, although no answer has come yet.
    m_setLoginTokens.insert(strToken);
    m_pDataLogicProvider->Login(MapWithGameIdAndToken(strToken));
}

// Shared by the re-launch login, the restore state and the round finish. The variant has to be
// made a map before keys are added to it.
CKtvVariant CBonusTimePromotionGame::MapWithGameIdAndToken(const TKtvString<char>& strToken) const
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("token", CKtvVariant(strToken));
    return params;
}

bool CBonusTimePromotionGame::CreateGameDataLogicProvider()
{
    m_pDataLogicProvider = std::make_unique<CBonusTimePromoGameDataLogicProviderPromoXmpp>(m_pMainStage);
    return true;
}

bool CBonusTimePromotionGame::CreateGameDataStorageProvider()
{
    auto upStorage = std::make_unique<CBonusTimePromoGameDataStorage>();
    // Two pointers now lead to one object: m_pDataStorage owns it, and m_pBonusTimeStorage gives
    // access to the methods the general interface lacks. The raw pointer must be taken before the
    // move, which leaves upStorage null.
    m_pBonusTimeStorage = upStorage.get();
    m_pDataStorage = std::move(upStorage);
    return true;
}

// Needs a provider, a picked card and a queued round. If one is missing it returns false with the
// game state untouched.
bool CBonusTimePromotionGame::SendPlay()
{
    TKtvString<char> strToken;
    if (!m_pDataLogicProvider || m_nPickedCardIndex < 0 || !m_pBonusTimeStorage ||
        !m_pBonusTimeStorage->GetCurrentGameRoundToken(strToken))
        return false;
    ChangeGameState(STATE_PLAY_SENT);
    // The state change may be refused or lead on to another state. The request goes out only if
    // the game really stands in STATE_PLAY_SENT.
    if (GetCurrentGameState() != STATE_PLAY_SENT)
        return false;
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    // The key is "gameId" here, while MapWithGameIdAndToken writes "promogameId", so that helper
    // can't replace these lines.
    params.AddToMap("gameId", CKtvVariant(GetPromotionGameId()));
    params.AddToMap("token", CKtvVariant(strToken));
    params.AddToMap("target", CKtvVariant(static_cast<int>(m_nPickedCardIndex)));
    // The restore state travels with the pick, so no separate SendSetRestoreState is needed for
    // it.
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PLAY)));
    const bool bSent = m_pDataLogicProvider->Play(params);
    // The last-sent state is updated only after a successful send, so it doesn't claim something
    // the service was not given.
    if (bSent)
        m_strLastSentRestoreState = RESTORE_STATE_PLAY;
    else
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

bool CBonusTimePromotionGame::SendSetRestoreState(const char* pszRestoreState)
{
    TKtvString<char> strToken;
    if (!m_pDataLogicProvider || !m_pBonusTimeStorage || !m_pBonusTimeStorage->GetCurrentGameRoundToken(strToken))
        return false;
    CKtvVariant params = MapWithGameIdAndToken(strToken);
    // An empty state isn't sent as an empty string: the key is left out, and the map carries only
    // the game id and the token.
    if (pszRestoreState && *pszRestoreState)
        params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(pszRestoreState)));
    const bool bSent = m_pDataLogicProvider->SetRestoreState(params);
    if (bSent)
        m_strLastSentRestoreState = pszRestoreState;
    return bSent;
}

// Works on the front round and leaves it in the queue. That is why one is taken off the count:
// with three rounds queued, two are announced, and with the last one, zero.
bool CBonusTimePromotionGame::SendGameRoundFinish()
{
    TKtvString<char> strToken;
    if (!m_pDataLogicProvider || !m_pBonusTimeStorage || !m_pBonusTimeStorage->GetCurrentGameRoundToken(strToken))
        return false;
    if (!m_pDataLogicProvider->GameRoundFinish(MapWithGameIdAndToken(strToken)))
        return false;
    // The finished round no longer counts.
    BroadcastRoundsLeft(m_pBonusTimeStorage->GetQueuedGameRoundsCount() - 1);
    return true;
}

// The count is read after the finish request, so the queue may already be empty by then. The
// resulting -1 is raised to 0 before it is broadcast. Without a boss nothing is sent.
void CBonusTimePromotionGame::BroadcastRoundsLeft(int nRounds)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_BONUSTIME_GAME_ROUND_FINISHED, CKtvVariant(std::max(0, nRounds)));
}

// A localizer already in place is kept. The result is true even when there is no boss and the
// pointer stays null, so code using the pointer has to test it, as SetupGameWindowTitle does.
bool CBonusTimePromotionGame::CreateGameLangLocalizer()
{
    if (!m_pGameLangLocalizer)
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            m_pGameLangLocalizer = pBoss->GetLangLocalizer(nullptr);
    return true;
}

// Returns whether there was a localizer to drop, so a second call returns false.
bool CBonusTimePromotionGame::DestroyLangLocalizer()
{
    // The default localizer belongs to the boss: only the pointer goes.
    const bool bHad = m_pGameLangLocalizer != nullptr;
    m_pGameLangLocalizer = nullptr;
    return bHad;
}

void CBonusTimePromotionGame::LoadGameLanguageFile()
{
    // No separate language file is read, so the "loaded" message is posted at once during loading.
    // Outside loading only the window title is refreshed.
    if (m_bLoading)
        PostToGameStage(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED, CKtvVariant());
    SetupGameWindowTitle();
}

void CBonusTimePromotionGame::SetupGameWindowTitle()
{
    TKtvString<char> strPattern;
    if (!m_pGameLangLocalizer || m_spOneWindowModeManager || !m_pMainStage ||
        !ReadString(m_varModuleData, "gameTitleLangId", strPattern))
        return;
    static constexpr libzarn::EKtvPrintfValue kText[] = {libzarn::EKtvPrintfValue::TEXT};
    TKtvString<char> strFormat;
    // The pattern comes from the module data, so it is matched against the single text value
    // passed below before it is used for formatting. A pattern that doesn't fit leaves the title
    // as it was.
    if (!libzarn::KtvNormalizePrintfPattern(strPattern, kText, &strFormat))
        return;
    // The theme becomes part of a text key, so "Gold" goes in as "gold". Without an item the theme
    // part is empty.
    const TKtvString<char> strTheme = Lowercase(m_pPromotionItem ? m_pPromotionItem->GetTheme() : TKtvString<char>());
    const TKtvString<char> strKey = KtvFormatString(strFormat.c_str(), strTheme.c_str());
    if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
        pWindow->SetTitle(m_pGameLangLocalizer->GetText(strKey, true).c_str());
}

int CBonusTimePromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bClosing || !IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // The base goes first and outside the lock. Its 0 means the message is dealt with; anything
    // else lets this class try.
    if (Base::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    std::lock_guard lock(m_mutexMessageHandlers);
    // Asked again because closing may have begun while the base ran or while this thread waited
    // for the lock.
    if (m_bClosing)
        return -1;
    // Read after the base call, which may itself have changed the state.
    const int nState = GetCurrentGameState();
    const bool bLoadingState = nState == STATE_IDLE || nState == STATE_PLAY;
    // Load results come without a sender and are matched by transaction id. If the current loader
    // has id 8, a late result for 7 is left unhandled. Returning here also means that pSender can
    // be dereferenced below.
    if (!pSender) {
        if ((nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
            bLoadingState && m_upCardTexturesLoader && dbread::IsNumber(&payload) &&
            dbread::Int64(&payload) == m_upCardTexturesLoader->GetTransactionId()) {
            OnCardTexturesLoaded(nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED);
            return 0;
        }
        return -1;
    }
    if (nMessageId == libzarn::ZRM_STAGE_TIMER) {
        if (pSender == GetPickCardTimerObject())
            return OnTimerMessage();
        // Ticks of the base's timer object are claimed without any action, and those of other
        // objects are left to others.
        return pSender == m_pTimerObject ? 0 : -1;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END) {
        if (nState != STATE_PICK_CARD || !m_pGameSet)
            return -1;
        // The limit is the pickable count, not the number of backs. With eight backs in the layout
        // and five cards in the round, clicks on backs 5 to 7 are ignored.
        const int nPickable = GetPickableCardsCount();
        for (int i = 0; i < nPickable; ++i) {
            if (m_pGameSet->vecSelectionBacks[size_t(i)].pImage == pSender) {
                PickCard(i);
                return 0;
            }
        }
        return -1;
    }
    if (nMessageId == ktvpokerlib::CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE) {
        libzarn::IStage* pGameStage = GetActiveGameStageByCurrentOrientation();
        const bool bOnGameStage = pSender == static_cast<libzarn::IDisplayObject*>(GetActiveGameStageByCurrentOrientation()) ||
                                  pSender->GetStage() == pGameStage;
        // The payload is the address of the loader that finished. Comparing it with the current
        // loader keeps out the message of one that has since been replaced.
        if (bLoadingState && bOnGameStage && m_upCardTexturesLoader && payload.GetType() == CKtvVariant::Type::VOID_P &&
            payload.AsVoidP() == static_cast<void*>(m_upCardTexturesLoader.get())) {
            OnCardTexturesLoaded(true);
            return 0;
        }
        return -1;
    }
    // The range test relies on the round's message ids being consecutive. A new id must lie
    // between these two to reach OnRoundMessage.
    if (nMessageId >= BONUSTIME_MSG_SELECTION_CARDS_DEALT && nMessageId <= BONUSTIME_MSG_TITLE_ANIMATION_FINISHED)
        return OnRoundMessage(nMessageId);
    return -1;
}

int CBonusTimePromotionGame::HandleServerMessage(const CKtvVariant& message)
{
    // The base must run first: it parses the answer into the storage, and the code below reads the
    // round from there.
    const int nResult = Base::HandleServerMessage(message);
    // A resumed round whose outcome was incomplete asked the service once more: its answer decides.
    if (nResult == ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage::PARSE_OK && m_bOutcomeAskedAgain &&
        m_bResumeAfterPlay && m_nPickedCardIndex < 0 && m_pDataStorage->IsLoginCommand() &&
        GetCurrentGameState() == STATE_PICK_CARD) {
        Round round;
        if (GetCurrentRound(round) && IsOutcomeComplete(round)) {
            // The stored target takes the place of a click, so the index must be set before the
            // pick stage and the state change that follow. No play request is sent, as the round
            // was already played. Since the index is then no longer negative, a later login answer
            // doesn't enter this branch again.
            m_nPickedCardIndex = round.target;
            StartFirstPickStage();
            ChangeGameState(STATE_PLAY);
        } else {
            // A second incomplete answer ends in the failure notice, so the service isn't asked in
            // a loop.
            ShowTechnicalFailure(false);
        }
    }
    return nResult;
}

} // namespace ketra_bonustime
