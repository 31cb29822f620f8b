#pragma once
// A settings popup for tests and benchmarks: pages made for every type (the application's for the betting page, a
// plain page of the base for the others, whose own classes are not part of these tests), its frame ("stp" and its
// suffixed objects, the real tab strip) and the builders of its configuration.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/settings/tabbed/CSettingsTabbedView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

namespace ktvclienttest {

class CTestSettingsPopup : public CSettingsTabbedView {
public:
    CSettingsTabbedViewPageBase* CreateNewPageInstance(const __SSupportedPageData__& record) override
    {
        if (record.type == SETTINGS_PAGE_BETTING || record.type == 3 || record.type == 4 ||
            std::find(m_vecApplicationTypes.begin(), m_vecApplicationTypes.end(), record.type) !=
                m_vecApplicationTypes.end())
            return CSettingsTabbedView::CreateNewPageInstance(record);
        auto upPage = std::make_unique<CSettingsTabbedViewPageBase>();
        upPage->SetCreationParams(record.creationData);
        upPage->SetPopupLayoutType(static_cast<eSettingsPopupLayoutType>(GetPopupLayoutType()));
        const __SDisplayObjectsSet__* pSet = GetCurrentSet();
        if (!pSet || !upPage->Create(pSet->spPagesContainer, GetDefinitions()))
            return nullptr;
        return upPage.release();
    }
    // The page types made by the application's own classes too (the tests of those pages).
    std::vector<int> m_vecApplicationTypes;
};

inline constexpr const char* POPUP_FRAME = R"({"type": "framelayout", "id": "stp", "width": 320, "height": 240,
    "visible": false, "tag": {"configurationId": "stpConfig"}, "children": [
    {"type": "group", "id": "stpOuterQuad", "width": 10, "height": 10, "touchable": true},
    {"type": "group", "id": "stpButtonClose", "width": 10, "height": 10, "touchable": true},
    {"type": "promoviewtabctrl", "id": "stpTabCtrl", "orientation": "horizontal", "layout_size": [300, 20], "tabItemDesignedDimension": 40},
    {"type": "text", "id": "stpTextPageTitle", "width": 100, "height": 20, "font_size": 10},
    {"type": "framelayout", "id": "stpPagesContainer", "layout_size": [320, 200]}]})";

// One "supportedPages" entry of the type; extra keys are added as given (for instance a filter).
inline std::string PageEntry(int nType, const std::string& strExtra = "")
{
    const std::string strType = std::to_string(nType);
    return R"({"pageType": )" + strType + R"(, "pageTitleLangId": "title)" + strType + R"(", "icon": "icon)" +
           strType + R"(", "pageCreationData": {"pageContainerDefPrefix": "pg)" + strType + "\"}" +
           (strExtra.empty() ? "" : ", " + strExtra) + "}";
}

// The definitions of a popup with these entries, its tab items and a plain page ("page<type>") for every type
// but the betting page.
inline std::string PopupDefinitions(const std::string& strEntries, const std::string& strExtraDefinitions = "",
                                    const std::string& strTabConfiguration = "")
{
    std::string str = R"({"stpConfig": {"tabCtrlConfiguration": )" +
                      (strTabConfiguration.empty() ? std::string(R"({"prefixDef": "stpTab",
            "childrenPatterns": [{}, {"itemBackground": "0", "itemIcon": "1"}]})")
                                                   : strTabConfiguration) +
                      R"(, "supportedPages": [)" + strEntries + R"(]},
        "stpTabItemLandscape": {"type": "framelayout", "layout_size": [40, 20], "children": [
            {"type": "quad", "layout_size": [40, 20]}, {"type": "image", "layout_size": [10, 10]}]},
        "stpTabNavigationItemLandscape": {"type": "framelayout", "layout_size": [20, 20], "children": [
            {"type": "quad", "layout_size": [20, 20]}]})";
    for (int nType = 1; nType <= 8; ++nType)
        if (nType != CSettingsTabbedView::SETTINGS_PAGE_BETTING)
            str += ", \"pg" + std::to_string(nType) + R"(Landscape": {"type": "framelayout", "id": "page)" +
                   std::to_string(nType) + R"(", "layout_size": [100, 100]})";
    return str + (strExtraDefinitions.empty() ? "" : ", " + strExtraDefinitions) + "}";
}

} // namespace ktvclienttest
