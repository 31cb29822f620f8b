/*
 * Plays an all-in scene on a stage of its own, where copies of seats, board and pots stand in for
 * the real ones. Show(true) finds the stage's objects, starts the animations, collects the seats
 * in play in m_vecParticipants and then hides the real seats; Show(false) brings the real table
 * back before it clears the copies. A rotation runs in two halves: OnBeforeOrientationChanged
 * saves and stops the animations, and OnOrientationChanged applies the saved states to the other
 * stage's objects. The scene stage's lock and the main stage's lock are taken in turn, not one
 * inside the other.
 */
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"

#include <cstdio>

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/BigAllInSceneTools.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace bigallin;

namespace {

int CurrentOrientation()
{
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

CVortan20TableBigAllInPreFlopScene::__SAnimatedObject__ MakeAnimated(std::shared_ptr<libzarn::IDisplayObject> spObject)
{
    return {spObject, AnimationOf(spObject.get())};
}

// Id "Scene", name "PlayerGlowContainer" and 3 give "ScenePlayerGlowContainer3"; text beyond 255
// characters is cut off.
TKtvString<char> Numbered(const TKtvString<char>& strId, const char* pszName, int n)
{
    char szBuffer[256];
    std::snprintf(szBuffer, sizeof szBuffer, "%s%s%d", strId.c_str(), pszName, n);
    return TKtvString<char>(szBuffer);
}

// Containers "<id><name><d>" for d = 0, 1, ... up to the first one missing, childless or without an animated child.
std::vector<CVortan20TableBigAllInPreFlopScene::__SPlayerGlowAnimationData__>
FindGlows(libzarn::IStage& stage, const TKtvString<char>& strId, const char* pszName)
{
    // Stopping at the first gap keeps the position in the result equal to the container's number,
    // which callers use as the seat index. Within a glow, layers and animations run in parallel:
    // the same index means the same child.
    std::vector<CVortan20TableBigAllInPreFlopScene::__SPlayerGlowAnimationData__> vecGlows;
    for (int d = 0; d < kMaxSeats; ++d) {
        CVortan20TableBigAllInPreFlopScene::__SPlayerGlowAnimationData__ glow;
        glow.container = stage.GetDisplayObjectPtr(std::string(Numbered(strId, pszName, d).c_str()));
        if (!glow.container)
            break;
        for (int i = 0; i < glow.container->GetChildrenCount(); ++i) {
            auto spChild = glow.container->GetChildAt(i);
            if (libzarn::IAnimation* pAnimation = AnimationOf(spChild.get())) {
                glow.layers.push_back(spChild);
                glow.animations.push_back(pAnimation);
            }
        }
        if (glow.layers.empty())
            break;
        vecGlows.push_back(std::move(glow));
    }
    return vecGlows;
}

} // namespace

CVortan20TableBigAllInPreFlopScene::CVortan20TableBigAllInPreFlopScene(CVortan20CashGameTableLibBase* pTable)
    : m_pTable(pTable)
{
}

CVortan20TableBigAllInPreFlopScene::~CVortan20TableBigAllInPreFlopScene() = default;

bool CVortan20TableBigAllInPreFlopScene::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!m_pTable || !spContainer || !pDefinitions || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    const TKtvString<char> strConfigId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationId"));
    CKtvVariant block;
    // The configuration block is required: without it the scene is not created and its members
    // stay as they were.
    if (strConfigId.empty() || !pDefinitions->GetParameter(strConfigId, block))
        return false;
    m_strContainerId = pszId;
    m_configuration = block;
    m_vecGlowStopFrames.clear();
    const CKtvVariant* pFrames = dbread::Find(block, "playerGlowAnimationFadeInStopFrames");
    // At most kMaxLayers frames are taken, with -1 as the fallback for an entry that gives no
    // number.
    for (size_t j = 0; j < dbread::VectorSize(pFrames) && j < kMaxLayers; ++j)
        m_vecGlowStopFrames.push_back(dbread::Int(dbread::At(*pFrames, j), -1));
    // Each sound name is read from the key beside its member; PlaySound does nothing for a name
    // that is empty.
    const std::pair<const char*, TKtvString<char>*> sounds[] = {
        {"soundFeatureId", &m_strSoundFeatureId},         {"soundPlayerHighlight1", &m_strSoundPlayerHighlight1},
        {"soundPlayerHighlight2", &m_strSoundPlayerHighlight2}, {"soundRoundBegins", &m_strSoundRoundBegins},
        {"soundRoundFinished", &m_strSoundRoundFinished}, {"soundVSSignDown", &m_strSoundVSSignDown},
        {"soundVSSignUp", &m_strSoundVSSignUp}};
    for (const auto& [pszKey, pTarget] : sounds)
        *pTarget = dbread::String(dbread::Find(block, pszKey));
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
    m_pStage = spContainer->GetStage();
    spContainer->SetVisible(false);
    return true;
}

std::unique_ptr<CVortan20TableBigAllInPreFlopScene::__SDisplayObjectsSet__>
CVortan20TableBigAllInPreFlopScene::FindObjects(libzarn::IStage* pStage, int nOrientation) const
{
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    auto find = [&](const char* pszSuffix) {
        return pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()) + pszSuffix);
    };
    upSet->container = find("");
    upSet->dimIn = MakeAnimated(find("AnimationDimIn"));
    upSet->dimHalfOut = MakeAnimated(find("AnimationDimHalfOut"));
    upSet->dimFullOut = MakeAnimated(find("AnimationDimFullOut"));
    upSet->logoIn = MakeAnimated(find("AnimationLogoIn"));
    upSet->logoOut = MakeAnimated(find("AnimationLogoOut"));
    // The search ends at the first number without an animated object, so an index in
    // quickHighlights is also a seat index.
    for (int d = 0; d < kMaxSeats; ++d) {
        __SAnimatedObject__ highlight = MakeAnimated(
            pStage->GetDisplayObjectPtr(std::string(Numbered(m_strContainerId, "PlayerQuickHighlightContainer", d).c_str())));
        if (!highlight.animation)
            break;
        upSet->quickHighlights.push_back(std::move(highlight));
    }
    upSet->glows = FindGlows(*pStage, m_strContainerId, "PlayerGlowContainer");
    upSet->glowStops = FindGlows(*pStage, m_strContainerId, "PlayerGlowStoppingContainer");
    upSet->winnerGlowStops = FindGlows(*pStage, m_strContainerId, "PlayerWinnerGlowStoppingContainer");
    // Offsets are worked out once, when the set is built; OnStageResizedNotify then applies them
    // to whatever size the stage has.
    if (upSet->container)
        upSet->centred = CentredObjects(*upSet->container, m_configuration, nOrientation);
    return upSet;
}

void CVortan20TableBigAllInPreFlopScene::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // A set is searched for once per stage and kept, so turning back to a stage finds its objects
    // at once.
    auto& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = FindObjects(pStage, nOrientation);
    // The stop senders belong to the current set and are indexed again when the set changes or the
    // index is empty.
    if (m_pCurrentSet == upSet.get() && !m_vecStopSenders.empty())
        return;
    m_pCurrentSet = upSet.get();
    IndexStopSenders();
}

void CVortan20TableBigAllInPreFlopScene::OnStageResizedNotify()
{
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return;
    const libzarn::TSize<int> size = m_pStage->GetSize();
    // On a stage of 1000 by 600, an offset of (-100, 50) puts the object at (400, 350).
    for (const auto& [spObject, offset] : m_pCurrentSet->centred)
        if (spObject)
            spObject->SetPos(size.width / 2 + offset.x, size.height / 2 + offset.y);
}

void CVortan20TableBigAllInPreFlopScene::PlaySound(const TKtvString<char>& strSound)
{
    if (m_pSoundsManager && !strSound.empty())
        m_pSoundsManager->PlayRegisteredFeatureSound(m_strSoundFeatureId, strSound, nullptr, false, -1, 1.0f, false);
}

bool CVortan20TableBigAllInPreFlopScene::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    if (!bShow) {
        {
            // The visibility changes under the scene stage's lock, where readers of other threads take it.
            CKtvStageLock lock(m_pStage);
            m_bVisible = false;
        }
        // The real table comes back while the scene's container is still showing, so there is no
        // moment with neither. Both this call and ResetSceneObjects walk m_vecParticipants, so the
        // list must be cleared after them.
        RestoreMainGameStageObjects();
        {
            CKtvStageLock lock(m_pStage);
            if (m_pCurrentSet && m_pCurrentSet->container)
                m_pCurrentSet->container->SetVisible(false);
            ResetSceneObjects(false);
            m_vecParticipants.clear();
            m_nHighlightIndex = -1;
        }
        // The sound and the message follow once the locks are released and the real table is back.
        PlaySound(m_strSoundRoundFinished);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(m_pStage);
        // Set before the objects are placed, because OnStageResizedNotify returns early while the
        // scene is not visible.
        m_bVisible = true;
        AssignObjects(m_pStage, CurrentOrientation());
        OnStageResizedNotify();
        m_vecParticipants.clear();
        StartScene(false);
        if (m_vecParticipants.empty()) {
            // Nobody to play the hand out: the scene stays hidden and the real table keeps its objects.
            ResetSceneObjects(false);
            if (m_pCurrentSet && m_pCurrentSet->container)
                m_pCurrentSet->container->SetVisible(false);
            m_bVisible = false;
            m_nHighlightIndex = -1;
            return false;
        }
    }
    PlaySound(m_strSoundVSSignDown);
    // The real seats go after the copies are in place, and after the scene's lock is released,
    // since HideRealSeats takes the main stage's lock.
    HideRealSeats();
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED, CKtvVariant());
    return true;
}

void CVortan20TableBigAllInPreFlopScene::HideRealSeats()
{
    CKtvStageLock lock(m_pTable->GetValidGameModuleMainStage());
    // One index names both a real seat and its copy, so the list gathered from the copies also
    // finds the seats to hide.
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (!m_pTable->GetPlayerContainer(nIndex, spSeat) || !spSeat)
            continue;
        Restoring(*spSeat, [&] { spSeat->Show(false); });
        spSeat->StartNewHand();
    }
}

void CVortan20TableBigAllInPreFlopScene::StartScene(bool bRestore)
{
    __SDisplayObjectsSet__* pSet = m_pCurrentSet;
    if (!pSet)
        return;
    // A null saved state starts the animation afresh; after a rotation the state saved by
    // ResetSceneObjects is handed over instead.
    Start(pSet->dimIn, bRestore ? &m_savedDimIn : nullptr);
    Start(pSet->logoIn, bRestore ? &m_savedLogoIn : nullptr);
    // The out animations belong to later moments of the scene, so a fresh start leaves them alone
    // and a rotation puts them back as they were.
    if (bRestore) {
        Apply(pSet->dimHalfOut, m_savedDimHalfOut);
        Apply(pSet->dimFullOut, m_savedDimFullOut);
        Apply(pSet->logoOut, m_savedLogoOut);
    }
    if (pSet->container)
        pSet->container->SetVisible(true);
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
    // The loop ends at the first missing copy or at kMaxSeats. Without a table state it does not
    // run at all, so no participants are found and Show(true) gives up.
    for (int32_t i = 0; pState && i < kMaxSeats && m_pTable->GetPlayerCopyContainer(i, spCopy) && spCopy; ++i) {
        const auto spPlayer = pState->GetPlayerData(spCopy->GetLocalIndex());
        if (!spPlayer || !spPlayer->IsInPlay())
            continue;
        // After a rotation the list from Show still holds, and adding to it here would enter the
        // seats twice.
        if (!bRestore)
            m_vecParticipants.push_back(i);
        Restoring(*spCopy, [&] { spCopy->OnPlayerDataChangedNotify(spPlayer); });
        PlaceOverAvatar(i, spCopy->GetAvatarDisplayObj().get(), bRestore);
    }
    if (bRestore)
        return;
    // The board copy is set up on a fresh start; a rotation returned above, as ResetCopies left
    // the board as it was.
    if (const auto& spBoard = m_pTable->GetTableCardsContainerCopy()) {
        spBoard->SetDelayedShowFlag(true);
        spBoard->Show(true);
        spBoard->SetDelayedShowFlag(false);
    }
    // 0 marks a scene that has started and -1 none; a rotation does not come here and keeps the
    // index reached.
    m_nHighlightIndex = 0;
}

void CVortan20TableBigAllInPreFlopScene::PlaceOverAvatar(int32_t nSeat, CKtvPokerAvatar* pAvatar, bool bRestore)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    const size_t uSeat = static_cast<size_t>(nSeat);
    if (uSeat < set.quickHighlights.size()) {
        __SAnimatedObject__& highlight = set.quickHighlights[uSeat];
        PlaceOver(*highlight.object, pAvatar, true);
        if (bRestore && uSeat < m_vecSavedQuickHighlights.size())
            Apply(highlight, m_vecSavedQuickHighlights[uSeat]);
    }
    // A seat gets its glows when all three groups have a container for it; otherwise none of them
    // is placed.
    if (uSeat >= set.glows.size() || uSeat >= set.glowStops.size() || uSeat >= set.winnerGlowStops.size())
        return;
    for (auto* pGlows : {&set.glows, &set.glowStops, &set.winnerGlowStops})
        PlaceOver(*(*pGlows)[uSeat].container, pAvatar, false);
    if (bRestore) {
        RestoreGlow(set.glows[uSeat], m_vecSavedGlows, uSeat);
        RestoreGlow(set.glowStops[uSeat], m_vecSavedGlowStops, uSeat);
        RestoreGlow(set.winnerGlowStops[uSeat], m_vecSavedWinnerGlowStops, uSeat);
        return;
    }
    // A fresh start rewinds the main glows and holds both stopping groups at frame 0.
    for (libzarn::IAnimation* pAnimation : set.glows[uSeat].animations)
        Rewind(pAnimation, true);
    for (auto* pGlows : {&set.glowStops, &set.winnerGlowStops})
        for (libzarn::IAnimation* pAnimation : (*pGlows)[uSeat].animations)
            pAnimation->ShowFrame(0);
}

void CVortan20TableBigAllInPreFlopScene::RestoreGlow(__SPlayerGlowAnimationData__& glow, const SavedGlows& vecSaved,
                                                     size_t uSeat)
{
    // The new stage may have more glow containers than were saved; the extra ones are left
    // untouched.
    if (uSeat >= vecSaved.size())
        return;
    glow.container->SetVisible(vecSaved[uSeat].visible);
    // Going by the smaller count allows for two layouts whose glows differ in their number of
    // layers.
    for (size_t j = 0; j < glow.layers.size() && j < vecSaved[uSeat].layers.size(); ++j)
        Apply({glow.layers[j], glow.animations[j]}, vecSaved[uSeat].layers[j]);
}

void CVortan20TableBigAllInPreFlopScene::RestoreMainGameStageObjects()
{
    CKtvStageLock lock(m_pTable->GetValidGameModuleMainStage());
    for (const auto& spPot : m_pTable->GetTablePotsObjects())
        if (spPot)
            Restoring(*spPot, [&] { spPot->Show(true); });
    if (const auto spTotal = m_pTable->GetTotalPotDiplayObject())
        spTotal->SetVisible(true);
    if (const auto& spBoard = m_pTable->GetTableCardsContainer()) {
        spBoard->Show(true);
        // The winning cards are marked once the board is showing again.
        m_pTable->HighlightWinningCards(spBoard.get());
    }
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (!pState || !m_pTable->GetPlayerContainer(nIndex, spSeat) || !spSeat)
            continue;
        const auto spPlayer = pState->GetPlayerData(spSeat->GetLocalIndex());
        // The flag covers this one notification, so that the seat takes the data as restored;
        // later changes reach it with the flag cleared.
        spSeat->SetDataRestoringFlag(true);
        spSeat->OnPlayerDataChangedNotify(spPlayer);
        spSeat->SetDataRestoringFlag(false);
    }
}

void CVortan20TableBigAllInPreFlopScene::ResetGlows(std::vector<__SPlayerGlowAnimationData__>& vecGlows,
                                                    SavedGlows* pSaved, bool bGlow)
{
    // One entry per glow, in the same order, lets RestoreGlow find a seat's state by its index.
    if (pSaved)
        pSaved->assign(vecGlows.size(), {});
    for (size_t i = 0; i < vecGlows.size(); ++i) {
        __SPlayerGlowAnimationData__& glow = vecGlows[i];
        // The states are read before the loop below stops the layers and the container is hidden;
        // afterwards they would all look stopped and hidden.
        if (pSaved) {
            (*pSaved)[i].visible = glow.container->GetVisible();
            for (size_t j = 0; j < glow.layers.size(); ++j)
                (*pSaved)[i].layers.push_back(Save({glow.layers[j], glow.animations[j]}));
        }
        for (size_t j = 0; j < glow.layers.size(); ++j) {
            Stop({glow.layers[j], glow.animations[j]});
            // The main glows are also rewound for their next start; the stopping groups are just
            // stopped.
            if (bGlow)
                Rewind(glow.animations[j], true);
        }
        glow.container->SetVisible(false);
    }
}

void CVortan20TableBigAllInPreFlopScene::ResetSceneObjects(bool bSave)
{
    if (__SDisplayObjectsSet__* pSet = m_pCurrentSet) {
        // Each animation is paired with its saved slot, so saving and stopping cannot mix them up.
        const std::pair<__SAnimatedObject__*, Saved*> fixed[] = {{&pSet->dimIn, &m_savedDimIn},
                                                                 {&pSet->dimHalfOut, &m_savedDimHalfOut},
                                                                 {&pSet->dimFullOut, &m_savedDimFullOut},
                                                                 {&pSet->logoIn, &m_savedLogoIn},
                                                                 {&pSet->logoOut, &m_savedLogoOut}};
        for (const auto& entry : fixed) {
            if (bSave)
                *entry.second = Save(*entry.first);
            Stop(*entry.first);
        }
        if (bSave)
            m_vecSavedQuickHighlights.clear();
        for (const __SAnimatedObject__& highlight : pSet->quickHighlights) {
            if (bSave)
                m_vecSavedQuickHighlights.push_back(Save(highlight));
            Stop(highlight);
        }
        ResetGlows(pSet->glows, bSave ? &m_vecSavedGlows : nullptr, true);
        ResetGlows(pSet->glowStops, bSave ? &m_vecSavedGlowStops : nullptr, false);
        ResetGlows(pSet->winnerGlowStops, bSave ? &m_vecSavedWinnerGlowStops : nullptr, false);
    }
    // The copies are reset even when no object set was assigned.
    ResetCopies(bSave);
}

void CVortan20TableBigAllInPreFlopScene::ResetCopies(bool bSave)
{
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
        if (!m_pTable->GetPlayerCopyContainer(nIndex, spCopy) || !spCopy)
            continue;
        Restoring(*spCopy, [&] { spCopy->Show(false); });
        spCopy->StartNewHand();
    }
    // When saving for a rotation, the copies of pots, board, hand strength and total pot keep
    // their contents, because StartScene(true) does not fill them again. The seat copies above can
    // be reset, since it gives them their player data anew.
    if (bSave)
        return;
    for (const auto& spPot : m_pTable->GetTablePotsCopyObjects())
        if (spPot)
            spPot->Show(false);
    if (const auto& spBoard = m_pTable->GetTableCardsContainerCopy()) {
        spBoard->ClearTableCards(false);
        spBoard->Show(false);
    }
    if (const auto spStrength = m_pTable->GetHeroPlayerHandStrengthCtrlCopy())
        spStrength->SetText("");
    if (const auto spTotal = m_pTable->GetTotalPotCopyObject())
        spTotal->SetVisible(false);
}

void CVortan20TableBigAllInPreFlopScene::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet && m_pCurrentSet->container)
        m_pCurrentSet->container->SetVisible(false);
    // Saves before stopping. m_bVisible and m_vecParticipants stay set, so OnOrientationChanged
    // can carry on with the same hand.
    ResetSceneObjects(true);
}

void CVortan20TableBigAllInPreFlopScene::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                              libzarn::IStage* pStage)
{
    // The stage is taken over even while the scene is hidden, so that a later Show plays on it.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    {
        CKtvStageLock lock(m_pStage);
        // The set must be that of the new stage before placing and starting, as both work on
        // m_pCurrentSet.
        AssignObjects(m_pStage, static_cast<int>(eOrientation));
        OnStageResizedNotify();
        StartScene(true);
        if (m_pCurrentSet && m_pCurrentSet->container)
            m_pCurrentSet->container->SetVisible(true);
    }
    // Hides the participants' real seats again after the rotation, outside the scene's lock, as
    // this call takes the main stage's lock.
    HideRealSeats();
}

void CVortan20TableBigAllInPreFlopScene::OnDistributeWinnings() {}

} // namespace ktvpokerlib
