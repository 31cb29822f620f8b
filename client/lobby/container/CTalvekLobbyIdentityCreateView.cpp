// The lobby's identity creation child view: creation from the container's parameters, the tree built per stage
// inside the host, the replace alias from the show parameters and the closing request to the container.

#include "client/lobby/container/CTalvekLobbyIdentityCreateView.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

// Sets the identity creation view up in two stages: Create validates its input and keeps the
// prefix, host id and definitions, and AssignObjects builds the tree for a stage from them and
// hangs it under the host. The creation parameters must be set before Create. The show parameters
// are applied when the view becomes visible.
bool CTalvekLobbyIdentityCreateView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                            CKtvObject* pDefinitions)
{
    if (!spHost || !pDefinitions || m_bCreated || !HasProfileTable())
        return false;
    const char* pszId = spHost->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, PREFIX_PARAM);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    if (!CreateDataProvider(pDefinitions))
        return false;
    ReadConfiguration(pDefinitions);
    m_strHostId = pszId;
    m_strPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    SetStage(spHost->GetStage());
    m_bCreated = true;
    return true;
}

void CTalvekLobbyIdentityCreateView::AssignObjects(libzarn::IStage* pStage,
                                                   libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    __SDisplayObjectsSet__& set = Records().Select(pStage);
    // The record's tree is still alive, so repeated calls build nothing.
    if (!set.wpMain.expired())
        return;
    // Orientation value 2 selects the landscape definition and any other value the portrait one:
    // the prefix "page" gives "pageLandscape" or "pagePortrait".
    const std::string strName =
        std::string(m_strPrefix.c_str()) + (static_cast<int>(eOrientation) == 2 ? "Landscape" : "Portrait");
    CKtvVariant definition;
    if (!m_pDefinitions->GetParameter(strName.c_str(), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    // Looked up by id each time, because the host must be the one on the stage passed in, not the
    // object Create was given.
    const std::shared_ptr<libzarn::IDisplayObject> spHost =
        pStage->GetDisplayObjectPtr(std::string(m_strHostId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!spHost || !pCreator)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // Taken from the first tree that has an id, and kept for the trees built later.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    {
        ktvpokerlib::CKtvStageLock lock(pStage);
        // Hidden before it is attached, so the new tree does not appear until the view is shown.
        spRoot->SetVisible(false);
        spHost->AddChild(spRoot, true);
    }
    // The objects of the tree are named after its root.
    SetContainerId(m_strRootId);
    // Held weakly, so the record does not keep the tree alive, and the check at the top can tell
    // when it is gone.
    set.wpMain = spRoot;
    ReadMainContainerTag(*spRoot);
    AssignViewContainerObjects(pStage, set);
}

void CTalvekLobbyIdentityCreateView::HideView(bool bByPlayer)
{
    if (!bByPlayer)
        return;
    if (libzarn::IStage* pStage = GetStage())
        pStage->PostFrameworkMessage(GM_KTVPOKER_IDENTITY_CREATE_VIEW_HIDE, CKtvVariant());
}

void CTalvekLobbyIdentityCreateView::ApplyShowParamsWhenViewBecomingVisible()
{
    // Anything but a string leaves the alias as it was.
    if (m_varShowParams.GetType() == CKtvVariant::Type::STRING)
        SetReplaceAlias(m_varShowParams.AsString());
}
