/*
 * Stores what the table's progress events bring and paints it on the panel's objects.
 * UpdateProgressData keeps each payload and, while the panel is visible, hands the stored ones to
 * UpdateUIElements, which draws the sensei section first and then the level section, at once or at
 * the end of a fill tween. Show and OnOrientationChanged call AssignObjects before drawing,
 * because drawing works on the object set of the current stage. The stored level, count and
 * levelUp are the last ones drawn, and a difference from them is what starts a tween.
 */
#include "pokerlib/table/variants/vortan20/CVortan20ProgressToLevelUpView.h"

#include <algorithm>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

constexpr const char* kClip = "clipAreaRight";

// An object that the layout lacks is null in the set; these helpers skip it and the rest still
// draws.
void SetVisible(const CVortan20ProgressToLevelUpView::Obj& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

void SetClip(const CVortan20ProgressToLevelUpView::Obj& spObject, float fClip)
{
    if (spObject)
        spObject->SetPropertyValue(kClip, CKtvVariant(fClip));
}

void SetAvatar(const std::shared_ptr<CKtvPokerAvatar>& spAvatar, int nId)
{
    if (spAvatar)
        spAvatar->SetAvatarId(nId);
}

// The level bar's clip for count K of levelUp U: full (0) when U gives no share to divide by.
float LevelClip(int32_t nCount, int32_t nLevelUp)
{
    if (nLevelUp <= 0)
        return 0.0f;
    // Count 30 of levelUp 120 gives 1 - 0.25 = 0.75 of the bar cut away; a count above levelUp is
    // held at 0.
    return std::clamp(1.0f - static_cast<float>(nCount) / static_cast<float>(nLevelUp), 0.0f, 1.0f);
}

} // namespace

CVortan20ProgressToLevelUpView::CVortan20ProgressToLevelUpView(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CVortan20ProgressToLevelUpView::~CVortan20ProgressToLevelUpView()
{
    // The tween's completion holds a raw pointer to this view, so the tween must be dropped before
    // the view dies.
    DropTween();
}

int CVortan20ProgressToLevelUpView::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

bool CVortan20ProgressToLevelUpView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                            CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || !m_pTable || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strViewId = pszId;
    const TKtvString<char> strDefId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationDefId"));
    CKtvVariant block;
    // A missing block is no failure here, but Show then refuses because there are no level
    // colours.
    if (!strDefId.empty() && pDefinitions->GetParameter(strDefId, block))
        ReadConfiguration(block);
    m_pStage = spContainer->GetStage();
    return true;
}

void CVortan20ProgressToLevelUpView::ReadConfiguration(const CKtvVariant& block)
{
    if (const CKtvVariant* pColors = dbread::Find(block, "levelColors"); dbread::IsVector(pColors)) {
        // The size of this list also serves as the number of levels, so a skipped entry shortens
        // the level range.
        m_vecLevelColors.clear();
        for (const auto& spColor : pColors->AsVector())
            if (dbread::IsNumber(spColor.get()))
                m_vecLevelColors.push_back(dbread::UInt(spColor.get()));
    }
    if (const CKtvVariant* pTime = dbread::Find(block, "timeFullBarProgressFill"); dbread::IsNumber(pTime))
        m_nTimeFullBarProgressFill = dbread::Int64(pTime);
    if (const CKtvVariant* pId = dbread::Find(block, "idAvatarFirstLevel"); dbread::IsNumber(pId))
        m_nIdAvatarFirstLevel = dbread::Int(pId);
    if (const CKtvVariant* pId = dbread::Find(block, "idAvatarSensei"); dbread::IsNumber(pId))
        m_nIdAvatarSensei = dbread::Int(pId);
}

// Payloads are kept even while the panel is hidden, because Show draws from them. A "senseiupdate"
// without its field keeps the former role and redraws nothing.
void CVortan20ProgressToLevelUpView::UpdateProgressData(const CKtvVariant& payload, const TKtvString<char>& strSubKind)
{
    if (strSubKind == "topstack") {
        m_varTopStackData = payload;
    } else if (strSubKind == "senseiupdate") {
        const CKtvVariant* pSensei = dbread::Find(payload, "sensei");
        if (!pSensei)
            return;
        m_bIsSensei = dbread::Bool(pSensei);
    } else if (strSubKind == "xp") {
        m_varXpData = payload;
    } else {
        return;
    }
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    UpdateUIElements(m_varXpData, m_varTopStackData);
}

bool CVortan20ProgressToLevelUpView::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (m_varXpData.GetType() == CKtvVariant::Type::NONE || m_vecLevelColors.empty())
            return false;
        AssignObjects(m_pStage);
        if (m_pCurrentSet)
            SetAvatar(m_pCurrentSet->avatarSensei, m_nIdAvatarSensei);
        UpdateUIElements(m_varXpData, m_varTopStackData);
        if (m_pCurrentSet)
            SetVisible(m_pCurrentSet->container, true);
        m_bVisible = true;
        return true;
    }
    // The tween goes first, as its completion would paint and store values for a cleared panel.
    // The last drawn level, count and levelUp survive hiding, so the next Show compares against
    // them.
    DropTween();
    ResetAvatars();
    m_varXpData = CKtvVariant();
    m_varTopStackData = CKtvVariant();
    m_bIsSensei = false;
    if (m_pCurrentSet)
        SetVisible(m_pCurrentSet->container, false);
    m_bVisible = false;
    return true;
}

void CVortan20ProgressToLevelUpView::ResetAvatars()
{
    if (!m_pCurrentSet)
        return;
    for (const auto& spAvatar :
         {m_pCurrentSet->avatarSensei, m_pCurrentSet->avatarCurrentLevel, m_pCurrentSet->avatarLevelProgress})
        if (spAvatar)
            spAvatar->ResetAvatar();
}

// Ends the tween without its end state: the values it was heading for are not stored, so the next
// update carrying them still counts as a change.
void CVortan20ProgressToLevelUpView::DropTween()
{
    if (!m_pTween)
        return;
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    if (libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr)
        pJuggler->Remove(m_pTween);
    m_pTween->SetDropped(true);
    m_pTween.reset();
}

// Each stage has its own set, so turning back to a stage reuses the objects found before. A set
// whose container was not found is looked up again at the next call.
void CVortan20ProgressToLevelUpView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    if (!set.container) {
        set.container = pStage->GetDisplayObjectPtr(std::string(m_strViewId.c_str()));
        libzarn::IDisplayObject* pRoot = set.container.get();
        // A child's id is the view's id plus the suffix: "Panel" gives "PanelAvatarSensei".
        auto find = [&](const char* pszSuffix) {
            return pRoot ? pStage->GetDisplayObjectPtr(m_strViewId + pszSuffix, pRoot) : nullptr;
        };
        auto avatar = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<CKtvPokerAvatar>(find(pszSuffix)); };
        set.senseiData = find("ContainerSenseiData");
        set.senseiProgressObjects = find("ContainerSenseiProgressObjects");
        set.senseiProgressFill = find("ContainerSenseiProgressFill");
        set.avatarSensei = avatar("AvatarSensei");
        set.senseiMovingItem = find("ContainerSenseiMovingItem");
        set.avatarCurrentLevel = avatar("AvatarCurrentLevel");
        set.youAreSensei = find("ContainerYouAreSensei");
        set.levelProgressBars = find("ContainerLevelProgressBars");
        set.levelProgressFill = find("ContainerLevelProgressFill");
        set.levelProgressFillBar = find("LevelProgressFillBar");
        set.avatarLevelProgress = avatar("AvatarLevelProgress");
        set.masteredVortan = find("ContainerMasteredVortan");
        SetClip(set.senseiProgressFill, 1.0f);
        SetClip(set.levelProgressFill, 1.0f);
        // The margin is read once, before UpdateSensei moves the item; a later reading would add
        // one offset to another.
        if (set.senseiMovingItem && set.senseiMovingItem->GetLayoutParams())
            set.nMovingItemInitialX = set.senseiMovingItem->GetLayoutParams()->m_nMarginLeft;
    }
    m_pCurrentSet = &set;
}

bool CVortan20ProgressToLevelUpView::UpdateSensei(__SDisplayObjectsSet__& set, const CKtvVariant& topStack,
                                                  bool bHasSensei)
{
    const CKtvVariant* pTop = dbread::Find(topStack, "topstack");
    if (!bHasSensei || !dbread::IsNumber(pTop))
        return false;
    const int64_t llTop = dbread::Int64(pTop);
    bool bYouAreSensei = false;
    float fClip = 1.0f;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    // A top stack of zero or no local player leaves the bar empty and counts as no sensei,
    // whatever m_bIsSensei says.
    if (llTop > 0 && spHero) {
        bYouAreSensei = m_bIsSensei;
        // Balance 300 plus mot 200 against a top stack of 1000 gives a clip of 0.5.
        const double dStack = static_cast<double>(spHero->GetBalance()) + static_cast<double>(spHero->GetMot());
        // A hero above the top stack would run the marker past the bar's end.
        fClip = bYouAreSensei ? 0.0f
                              : static_cast<float>(std::clamp(1.0 - dStack / static_cast<double>(llTop), 0.0, 1.0));
    }
    SetClip(set.senseiProgressFill, fClip);
    if (set.senseiMovingItem) {
        libzarn::IDisplayObject* pParent = set.senseiMovingItem->GetParent();
        libzarn::CLayoutParams params;
        if (const libzarn::CLayoutParams* pParams = set.senseiMovingItem->GetLayoutParams())
            params = *pParams;
        const int nParentWidth = pParent ? pParent->GetWidth() : 0;
        // The marker follows the end of the filled part: clip 0.5, a parent 400 wide and an
        // initial margin of 10 give 200 + 10 = 210. Without a parent it stays at the initial
        // margin.
        params.m_nMarginLeft = static_cast<int>((1.0f - fClip) * static_cast<float>(nParentWidth)) + set.nMovingItemInitialX;
        set.senseiMovingItem->SetLayoutParams(params);
        set.senseiMovingItem->RequestLayout();
    }
    SetVisible(set.senseiProgressObjects, !bYouAreSensei);
    SetVisible(set.youAreSensei, bYouAreSensei);
    return bYouAreSensei;
}

void CVortan20ProgressToLevelUpView::UpdateUIElements(const CKtvVariant& xp, const CKtvVariant& topStack)
{
    if (!m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Fields absent from the payload fall back to the last drawn values.
    const int32_t nLevel = dbread::Int(dbread::Find(xp, "level"), m_nLevel);
    const int32_t nCount = dbread::Int(dbread::Find(xp, "count"), m_nCount);
    const int32_t nLevelUp = dbread::Int(dbread::Find(xp, "levelUp"), m_nLevelUp);
    const int32_t nLevels = static_cast<int32_t>(m_vecLevelColors.size());

    const bool bHasSensei = dbread::Bool(dbread::Find(topStack, "has_sensei"));
    const bool bYouAreSensei = UpdateSensei(set, topStack, bHasSensei);
    SetVisible(set.senseiData, bHasSensei);

    // Level 0 and below name no colour: the level section stays as it was.
    if (nLevel < 1)
        return;
    const bool bChanged = nLevel != m_nLevel || nCount != m_nCount;
    const bool bFirstValues = (nLevel == 1 && nCount == 0) || (m_nLevel == 0 && nCount == 0);
    // The stored levelUp is 0 until a level has been drawn, so the first drawing is not animated.
    const bool bAnimate = m_nLevelUp > 0 && bChanged && set.levelProgressFill;
    if (nLevel < nLevels) {
        // On a change of level the bar first runs to full, and the completion then paints the new
        // level. From level 2 to level 3 at 10 of 200, the tween goes to clip 0 and
        // ApplyLevelState then sets 0.95.
        const float fClip = nLevel == m_nLevel ? LevelClip(nCount, nLevelUp) : 0.0f;
        // The new values are stored when the tween ends, so a repeated update during the run still
        // differs from the stored ones and starts the tween again. The sensei flag is read at the
        // end, so the latest update's flag counts.
        const bool bAnimated = bAnimate && !bFirstValues && AnimateFill(set, fClip, [this, nLevel, nCount, nLevelUp] {
            if (m_pCurrentSet)
                ApplyLevelState(*m_pCurrentSet, nLevel, nCount, nLevelUp, m_bLastHasSensei);
        });
        if (!bAnimated)
            ApplyLevelState(set, nLevel, nCount, nLevelUp, bHasSensei);
        m_bLastHasSensei = bHasSensei;
        SetVisible(set.avatarLevelProgress, !bHasSensei || bYouAreSensei);
        SetVisible(set.levelProgressBars, true);
        SetVisible(set.masteredVortan, false);
        return;
    }
    // Levels from the number of colours upwards are mastered: with three colours, levels 1 and 2
    // have a next colour and level 3 has none. The bar runs to full before the mastered state
    // replaces it.
    const bool bAnimated = bAnimate && AnimateFill(set, 0.0f, [this, nLevel, nCount, nLevelUp] {
        if (m_pCurrentSet)
            ApplyMasteredState(*m_pCurrentSet, nLevel);
        Store(nLevel, nCount, nLevelUp);
    });
    if (!bAnimated) {
        ApplyMasteredState(set, nLevel);
        Store(nLevel, nCount, nLevelUp);
    }
    SetVisible(set.avatarLevelProgress, !bHasSensei);
}

void CVortan20ProgressToLevelUpView::ApplyLevelState(__SDisplayObjectsSet__& set, int32_t nLevel, int32_t nCount,
                                                     int32_t nLevelUp, bool bHasSensei)
{
    // This avatar is that of the level being worked towards. With a first id of 5000, level 3
    // gives 5003 here and 5002 for the current level's avatar.
    SetAvatar(set.avatarLevelProgress, m_nIdAvatarFirstLevel + nLevel);
    if (bHasSensei)
        SetAvatar(set.avatarCurrentLevel, m_nIdAvatarFirstLevel + nLevel - 1);
    SetClip(set.levelProgressFill, LevelClip(nCount, nLevelUp));
    // UpdateUIElements returns early for levels below 1, so the index cannot wrap. Level 3 blends
    // entries 2 and 3 of the colours.
    const size_t uFrom = static_cast<size_t>(nLevel - 1);
    if (set.levelProgressFillBar && uFrom + 1 < m_vecLevelColors.size()) {
        const int nFrom = static_cast<int>(m_vecLevelColors[uFrom]);
        const int nTo = static_cast<int>(m_vecLevelColors[uFrom + 1]);
        set.levelProgressFillBar->SetVertexColor(0, nFrom);
        set.levelProgressFillBar->SetVertexColor(2, nFrom);
        set.levelProgressFillBar->SetVertexColor(1, nTo);
        set.levelProgressFillBar->SetVertexColor(3, nTo);
        set.levelProgressFillBar->RequestLayout();
    }
    Store(nLevel, nCount, nLevelUp);
}

void CVortan20ProgressToLevelUpView::ApplyMasteredState(__SDisplayObjectsSet__& set, int32_t nLevel)
{
    SetVisible(set.levelProgressBars, false);
    SetAvatar(set.avatarLevelProgress, m_nIdAvatarFirstLevel + nLevel - 1);
    SetVisible(set.masteredVortan, true);
}

void CVortan20ProgressToLevelUpView::Store(int32_t nLevel, int32_t nCount, int32_t nLevelUp)
{
    m_nLevel = nLevel;
    m_nCount = nCount;
    m_nLevelUp = nLevelUp;
}

// False means that no tween was started for want of a juggler, and the caller must apply the end
// state itself.
bool CVortan20ProgressToLevelUpView::AnimateFill(__SDisplayObjectsSet__& set, float fClip, std::function<void()> onEnd)
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    if (!pJuggler)
        return false;
    DropTween();
    // The run lasts the time of one count, however many were gained: a full time of 1000 and a
    // stored levelUp of 50 give 20. The max keeps the divisor above zero.
    const auto llTime = static_cast<long long>(static_cast<double>(m_nTimeFullBarProgressFill) /
                                               static_cast<double>(std::max<int32_t>(1, m_nLevelUp)));
    m_pTween = std::make_shared<libzarn::CTween>(set.levelProgressFill, llTime,
                                                 std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    m_pTween->Animate(kClip, CKtvVariant(fClip));
    // The stage is copied because m_pStage may change with a rotation, while the completion must
    // lock the stage its tween began on.
    libzarn::IStage* pStage = m_pStage;
    // A shared pointer inside the tween's own callback would keep the tween alive by itself.
    std::weak_ptr<libzarn::CTween> wpTween = m_pTween;
    // The juggler completes tweens on the render thread: the end state is written under the stage's lock, and only
    // while this tween is still the view's own (a dropped one never calls back).
    m_pTween->RegisterCompleteCallback(
        [this, pStage, wpTween, onEnd = std::move(onEnd)](const CKtvVariant&) {
            CKtvStageLock lock(pStage);
            if (wpTween.lock() != m_pTween)
                return;
            onEnd();
        },
        CKtvVariant());
    m_pTween->SetWriteLock(pStage);
    // Added last, because the juggler may run the tween on another thread as soon as it has it.
    pJuggler->Add(m_pTween);
    return true;
}

void CVortan20ProgressToLevelUpView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible and the payloads stay as they are through a rotation, which lets
    // OnOrientationChanged draw the panel again on the new stage.
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pTween && !m_pTween->IsComplete())
        m_pTween->FinishTweenManually();
    ResetAvatars();
    if (m_pCurrentSet)
        SetVisible(m_pCurrentSet->container, false);
}

void CVortan20ProgressToLevelUpView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                          libzarn::IStage* pStage)
{
    // The stage is taken over even while the panel is hidden, so that a later Show uses it.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    UpdateUIElements(m_varXpData, m_varTopStackData);
    if (!m_pCurrentSet)
        return;
    // ResetAvatars cleared this avatar before the rotation, and UpdateUIElements does not set it.
    SetAvatar(m_pCurrentSet->avatarSensei, m_nIdAvatarSensei);
    SetVisible(m_pCurrentSet->container, true);
}

} // namespace ktvpokerlib
