// The full-screen message box: binding by the container tag's child-index paths, one box at a time, the result
// handed out once after the box has closed. The stage lock is always taken before the box's own lock.

#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

#include <algorithm>
#include <utility>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;

// The object at the tag's path of this role, or empty.
std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPath)
{
    // A role that the tag leaves out, or gives as anything but a string, comes back empty, and the
    // callers then skip that object.
    if (!pPath || pPath->GetType() != VariantType::STRING)
        return {};
    return libzarn::CDisplayObject::GetChildByIndexPattern(pContainer, pPath->AsString());
}

// Puts a non-empty text into the object and shows it exactly when there is one.
void ShowText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    if (!pObject)
        return;
    // An empty text is not written to the field; the object is only hidden and keeps its former
    // content until the next non-empty text.
    if (!strText.empty())
        if (auto* pField = static_cast<libzarn::ITextField*>(
                pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)))
            pField->SetText(strText);
    pObject->SetVisible(!strText.empty());
}

} // namespace

// Returns the very stage it locked, so that the caller unlocks that one even if m_pStage changes
// in between. The pointer is atomic because it is read here before m_mutex is taken, as the lock
// order demands. With no stage bound it returns null and nothing is locked.
libzarn::IStage* CKtvFullScreenMsgBox::LockStage() const
{
    libzarn::IStage* pStage = m_pStage.load();
    if (pStage)
        pStage->Lock();
    return pStage;
}

bool CKtvFullScreenMsgBox::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // All three checks come before any member is touched, so a failed Create leaves an earlier
    // binding as it was.
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage)
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    // The inner block ends the guard before Unlock, so the two locks are released in the reverse
    // of the order in which they were taken.
    pStage->Lock();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_strContainerId = pszId;
        m_wpContainer = container;
        m_pStage = pStage;
        container->SetVisible(false);
        m_bVisible = false;
        m_strText.clear();
        m_strTextFooter.clear();
        // With a count of 0 and both texts empty, AssignObjects hides every text, footer and
        // button it finds, so nothing shows from the layout's own state.
        m_nButtonsCount = 0;
        AssignObjects();
    }
    pStage->Unlock();
    return true;
}

bool CKtvFullScreenMsgBox::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

// Expects m_mutex to be held, as each caller does along with the stage lock. The old pointers are
// dropped first: if the container is gone or its tag does not fit, no pointer into a former
// container is left to match a click.
void CKtvFullScreenMsgBox::AssignObjects()
{
    m_pTextObj = nullptr;
    m_pTextFooterObj = nullptr;
    m_vecButtons.clear();
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
    if (!spContainer)
        return;
    const CKtvVariant& tag = spContainer->GetTag();
    // The tag is expected to be a map whose "childrenPatterns" is again a map: "text" and
    // "textFooter" hold one path each, "buttons" a vector of paths. Any other shape leaves the
    // objects unbound without an error.
    const CKtvVariant* pPatterns = tag.GetType() == VariantType::MAP ? tag.GetFromMap("childrenPatterns") : nullptr;
    if (!pPatterns || pPatterns->GetType() != VariantType::MAP)
        return;
    if (auto spText = ChildAt(spContainer.get(), pPatterns->GetFromMap("text"))) {
        m_pTextObj = spText.get();
        ShowText(m_pTextObj, m_strText);
    }
    if (auto spFooter = ChildAt(spContainer.get(), pPatterns->GetFromMap("textFooter"))) {
        m_pTextFooterObj = spFooter.get();
        ShowText(m_pTextFooterObj, m_strTextFooter);
    }
    const CKtvVariant* pButtons = pPatterns->GetFromMap("buttons");
    if (!pButtons || pButtons->GetType() != VariantType::VECTOR)
        return;
    for (int i = 0; i < static_cast<int>(pButtons->GetSize()); ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spButton = ChildAt(spContainer.get(), pButtons->VectorAt(i));
        // A path that leads nowhere takes up no position. If the second of three paths fails, the
        // third button gets position 1, and that is the number its click reports.
        if (!spButton)
            continue;
        m_vecButtons.push_back(spButton.get());
        // The size after the push is the button's position counted from one. With a count of 2 and
        // three buttons, 1 and 2 are shown and 3 is hidden.
        spButton->SetVisible(static_cast<int64_t>(m_vecButtons.size()) <= m_nButtonsCount);
    }
}

bool CKtvFullScreenMsgBox::ShowMsgBox(const TKtvString<char>& strText, int nButtons,
                                      const TKtvString<char>& strFooter, const ResultFunction& fnResult,
                                      const CKtvVariant* pUserParam)
{
    libzarn::IStage* pStage = LockStage();
    if (!pStage)
        return false;
    bool bOpened = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
        // A container its stage has let go of can no longer be shown.
        if (!m_bVisible && spContainer && spContainer->GetStage()) {
            // The content is stored before AssignObjects, which reads the texts and the count from
            // the members. Only then is the container shown, so it does not appear with the
            // previous message.
            m_strText = strText;
            m_strTextFooter = strFooter;
            m_nButtonsCount = nButtons;
            m_fnResult = fnResult;
            m_varUserParam = pUserParam ? *pUserParam : CKtvVariant();
            AssignObjects();
            spContainer->SetVisible(true);
            m_bVisible = true;
            CKtvPokerLibHelpersCollection::ResetWindowFocusedObject(pStage, true);
            bOpened = true;
        }
    }
    pStage->Unlock();
    return bOpened;
}

// Needs m_mutex held. It leaves m_fnResult and m_varUserParam alone, because Finish calls it first
// and takes both afterwards.
void CKtvFullScreenMsgBox::CloseLocked()
{
    if (std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock())
        spContainer->SetVisible(false);
    m_bVisible = false;
    m_vecButtons.clear();
    m_strText.clear();
    m_strTextFooter.clear();
}

bool CKtvFullScreenMsgBox::Show(bool bShow)
{
    if (bShow)
        return false;
    // Without a stage there is nothing to lock, but the box's own state is still closed under
    // m_mutex.
    libzarn::IStage* pStage = LockStage();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bVisible)
            CloseLocked();
    }
    if (pStage)
        pStage->Unlock();
    return false;
}

void CKtvFullScreenMsgBox::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) {}

void CKtvFullScreenMsgBox::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Locks the stage passed in, not the one LockStage would give, since m_pStage may still name
    // the former stage here.
    pStage->Lock();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pStage = pStage;
        if (std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(m_strContainerId)) {
            m_wpContainer = spContainer;
            // Only an open box needs its objects at once; a hidden one resolves them at the next
            // ShowMsgBox.
            if (m_bVisible)
                AssignObjects();
            // Set in both directions, since the new stage's container has a visibility of its own
            // that may not agree with the box.
            spContainer->SetVisible(m_bVisible);
        }
    }
    pStage->Unlock();
}

bool CKtvFullScreenMsgBox::Finish(int nResult)
{
    // These locals carry the result function and its parameter past both locks. The function runs
    // with neither lock taken here still held, so it can call back into the box, and the members
    // it may overwrite by opening the next box are no longer in use.
    ResultFunction fnResult;
    CKtvVariant userParam;
    libzarn::IStage* pStage = LockStage();
    bool bClosed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bVisible) {
            CloseLocked();
            // Moved out first: the result is handed out once and may open the next box at once.
            fnResult = std::move(m_fnResult);
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly.
            m_fnResult = nullptr;
            userParam = std::move(m_varUserParam);
            m_varUserParam.Clear();
            bClosed = true;
        }
    }
    if (pStage)
        pStage->Unlock();
    // Of two calls racing to answer the same box, the second finds m_bVisible false, keeps an
    // empty function and returns false without calling anything.
    if (fnResult)
        fnResult(nResult, userParam);
    return bClosed;
}

int CKtvFullScreenMsgBox::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (nId != libzarn::ZRM_LCLICK_END || !pTarget)
        return MESSAGE_PASSED_ON;
    int nIndex = -1;
    {
        // This guard must end before Finish is called. Finish takes the stage lock first, and
        // still holding m_mutex at that point would reverse the lock order and could deadlock with
        // a thread in ShowMsgBox.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bVisible || m_strContainerId.empty())
            return MESSAGE_PASSED_ON;
        // The target is only compared by address, never dereferenced. With three bound buttons and
        // a count of 2, a click on the third gives position 2, which is not below the count, and
        // is passed on.
        auto it = std::find(m_vecButtons.begin(), m_vecButtons.end(), pTarget);
        // A button beyond the count is hidden: a click queued for it is not an answer.
        if (it == m_vecButtons.end() || it - m_vecButtons.begin() >= m_nButtonsCount)
            return MESSAGE_PASSED_ON;
        nIndex = static_cast<int>(it - m_vecButtons.begin());
    }
    // Another path may have closed the box meanwhile; the click is still the box's own.
    Finish(nIndex);
    return MESSAGE_CONSUMED;
}

// The position reaches the result function exactly as given, without a comparison with the button
// count. When no box is open, Finish ignores the call.
void CKtvFullScreenMsgBox::OnButtonReleased(int nButtonIndex)
{
    Finish(nButtonIndex);
}

// Returns a copy made under the lock; the text is empty again once the box has closed.
TKtvString<char> CKtvFullScreenMsgBox::GetText() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strText;
}

TKtvString<char> CKtvFullScreenMsgBox::GetFooter() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strTextFooter;
}

int CKtvFullScreenMsgBox::GetButtons() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Closing does not reset the count, so it still tells the last box's number until the next
    // ShowMsgBox or Create.
    return static_cast<int>(m_nButtonsCount);
}

} // namespace ktvpokerlib
