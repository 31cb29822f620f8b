// The wheel game's construction, configuration, display objects, sounds and teardown.
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21DataLogicProviderPromoXmpp.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

const char* const CZentrix21PromotionGame::GAMEMODULE_NAME = "zentrix21";
const char* const CZentrix21PromotionGame::GAME_LANGUAGE_LOCALIZER_ALIAS = "zentrix21";
// The spin and highlight strings are prefixes that a count follows. An unfinished round carries
// its step in this form, so changing a word here would leave rounds saved under the old word
// unrecognised.
const char* const CZentrix21PromotionGame::RESTORE_STATE_SPIN_PREFIX = "spin";
const char* const CZentrix21PromotionGame::RESTORE_STATE_HIGHLIGHT_WIN_SECTOR_PREFIX = "highlight";
const char* const CZentrix21PromotionGame::RESTORE_STATE_SHOWING_WIN = "winshow";
const char* const CZentrix21PromotionGame::RESTORE_STATE_SHOWING_WIN_RESULT = "showresult";
const char* const CZentrix21PromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP = "talvekZentrix21HideGameInfoPopup";

// The entries stand in the order of eTweens, because ReadTweenLists pairs them by index. The array
// size does not reveal two swapped names: each list would simply load under the other's role.
const char* const CZentrix21PromotionGame::TWEEN_PARAMETER_NAMES[TW_COUNT] = {
    "defSectorHighlightLevelUpAnimationTweens",
    "defSectorWinSpiralAppearAnimations",
    "defSectorWinSpiralOuterEdgeHighlightAnimation",
    "defSectorPrizeTextBigLineAnimationTweens",
    "defSectorPrizeTextSmallLineAnimationTweens",
    "defSectorBottomEdgeHighlightLevelUpAnimationTweens",
    "defSectorHighlightTextureSpinAnimationTweens",
    "defSectorHighlightEdgesSpinAnimationTweens",
    "defSectorRunningEdgeSpinAnimationTweens",
    "defSectorFirstBattleAppearAnimationTweens",
    "defSectorSecondBattleAppearAnimationTweens",
    "defSectorFirstBattleHighlightEdgeAppearAnimationTweens",
    "defSectorSecondBattleHighlightEdgeAppearAnimationTweens",
    "defSectorBattleDisappearAnimationTweens",
    "defSectorBattleHighlightEdgeDisappearAnimationTweens",
    "defSectorBattleRunningEdgeHighlightAnimation",
};

namespace {

// Replaces the first "%d" by the number, so "zx21WheelSector%d" with 3 gives "zx21WheelSector3". A
// string without the placeholder comes back unchanged.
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

// Searches below one parent because the parts of a sector carry the same id in every sector; a
// search of the whole stage could not tell them apart. A null stage or parent gives null, so a
// failed lookup can be passed straight on.
libzarn::IDisplayObject* FindInside(libzarn::IStage* pStage, libzarn::IDisplayObject* pParent, const char* pszId)
{
    return pStage && pParent ? pStage->GetDisplayObject(TKtvString<char>(pszId), pParent) : nullptr;
}

// Null stands for "no usable list", which TierEntry accepts, so a setting of the wrong type ends
// in the same fallbacks as an absent one.
std::shared_ptr<CKtvVariant> ListVariable(const CKtvVariant* pValue)
{
    if (!dbread::IsVector(pValue))
        return nullptr;
    auto sp = std::make_shared<CKtvVariant>();
    sp->CopyFrom(*pValue);
    return sp;
}

float FiniteFloat(const CKtvVariant* pValue, float fDefault)
{
    if (!dbread::IsNumber(pValue))
        return fDefault;
    const double d = dbread::Double(pValue);
    // NaN and infinity take the default, since a later std::clamp would let NaN through. The limit
    // of 1e9 either way keeps the conversion from double to float in range.
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1e9, 1e9)) : fDefault;
}

} // namespace

CZentrix21PromotionGame::CZentrix21PromotionGame()
{
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/zentrix21/zentrix21.rdf.bin";
    m_strAssetsGroupName = "ketra_zentrix21";
    m_strLangLocalizerAlias = GAME_LANGUAGE_LOCALIZER_ALIAS;
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerBrand = pApp->GetAppPartnerBrand();
    m_strPromotionGameId = GAMEMODULE_NAME;
    m_strMuteSettingKey = "zentrix21SoundsMuted";
    // One list of saved animation states per sector; the inner lists start empty.
    m_vecSectorsOrientationData.resize(static_cast<size_t>(m_nSectorCount));
    const auto llNow = std::chrono::system_clock::now().time_since_epoch().count();
    m_random.seed(static_cast<uint64_t>(static_cast<uint32_t>(llNow)));
}

// The argument is ignored; delegating runs the whole default setup.
CZentrix21PromotionGame::CZentrix21PromotionGame(void*) : CZentrix21PromotionGame() {}

CZentrix21PromotionGame::~CZentrix21PromotionGame()
{
    // The body runs while the members and the base still exist, which the stage lock and the sound
    // calls need. A virtual call made here reaches this class's version, not an override in a
    // derived class.
    DestroyGameUI();
}

std::shared_ptr<libzarn::IGameModule> CZentrix21PromotionGame::CreateZentrix21PromotionGameModule()
{
    return std::make_shared<CZentrix21PromotionGame>();
}

bool CZentrix21PromotionGame::CreateGameDataLogicProvider()
{
    auto up = std::make_unique<CZentrix21DataLogicProviderPromoXmpp>();
    m_pDataLogicProvider = std::move(up);
    return true;
}

bool CZentrix21PromotionGame::CreateGameDataStorageProvider()
{
    auto up = std::make_unique<CZentrix21PromoGameDataStorage>();
    // m_pDataStorage owns the storage, and m_pStorage is a plain pointer to the same object with
    // its concrete type. Moving the unique_ptr does not move the object, so the pointer stays good
    // until the owner is reset or replaced.
    m_pStorage = up.get();
    m_pDataStorage = std::move(up);
    return true;
}

void CZentrix21PromotionGame::ReadSettings()
{
    m_spPrizeTextRegularColors = ListVariable(Variable("tierPrizeTextRegularColors"));
    m_spPrizeTextWinColors = ListVariable(Variable("tierPrizeTextWinColors"));
    m_spSectorHighlightTextures = ListVariable(Variable("tierSectorHighlightTextures"));
    m_spSectorEdgeTextures = ListVariable(Variable("tierSectorEdgesHighlightTextures"));
    m_spCenterCoverTextures = ListVariable(Variable("tierSectorCenterCoverTextures"));
    m_spWinSpiralTexturePrefixes = ListVariable(Variable("tierSectorWinSpiralTextureSlicesPrefix"));
    SConfig& c = m_config;
    // Without a number the value already in the config stays, 1000 ms at first. Numbers are held
    // between zero and one hour.
    if (const CKtvVariant* p = Variable("timeShowNoWinSector"); dbread::IsNumber(p))
        c.llTimeShowNoWinSector = std::clamp<int64_t>(dbread::Int64(p), 0, 3600000);
    c.fTimeDiffLevelUpSectorAnimationStart =
        std::clamp(FiniteFloat(Variable("timeDiffLevelUpSectorAnimationStart"), 100.0f), 0.0f, 60000.0f);
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    const int nLimit = pApp ? pApp->GetAppFPSLimit() : 0;
    const int nFps = nLimit > 0 ? nLimit : DEFAULT_FPS;
    m_fFrameMs = 1000.0f / float(nFps);
    // The step between sectors is never shorter than one frame. At a limit of 10 frames per second
    // a frame lasts 100 ms, so the default of 70 becomes 100; at 60 a frame is about 16.7 ms and
    // 70 stays.
    c.fTimeDiffSpinSectorAnimationStart = std::min(
        std::max(FiniteFloat(Variable("timeDiffSpinSectorAnimationStart"), 70.0f), 1000.0f / float(nFps)), 60000.0f);
    const int32_t nMin = dbread::Int(Variable("timeMinSpinLimit"), 2000);
    // A minimum outside 1000 to 5000 falls back to 1000 and not to the nearer bound, so 6000 gives
    // 1000.
    c.nTimeMinSpinLimit = nMin >= 1000 && nMin <= 5000 ? nMin : 1000;
    const int32_t nMax = dbread::Int(Variable("timeMaxSpinLimit"), 5000);
    // The maximum depends on the minimum settled just above, so the two must be read in this
    // order. It has to exceed the minimum by more than a second and stay within 10000, otherwise
    // it becomes the minimum plus 1000. With a minimum of 2000, 4500 is kept, while 2500 and 12000
    // both give 3000.
    c.nTimeMaxSpinLimit = nMax <= 10000 && nMax > c.nTimeMinSpinLimit + 1000 ? nMax : c.nTimeMinSpinLimit + 1000;
    c.fSpinSlowdownRotations = std::clamp(FiniteFloat(Variable("spinSlowdownRotations"), 1.0f), 0.5f,
                                          MAX_SLOWDOWN_ROTATIONS);
    const float fMinSpeed = FiniteFloat(Variable("spinSlowdownMinSpeed"), 0.3f);
    // An out-of-range speed returns to 0.3 instead of being clamped: 0.95 gives 0.3, not 0.9.
    c.fSpinSlowdownMinSpeed = fMinSpeed < 0.1f || fMinSpeed > 0.9f ? 0.3f : fMinSpeed;
    ReadString(m_varModuleData, "spinSlowdownTransition", c.strSpinSlowdownTransition);
    c.fTimeBattleSectorLit = std::clamp(FiniteFloat(Variable("timeBattleSectorLit"), 750.0f), 0.0f, 60000.0f);
    c.fTimeBattleEdgesStartDelay = std::clamp(FiniteFloat(Variable("timeBattleEdgesStartDelay"), 0.5f), 0.0f, 10.0f);
    const CKtvVariant* pBattles = Variable("numberOfBattles");
    // Only a list of exactly two entries replaces the default range. The lower one is clamped
    // first, so adding 1 to it cannot overflow, and the upper one is capped last. [5, 3] gives 5
    // to 6, [0, 4] gives 1 to 4, and [20, 3] gives 20 to 20 because 21 is cut to MAX_BATTLES.
    if (dbread::VectorSize(pBattles) == 2) {
        int32_t nLeast = dbread::Int(dbread::At(*pBattles, 0), 1);
        int32_t nMost = dbread::Int(dbread::At(*pBattles, 1), 4);
        nLeast = std::clamp(nLeast, 1, MAX_BATTLES);
        if (nMost < nLeast)
            nMost = nLeast + 1;
        c.nBattlesMin = nLeast;
        c.nBattlesMax = std::min(nMost, MAX_BATTLES);
    }
}

void CZentrix21PromotionGame::ReadTweenLists()
{
    for (int i = 0; i < TW_COUNT; ++i) {
        CKtvVariant list;
        // A role whose parameter is absent or not a list is set to null, which also drops a list
        // from an earlier read. Tweens passes that null on to its caller.
        m_aspTweens[i] = m_objModuleDef.GetParameter(TWEEN_PARAMETER_NAMES[i], list) && dbread::IsVector(&list)
                             ? std::make_shared<CKtvVariant>(std::move(list))
                             : nullptr;
    }
}

// The orientation is applied on each call, not when the lists are read, so a list asked for after
// a rotation matches the new orientation.
std::shared_ptr<CKtvVariant> CZentrix21PromotionGame::Tweens(eTweens eRole)
{
    const std::shared_ptr<CKtvVariant>& sp = m_aspTweens[eRole];
    return sp ? GetTweensDefByOrientation(&sp->AsVector(), m_eDeviceOrientation) : nullptr;
}

void CZentrix21PromotionGame::OnCreateGameLayout()
{
    // Taken before the base call so the test below sees the flag as it was on entry. The settings,
    // the tween lists, the login state and the message belong to the loading pass only.
    const bool bWasLoading = m_bLoading;
    Base::OnCreateGameLayout();
    if (!bWasLoading)
        return;
    // Settings and tween lists are filled before the state changes and the message goes out, so
    // whatever reacts to either finds them ready.
    ReadSettings();
    ReadTweenLists();
#ifdef KTV_PROMO_DEBUG
    if (const CKtvVariant* p = m_varDebugOptions.GetType() == CKtvVariant::Type::MAP
                                   ? m_varDebugOptions.GetFromMap("forceOutcome")
                                   : nullptr;
        dbread::IsVector(p))
        m_vecForcedOutcomes = p->AsVector();
    m_bForcedOutcomeAfterLoginOnly =
        dbread::Bool(m_varDebugOptions.GetFromMap("use_forceOutcome_after_login_only"), m_bForcedOutcomeAfterLoginOnly);
    m_bDebugTokensWhenNoneAvailable =
        dbread::Bool(m_varDebugOptions.GetFromMap("give_debug_tokens_when_no_available"), false);
#endif
    ChangeGameState(STATE_LOGIN_SENT);
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CZentrix21PromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    ChangeGameState(STATE_IDLE);
    Base::OnGameLayoutsCreatedNotifyHandler();
}

void CZentrix21PromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateGameStageUIElements(pStage);
    // The assignment looks its objects up on the stage by id, so they must exist by the time it
    // runs.
    AssignGameStageDisplayObjects(pStage, m_eDeviceOrientation);
}

void CZentrix21PromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateLayoutStageUIElements(pStage);
    AssignLayoutStageDisplayObjects(pStage);
}

void CZentrix21PromotionGame::AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Each stage has its own record, held by unique_ptr so that its address stays the same while
    // the map grows. The plain pointers kept to records rely on that.
    std::unique_ptr<__SGameStageDisplayObjectsSet__>& upSet = m_mapGameStageSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SGameStageDisplayObjectsSet__>();
    // Set before the early return below, so a call for a stage that is already filled still makes
    // its record the current one.
    m_pCurrentGameStageSet = upSet.get();
    __SGameStageDisplayObjectsSet__& set = *upSet;
    // A found wheel group marks the record as filled. Going on would append the sectors and spiral
    // slices a second time and shift what their indexes mean.
    if (set.pWheelGroup)
        return;
    set.pWheelGroup = FindOn(pStage, "zx21WheelGroup");
    set.centerCover = FindOn(pStage, "zx21WheelCenterCoverChangeAni");
    set.ticketText = FindOn(pStage, "zx21WinTicketTextAppearingAni");
    set.pTicketTextMain = dynamic_cast<libzarn::CTextField*>(FindOn(pStage, "zx21TextTicketBig"));
    set.pTicketTextRest = dynamic_cast<libzarn::CTextField*>(FindOn(pStage, "zx21TextTicketSmall"));
    for (int i = 0;; ++i) {
        libzarn::IDisplayObject* pSector = FindOn(pStage, Indexed("zx21WheelSector%d", i));
        // The stage decides how many sectors the record gets, and the search ends at the first
        // gap: with ids 0, 1 and 3 only two are recorded.
        if (!pSector)
            break;
        __SWheelSectorDisplayObjectsSet__ sector;
        sector.pSector = pSector;
        sector.pWinContainer = FindInside(pStage, pSector, "zx21WheelSectorWinAniContainer");
        sector.pShadowTextImage =
            dynamic_cast<libzarn::CImage*>(FindInside(pStage, pSector, "zx21WheelSectorShadowTextImage"));
        sector.highlight = FindInside(pStage, pSector, "zx21WheelSectorHighlightAni");
        sector.textMain = FindInside(pStage, pSector, "zx21WheelSectorAniTextBigLine");
        sector.textRest = FindInside(pStage, pSector, "zx21WheelSectorAniTextSmallLine");
        set.vecSectors.push_back(sector);
    }
    // Indexed parts whose index has no sector are ignored.
    const struct {
        const char* pszFormat;
        Helper __SWheelSectorDisplayObjectsSet__::*pMember;
    } aParts[] = {
        {"zx21SectorBottomEdgeHighlightAni%d", &__SWheelSectorDisplayObjectsSet__::edgeBottom},
        {"zx21SectorLeftEdgeHighlightAni%d", &__SWheelSectorDisplayObjectsSet__::edgeLeft},
        {"zx21SectorRightEdgeHighlightAni%d", &__SWheelSectorDisplayObjectsSet__::edgeRight},
        {"zx21SectorBottomEdgeRunningLightAni%d", &__SWheelSectorDisplayObjectsSet__::running},
        {"zx21SectorBottomEdgeRunningLight2Ani%d", &__SWheelSectorDisplayObjectsSet__::running2},
        {"zx21TicketAppearing%d", &__SWheelSectorDisplayObjectsSet__::ticket},
    };
    // Each row fills one helper member across the sectors through a pointer to member, so a
    // further indexed part needs only a row and a field. A missing index ends that row alone, and
    // the remaining sectors keep an unassigned helper for it.
    for (const auto& part : aParts)
        for (size_t i = 0; i < set.vecSectors.size(); ++i) {
            libzarn::IDisplayObject* p = FindOn(pStage, Indexed(part.pszFormat, int(i)));
            if (!p)
                break;
            set.vecSectors[i].*part.pMember = p;
        }
    CKtvVariant spiralDef;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (pCreator && m_objModuleDef.GetParameter("defSectorWinSpiralAnimation", spiralDef)) {
        // The definition may be a single map, or a list. In a list of two the first entry is for
        // portrait and the second for the other orientation; a list of another length uses its
        // first entry.
        const CKtvVariant* pDef = &spiralDef;
        if (dbread::VectorSize(&spiralDef) == 2)
            pDef = dbread::At(spiralDef, eOrientation == ORIENTATION_PORTRAIT ? 0 : 1);
        else if (dbread::IsVector(&spiralDef))
            pDef = dbread::At(spiralDef, 0);
        if (dbread::IsMap(pDef))
            set.spWinSpiral = pCreator->CreateDisplayObjectFromDefWithChildren(*pDef);
    }
    // Slice k is child k of the spiral, so the order of children in the definition is the order of
    // the slices.
    if (set.spWinSpiral)
        for (int k = 0; k < set.spWinSpiral->GetChildrenCount(); ++k) {
            Helper slice;
            slice = set.spWinSpiral->GetChildAt(k).get();
            set.vecSpiralSlices.push_back(slice);
        }
    // The saved slice states are shared by all stages and sized by the first spiral that has
    // slices. Until then the vector is empty and the next stage tries again.
    if (m_vecSpiralOrientationData.empty())
        m_vecSpiralOrientationData.resize(set.vecSpiralSlices.size());
}

void CZentrix21PromotionGame::AssignLayoutStageDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SLayoutStageDisplayObjectsSet__>& upSet = m_mapLayoutStageSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SLayoutStageDisplayObjectsSet__>();
    upSet->pButtonSpin = FindOn(pStage, "zentrix21ButtonSpin");
    // Points at the record's field, not at the button itself, so a later lookup that changes the
    // field is seen by GetSpinButton. ReleaseRecords must clear it, since the field goes away with
    // the record.
    m_ppButtonSpin = &upSet->pButtonSpin;
}

libzarn::IDisplayObject* CZentrix21PromotionGame::GetSpinButton() const
{
    return m_ppButtonSpin ? *m_ppButtonSpin : nullptr;
}

void CZentrix21PromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    Base::RefreshGameStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!pStage || !m_pCurrentGameStageSet || !m_pCurrentGameStageSet->pWheelGroup)
        return;
    // Held to the end of the method, so the move and the showing of the wheel both happen under
    // the stage lock.
    CKtvStageLock lock(pStage);
    m_pCurrentGameStageSet->pWheelGroup->SetPos(pStage->GetWidth() / 2, pStage->GetHeight() / 2);
    m_pCurrentGameStageSet->pWheelGroup->SetVisible(true);
}

const CKtvVariant* CZentrix21PromotionGame::TierEntry(const std::shared_ptr<CKtvVariant>& spList, int nTier) const
{
    // The negative test must come before the cast: tier -1, the initial value of m_nWheelTier,
    // would otherwise become a huge index.
    if (!spList || nTier < 0)
        return nullptr;
    return dbread::At(*spList, static_cast<size_t>(nTier));
}

TKtvString<char> CZentrix21PromotionGame::TierString(const std::shared_ptr<CKtvVariant>& spList, int nTier) const
{
    const CKtvVariant* p = TierEntry(spList, nTier);
    return p && p->GetType() == CKtvVariant::Type::STRING ? p->AsString() : TKtvString<char>();
}

uint32_t CZentrix21PromotionGame::TierColor(const std::shared_ptr<CKtvVariant>& spList, int nTier) const
{
    const CKtvVariant* p = TierEntry(spList, nTier);
    // Read as 64 bits because a colour with its top bit set, such as 0xFFFF0000 (4294901760), does
    // not fit a signed 32-bit integer. A tier without a number gets 0xFFFFFFFF.
    return dbread::IsNumber(p) ? static_cast<uint32_t>(dbread::Int64(p)) : 0xFFFFFFFFu;
}

// Takes the id by reference and leaves it at -1, so stopping the same sound twice does nothing the
// second time.
void CZentrix21PromotionGame::StopSoundId(int64_t& llId)
{
    if (llId > 0)
        StopGameSound(llId);
    llId = -1;
}

void CZentrix21PromotionGame::PlayAmbientSound()
{
    // Starts the sound only while no id is held, so repeated calls do not layer it.
    // StopAmbientSound puts the id back to -1, which lets it start again.
    if (m_llAmbientSoundId == -1)
        m_llAmbientSoundId = PlayGameSound("ketra_zentrix21_ambient0", true, 0, 1.0f, false);
}

void CZentrix21PromotionGame::StopAmbientSound()
{
    if (m_llAmbientSoundId > 0) {
        StopGameSound(m_llAmbientSoundId);
        m_llAmbientSoundId = -1;
    }
}

void CZentrix21PromotionGame::StopAllSoundEffects()
{
    // Walks pointers to the members so that StopSoundId resets the real ids. The ambient sound is
    // left out because hiding the game only pauses it.
    for (int64_t* p : {&m_llSpinSoundId, &m_llSpinEndSoundId, &m_llAnticipationSoundId, &m_llRiserSoundId})
        if (*p > 0)
            StopSoundId(*p);
}

void CZentrix21PromotionGame::ShowGameModuleStages(bool bShow)
{
    Base::ShowGameModuleStages(bShow);
    if (!m_pSoundsManager)
        return;
    if (bShow) {
        if (m_llAmbientSoundId > 0)
            m_pSoundsManager->ResumeSound(m_llAmbientSoundId);
        return;
    }
    // The ambient id is kept while hidden so that showing the game can resume the same sound. The
    // effects are stopped for good and do not return with the stages.
    if (m_llAmbientSoundId > 0)
        m_pSoundsManager->PauseSound(m_llAmbientSoundId);
    StopAllSoundEffects();
}

void CZentrix21PromotionGame::ReleaseRecords()
{
    // The spiral is taken off its parent before the records go, because clearing a record drops
    // only the record's own reference and a parent could still hold the object.
    for (auto& [pStage, upSet] : m_mapGameStageSets)
        if (upSet && upSet->spWinSpiral)
            upSet->spWinSpiral->RemoveFromParent(false);
    m_mapGameStageSets.clear();
    m_mapLayoutStageSets.clear();
    // These two point into the records just destroyed and would dangle; the awaited pointers below
    // are dropped with them.
    m_pCurrentGameStageSet = nullptr;
    m_ppButtonSpin = nullptr;
    m_pAwaitedWinHighlight = nullptr;
    m_pAwaitedSpiralSlice = nullptr;
    m_pAwaitedLevelUpHighlight = nullptr;
}

// Can run more than once: the maps are then empty and the sound ids already -1. The inner block
// releases the stage lock before the sounds are stopped.
void CZentrix21PromotionGame::DestroyGameUI()
{
    {
        CKtvStageLock lock(m_pMainStage);
        ReleaseRecords();
    }
    StopAmbientSound();
    StopAllSoundEffects();
}

} // namespace ketra_zentrix21
