// The lobby's promotions child view: creation from the container's parameters, the tree built per stage inside
// the host and the closing request to the container.

#include "client/lobby/container/CTalvekLobbyCombinedPromoView.h"

#include <string>

#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

// Sets the promotions view up in two stages: Create checks its input and keeps names and
// definitions, and AssignObjects later uses them to build a tree for each stage record. The
// creation parameters must be set before Create, which reads the prefix from them. The player's
// closing leaves as a message to the stage.
bool CTalvekLobbyCombinedPromoView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                           CKtvObject* pDefinitions)
{
    if (!spHost || !pDefinitions || m_bCreated || !HasPromotionsHelperService())
        return false;
    const char* pszId = spHost->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, PREFIX_PARAM);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    if (!ReadConfigurationData(*pDefinitions, CONFIGURATION_BLOCK))
        return false;
    m_strHostId = pszId;
    m_strPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    SetStage(spHost->GetStage());
    // Set last, so a call that failed above can be repeated, while one after a success is refused.
    m_bCreated = true;
    return true;
}

void CTalvekLobbyCombinedPromoView::AssignObjects(libzarn::IStage* pStage,
                                                  libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    __SDisplayObjectsSet__& set = Records().Select(pStage);
    // A live tree is kept. An expired pointer means that none was built or that it has been
    // destroyed, and it is built again.
    if (!set.wpRoot.expired())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = CLobbySDIChildViewTree::Build(
        pStage, *m_pDefinitions, m_strPrefix.c_str(), m_strHostId.c_str(), eOrientation, m_strRootId);
    // The record stays empty, so a later call tries again.
    if (!spRoot)
        return;
    set.wpRoot = spRoot;
    AssignViewContainerObjects(pStage, set);
}

void CTalvekLobbyCombinedPromoView::HideView(bool bByPlayer)
{
    if (!bByPlayer)
        return;
    // Without a stage the request is dropped.
    if (libzarn::IStage* pStage = GetStage())
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, CKtvVariant());
}
