/*
 * Assembles the JSON text of the overlay from string fragments, with nothing kept between calls.
 * OverlayTree builds one tree for a given number of items, OverlayDefinitions stores that tree
 * under a landscape and a portrait key, and CREATION_PARAMS refers to both through the prefix
 * "ov". The tree uses the object type "repeatedobjectlayout", so RegisterPackageTypes has to run
 * before objects are created from it. The ids in the tree, the child order inside an item and the
 * patterns in CREATION_PARAMS depend on each other and have to change together.
 */
#pragma once
// Definition text of a package overlay for tests, benchmarks and fuzzing: a host, the overlay tree "ovLandscape"
// with n touchable items (banner, status, title, description, one decorative line), their bars and markers, and the details
// panel with two info lines; and the creation parameters that name it.

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"

namespace ktvclienttest::promo {

// Can be called repeatedly, for instance from each test's set-up, because a type that is already
// known is not registered again.
inline void RegisterPackageTypes()
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // Without a creator nothing is registered and no error is reported.
    if (pCreator && !pCreator->IsObjectRegisteredByType("repeatedobjectlayout"))
        pCreator->Register("repeatedobjectlayout", &ktvpokerlib::CRepeatedObjectLayout::CreateWithInit);
}

inline constexpr const char* HOST_TREE =
    R"({"type": "framelayout", "id": "host", "width": 800, "height": 500})";

// Items and timeline parts are numbered from 0, so two items give ovPromoItem0 and ovPromoItem1,
// each with its own ovPromoItemTimeline0 or 1 and start and end markers.
inline std::string OverlayTree(int nItems)
{
    std::string strTimelines;
    std::string strItems;
    for (int n = 0; n < nItems; ++n) {
        const std::string i = std::to_string(n);
        // Each fragment ends in a comma because a fixed sibling follows it in the final text:
        // ovIndicatorToday after the timelines, ovContainerTimelines after the items. With nItems
        // 0 both strings stay empty and the JSON is still well formed.
        strTimelines += R"({"type": "quad", "id": "ovPromoItemTimeline)" + i + R"(", "width": 10, "height": 8},
            {"type": "quad", "id": "ovIndicatorPromoStart)" + i + R"(", "width": 2, "height": 12},
            {"type": "text", "id": "ovTextIndicatorPromoStart)" + i + R"(", "text": ""},
            {"type": "quad", "id": "ovIndicatorPromoEnd)" + i + R"(", "width": 2, "height": 12},
            {"type": "text", "id": "ovTextIndicatorPromoEnd)" + i + R"(", "text": ""},)";
        // Items stand 130 apart and are 120 wide, which leaves a gap of 10: x is 20, 150, 280 and
        // so on. Six items fit the overlay's width of 800 (the last spans 670 to 790); a seventh
        // would start at 800. The children carry no ids and are found by position only.
        strItems += R"({"type": "framelayout", "id": "ovPromoItem)" + i + R"(", "width": 120, "height": 90, "touchable": true,
            "x": )" + std::to_string(20 + 130 * n) + R"(, "y": 60, "children": [
              {"type": "image", "width": 120, "height": 60}, {"type": "text", "text": ""},
              {"type": "text", "text": ""}, {"type": "text", "text": ""},
              {"type": "image", "width": 120, "height": 2}]},)";
    }
    return R"({"type": "framelayout", "id": "ov", "width": 800, "height": 500, "children": [
        {"type": "image", "id": "ovImageBackground", "width": 800, "height": 500},
        {"type": "image", "id": "ovImageHeader", "width": 800, "height": 40},
        {"type": "text", "id": "ovTextHeader", "text": ""},
        {"type": "button", "id": "ovButtonClose", "width": 30, "height": 30, "x": 760},
        {"type": "text", "id": "ovTextInfoTip", "text": "tip"},)" +
           strItems + R"(
        {"type": "framelayout", "id": "ovContainerTimelines", "width": 700, "height": 120, "y": 300, "children": [)" +
           strTimelines + R"(
            {"type": "quad", "id": "ovIndicatorToday", "width": 2, "height": 120},
            {"type": "repeatedobjectlayout", "id": "ovTimelineScale", "width": 700, "height": 10,
             "objectDef": {"type": "quad", "width": 1, "height": 10}}]},
        {"type": "framelayout", "id": "ovItemDetailsContainer", "width": 700, "height": 120, "y": 300,
         "visible": false, "children": [
            {"type": "button", "id": "ovItemDetailsButtonView", "width": 80, "height": 30},
            {"type": "text", "id": "ovItemDetailsTextPromoName", "text": ""},
            {"type": "repeatedobjectlayout", "id": "ovItemDetailsTimelineScale", "width": 700, "height": 10,
             "objectDef": {"type": "quad", "width": 1, "height": 10}},
            {"type": "quad", "id": "ovItemDetailsTimeline", "width": 10, "height": 8},
            {"type": "quad", "id": "ovItemDetailsIndicatorPromoStart", "width": 2, "height": 12},
            {"type": "text", "id": "ovItemDetailsTextIndicatorPromoStart", "text": ""},
            {"type": "quad", "id": "ovItemDetailsIndicatorPromoEnd", "width": 2, "height": 12},
            {"type": "text", "id": "ovItemDetailsTextIndicatorPromoEnd", "text": ""},
            {"type": "quad", "id": "ovItemDetailsIndicatorToday", "width": 2, "height": 12},
            {"type": "text", "id": "ovItemDetailsTextInfo0", "text": ""},
            {"type": "text", "id": "ovItemDetailsTextInfo1", "text": ""}]}]})";
}

// The definitions holding the overlay tree.
inline std::string OverlayDefinitions(int nItems)
{
    // Both orientations get the same tree with the same ids, so a switch of orientation changes no
    // geometry.
    return R"({"ovLandscape": )" + OverlayTree(nItems) + R"(, "ovPortrait": )" + OverlayTree(nItems) + "}";
}

// The item patterns are child indexes into the items built by OverlayTree: 0 is the banner image,
// 1 to 3 the three texts, 4 the thin image of height 2. Reordering those children without changing
// the patterns would bind the wrong objects.
inline constexpr const char* CREATION_PARAMS = R"({"v": {"pageContainerDefPrefix": "ov", "servicePropsKey": "pkg",
    "glowFilterDataSelectedItem": {"filter": "glow", "filter_data": {}},
    "itemChildrenPatterns": {"landscape": {"imageBanner": "0", "textBannerHeader": "1", "textBannerTitle": "2",
        "textBannerDescription": "3", "imageDecorativeLines": ["4"]},
      "portrait": {"imageBanner": "0", "textBannerHeader": "1", "textBannerTitle": "2",
        "textBannerDescription": "3", "imageDecorativeLines": ["4"]}}}})";

} // namespace ktvclienttest::promo
