// The combo box helper: binding by the main object's tag, the drop-down opened and closed under the stage lock
// and kept aligned on every layout pass, and the list's selection handed on as one message to the main object.

#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The result is a plain pointer that does not keep the object alive, so it is for immediate use
// and not for storing.
libzarn::IListView* ListViewOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IListView*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                    : nullptr;
}

libzarn::ITextField* TextFieldOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The text under the key of a map, or empty.
TKtvString<char> TextAt(const CKtvVariant& map, const char* pszKey)
{
    // A tag that is no map, a missing key and a value that is no string all end as an empty text,
    // which the callers treat as "not configured".
    const CKtvVariant* pValue = map.GetType() == CKtvVariant::Type::MAP ? map.GetFromMap(pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

Object StageObject(libzarn::IStage* pStage, const TKtvString<char>& strId)
{
    return strId.empty() ? nullptr : pStage->GetDisplayObjectPtr(std::string(strId));
}

// An expired reference matches nothing, so a new object that happens to reuse the old address is
// not mistaken for the bound one.
bool Is(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const libzarn::IDisplayObject* pTarget)
{
    const Object spObject = wpObject.lock();
    return spObject && spObject.get() == pTarget;
}

} // namespace

CKtvComboBoxHelper::CKtvComboBoxHelper()
{
    // The layout listeners share this lifeline instead of capturing the helper itself, so a
    // listener that outlives the helper still has something valid to ask.
    m_spLifeline->pHelper = this;
}

CKtvComboBoxHelper::~CKtvComboBoxHelper()
{
    {
        // A layout handler holds this mutex while it runs, so the destructor waits for it here; a
        // handler that starts later finds a null helper and does nothing.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pHelper = nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_records.ForEach([](__SDisplayObjectsSet__& set) { set.spLayoutListener.reset(); });
}

bool CKtvComboBoxHelper::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    // Wherever both locks are taken directly, the stage lock comes first and m_mutex second. New
    // code has to keep that order, since two threads taking them in opposite orders could block
    // each other for good.
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strContainerId = pszId;
    // The box starts hidden to agree with m_bVisible, because Show ignores a call that asks for
    // the state the flag already has.
    container->SetVisible(false);
    m_bVisible = false;
    AssignObjects(pStage);
    // Set after the binding: OnMessage and Show read m_pStage before taking a lock and turn away
    // while it is null.
    m_pStage = pStage;
    return true;
}

bool CKtvComboBoxHelper::GetVisible() const
{
    // The mutex is recursive because locked methods call each other, as when OnMessage opens or
    // closes the drop-down.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

bool CKtvComboBoxHelper::GetEnabled() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bEnabled;
}

bool CKtvComboBoxHelper::IsDropDownOpened() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bDropDownOpened;
}

// Selects the stage's set and fills it from the ids and patterns in the main object's tag. Called
// with the stage lock and m_mutex held.
void CKtvComboBoxHelper::AssignObjects(libzarn::IStage* pStage)
{
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // A living main object means that the set is already bound. If it has gone, or was never
    // found, the whole set is looked up again.
    if (!set.wpMainObject.expired())
        return;
    const Object spMain = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (!spMain)
        return;
    set.wpMainObject = spMain;
    const CKtvVariant& tag = spMain->GetTag();
    const CKtvVariant* pPatterns = tag.GetType() == CKtvVariant::Type::MAP ? tag.GetFromMap(KEY_OBJ_PATTERNS) : nullptr;
    if (pPatterns) {
        const TKtvString<char> strText = TextAt(*pPatterns, KEY_TEXT_OBJ);
        const TKtvString<char> strOpenImg = TextAt(*pPatterns, KEY_OPEN_IMG_OBJ);
        // The label and the open image are searched among the main object's children by pattern,
        // while the drop-down, list and buttons are looked up by id on the whole stage and so may
        // lie outside the main object.
        const Object spLabel =
            strText.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(spMain.get(), strText);
        // Kept only if it really is a text field. The drop-down is aligned only while this label
        // exists, so a wrong pattern also switches the alignment off.
        set.wpMainLabel = TextFieldOf(spLabel) ? spLabel : nullptr;
        if (!strOpenImg.empty())
            set.wpOpenImageObject = libzarn::CDisplayObject::GetChildByIndexPattern(spMain.get(), strOpenImg);
    }
    set.wpDropDownContainer = StageObject(pStage, TextAt(tag, KEY_DROP_DOWN_CONTAINER));
    const Object spList = StageObject(pStage, TextAt(tag, KEY_DROP_DOWN_LIST_VIEW));
    set.wpListView = ListViewOf(spList) ? spList : nullptr;
    set.wpCloseButton = StageObject(pStage, TextAt(tag, KEY_DROP_DOWN_CLOSE_BUTTON));
    set.wpExternalOpenButton = StageObject(pStage, TextAt(tag, KEY_DROP_DOWN_EXTERNAL_OPEN_BUTTON));
    // Brings in a text that was set before this stage's label was bound.
    if (!m_strMainViewText.empty())
        ShowMainTextLocked();
}

void CKtvComboBoxHelper::ShowMainTextLocked()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (libzarn::ITextField* pLabel = pSet ? TextFieldOf(pSet->wpMainLabel.lock()) : nullptr)
        pLabel->SetText(m_strMainViewText);
}

int CKtvComboBoxHelper::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    libzarn::IStage* pStage = m_pStage.load();
    // Other messages are passed on before any lock is taken, so they never wait for the stage.
    if (!pStage || !pTarget || (nId != libzarn::ZRM_ITEM_SELECTED_CLICKED && nId != libzarn::ZRM_LCLICK_END))
        return MESSAGE_PASSED_ON;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spMain = pSet ? pSet->wpMainObject.lock() : nullptr;
    if (!spMain || !m_bEnabled)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED) {
        // Only the click on an item: the list's own 4097 (also posted for selections set here) is not ours.
        if (!Is(pSet->wpListView, pTarget))
            return MESSAGE_PASSED_ON;
        // Closed before the selection is posted, so the drop-down is already shut when the message
        // goes out. The payload is handed on unchanged.
        CloseDropDownView();
        spMain->PostFrameworkMessage(libzarn::ZRM_ITEM_SELECTED_CLICKED, data);
        return MESSAGE_CONSUMED;
    }
    // These targets only open: a click on the main object while the list is open changes nothing,
    // yet it is still consumed.
    if (pTarget == spMain.get() || Is(pSet->wpExternalOpenButton, pTarget) || Is(pSet->wpOpenImageObject, pTarget)) {
        OpenDropDownView();
        return MESSAGE_CONSUMED;
    }
    if (Is(pSet->wpCloseButton, pTarget)) {
        CloseDropDownView();
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvComboBoxHelper::OpenDropDownView()
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (m_bDropDownOpened || !m_bEnabled || !pSet)
        return;
    // The flag is set only together with a real container, so a box without a drop-down never
    // counts as opened.
    if (const Object spDropDown = pSet->wpDropDownContainer.lock()) {
        spDropDown->SetVisible(true);
        m_bDropDownOpened = true;
    }
}

void CKtvComboBoxHelper::CloseDropDownView()
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_bDropDownOpened || !pSet)
        return;
    if (const Object spDropDown = pSet->wpDropDownContainer.lock()) {
        spDropDown->SetVisible(false);
        m_bDropDownOpened = false;
    }
}

void CKtvComboBoxHelper::SetupContainerPosWithLabelObjPos()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || pSet->wpMainLabel.expired())
        return;
    const Object spMain = pSet->wpMainObject.lock();
    const Object spDropDown = pSet->wpDropDownContainer.lock();
    if (!spMain || !spDropDown)
        return;
    libzarn::TRect<int> bounds;
    // The bounds are asked for in the coordinates of the drop-down's parent, so the top can be
    // used directly as its position: a main object whose top is at 120 there puts the drop-down at
    // 120. Only the vertical position is changed.
    spMain->GetBounds(spDropDown->GetParent(), bounds);
    spDropDown->SetPosY(bounds.top);
}

void CKtvComboBoxHelper::AddLayoutListenerLocked(libzarn::IStage* pStage)
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || pSet->wpDropDownContainer.expired())
        return;
    // Storing the new listener releases the set's reference to an earlier one. Without a drop-down
    // there is nothing to align and none is created.
    pSet->spLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
        [spLifeline = m_spLifeline](libzarn::IEvent* pEvent) {
            // Held for the whole handler call, so the helper cannot be destroyed halfway through
            // it.
            std::lock_guard<std::mutex> lifelineLock(spLifeline->mutex);
            if (spLifeline->pHelper)
                spLifeline->pHelper->OnLayoutCalculatedEventHandler(pEvent);
        });
    pStage->AddEventListener(pSet->spLayoutListener);
}

void CKtvComboBoxHelper::OnLayoutCalculatedEventHandler(libzarn::IEvent*)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A layout pass while the box is hidden is skipped; Show aligns the drop-down itself before
    // the box appears.
    if (m_bVisible)
        SetupContainerPosWithLabelObjPos();
}

bool CKtvComboBoxHelper::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    // Returns false both when nothing would change and when the main object is not bound, so false
    // does not by itself mean a failure.
    if (!pSet || pSet->wpMainObject.expired() || bShow == m_bVisible)
        return false;
    if (bShow) {
        // A rotation while hidden changes only m_pStage, so the current set may still belong to
        // the previous stage. AssignObjects selects the right one, and the pointer has to be read
        // again afterwards.
        AssignObjects(pStage);
        pSet = m_records.Current();
        SetupContainerPosWithLabelObjPos();
        AddLayoutListenerLocked(pStage);
    } else {
        // Hiding the main object alone could leave the drop-down open, since it is a separate
        // object found by its own id.
        CloseDropDownView();
        // Goes through the sets of all stages, not only the current one, so no earlier stage keeps
        // its listener reference.
        m_records.ForEach([](__SDisplayObjectsSet__& set) { set.spLayoutListener.reset(); });
    }
    if (const Object spMain = pSet->wpMainObject.lock())
        spMain->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvComboBoxHelper::SetEnabled(bool bEnabled)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bEnabled == m_bEnabled)
        return;
    // Once the box is disabled OnMessage passes every click on, the close button's included, so a
    // list left open could not be closed by touch.
    if (!bEnabled)
        CloseDropDownView();
    m_bEnabled = bEnabled;
    ApplyEnabledLocked();
}

void CKtvComboBoxHelper::ApplyEnabledLocked()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    // A disabled box stays visible but cannot be touched, and its open image disappears.
    if (const Object spMain = pSet->wpMainObject.lock())
        spMain->SetTouchable(m_bEnabled);
    if (const Object spOpenImg = pSet->wpOpenImageObject.lock())
        spOpenImg->SetVisible(m_bEnabled);
}

void CKtvComboBoxHelper::SetMainViewText(const TKtvString<char>& strText)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (strText == m_strMainViewText)
        return;
    // Remembered even without a label; AssignObjects shows it once a label is bound.
    m_strMainViewText = strText;
    ShowMainTextLocked();
}

void CKtvComboBoxHelper::SetDataProvider(const std::shared_ptr<libzarn::IListDataProvider>& spProvider)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    // The helper stores no copy here, so this has to be called after the list has been bound;
    // without a list the call has no effect.
    if (libzarn::IListView* pList = pSet ? ListViewOf(pSet->wpListView.lock()) : nullptr)
        pList->SetDataProvider(spProvider);
}

void CKtvComboBoxHelper::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_bVisible || !pSet || pSet->wpMainObject.expired())
        return;
    if (const Object spDropDown = pSet->wpDropDownContainer.lock()) {
        // m_bDropDownOpened is left alone here; the saved value decides on the new stage whether
        // the drop-down is open.
        m_bSavedDropDownVisible = spDropDown->GetVisible();
        spDropDown->SetVisible(false);
    }
    if (libzarn::IListView* pList = ListViewOf(pSet->wpListView.lock())) {
        // The position and the provider are read before the provider is taken away, as the old
        // list has nothing to report them from afterwards.
        m_nSavedSelectedPosition = pList->GetSelectedItemPosition();
        m_spSavedDataProvider = pList->GetDataProvider();
        pList->SetDataProvider(nullptr);
    }
    pSet->spLayoutListener.reset();
    if (const Object spMain = pSet->wpMainObject.lock())
        spMain->SetVisible(false);
}

void CKtvComboBoxHelper::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pStage = pStage;
    // While hidden only the stage is exchanged; the binding waits for the next Show.
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spDropDown = pSet->wpDropDownContainer.lock()) {
        spDropDown->SetVisible(m_bSavedDropDownVisible);
        m_bDropDownOpened = m_bSavedDropDownVisible;
    } else {
        m_bDropDownOpened = false;
    }
    // AssignObjects writes the text only when it binds anew. A stage that was used before keeps
    // its set, and its label may still show an older text; the open image below is refreshed for
    // the same reason.
    ShowMainTextLocked();
    if (const Object spOpenImg = pSet->wpOpenImageObject.lock())
        spOpenImg->SetVisible(m_bEnabled);
    if (libzarn::IListView* pList = ListViewOf(pSet->wpListView.lock())) {
        // The provider goes in first, because the selected position refers to its items.
        pList->SetDataProvider(m_spSavedDataProvider);
        pList->SetSelectedItem(m_nSavedSelectedPosition);
    }
    SetupContainerPosWithLabelObjPos();
    AddLayoutListenerLocked(pStage);
    // The main object is shown last, when its text, list and drop-down position are already in
    // place.
    if (const Object spMain = pSet->wpMainObject.lock()) {
        spMain->SetTouchable(m_bEnabled);
        spMain->SetVisible(true);
    }
    // Cleared so that the helper does not keep the provider alive after the list has taken it
    // over.
    m_nSavedSelectedPosition = -1;
    m_spSavedDataProvider.reset();
}

} // namespace ktvpokerlib
