/*
 * Shows or hides a frame as the table's window gains or loses the focus, and turns a pointer move
 * over the unfocused window into a focus request. Create looks up the objects, reads the two
 * settings and decides the first visibility; afterwards OnMessage drives the rest, and changes of
 * visibility go through Show. Display objects are found per stage by AssignObjects and cached,
 * with m_pSet pointing at the set in use. An orientation change hides the frame on the old stage
 * and brings it back on the new one, while m_bShown keeps its value in between.
 */
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"

namespace ktvpokerlib {

namespace {

constexpr const char* kShortcutsKey = "tableFeatureActionKeyboardShortcuts";
constexpr const char* kFocusOnHoverKey = "tableWindowFocusOnHover";

// A missing table, a missing value and a stored false all read as false, so the frame stays off
// until both settings are stored as on.
bool ReadSetting(IKtvCommonDBUserSettingsTable* pUser, const char* pszKey)
{
    CKtvVariant value;
    return pUser && pUser->GetValue(pszKey, value) && dbread::Bool(&value);
}

uint32_t ReadColor(const CKtvVariant& tag, const char* pszKey, uint32_t uCurrent)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    return pValue ? static_cast<uint32_t>(dbread::UInt64(pValue, uCurrent)) : uCurrent;
}

// An empty pattern stands for the root itself, which lets a tag name the container as its own
// animation or colour object.
std::shared_ptr<libzarn::IDisplayObject> Resolve(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPattern)
{
    if (strPattern.empty())
        return pRoot ? pRoot->GetSelfDisplayObjectPtr() : nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPattern);
}

} // namespace

CKtvPokerTableActionHighlightBorder::CKtvPokerTableActionHighlightBorder() = default;

CKtvPokerTableActionHighlightBorder::~CKtvPokerTableActionHighlightBorder() = default;

libzarn::IWindow* CKtvPokerTableActionHighlightBorder::Window() const
{
    return m_pStage ? m_pStage->GetWindowDevice() : nullptr;
}

bool CKtvPokerTableActionHighlightBorder::IsWindowFocused() const
{
    libzarn::IWindow* pWindow = Window();
    return pWindow && pWindow->IsFocused();
}

// Fails before any member is changed. The container is remembered by its id rather than by
// pointer, because AssignObjects has to find its counterpart again on another stage.
bool CKtvPokerTableActionHighlightBorder::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerName = pszId;
    m_bFocusMode = true;
    const auto spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (IKtvCommonDBUserSettingsTable* pUser = spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr) {
        m_bShortcuts = ReadSetting(pUser, kShortcutsKey);
        m_bFocusOnHover = ReadSetting(pUser, kFocusOnHoverKey);
    }
    m_eState = PLAYER_TURN_STATE_FOCUSED;
    // Show does nothing while m_pSet is null, so the objects must be assigned first. The stage
    // must be stored before IsWindowFocused as well, since the window is reached through it.
    AssignObjects(spContainer->GetStage());
    m_pStage = spContainer->GetStage();
    m_bKeyWindow = IsWindowFocused();
    // Only the table that has the focus shows the frame: with several tables open, one frame at a time.
    Show(IsFocusOnHoverEnabled() && IsWindowFocused());
    return true;
}

// The lookup runs once per stage; later calls only point m_pSet at the cached set. If the
// container was not found, its pointer stays null and the next call tries again.
void CKtvPokerTableActionHighlightBorder::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    if (!upSet->spContainer) {
        upSet->spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerName.c_str()));
        if (upSet->spContainer) {
            libzarn::IDisplayObject* pRoot = upSet->spContainer.get();
            const CKtvVariant& tag = pRoot->GetTag();
            if (const CKtvVariant* pPattern = dbread::Find(tag, "animationPattern")) {
                upSet->spAnimationObject = Resolve(pRoot, dbread::String(pPattern));
                upSet->pAnimation = upSet->spAnimationObject
                                        ? static_cast<libzarn::IAnimation*>(upSet->spAnimationObject->QueryInterface(
                                              libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                                        : nullptr;
            }
            const CKtvVariant* pFill = dbread::Find(tag, "objectsColorFill");
            // Objects that do not resolve are left out here, which is why
            // FillItemsWithColorByState can use the entries without a null check.
            for (size_t i = 0; i < dbread::VectorSize(pFill); ++i)
                if (ObjectPtr spObject = Resolve(pRoot, dbread::String(dbread::At(*pFill, i))))
                    upSet->vecColorFill.push_back(std::move(spObject));
            // The colours belong to the widget, not to the set: a key missing from this stage's
            // tag keeps the colour read from an earlier stage.
            m_uColorNormal = ReadColor(tag, "colorNormalState", m_uColorNormal);
            m_uColorTurnToAct = ReadColor(tag, "colorTurnToActState", m_uColorTurnToAct);
            m_uColorAlert = ReadColor(tag, "colorAlertState", m_uColorAlert);
            m_uColorFocused = ReadColor(tag, "colorFocusedState", m_uColorFocused);
        }
    }
    // The raw pointer stays valid because the map owns the set through a unique_ptr and no entry
    // is erased while the widget lives.
    m_pSet = upSet.get();
}

void CKtvPokerTableActionHighlightBorder::FillItemsWithColorByState(ePlayerTurnState eState)
{
    if (!m_pSet)
        return;
    uint32_t uColor = m_uColorNormal;
    if (eState == PLAYER_TURN_STATE_TURN_TO_ACT)
        uColor = m_uColorTurnToAct;
    else if (eState == PLAYER_TURN_STATE_ALERT)
        uColor = m_uColorAlert;
    else if (eState == PLAYER_TURN_STATE_FOCUSED)
        uColor = m_uColorFocused;
    // Locks the stage that owns the coloured objects and falls back to m_pStage only without a
    // container. When Show calls this, the stage is already locked, so the lock nests.
    libzarn::IStage* pStage = m_pSet->spContainer ? m_pSet->spContainer->GetStage() : m_pStage;
    if (pStage)
        pStage->Lock();
    for (const ObjectPtr& spObject : m_pSet->vecColorFill)
        spObject->SetColor(libzarn::SColor(uColor));
    if (pStage)
        pStage->Unlock();
}

bool CKtvPokerTableActionHighlightBorder::Show(bool bShow)
{
    // Repeated calls with the same value end here, so callers may call Show after each event
    // without checking. A true result means that the visibility changed.
    if (bShow == m_bShown || !m_pSet || !m_pStage)
        return false;
    m_pStage->Lock();
    if (bShow) {
        AssignObjects(m_pStage);
        FillItemsWithColorByState(m_eState);
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(true);
    } else {
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(false);
        if (m_pSet->pAnimation)
            m_pSet->pAnimation->Play(false);
    }
    m_bShown = bShow;
    m_pStage->Unlock();
    return true;
}

void CKtvPokerTableActionHighlightBorder::OnMouseMove()
{
    if (m_bKeyWindow || m_bFocusAsked || !IsFocusOnHoverEnabled())
        return;
    // One request when the pointer enters an unfocused table of the active application, not one per move: a
    // request per move would flood the window system and take the focus from another window's edit box.
    libzarn::IWindow* pWindow = Window();
    // The flag follows window messages and may lag behind, so the window itself is asked before a
    // request is made. If it already has the focus, the flag is corrected and later moves stop at
    // the first test.
    m_bKeyWindow = pWindow && pWindow->IsFocused();
    if (!pWindow || m_bKeyWindow)
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Leaves m_bFocusAsked unset, so a move made once a foreground window is reported can still
    // send the request.
    if (!pBoss || !pBoss->GetSystemForegroundWindow())
        return;
    ++m_nFocusRequests;
    // Set before SetFocus: if the key message is handled during that call, it clears the flag, and
    // setting it afterwards would block the next request.
    m_bFocusAsked = true;
    pWindow->SetFocus();
}

void CKtvPokerTableActionHighlightBorder::OnSettingsUpdated(const CKtvVariant& payload)
{
    // Shortcuts come first because the hover flag below is stored combined with m_bShortcuts. With
    // both off and a payload that turns both on, hover becomes true && true; read in the other
    // order it would become true && false and the frame would stay hidden.
    if (const CKtvVariant* pShortcuts = dbread::Find(payload, kShortcutsKey)) {
        m_bShortcuts = dbread::Bool(pShortcuts);
        Show(IsFocusOnHoverEnabled() && IsWindowFocused());
    }
    if (const CKtvVariant* pHover = dbread::Find(payload, kFocusOnHoverKey)) {
        m_bFocusOnHover = m_bShortcuts && dbread::Bool(pHover);
        Show(IsFocusOnHoverEnabled() && IsWindowFocused());
    }
}

int CKtvPokerTableActionHighlightBorder::OnMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                   const CKtvVariant& payload)
{
    // Pointer moves come by the thousand and, over the key window, do nothing whatever their target: the key-window
    // flag is read right after the id, before anything else a move needs.
    if (nId == libzarn::ZRM_MOUSE_MOVE) [[likely]] {
        if (m_bKeyWindow) [[likely]]
            return -1;
        if (pTarget && !m_bFocusAsked && m_pStage && m_pSet && m_bFocusMode)
            OnMouseMove();
        return -1;
    }
    // Window and settings messages arrive without a target, so anything aimed at a display object
    // stops here.
    if (!m_pStage || !m_pSet || !m_bFocusMode || pTarget)
        return -1;
    return HandleWindowMessage(nId, payload);
}

int CKtvPokerTableActionHighlightBorder::HandleWindowMessage(int nId, const CKtvVariant& payload)
{
    libzarn::IWindow* pWindow = Window();
    void* pHandle = pWindow ? pWindow->GetWindowHandle() : nullptr;
    // Key messages of other windows can arrive here too; the payload carries the handle of the
    // window concerned, and only a match with this table's own handle counts.
    const bool bOwnWindow =
        pHandle && payload.GetType() == CKtvVariant::Type::VOID_P && payload.AsVoidP() == pHandle;
    // Tracked even while the feature is off, so the flag is right when the settings turn it on.
    // Each key change of this window also allows one new focus request.
    if (bOwnWindow && (nId == libzarn::ZRM_WINDOW_DID_BECOME_KEY || nId == libzarn::ZRM_WINDOW_DID_RESIGN_KEY)) {
        m_bKeyWindow = nId == libzarn::ZRM_WINDOW_DID_BECOME_KEY;
        m_bFocusAsked = false;
    }
    switch (nId) {
    case libzarn::ZRM_WINDOW_DID_BECOME_KEY:
        if (IsFocusOnHoverEnabled() && bOwnWindow) {
            m_eState = PLAYER_TURN_STATE_FOCUSED;
            Show(true);
        }
        break;
    case libzarn::ZRM_WINDOW_DID_RESIGN_KEY:
        if (IsFocusOnHoverEnabled() && bOwnWindow)
            Show(false);
        break;
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        OnSettingsUpdated(payload);
        break;
    default:
        break;
    }
    return -1;
}

void CKtvPokerTableActionHighlightBorder::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Hides the container directly instead of calling Show(false), which would clear m_bShown and
    // leave OnOrientationChanged no sign that the frame has to come back.
    if (!m_bShown || !m_pSet)
        return;
    if (m_pSet->pAnimation)
        m_pSet->pAnimation->Play(false);
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerTableActionHighlightBorder::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                               libzarn::IStage* pStage)
{
    // Taken over even when the frame is hidden or the stage is null. A hidden frame gets the new
    // stage's objects later, when Show(true) calls AssignObjects.
    m_pStage = pStage;
    if (!pStage || !m_bShown)
        return;
    AssignObjects(pStage);
    FillItemsWithColorByState(m_eState);
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
