/*
 * Stands in for the surroundings of the promotions window: the helper owns tab items and hands out
 * raw pointers to them, and the page logs the calls it receives. Answers come from public fields
 * that the test sets, and counters only go up, so a test that looks at one step should compare
 * with the value before it. The two functions at the end return the JSON for the window's objects
 * and for its configuration.
 */
#pragma once
// Promotion items, a helper service that lists them (items can be dropped between calls, as providers do), a
// recording page and the window's test layout, for the promotions window and its tab provider.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"

namespace ktvpokertest {

// Text getters write their output even when they return false; the result only says whether the
// text is non-empty. The title is the exception, being always present and made from the id: "a"
// gives "title a".
class CFakeTabItem : public CStubPromotionProviderItem {
public:
    CFakeTabItem(std::string id, int32_t priority, uint64_t expire = 0) : strId(std::move(id)), nPriority(priority), nExpire(expire) {}

    // The filter is ignored, so an item counts as active for as long as it exists, whatever its
    // expiry.
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return true; }
    int32_t GetPromotionProviderItemPriority() override { return nPriority; }
    uint64_t GetPromotionProviderItemExpireDate() override { return nExpire; }
    bool GetPromotionProviderItemId(TKtvString<char>& strOut) override
    {
        strOut = strId.c_str();
        return !strId.empty();
    }
    bool GetPromotionProviderItemIconId(TKtvString<char>& strOut) override
    {
        strOut = strIcon.c_str();
        return !strIcon.empty();
    }
    bool GetPromotionProviderItemTitle(TKtvString<char>& strOut) override
    {
        strOut = ("title " + strId).c_str();
        return true;
    }
    bool GetPromotionProviderItemSubTitle(TKtvString<char>& strOut) override
    {
        strOut = strSubTitle.c_str();
        return !strSubTitle.empty();
    }
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strOut) override
    {
        strOut = strLink.c_str();
        return !strLink.empty();
    }
    int64_t GetPromotionProviderItemProgressData() override
    {
        // The limit goes into the upper 32 bits and the value into the lower 32: value 3 of limit
        // 10 gives 10 * 4294967296 + 3 = 42949672963. The value passes through uint32_t first
        // because a negative one would otherwise be widened with ones and overwrite the limit. The
        // defaults, -1 and 0, give 4294967295.
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nLimit)) << 32) |
                                    static_cast<uint32_t>(nValue));
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    bool HasActiveUserAttention() override { return bAttention; }
    void ClearActiveUserAttention() override
    {
        // Each call is counted, including one made when the flag was already down.
        bAttention = false;
        ++nAttentionClears;
    }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return bNeedsOptIn; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override
    {
        // Only counts the call. bNeedsOptIn stays as it was, so the item goes on asking for
        // activation until the test lowers the flag.
        ++nActivations;
        return true;
    }
    bool IsPromotionProviderItemMission() override { return bMission; }

    std::string strId;
    int32_t nPriority;
    uint64_t nExpire;
    std::string strIcon;
    std::string strSubTitle;
    std::string strLink;
    int32_t nValue = -1;
    int32_t nLimit = 0;
    CKtvVariant custom;
    bool bAttention = false;
    bool bMission = false;
    bool bNeedsOptIn = false;
    int nAttentionClears = 0;
    int nActivations = 0;
};

// Lists the items it holds; an item removed is deleted, as its provider deletes it.
class CFakeItemsHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    std::vector<ktvpokerlib::IPromotionProviderItem*> GetActivePromotionProviderItemsList(
        const ktvpokerlib::SPromotionServiceFilter* pFilter, bool) override
    {
        // Items come back in the order they were added; neither the filter nor the priority is
        // applied, so any sorting seen in a test was done by the caller.
        ++nListQuestions;
        // A call without a filter keeps the last one recorded.
        if (pFilter)
            lastFilter = *pFilter;
        std::vector<ktvpokerlib::IPromotionProviderItem*> vec;
        // The helper keeps ownership. These pointers dangle once Drop removes the item or the
        // helper is destroyed, so callers must ask again rather than hold on to them.
        for (const auto& up : vecItems)
            vec.push_back(up.get());
        return vec;
    }
    ktvpokerlib::IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strId, bool) override
    {
        // If two items share an id, the one added first is found.
        for (const auto& up : vecItems)
            if (up->strId == std::string_view(strId.data(), strId.size()))
                return up.get();
        return nullptr;
    }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>&) override { return nGlobalStatus; }

    // The returned pointer survives later additions, because the vector moves only the owning
    // pointers and not the items. It ends with Drop.
    CFakeTabItem* Add(const std::string& strId, int32_t nPriority, uint64_t nExpire = 0)
    {
        vecItems.push_back(std::make_unique<CFakeTabItem>(strId, nPriority, nExpire));
        return vecItems.back().get();
    }
    void Drop(const std::string& strId)
    {
        // Deletes every item with this id at once; an unknown id changes nothing.
        vecItems.erase(std::remove_if(vecItems.begin(), vecItems.end(),
                                      [&](const auto& up) { return up->strId == strId; }),
                       vecItems.end());
    }

    std::vector<std::unique_ptr<CFakeTabItem>> vecItems;
    ktvpokerlib::SPromotionServiceFilter lastFilter;
    // One status for every promotion id.
    int nGlobalStatus = 0;
    int nListQuestions = 0;
};

// A page that records what the window asks of it and answers what the test sets.
class CRecordingPage : public ktvpokerlib::IPromotionPagesView {
public:
    // The sender is kept as a yes or no instead of a pointer, so a record can be read after the
    // sender is gone.
    struct SMessage {
        int nId;
        bool bWithSender;
        CKtvVariant payload;
    };
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        vecMessages.push_back({nId, pSender != nullptr, CKtvVariant().CopyFrom(payload)});
        // Exactly one id is consumed. With nConsumes at its default of 0, that is a message with
        // id 0.
        return nId == nConsumes ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }
    bool Create(ktvpokerlib::IPromotionProviderItem*, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject*) override
    {
        // Every attempt counts in nCreates and only successful ones in nCreated. With bCreates
        // false, two calls leave them at 2 and 0. The container flag describes the latest call.
        ++nCreates;
        nCreated += bCreates ? 1 : 0;
        bHadContainer = spContainer != nullptr;
        return bCreates;
    }
    bool GetVisible() const override { return bVisible; }
    bool Show(bool bShow) override
    {
        // Repeated calls with the same value are logged too, so vecShows reveals redundant shows
        // that bVisible alone would hide.
        bVisible = bShow;
        vecShows.push_back(bShow);
        return true;
    }
    // This and ShowDetailsPage only record the request. The test must set bContextVisible or
    // nCurrentPage itself if the page should report the change.
    void ShowContextPage() override { ++nContextShows; }
    void ShowDetailsPage(int nIndex) override { vecDetails.push_back(nIndex); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override { ++nBeforeOrientation; }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override { ++nOrientation; }
    void OnNotifyParentViewClosing() override { ++nClosings; }
    void SetPromotionProviderItem(ktvpokerlib::IPromotionProviderItem* pItem) override
    {
        // Stores the id rather than the pointer, so the log stays readable after the item is
        // dropped. A null item or one with an empty id adds no entry.
        TKtvString<char> strId;
        if (pItem && pItem->GetPromotionProviderItemId(strId))
            vecItems.push_back(strId.c_str());
    }
    bool HasContextView() const override { return bContextView; }
    bool IsContextViewVisible() const override { return bContextVisible; }
    int GetViewPagesCount() const override { return nPages; }
    int GetCurrentDetailsPage() const override { return nCurrentPage; }
    bool HasProgressiveDetailsPages() const override { return bProgressive; }
    int GetCompletedProgressItemNo() const override { return nCompleted; }
    int GetCustomButtonMessageId() const override { return nCustomId; }
    const TKtvString<char>& GetCustomButtonLabelText() const override { return strLabel; }
    bool GetPageBannerDefinition(CKtvVariant& out) override
    {
        // The banner is assigned even when none is set; the return value tells the two cases
        // apart.
        out = banner;
        return banner.GetType() != CKtvVariant::Type::NONE;
    }

    bool bCreates = true;
    int nCreates = 0;
    int nCreated = 0;
    bool bHadContainer = false;
    bool bVisible = false;
    std::vector<bool> vecShows;
    std::vector<SMessage> vecMessages;
    std::vector<int> vecDetails;
    std::vector<std::string> vecItems;
    int nContextShows = 0;
    int nBeforeOrientation = 0;
    int nOrientation = 0;
    int nClosings = 0;
    int nConsumes = 0;
    bool bContextView = false;
    bool bContextVisible = false;
    int nPages = 1;
    int nCurrentPage = -1;
    bool bProgressive = false;
    int nCompleted = -1;
    int nCustomId = -1;
    TKtvString<char> strLabel;
    CKtvVariant banner;
};

// The window's layout: container "cpw" with every named object (groups carry the tag {"linkId": "rules"}).
inline std::string PromotionsWindowTree()
{
    // The children array is left open here, so that the loop can add to it, and is closed in the
    // return statement.
    std::string str = R"({"type": "framelayout", "id": "cpw", "width": 320, "height": 240, "visible": false, "children": [
        {"type": "promoviewtabctrl", "id": "cpwTabCtrl", "orientation": "horizontal", "layout_size": [300, 20],
         "tabItemDesignedDimension": 40},
        {"type": "text", "id": "cpwPromotionTitleText", "width": 100, "height": 20, "font_size": 10},
        {"type": "text", "id": "cpwPromotionSubTitleText", "width": 100, "height": 20, "font_size": 10},
        {"type": "text", "id": "cpwButtonCustomPromoPage", "width": 40, "height": 20, "font_size": 10},
        {"type": "image", "id": "cpwBannerImage", "width": 40, "height": 20},
        {"type": "pageindicator", "id": "cpwPageIndicator", "layout_size": [60, 10]},
        {"type": "progresspageindicator", "id": "cpwProgressPageIndicator", "layout_size": [60, 10],
         "itemDef": {"type": "group", "layout_size": [10, 10]}},
        {"type": "framelayout", "id": "cpwPagesContainer", "layout_size": [320, 200]})";
    // Each entry starts with a comma because the fixed children come before it. The suffix
    // completes the id: "ButtonClose" becomes "cpwButtonClose".
    for (const char* pszSuffix : {"OuterQuad", "ButtonClose", "ExcludedFromPromotionsText", "ContainerPagesLayout",
                                  "ContextViewSelector", "ContextViewIndicator", "ButtonNextDetailsPage",
                                  "PagesDisabledCover", "ButtonOptIn"})
        str += std::string(R"(, {"type": "group", "id": "cpw)") + pszSuffix +
               R"(", "width": 10, "height": 10, "touchable": true, "tag": {"linkId": "rules"}})";
    return str + "]}";
}

// The window's configuration block (with the extra keys given), tab templates and a prize drop layout.
inline std::string PromotionsWindowDefinitions(const std::string& strConfigExtra = "")
{
    // The extra text lands directly after the first configuration entry, so it must be empty or
    // begin with a comma. The prefix "tabs" starts the names of the three tab templates, and the
    // background pattern "0" points at the quad, the tab item's only child.
    return R"({"defCombinedPromoViewConfig": {"dataProviderDataPrefix": "tabs")" + strConfigExtra + R"(},
        "tabsLandscapeTabItem": {"type": "framelayout", "layout_size": [40, 20], "children": [{"type": "quad", "width": 40, "height": 20}]},
        "tabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20]},
        "tabsLandscapeTabItemRenderData": {"childrenPatterns": {"itemBackground": "0"}},
        "defPrizeDropPromoViewLandscape": {"type": "framelayout", "id": "pdp", "layout_size": [300, 100]}})";
}

} // namespace ktvpokertest
