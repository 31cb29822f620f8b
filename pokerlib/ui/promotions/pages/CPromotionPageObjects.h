#pragma once
// What the promotion pages share to build and reach their display objects: the page root built from a definition
// into the window's container, look-ups by id below a root or by child-index path, and the device's answers.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CLangLocalizer;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CDigitalDigitCell;

class CPromotionPageObjects {
public:
    using DigitCells = std::vector<std::shared_ptr<CDigitalDigitCell>>;

    // The device's orientation (2 landscape) and type (1 desktop); landscape and desktop without a device.
    static int DeviceOrientation();
    static int DeviceType();
    // The definitions' entry of that name, empty when missing.
    static CKtvVariant Definition(const CKtvObject* pDefinitions, const TKtvString<char>& strName);
    // The tree of the definition (a non-empty map), hidden and added to the container of that id on the stage; the
    // root's id becomes the page id while that is empty. Empty when any of it is missing.
    static std::shared_ptr<libzarn::IDisplayObject> BuildRoot(libzarn::IStage* pStage, const TKtvString<char>& strContainerId,
                                                              const CKtvVariant& definition, TKtvString<char>& strPageId);
    // The object of the id strictly below the root (the page id and the suffix joined).
    static std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strId);
    static libzarn::ITextField* AsText(libzarn::IDisplayObject* pObject);
    // The child at the "/"-separated index path; empty for an empty path or a missing object.
    static std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pObject, const TKtvString<char>& strPath);
    // The digit cells "<prefix>0", "<prefix>1" ... below the root, until one is missing.
    static DigitCells FindDigitCells(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPrefix);
    // Every cell blanked (forced).
    static void BlankCells(const DigitCells& vecCells);
    // Gives the application's link-opening touch listener to the object.
    static void AttachLinkOpener(libzarn::IDisplayObject* pObject);
    static void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible);
    static void SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText);
    // The localizer's text of the key; empty for an empty key or without localizer.
    static TKtvString<char> Localized(libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strKey);
    static libzarn::CLangLocalizer* DefaultLocalizer();
    // The item's expiry in the user's zone with its abbreviation ("%Y-%m-%d  %H:%M"); empty for 0.
    static TKtvString<char> ExpiryText(uint64_t nExpireDate);
    // The entry "cpViewBannerTextures" of the custom definition data copied to out; false without it.
    static bool CopyBannerDefinition(const CKtvVariant* pCustomData, CKtvVariant& out);
    // "%s%d" of a prefix and a number.
    static TKtvString<char> Numbered(const TKtvString<char>& strPrefix, long long nNumber);

    // The loading helper's own notice: its completion (4099) or cancellation (4100) without a sender, whose payload
    // is the helper's transaction id.
    static bool IsLoaderNotice(CCachedAssetsLoadingHelper* pLoader, const libzarn::IDisplayObject* pSender,
                               int nMessageId, const CKtvVariant& payload);

    // The object set of the stage (TSet has an spRoot): the stage's set when its root is known; a set whose root
    // went missing finds it again by the page id; else a new set on a root built from the definition. bFind tells
    // the caller to look its objects up. Null when the stage has no root.
    template <class TSet>
    static TSet* AssignSet(std::map<libzarn::IStage*, std::unique_ptr<TSet>>& mapSets, libzarn::IStage* pStage,
                           const TKtvString<char>& strContainerId, const CKtvVariant& definition,
                           TKtvString<char>& strPageId, bool& bFind)
    {
        bFind = false;
        if (!pStage)
            return nullptr;
        if (auto it = mapSets.find(pStage); it != mapSets.end()) {
            if (it->second->spRoot)
                return it->second.get();
            it->second->spRoot = pStage->GetDisplayObjectPtr(std::string(strPageId.c_str()));
            bFind = it->second->spRoot != nullptr;
            return bFind ? it->second.get() : nullptr;
        }
        std::shared_ptr<libzarn::IDisplayObject> spRoot = BuildRoot(pStage, strContainerId, definition, strPageId);
        if (!spRoot)
            return nullptr;
        auto upSet = std::make_unique<TSet>();
        upSet->spRoot = std::move(spRoot);
        TSet* pSet = upSet.get();
        mapSets[pStage] = std::move(upSet);
        bFind = true;
        return pSet;
    }
};

} // namespace ktvpokerlib
