// The settings page base: one set per stage built on the first showing, the hooks in their order, generic toggles
// and sliders read from and written to the settings tables, and re-synchronisation on the tables' messages.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/sliders/IKtvBetSlider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

namespace {

// Carries a settings page from creation through showing, hiding and rotation. Create stores the
// container id, the definition prefix and the stage; Show then builds or recalls the object set of
// that stage, runs the hooks and fills the controls from the settings tables, while OnMessage
// turns toggle changes into table writes. Create has to succeed before the first Show, since
// building a set dereferences the stored definitions. The current set pointer is shared by nearly
// all of these steps and points into the map that owns the sets, so it is null whenever a build
// has failed.
libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::eDeviceOrientation{};
}

// The objects of the stage named by the root tag's list under the key; missing ones are skipped.
void CollectControls(libzarn::IStage* pStage, const CKtvVariant& tag, const char* pszKey,
                     std::vector<std::shared_ptr<libzarn::IDisplayObject>>& out)
{
    const CKtvVariant* pIds = dbread::Find(tag, pszKey);
    // Anything but a list under the key adds nothing, so a page may go without toggles or without
    // sliders.
    if (!dbread::IsVector(pIds))
        return;
    for (const CKtvVariant::VariantPtr& spId : pIds->AsVector()) {
        if (!spId || spId->GetType() != CKtvVariant::Type::STRING)
            continue;
        if (std::shared_ptr<libzarn::IDisplayObject> spControl =
                pStage->GetDisplayObjectPtr(std::string(spId->AsString().c_str())))
            out.push_back(spControl);
    }
}

// Without "settingId" the binding comes back with an empty key, which the synchronisation skips;
// such a control keeps whatever state it has.
CSettingsTabbedViewPageBase::SSettingBinding BindingOf(const libzarn::IDisplayObject& control)
{
    CSettingsTabbedViewPageBase::SSettingBinding binding;
    const CKtvVariant& tag = control.GetTag();
    const CKtvVariant* pKey = dbread::Find(tag, "settingId");
    if (!pKey)
        return binding;
    binding.strKey = dbread::String(pKey);
    binding.bLocal = dbread::Bool(dbread::Find(tag, "local"));
    if (const CKtvVariant* pDefault = dbread::Find(tag, "defaultValue")) {
        // The flag is kept apart from the value so that a default of false or 0 still counts as a
        // default.
        binding.bHasDefault = true;
        binding.varDefault = CKtvVariant().CopyFrom(*pDefault);
    }
    return binding;
}

// The cast yields null for an object listed as a slider that is none, and the synchronisation
// passes over it.
ktvpokerlib::IKtvBetSlider* SliderOf(libzarn::IDisplayObject* pObject)
{
    return dynamic_cast<ktvpokerlib::IKtvBetSlider*>(pObject);
}

} // namespace

CSettingsTabbedViewPageBase::CSettingsTabbedViewPageBase()
{
    // Without a database both tables stay null: reads then fall back to the tags' defaults and
    // writes do nothing.
    if (std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pUserSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase);
        m_pLocalSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*spDatabase);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

CSettingsTabbedViewPageBase::~CSettingsTabbedViewPageBase() = default;

bool CSettingsTabbedViewPageBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    // The stage is stored last, so it doubles as the mark of a finished creation. A call that
    // fails further down leaves it null and may be repeated.
    if (!spContainer || !pDefinitions || m_pStage)
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    // The prefix comes from the creation parameters, so SetCreationParams has to be called before
    // this method.
    m_strDefinitionPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    if (m_strDefinitionPrefix.empty())
        return false;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

bool CSettingsTabbedViewPageBase::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (m_bVisible == bShow || !pStage)
        return false;
    CKtvStageLock lock(pStage);
    if (bShow) {
        // The set must be current before the hooks touch it, and the root is made visible only
        // after texts and control states are in place.
        AssignObjects(pStage, CurrentOrientation());
        PrepareUIBeforeBecomingVisible();
        OnLanguageChangedNotify();
        SyncObjectsWithSettings();
    }
    // If the build failed there is no root to show, yet the page still counts as visible and a
    // later Show(false) runs its hook.
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    if (!bShow)
        PageBecomingInvisible();
    // Changed last: during the hooks above GetVisible still gives the former state, and OnMessage
    // passes on whatever arrives while a page is being filled for showing.
    m_bVisible = bShow;
    return true;
}

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* CSettingsTabbedViewPageBase::FindSet(libzarn::IStage* pStage) const
{
    const auto it = m_mapSets.find(pStage);
    return it == m_mapSets.end() ? nullptr : it->second.get();
}

void CSettingsTabbedViewPageBase::AssignObjects(libzarn::IStage* pStage,
                                                libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // For a stage seen before, the orientation argument has no effect; it matters only to the
    // first build.
    if (__SDisplayObjectsSet__* pKnown = FindSet(pStage)) {
        m_pCurrentSet = pKnown;
        return;
    }
    // Cleared before building, so that a failure leaves no set at all instead of the set of the
    // previous stage.
    m_pCurrentSet = nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot =
        CLobbySDIChildViewTree::Build(pStage, *m_pDefinitions, std::string(m_strDefinitionPrefix.c_str()),
                                      std::string(m_strContainerId.c_str()), eOrientation, m_strPageRootId);
    if (!spRoot)
        return;
    // The hook hands over ownership through a plain pointer, which is wrapped at once. A page
    // returns its extended type here and casts back to it in AssignExtraObjects.
    std::unique_ptr<__SDisplayObjectsSet__> upSet(CreateDisplayObjectsSet());
    if (!upSet)
        return;
    upSet->spRoot = spRoot;
    CollectControls(pStage, spRoot->GetTag(), "toggleObjs", upSet->vecToggles);
    CollectControls(pStage, spRoot->GetTag(), "sliderObjs", upSet->vecSliders);
    // One binding is pushed for each control, even an unbound one, because the synchronisation
    // reads both vectors with the same index.
    for (const auto& spToggle : upSet->vecToggles)
        upSet->vecToggleBindings.push_back(BindingOf(*spToggle));
    for (const auto& spSlider : upSet->vecSliders)
        upSet->vecSliderBindings.push_back(BindingOf(*spSlider));
    // Taken before the move, which leaves upSet empty.
    __SDisplayObjectsSet__* pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
    // The current set is still null while this hook runs, so an override has to work on the set it
    // is given and not on GetCurrentSet.
    AssignExtraObjects(pStage, pSet);
    m_pCurrentSet = pSet;
}

void CSettingsTabbedViewPageBase::AssignExtraObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* CSettingsTabbedViewPageBase::CreateDisplayObjectsSet()
{
    return new __SDisplayObjectsSet__();
}

ktvpokerlib::IKtvCommonDBUserSettingsTable* CSettingsTabbedViewPageBase::TableFor(const CKtvVariant& tag) const
{
    if (dbread::Bool(dbread::Find(tag, "local")))
        return m_pLocalSettings;
    return m_pUserSettings;
}

// The result points into the storage or into the binding, so it must be used before the storage is
// filled again. With nothing stored and a "defaultValue" of true, the binding's true is returned;
// with neither, null tells the caller to leave the control alone.
const CKtvVariant* CSettingsTabbedViewPageBase::ReadSettingOf(const SSettingBinding& binding, CKtvVariant& storage) const
{
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable =
        binding.bLocal ? static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(m_pLocalSettings) : m_pUserSettings;
    if (pTable && pTable->GetValue(binding.strKey, storage))
        return &storage;
    return binding.bHasDefault ? &binding.varDefault : nullptr;
}

void CSettingsTabbedViewPageBase::SyncObjectsWithSettings()
{
    if (!m_pCurrentSet)
        return;
    // One storage serves all controls in turn, which works because each value is applied before
    // the next read.
    CKtvVariant storage;
    for (size_t i = 0; i < m_pCurrentSet->vecToggles.size(); ++i) {
        const SSettingBinding& binding = m_pCurrentSet->vecToggleBindings[i];
        if (binding.strKey.empty())
            continue;
        if (const CKtvVariant* pValue = ReadSettingOf(binding, storage))
            m_pCurrentSet->vecToggles[i]->SetSelectedState(dbread::Bool(pValue));
    }
    for (size_t i = 0; i < m_pCurrentSet->vecSliders.size(); ++i) {
        const SSettingBinding& binding = m_pCurrentSet->vecSliderBindings[i];
        ktvpokerlib::IKtvBetSlider* pSlider = SliderOf(m_pCurrentSet->vecSliders[i].get());
        if (binding.strKey.empty() || !pSlider)
            continue;
        if (const CKtvVariant* pValue = ReadSettingOf(binding, storage))
            pSlider->SetValue(dbread::Int64(pValue));
    }
}

bool CSettingsTabbedViewPageBase::IsOwnControl(const libzarn::IDisplayObject* pObject) const
{
    if (!pObject || !m_pCurrentSet)
        return false;
    for (const auto& spToggle : m_pCurrentSet->vecToggles)
        if (spToggle.get() == pObject)
            return true;
    for (const auto& spSlider : m_pCurrentSet->vecSliders)
        if (spSlider.get() == pObject)
            return true;
    // Controls are collected by id from the whole stage, so the lists above also cover those
    // outside the root. This walk adds objects inside the root that the tag does not list; it
    // starts at the object itself, so the root counts too.
    for (const libzarn::IDisplayObject* pAt = pObject; pAt; pAt = pAt->GetParent())
        if (pAt == m_pCurrentSet->spRoot.get())
            return true;
    return false;
}

// The key is read from the control's tag and not from a binding, so a toggle inside the root that
// is missing from "toggleObjs" can still be stored.
void CSettingsTabbedViewPageBase::WriteSettingOf(libzarn::IDisplayObject* pControl, const CKtvVariant& value) const
{
    if (!pControl)
        return;
    const CKtvVariant& tag = pControl->GetTag();
    const CKtvVariant* pKey = dbread::Find(tag, "settingId");
    if (!pKey || pKey->GetType() != CKtvVariant::Type::STRING || pKey->AsString().empty())
        return;
    if (ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable = TableFor(tag))
        pTable->SetValue(pKey->AsString(), value);
}

void CSettingsTabbedViewPageBase::HandleGenericToggleObjectStateChange(libzarn::IDisplayObject* pSender,
                                                                       const CKtvVariant& payload)
{
    WriteSettingOf(pSender, payload);
}

void CSettingsTabbedViewPageBase::HandleGenericSliderObjectStateChange(libzarn::IDisplayObject* pSender,
                                                                       const CKtvVariant& payload)
{
    WriteSettingOf(pSender, payload);
}

int CSettingsTabbedViewPageBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                           const CKtvVariant& payload)
{
    // A hidden page misses settings changes without harm, because Show synchronises again.
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (pSender) {
        // A toggle of another page or view is theirs: its setting is not written here.
        if (nMessageId != ZRM_KTVPOKERLIB_TOGGLE_CHANGED || !IsOwnControl(pSender))
            return MESSAGE_PASSED_ON;
        HandleGenericToggleObjectStateChange(pSender, payload);
        return MESSAGE_CONSUMED;
    }
    // Only messages without a sender get here. They are passed on even when handled, so that other
    // receivers can react as well.
    if (nMessageId == ZRM_LANGUAGE_CHANGED) {
        OnLanguageChangedNotify();
    } else if (nMessageId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED ||
               nMessageId == ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED) {
        CKtvStageLock lock(m_pStage);
        SyncObjectsWithSettings();
    }
    return MESSAGE_PASSED_ON;
}

// Only the root is hidden; m_bVisible stays true, and that is what makes OnOrientationChanged
// rebuild the page.
void CSettingsTabbedViewPageBase::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible && m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(false);
}

void CSettingsTabbedViewPageBase::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    // Replaced for a hidden page too, so that its next Show builds on the new stage.
    m_pStage = pStage;
    if (m_bVisible)
        RebuildForShowing(pStage, eOrientation);
}

// Repeats the order of Show without a PageBecomingInvisible in between, so the hooks must cope
// with running twice in a row. While it runs, they can recognise the case through
// IsOrientationChangeInProgress.
void CSettingsTabbedViewPageBase::RebuildForShowing(libzarn::IStage* pStage,
                                                    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    m_bOrientationChanging = true;
    AssignObjects(pStage, eOrientation);
    PrepareUIBeforeBecomingVisible();
    OnLanguageChangedNotify();
    SyncObjectsWithSettings();
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
    m_bOrientationChanging = false;
}
