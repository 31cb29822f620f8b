// The high-roller nights page: created only with its virtual item and landscape layout, its information text by
// language id or plain text for monetary and non-monetary jurisdictions, and the read-more layout's link id.

#include <gtest/gtest.h>

#include "client/tests/ui/promotions/pages/virtual/support/CVirtualPromoPagesFixture.h"
#include "client/ui/promotions/pages/virtual/CHighrollerNightsVirtualPromoViewPage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokertest {
namespace {

// Returns the definitions with the chosen layouts under the prefix plus "Landscape" or "Portrait".
// Both use the same tree and so the same object ids, and with neither flag set the result is an
// empty object.
std::string Definitions(bool bLandscape, bool bPortrait, const std::string& strPrefix = "defHighrollerNightsVirtualPromoViewPage")
{
    const std::string strTree = VirtualPageTree("hrPage", {"frame:ReadMoreLayout", "TextPromoInfo"});
    std::string str = "{";
    if (bLandscape)
        str += "\"" + strPrefix + "Landscape\": " + strTree;
    // The comma is needed only when the landscape entry stands before this one; portrait alone
    // must not start with it.
    if (bPortrait)
        str += std::string(bLandscape ? "," : "") + "\"" + strPrefix + "Portrait\": " + strTree;
    return str + "}";
}

class HighrollerNightsVirtualPromoViewPageTest : public CVirtualPromoPagesSuite {};

// Walks through the combinations of item kind and layouts. A missing portrait layout is accepted,
// while a missing landscape layout or an item that is not virtual makes creation fail. The last
// row shows that the item's own prefix replaces the default one.
TEST_F(HighrollerNightsVirtualPromoViewPageTest, CreationNeedsTheVirtualItemAndTheLandscapeLayout)
{
    struct SCase {
        const char* pszName;
        bool bVirtual;
        bool bLandscape;
        bool bPortrait;
        const char* pszCustom;
        bool bCreated;
    } const cases[] = {
        {"both layouts", true, true, true, "{}", true},
        {"no portrait on the desktop", true, true, false, "{}", true},
        {"no landscape", true, false, true, "{}", false},
        {"not a virtual item", false, true, true, "{}", false},
        {"prefix of the item", true, false, false, R"({"containerDefPrefix": "defOwn"})", true},
    };
    for (const SCase& test : cases) {
        m_item.bVirtual = test.bVirtual;
        m_item.custom = Json(test.pszCustom);
        // A second character of '}' means the custom text is "{}", so the default prefix with the
        // row's layout flags applies. For the prefix row those flags are ignored and a landscape
        // layout under "defOwn" is built instead.
        const std::string strDefinitions = test.pszCustom[1] == '}' ? Definitions(test.bLandscape, test.bPortrait)
                                                                    : Definitions(true, false, "defOwn");
        CHighrollerNightsVirtualPromoViewPage page;
        EXPECT_EQ(Make(page, strDefinitions), test.bCreated) << test.pszName;
        // Once only.
        EXPECT_FALSE(page.Create(&m_item, Find("pages"), &m_definitions)) << test.pszName;
    }
}

// Shows the order in which the text sources are tried. A language id goes before plain text, and
// within each kind a non-monetary player gets the non-monetary entry if there is one, otherwise
// the general entry. With no source configured the field keeps the text of its definition.
TEST_F(HighrollerNightsVirtualPromoViewPageTest, InformationTextByMonetaryFlag)
{
    struct SCase {
        const char* pszName;
        bool bMonetary;
        const char* pszCustom;
        const char* pszLangId;
        const char* pszText;
    } const cases[] = {
        {"non-monetary with only the id", false, R"({"langIdPromoInfoText": "hr.info"})", "hr.info", "from definition"},
        {"non-monetary id", false, R"({"langIdPromoInfoText": "hr.info", "langIdPromoInfoTextNonMonetary": "hr.free"})", "hr.free", "from definition"},
        {"monetary id", true, R"({"langIdPromoInfoText": "hr.info", "langIdPromoInfoTextNonMonetary": "hr.free"})", "hr.info", "from definition"},
        {"an id wins over text", true, R"({"langIdPromoInfoText": "hr.info", "promoInfoText": "Plain"})", "hr.info", "from definition"},
        {"plain text", true, R"({"promoInfoText": "Plain", "promoInfoTextNonMonetary": "Free"})", "", "Plain"},
        {"plain non-monetary text", false, R"({"promoInfoText": "Plain", "promoInfoTextNonMonetary": "Free"})", "", "Free"},
        {"non-monetary falls back to the text", false, R"({"promoInfoText": "Plain"})", "", "Plain"},
        {"nothing configured", true, "{}", "", "from definition"},
    };
    for (const SCase& test : cases) {
        Fresh();
        m_item.bMonetary = test.bMonetary;
        m_item.custom = Json(test.pszCustom);
        CHighrollerNightsVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, Definitions(true, false))) << test.pszName;
        ASSERT_TRUE(page.Show(true)) << test.pszName;
        EXPECT_EQ(LangIdOf("hrPageTextPromoInfo"), test.pszLangId) << test.pszName;
        // The text is compared only in rows without a language id; where an id is expected, the
        // row's text column is not checked.
        if (!*test.pszLangId) {
            EXPECT_EQ(TextOf("hrPageTextPromoInfo"), test.pszText) << test.pszName;
        }
        EXPECT_TRUE(Visible("hrPage")) << test.pszName;
        // Show reports whether the state changed: showing a page already shown gives false, and
        // hiding it afterwards gives true.
        EXPECT_FALSE(page.Show(true));
        EXPECT_TRUE(page.Show(false));
        EXPECT_FALSE(Visible("hrPage")) << test.pszName;
    }
}

// Runs once with a link and once with an empty one. The empty link must leave no "linkId" key at
// all, not a key with an empty value.
TEST_F(HighrollerNightsVirtualPromoViewPageTest, ReadMoreLayoutCarriesTheLinkIdOnlyWhenTheItemHasOne)
{
    for (const char* pszLink : {"hrTerms", ""}) {
        Fresh();
        m_item.strLink = pszLink;
        CHighrollerNightsVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, Definitions(true, false)));
        ASSERT_TRUE(page.Show(true));
        const auto spLayout = Find("hrPageReadMoreLayout");
        ASSERT_TRUE(spLayout);
        const CKtvVariant& tag = spLayout->GetTag();
        // The layout's tag need not be a map when there is no link, so its type is checked before
        // the key is looked up; a tag of another kind counts as having no link.
        const CKtvVariant* pLink = ktvpokerlib::dbread::IsMap(&tag) ? ktvpokerlib::dbread::Find(tag, "linkId") : nullptr;
        if (*pszLink) {
            ASSERT_TRUE(pLink);
            EXPECT_EQ(std::string(pLink->AsString().c_str()), pszLink);
        } else {
            EXPECT_FALSE(pLink);
        }
    }
}

// Asks the page what its window wants to know, without ever showing it: banner, header button,
// number of view pages and the answer to a message.
TEST_F(HighrollerNightsVirtualPromoViewPageTest, TheWindowsQuestions)
{
    m_item.custom = Json(R"({"cpViewBannerTextures": {"landscape": "hrBanner"}})");
    CHighrollerNightsVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, Definitions(true, false)));
    CKtvVariant banner;
    EXPECT_TRUE(page.GetPageBannerDefinition(banner));
    EXPECT_EQ(std::string(banner.GetFromMap("landscape")->AsString().c_str()), "hrBanner");
    EXPECT_EQ(page.GetCustomButtonMessageId(), 0);
    EXPECT_EQ(page.GetViewPagesCount(), 1);
    // The page returns -1 for a language change while it is not shown.
    EXPECT_EQ(page.OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant()), -1);
    // The item is changed after creation and the page's answer changes with it. The banner is thus
    // read from the item at the time of the call, so the item must outlive the page.
    m_item.custom = Json("{}");
    EXPECT_FALSE(page.GetPageBannerDefinition(banner));
}

} // namespace
} // namespace ktvpokertest
