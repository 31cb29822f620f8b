// The big all-in scene's run: the animation ends that lead from one phase to the next, the winner's finishing, the
// dim-out, and the table data the copies follow while the scene runs.

#include <cstdint>
#include <limits>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/BigAllInSceneTools.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

using namespace bigallin;

namespace {

// An animation's stop counts while its object is on show and it has not been started again: the stops that resets
// post (the objects are hidden) and those of an animation replayed since are stale.
bool Stopped(const Animated& animated)
{
    // A stop message only says that an animation ended at some point, so the state is read again
    // when it is handled. An object that was missing from the layout also fails here, which lets
    // callers pass any entry of the set.
    return animated.object && animated.animation && !animated.animation->IsPlaying() && animated.object->GetVisible();
}

// The sum of the player's pot winnings, saturating.
int64_t TotalWinnings(const CKtvPokerTableDataPlayerState& player)
{
    // The amounts are added pot by pot, and the sum decides in OnGlowLayerStopped whether a seat
    // counts as a winner: {0, 250} gives 250, and an empty list gives 0.
    int64_t llTotal = 0;
    for (int64_t llWin : player.GetPotWinnings()) {
        // The limit is tested by subtraction before adding, because signed overflow is undefined.
        // With a total of max - 5 and a win of 10, max - 10 is below the total, so max is returned
        // at once and later pots are not read.
        if (llWin > 0 && llTotal > std::numeric_limits<int64_t>::max() - llWin)
            return std::numeric_limits<int64_t>::max();
        if (llWin < 0 && llTotal < std::numeric_limits<int64_t>::min() - llWin)
            return std::numeric_limits<int64_t>::min();
        llTotal += llWin;
    }
    return llTotal;
}

} // namespace

// Stops of the scene's own animations drive its phases, and two table messages update the copies.
// It returns 0 for a stop of an indexed object, even a stale one, and -1 for everything else,
// including messages that did update a copy.
int CVortan20TableBigAllInPreFlopScene::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pCurrentSet || !pSender || !m_pStage)
        return -1;
    if (nId == libzarn::ZRM_ANIMATION_STOPPED) {
        // The sender is looked up before the lock is taken, so the many stops from elsewhere on
        // the table leave without ever locking the scene's stage.
        const SStoppedObject stopped = FindStopped(pSender);
        if (stopped.kind == SStoppedObject::eKind::None)
            return -1;
        // The dispatch only records what has to follow. The work itself waits until the block
        // below has released the scene's lock.
        eFollowUp followUp = eFollowUp::None;
        int nResult = -1;
        {
            CKtvStageLock lock(m_pStage);
            nResult = DispatchAnimationStopped(stopped, followUp);
        }
        // The real table's objects are taken under the game stage's lock only, never inside the scene's.
        if (followUp == eFollowUp::HideRealObjects)
            HideRealPotsAndBoard();
        else if (followUp == eFollowUp::End)
            Show(false);
        return nResult;
    }
    CKtvStageLock lock(m_pStage);
    // The copies follow the table's data while the scene runs; the table sees the messages too.
    if (nId == ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED) {
        const CKtvVariant* pIndex = dbread::Find(payload, "potIndex");
        const CVortan20CashGameTableLibBase::PotList vecPots = m_pTable->GetTablePotsCopyObjects();
        // A missing or non-numeric index becomes -1 and fails the test below. Negative values are
        // turned away before the cast to unsigned, where -1 would become a huge index.
        const int64_t llIndex = dbread::IsNumber(pIndex) ? dbread::Int64(pIndex) : -1;
        if (llIndex >= 0 && static_cast<uint64_t>(llIndex) < vecPots.size() && vecPots[static_cast<size_t>(llIndex)])
            vecPots[static_cast<size_t>(llIndex)]->AddToValue(
                static_cast<int64_t>(dbread::UInt64(dbread::Find(payload, "addedValue"))));
    } else if (nId == ZRM_KTVPOKERLIB_TABLE_HAND_STRENGTH_DESCRIPTION) {
        if (const auto spStrength = m_pTable->GetHeroPlayerHandStrengthCtrlCopy())
            spStrength->SetText(dbread::String(dbread::Find(payload, "description")));
    }
    return -1;
}

// The list holds raw pointers into the current set and owns nothing, so it must be rebuilt
// whenever m_pCurrentSet changes. Without a set it stays empty and every stop is then ignored.
void CVortan20TableBigAllInPreFlopScene::IndexStopSenders()
{
    m_vecStopSenders.clear();
    if (!m_pCurrentSet)
        return;
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    using Kind = SStoppedObject::eKind;
    auto add = [this](const std::shared_ptr<libzarn::IDisplayObject>& spObject, SStoppedObject stopped) {
        // Objects the layout lacks are left out, so a null pointer never stands in the list. The
        // dim-in and the plain glow stops are not added either: nothing in the run waits for their
        // end.
        if (spObject)
            m_vecStopSenders.emplace_back(spObject.get(), stopped);
    };
    add(set.logoIn.object, {Kind::LogoIn});
    for (size_t i = 0; i < set.quickHighlights.size(); ++i)
        add(set.quickHighlights[i].object, {Kind::Highlight, i});
    add(set.logoOut.object, {Kind::LogoOut});
    add(set.dimHalfOut.object, {Kind::DimHalfOut});
    // Seat and layer are stored with the pointer, so glows[2].layers[1] is found again as {Glow,
    // 2, 1} without a search through the nested vectors.
    const std::pair<const std::vector<__SPlayerGlowAnimationData__>*, Kind> glows[] = {
        {&set.glows, Kind::Glow}, {&set.winnerGlowStops, Kind::WinnerGlowStop}};
    for (const auto& [pGlows, kind] : glows)
        for (size_t i = 0; i < pGlows->size(); ++i)
            for (size_t j = 0; j < (*pGlows)[i].layers.size(); ++j)
                add((*pGlows)[i].layers[j], {kind, i, j});
    add(set.dimFullOut.object, {Kind::DimFullOut});
}

CVortan20TableBigAllInPreFlopScene::SStoppedObject
CVortan20TableBigAllInPreFlopScene::FindStopped(const libzarn::IDisplayObject* pSender) const
{
    // Pointers only, in one flat list: most stops at the table are no object of the scene's.
    for (const auto& [pObject, stopped] : m_vecStopSenders)
        if (pObject == pSender)
            return stopped;
    // The default value has kind None, which OnMessage takes as "not ours".
    return {};
}

// The seat and layer indexes are used without range checks, since IndexStopSenders took them from
// the set itself. That holds only while the list and m_pCurrentSet belong together.
int CVortan20TableBigAllInPreFlopScene::DispatchAnimationStopped(const SStoppedObject& stopped, eFollowUp& followUp)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    using Kind = SStoppedObject::eKind;
    switch (stopped.kind) {
    case Kind::LogoIn:
        if (!Stopped(set.logoIn))
            break;
        StartPlayerHighlight();
        PlaySound(m_strSoundPlayerHighlight1);
        break;
    case Kind::Highlight:
        if (!Stopped(set.quickHighlights[stopped.i]))
            break;
        // Hiding comes before the index moves on: a second stop from the same highlight then fails
        // Stopped and cannot skip a player.
        set.quickHighlights[stopped.i].object->SetVisible(false);
        ++m_nHighlightIndex;
        // With three participants the index goes 0, 1, 2, and the stop that makes it 3 ends the
        // highlights. The first player's sound is played by the logo's stop, those of the later
        // players here.
        if (m_nHighlightIndex >= 0 && static_cast<size_t>(m_nHighlightIndex) < m_vecParticipants.size()) {
            StartPlayerHighlight();
            PlaySound(m_strSoundPlayerHighlight2);
        } else {
            OnHighlightsDone();
        }
        break;
    case Kind::LogoOut:
        if (!Stopped(set.logoOut))
            break;
        Stop(set.logoOut);
        PlaySound(m_strSoundRoundBegins);
        break;
    case Kind::DimHalfOut:
        if (!Stopped(set.dimHalfOut))
            break;
        // The glows and the pot copies appear first, under the scene's lock. The real pots and
        // board are hidden afterwards, so the pots do not vanish before their copies are up.
        StartGlows();
        followUp = eFollowUp::HideRealObjects;
        break;
    case Kind::Glow:
        if (Stopped({set.glows[stopped.i].layers[stopped.j], set.glows[stopped.i].animations[stopped.j]}))
            OnGlowLayerStopped(stopped.i, stopped.j);
        break;
    case Kind::WinnerGlowStop: {
        __SPlayerGlowAnimationData__& glow = set.winnerGlowStops[stopped.i];
        if (!Stopped({glow.layers[stopped.j], glow.animations[stopped.j]}))
            break;
        glow.layers[stopped.j]->SetVisible(false);
        // Several winner layers may stop one after another. The first one starts the dim-out, and
        // the others find it running and only hide themselves. Without a dim-out in the layout the
        // scene ends here.
        if (!IsDimmingOut() && !BeginDimOut())
            followUp = eFollowUp::End;
        break;
    }
    case Kind::DimFullOut:
        if (Stopped(set.dimFullOut))
            followUp = eFollowUp::End;
        break;
    case Kind::None:
        return -1;
    }
    return 0;
}

void CVortan20TableBigAllInPreFlopScene::StartPlayerHighlight()
{
    if (m_nHighlightIndex < 0 || static_cast<size_t>(m_nHighlightIndex) >= m_vecParticipants.size())
        return;
    // m_nHighlightIndex counts participants, while highlights are kept by seat: with participants
    // {1, 4, 6}, index 1 means seat 4. A negative seat becomes a huge unsigned value and takes the
    // branch for a missing highlight.
    const size_t uSeat = static_cast<size_t>(m_vecParticipants[static_cast<size_t>(m_nHighlightIndex)]);
    if (uSeat < m_pCurrentSet->quickHighlights.size())
        Replay(m_pCurrentSet->quickHighlights[uSeat]);
    else
        OnHighlightsDone(); // a seat without a highlight: the scene goes on rather than waiting for it
}

// Dim and logo now leave side by side, but only the end of dimHalfOut leads on to the glows; the
// end of logoOut just plays a sound. Each new animation is started before the one it replaces is
// stopped.
void CVortan20TableBigAllInPreFlopScene::OnHighlightsDone()
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    Replay(set.dimHalfOut);
    Stop(set.dimIn);
    Replay(set.logoOut);
    Stop(set.logoIn);
    PlaySound(m_strSoundVSSignUp);
}

void CVortan20TableBigAllInPreFlopScene::StartGlows()
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    for (int32_t nSeat : m_vecParticipants) {
        // Glows are indexed by seat, and a layout may have fewer of them than the table has seats.
        // A participant without one simply gets no glow.
        if (nSeat < 0 || static_cast<size_t>(nSeat) >= set.glows.size())
            continue;
        __SPlayerGlowAnimationData__& glow = set.glows[static_cast<size_t>(nSeat)];
        glow.container->SetVisible(true);
        for (size_t j = 0; j < glow.layers.size(); ++j)
            Replay({glow.layers[j], glow.animations[j]});
    }
    if (const auto spTotal = m_pTable->GetTotalPotCopyObject())
        spTotal->SetVisible(true);
    for (const auto& spPot : m_pTable->GetTablePotsCopyObjects())
        if (spPot)
            Restoring(*spPot, [&] { spPot->Show(true); });
}

// This takes the game stage's lock itself, so it must be called after the scene's lock has been
// released.
void CVortan20TableBigAllInPreFlopScene::HideRealPotsAndBoard()
{
    CKtvStageLock lock(m_pTable->GetValidGameModuleMainStage());
    if (const auto spTotal = m_pTable->GetTotalPotDiplayObject())
        spTotal->SetVisible(false);
    for (const auto& spPot : m_pTable->GetTablePotsObjects())
        if (spPot)
            spPot->Show(false);
    if (const auto& spBoard = m_pTable->GetTableCardsContainer())
        spBoard->Show(false);
}

void CVortan20TableBigAllInPreFlopScene::OnGlowLayerStopped(size_t uSeat, size_t uLayer)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // With 60 frames, a layer resting on frame 59 has run to its end and is turned away below,
    // while one halted on frame 30 with no repeat left goes on to its glow stop.
    libzarn::IAnimation* pAnimation = set.glows[uSeat].animations[uLayer];
    // Stopped at its stop frame, not at its end after a last pass.
    if (pAnimation->GetCurrentFrame() >= pAnimation->GetFrameCount() - 1 || pAnimation->GetRepeat() != 0)
        return;
    // The glow layer is hidden before the seat is looked up, so it disappears even when no player
    // data can be found and no glow stop follows.
    set.glows[uSeat].layers[uLayer]->SetVisible(false);
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    if (!pState || !m_pTable->GetPlayerContainer(static_cast<int>(uSeat), spSeat) || !spSeat)
        return;
    const auto spPlayer = pState->GetPlayerData(spSeat->GetLocalIndex());
    // A positive total selects the winner's set. A total of zero, or a seat whose player data is
    // gone, gets the plain glow stop, whose end triggers nothing further.
    auto& vecStops = spPlayer && TotalWinnings(*spPlayer) > 0 ? set.winnerGlowStops : set.glowStops;
    if (uSeat >= vecStops.size() || uLayer >= vecStops[uSeat].layers.size())
        return;
    vecStops[uSeat].container->SetVisible(true);
    Replay({vecStops[uSeat].layers[uLayer], vecStops[uSeat].animations[uLayer]});
}

void CVortan20TableBigAllInPreFlopScene::StartFinishingWinnerScenario()
{
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return;
    bool bEnd = false;
    {
        CKtvStageLock lock(m_pStage);
        // The order matters: the dim-out is tried only when no glow layer is stopping, because
        // otherwise the end of a winner's glow stop starts it. If neither is possible, the scene
        // ends once the lock is released.
        bEnd = !StopGlowsOnWinners() && !BeginDimOut();
    }
    if (bEnd)
        Show(false);
}

// This goes through the glows of all participants, not just the winners. Which glow stop a seat
// gets is decided later, when its layer's stop arrives in OnGlowLayerStopped.
bool CVortan20TableBigAllInPreFlopScene::StopGlowsOnWinners()
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    bool bStopping = false;
    for (int32_t nSeat : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (nSeat < 0 || static_cast<size_t>(nSeat) >= set.glows.size() || !m_pTable->GetPlayerContainer(nSeat, spSeat) ||
            !spSeat)
            continue;
        const __SPlayerGlowAnimationData__& glow = set.glows[static_cast<size_t>(nSeat)];
        for (size_t j = 0; j < glow.animations.size(); ++j) {
            libzarn::IAnimation& animation = *glow.animations[j];
            const int nCurrent = animation.GetCurrentFrame();
            // A layer without a stop frame stops where it is.
            const int nStop = j < m_vecGlowStopFrames.size() ? m_vecGlowStopFrames[j] : nCurrent;
            // Take a stop frame of 40. A layer on frame 25 runs on to 40, one on frame 40 halts at
            // once, and one on frame 52 is past it and plays its pass out. If the animation does
            // not accept the stop frame, the layer halts where it is.
            if (nCurrent < nStop && animation.StopAtFrame(nStop) == 0 && animation.GetStopAtFrameValue() == nStop) {
                bStopping = true;
            } else if (nCurrent <= nStop) {
                animation.Play(false);
                bStopping = true;
            } else {
                // This layer does not count as stopping, as OnGlowLayerStopped turns away a stop
                // at the last frame and no glow stop would follow. If all layers are in this
                // state, the caller starts the dim-out directly.
                animation.Play(false);
                animation.SetRepeat(1);
                animation.Play(true);
            }
        }
    }
    return bStopping;
}

bool CVortan20TableBigAllInPreFlopScene::BeginDimOut()
{
    // Nothing is changed when false is returned, so the caller can still end the scene itself.
    if (!m_pCurrentSet || !m_pCurrentSet->dimFullOut.animation)
        return false;
    Replay(m_pCurrentSet->dimFullOut);
    Stop(m_pCurrentSet->dimHalfOut);
    return true;
}

void CVortan20TableBigAllInPreFlopScene::StartDisappearingScenario()
{
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return;
    bool bEnd = false;
    {
        // A dim-out already under way is left alone; starting it again would throw the fade back
        // to its beginning.
        CKtvStageLock lock(m_pStage);
        // Without a dim-out in the layout the scene ends at once rather than never.
        bEnd = !IsDimmingOut() && !BeginDimOut();
    }
    if (bEnd)
        Show(false);
}

bool CVortan20TableBigAllInPreFlopScene::IsDimmingOut() const
{
    // This is true only while the animation runs: it is false both before the dim-out starts and
    // after it has ended.
    return m_pCurrentSet && m_pCurrentSet->dimFullOut.animation && m_pCurrentSet->dimFullOut.animation->IsPlaying();
}

} // namespace ktvpokerlib
