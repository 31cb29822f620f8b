// The tree of a child view: its definition by prefix and orientation, created, hidden and added to the host
// under the stage lock.

#include "client/lobby/container/CLobbySDIChildViewTree.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

// Finds the definition named by the prefix and the orientation, has the creator make the whole
// tree from it, and hangs the result hidden under the host. Each failed step returns null before
// anything is added to the stage, so the caller has nothing to undo. The view shows the root
// itself later.
std::shared_ptr<libzarn::IDisplayObject> CLobbySDIChildViewTree::Build(libzarn::IStage* pStage,
                                                                      CKtvObject& definitions,
                                                                      const std::string& strPrefix,
                                                                      const std::string& strHostId,
                                                                      libzarn::IDevice::eDeviceOrientation eOrientation,
                                                                      TKtvString<char>& strRootId)
{
    if (!pStage)
        return nullptr;
    // Orientation value 2 selects the landscape definition and the others portrait: prefix "abc"
    // with value 2 looks up "abcLandscape".
    const std::string strName = strPrefix + (static_cast<int>(eOrientation) == 2 ? "Landscape" : "Portrait");
    CKtvVariant definition;
    if (!definitions.GetParameter(strName.c_str(), definition) || definition.GetType() != CKtvVariant::Type::MAP ||
        definition.AsMap().empty())
        return nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spHost = pStage->GetDisplayObjectPtr(strHostId);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!spHost || !pCreator)
        return nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return nullptr;
    // An id the caller already holds is kept, so a later build for the other orientation does not
    // replace it.
    if (strRootId.empty() && spRoot->GetID())
        strRootId = spRoot->GetID();
    ktvpokerlib::CKtvStageLock lock(pStage);
    // Hidden before it is added, so the tree does not appear on the stage half set up.
    spRoot->SetVisible(false);
    spHost->AddChild(spRoot, true);
    return spRoot;
}
