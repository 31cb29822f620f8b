// The lobby's settings child view: creation from the container's parameters, the tree built per stage inside the
// host and the closing request to the container.

#include "client/lobby/container/CTalvekLobbySettingsTabbedView.h"

#include <string>

#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// The non-empty text under the key, or null.
const CKtvVariant* NonEmptyText(const CKtvVariant& params, const char* pszKey)
{
    // A missing key, a value of another type and an empty text all give null, so Create needs a
    // single test for each parameter.
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty() ? pValue
                                                                                                   : nullptr;
}

} // namespace

CTalvekLobbySettingsTabbedView::CTalvekLobbySettingsTabbedView()
{
    SetPopupLayoutType(SETTINGS_POPUP_LAYOUT_LOBBY);
}

bool CTalvekLobbySettingsTabbedView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                            CKtvObject* pDefinitions)
{
    // m_bCreated is set only at the end of a successful run, so a second call after success is
    // refused, while a failed call does not block another.
    if (!spHost || !pDefinitions || m_bCreated)
        return false;
    const char* pszId = spHost->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pConfiguration = NonEmptyText(m_varCreationParams, CONFIGURATION_PARAM);
    const CKtvVariant* pPrefix = NonEmptyText(m_varCreationParams, PREFIX_PARAM);
    // The frame's objects are named after the prefix until the frame's root is built and names them.
    if (!pConfiguration || !pPrefix ||
        !BindConfiguration(pPrefix->AsString(), pDefinitions, pConfiguration->AsString(), spHost->GetStage()))
        return false;
    // The members are filled only after BindConfiguration has succeeded. Until then m_pDefinitions
    // stays null and AssignObjects returns without building.
    m_strHostId = pszId;
    m_strPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    m_bCreated = true;
    return true;
}

void CTalvekLobbySettingsTabbedView::AssignObjects(libzarn::IStage* pStage,
                                                   libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    // Each set belongs to a stage, and a set with a root is already built, so repeated calls do
    // nothing. A failed build leaves the root empty and the next call tries again.
    __SDisplayObjectsSet__& set = SelectSet(pStage);
    if (set.spRoot)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = CLobbySDIChildViewTree::Build(
        pStage, *m_pDefinitions, m_strPrefix.c_str(), m_strHostId.c_str(), eOrientation, m_strRootId);
    if (!spRoot)
        return;
    set.spRoot = spRoot;
    // Must come before AssignViewContainerObjects: from here the base id is the built root's own
    // id instead of the prefix bound in Create. A root without an id leaves the prefix in place.
    if (spRoot->GetID() && *spRoot->GetID())
        SetBaseId(spRoot->GetID());
    AssignViewContainerObjects(pStage, set);
}

void CTalvekLobbySettingsTabbedView::HideView(bool bByPlayer)
{
    // Only the false case hides the view here. The player's closing just posts the request, so the
    // view stays visible until Show(false) arrives; without a stage the request is dropped.
    if (!bByPlayer) {
        Base::HideView(false);
        return;
    }
    if (libzarn::IStage* pStage = GetStage())
        pStage->PostFrameworkMessage(GM_KTVPOKER_SETTINGS_VIEW_HIDE, CKtvVariant());
}
