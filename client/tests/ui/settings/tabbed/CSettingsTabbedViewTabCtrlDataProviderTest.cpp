// The settings tab strip's provider: tab objects coloured by the configuration or the defaults, the icon of each
// page, the portrait pattern copied from the landscape one, weakly held observers, and orientation changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewTabCtrlDataProvider.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/IImage.h"

using Provider = CSettingsTabbedViewTabCtrlDataProvider;

namespace {

class CCountingObserver : public libzarn::IDataObserver {
public:
    // The tests read this counter after each step, so a second call for the same change would show
    // as a count one too high.
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    int nChanged = 0;
};

class SettingsTabCtrlDataProviderTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    // A popup with two pages, its provider configured by the text (the definitions' tab items exist).
    void MakeProvider(const std::string& strConfiguration)
    {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void and leaves its result in m_upProvider.
        ASSERT_TRUE(MakePopup(ktvclienttest::PopupDefinitions(ktvclienttest::PageEntry(1) + "," +
                                                              ktvclienttest::PageEntry(8))));
        ASSERT_TRUE(Open());
        // The provider gets the popup as a raw pointer, so the popup is made and opened first and
        // has to stay alive while the provider is used.
        m_upProvider = std::make_unique<Provider>(m_spPopup.get());
        // The configuration is a local that ends with this function, while the tests go on using
        // the provider, so Create has to take what it needs during the call.
        const CKtvVariant configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(strConfiguration);
        ASSERT_TRUE(m_upProvider->Create(&configuration, &m_definitions));
    }
    libzarn::SColor ChildColor(const std::shared_ptr<libzarn::IDisplayObject>& spItem, const char* pszPath)
    {
        // The path must lead to an existing child, because the result is dereferenced at once.
        return libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), pszPath)->GetColor();
    }
    // As a member of the derived class it is destroyed before the base fixture's members, the
    // popup among them.
    std::unique_ptr<Provider> m_upProvider;
};

TEST_F(SettingsTabCtrlDataProviderTest, TabsTakeTheConfiguredColoursOrTheDefaults)
{
    // Both arrays are indexed by the selected flag: false reads element 0, the normal colour, and
    // true reads element 1.
    struct SCase {
        const char* pszName;
        std::string strColours;
        uint32_t arrBackground[2];
        uint32_t arrIcon[2];
    } cases[] = {
        {"defaults", "", {0x80222222, 0xFF333333}, {0x80FFFFFF, 0xFFFFFFFF}},
        {"configured",
         R"(, "colorItemBackgroundNormal": 16, "colorItemBackgroundSelected": 32, "colorItemIconNormal": 48,
            "colorItemIconSelected": 64)",
         {16, 32}, {48, 64}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case gets a fresh fixture. The pair keeps the calls balanced, because gtest has
        // already run one SetUp and runs one TearDown at the end.
        TearDown();
        SetUp();
        // The colours are spliced in after the patterns and bring their own leading comma, so the
        // empty text of the defaults case still gives valid JSON.
        MakeProvider(R"({"prefixDef": "stpTab", "childrenPatterns": [{}, {"itemBackground": "0", "itemIcon": "1"}])" +
                     c.strColours + "}");
        ASSERT_EQ(m_upProvider->GetCount(), 2);
        for (bool bSelected : {false, true}) {
            const auto spItem = m_upProvider->GetItemDisplayObject(1, bSelected, nullptr);
            ASSERT_NE(spItem, nullptr);
            EXPECT_EQ(ChildColor(spItem, "0"), libzarn::SColor(c.arrBackground[bSelected]));
            EXPECT_EQ(ChildColor(spItem, "1"), libzarn::SColor(c.arrIcon[bSelected]));
            auto* pImage = static_cast<libzarn::IImage*>(
                libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "1")
                    ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
            ASSERT_NE(pImage, nullptr);
        }
        // With two tabs the valid indices are 0 and 1, so 2 is the first one past the end; both it
        // and -1 give null.
        EXPECT_EQ(m_upProvider->GetItemDisplayObject(2, false, nullptr), nullptr);
        EXPECT_EQ(m_upProvider->GetItemDisplayObject(-1, false, nullptr), nullptr);
        // A reused object comes back, repainted.
        const auto spItem = m_upProvider->GetItemDisplayObject(0, false, nullptr);
        // The object painted as unselected is handed back in with the selected flag: the same
        // pointer returns, and in the configured case its background goes from 16 to 32.
        EXPECT_EQ(m_upProvider->GetItemDisplayObject(0, true, spItem), spItem);
        EXPECT_EQ(ChildColor(spItem, "0"), libzarn::SColor(c.arrBackground[1]));
    }
}

TEST_F(SettingsTabCtrlDataProviderTest, AnEmptyPatternIsACopyOfTheOther)
{
    // The two rotations differ, so a mix-up of the next and previous items would show.
    MakeProvider(R"({"prefixDef": "stpTab", "childrenPatterns": [{}, {"itemBackground": "0", "itemIcon": "1",
                     "navigationItemImage": "0", "prevPageNavigationItemRotation": 180.0,
                     "nextPageNavigationItemRotation": 90.0}]})");
    const Provider::__STabItemRenderData__& portrait = m_upProvider->GetRenderData(false);
    EXPECT_EQ(portrait.itemBackground, "0");
    EXPECT_EQ(portrait.itemIcon, "1");
    EXPECT_EQ(portrait.prevPageNavigationItemRotation, 180.0f);
    const auto spNext = m_upProvider->GetNavigationItemDisplayObject(true);
    const auto spPrevious = m_upProvider->GetNavigationItemDisplayObject(false);
    ASSERT_NE(spNext, nullptr);
    ASSERT_NE(spPrevious, nullptr);
    EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spNext.get(), "0")->GetRotation(), 90.0f);
    EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spPrevious.get(), "0")->GetRotation(), 180.0f);
}

TEST_F(SettingsTabCtrlDataProviderTest, ObserversAreHeldWeaklyAndToldOfOrientationChanges)
{
    MakeProvider(R"({"prefixDef": "stpTab", "childrenPatterns": [{"itemBackground": "0"}, {}]})");
    auto spFirst = std::make_shared<CCountingObserver>();
    auto spSecond = std::make_shared<CCountingObserver>();
    m_upProvider->RegisterDataSetObserver(spFirst);
    m_upProvider->RegisterDataSetObserver(spFirst);
    m_upProvider->RegisterDataSetObserver(spSecond);
    // The second registration of spFirst must not add a second call, and a null observer must do
    // no harm: one refresh gives each observer exactly one call.
    m_upProvider->RegisterDataSetObserver(nullptr);
    m_upProvider->RefreshProviderData();
    EXPECT_EQ(spFirst->nChanged, 1);
    EXPECT_EQ(spSecond->nChanged, 1);
    const std::weak_ptr<CCountingObserver> wpSecond = spSecond;
    // This drops the last strong reference. Had the provider kept a shared pointer, the weak one
    // would not expire.
    spSecond.reset();
    EXPECT_TRUE(wpSecond.expired());
    // Value 2 reports no change and tells nobody. Value 1 then reports one and takes the first
    // observer from 1 to 2, with the second observer already gone.
    EXPECT_FALSE(m_upProvider->NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation(2)));
    EXPECT_EQ(spFirst->nChanged, 1);
    EXPECT_TRUE(m_upProvider->NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation(1)));
    EXPECT_EQ(spFirst->nChanged, 2);
    // spFirst is still alive here, so the count staying at 2 comes from the removal and not from
    // an expired observer.
    m_upProvider->UnregisterDataSetObserver(spFirst);
    m_upProvider->RefreshProviderData();
    EXPECT_EQ(spFirst->nChanged, 2);
    // In portrait the copied pattern paints the portrait item.
    const auto spItem = m_upProvider->GetItemDisplayObject(0, true, nullptr);
    ASSERT_NE(spItem, nullptr);
    // The configuration names no colours, so the copied pattern paints with the default.
    EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "0")->GetColor(),
              libzarn::SColor(Provider::DEFAULT_BACKGROUND_SELECTED));
}

} // namespace
