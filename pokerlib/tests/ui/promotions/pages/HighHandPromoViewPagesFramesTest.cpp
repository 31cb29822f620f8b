// The high hand page drawn on the headless root window while a period runs, against its reference frame within 2
// per channel: the Hold'em hand's five cards of seven (the two left hidden), the Omaha hand's two, and the six
// countdown cells reading 03:02:05. Plain colour textures stand in for the deck's cards and the digit's stick, which
// only the bundle has.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"

namespace {

// Handed to the database base as the current time. The period written in the test is relative to
// it, and it has to stay inside the eligibility window 1799990000 to 1800900000 that SetUp parses,
// or the promotion would not be running when the page is drawn.
constexpr int64_t FRAME_NOW = 1'800'000'000;
constexpr int kFrameTolerance = 2;
constexpr const char* kTextureGroup = "highHandFrames";

// Adds the real high hand table to what the base database answers, so the page reads records that
// went through the table's own parsing.
class CFrameHighHandDatabase : public ktvpokertest::CPromotionsTestDatabase {
public:
    CFrameHighHandDatabase() : CPromotionsTestDatabase(FRAME_NOW) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Identifiers are compared by their text, not by address. The cast to the interface comes
        // before the pointer becomes void*, since the caller turns it back into that interface and
        // a base class may sit at another address than the whole object.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&highHand);
            return true;
        }
        // The token and eligibility data that SetUp fills in belong to the base, so requests for
        // them have to fall through to it.
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBHighHandPromoTable highHand{this};
};

class CFrameDeckServices : public ktvpokertest::CFakeTextureServices {
public:
    // The capital letter is deliberate: the page lowers the deck's name, and the textures are
    // registered under "classic/".
    TKtvString<char> GetCurrentCardsDeckId() override { return "Classic"; }
};

// Writes one layout object as JSON, placed from the top left corner of its parent. strExtra is
// spliced in just before the closing brace, so it must be empty or begin with a comma.
// Block("image", 44, 0, 30, 44) gives layout_size [30, 44] with a left margin of 44 and a top
// margin of 0.
std::string Block(const char* pszType, int nLeft, int nTop, int nWidth, int nHeight, const std::string& strExtra = "")
{
    return std::string(R"({"type": ")") + pszType + R"(", "layout_gravity": "left|top", "layout_size": [)" +
           std::to_string(nWidth) + ", " + std::to_string(nHeight) + R"(], "layout_marginLeft": )" +
           std::to_string(nLeft) + R"(, "layout_marginTop": )" + std::to_string(nTop) + strExtra + "}";
}

// One hand's row: the hand name and the leader's alias as texts of one pixel, then nCards image
// slots. The slots exist whether or not the record fills them, which lets the frame show that
// surplus ones stay hidden.
std::string FrameHand(int n, int nTop, int nCards)
{
    const std::string strId = "hhItem" + std::to_string(n);
    std::string strChildren = Block("text", 0, 0, 1, 1, R"(, "id": ")" + strId + R"(TextHandValue")") + "," +
                              Block("text", 0, 0, 1, 1, R"(, "id": ")" + strId + R"(TextAlias")");
    // A step of 34 for a width of 30 leaves gaps of 4 pixels. Seven slots start at 10, 44, 78 and
    // so on to 214, and the last ends at 244, inside the row's 320.
    for (int k = 0; k < nCards; ++k)
        strChildren += "," + Block("image", 10 + 34 * k, 0, 30, 44, R"(, "id": ")" + strId + "Card" + std::to_string(k) + R"(")");
    return Block("framelayout", 0, nTop, 320, 44, R"(, "id": ")" + strId + R"(", "children": [)" + strChildren + "]");
}

// Six digit cells for one countdown. The text starts with a comma, so it must follow another child
// in the array; the callers put the hour container in front of it.
std::string FrameCells(const char* pszKind, int nTop)
{
    std::string strCells;
    // The integer division n / 2 widens the gap after each pair, setting hours, minutes and
    // seconds apart: the cells start at 20, 50, 90, 120, 160 and 190.
    for (int n = 0; n < 6; ++n)
        strCells += "," + Block("digitaldigitcell", 20 + 30 * n + (n / 2) * 10, nTop, 24, 44,
                                R"(, "id": "hh)" + std::string(pszKind) + "Digit" + std::to_string(n) +
                                    R"(", "stickTexture": "hhFrameStick", "color": [60, 60, 70], "colorStickHighlight": [240, 200, 40])");
    return strCells;
}

// Lays the page out in bands that do not overlap: hands at 10 and 64, the running phase from 120
// and the waiting phase from 180. A phase shown by mistake therefore draws in its own band and
// changes the picture. The cells sit 8 below their container's top and are 44 high, which fits its
// 60.
std::string FrameDefinitions()
{
    return R"({"defHighHandPromoViewLandscape": )" +
           Block("framelayout", 0, 0, 320, 240,
                 R"(, "id": "hh", "children": [)" + Block("quad", 0, 0, 320, 240, R"(, "color": [20, 30, 40])") + "," +
                     FrameHand(0, 10, 7) + "," + FrameHand(1, 64, 4) + "," +
                     Block("framelayout", 0, 0, 1, 1, R"(, "id": "hhReadMoreLayout")") + "," +
                     Block("text", 0, 0, 1, 1, R"(, "id": "hhTextExpiredValue")") + "," +
                     Block("framelayout", 0, 120, 320, 60,
                           R"(, "id": "hhContainerPhaseActive", "children": [)" +
                               Block("framelayout", 0, 0, 1, 1, R"(, "id": "hhTimeToFinishHourDigitsContainer")") +
                               FrameCells("TimeToFinish", 8) + "]") +
                     "," +
                     Block("framelayout", 0, 180, 320, 60,
                           R"(, "id": "hhContainerPhaseNotActive", "children": [)" +
                               Block("framelayout", 0, 0, 1, 1, R"(, "id": "hhTimeToStartHourDigitsContainer")") +
                               FrameCells("TimeToStart", 8) + "]") +
                     "]") +
           "}";
}

class HighHandPromoViewPagesFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator is reached through the CBoss instance and TearDown does not take the type
        // out again, so an earlier test may have registered it already.
        if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
            pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // The stick, and a colour per card of the two hands.
        AddTexture("hhFrameStick", 0xFFFFFFFF, 8, 32);
        // Paired by index with the colours below: the first five are the Hold'em hand, the last
        // two the Omaha hand. The codes are in lower case because the page asks for them so, even
        // where the record says "KD".
        const char* const apszCards[] = {"ah", "kd", "qh", "jh", "th", "2c", "3c"};
        // Alpha comes first and is FF, so the cards are opaque: 0xFFE04030 is red E0, green 40,
        // blue 30. The seven colours differ, so a card in the wrong slot shows in the frame.
        const uint32_t auColours[] = {0xFFE04030, 0xFF30C060, 0xFF4070E0, 0xFFE0E040, 0xFFE040E0, 0xFF40E0E0, 0xFFA0A0A0};
        for (int n = 0; n < 7; ++n)
            AddTexture(std::string("classic/card-") + apszCards[n], auColours[n], 16, 16);
        m_spDatabase->SetToken(R"({"jurisdiction":"SE","promopriority":{"besthand":5}})");
        ASSERT_TRUE(m_spDatabase->m_eligibility.Parse(
            ktvpokertest::Json(R"({"besthand":{"start":1799990000,"stop":1800900000}})")));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The lambda keeps a pointer to the fixture, so it has to be gone before the fixture is;
        // the Reset in TearDown takes care of that.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&m_textures);
            return true;
        });
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The page's parent has the same 320 by 240 as the page's own layout, so nothing of the
        // layout falls outside it.
        ASSERT_TRUE(m_upHarness->Build(Block("framelayout", 0, 0, 320, 240, R"(, "id": "pages")")));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(FrameDefinitions());
    }
    void TearDown() override
    {
        // The page goes first, as it was created under an object of the harness. The textures go
        // after both, when no display object of this test is left to draw them.
        m_upPage.reset();
        m_upHarness.reset();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        // The assets manager is shared, so textures left in it would still be found under these
        // names by later tests.
        for (const std::string& strName : m_vecTextures)
            pAssets->RemoveTexture(strName.c_str(), true);
        CKtvPokerLibApplicationFactory::Reset();
    }
    void AddTexture(const std::string& strName, uint32_t uColour, int nWidth, int nHeight)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(pDriver, nullptr);
        ASSERT_NE(pAssets, nullptr);
        // One 32-bit value per pixel, rows without padding: the 8 by 32 stick takes 256 values.
        std::vector<uint32_t> vecPixels(static_cast<size_t>(nWidth * nHeight), uColour);
        auto spTexture = pDriver->AddTexture(reinterpret_cast<unsigned char*>(vecPixels.data()), nWidth, nHeight,
                                             libzarn::ECF_A8R8G8B8, false, false, false, false);
        ASSERT_TRUE(spTexture);
        ASSERT_TRUE(pAssets->AddTexture(strName.c_str(), spTexture, kTextureGroup));
        // Reached only when both additions succeeded, so TearDown removes just what this fixture
        // put in.
        m_vecTextures.push_back(strName);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CFrameHighHandDatabase> m_spDatabase = std::make_shared<CFrameHighHandDatabase>();
    CFrameDeckServices m_textures;
    ktvpokertest::CStubPromotionProviderItem m_item;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    // Create gets a pointer to these definitions, so they are declared before the page and outlive
    // it.
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokerlib::CHighHandPromoViewPages> m_upPage;
    std::vector<std::string> m_vecTextures;
};

TEST_F(HighHandPromoViewPagesFramesTest, TheRunningPeriodsCardsAndCountdownMatchTheirFrame)
{
    // Both campaigns start 60 seconds before now and so are running. pszLead goes in as raw JSON
    // and must be a complete value.
    const auto campaign = [](const char* pszType, int64_t nEnd, const char* pszLead) {
        return std::string(R"({"campaignType":")") + pszType + R"(","periodStart":)" + std::to_string(FRAME_NOW - 60) +
               R"(,"periodEnd":)" + std::to_string(nEnd) + R"(,"lead":)" + pszLead + "}";
    };
    // The end lies 3 * 3600 + 2 * 60 + 5 = 10925 seconds ahead, which reads 03:02:05.
    ASSERT_TRUE(m_spDatabase->highHand.Update(ktvpokertest::Json(
        campaign("texasHighHand", FRAME_NOW + 3 * 3600 + 2 * 60 + 5,
                 R"({"winningHand":["Ah","KD","Qh","Jh","Th"],"handName":"Royal","leaders":["ann"]})").c_str())));
    // This period ends after 7200 seconds and would read 02:00:00. The frame shows the Hold'em
    // time, so it also fixes which campaign drives the countdown.
    ASSERT_TRUE(m_spDatabase->highHand.Update(ktvpokertest::Json(
        campaign("omahaHighHand", FRAME_NOW + 7200, R"({"winningHand":["2c","3c"],"handName":"Pair","leaders":[]})").c_str())));
    m_upPage = std::make_unique<ktvpokerlib::CHighHandPromoViewPages>();
    ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
    m_upPage->SetPromotionProviderItem(&m_item);
    ASSERT_TRUE(m_upPage->Show(true));
    // Has to follow Show, so that the harness runs with the filled page before the stage is
    // compared.
    ASSERT_TRUE(m_upHarness->Pump());
    // Check answers with an empty string on a match; otherwise its text appears in the failure
    // message.
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("high-hand-running", "highhand", kFrameTolerance), "");
}

} // namespace
