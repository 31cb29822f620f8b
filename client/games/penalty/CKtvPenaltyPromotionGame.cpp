// The penalty game's construction, definition values, display objects per stage, controls, sounds and teardown.
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"

#include <cmath>
#include <string>

#include "client/games/penalty/CKtvPenaltyDataLogicProviderPromoXmpp.h"
#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"
#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_penalty {

using namespace ktvpokerlib;

// Sets up the penalty game module and takes it down again: asset names, data providers, definition
// values and the display objects of the game, layout and aux stages. Object sets are cached per
// stage, and the pointers to the current sets are what the kick and the win show work on. The
// first layout creation reads the definition values, sets the background and posts the layout
// notice, which moves the game from loading to Idle. The ambient sound is kept by a handle that
// showing, hiding and teardown share. Teardown drops the cached sets together with the pointers
// into them.
const char* const CKtvPenaltyPromotionGame::GAMEMODULE_NAME = "penalty";
const char* const CKtvPenaltyPromotionGame::RESTORE_STATE_IDLE = "idle";
const char* const CKtvPenaltyPromotionGame::RESTORE_STATE_PLAY = "play";
const char* const CKtvPenaltyPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP = "talvekPenaltyHideGameInfoPopup";
const char* const CKtvPenaltyPromotionGame::SETTINGS_KEY_SOUNDS_MUTED = "penaltySoundsMuted";

namespace {

// Replaces the first "%d" only, so "button_kick_zone%d" with 3 gives "button_kick_zone3". A text
// without the placeholder comes back unchanged.
std::string Indexed(const char* pszFormat, int n)
{
    std::string str = pszFormat;
    const size_t at = str.find("%d");
    if (at != std::string::npos)
        str.replace(at, 2, std::to_string(n));
    return str;
}

libzarn::IDisplayObject* FindOn(libzarn::IStage* pStage, const std::string& strId)
{
    return pStage ? pStage->GetDisplayObject(strId) : nullptr;
}

// A missing object gives a null animation, so callers can chain this onto FindOn and check just
// the result.
libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// A pair of finite numbers; false (and nothing written) for a list of another length or kind.
template <typename T>
bool ReadPair(const CKtvVariant* pValue, T (&aOut)[2])
{
    if (dbread::VectorSize(pValue) != 2)
        return false;
    // Both items are read into a local first, so a bad second item cannot leave aOut half changed.
    T aRead[2];
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pItem = dbread::At(*pValue, i);
        // The finite test goes through the double value for integer pairs too, so one NaN or
        // infinite item refuses the whole pair.
        if (!dbread::IsNumber(pItem) || !std::isfinite(dbread::Double(pItem)))
            return false;
        if constexpr (std::is_integral_v<T>)
            aRead[i] = static_cast<T>(dbread::Int(pItem));
        else
            aRead[i] = static_cast<T>(dbread::Double(pItem));
    }
    aOut[0] = aRead[0];
    aOut[1] = aRead[1];
    return true;
}

// Anything but a list leaves the target as it was, so a missing definition keeps the member's
// initial value.
void CopyList(const CKtvVariant* pValue, CKtvVariant& out)
{
    if (dbread::IsVector(pValue))
        out.CopyFrom(*pValue);
}

} // namespace

CKtvPenaltyPromotionGame::CKtvPenaltyPromotionGame()
{
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/penalty/penalty-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/penalty/penalty.rdf.bin";
    m_strAssetsGroupName = "ketra_penalty";
    m_strLangLocalizerAlias = "penalty";
    m_strPartnerBrand = "pellor";
    m_strPromotionGameId = GAMEMODULE_NAME;
    m_strMuteSettingKey = SETTINGS_KEY_SOUNDS_MUTED;
    // Unseeded, the generator would start from the library's fixed default and each new game would
    // repeat the same goalie sequence.
    SeedGoalieDraw();
}

CKtvPenaltyPromotionGame::~CKtvPenaltyPromotionGame()
{
    // The call is virtual, but from a destructor it runs this class's version; an override in a
    // derived class is not reached here.
    DestroyGameUI();
}

std::shared_ptr<libzarn::IGameModule> CKtvPenaltyPromotionGame::CreatePenaltyPromotionGameModule()
{
    return std::make_shared<CKtvPenaltyPromotionGame>();
}

bool CKtvPenaltyPromotionGame::CreateGameDataLogicProvider()
{
    m_pDataLogicProvider = std::make_unique<CKtvPenaltyDataLogicProviderPromoXmpp>(m_pMainStage);
    return true;
}

bool CKtvPenaltyPromotionGame::CreateGameDataStorageProvider()
{
    auto up = std::make_unique<CKtvPenaltyPromoGameDataStorage>();
    // m_pDataStorage owns the storage, while m_pStorage is a plain pointer of the concrete type
    // for the prize queries. It has to be taken before the move empties the local, and it is valid
    // only as long as m_pDataStorage holds this object.
    m_pStorage = up.get();
    m_pDataStorage = std::move(up);
    return true;
}

// Every value is optional: one that is missing or of the wrong kind leaves its member as it was,
// so the defaults in the class stay in force. OnCreateGameLayout calls this before the background
// and the states need the values.
void CKtvPenaltyPromotionGame::ReadGameVariables()
{
    ReadPair(Variable("designed_stage_min_fov"), m_afDesignedMinFov);
    ReadPair(Variable("designed_stage_max_fov"), m_afDesignedMaxFov);
    ReadPair(Variable("desgned_stage_resize_background_yoffset"), m_anBackgroundYOffset);
    CopyList(Variable("goalie_idle_animations"), m_varGoalieIdleAnimations);
    CopyList(Variable("goalie_action_animations"), m_varGoalieActionAnimations);
    CopyList(Variable("goalie_animations_exclusion"), m_varGoalieAnimationsExclusion);
    CopyList(Variable("ball_animation_loose_tweens"), m_varBallLooseTweens);
    CopyList(Variable("ball_animation_win_tweens"), m_varBallWinTweens);
    if (const CKtvVariant* p = Variable("ketra_penalty_whistle_sound_length"); dbread::IsNumber(p))
        m_nWhistleSoundLengthMs = dbread::Int(p, DEFAULT_WHISTLE_SOUND_LENGTH_MS);
}

void CKtvPenaltyPromotionGame::OnCreateGameLayout()
{
    // Read before the base call, so the choice below rests on the flag as it was on entry,
    // whatever the base does to it.
    const bool bWasLoading = m_bLoading;
    Base::OnCreateGameLayout();
    if (!bWasLoading)
        return;
    ReadGameVariables();
    // Starts as true so that a game without a background still posts the layout notice; otherwise
    // nothing here would take it out of loading.
    bool bHasTexture = true;
    if (m_spBackground) {
        // The lock ends with this block, before ChangeGameState, because the state entries take
        // stage locks themselves.
        CKtvStageLock lock(m_pMainStage);
        m_spBackground->Show(true);
        m_spBackground->SetBackground(m_nInitialTier, -1, false);
        bHasTexture = m_spBackground->HasAssignedTexture();
    }
    ChangeGameState(STATE_LOGIN_SENT);
    // While the background has no texture yet, the notice is held back and the background's own
    // notice brings the game to Idle instead.
    if (bHasTexture)
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CKtvPenaltyPromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    // The layout is announced both by its own notice and by the background's; only the first enters Idle.
    if (!m_bLoading)
        return;
    ChangeGameState(STATE_IDLE);
    Base::OnGameLayoutsCreatedNotifyHandler();
}

void CKtvPenaltyPromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateGameStageUIElements(pStage);
    AssignGameStageDisplayObjects(pStage);
    if (!pStage)
        return;
    m_pGameGroup = FindOn(pStage, "penaltyGameGroup");
    // The object set and the group are refreshed on each call, but the background control is made
    // only once.
    if (m_spBackground)
        return;
    auto spBackground = std::make_shared<CKtvPromoGameBackgroundCtrl>();
    spBackground->SetAssetsGroupName(m_strAssetsGroupName);
    // The member is set only after Create succeeded. On failure the control is dropped,
    // m_spBackground stays null, and the next call tries again.
    if (!spBackground->Create(pStage->GetDisplayObjectPtr("promoGameBackground"), &m_objModuleDef))
        return;
    m_spBackground = spBackground;
    RegisterCommonUIView(m_spBackground, GAME_STAGE);
    RegisterMessageHandlerUIElement(m_spBackground);
}

void CKtvPenaltyPromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateLayoutStageUIElements(pStage);
    if (!pStage)
        return;
    m_pStartButton = FindOn(pStage, "penaltyButtonStart");
    // Made with the layout rather than when first shown: registering a message handler takes the module's handler
    // lock, which a state entry must not take after the state's own.
    CreatePenaltyInfoPopup(pStage);
    if (m_spPrizeLadder)
        return;
    auto spLadder = std::make_shared<CKtvPenaltyPrizeLadderCtrl>();
    // The ladder is handed the storage pointer as it is now, so CreateGameDataStorageProvider has
    // to run before the layout stage is built.
    spLadder->AttachDataStorage(m_pStorage);
    if (!spLadder->Create(pStage->GetDisplayObjectPtr("penaltyPrizeLadderView"), &m_objModuleDef))
        return;
    m_spPrizeLadder = spLadder;
    RegisterCommonUIView(m_spPrizeLadder, LAYOUT_STAGE);
}

void CKtvPenaltyPromotionGame::CreateAuxStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateAuxStageUIElements(pStage);
    AssignAuxStageDisplayObjects(pStage);
}

// Makes the stage's set the current one and looks its objects up only while the set is unfilled,
// so returning to a known stage costs no new search. The set does not own the objects. A null
// stage leaves the current set unchanged.
void CKtvPenaltyPromotionGame::AssignGameStageDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The map holds each set through its own pointer, so adding another stage does not move a set
    // that m_pCurrentGameStageObjects points to.
    std::unique_ptr<__SGameStageDisplayObjectsSet__>& upSet = m_mapGameStageObjects[pStage];
    m_pCurrentGameStageObjects = nullptr;
    if (!upSet)
        upSet = std::make_unique<__SGameStageDisplayObjectsSet__>();
    __SGameStageDisplayObjectsSet__& set = *upSet;
    m_pCurrentGameStageObjects = upSet.get();
    // The group doubles as the mark of a filled set. If it was not found, the whole lookup runs
    // again on the next call, which is why the two lists are cleared below.
    if (set.pGroup)
        return;
    set.pGroup = FindOn(pStage, "penaltyGameGroup");
    // The cast gives null for an object of another class as well as for a missing one, so users of
    // the set have to check each pointer.
    set.pGoalie = dynamic_cast<CSpineAnimation*>(FindOn(pStage, "goalie"));
    set.pScene = dynamic_cast<libzarn::C3DSceneDisplayObject*>(FindOn(pStage, "3dscene"));
    set.pBall = dynamic_cast<libzarn::CTweenAnimation*>(FindOn(pStage, "ball_animation"));
    set.vecKickButtons.clear();
    set.vecSelectedMarks.clear();
    // Zones are numbered without gaps and the search stops at the first gap, so an index in either
    // list is the zone's number. With buttons and marks 0 to 5, step 6 finds neither and both
    // lists hold six. If only one of a pair exists, the lists differ in length by one, so each
    // needs its own bounds check.
    for (int i = 0; i < MAX_KICK_ZONES; ++i) {
        libzarn::IDisplayObject* pButton = FindOn(pStage, Indexed("button_kick_zone%d", i));
        if (pButton)
            set.vecKickButtons.push_back(pButton);
        libzarn::IDisplayObject* pMark = FindOn(pStage, Indexed("selected_kick_zone%d", i));
        if (!pMark)
            break;
        set.vecSelectedMarks.push_back(pMark);
        if (!pButton)
            break;
    }
    // Position and size become edges: x 100 and width 300 give left 100 and right 400. Without the
    // image all four stay 0 and HasNet is false.
    if (libzarn::IDisplayObject* pNet = FindOn(pStage, "image_net")) {
        set.nNetLeft = pNet->GetPosX();
        set.nNetTop = pNet->GetPosY();
        set.nNetRight = pNet->GetPosX() + pNet->GetWidth();
        set.nNetBottom = pNet->GetPosY() + pNet->GetHeight();
    }
}

void CKtvPenaltyPromotionGame::AssignAuxStageDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SAuxStageDisplayObjectsSet__>& upSet = m_mapAuxStageObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<__SAuxStageDisplayObjectsSet__>();
    __SAuxStageDisplayObjectsSet__& set = *upSet;
    m_pCurrentAuxStageObjects = upSet.get();
    // Here the container is the mark of a filled set; without it the parts are looked up again on
    // the next call.
    if (set.pContainer)
        return;
    set.pContainer = FindOn(pStage, "winshowContainer");
    set.pFade = FindOn(pStage, "ani_winshow_fade");
    set.pFadeAnimation = AnimationOf(set.pFade);
    set.pRays = FindOn(pStage, "ani_winshow_rays");
    set.pRaysAnimation = AnimationOf(set.pRays);
    set.pGoal = FindOn(pStage, "ani_winshow_goal");
    set.pGoalAnimation = AnimationOf(set.pGoal);
    set.pRaysImage = FindOn(pStage, "winshowRays");
    set.pGoalPlate = FindOn(pStage, "winshowGoalPlate");
}

// Tries the position's own sound first, so position 3 asks for "ketra_penalty_ambient3". A
// repeated position does nothing unless bForce is set. While muted the position is not recorded,
// so one first asked for then can still start its sound later.
void CKtvPenaltyPromotionGame::PlayAmbientSound(int nPosition, bool bForce)
{
    if (!m_pSoundsManager || m_bSoundsMuted || (!bForce && nPosition == m_nAmbientPosition))
        return;
    const long long llHandle = PlayGameSound(Indexed("ketra_penalty_ambient%d", nPosition), true, 0, 1.0f, false);
    // The new sound starts before the old one stops, so a failed start leaves the old one playing.
    if (llHandle > 0) {
        StopAmbientSound();
        // The general sound is only a fallback for silence: a position without its own sound keeps
        // what is already playing.
        m_llAmbientSoundHandle = llHandle;
    } else if (m_llAmbientSoundHandle <= 0) {
        m_llAmbientSoundHandle = PlayGameSound("ketra_penalty_ambient", true, 0, 1.0f, false);
    }
    // Recorded even when no sound started, so later calls for this position do not try again
    // without bForce.
    m_nAmbientPosition = nPosition;
}

void CKtvPenaltyPromotionGame::StopAmbientSound()
{
    if (m_llAmbientSoundHandle > 0)
        StopGameSound(m_llAmbientSoundHandle);
    // Reset in every case, so a second stop does nothing and the next PlayAmbientSound sees that
    // no sound is held.
    m_llAmbientSoundHandle = -1;
}

// Hiding pauses the ambient sound instead of stopping it; the handle stays valid for the resume
// when the stages are shown again.
void CKtvPenaltyPromotionGame::ShowGameModuleStages(bool bShow)
{
    Base::ShowGameModuleStages(bShow);
    if (!m_pSoundsManager || m_llAmbientSoundHandle <= 0)
        return;
    if (bShow)
        m_pSoundsManager->ResumeSound(m_llAmbientSoundHandle);
    else
        m_pSoundsManager->PauseSound(m_llAmbientSoundHandle);
}

void CKtvPenaltyPromotionGame::CreatePenaltyInfoPopup(libzarn::IStage* pStage)
{
    // One popup serves the whole module. If Create fails the member stays null, ShowGameInfoPopup
    // does nothing, and the next layout stage tries again.
    if (m_spInfoPopup || !pStage)
        return;
    auto spPopup = std::make_shared<CKtvPenaltyGameInfoPopup>();
    if (!spPopup->Create(pStage->GetDisplayObjectPtr("penaltyGameInfoPopup"), &m_objModuleDef))
        return;
    m_spInfoPopup = spPopup;
    RegisterCommonUIView(m_spInfoPopup, LAYOUT_STAGE);
    RegisterMessageHandlerUIElement(m_spInfoPopup);
}

void CKtvPenaltyPromotionGame::ShowGameInfoPopup(bool bWithDontShowAgain)
{
    if (!m_spInfoPopup)
        return;
    // Set before Show, so the popup does not appear with the check box of an earlier call.
    m_spInfoPopup->SetCheckBoxActive(bWithDontShowAgain);
    m_spInfoPopup->Show(true);
}

// The current pointers point into the sets owned by the maps, so they must be nulled along with
// them or they would dangle.
void CKtvPenaltyPromotionGame::ReleaseObjectSets()
{
    m_mapGameStageObjects.clear();
    m_mapAuxStageObjects.clear();
    m_pCurrentGameStageObjects = nullptr;
    m_pCurrentAuxStageObjects = nullptr;
}

// Can run more than once, since each step accepts work already done. The background is only
// hidden; its shared pointer is kept.
void CKtvPenaltyPromotionGame::DestroyGameUI()
{
    StopAmbientSound();
    {
        CKtvStageLock lock(m_pMainStage);
        ReleaseObjectSets();
        m_pGameGroup = nullptr;
        m_pStartButton = nullptr;
        if (m_spBackground)
            m_spBackground->Show(false);
    }
}

} // namespace ketra_penalty
