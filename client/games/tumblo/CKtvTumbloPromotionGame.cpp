// The flip game's construction, its variant, the options it reads, the controls it creates per stage, the info
// popup, the seats' street display and the stage positioning.
#include "client/games/tumblo/CKtvTumbloPromotionGame.h"

#include "client/games/tumblo/CKtvTumbloGameInfoPopup.h"
#include "client/games/tumblo/CKtvTumbloMainPrizeWinAniCtrl.h"
#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/games/tumblo/CKtvTumbloPrizeWinConfirmationPopup.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/dataprovider/CKtvTumbloDataLogicProviderPromoXmpp.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_tumblo {

using namespace ktvpokerlib;

// Serves both as the module's name and as the promotion game id the constructor starts with.
const char* const CKtvTumbloPromotionGame::GAMEMODULE_NAME = "tumblo";
const char* const CKtvTumbloPromotionGame::VORTAN_GAME_ID = "vortanflips";
// Names of the points at which an unfinished round can resume; CompleteStreet takes such a name
// for the step that follows.
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_PREFLOP = "preflop";
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_FLOP = "flop";
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_TURN = "turn";
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_RIVER = "river";
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_SHOWDOWN = "showdown";
const char* const CKtvTumbloPromotionGame::RESTORE_STATE_SUBIDLE = "subidle";
const char* const CKtvTumbloPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP = "talvekTumbloHideGameInfoPopup";

namespace {

// Gives null when the service is not available, so users of m_pTextureServices must test it, as
// CreateCardDeck does.
IKtvPokerTextureServices* LookUpTextureServices()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService)
               ? static_cast<IKtvPokerTextureServices*>(pService)
               : nullptr;
}

// The deck's notice kinds and the framework messages they become, in the order they are registered.
constexpr int kDeckNotices[][2] = {{2, ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_4},
                                   {1, ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5},
                                   {3, ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1},
                                   {4, ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2},
                                   {5, ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3}};

} // namespace

// Sets up the plain "tumblo" game. For the other game id,
// OnPromotionGameIdChangedDuringInitialization later replaces the definition file, the localizer
// alias and the mute key; the assets group and the brand stay as set here.
CKtvTumbloPromotionGame::CKtvTumbloPromotionGame()
{
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/tumblo/tumblo-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/tumblo/tumblo.rdf.bin";
    m_strAssetsGroupName = "ketra_tumblo";
    m_strLangLocalizerAlias = "tumblo";
    m_strPartnerBrand = "pellor";
    m_strPromotionGameId = GAMEMODULE_NAME;
    m_strMuteSettingKey = "tumbloSoundsMuted";
    m_pTextureServices = LookUpTextureServices();
}

CKtvTumbloPromotionGame::~CKtvTumbloPromotionGame()
{
    // The stage is locked while the borrowed pointers to its objects are dropped. These objects
    // are not owned by the game, so nothing is deleted here.
    CKtvStageLock lock(m_pMainStage);
    m_pTableGroup = nullptr;
    m_pFlipButton = nullptr;
    m_pCollectButton = nullptr;
}

std::shared_ptr<libzarn::IGameModule> CKtvTumbloPromotionGame::CreateTumbloPromotionGameModule()
{
    return std::make_shared<CKtvTumbloPromotionGame>();
}

bool CKtvTumbloPromotionGame::CreateGameDataLogicProvider()
{
    m_pDataLogicProvider = std::make_unique<CKtvTumbloDataLogicProviderPromoXmpp>();
    return true;
}

bool CKtvTumbloPromotionGame::CreateGameDataStorageProvider()
{
    auto up = std::make_unique<CKtvTumbloPromoGameDataStorage>();
    // The typed pointer is taken before the move, after which the local is empty. m_pDataStorage
    // owns the storage and m_pStorage merely views it, so replacing the former means setting the
    // latter again.
    m_pStorage = up.get();
    m_pDataStorage = std::move(up);
    return true;
}

void CKtvTumbloPromotionGame::OnPromotionGameIdChangedDuringInitialization()
{
    // Any other id keeps the constructor's values. The mute key differs per game, so each keeps
    // its own sound setting.
    if (m_strPromotionGameId != VORTAN_GAME_ID)
        return;
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/tumblo/vortanflips-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/tumblo/vortanflips.rdf.bin";
    m_strLangLocalizerAlias = "vortanflips";
    m_strMuteSettingKey = "vortanflipsSoundsMuted";
}

bool CKtvTumbloPromotionGame::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!Base::Initialize(pStage, pData))
        return false;
    // The id gives the starting value and a boolean module variable overrides it in either
    // direction: "vortanflips" with the variable false runs as the plain variant. The files chosen
    // by id are not affected. The flag must be settled before CreateSeat, which hands it to the
    // seats.
    m_bVortanFlips = m_strPromotionGameId == VORTAN_GAME_ID;
    if (const CKtvVariant* p = Variable("gameVariantVortanFlips"); p && p->GetType() == CKtvVariant::Type::BOOL)
        m_bVortanFlips = p->AsBool();
    return true;
}

// Each option is taken over only when present and of the expected type. Otherwise the member keeps
// its value, at first 2000 ms for the table cards, 5000 ms for the showdown and no hand strength
// for the house.
void CKtvTumbloPromotionGame::ReadLayoutOptions()
{
    CKtvVariant debugOptions;
    if (m_objModuleDef.GetParameter("game_debug_options", debugOptions) && dbread::IsMap(&debugOptions)) {
        const CKtvVariant* p = debugOptions.GetFromMap("show_dealer_hand_strength_on_preflop");
        if (p && p->GetType() == CKtvVariant::Type::BOOL)
            m_bShowHouseHandStrength = p->AsBool();
    }
    if (const CKtvVariant* p = Variable("tableCardsProcedureDelay"); dbread::IsNumber(p))
        m_nTableCardsDelayMs = dbread::Int(p, DEFAULT_TABLE_CARDS_DELAY_MS);
    if (const CKtvVariant* p = Variable("showdownProcedureDelay"); dbread::IsNumber(p))
        m_nShowdownDelayMs = dbread::Int(p, DEFAULT_SHOWDOWN_DELAY_MS);
}

void CKtvTumbloPromotionGame::OnCreateGameLayout()
{
    // Read before the base call, which may change the flag. The steps below belong to the call
    // that arrives while loading; later calls end after the base's work.
    const bool bWasLoading = m_bLoading;
    Base::OnCreateGameLayout();
    if (!bWasLoading)
        return;
    ReadLayoutOptions();
    // Starts as true so that a game without a background control still reports its layout as
    // created. With a control that has no texture assigned yet, the message is not posted from
    // here.
    bool bHasTexture = true;
    if (m_spBackground) {
        CKtvStageLock lock(m_pMainStage);
        m_spBackground->Show(true);
        // The background is shown for the tier the game starts with, and only then asked whether a
        // texture is assigned, since the answer decides about the message below.
        m_spBackground->SetBackground(m_nInitialTier, -1, false);
        bHasTexture = m_spBackground->HasAssignedTexture();
    }
    // The state changes before the message is posted, so a handler of that message finds the new
    // state.
    ChangeGameState(STATE_LOGIN_SENT);
    if (bHasTexture)
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CKtvTumbloPromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    // A failed login must stay visible as such; moving on to Idle would hide the failure and offer
    // play. The base handler runs in both cases.
    if (GetCurrentGameState() != STATE_LOGIN_FAILED)
        ChangeGameState(STATE_IDLE);
    Base::OnGameLayoutsCreatedNotifyHandler();
}

// May run more than once: the table group is looked up anew on each call with a stage, while the
// background, deck and seats are made once and kept. A control that could not be created stays
// null and is tried again on the next call.
void CKtvTumbloPromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateGameStageUIElements(pStage);
    if (!pStage)
        return;
    m_pTableGroup = pStage->GetDisplayObject("tumbloTableGroup");
    if (!m_spBackground) {
        auto spBackground = std::make_shared<CKtvPromoGameBackgroundCtrl>();
        // The group name is set before Create, so it is in place when the control builds itself.
        spBackground->SetAssetsGroupName(m_strAssetsGroupName);
        if (spBackground->Create(pStage->GetDisplayObjectPtr("promoGameBackground"), &m_objModuleDef)) {
            // Stored and registered only after Create succeeded, so a non-null member means a
            // usable control. The other controls made by the game follow the same pattern.
            m_spBackground = spBackground;
            RegisterCommonUIView(m_spBackground, GAME_STAGE);
            RegisterMessageHandlerUIElement(m_spBackground);
        }
    }
    // The deck comes before the seats because CreateSeat attaches m_spCardDeck to each new seat.
    CreateCardDeck(pStage);
    if (!m_spHouseSeat)
        m_spHouseSeat = CreateSeat(pStage, "tumbloDealerSeat");
    if (!m_spPlayerSeat)
        m_spPlayerSeat = CreateSeat(pStage, "tumbloPlayerSeat");
}

// Configures the deck fully before Create, then wires its notices, and stores it last. If Create
// fails the member stays null and the half-built deck is released on return.
void CKtvTumbloPromotionGame::CreateCardDeck(libzarn::IStage* pStage)
{
    if (m_spCardDeck)
        return;
    auto spDeck = std::make_shared<CKtvPokerCardDeck>();
    // Without the texture services the deck keeps its own default face and back.
    if (m_pTextureServices) {
        spDeck->SetDeckId(m_pTextureServices->GetCurrentCardsDeckId());
        spDeck->SetCardBackId(m_pTextureServices->GetCurrentDeckCardBackId());
    }
    spDeck->SetVisibleMode(false);
    spDeck->EnableCardsMoveSounds(false);
    spDeck->SetNumberOfCards(DECK_CARDS);
    spDeck->SetCardsAnimationsOn(true);
    if (!spDeck->Create(pStage->GetDisplayObjectPtr("tumbloCardsScene"), &m_objModuleDef))
        return;
    // Each pair turns a notice kind into a framework message: kind 2, for example, is sent as
    // ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_4. The kinds and the numbers in the message names do
    // not match, so the table must be followed.
    for (const auto& notice : kDeckNotices)
        spDeck->RegisterNotificationMessage(notice[0], notice[1]);
    // Two players with two cards each take 4 of the DECK_CARDS 9 cards, which leaves the 5 table
    // cards.
    spDeck->SetActivePlayersOnTable(2);
    spDeck->SetHandCardsCount(2);
    m_spCardDeck = spDeck;
    RegisterCommonUIView(m_spCardDeck, GAME_STAGE);
    RegisterMessageHandlerUIElement(m_spCardDeck);
}

// Gives null, with nothing registered, when the container cannot be used; callers store that
// result, so the seat is tried again later. The seat receives plain pointers to the game and the
// deck, so both must outlive its use of them.
std::shared_ptr<CKtvTumbloPlayerContainer> CKtvTumbloPromotionGame::CreateSeat(libzarn::IStage* pStage,
                                                                              const char* pszContainerId)
{
    auto spSeat = std::make_shared<CKtvTumbloPlayerContainer>(this, IsVariantVortanFlips());
    if (!spSeat->Create(pStage->GetDisplayObjectPtr(pszContainerId), &m_objModuleDef))
        return nullptr;
    RegisterCommonUIView(spSeat, GAME_STAGE);
    RegisterMessageHandlerUIElement(spSeat);
    spSeat->AttachPokerCardDeck(m_spCardDeck.get());
    return spSeat;
}

void CKtvTumbloPromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateLayoutStageUIElements(pStage);
    if (!pStage)
        return;
    // Borrowed from this stage, and looked up again by OnOrientationChangedLayoutStageObjects when
    // the layout stage changes.
    m_pFlipButton = pStage->GetDisplayObject("tumbloButtonPlay");
    m_pCollectButton = pStage->GetDisplayObject("tumbloButtonCollect");
    // Made with the layout rather than when first shown: registering a message handler takes the module's handler
    // lock, which a state entry (the first Idle shows the popup) must not take after the state's own.
    CreateInfoPopup(pStage);
    CreatePrizeDisplay(pStage);
    // This early return has to stay below the info popup and the prize display, which are handled
    // on each call with a stage even when this popup already exists.
    if (m_spPrizeWinPopup)
        return;
    auto spPopup = std::make_shared<CKtvTumbloPrizeWinConfirmationPopup>();
    // Create fails on a null container or one without a stage or id, and the game then runs with a
    // null m_spPrizeWinPopup.
    if (!spPopup->Create(pStage->GetDisplayObjectPtr("tumbloPrizeWinPopup"), &m_objModuleDef))
        return;
    m_spPrizeWinPopup = spPopup;
    RegisterCommonUIView(m_spPrizeWinPopup, LAYOUT_STAGE);
    RegisterMessageHandlerUIElement(m_spPrizeWinPopup);
}

// The main-prize animation lives on the aux stage and is registered for it, not for the layout
// stage that holds the popups. It is made once; a failed Create leaves the member null for another
// try.
void CKtvTumbloPromotionGame::CreateAuxStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateAuxStageUIElements(pStage);
    if (!pStage || m_spMainPrizeAni)
        return;
    auto spAnimation = std::make_shared<CKtvTumbloMainPrizeWinAniCtrl>();
    if (!spAnimation->Create(pStage->GetDisplayObjectPtr("tumbloMainPrizeWinCtrl"), &m_objModuleDef))
        return;
    m_spMainPrizeAni = spAnimation;
    RegisterCommonUIView(m_spMainPrizeAni, AUX_STAGE);
    RegisterMessageHandlerUIElement(m_spMainPrizeAni);
}

void CKtvTumbloPromotionGame::CreateInfoPopup(libzarn::IStage* pStage)
{
    // Makes repeated calls harmless: the existing popup is kept and is not registered twice.
    if (m_spGameInfoPopup || !pStage)
        return;
    auto spPopup = std::make_shared<CKtvTumbloGameInfoPopup>();
    if (!spPopup->Create(pStage->GetDisplayObjectPtr("tumbloGameInfoPopup"), &m_objModuleDef))
        return;
    m_spGameInfoPopup = spPopup;
    RegisterCommonUIView(m_spGameInfoPopup, LAYOUT_STAGE);
    RegisterMessageHandlerUIElement(m_spGameInfoPopup);
}

void CKtvTumbloPromotionGame::ShowGameInfoPopup(bool bCheckBoxActive)
{
    if (!m_spGameInfoPopup)
        return;
    // The popup lives on the layout stage, so the stage of the present orientation is locked while
    // it changes. The check box is set first, so the popup appears with it in the right state.
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    m_spGameInfoPopup->SetCheckBoxActive(bCheckBoxActive);
    m_spGameInfoPopup->Show(true);
}

void CKtvTumbloPromotionGame::ShowPlayerContainerHandStageSpecificData(CKtvTumbloPlayerContainer* pSeat, int nStreet,
                                                                        bool bHouse)
{
    if (!pSeat)
        return;
    // Doubles as the way to clear a seat: STREET_NONE, any street outside 0 to 3, or no storage
    // removes both the strength and the equity.
    if (nStreet < STREET_PREFLOP || nStreet > STREET_RIVER || !m_pStorage) {
        pSeat->ClearHandStrength();
        pSeat->HideAllInEquityIndicator();
        return;
    }
    const float fPlayer = m_pStorage->GetPlayerEquity(nStreet);
    const float fHouse = m_pStorage->GetDealerEquity(nStreet);
    // The player's strength is shown on each street, the house's just when the debug option allows
    // it. Without the option the house's strength display is left untouched here.
    if (!bHouse)
        pSeat->ShowHandStrength(m_pStorage->GetPlayerHandStrength(nStreet));
    else if (m_bShowHouseHandStrength)
        pSeat->ShowHandStrength(m_pStorage->GetDealerHandStrength(nStreet));
    const float fOwn = bHouse ? fHouse : fPlayer;
    // A negative equity means there is no value for this street, so the indicator is hidden
    // instead of showing a number.
    if (fOwn < 0.0f) {
        pSeat->HideAllInEquityIndicator();
        return;
    }
    // The flag marks the seat that is ahead, and equal values count for both. With 0.7 for the
    // player and 0.3 for the house, the player's seat gets true and the house's false; with 0.5
    // each, both get true.
    pSeat->ShowAllInEquityIndicator(fOwn, bHouse ? fPlayer <= fHouse : fPlayer >= fHouse);
}

// A seat that was not created is passed as null and skipped by the callee, so this can be called
// before the seats exist.
void CKtvTumbloPromotionGame::ShowStreet(int nStreet)
{
    ShowPlayerContainerHandStageSpecificData(m_spPlayerSeat.get(), nStreet, false);
    ShowPlayerContainerHandStageSpecificData(m_spHouseSeat.get(), nStreet, true);
}

void CKtvTumbloPromotionGame::TableGroupPosition(int nStageWidth, int nStageHeight, int nDesignedWidth,
                                                 int nDesignedHeight, bool bPortrait, int& nX, int& nY)
{
    // Example: a 1000 by 800 stage and a 600 by 400 design give nX = 400 / 2 = 200. A design wider
    // than the stage gives a negative place, which keeps it centred with equal parts cut off on
    // both sides.
    nX = (nStageWidth - nDesignedWidth) >> 1;
    // For the same sizes portrait gives 400 / 2 = 200, while landscape gives (400 - 200) / 2 =
    // 100, a quarter of the spare 400.
    nY = bPortrait ? (nStageHeight - nDesignedHeight) >> 1 : ((nStageHeight >> 1) - (nDesignedHeight >> 1)) >> 1;
}

void CKtvTumbloPromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    Base::RefreshGameStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!pStage || !m_pTableGroup)
        return;
    const bool bPortrait = m_eDeviceOrientation == ORIENTATION_PORTRAIT;
    // A layout is stored by its long and short side, not by width and height, so the sides are
    // assigned by orientation: in portrait the short one is the width, in landscape the long one.
    const SLayoutSize& layout = bPortrait ? m_layoutPortrait : m_layoutLandscape;
    const int nDesignedWidth = bPortrait ? layout.nShort : layout.nLong;
    const int nDesignedHeight = bPortrait ? layout.nLong : layout.nShort;
    int nX = 0;
    int nY = 0;
    TableGroupPosition(pStage->GetWidth(), pStage->GetHeight(), nDesignedWidth, nDesignedHeight, bPortrait, nX, nY);
    CKtvStageLock lock(pStage);
    m_pTableGroup->SetPos(nX, nY);
    // The background is told after the table group has its new place. It is not reached when there
    // is no active stage or no table group.
    if (m_spBackground)
        m_spBackground->OnStageResizedNotify(false, 0, 0);
}

void CKtvTumbloPromotionGame::OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                           libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedLayoutStageObjects(eOrientation, pStage);
    // Must be read before the change, while the pointers still lead to the old stage's buttons. A
    // missing button counts as hidden.
    m_bFlipButtonWasVisible = m_pFlipButton && m_pFlipButton->GetVisible();
    m_bCollectButtonWasVisible = m_pCollectButton && m_pCollectButton->GetVisible();
}

void CKtvTumbloPromotionGame::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                     libzarn::IStage* pStage)
{
    Base::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    if (!pStage)
        return;
    // The new stage has its own button objects whose visibility does not follow the old ones, so
    // they are looked up again and given the state saved before the change. Without this a Flip or
    // Collect button on offer could vanish on rotation, or a hidden one appear.
    m_pFlipButton = pStage->GetDisplayObject("tumbloButtonPlay");
    m_pCollectButton = pStage->GetDisplayObject("tumbloButtonCollect");
    if (m_pFlipButton)
        m_pFlipButton->SetVisible(m_bFlipButtonWasVisible);
    if (m_pCollectButton)
        m_pCollectButton->SetVisible(m_bCollectButtonWasVisible);
}

void CKtvTumbloPromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                   libzarn::IStage* pStage)
{
    Base::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    // RefreshGameStageObjectsPositions moves whatever m_pTableGroup points to, so it must lead to
    // the group on the new stage. Without a stage the old pointer is kept.
    if (pStage)
        m_pTableGroup = pStage->GetDisplayObject("tumbloTableGroup");
}

} // namespace ketra_tumblo
