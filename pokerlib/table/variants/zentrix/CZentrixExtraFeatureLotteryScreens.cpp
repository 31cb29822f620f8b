// The round's screens: its objects per stage, the three state entries with their attention messages, the texts,
// the countdown, the row of tiles and the re-application after a device turn.

#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// Without a localizer the key itself is returned, so callers have a string to format or show in
// any case.
TKtvString<char> Localised(const char* pszKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    return pLocalizer ? pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
}

// Does nothing when the object offers no text field, so callers may pass parts that a layout
// lacks.
void SetTextOf(const CZentrixExtraFeatureLottery::Obj& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = Text(spObject))
        pText->SetText(strText);
}

void Enable(const CZentrixExtraFeatureLottery::Obj& spObject, bool bEnabled)
{
    if (spObject)
        spObject->SetEnabled(bEnabled);
}

// The part of a tile at the pattern's child-index path; empty without a pattern.
CZentrixExtraFeatureLottery::Obj Part(const CZentrixExtraFeatureLottery::Obj& spTile, const CKtvVariant* pPatterns,
                                      const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!spTile || !pPattern)
        return {};
    return libzarn::CDisplayObject::GetChildByIndexPattern(spTile.get(), dbread::String(pPattern));
}

// Makes one key frame of a scale tween; ChangeStatePlayingRound pairs two of them, at 0 and at
// SCALE_STEP_MS.
CKtvVariant ScaleKey(int32_t nTime, float fScale)
{
    CKtvVariant key;
    key.AddToMap("time", nTime);
    key.AddToMap("scale", static_cast<double>(fScale));
    return key;
}

// Plain digits, used for counts and as the fallback for amounts when there is no currency
// formatter.
TKtvString<char> Decimal(long long llValue)
{
    return TKtvString<char>(std::to_string(llValue).c_str());
}

} // namespace

// Index into the two-element layout arrays: 0 for device orientation value 1, and 1 for any other
// value or when there is no device. FillSet picks between two child patterns by the same rule.
size_t CZentrixExtraFeatureLottery::OrientationIndex() const
{
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice && static_cast<int32_t>(pDevice->GetDeviceOrientation()) == 1 ? 0 : 1;
}

// Returns a pointer into the current set, or null for an index outside the row. Callers rely on
// this when they ask for the tile before the first one, index -1.
CZentrixExtraFeatureLottery::__SZentgonAnimationObjects__* CZentrixExtraFeatureLottery::Tile(int32_t nIndex)
{
    if (!m_pCurrentSet || nIndex < 0 || static_cast<size_t>(nIndex) >= m_pCurrentSet->tiles.size())
        return nullptr;
    return &m_pCurrentSet->tiles[static_cast<size_t>(nIndex)];
}

// Makes the given stage's object set the current one, looking the objects up only when the map has
// no set for that stage yet. The map owns the sets through unique_ptr, so m_pCurrentSet keeps
// pointing at the same set when further stages are added. A null stage leaves the current set as
// it is.
void CZentrixExtraFeatureLottery::AssignObjects(libzarn::IStage* pStage, int32_t nOrientation)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        FillSet(*upSet, pStage, nOrientation);
    }
    m_pCurrentSet = upSet.get();
}

// Looks up the round's objects by the container's id plus a suffix. If the root is not found the
// set stays empty, and the methods that use it cope with null objects and an empty row.
void CZentrixExtraFeatureLottery::FillSet(__SDisplayObjectsSet__& set, libzarn::IStage* pStage, int32_t nOrientation)
{
    const std::string strId = m_strContainerId.c_str();
    set.root = pStage->GetDisplayObjectPtr(strId);
    if (!set.root)
        return;
    libzarn::IDisplayObject* pRoot = set.root.get();
    // A missing ancestor widens the search to the whole root.
    auto under = [&](const std::string& strFullId, libzarn::IDisplayObject* pAncestor) {
        return pStage->GetDisplayObjectPtr(TKtvString<char>(strFullId.c_str()), pAncestor ? pAncestor : pRoot);
    };
    auto find = [&](const char* pszSuffix) { return under(strId + pszSuffix, pRoot); };
    set.logo = find("AnimationLogo");
    set.description = find("TextDescription");
    set.currentPrizePool = find("TextCurrentPrizePool");
    set.paymentLayout = find("PaymentMethodSubLayout");
    set.cashButton = find("PaymentMethodCashButton");
    set.ticketButton = find("PaymentMethodTicketButton");
    set.mainActionContainer = find("ContainerActionUIMain");
    // The jurisdiction may name its own action container and ask for the native amount beside the price.
    const CKtvVariant* pByJurisdiction = dbread::Find(m_config, "actionUIByJurisdiction");
    IKtvPokerTokenData* pToken =
        viewlookups::QueryTable<IKtvPokerTokenData>(CKtvPokerLibApplicationFactory::GetAppDatabase());
    const TKtvString<char> strJurisdiction = pToken ? pToken->GetJurisdiction() : TKtvString<char>();
    const CKtvVariant* pEntry = dbread::IsMap(pByJurisdiction) && !strJurisdiction.empty()
                                    ? dbread::Find(*pByJurisdiction, strJurisdiction.c_str())
                                    : nullptr;
    if (dbread::IsMap(pEntry)) {
        const TKtvString<char> strContainer = dbread::String(dbread::Find(*pEntry, "containerId"));
        if (!strContainer.empty())
            set.actionContainer = under(strContainer.c_str(), pRoot);
        // Written only when the jurisdiction has an entry; otherwise the flag keeps its former
        // value.
        m_bShowNativeCurrency = dbread::Bool(dbread::Find(*pEntry, "showNativeCurrency"));
    }
    // The common container is used when the jurisdiction names none or the one it names is not on
    // this stage. This must be settled before the buy button and the price are searched for inside
    // it.
    if (!set.actionContainer)
        set.actionContainer = find("ContainerActionUI0");
    set.cancelButton = under(strId + "ButtonCancel", set.mainActionContainer.get());
    set.buyButton = under(strId + "ButtonBuyIn", set.actionContainer.get());
    set.buyInValue = under(strId + "TextBuyInValue", set.actionContainer.get());
    set.confirmationContainer = find("ContainerConfirmationUI");
    set.confirmedBuyInValue = under(strId + "TextConfirmedBuyInValue", set.confirmationContainer.get());
    set.timeLeftContainer = find("ContainerTimeLeft");
    set.timeLeftText = find("TextTimeLeft");
    const CKtvVariant* pPatternsList = dbread::Find(m_config, "animationZentgonChildrenPatterns");
    const size_t nPatterns = dbread::VectorSize(pPatternsList);
    // One pattern map serves both orientations; of two, the first is for orientation value 1. Any
    // other count gives no patterns, and the tiles then have a tween but no parts.
    const CKtvVariant* pPatterns = nPatterns == 1   ? dbread::At(*pPatternsList, 0)
                                   : nPatterns == 2 ? dbread::At(*pPatternsList, nOrientation == 1 ? 0 : 1)
                                                    : nullptr;
    // Tiles are numbered from 0 without gaps: if 0, 1 and 3 exist, the row has two tiles.
    for (size_t i = 0; i <= MAX_MODES; ++i) {
        Obj spTween = find(("ZentgonAnimation" + std::to_string(i)).c_str());
        if (!spTween)
            break;
        __SZentgonAnimationObjects__ tile;
        tile.colorAnimation = Part(spTween, pPatterns, "animationColor");
        tile.colorObject = Part(spTween, pPatterns, "objColor");
        tile.highlight = Part(spTween, pPatterns, "objHighlight");
        tile.prizeText = Part(spTween, pPatterns, "textPrizepool");
        // Moved last because the lookups above still need spTween.
        tile.tween = std::move(spTween);
        set.tiles.push_back(std::move(tile));
    }
}

// Runs the entry for the wanted state and records the change only if it succeeded, because each
// entry checks m_nState as the state being left. States 2 and 5 share one entry, which tells them
// apart by m_bExtraAvailable. States without an entry here, such as idle, are refused.
bool CZentrixExtraFeatureLottery::ChangeState(int32_t nState)
{
    bool bEntered = false;
    switch (nState) {
    case STATE_WAITING_USER:
    case STATE_WAITING_NOTHING_TO_BUY: bEntered = ChangeStateWaitingUserAction(); break;
    case STATE_WAITING_SERVER: bEntered = ChangeStateWaitingServerResponse(); break;
    case STATE_PLAYING_ROUND: bEntered = ChangeStatePlayingRound(true); break;
    default: return false;
    }
    if (bEntered) {
        m_nPrevState = m_nState;
        m_nState = nState;
    }
    return bEntered;
}

// Starts or stops the repeating tick on the time-left container of the current set. The armed flag
// becomes true only if there was a container to carry the timer.
void CZentrixExtraFeatureLottery::ArmTimeLeftTimer(bool bArm)
{
    if (m_pCurrentSet && m_pCurrentSet->timeLeftContainer)
        m_pCurrentSet->timeLeftContainer->SetTimer(bArm ? TIME_LEFT_TIMER_MS : 0, bArm);
    m_bTimerArmed = bArm && m_pCurrentSet && m_pCurrentSet->timeLeftContainer;
}

// Shows the offer, or the closing view when no further round can be bought. It can be entered from
// prepared, for the first offer, and from a played round, for the next one. While re-applying, the
// state check, the new decision start and the attention message are all skipped.
bool CZentrixExtraFeatureLottery::ChangeStateWaitingUserAction()
{
    if (!m_bReapplying && m_nState != STATE_PREPARED && m_nState != STATE_PLAYING_ROUND)
        return false;
    // Without objects there is nothing to draw, but the state change still counts as done.
    if (!m_pCurrentSet)
        return true;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    CKtvStageLock lock(m_pStage);
    UpdateDescriptionText();
    UpdatePrizepoolText();
    UpdateBuyInTexts();
    const bool bAvailable = m_bExtraAvailable;
    Visible(set.actionContainer, bAvailable);
    Visible(set.mainActionContainer, bAvailable);
    Visible(set.confirmationContainer, !bAvailable);
    Enable(set.buyButton, bAvailable);
    Enable(set.cancelButton, bAvailable);
    if (bAvailable && m_pTicketsTable && m_pQueuesTable) {
        // A ticket is preselected as soon as one is available. With none, payment falls back to
        // money and the choice is hidden, since there is nothing to choose between.
        m_bPayWithCash = false;
        const int nTickets = CountTickets();
        if (nTickets == 0) {
            m_bPayWithCash = true;
            Visible(set.paymentLayout, false);
        } else {
            if (set.cashButton)
                set.cashButton->SetSelectedState(false);
            if (set.ticketButton) {
                // The ticket button also carries the number of tickets, for example "(3)".
                set.ticketButton->SetSelectedState(true);
                if (auto* pCheckBox = dynamic_cast<CCheckBox2*>(set.ticketButton.get()))
                    pCheckBox->SetAuxiliaryText(("(" + std::to_string(nTickets) + ")").c_str());
            }
            Visible(set.paymentLayout, true);
        }
    } else {
        Visible(set.paymentLayout, false);
    }
    if (!bAvailable) {
        Visible(set.timeLeftContainer, false);
        ArmTimeLeftTimer(false);
    } else {
        // The start time is taken once per offer, so a device turn does not give the player a
        // fresh countdown.
        if (!m_bReapplying)
            m_uDecisionStart = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
        Visible(set.timeLeftContainer, true);
        ArmTimeLeftTimer(true);
        UpdateTimeLeftText();
    }
    UpdateZentgonObjects();
    if (!m_bReapplying)
        PostToStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(m_strTableInstance));
    return true;
}

// Shows that the purchase is under way. Both buttons are disabled so that the player cannot buy or
// cancel again while the answer is pending, and the countdown goes on from the offer's start time.
bool CZentrixExtraFeatureLottery::ChangeStateWaitingServerResponse()
{
    if (!m_bReapplying && m_nState != STATE_WAITING_USER)
        return false;
    if (m_pCurrentSet) {
        CKtvStageLock lock(m_pStage);
        Enable(m_pCurrentSet->buyButton, false);
        Enable(m_pCurrentSet->cancelButton, false);
        Visible(m_pCurrentSet->timeLeftContainer, true);
        ArmTimeLeftTimer(true);
        UpdateTimeLeftText();
        ShowConfirmationUI(true);
    }
    // The counterpart of the message sent with the offer; a re-application sends neither.
    if (!m_bReapplying)
        PostToStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(m_strTableInstance));
    return true;
}

// Shrinks the previous tile and enlarges the current one. With bPlay false, as after a turn, the
// tweens are loaded but not started, so that ResumeAfterTurn can choose the frame.
bool CZentrixExtraFeatureLottery::ChangeStatePlayingRound(bool bPlay)
{
    if (!m_bReapplying && m_nState != STATE_WAITING_SERVER)
        return false;
    if (!m_pCurrentSet)
        return true;
    CKtvStageLock lock(m_pStage);
    Visible(m_pCurrentSet->timeLeftContainer, false);
    ArmTimeLeftTimer(false);
    const size_t o = OrientationIndex();
    const float fNormal = m_scaleItemNormal[o];
    const float fCurrent = m_scaleItemCurrent[o];
    // Gives a tile a two-key scale tween and reports whether the tile had one to replace.
    auto rescale = [&](__SZentgonAnimationObjects__* pTile, float fFrom, float fTo) {
        libzarn::ITweenAnimation* pTween = pTile ? Tween(pTile->tween) : nullptr;
        if (!pTween)
            return false;
        StopAnim(pTile->tween);
        pTween->ReplaceTweensFromDef(VariantList{std::make_shared<CKtvVariant>(ScaleKey(0, fFrom)),
                                                 std::make_shared<CKtvVariant>(ScaleKey(SCALE_STEP_MS, fTo))});
        if (bPlay)
            PlayFromStart(pTile->tween);
        return true;
    };
    // The 500 ms of rescaling are taken from the intro time the blink is built from, for example
    // 6000 becomes 5500, and never below 0. Requiring bPlay keeps a device turn from taking them
    // off a second time.
    if (m_nExtraTimes >= 1 && rescale(Tile(m_nExtraTimes - 1), fCurrent, fNormal) && bPlay)
        m_nIntroTime = std::max(0, m_nIntroTime - SCALE_STEP_MS);
    rescale(Tile(m_nExtraTimes), fNormal, fCurrent);
    return true;
}

// Swaps the action buttons for the confirmation or back. The payment choice is hidden with the
// confirmation but not brought back here; the waiting-for-user entry decides that from the ticket
// count.
void CZentrixExtraFeatureLottery::ShowConfirmationUI(bool bShow)
{
    if (!m_pCurrentSet)
        return;
    Visible(m_pCurrentSet->confirmationContainer, bShow);
    if (bShow)
        Visible(m_pCurrentSet->paymentLayout, false);
    Visible(m_pCurrentSet->mainActionContainer, !bShow);
}

void CZentrixExtraFeatureLottery::UpdateDescriptionText()
{
    if (!m_pCurrentSet || !m_pCurrentSet->description)
        return;
    // The maximum multiplier fills the first tag of the text and the maximum number of rounds the
    // second, so translations depend on this order.
    SetTextOf(m_pCurrentSet->description,
              FormatStringWithTags(Localised("zxExtraFeatureLottery.text.description").c_str(),
                                   Decimal(m_nMaxExtraMultiplier).c_str(), Decimal(m_nMaxExtraTimes).c_str()));
}

void CZentrixExtraFeatureLottery::UpdatePrizepoolText()
{
    if (!m_pCurrentSet || !m_pCurrentSet->currentPrizePool)
        return;
    const TKtvString<char> strPool =
        m_spFormatter ? m_spFormatter->FormatEuro(m_llPrizePool, libzarn::FORMAT_AMOUNT_AUTO) : Decimal(m_llPrizePool);
    SetTextOf(m_pCurrentSet->currentPrizePool,
              FormatStringWithTags(Localised("zxExtraFeatureLottery.text.currentPrizePool").c_str(), strPool.c_str()));
}

void CZentrixExtraFeatureLottery::UpdateBuyInTexts()
{
    if (!m_pCurrentSet)
        return;
    // Clamped because the formatter is given a signed amount while the buy-in is unsigned.
    const int64_t llBuyIn = static_cast<int64_t>(std::min<uint64_t>(m_uBuyIn, INT64_MAX));
    TKtvString<char> strText =
        m_spFormatter ? m_spFormatter->FormatEuro(llBuyIn, libzarn::FORMAT_AMOUNT_AUTO) : Decimal(llBuyIn);
    // Set before the native amount is appended, so the confirmation shows the euro price alone.
    SetTextOf(m_pCurrentSet->confirmedBuyInValue, strText);
    // The conversion needs a positive rate; without one only the euro amount is shown.
    if (m_bShowNativeCurrency && m_spFormatter && m_fCurrencyRate > 0.0f) {
        const int64_t llNative = CKtvPokerCurrencyFormatter::ConvertToNative(llBuyIn, m_fCurrencyRate);
        const TKtvString<char> strNative =
            m_spFormatter->FormatNative(llNative, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, TKtvString<char>());
        strText = (std::string(strText.c_str()) + " (" + strNative.c_str() + ")").c_str();
    }
    SetTextOf(m_pCurrentSet->buyInValue, strText);
}

// Recomputes the remaining time from the clock instead of counting ticks, so late or lost ticks
// add no error. With a decision time of 10000 and 4000 elapsed, 6000 is shown. Once the time is
// used up it shows zero and stops the timer; it does not change the state itself.
void CZentrixExtraFeatureLottery::UpdateTimeLeftText()
{
    const int64_t llNow = std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0);
    const int64_t llElapsed = llNow - static_cast<int64_t>(std::min<uint64_t>(m_uDecisionStart, INT64_MAX));
    int64_t llLeft = 0;
    if (m_nDecisionTime > llElapsed) {
        llLeft = m_nDecisionTime - llElapsed;
    } else {
        ArmTimeLeftTimer(false);
    }
    if (m_pCurrentSet)
        SetTextOf(m_pCurrentSet->timeLeftText, CDateTimeUtil::FormatTimeLeft(llLeft, false, true));
}

// Sets a tile's size and place in the row; the caller must have checked that tile.tween is not
// null. The margin grows with the index: with the default values for orientation index 0, tile 2
// gets -0.09 + 2 * 0.14 = 0.19.
void CZentrixExtraFeatureLottery::ApplyTileScale(__SZentgonAnimationObjects__& tile, bool bCurrent, size_t nIndex)
{
    const size_t o = OrientationIndex();
    // The scale goes on the tile's first child, while the margins below belong to the tile itself.
    if (tile.tween->GetChildrenCount() > 0)
        if (Obj spChild = tile.tween->GetChildAt(0))
            spChild->SetScale(bCurrent ? m_scaleItemCurrent[o] : m_scaleItemNormal[o]);
    if (libzarn::CLayoutParams* pParams = tile.tween->GetLayoutParams()) {
        pParams->m_fMarginValueLeft = m_offsetFirstItem[o] + static_cast<float>(nIndex) * m_distanceBetweenItems[o];
        pParams->m_bRelativeMarginsChanged = true;
    }
    tile.tween->RequestLayout();
    tile.tween->SetVisible(true);
}

// Redraws the whole row from the stored rounds: tiles with a result get value and colour, the rest
// are emptied.
void CZentrixExtraFeatureLottery::UpdateZentgonObjects()
{
    if (!m_pCurrentSet)
        return;
    std::vector<__SZentgonAnimationObjects__>& tiles = m_pCurrentSet->tiles;
    // The shorter length is used so that both lists can be indexed safely by the same tile number.
    const size_t nValues = std::min(m_vecRoundValues.size(), m_vecRoundModes.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        __SZentgonAnimationObjects__& tile = tiles[i];
        const bool bCurrent = static_cast<int32_t>(i) == m_nExtraTimes;
        if (i < nValues) {
            // After a turn in the middle of a round, the result is already in the lists although
            // its animation has not finished. Value and colour are held back here so that the turn
            // does not reveal them early.
            if (m_bReapplying && m_nState == STATE_PLAYING_ROUND && bCurrent) {
                SetTextOf(tile.prizeText, TKtvString<char>());
                if (tile.colorObject)
                    tile.colorObject->SetAlpha(0.0f);
            } else {
                SetTextOf(tile.prizeText, m_spFormatter ? m_spFormatter->FormatEuro(m_vecRoundValues[i],
                                                                                    libzarn::FORMAT_AMOUNT_AUTO)
                                                        : Decimal(m_vecRoundValues[i]));
                // A mode outside the colours shows its value on colour 0.
                const int32_t nMode = m_vecRoundModes[i];
                const uint32_t uColor = nMode >= 0 && static_cast<size_t>(nMode) < m_vecItemColors.size()
                                            ? m_vecItemColors[static_cast<size_t>(nMode)]
                                            : 0u;
                if (tile.colorObject) {
                    tile.colorObject->SetColor(libzarn::SColor(uColor));
                    tile.colorObject->SetAlpha(1.0f);
                }
            }
            Visible(tile.colorObject, true);
            Visible(tile.highlight, true);
        } else {
            SetTextOf(tile.prizeText, TKtvString<char>());
            Visible(tile.colorObject, false);
            Visible(tile.highlight, false);
        }
        if (tile.tween)
            ApplyTileScale(tile, bCurrent, i);
        // Must follow ApplyTileScale, which makes the tile visible. With a maximum of 3 extra
        // rounds, tiles 0 to 3 stay and those from 4 on are hidden.
        if (static_cast<int64_t>(i) > static_cast<int64_t>(m_nMaxExtraTimes))
            Visible(tile.tween, false);
    }
}

// Saves the position of a running result animation and hides the old screen before the stage
// changes. It leaves m_bReapplying set, so state entries and the blink take their re-application
// path until OnOrientationChanged clears it.
void CZentrixExtraFeatureLottery::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    const SLocks locks(*this);
    if (!m_bCreated || !m_bVisible)
        return;
    if (m_pCurrentSet) {
        // Cleared first, so that frames saved at an earlier turn are not used again.
        m_bMainAnimationSaved = false;
        m_bColorAnimationSaved = false;
        if (m_nState == STATE_PLAYING_ROUND) {
            for (__SZentgonAnimationObjects__& tile : m_pCurrentSet->tiles) {
                libzarn::IAnimation* pTween = Anim(tile.tween);
                libzarn::IAnimation* pColor = Anim(tile.colorAnimation);
                // The loop goes on after a playing scale tween, because the previous and the
                // current tile move at the same time and both have to be paused. They run in step,
                // so one saved frame number serves both.
                if (pTween && pTween->IsPlaying()) {
                    m_nMainAnimationFrame = std::max(0, pTween->GetCurrentFrame());
                    pTween->Play(false);
                    m_bMainAnimationSaved = true;
                } else if (pColor && pColor->IsPlaying()) {
                    m_nColorAnimationFrame = std::max(0, pColor->GetCurrentFrame());
                    pColor->Play(false);
                    m_bColorAnimationSaved = true;
                    // The blink runs on a single tile, so the search can end here.
                    break;
                }
            }
        }
        StopAnim(m_pCurrentSet->logo);
        ArmTimeLeftTimer(false);
        Visible(m_pCurrentSet->root, false);
    }
    m_bReapplying = true;
}

// Moves the round to the new stage: the stage's set is made current, the state's screen rebuilt,
// and the root shown only after that, so no half-filled screen appears.
void CZentrixExtraFeatureLottery::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Taken over even when the round is hidden, so that a later start uses the new stage.
    m_pStage = pStage;
    if (!m_bCreated || !m_bVisible) {
        m_bReapplying = false;
        return;
    }
    m_bReapplying = true;
    AssignObjects(pStage, static_cast<int32_t>(eOrientation));
    ResumeAfterTurn();
    if (m_pCurrentSet) {
        PlayFromStart(m_pCurrentSet->logo);
        Visible(m_pCurrentSet->root, true);
    }
    m_bReapplying = false;
}

// The current state's screens again, without attention messages; a result's animation resumes where it was.
void CZentrixExtraFeatureLottery::ResumeAfterTurn()
{
    // The entries are called directly and not through ChangeState, so the current and previous
    // state stay as they were.
    if (m_nState == STATE_WAITING_USER || m_nState == STATE_WAITING_NOTHING_TO_BUY) {
        ChangeStateWaitingUserAction();
        return;
    }
    if (m_nState != STATE_WAITING_SERVER && m_nState != STATE_PLAYING_ROUND)
        return;
    // The screens build on each other: the server wait changes the offer's screen, and the played
    // round changes the waiting one. The new stage's objects therefore go through the same steps
    // in order.
    ChangeStateWaitingUserAction();
    ChangeStateWaitingServerResponse();
    if (m_nState != STATE_PLAYING_ROUND)
        return;
    ChangeStatePlayingRound(false);
    __SZentgonAnimationObjects__* pPrevious = Tile(m_nExtraTimes - 1);
    __SZentgonAnimationObjects__* pCurrent = Tile(m_nExtraTimes);
    // Puts a tile's scale tween on its last frame or on a given one, and plays on from there if
    // asked.
    auto at = [](__SZentgonAnimationObjects__* pTile, bool bLast, int32_t nFrame, bool bPlay) {
        libzarn::IAnimation* pAnim = pTile ? Anim(pTile->tween) : nullptr;
        if (!pAnim)
            return;
        pAnim->ShowFrame(bLast ? std::max(0, pAnim->GetFrameCount() - 1) : nFrame);
        if (bPlay)
            pAnim->Play(true);
    };
    // A saved blink frame means the scaling was over, so both tiles go straight to their final
    // size. The stored blink frames must be loaded before the saved frame number is shown, since
    // it counts within them.
    if (m_nExtraTimes >= 1 && m_bColorAnimationSaved) {
        PrepareBlinkColorAnimation();
        at(pPrevious, true, 0, false);
        at(pCurrent, true, 0, false);
        if (libzarn::IAnimation* pColor = pCurrent ? Anim(pCurrent->colorAnimation) : nullptr) {
            Visible(pCurrent->colorObject, true);
            Visible(pCurrent->highlight, true);
            pColor->ShowFrame(m_nColorAnimationFrame);
            pColor->Play(true);
        }
    } else if (m_bMainAnimationSaved) {
        at(pPrevious, false, m_nMainAnimationFrame, true);
        at(pCurrent, false, m_nMainAnimationFrame, true);
    }
}

} // namespace ktvpokerlib
