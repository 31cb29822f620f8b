/*
 * Picks a layout definition by the current device orientation, builds its display object and puts
 * it where the container was. A missing container is the one failure reported to the caller; a
 * missing definition, creator or parent leaves the container in place and still counts as success.
 */
#include "pokerlib/ui/compliance/OrientationLayout.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib::compliance {

namespace {

constexpr int kLandscape = 2;

bool IsLandscape()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device, and for each orientation value other than kLandscape, the portrait layout
    // is chosen.
    return pDevice && static_cast<int>(pDevice->GetDeviceOrientation()) == kLandscape;
}

} // namespace

bool ReplaceWithOrientationLayout(libzarn::IStage& stage, const TKtvString<char>& strContainerId,
                                  const TKtvString<char>& strPrefix, CKtvObject* pDefinitions)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer = stage.GetDisplayObjectPtr(strContainerId.c_str());
    if (!spContainer)
        return false;
    const TKtvString<char> strName =
        strPrefix + (IsLandscape() ? CKtvPokerLibHelpersCollection::ms_strKeywordLandscapeStartsWithCapital
                                   : CKtvPokerLibHelpersCollection::ms_strKeywordPortraitStartsWithCapital);
    CKtvVariant definition;
    if (!pDefinitions || !pDefinitions->GetParameter(strName, definition))
        return true;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spLayout =
        pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    libzarn::IDisplayObject* pParent = spContainer->GetParent();
    // Raw pointers to the old container or its children must not be used after this. The popup
    // then searches the stage by the container id again, so the new layout has to carry that id to
    // be found.
    if (spLayout && pParent)
        pParent->ReplaceChild(spContainer, spLayout, true);
    return true;
}

} // namespace ktvpokerlib::compliance
