#pragma once
// What the virtual promotion page tests share: a virtual provider item with its period, tags and custom data, the
// real tournaments table filled from tournament maps by its own parser, the frozen clock with the player's zone set
// to Europe/Berlin, and the page layouts named by the pages' suffixes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "framework/app/FrameworkMessageIds.h"
#include "client/tests/ui/promotions/pages/virtual/support/CFakeVirtualPromoItem.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"

namespace ktvpokertest {

// Zones of the tests: Europe/Berlin, CET in winter.
constexpr const char* VIRTUAL_PAGES_ZONES =
    R"({"timezones":{"Europe/Berlin":[["CE%sT","EU",60,253402300799]]},)"
    R"("rules":{"EU":[["S",60,1996,9999,2,-1,0,60,true,false,true],["",0,1996,9999,9,-1,0,60,true,false,true]]}})";

class CVirtualPromoPagesSuite : public CDailySpecialsPagesSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsPagesSuite::SetUp();
        ASSERT_TRUE(ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(Json(VIRTUAL_PAGES_ZONES)));
        m_spDb->settings.SetValue("timeZone", CKtvVariant("Europe/Berlin"));
        m_upLocalizer->Labels({{"common.text.monthAbbrev.month3", "Mar"}});
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300}]})"));
    }
    // A new stage and database: the roots of earlier pages stay in their container.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // A tournament as the server describes its rules; the keys given join the usual ones.
    void AddTournament(uint64_t nId, int64_t nTime, const std::string& strExtra, const char* pszTags = R"(["series"])")
    {
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        const std::string strRules = "{\"trid\":" + std::to_string(nId) + ",\"tname\":\"T" + std::to_string(nId) +
                                     "\",\"tournamentType\":\"MTT\",\"time\":" + std::to_string(nTime) +
                                     ",\"maximumPlayers\":90,\"tournamentTags\":" + pszTags +
                                     (strExtra.empty() ? "" : "," + strExtra) + "}";
        wrapper.AddToMap("rules", Json(strRules.c_str()));
        m_spDb->realTournaments.Update(wrapper, "rules", 0.0);
    }
    bool Make(ktvpokerlib::IPromotionPagesView& page, const std::string& strDefinitions)
    {
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        return page.Create(&m_item, Find("pages"), &m_definitions);
    }

    CFakeVirtualItem m_item;
    CKtvObject m_definitions;
};

// A page root "<root>" whose children carry the root id followed by the suffixes given (kind text unless
// "button:" or "frame:" leads); "tours:N" adds the tour items container with N texts; "digits:N" N digit cells.
inline std::string VirtualPageTree(const std::string& strRoot, const std::vector<std::string>& vecChildren)
{
    std::string str = R"({"type": "framelayout", "id": ")" + strRoot + R"(", "width": 400, "height": 300, "children": [)";
    bool bFirst = true;
    auto add = [&](const std::string& strChild) {
        str += (bFirst ? "" : ",") + strChild;
        bFirst = false;
    };
    for (const std::string& strChild : vecChildren) {
        if (strChild.rfind("button:", 0) == 0)
            add(R"({"type": "button", "id": ")" + strRoot + strChild.substr(7) + R"(", "width": 60, "height": 20, "text": "label"})");
        else if (strChild.rfind("frame:", 0) == 0)
            add(R"({"type": "framelayout", "id": ")" + strRoot + strChild.substr(6) + R"(", "width": 60, "height": 20})");
        else if (strChild.rfind("tours:", 0) == 0) {
            std::string strTexts;
            for (int n = 0; n < std::stoi(strChild.substr(6)); ++n)
                strTexts += std::string(n ? "," : "") + R"({"type": "text", "id": ")" + strRoot + "Tour" + std::to_string(n) +
                            R"(", "width": 300, "height": 20})";
            add(R"({"type": "linearlayout", "id": ")" + strRoot + R"(ContainerTourItems", "children": [)" + strTexts + "]}");
        } else if (strChild.rfind("digits:", 0) == 0) {
            for (int n = 0; n < std::stoi(strChild.substr(7)); ++n)
                add(R"({"type": "digitaldigit", "id": ")" + strRoot + "PrizepoolValueDigit" + std::to_string(n) +
                    R"(", "width": 10, "height": 20})");
        } else
            add(R"({"type": "text", "id": ")" + strRoot + strChild + R"(", "width": 300, "height": 20, "text": "from definition"})");
    }
    return str + "]}";
}

} // namespace ktvpokertest
