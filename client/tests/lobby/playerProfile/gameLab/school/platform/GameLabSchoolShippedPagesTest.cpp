// The school pages as the client's lobby bundle ships them, on a headless stage with the real Game Lab table: each
// of the eight pages is made by the class the page directory picks, both parts bound to all their roles with a
// suggestion box each, the Texas level 2 counters and the level 4 meter; and the first page drawn and read back,
// its left bar coloured part by part from the ranges, the marker on the value.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel4Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CQuadMultiColor.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using SchoolPage = CGameLabSchoolSectionPageBase;

namespace {

// Builds school pages from the lobby bundle next to the client executable and checks them on a
// headless stage. SetUp loads the bundle, builds an 800 by 600 host and answers the player's
// level; Make then finds a page's definition through PagePrefix, picks its class, creates it and
// hangs its container under the host. Answer puts service data into the Game Lab table. A test
// that reads values or pixels calls Answer, Make and Show in that order and presents a frame
// before it measures. The fixture owns the current page, and the pointers from Make end with it.
class GameLabSchoolShippedPagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvclienttest::gamelab::RegisterGameLabTypes();
        const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
        m_lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
        // Deserialize's outcome is not looked at, so a bundle that was missing or unreadable shows
        // up here as an empty parameter set.
        ASSERT_FALSE(m_lobby.GetParameters().empty());
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(
            R"({"type": "framelayout", "id": "host", "layout_size": [800, 600], "layout_gravity": "top|left"})"));
        // Level 5 lies above the highest page level the tests make, which is 4.
        m_env.m_table.AnswerLevel(5);
    }
    void TearDown() override
    {
        // The page's container hangs under the harness's host, so the page is released while that
        // stage still exists.
        m_upPage.reset();
        m_upHarness.reset();
    }
    void Answer(const char* pszCategory, int nLevel, const std::string& strData)
    {
        // Wraps the data in the shape of a service reply and hands it to the table directly, with
        // no request sent. strData is pasted in as raw JSON, so it must be a complete value: level
        // 1 with "[[20, 50]]" becomes {"dataCategory": ..., "level": 1, "data": [[20, 50]]}.
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText((std::string(R"({"dataCategory": ")") + pszCategory + R"(", "level": )" +
                                            std::to_string(nLevel) + R"(, "data": )" + strData + "}")
                                               .c_str(),
                                           answer);
        m_env.m_table.Update(answer, "labgetdata");
    }
    // The page of the school's sub-section and level, of the class the directory makes there, from the bundle's
    // entry named as the section's configuration names it; shown in the host.
    SchoolPage* Make(int nSubSection, int nLevel)
    {
        // An empty prefix means the configuration names no page there, and Make gives up before it
        // replaces the current page.
        const std::string strPrefix = PagePrefix(nSubSection, nLevel);
        if (strPrefix.empty())
            return nullptr;
        using Class = CLobbyPlayerProfileGameLabView::ePageClass;
        // Levels count from 1 but the directory's pages count from 0, so level 4 asks for page 3.
        // The leading 1 is the section type that PagePrefix also searches for.
        switch (CLobbyPlayerProfileGameLabView::PageClassForLocation(1, nSubSection, nLevel - 1)) {
        case Class::SchoolSectionTexasLevel2Page:
            m_upPage = std::make_unique<CGameLabSchoolSectionTexasLevel2Page>();
            break;
        case Class::SchoolSectionTexasLevel4Page:
            m_upPage = std::make_unique<CGameLabSchoolSectionTexasLevel4Page>();
            break;
        // Locations without a class of their own in this switch use the base page.
        default:
            m_upPage = std::make_unique<SchoolPage>();
            break;
        }
        // The level goes in counted from 1 and the sub-section counted from 0, unlike the page
        // index passed to the directory above.
        m_upPage->SetCreationParams(CViewHarnessModule::DefinitionValue(
            R"({"level": )" + std::to_string(nLevel) + R"(, "sectionType": 1, "sectionSubType": )" +
            std::to_string(nSubSection) + R"(, "prefixPageBaseDefId": "lobbyGameLabPageBase",
                "prefixPageBookmarkDefId": "lobbyGameLabBookmark", "prefixPageDefId": ")" + strPrefix + "\"}"));
        // After a failure the fixture still holds the page that was not created, until the next
        // Make or TearDown replaces it.
        if (!m_upPage->Create(m_upHarness->Find("host"), &m_lobby))
            return nullptr;
        // The stage stays locked while its tree changes. Without this step the page would exist
        // but not be part of the host, and so would not appear in a presented frame.
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("host")->AddChild(*m_upPage->GetPageContainerDisplayObjectPtr(), true);
        m_upHarness->Stage()->Unlock();
        return m_upPage.get();
    }
    // The content definition the Game Lab's configuration names for the school page, or the empty text.
    std::string PagePrefix(int nSubSection, int nLevel)
    {
        namespace dbread = ktvpokerlib::dbread;
        CKtvVariant configuration;
        if (!m_lobby.GetParameter("lobbyGameLabConfiguration", configuration))
            return "";
        const CKtvVariant* pSections = dbread::Find(configuration, "sections");
        for (size_t n = 0; n < dbread::VectorSize(pSections); ++n) {
            const CKtvVariant* pSection = dbread::At(*pSections, n);
            // The section is found by its type, wherever it stands in the list, while sub-section
            // and page are taken by position: sub-section 1, level 3 reads subSections[1], then
            // pages[2].
            if (dbread::Int(dbread::Find(*pSection, "type")) != 1)
                continue;
            const CKtvVariant* pSubSections = dbread::Find(*pSection, "subSections");
            // A null at one step is carried through the following ones, so a missing branch ends
            // as the empty text instead of a null dereference.
            const CKtvVariant* pSubSection = pSubSections ? dbread::At(*pSubSections, static_cast<size_t>(nSubSection)) : nullptr;
            const CKtvVariant* pPages = pSubSection ? dbread::Find(*pSubSection, "pages") : nullptr;
            const CKtvVariant* pPage = pPages ? dbread::At(*pPages, static_cast<size_t>(nLevel - 1)) : nullptr;
            // The returned std::string is built before the temporary behind c_str() is destroyed,
            // so the characters are copied in time.
            return pPage ? dbread::String(dbread::Find(*pPage, "prefixPageDefId")).c_str() : "";
        }
        return "";
    }
    // "(none)" tells an unbound field apart from a field that is bound but empty.
    static std::string TextOf(libzarn::ITextField* pField) { return pField ? pField->GetText().c_str() : "(none)"; }

    // Members are destroyed in reverse order, so the Game Lab table and the bundle's definitions
    // outlive the harness and the page that use them.
    ktvclienttest::gamelab::CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CKtvObject m_lobby;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::unique_ptr<SchoolPage> m_upPage;
};

// Every role of a part, named for the failure's message.
std::array<std::pair<const char*, bool>, 14> Roles(const SchoolPage::SPartObjects& part)
{
    // The array size has to follow this list. A spare slot would hold a null name and false, and
    // be reported as an unbound role; an extra entry would not compile.
    return {{{"container", part.pContainer != nullptr}, {"units", part.pUnitsImage != nullptr},
             {"title", part.pTitle != nullptr}, {"locked", part.pLocked != nullptr},
             {"unlocked", part.pUnlocked != nullptr}, {"value", part.pValue != nullptr},
             {"bar minimum", part.pBarMin != nullptr}, {"bar maximum", part.pBarMax != nullptr},
             {"last month", part.pLastMonth != nullptr}, {"unlock hint", part.pUnlockInfo != nullptr},
             {"current marker", part.pCurrentMarker != nullptr}, {"last month marker", part.pLastMonthMarker != nullptr},
             {"suggestion box", part.pWidgetContainer != nullptr}, {"bar", part.pBar != nullptr}}};
}

TEST_F(GameLabSchoolShippedPagesTest, EveryPageIsMadeWithBothPartsAndTheirSuggestions)
{
    for (int nSubSection : {0, 1}) {
        for (int nLevel = 1; nLevel <= 4; ++nLevel) {
            SCOPED_TRACE("sub-section " + std::to_string(nSubSection) + " level " + std::to_string(nLevel));
            SchoolPage* pPage = Make(nSubSection, nLevel);
            // ASSERT ends the whole test at the first page that cannot be made, whereas the
            // EXPECTs below go on and report every unbound role of a page.
            ASSERT_NE(pPage, nullptr) << "the page is made from the bundle";
            ASSERT_NE(pPage->GetCurrentSet(), nullptr);
            for (const SchoolPage::eSide eSide : {SchoolPage::SIDE_LEFT, SchoolPage::SIDE_RIGHT}) {
                for (const auto& [pszRole, bBound] : Roles(pPage->GetCurrentSet()->parts[eSide]))
                    EXPECT_TRUE(bBound) << "side " << eSide << ": " << pszRole;
                EXPECT_NE(pPage->GetWidget(eSide), nullptr) << "side " << eSide << " has its suggestion";
                // No data has been answered in this test, so the titles and ranges have to be
                // there from creation alone.
                EXPECT_FALSE(pPage->GetPart(eSide).strTitleLangId.empty()) << "side " << eSide << " is named";
                EXPECT_GT(ktvpokerlib::dbread::VectorSize(&pPage->GetPart(eSide).ranges), 0u) << "side " << eSide;
            }
            if (auto* pLevel2 = dynamic_cast<CGameLabSchoolSectionTexasLevel2Page*>(pPage)) {
                // The getter returns the set by its base type. The cast down relies on the page's
                // class, just confirmed by dynamic_cast, keeping its own extended set.
                const auto* pSet = static_cast<const CGameLabSchoolSectionTexasLevel2Page::__STexasLevel2PageDisplayObjectsSet__*>(
                    pLevel2->GetCurrentSet());
                EXPECT_NE(pSet->pAliasesUsed, nullptr);
                EXPECT_NE(pSet->pActiveDaysWithAvatar, nullptr);
            }
            if (auto* pLevel4 = dynamic_cast<CGameLabSchoolSectionTexasLevel4Page*>(pPage)) {
                const auto* pSet = static_cast<const CGameLabSchoolSectionTexasLevel4Page::__STexasLevel4PageDisplayObjectsSet__*>(
                    pLevel4->GetCurrentSet());
                for (libzarn::ITextField* pValue : pSet->apMeterValues)
                    EXPECT_NE(pValue, nullptr) << "a meter value";
                for (auto* pArrow : pSet->apArrows)
                    EXPECT_NE(pArrow, nullptr) << "an arrow";
            }
            // Released before the next Make, so two pages never share the host.
            m_upPage.reset();
        }
    }
}

// Texas level 1's left ranges: 0-15 blue, 15-30 green, 30-100 orange; the value 20 lies in the green part.
TEST_F(GameLabSchoolShippedPagesTest, TheFirstPagesBarIsDrawnInTheColoursOfItsRanges)
{
    // The answer is in the table before the page is made. The first number of the first row, 20,
    // is the left part's current value, as the text check below confirms.
    Answer("schoolCashTexas", 1, "[[20, 50], [10, 40], [0, 0]]");
    SchoolPage* pPage = Make(0, 1);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    const SchoolPage::SPartObjects& left = pPage->GetCurrentSet()->parts[SchoolPage::SIDE_LEFT];
    ASSERT_NE(left.pBar, nullptr);
    EXPECT_EQ(TextOf(left.pValue), "20");
    EXPECT_EQ(TextOf(left.pBarMax), "100");

    libzarn::IStage* pStage = m_upHarness->Stage();
    // The first frame gets the page laid out; bounds read before it could be those of an unplaced
    // bar.
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    libzarn::TRect<int> bar;
    libzarn::TRect<int> marker;
    pStage->Lock();
    libzarn::IDisplayObject* pBarObject = left.pBar;
    // Both bounds are taken relative to the stage and under one lock, so they belong to the same
    // layout and can be compared with each other and with frame pixels.
    pBarObject->GetBounds(pStage, bar);
    left.pCurrentMarker->GetBounds(pStage, marker);
    const bool bMarkerShown = left.pCurrentMarker->GetVisible();
    pStage->Unlock();
    // A fresh frame after the layout that placed the marker.
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Above 100 pixels, the marker's tolerance of 2 pixels is less than 2 percent of the bar.
    ASSERT_GT(bar.right - bar.left, 100) << "the bar is laid out";
    const int y = (bar.top + bar.bottom) / 2;
    // Turns a share of the bar into a pixel column. The bar runs from 0 to 100, so a value's share
    // is value / 100: on a bar from 40 to 440, the value 25 lands at 40 + 0.25 * 400 = 140.
    const auto at = [&](double dShare) { return bar.left + static_cast<int>(dShare * (bar.right - bar.left)); };
    struct SProbe {
        double dShare;
        const char* pszWhat;
        bool (*fnIs)(const std::array<uint8_t, 3>&);
    };
    // The shares stand for the values 5, 25 and 70, one inside each range, clear of the limits 15
    // and 30 and of the marker at 20. The tests ask for a dominant channel, with c holding red,
    // green and blue in that order, so shading of the bar does not fail them as an exact colour
    // would.
    const SProbe probes[] = {
        {0.05, "blue below 15", [](const std::array<uint8_t, 3>& c) { return c[2] > 150 && c[2] > c[0] + 80; }},
        {0.25, "green from 15 to 30", [](const std::array<uint8_t, 3>& c) { return c[1] > 150 && c[1] > c[0] + 80; }},
        {0.70, "orange above 30", [](const std::array<uint8_t, 3>& c) { return c[0] > 180 && c[0] > c[2] + 80; }},
    };
    for (const SProbe& probe : probes) {
        const std::array<uint8_t, 3> rgb = frame->Rgb(at(probe.dShare), y);
        EXPECT_TRUE(probe.fnIs(rgb)) << probe.pszWhat << ": " << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
    // The current value's marker stands at a fifth of the bar.
    EXPECT_TRUE(bMarkerShown);
    // The marker's left edge is what stands for the value. On a bar 500 pixels wide the value 20
    // belongs at 100, and a marker placed for 21 would be at 105 and fail.
    EXPECT_NEAR(marker.left, at(0.20), 2) << "the marker at the value";
}

} // namespace
