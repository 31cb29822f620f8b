#pragma once
// The bonus shop view on a harness stage over the real client database fed with server answers: inline
// definitions (a section with categories, a layout with every object the view finds, the filter list's rows and the
// selector popup), a recording page for every page class, and short descriptions of the tree and its visible rows.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvclienttest {

// What the view asked of a page, in order, as short texts ("2 bundles 3 g2", "2 show", ...).
class CRecordingBundlesPage : public IBonusShopBundlesCategoryView {
public:
    CRecordingBundlesPage(int32_t nClass, std::shared_ptr<std::vector<std::string>> spLog, bool bCreates)
        : m_nClass(nClass), m_spLog(std::move(spLog)), m_bCreates(bCreates)
    {
    }
    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        if (nMessageId == nLogged)
            Log("message " + std::to_string(nMessageId));
        return nMessageId == nConsumed ? 0 : -1;
    }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        Log("create " + std::string(spContainer && spContainer->GetID() ? spContainer->GetID() : "") + " " +
            strCreationKey);
        return m_bCreates;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        Log(bShow ? "show" : "hide");
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return nullptr; }
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    // The creation data's "key" names the page's configuration in the log.
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant&) override {}
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    void ShowBundles(const Bundles* pBundles, uint64_t uGeneration) override;

    int nConsumed = -1;
    int nLogged = -1;
    std::string strCreationKey;
    // The names of the last list handed, read while it is still valid.
    std::string strLastNames;

private:
    void Log(const std::string& str) { m_spLog->push_back(std::to_string(m_nClass) + " " + str); }

    int32_t m_nClass;
    std::shared_ptr<std::vector<std::string>> m_spLog;
    bool m_bCreates;
    bool m_bVisible = false;
};

class CBonusShopViewSuite : public CTalvekDBSuite {
protected:
    using View = CTalvekLobbySDIBonusShopView;

    void SetUp() override;
    void TearDown() override;

    // The default section and layout with the categories given (a JSON list) and more keys of the section.
    static std::string Definitions(const std::string& strCategories, const std::string& strSectionExtra = "");
    // A bundle of the server's "bundles": id, name, item type, tags (JSON list), stake levels (JSON values or
    // empty for none), value, and the item's filters' game and variant (empty: none).
    static std::string Bundle(int nId, const std::string& strType, const std::string& strTags = "[]",
                              const std::string& strMinStake = "", const std::string& strMaxStake = "",
                              int64_t llValue = 0, const std::string& strGame = "", const std::string& strVariant = "");
    // A cash game: id, game, variant, minimum and maximum buy-in, closed.
    static std::string CashGame(int nId, const std::string& strGame, const std::string& strVariant, int64_t llMin,
                                int64_t llMax, bool bClosed = false);
    // A sit-and-go queue of game type "NL": id, buy-in, tags (JSON list).
    static std::string Queue(int nId, int64_t llBuyIn, const std::string& strTags);
    // "getbundles", "getcashgames" and "getsngs" answers (JSON lists; empty: not sent).
    void Feed(const std::string& strBundles, const std::string& strCashGames = "", const std::string& strQueues = "");
    void FeedBonusPoints(int64_t llPoints);
    // A view made, created on the host and (with bShow) shown; false when Create refused.
    bool Make(const std::string& strDefinitions, bool bShow = true,
              const std::string& strCreation = R"({"pagesSetupDataSectionId": "shopSetup",
                  "pageContainerDefPrefix": "bs"})");
    // "id:level:size[:text]" of every node, depth first, separated by blanks.
    std::string Tree() const;
    // "id[s][e][l]" of every visible row (selected, expanded, last in group).
    std::string Rows() const;
    // A selection as the filter list's row or the popup makes it, under the stage lock.
    void Select(int64_t llId);
    std::string Text(const char* pszId) const;
    bool Visible(const char* pszId) const;
    int Message(int nId, const CKtvVariant& payload = CKtvVariant(), libzarn::IDisplayObject* pSender = nullptr);
    libzarn::IDisplayObject* Object(const char* pszId) const;
    // The ids of what reached the stage since the last call.
    std::vector<int> Posted();
    // The page log since the last call, joined by " | ".
    std::string PageLog();

    // The factory holds the formatter weakly.
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
    std::shared_ptr<std::vector<std::string>> m_spPageLog = std::make_shared<std::vector<std::string>>();
    std::vector<CRecordingBundlesPage*> m_vecPages;
    int m_nFailingCreates = 0;
};

} // namespace ktvclienttest
