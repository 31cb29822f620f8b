// The promotion pages' shared object building and look-ups.

#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

// Builds, finds and updates the display objects that promotion pages share. A definition becomes a
// hidden tree inside a container on the stage; objects below that root are then looked up by id or
// index path and shown, hidden or given text through small helpers that tolerate null objects. The
// class keeps no state of its own: device, creator and localizer are fetched from the framework's
// singletons on each call. Missing input gives an empty result, a default or no action, so
// look-ups can be passed straight into the setters.
int CPromotionPageObjects::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

int CPromotionPageObjects::DeviceType()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceType() : 1;
}

CKtvVariant CPromotionPageObjects::Definition(const CKtvObject* pDefinitions, const TKtvString<char>& strName)
{
    // A failed look-up returns a fresh empty variant instead of value, so nothing GetParameter may
    // have written before failing reaches the caller.
    CKtvVariant value;
    if (!pDefinitions || !pDefinitions->GetParameter(strName, value))
        return CKtvVariant();
    return value;
}

std::shared_ptr<libzarn::IDisplayObject> CPromotionPageObjects::BuildRoot(libzarn::IStage* pStage,
                                                                          const TKtvString<char>& strContainerId,
                                                                          const CKtvVariant& definition,
                                                                          TKtvString<char>& strPageId)
{
    if (!pStage || definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    // Both are checked before the tree is created, so no tree is built that could not be attached.
    if (!spContainer || !pCreator)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return nullptr;
    // Only an empty page id is filled, so the first root built names the page and later roots
    // leave it alone. AssignSet relies on this id to find a lost root again.
    if (strPageId.empty() && spRoot->GetID())
        strPageId = spRoot->GetID();
    // Hidden before it is attached, so the new tree does not show up in the container until its
    // page makes it visible.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    return spRoot;
}

std::shared_ptr<libzarn::IDisplayObject> CPromotionPageObjects::Find(libzarn::IDisplayObject* pRoot,
                                                                     const TKtvString<char>& strId)
{
    // The search goes through the root's own stage, so a root that is on no stage finds nothing,
    // even if it has a matching child.
    libzarn::IStage* pStage = pRoot ? pRoot->GetStage() : nullptr;
    return pStage ? pStage->GetDisplayObjectPtr(strId, pRoot) : nullptr;
}

libzarn::ITextField* CPromotionPageObjects::AsText(libzarn::IDisplayObject* pObject)
{
    // The cast is valid only because the interface asked for is the text field one. The result is
    // a raw pointer that does not keep the object alive, so the caller must hold the object while
    // using it.
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CPromotionPageObjects::ChildAt(libzarn::IDisplayObject* pObject,
                                                                        const TKtvString<char>& strPath)
{
    if (!pObject || strPath.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pObject, strPath);
}

CPromotionPageObjects::DigitCells CPromotionPageObjects::FindDigitCells(libzarn::IDisplayObject* pRoot,
                                                                        const TKtvString<char>& strPrefix)
{
    DigitCells vecCells;
    // The index in the vector equals the number in the cell's id, which is why the loop stops at
    // the first gap: with cells 0, 1 and 3 present the result holds just 0 and 1. An object of
    // another type under a numbered id ends the search too, and a null root gives an empty vector.
    for (int n = 0; pRoot; ++n) {
        auto spCell = std::dynamic_pointer_cast<CDigitalDigitCell>(Find(pRoot, Numbered(strPrefix, n)));
        if (!spCell)
            break;
        vecCells.push_back(std::move(spCell));
    }
    return vecCells;
}

void CPromotionPageObjects::BlankCells(const DigitCells& vecCells)
{
    for (const std::shared_ptr<CDigitalDigitCell>& spCell : vecCells) {
        if (spCell)
            spCell->SetDigit(0, true);
    }
}

void CPromotionPageObjects::AttachLinkOpener(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    // The listener belongs to the application factory and may be absent; the object then simply
    // stays without one.
    if (std::shared_ptr<libzarn::CEventListener> spListener =
            CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        pObject->AddEventListener(spListener);
}

void CPromotionPageObjects::SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void CPromotionPageObjects::SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = AsText(pObject))
        pText->SetText(strText);
}

TKtvString<char> CPromotionPageObjects::Localized(libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strKey)
{
    return pLocalizer && !strKey.empty() ? pLocalizer->GetText(strKey, false) : TKtvString<char>();
}

bool CPromotionPageObjects::IsLoaderNotice(CCachedAssetsLoadingHelper* pLoader, const libzarn::IDisplayObject* pSender,
                                           int nMessageId, const CKtvVariant& payload)
{
    // A notice from the helper has no sender, so the same message ids coming from a display object
    // are turned away here.
    if (!pLoader || pSender ||
        (nMessageId != libzarn::ZRM_ASSETS_LOAD_COMPLETED && nMessageId != libzarn::ZRM_ASSETS_LOAD_CANCELED))
        return false;
    // The id must be positive, otherwise a helper with id 0 would accept a payload of 0 as its
    // own. With id 7, a payload of 7 matches and 8 belongs to another load. The type check comes
    // first, so a payload that is not a number is never compared.
    const int64_t nTransaction = pLoader->GetTransactionId();
    return dbread::IsNumber(&payload) && nTransaction > 0 && dbread::Int64(&payload) == nTransaction;
}

libzarn::CLangLocalizer* CPromotionPageObjects::DefaultLocalizer()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

TKtvString<char> CPromotionPageObjects::ExpiryText(uint64_t nExpireDate)
{
    // The upper bound protects the cast below: a value above INT64_MAX would turn negative and be
    // formatted as a wrong date.
    if (nExpireDate == 0 || nExpireDate > static_cast<uint64_t>(INT64_MAX))
        return TKtvString<char>();
    return CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(nExpireDate), "%Y-%m-%d  %H:%M", true, true, false);
}

bool CPromotionPageObjects::CopyBannerDefinition(const CKtvVariant* pCustomData, CKtvVariant& out)
{
    // The entry is searched for only when the custom data is a map; null or another type counts as
    // no banner.
    const CKtvVariant* pBanner = dbread::IsMap(pCustomData) ? dbread::Find(*pCustomData, "cpViewBannerTextures") : nullptr;
    if (!pBanner)
        return false;
    // Written only on success, so the caller's variant keeps its content when the result is false.
    out.CopyFrom(*pBanner);
    return true;
}

TKtvString<char> CPromotionPageObjects::Numbered(const TKtvString<char>& strPrefix, long long nNumber)
{
    // The temporary string lives until the end of the full expression, so its c_str() is still
    // valid while the join is made. Prefix "Cell" and 3 give "Cell3".
    return strPrefix + std::to_string(nNumber).c_str();
}

} // namespace ktvpokerlib
