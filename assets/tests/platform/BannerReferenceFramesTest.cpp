// The lobby's promotion banners drawn headless from the bundle's definition through the real carousel: the
// logged-in lobby with the client's static banner, two back-office banners (their images already in the assets
// manager, as after their download) with the carousel's dots, and the multiplier launch-promotion banner counting
// down to its next round over a fake promotion item, each compared with its committed frame within 2 per channel.
// KTV_UPDATE_REFERENCE_FRAMES=1 writes the frames over the committed images instead of comparing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/tests/lobby/promo/support/CPromoBannersServiceStub.h"
#include "client/tests/lobby/promo/support/CSingleStaticBannerService.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
using libzarn::IDisplayObject;
using libzarn::IStage;

using ktvbundletest::definitions::LOBBY;
const char* const CAROUSEL = "lobbyPromoBannersCarouselContainer";

// The top bar, content area and bottom bar of the logged-in lobby, as the lobby leaves them after the login.
void ShowLoggedInLobbyBars(IStage& stage)
{
    // Both lookups are checked before any text is written. An ASSERT in a helper like this returns
    // from the helper alone, so the calling lambda carries on after a failure here.
    IDisplayObject* pVersion = stage.GetDisplayObject(std::string("lobbyTopBarVersionText"));
    IDisplayObject* pClock = stage.GetDisplayObject(std::string("genericClockControl"));
    ASSERT_TRUE(pVersion && pClock);
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    // Without a localizer the text is empty, the placeholder search below finds nothing and the
    // version field is set to an empty string.
    std::string strVersion = pLocalizer ? pLocalizer->GetText("lobby.navigationMenu.version", true).c_str() : "";
    // "{0}" is three characters long, hence the 3: a text such as "v {0}" would become "v 1.0.0
    // (1)". A text without the placeholder stays as it is. The fixed number keeps the frame the
    // same from build to build.
    if (const size_t nAt = strVersion.find("{0}"); nAt != std::string::npos)
        strVersion.replace(nAt, 3, "1.0.0 (1)");
    // Both pairs need the same type for the braced list to compile, which is why the clock's
    // literal is wrapped in std::string. The constant 18:45 keeps the real time out of the frame.
    for (auto [pObject, strText] : {std::pair{pVersion, strVersion}, std::pair{pClock, std::string("18:45")}}) {
        // The interface id and the type in the cast must name the same interface, because
        // static_cast checks nothing at run time; an object without a text field is caught by the
        // null check.
        auto* pText = static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        ASSERT_NE(pText, nullptr);
        pText->SetText(strText.c_str());
    }
    for (const char* pszId : {"lobbyMainSDIContainer", "lobbyBottomBarButtonsContainer"})
        stage.GetDisplayObject(std::string(pszId))->SetVisible(true);
    stage.GetDisplayObject(std::string("lobbyMainMenuButton"))->SetEnabled(true);
}

// The carousel made over the bundle's container and shown, as the lobby does once logged in.
std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> ShowCarousel(IStage& stage, CKtvObject& definitions)
{
    // The caller owns the definitions and the returned carousel. The tests keep both in statics,
    // so they still exist when the frame is drawn, after the preparation lambda has returned.
    definitions.Deserialize(LOBBY);
    auto upCarousel = std::make_unique<CKtvPokerLobbyPromoBannersCarousel>();
    // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
    // value. A failed Create is therefore recorded, Show is still called, and the caller gets a
    // non-null carousel either way.
    EXPECT_TRUE(upCarousel->Create(stage.GetDisplayObjectPtr(std::string(CAROUSEL)), &definitions));
    EXPECT_TRUE(upCarousel->Show(true));
    return upCarousel;
}

// A back-office picture: a horizontal gradient between two colours with a lighter band, as a texture of its own.
void AddPicture(const char* pszTextureId, uint32_t nLeft, uint32_t nRight)
{
    constexpr int W = 240, H = 40;
    // Four bytes a pixel and no padding between rows: 240 * 40 * 4 = 38400 bytes, with pixel (x,
    // y) starting at byte (y * 240 + x) * 4.
    std::vector<unsigned char> pixels(static_cast<size_t>(W) * H * 4);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * W + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // The shift is 16, 8 and 0 for c = 0, 1 and 2, so 0x2A6FB0 splits into red 42,
                // green 111 and blue 176.
                const int a = static_cast<int>((nLeft >> (16 - 8 * c)) & 0xFF);
                const int b = static_cast<int>((nRight >> (16 - 8 * c)) & 0xFF);
                // Multiplying before dividing matters, since x / 239 alone is 0 in integers until
                // the last column. For red from 42 to 18, x = 0 gives 42, x = 120 gives 42 - 12 =
                // 30 and x = 239 gives exactly 18. The band adds 40 in rows 27 to 31.
                const int v = a + (b - a) * x / (W - 1) + (y > 26 && y < 32 ? 40 : 0);
                // The cap stops a bright channel from wrapping round in the byte. The present
                // colours stay below it, the highest being 200 + 40 = 240. No lower limit is
                // needed, as the blend stays between two values that are not negative.
                p[c] = static_cast<unsigned char>(v > 255 ? 255 : v); // red, green, blue, then alpha
            }
            p[3] = 0xFF;
        }
    }
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
        pszTextureId, pDriver->AddTexture(pixels.data(), W, H, libzarn::ECF_A8R8G8B8, false, false, false, false),
        "bobanners");
}

// Two back-office banners as the server lists them.
class CBackOfficeBanners : public ktvclienttest::promo::CPromoBannersServiceStub {
public:
    // The filter arguments are ignored, so whatever is asked for, the answer is the same two
    // records in the same order.
    bool GetBannersList(const TKtvString<char>&, bool, std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut) override
    {
        // A list handed in twice would otherwise grow to four records, and the test expects
        // exactly two pages.
        vecOut.clear();
        // The columns are the record's id, image URL, subject and first text line, read by index
        // in the loop below.
        const char* const rows[][4] = {
            {"spring", "https://127.0.0.1/banners/spring.png", "Spring freeroll", "Every Sunday at 18:00"},
            {"summer", "https://127.0.0.1/banners/summer.png", "Summer series", "Ten tournaments in June"},
        };
        for (const auto& row : rows) {
            ktvpokerlib::SKtvPokerPromoBannerRecord record;
            record.strId = row[0];
            record.nProviderType = ktvpokerlib::PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED;
            // The variant is made an empty map first, so that the AddToMap calls have a map to
            // fill.
            record.varData = CKtvVariant(CKtvVariant::VariantMap());
            record.varData.AddToMap("imgurl_landscape", row[1]);
            record.varData.AddToMap("subject", row[2]);
            record.varData.AddToMap("textline1", row[3]);
            record.varData.AddToMap("tctext", "Terms apply");
            vecOut.push_back(record);
        }
        return true;
    }
};

TEST(BannerReferenceFrames, LobbyWithTheStaticBanner)
{
    // Static locals can be used in a lambda without being captured. The service query must have no
    // captures of its own to rely on once the preparation has returned, and these objects outlive
    // it.
    static ktvclienttest::promo::CSingleStaticBannerService s_banners;
    static CKtvObject s_definitions;
    static std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> s_upCarousel;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        ShowLoggedInLobbyBars(stage);
        ASSERT_TRUE(s_banners.StartService());
        // Registered before ShowCarousel, so that a query made while the carousel is being created
        // already finds the banners. Any other interface id gets false and leaves ppService
        // untouched.
        CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
            // Ids are compared by content, not by address. The cast to the interface below must
            // come before the conversion to void*, because a base class's address can differ from
            // the object's and void* keeps no type to correct it by.
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerPromoBannersService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&s_banners);
            return true;
        });
        s_upCarousel = ShowCarousel(stage, s_definitions);
        // A single banner in the service has to give a single page; a wrong count ends the
        // preparation here.
        ASSERT_EQ(s_upCarousel->GetPages().size(), 1u);
    };
    Check("lobby-static-banner", screen);
    // The static pointer would otherwise keep the carousel until the process exits; this destroys
    // it as soon as the frame has been checked.
    s_upCarousel.reset();
}

TEST(BannerReferenceFrames, TwoBackOfficeBannersWithTheirDots)
{
    static CBackOfficeBanners s_banners;
    static CKtvObject s_definitions;
    static std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> s_upCarousel;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        ShowLoggedInLobbyBars(stage);
        // These ids end in the file names of the image URLs in the banner rows, spring.png and
        // summer.png. The textures are added before the carousel is made, so its pages find them
        // in place. A renamed row needs its id changed here too.
        AddPicture("bobanner-spring.png", 0x2A6FB0, 0x123A66);
        AddPicture("bobanner-summer.png", 0xC8702A, 0x7A3512);
        CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerPromoBannersService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&s_banners);
            return true;
        });
        s_upCarousel = ShowCarousel(stage, s_definitions);
        ASSERT_EQ(s_upCarousel->GetPages().size(), 2u);
    };
    Check("lobby-bo-banners", screen);
    s_upCarousel.reset();
}

// One banner of the given kind, as a promotions service lists it.
class COneBanner : public ktvclienttest::promo::CPromoBannersServiceStub {
public:
    explicit COneBanner(int nType) : m_nType(nType) {}
    bool GetBannersList(const TKtvString<char>&, bool, std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut) override
    {
        ktvpokerlib::SKtvPokerPromoBannerRecord record;
        record.strId = "multiplier";
        record.nProviderType = m_nType;
        // Assigning a new list replaces whatever the caller's vector held, so repeated calls still
        // give one record. Its varData is left as constructed, unlike that of the back-office
        // banners.
        vecOut = {record};
        return true;
    }

private:
    int m_nType;
};

// A missing object or one without a text field gives a marker rather than an empty string, so a
// failed comparison shows which of the two happened.
std::string TextOf(IStage& stage, const std::string& strId)
{
    IDisplayObject* pObject = stage.GetDisplayObject(strId);
    auto* pText = pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : "<no text field>";
}

// An id that the stage does not hold gives false, just as a hidden object does; true means that
// the object is both there and visible.
bool Visible(IStage& stage, const std::string& strId)
{
    IDisplayObject* pObject = stage.GetDisplayObject(strId);
    return pObject && pObject->GetVisible();
}

// The cells' characters, '.' for an empty cell and '?' for a missing one.
std::string Digits(IStage& stage, const std::string& strPrefix, int nCount)
{
    std::string strDigits;
    // The cells are numbered from 0, so a count of 2 reads the prefix followed by 0 and then 1.
    for (int n = 0; n < nCount; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(stage.GetDisplayObject(strPrefix + std::to_string(n)));
        // The dynamic_cast also gives null for an object of another class, so '?' appears too when
        // the cell was not built as a CDigitalDigitCell. That makes the result depend on the
        // "digitaldigit" factory set by the test.
        strDigits += !pCell ? '?' : pCell->GetDigit() ? pCell->GetDigit() : '.';
    }
    return strDigits;
}

// The multiplier banner alone in the carousel, its promotion active and its next round 125 seconds away: the
// countdown shows 03 in its cells with the minutes' unit, the running game's figures hidden.
TEST(BannerReferenceFrames, MultiplierBannerCountingDownToTheNextRound)
{
    static COneBanner s_banners(ktvpokerlib::PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO);
    static ktvpokertest::CFakeZentrixPromoItem s_item;
    static ktvpokertest::CFakeMultiplierPromotionsHelper s_helper;
    static CKtvObject s_definitions;
    static std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> s_upCarousel;
    constexpr int64_t NOW = 1798459200; // 2026-12-28 12:00 UTC
    // The digit cell's type, made as the client makes it.
    CTalvekLibraryFactory::SetDisplayObjectFactory("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        ShowLoggedInLobbyBars(stage);
        // The clock is fixed before the carousel is made, so that the countdown is worked out from
        // NOW and not from the real time.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        // 125 s is two minutes and five seconds, and the started minute counts as a whole one,
        // hence the 3 expected below.
        s_item.nNextRound = NOW + 125;
        s_helper.pZentrix = &s_item;
        // Two services are answered here: the banner list that puts the page in the carousel, and
        // the helper that leads to the fake promotion item.
        CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
            if (std::string(pszIID) == ktvpokerlib::IKtvPokerPromoBannersService::IID) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&s_banners);
                return true;
            }
            if (std::string(pszIID) == ktvpokerlib::IPromotionsHelperService::IID) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&s_helper);
                return true;
            }
            return false;
        });
        s_upCarousel = ShowCarousel(stage, s_definitions);
        ASSERT_EQ(s_upCarousel->GetPages().size(), 1u);
        const std::string strPage = "lobbyBannerZentrixPromoPage";
        // Fatal, unlike the checks after it, which look at parts of this page and would say little
        // without it.
        ASSERT_TRUE(Visible(stage, strPage)) << "the page is shown";
        EXPECT_TRUE(Visible(stage, strPage + "Panel")) << "an active promotion's panel";
        EXPECT_TRUE(Visible(stage, strPage + "CountdownContainer"));
        EXPECT_FALSE(Visible(stage, strPage + "ActiveJPGameContainer"));
        EXPECT_FALSE(Visible(stage, strPage + "TimeBasedContainer"));
        EXPECT_FALSE(Visible(stage, strPage + "NonMonetaryContainer"));
        EXPECT_EQ(Digits(stage, strPage + "CountdownDigit", 2), "03") << "125 s is the third minute";
        libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
        ASSERT_NE(pLocalizer, nullptr);
        EXPECT_EQ(TextOf(stage, strPage + "TextTimeUnits"), std::string(pLocalizer->GetText("units.minutes", true).c_str()));
        // The literal is checked as well as the localizer's answer, because a missing translation
        // could give the same wrong text on both sides of the comparison above.
        EXPECT_EQ(TextOf(stage, strPage + "TextTimeUnits"), "min");
    };
    Check("lobby-multiplier-banner-countdown", screen);
    s_upCarousel.reset();
    // The fixed time is process-wide, so it is undone for the tests that follow, and only after
    // the frame has been drawn and the carousel destroyed.
    ktvpokerlib::CDateTimeUtil::Reset();
}

} // namespace
