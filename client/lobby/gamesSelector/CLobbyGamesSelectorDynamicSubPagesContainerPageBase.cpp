// A games-selector page's creation from the container's parameters, its tree per stage and its showing. Display
// objects change under the stage lock.

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"

#include <string>

#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

// Consumes nothing: -1 lets the message go on.
int CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

// The creation parameters must be set before this, since the layout prefix comes from them. Every
// check precedes the first assignment, so a refused call changes nothing and may be repeated.
bool CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                                                 CKtvObject* pDefinitions)
{
    if (!spHost || !pDefinitions || m_bCreated)
        return false;
    const char* pszId = spHost->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, PREFIX_PARAM);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    m_strHostId = pszId;
    m_strPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    // If this is null, Show refuses until OnOrientationChanged brings a stage.
    m_pStage = spHost->GetStage();
    m_bCreated = true;
    return true;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::AssignObjects(libzarn::IStage* pStage,
                                                                        libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    SDisplayObjectsSet& set = m_records.Select(pStage);
    // A root that is still alive is kept; only a stage without one, or a root destroyed meanwhile,
    // leads to a build.
    if (!set.wpRoot.expired())
        return;
    set.wpRoot = CLobbySDIChildViewTree::Build(pStage, *m_pDefinitions, m_strPrefix.c_str(), m_strHostId.c_str(),
                                               eOrientation, m_strRootId);
}

// The set holds its root weakly, so a destroyed tree gives null here and callers must test for it.
std::shared_ptr<libzarn::IDisplayObject> CLobbyGamesSelectorDynamicSubPagesContainerPageBase::CurrentRoot() const
{
    const SDisplayObjectsSet* pSet = m_records.Current();
    return pSet ? pSet->wpRoot.lock() : nullptr;
}

// False when nothing changed: no stage, the same visibility or no root. Without a root m_bVisible
// keeps its value, so a later call tries again.
bool CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Show(bool bShow)
{
    if (!m_pStage || m_bVisible == bShow)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // Without a device the orientation is the enum's zero value.
        AssignObjects(m_pStage, pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::eDeviceOrientation{});
    }
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot();
    if (!spRoot)
        return false;
    spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Hides the root but leaves m_bVisible as it is, which tells OnOrientationChanged to show the page
// again.
void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(false);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Taken over even while the page is hidden, so that the next Show builds on the new stage.
    m_pStage = pStage;
    if (!pStage || !m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(true);
}
