// The disconnection view: children bound by the container id and a role name, the attempts count from the
// connection's messages, and the message and count put back after an orientation change.

#include "pokerlib/ui/status/CKtvDisconnectionView.h"

#include <climits>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Null for a missing object or one without a text interface, so callers test one pointer for both
// cases. The pointer is borrowed and does not keep the object alive.
libzarn::ITextField* TextFieldOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

libzarn::IAnimation* AnimationOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IAnimation*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    : nullptr;
}

// Puts the count into the localized pattern at each "{0}": with 3 attempts, "{0} left, {0} to go"
// becomes "3 left, 3 to go". Without a localizer the text is empty.
TKtvString<char> AttemptsText(int nAttemptsLeft)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    std::string strText =
        pLocalizer ? std::string(pLocalizer->GetText(CKtvDisconnectionView::ATTEMPTS_LEFT_LANG_ID, false)) : "";
    const std::string strCount = std::to_string(nAttemptsLeft);
    // The search resumes behind the inserted digits, so the loop moves forward on each pass and
    // ends for a count of any length.
    for (size_t nAt = strText.find("{0}"); nAt != std::string::npos; nAt = strText.find("{0}", nAt + strCount.size()))
        strText.replace(nAt, 3, strCount);
    return TKtvString<char>(strText.c_str());
}

} // namespace

bool CKtvDisconnectionView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strContainerId = pszId;
    m_pStage = pStage;
    // Binding the children here lets the setters reach the fields while the view is still hidden.
    // m_bVisible stays false whatever the container's own visibility is.
    AssignObjects(pStage);
    return true;
}

bool CKtvDisconnectionView::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

int CKtvDisconnectionView::GetAttemptsLeft() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nAttemptsLeft;
}

void CKtvDisconnectionView::AssignObjects(libzarn::IStage* pStage)
{
    // Makes the given stage's record the current one, which the other methods reach through
    // Current(). A record whose container is still alive is reused; an expired one is looked up
    // again.
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpContainer.expired())
        return;
    // A child's id is the container's id followed directly by the role: a container "Lost" has its
    // message in "LostTextMessage".
    auto child = [&](const char* pszRole) {
        return pStage->GetDisplayObjectPtr(std::string(m_strContainerId) + pszRole);
    };
    set.wpContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (set.wpContainer.expired())
        return;
    set.wpTextMessage = child(TEXT_MESSAGE);
    set.wpGenericAnimation = child(GENERIC_ANIMATION);
    set.wpTextAttemptsLeft = child(TEXT_ATTEMPTS_LEFT);
}

// Like SetContainerVisible, this takes no lock itself; the callers hold the stage lock and the
// mutex. A missing record or animation makes it do nothing.
void CKtvDisconnectionView::PlayAnimation(bool bPlay)
{
    if (__SDisplayObjectsSet__* pSet = m_records.Current())
        if (libzarn::IAnimation* pAnimation = AnimationOf(pSet->wpGenericAnimation.lock()))
            pAnimation->Play(bPlay);
}

void CKtvDisconnectionView::SetContainerVisible(bool bVisible)
{
    if (__SDisplayObjectsSet__* pSet = m_records.Current())
        if (const Object spContainer = pSet->wpContainer.lock())
            spContainer->SetVisible(bVisible);
}

void CKtvDisconnectionView::SetMessageText(const TKtvString<char>& strText)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    libzarn::ITextField* pField = pSet ? TextFieldOf(pSet->wpTextMessage.lock()) : nullptr;
    // The value is stored only after the field is known to exist, so a text refused for want of a
    // field is not taken for an unchanged one on the next call.
    if (!pField || strText.empty() || strText == m_strMessageText)
        return;
    m_strMessageText = strText;
    pField->SetText(strText);
}

void CKtvDisconnectionView::SetMessageLangId(const TKtvString<char>& strLangId)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    libzarn::ITextField* pField = pSet ? TextFieldOf(pSet->wpTextMessage.lock()) : nullptr;
    if (!pField || strLangId.empty() || strLangId == m_strMessageLangId)
        return;
    m_strMessageLangId = strLangId;
    pField->SetTextLangId(strLangId);
}

void CKtvDisconnectionView::SetAttemptsLeftTextValue(int nAttemptsLeft)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The count is stored before the field is looked at, so it is kept without a field and can be
    // shown once one is bound.
    m_nAttemptsLeft = nAttemptsLeft;
    __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spField = pSet ? pSet->wpTextAttemptsLeft.lock() : nullptr;
    if (!spField)
        return;
    spField->SetVisible(nAttemptsLeft >= 1);
    if (nAttemptsLeft >= 1)
        if (libzarn::ITextField* pField = TextFieldOf(spField))
            pField->SetText(AttemptsText(nAttemptsLeft));
}

// The attempt under way counts as one still left: a maximum of 5 at attempt 2 gives 5 - 2 + 1 = 4,
// and at attempt 5 gives 1.
int CKtvDisconnectionView::AttemptsLeftOf(const CKtvVariant& data)
{
    if (data.GetType() != CKtvVariant::Type::MAP)
        return 0;
    const CKtvVariant* pMax = data.GetFromMap("maxAttempts");
    const CKtvVariant* pCurrent = data.GetFromMap("currentAttempt");
    if (!pMax || !pCurrent)
        return 0;
    const long long nMax = pMax->AsInt64();
    const long long nCurrent = pCurrent->AsInt64();
    if (nMax < nCurrent)
        return 0;
    // Counts outside int, or a difference outside 64 bits, saturate.
    long long nDifference = 0;
    // Testing against INT_MAX before adding 1 keeps the sum within int: a difference of INT_MAX -
    // 1 still yields INT_MAX exactly. As the maximum is not below the current attempt here, an
    // overflow can only be upwards.
    if (__builtin_sub_overflow(nMax, nCurrent, &nDifference) || nDifference >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(nDifference + 1);
}

int CKtvDisconnectionView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    libzarn::IStage* pStage = m_pStage.load();
    // Messages aimed at a display object are not the connection's. The count is taken even while
    // the view is hidden, so that Show can open with the latest number.
    if (nId != ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT || pTarget || !pStage)
        return MESSAGE_PASSED_ON;
    const int nAttemptsLeft = AttemptsLeftOf(data);
    CKtvStageLock stageLock(pStage);
    SetAttemptsLeftTextValue(nAttemptsLeft);
    return MESSAGE_PASSED_ON;
}

// True only when the visibility really changed; an unbound or vanished container, or a repeated
// call, gives false.
bool CKtvDisconnectionView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || pSet->wpContainer.expired() || bShow == m_bVisible)
        return false;
    // The contents are prepared before the container appears, and closing hides it before the
    // contents are taken back, so neither half-finished state is seen. Resetting the count to 0
    // keeps an old number out of the next opening.
    if (bShow) {
        AssignObjects(pStage);
        SetAttemptsLeftTextValue(m_nAttemptsLeft);
        PlayAnimation(true);
        CKtvPokerLibHelpersCollection::ResetWindowFocusedObject(pStage, true);
        SetContainerVisible(true);
    } else {
        SetContainerVisible(false);
        PlayAnimation(false);
        SetAttemptsLeftTextValue(0);
    }
    m_bVisible = bShow;
    return true;
}

void CKtvDisconnectionView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only the display is switched off. m_bVisible, the count and the message stay, and
    // OnOrientationChanged rebuilds the view from them.
    if (!m_bVisible)
        return;
    SetContainerVisible(false);
    PlayAnimation(false);
}

void CKtvDisconnectionView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The stage pointer is updated for a hidden view too, since later calls choose the stage to
    // lock by it.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    // AssignObjects has just selected this stage's record, so there is a current one even if its
    // container was not found; the weak pointers in it may still be empty.
    __SDisplayObjectsSet__* pSet = m_records.Current();
    // The new stage has its own text field, which knows nothing of the message set on the former
    // one. The setters would refuse the stored value as unchanged, so the field is written
    // directly.
    if (libzarn::ITextField* pField = TextFieldOf(pSet->wpTextMessage.lock())) {
        if (!m_strMessageText.empty())
            pField->SetText(m_strMessageText);
        else if (!m_strMessageLangId.empty())
            pField->SetTextLangId(m_strMessageLangId);
    }
    PlayAnimation(true);
    SetAttemptsLeftTextValue(m_nAttemptsLeft);
    SetContainerVisible(true);
}

} // namespace ktvpokerlib
