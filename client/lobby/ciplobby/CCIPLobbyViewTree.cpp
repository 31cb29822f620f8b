// The casino lobby's trees per orientation, built from their definitions into their containers.

#include "client/lobby/ciplobby/CCIPLobbyViewTree.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

// Looks up the orientation's definition and the container, has the creator build the whole tree
// from that definition and hangs it hidden under the container. The caller shows the root itself
// once its contents are set up. Nothing is added to the stage when a step fails.
std::shared_ptr<libzarn::IDisplayObject> CCIPLobbyViewTree::Build(libzarn::IStage* pStage, CKtvObject* pDefinitions,
                                                                  const TKtvString<char>& strPrefix,
                                                                  libzarn::IDevice::eDeviceOrientation eOrientation,
                                                                  const TKtvString<char>& strContainerId,
                                                                  TKtvString<char>& strRootId)
{
    if (!pStage || !pDefinitions)
        return nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    if (!pDefinitions->GetParameter(strPrefix + (bLandscape ? "Landscape" : "Portrait"), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(strContainerId));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return nullptr;
    // strRootId is both input and output: an id already there is kept, so the trees of both
    // orientations are searched with the root id the first one gave.
    if (strRootId.empty() && spRoot->GetID())
        strRootId = spRoot->GetID();
    // Hidden before it joins the container, so the stage has no moment in which it could draw the
    // unfilled tree.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    return spRoot;
}
