// The one-window mode manager with the library's own tables tab strip, made on the work stage from a layout with
// four tabs: each launched table gets a tab after the home tab, a click on a table's tab is posted to the stage as
// the switch request and the manager's handling of it shows that table, and the strip takes the deck's card back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"

namespace ktvpokertest {
namespace {

using Strip = ktvpokerlib::CAdvTablesTabControl;
using STable = CTilingTableModules::STable;

constexpr const char* CONTAINER = "ktvPokerAdvTablesTabControl";
constexpr int SLOTS = 4;

// A tab: background, icon, cards layout with two card images, label.
std::string Slot(int n)
{
    return std::string(R"({"type": "group", "id": ")") + CONTAINER + "Item" + std::to_string(n) +
           R"(", "width": 60, "height": 20, "children": [
               {"type": "quad", "width": 60, "height": 20},
               {"type": "image", "width": 16, "height": 16},
               {"type": "group", "width": 40, "height": 20, "children": [
                   {"type": "image", "width": 14, "height": 20}, {"type": "image", "width": 14, "height": 20}]},
               {"type": "text", "width": 40, "height": 20}]})";
}

std::string Definition()
{
    std::string strSlots;
    for (int n = 0; n < SLOTS; ++n)
        strSlots += (n ? ", " : "") + Slot(n);
    const std::string strWork = std::string(R"([{"type": "group", "id": ")") + CONTAINER +
                                R"(", "width": 300, "height": 20, "children": [)" + strSlots + "]}]";
    std::string strText = OneWindowDefinition();
    // The default work stages hold a bare container; these hold the tabs.
    const std::string strBare = std::string(R"([{"type": "group", "id": ")") + CONTAINER +
                                R"(", "width": 100, "height": 20}])";
    for (size_t at = strText.find(strBare); at != std::string::npos; at = strText.find(strBare, at + strWork.size()))
        strText.replace(at, strBare.size(), strWork);
    return strText;
}

// The base manager as it is, its views its own, reading the test's definition.
class CPlainManager : public ktvpokerlib::CKtvPokerAppOneWindowModeManager {
public:
    explicit CPlainManager(std::string strDefinition) : m_strDefinition(std::move(strDefinition)) {}
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }

private:
    std::string m_strDefinition;
};

class OneWindowModeTabStripTest : public OneWindowModeSuite {
protected:
    void SetUp() override
    {
        OneWindowModeSuite::SetUp();
        m_upFile = std::make_unique<COneWindowDefinitionFile>(Definition().c_str());
        m_spPlain = std::make_shared<CPlainManager>(m_upFile->Path());
        ASSERT_TRUE(m_spPlain->Initialize(true));
        m_pStage = m_spPlain->GetWorkStage(m_spPlain->GetCurrentOrientation());
        ASSERT_NE(m_pStage, nullptr);
    }
    void TearDown() override
    {
        m_spPlain.reset();
        OneWindowModeSuite::TearDown();
    }
    bool Add(const STable& table)
    {
        return m_spPlain->AddNewActiveTable(table.spModule->GetTableInstance(), table.nId, table.spModule);
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(const std::string& strId)
    {
        m_pStage->Lock();
        std::shared_ptr<libzarn::IDisplayObject> spObject = m_pStage->GetDisplayObjectPtr(strId);
        m_pStage->Unlock();
        return spObject;
    }
    std::shared_ptr<libzarn::IDisplayObject> Tab(int n)
    {
        return Object(CONTAINER + std::string("Item") + std::to_string(n));
    }
    std::vector<bool> TabsShown()
    {
        std::vector<bool> vecShown;
        for (int n = 0; n < SLOTS; ++n)
            vecShown.push_back(Tab(n)->GetVisible());
        return vecShown;
    }

    std::unique_ptr<COneWindowDefinitionFile> m_upFile;
    std::shared_ptr<CPlainManager> m_spPlain;
    libzarn::IStage* m_pStage = nullptr;
};

TEST_F(OneWindowModeTabStripTest, EachLaunchedTableGetsATabAfterTheHomeTab)
{
    ASSERT_NE(Object(CONTAINER), nullptr);
    EXPECT_FALSE(Object(CONTAINER)->GetVisible()) << "made hidden";
    EXPECT_EQ(TabsShown(), (std::vector<bool>{true, false, false, false}));

    const STable first = m_modules.OpenReadyInRootWindow("cg000001");
    const STable second = m_modules.OpenReadyInRootWindow("cg000002");
    ASSERT_TRUE(Add(first));
    ASSERT_TRUE(Add(second));
    EXPECT_EQ(TabsShown(), (std::vector<bool>{true, true, true, false}));

    ASSERT_TRUE(m_spPlain->RemoveActiveTable(first.spModule->GetTableInstance()));
    EXPECT_EQ(TabsShown(), (std::vector<bool>{true, true, false, false})) << "the second tab moves up";
}

TEST_F(OneWindowModeTabStripTest, AClickOnAnotherTablesTabShowsThatTable)
{
    const STable first = m_modules.OpenReadyInRootWindow("cg000001");
    const STable second = m_modules.OpenReadyInRootWindow("cg000002");
    ASSERT_TRUE(Add(first));
    ASSERT_TRUE(Add(second));
    ASSERT_EQ(m_spPlain->GetActiveTable(), second.spModule);
    m_witness.Collect();

    // The press and release on the first table's tab, as the window hands them to the manager.
    const std::shared_ptr<libzarn::IDisplayObject> spTab = Tab(1);
    CKtvVariant point;
    point.AddToMap("xstage", 70);
    point.AddToMap("ystage", 10);
    m_spPlain->OnWindowMessageCallback(spTab.get(), 513, point);
    m_spPlain->OnWindowMessageCallback(spTab.get(), 514, point);

    CKtvVariant request;
    int nRequests = 0;
    for (const auto& message : m_witness.Collect()) {
        if (message.id == Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE) {
            ++nRequests;
            request.CopyFrom(message.payload);
        }
    }
    ASSERT_EQ(nRequests, 1);
    const CKtvVariant* pInstance = request.GetFromMap("instancePokerTable");
    ASSERT_NE(pInstance, nullptr);
    EXPECT_STREQ(pInstance->AsString().c_str(), "cg000001");
    EXPECT_EQ(m_spPlain->GetActiveTable(), second.spModule) << "the strip switches nothing itself";

    // The request comes back from the stage to the manager.
    m_spPlain->OnWindowMessageCallback(spTab.get(), Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE, request);
    EXPECT_EQ(m_spPlain->GetActiveTable(), first.spModule);
    const std::vector<bool> vecShows = first.spModule->Shows();
    ASSERT_FALSE(vecShows.empty());
    EXPECT_TRUE(vecShows.back());
    EXPECT_FALSE(second.spModule->Shows().back());
}

} // namespace
} // namespace ktvpokertest
