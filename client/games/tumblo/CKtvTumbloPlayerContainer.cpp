// The flip seat: its objects found by the tag's children patterns of the seat
// object, its texts and avatar written under the stage lock, and the pending
// data change applied when the seat animation stops.

#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"

#include <string>

#include "client/games/tumblo/CKtvTumbloPlayerEquityBoxCtrl.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPlayerAIEIndicatorCtrl.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Drives one player seat whose child objects are named by patterns in the seat object's tag. The
// setters keep avatar and texts in members and write them to the objects of the current stage;
// each stage has its own set in m_mapSets, and m_pCurrentSet points at the one in use. An animated
// change is held as pending until OnMessage sees the seat animation stop, then applied and
// followed by a run in the opposite direction. After an orientation change ApplyAll writes the
// stored values to the new stage's objects. Equity calls go to a separate control that may be
// absent.
std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPatterns,
                                                        const char* pszKey,
                                                        libzarn::eDisplayObjectInterfaces eInterface)
{
    // A missing pattern map, a missing key or a pattern that is not a string gives null, and the
    // seat then works without that part.
    const CKtvVariant* pPattern = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spChild =
        libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
    // A child without the wanted interface is dropped here, which is why SetFieldText can use the
    // queried text field unchecked.
    if (spChild && !spChild->QueryInterface(eInterface))
        spChild.reset();
    return spChild;
}

void SetFieldText(const std::shared_ptr<libzarn::IDisplayObject>& spField, const TKtvString<char>& strText)
{
    if (spField)
        static_cast<libzarn::ITextField*>(spField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
            ->SetText(strText);
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// The direction is reset too, because ApplyPendingChange may have left the animation set to run
// backwards.
void RewindForward(libzarn::IAnimation* pAnimation)
{
    if (!pAnimation)
        return;
    pAnimation->Play(false);
    pAnimation->SetReverse(false);
    pAnimation->ShowFrame(0);
}

} // namespace

CKtvTumbloPlayerContainer::CKtvTumbloPlayerContainer(ktvpokerlib::CKtvPokerPromotionGameBase* pGameModule,
                                                     bool bVortanFlipsVariant)
    : m_pGameModule(pGameModule), m_bVortanFlipsVariant(bVortanFlipsVariant)
{
}

CKtvTumbloPlayerContainer::~CKtvTumbloPlayerContainer() = default;

bool CKtvTumbloPlayerContainer::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                       CKtvObject* pDefinitions)
{
    // Only one successful Create is possible per seat, and a seat without a game module cannot be
    // created.
    if (!container || m_pStage || !m_pGameModule)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    m_spEquityCtrl = CreatePlayerEquityCtrlInstance();
    const std::shared_ptr<libzarn::IDisplayObject> spIndicator =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId) + "AIEIndicator");
    // A control that could not be created is dropped, so the rest of the class needs only a null
    // check before using it.
    if (m_spEquityCtrl && !m_spEquityCtrl->Create(spIndicator, pDefinitions))
        m_spEquityCtrl.reset();
    return true;
}

// Called from Create and not from the constructor, so an override in a derived class takes effect.
std::shared_ptr<CKtvTumbloPlayerEquityBoxCtrl> CKtvTumbloPlayerContainer::CreatePlayerEquityCtrlInstance()
{
    if (m_bVortanFlipsVariant)
        return std::make_shared<CKtvVortanFlipsPlayerAIEIndicatorCtrl>();
    return std::make_shared<CKtvTumbloPlayerEquityBoxCtrl>();
}

// Makes the stage's set current, creating it on first use. The sets are held by pointer, so
// m_pCurrentSet stays valid when the map grows. The seat object is looked up until found and then
// kept; its animation and children are read again on each call.
void CKtvTumbloPlayerContainer::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    // Set before the seat is looked up, so the current set can be empty. Its users therefore check
    // each object and not just the set.
    m_pCurrentSet = upSet.get();
    if (!upSet->m_spSeat)
        upSet->m_spSeat = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (!upSet->m_spSeat)
        return;
    upSet->m_pSeatAnimation =
        static_cast<libzarn::IAnimation*>(upSet->m_spSeat->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    ReadSeatConfiguration(*upSet);
}

void CKtvTumbloPlayerContainer::ReadSeatConfiguration(__SDisplayObjectsSet__& set)
{
    const CKtvVariant& tag = set.m_spSeat->GetTag();
    // The first valid index is kept for all later stages; -1 means that none has been read yet.
    if (m_nSeatIndex < 0)
        if (const CKtvVariant* pIndex = dbread::Find(tag, "playerSeatIndex"); dbread::IsNumber(pIndex))
            m_nSeatIndex = dbread::Int(pIndex, -1);
    const CKtvVariant* pPatterns = dbread::Find(tag, "childrenPatterns");
    libzarn::IDisplayObject* pSeat = set.m_spSeat.get();
    // The cast gives null when the child is some other kind of display object, and the seat then
    // shows no avatar.
    set.m_spAvatar = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(
        ChildByPattern(pSeat, pPatterns, "avatar", libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT));
    set.m_spPlayerAlias =
        ChildByPattern(pSeat, pPatterns, "textPlayerAlias", libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    set.m_spHandStrengthContainer =
        ChildByPattern(pSeat, pPatterns, "containerHandStrength", libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT);
    set.m_spHandStrength =
        ChildByPattern(pSeat, pPatterns, "textHandStrength", libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
}

// Returns false when nothing changes. Showing the seat does not bring the equity display back;
// that takes a new ShowAllInEquityIndicator call.
bool CKtvTumbloPlayerContainer::Show(bool bShow)
{
    if (!m_pStage || !m_pCurrentSet || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        RewindForward(m_pCurrentSet->m_pSeatAnimation);
    } else {
        // A change still waiting for the animation is discarded, so a stop message that arrives
        // later does not apply it.
        m_bPendingChange = false;
        if (m_spEquityCtrl)
            m_spEquityCtrl->Show(false);
    }
    SetVisible(m_pCurrentSet->m_spSeat, bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvTumbloPlayerContainer::SetAvatarId(int32_t nAvatarId)
{
    if (nAvatarId == m_nAvatarId)
        return;
    // Stored even when there is no avatar object yet; ApplyAll writes it once a stage provides
    // one.
    m_nAvatarId = nAvatarId;
    if (m_pStage && m_pCurrentSet && m_pCurrentSet->m_spAvatar) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_pCurrentSet->m_spAvatar->SetAvatarId(nAvatarId);
    }
}

void CKtvTumbloPlayerContainer::SetPlayerAlias(const TKtvString<char>& strAlias)
{
    if (strAlias == m_strAlias)
        return;
    m_strAlias = strAlias;
    SetAliasText(strAlias);
}

void CKtvTumbloPlayerContainer::SetAliasText(const TKtvString<char>& strAlias)
{
    if (!m_pStage || !m_pCurrentSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SetFieldText(m_pCurrentSet->m_spPlayerAlias, strAlias);
}

// Without a text field the call does nothing, and the text is not stored either.
void CKtvTumbloPlayerContainer::ShowHandStrength(const TKtvString<char>& strText)
{
    if (!m_pStage || !m_pCurrentSet || !m_pCurrentSet->m_spHandStrength)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_strHandStrength = strText;
    SetFieldText(m_pCurrentSet->m_spHandStrength, strText);
    SetVisible(m_pCurrentSet->m_spHandStrength, true);
    SetVisible(m_pCurrentSet->m_spHandStrengthContainer, true);
}

void CKtvTumbloPlayerContainer::ClearHandStrength()
{
    // Emptied before the stage check, as ApplyAll takes an empty text to mean that the line is
    // hidden.
    m_strHandStrength.clear();
    if (!m_pStage || !m_pCurrentSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SetFieldText(m_pCurrentSet->m_spHandStrength, TKtvString<char>());
    SetVisible(m_pCurrentSet->m_spHandStrength, false);
    SetVisible(m_pCurrentSet->m_spHandStrengthContainer, false);
}

// Compares with the values now in force, not with pending ones. A second change during the
// animation replaces the pending pair, so the last one wins.
void CKtvTumbloPlayerContainer::AnimatePlayerDataChange(int32_t nAvatarId, const TKtvString<char>& strAlias)
{
    if (!m_pCurrentSet || (nAvatarId == m_nAvatarId && strAlias == m_strAlias))
        return;
    // SetAvatarId and SetPlayerAlias take the same lock again below, so CKtvStageLock must allow
    // nesting.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (libzarn::IAnimation* pAnimation = m_pCurrentSet->m_pSeatAnimation) {
        // The members keep the old values until the animation stops: going from avatar 3 to 5,
        // GetAvatarId still returns 3 while it plays.
        m_bPendingChange = true;
        m_nPendingAvatarId = nAvatarId;
        m_strPendingAlias = strAlias;
        pAnimation->Play(true);
        return;
    }
    SetAvatarId(nAvatarId);
    SetPlayerAlias(strAlias);
}

void CKtvTumbloPlayerContainer::ShowAllInEquityIndicator(float fEquity, bool bWinMode)
{
    if (m_spEquityCtrl)
        m_spEquityCtrl->ShowValue(fEquity, bWinMode);
}

void CKtvTumbloPlayerContainer::HideAllInEquityIndicator()
{
    if (m_spEquityCtrl)
        m_spEquityCtrl->Show(false);
}

int CKtvTumbloPlayerContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!pTarget || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5) {
        const CKtvVariant* pIndex = dbread::Find(data, "idxPlayer");
        // The notice is swallowed without further action. For seat 1 an idxPlayer of 1 ends here,
        // while 0 goes on to the equity control. A seat without an index matches no notice.
        if (m_nSeatIndex >= 0 && dbread::IsNumber(pIndex) && dbread::Int(pIndex, -1) == m_nSeatIndex)
            return MESSAGE_CONSUMED;
    } else if (nId == libzarn::ZRM_ANIMATION_STOPPED && pTarget == m_pCurrentSet->m_spSeat.get()) {
        // One change brings two stops: the first applies the data and starts the return run, the
        // second finds the flag cleared and is just consumed.
        if (m_bPendingChange)
            ApplyPendingChange();
        return MESSAGE_CONSUMED;
    }
    if (m_spEquityCtrl && m_spEquityCtrl->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

void CKtvTumbloPlayerContainer::ApplyPendingChange()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Cleared before the animation is started again; otherwise the end of the return run would
    // apply the change once more and start yet another run.
    m_bPendingChange = false;
    SetAvatarId(m_nPendingAvatarId);
    SetPlayerAlias(m_strPendingAlias);
    if (libzarn::IAnimation* pAnimation = m_pCurrentSet->m_pSeatAnimation) {
        // The data is swapped while the animation stands still, and flipping the direction then
        // plays it back from where it stopped.
        pAnimation->SetReverse(!pAnimation->GetReverse());
        pAnimation->Play(true);
    }
}

// Only the display objects of the old stage are blanked; the stored alias and hand strength stay
// for ApplyAll.
void CKtvTumbloPlayerContainer::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pCurrentSet) {
        SetFieldText(m_pCurrentSet->m_spPlayerAlias, TKtvString<char>());
        SetFieldText(m_pCurrentSet->m_spHandStrength, TKtvString<char>());
        SetVisible(m_pCurrentSet->m_spSeat, false);
    }
    if (m_spEquityCtrl)
        m_spEquityCtrl->OnBeforeOrientationChanged(eOrientation);
}

void CKtvTumbloPlayerContainer::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                     libzarn::IStage* pStage)
{
    // Before Create there is no stage to replace, so nothing is assigned. The equity control is
    // told in either case.
    if (pStage && m_pStage) {
        m_pStage = pStage;
        AssignObjects(pStage);
        if (m_pCurrentSet)
            ApplyAll(*m_pCurrentSet);
    }
    if (m_spEquityCtrl)
        m_spEquityCtrl->OnOrientationChanged(eOrientation, pStage);
}

// Writes to the objects directly, because SetAvatarId and SetPlayerAlias return early for
// unchanged values and would leave the new stage's objects unfilled.
void CKtvTumbloPlayerContainer::ApplyAll(__SDisplayObjectsSet__& set)
{
    if (set.m_spAvatar)
        set.m_spAvatar->SetAvatarId(m_nAvatarId);
    SetFieldText(set.m_spPlayerAlias, m_strAlias);
    const bool bStrength = !m_strHandStrength.empty();
    SetFieldText(set.m_spHandStrength, m_strHandStrength);
    SetVisible(set.m_spHandStrength, bStrength);
    SetVisible(set.m_spHandStrengthContainer, bStrength);
    RewindForward(set.m_pSeatAnimation);
    // Comes last, so a visible seat appears with its data in place; a hidden one is filled as well
    // but stays hidden.
    SetVisible(set.m_spSeat, m_bVisible);
}

} // namespace ketra_tumblo
