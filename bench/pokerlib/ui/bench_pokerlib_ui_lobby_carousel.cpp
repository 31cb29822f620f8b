// The banner carousel's page switch asking for a page it showed before: the carousel's adapter hands a recycled
// static-banner page instance its banner and shows it, the page's image already in the assets manager, against a
// bare adapter showing one prebuilt page (goal at most 1.5x). Each turn fetches the next of three pages and detaches
// the previous one, as the page switch does when the carousel advances. The first fetch must show the present
// texture at once (no load), and the last page still shows it. On the headless framework's root window, in a view
// harness stage.
// The bare adapter does what any showing of a banner must: it hands the page its banner's data (the page reads its
// texts and links from it), asks the assets manager for the image's texture (a texture may have left it since the
// page last showed, and then must be loaded) and asks the application for the theme (a hidden page follows no
// theme notice, so its showing looks for the theme's replacement image). Without those it would measure a page
// switch that could show a stale banner. What the carousel adds on top is finding the recycled instance, its page
// data and the stage lock the page takes again for its own showing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

namespace {

using ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
using ktvpokertest::CViewHarnessModule;

constexpr const char* FETCH_NAME = "pokerlib_lobby_carousel_page_fetch";
constexpr const char* GROUP = "bench_carousel";

constexpr const char* TREE = R"({"type": "framelayout", "id": "owner", "width": 960, "height": 160, "children": [
    {"type": "framelayout", "id": "carousel", "width": 960, "height": 160,
     "tag": {"pagesSetupDataSectionId": "setup"}, "children": [
        {"type": "pageswitch", "id": "carouselPageSwitch", "width": 960, "height": 160}]}]})";

constexpr const char* BARE_PAGE = R"({"type": "framelayout", "id": "bare", "width": 960, "height": 160,
    "visible": false, "children": [{"type": "image", "id": "bareImageBackground", "width": 960, "height": 160}]})";

constexpr const char* DEFINITIONS = R"({"setup": {"supportedBanners": [{"bannerType": 1, "pageCreationData": {
        "pageContainerDefPrefix": "page", "configuration": {"backgroundTexture": [{"id": "benchBanner"}]}}}]},
    "pageLandscape": {"type": "framelayout", "id": "page", "width": 960, "height": 160, "children": [
        {"type": "image", "id": "pageImageBackground", "width": 960, "height": 160}]}})";

// The page switch's other side at its barest: one prebuilt page, handed its banner's data, its image's texture
// checked against the assets manager and the theme asked for, shown when asked for.
class CBareAdapter : public libzarn::IPageSwitchAdapter {
public:
    CBareAdapter(std::shared_ptr<libzarn::IDisplayObject> spPage, libzarn::IImage* pImage,
                 std::vector<CKtvVariant> vecBanners)
        : m_spPage(std::move(spPage)), m_pImage(pImage), m_vecBanners(std::move(vecBanners))
    {
    }
    int GetPagesCount() override { return static_cast<int>(m_vecBanners.size()); }
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override
    {
        m_varShown = m_vecBanners[static_cast<size_t>(nIndex)];
        void* pTheme = nullptr;
        CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvAppGlobalThemeService::IID, &pTheme);
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        if (std::shared_ptr<libzarn::ITexture> spTexture = pAssets->GetTexture(TEXTURE);
            spTexture && m_pImage->GetTexture() != spTexture)
            m_pImage->SetTexture(TEXTURE);
        m_spPage->SetVisible(true);
        return m_spPage;
    }
    void DetachPage(int, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override
    {
        if (spPage)
            spPage->SetVisible(false);
    }

private:
    static constexpr const char* TEXTURE = "benchBanner";
    std::shared_ptr<libzarn::IDisplayObject> m_spPage;
    libzarn::IImage* m_pImage;
    std::vector<CKtvVariant> m_vecBanners;
    CKtvVariant m_varShown;
};

// The texture of the page's background image.
std::string TextureOf(CViewHarnessModule& harness, const std::shared_ptr<libzarn::IDisplayObject>& spPage)
{
    std::string strName = "<no page>";
    if (!spPage)
        return strName;
    harness.Stage()->Lock();
    if (std::shared_ptr<libzarn::IDisplayObject> spImage =
            harness.Stage()->GetDisplayObjectPtr("pageImageBackground", spPage.get())) {
        strName.clear();
        static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strName);
    }
    harness.Stage()->Unlock();
    return strName;
}

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

void PageFetch(benchmark::State& state)
{
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(DEFINITIONS);
    std::shared_ptr<libzarn::IDisplayObject> spBarePage = harness.IsUp() ? harness.Build(BARE_PAGE) : nullptr;
    if (!spBarePage || !harness.Build(TREE)) {
        state.SkipWithError("no harness");
        return;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    std::vector<unsigned char> pixels(16 * 16 * 4, 0x80);
    pBoss->GetSharedAssetsManager()->AddTexture(
        "benchBanner",
        pBoss->GetSharedVideoDriver()->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false),
        GROUP);
    ktvpokertest::CFakeBannersService banners;
    banners.Script({{1, "first"}, {1, "second"}, {1, "third"}});
    CKtvPokerLibApplicationFactory::SetServiceQuery([&banners](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerPromoBannersService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&banners);
        return true;
    });
    auto upCarousel = std::make_unique<CKtvPokerLobbyPromoBannersCarousel>();
    if (!upCarousel->Create(harness.Find("carousel"), &definitions) || !upCarousel->Show(true) ||
        upCarousel->GetPages().size() != 3) {
        state.SkipWithError("no carousel");
        return;
    }
    std::shared_ptr<CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter> spAdapter = upCarousel->GetAdapter();
    libzarn::IStage* pStage = harness.Stage();
    std::vector<CKtvVariant> vecBareBanners;
    for (const ktvpokerlib::SKtvPokerPromoBannerRecord& record : banners.vecRecords) {
        CKtvVariant varBanner = record.varData;
        CKtvVariant parentData;
        parentData.AddToMap("gameTypeCategory", "");
        varBanner.AddToMap(CKtvPokerLobbyPromoBannersCarousel::PARENT_DATA_KEY, parentData);
        vecBareBanners.push_back(varBanner);
    }
    std::shared_ptr<libzarn::IDisplayObject> spBareImage = pStage->GetDisplayObjectPtr("bareImageBackground", spBarePage.get());
    if (!spBareImage) {
        state.SkipWithError("no bare image");
        return;
    }
    CBareAdapter bare(spBarePage,
                      static_cast<libzarn::IImage*>(spBareImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)),
                      std::move(vecBareBanners));
    int nSubject = 0;
    int nBare = 0;
    std::shared_ptr<libzarn::IDisplayObject> spShown;
    pStage->Lock();
    spShown = spAdapter->GetPageContainerInstance(0);
    pStage->Unlock();
    if (TextureOf(harness, spShown) != "benchBanner") {
        state.SkipWithError(("the page shows no banner image: " + TextureOf(harness, spShown)).c_str());
        return;
    }
    auto fnTurn = [pStage](libzarn::IPageSwitchAdapter& adapter, int& nIndex, std::shared_ptr<libzarn::IDisplayObject>& spPage) {
        pStage->Lock();
        const int nNext = (nIndex + 1) % 3;
        std::shared_ptr<libzarn::IDisplayObject> spNext = adapter.GetPageContainerInstance(nNext);
        adapter.DetachPage(nIndex, spPage);
        spPage = std::move(spNext);
        nIndex = nNext;
        pStage->Unlock();
    };
    std::shared_ptr<libzarn::IDisplayObject> spBareShown = spBarePage;
    ktvbench::RunPaired(
        state, [&] { fnTurn(*spAdapter, nSubject, spShown); }, [&] { fnTurn(bare, nBare, spBareShown); });
    if (TextureOf(harness, spShown) != "benchBanner")
        state.SkipWithError("a recycled page lost its banner image");
    upCarousel.reset();
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->GetSharedAssetsManager()->RemoveGroupResources(GROUP, false);
}

} // namespace

BENCHMARK(PageFetch)->Name(FETCH_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{FETCH_NAME, 1.5}});
}
