/*
 * Puts a real lobby view on top of a headless stage, with JSON text built here serving as its
 * layout, definitions and texts. SetUp registers one database object app-wide, builds the object
 * tree, parses the definitions and then binds the view to them, an order the later steps rely on.
 * Tests change the state through helpers that write into that same database, let the view react
 * through Open or Refresh, and read the outcome back from the view's own objects as short strings.
 * TearDown undoes this in reverse, and clears the view class's cached data, which is static and
 * would otherwise reach the next test.
 */
#pragma once
// The tournament lobby view on a headless stage: a layout holding every object the view looks for (texts, images,
// lists, sortable columns with their tags), both lists' definitions, the real tournaments, balance, token and
// settings tables, the tournament monitor that counts subscriptions, and the texts the panels read.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/tests/lobby/mtt/support/CMttListsSuite.h"
#include "client/tests/lobby/mtt/support/LobbyViewLayout.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"

namespace ktvclienttest {

// Adds a balance table to the schedule tests' database. The balance IID is answered here and every
// other IID goes on to the base class, so a further table needs its own branch ahead of that call.
class CLobbyViewDatabase : public CScheduleTestDatabase::CDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The IID is compared by content, not by address, so pszIID must not be null.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
            return true;
        }
        return CScheduleTestDatabase::CDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
};

class CLobbyViewSuite : public CMttListsSuite {
protected:
    using View = CTalvekLobbyMttSpecific;
    static constexpr const char* CONTAINER = "mttLobbyView";

    void SetUp() override
    {
        CMttListsSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ASSERT_TRUE(Localizer()->LoadBuffer(VIEW_TEXTS, "en_US", true));
        // Cleared before the view exists, so that it starts without values an earlier view left in
        // the class.
        View::ResetViewCachedData();
        m_spTree = m_upHarness->Build(Layout());
        ASSERT_TRUE(m_spTree);
        // Filled before MakeView, which passes Bind the address of this member; a local object
        // here would leave a pointer to something that dies with SetUp.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(DefinitionsText());
        m_spView = MakeView();
        ASSERT_TRUE(m_spView);
    }
    void TearDown() override
    {
        // Both views go before the tree they are bound to, and the tree goes before the base class
        // destroys the harness that built it.
        m_spOther.reset();
        m_spView.reset();
        m_spTree.reset();
        View::ResetViewCachedData();
        // The registration is app-wide, so it is taken back here; otherwise a later test could be
        // handed this test's tables.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CMttListsSuite::TearDown();
    }

    // Can be called again for a second view on the same container and definitions. Gives null when
    // Bind fails, so callers must check the result.
    std::shared_ptr<View> MakeView()
    {
        auto spView = std::make_shared<View>();
        return m_upHarness->Bind(spView, CONTAINER, &m_definitions) ? spView : nullptr;
    }

    // A tournament's "trnupdate" rules in the view's tables (more keys as JSON members).
    void PushTour(uint64_t nId, const std::string& strMore = "")
    {
        // strMore holds bare members, without braces or a leading comma. For id 7 and "seats": 9
        // the rules become {"trid": 7, "tournamentType": "MTT", "tname": "Tour7", "seats": 9}.
        const std::string strRules = R"({"trid": )" + std::to_string(nId) + R"(, "tournamentType": "MTT", "tname": "Tour)" +
                                     std::to_string(nId) + "\"" + (strMore.empty() ? "" : ", " + strMore) + "}";
        // Writes to m_spDatabase, the object SetUp registered, whereas the inherited Push goes
        // through m_db.
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                              R"(, "rules": )" + strRules + "}"),
            "rules", 0);
    }
    void Balance(const std::string& strMembers)
    {
        m_spDatabase->m_balance.Update(ktvpokertest::Json(("{\"balance\": {" + strMembers + "}}").c_str()));
    }
    void Jurisdiction(const std::string& strCode)
    {
        m_spDatabase->m_token.SetTokenData(
            ktvpokertest::Json((R"({"status": "ok", "tokendata": {"jurisdiction": ")" + strCode + "\"}}").c_str()));
    }
    // Pushed and shown.
    void Open(uint64_t nId, const std::string& strMore = "")
    {
        // The rules go in first, so the table already has the tournament when the view is given
        // its id.
        PushTour(nId, strMore);
        m_spView->SetTournamentId(nId);
        if (!m_spView->GetVisible())
            ASSERT_TRUE(m_spView->Show(true));
        else
            ASSERT_TRUE(m_upHarness->Pump());
    }
    // The refresh the view asks for after an update, handled.
    void Refresh()
    {
        // Calls the handler directly, without the message queue, so the refresh has run when this
        // returns.
        m_spView->OnMessage(nullptr, View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED, CKtvVariant());
    }

    libzarn::IDisplayObject* Obj(View::eObject e) const { return m_spView->Object(e); }
    // The object's text, "-" when hidden, "?" when missing.
    std::string TextOf(View::eObject e) const
    {
        libzarn::IDisplayObject* p = Obj(e);
        if (!p)
            return "?";
        if (!p->GetVisible())
            return "-";
        libzarn::ITextField* pText = ktvpokerlib::viewlookups::AsText(p);
        // A visible object that is not a text field gives "+", which keeps it apart from a field
        // whose text is empty.
        return pText ? std::string(pText->GetText().c_str()) : "+";
    }
    std::string TextureOf(View::eObject e) const
    {
        libzarn::IDisplayObject* p = Obj(e);
        // Unlike TextOf, a missing object and a hidden one both give "-". An empty result means a
        // visible object that is no image or reports no texture name.
        if (!p || !p->GetVisible())
            return "-";
        auto* pImage = static_cast<libzarn::IImage*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        std::string strName;
        if (pImage)
            pImage->GetTextureName(strName);
        return strName;
    }
    static std::string Partner()
    {
        ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
        return pApp ? std::string(pApp->GetAppPartnerId().c_str()) : std::string();
    }
    std::string Native(int64_t ll) { return m_spFormatter->FormatNative(ll, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(1), "").c_str(); }

    static std::string Layout()
    {
        // The leading separator lets every later piece start with a comma; substr(2) below drops
        // those first two characters.
        std::string strChildren = ", " + LobbyViewLayoutChildren(CONTAINER);
        // Columns 0, 1 and 2 get sort values 1, 2 and 3, and only the last carries
        // ascendingByDefault false. The ids in this loop and the root's id are spelled out, so
        // they must change together with CONTAINER.
        for (int n = 0; n < 3; ++n)
            strChildren += R"(, {"type": "framelayout", "id": "mttLobbyViewTabPagePlayersHeaderSortableColumn)" +
                           std::to_string(n) + R"(", "tag": {"sortByInternalValue": )" + std::to_string(n + 1) +
                           (n == 2 ? R"(, "ascendingByDefault": false)" : "") +
                           R"(}}, {"type": "image", "id": "mttLobbyViewTabPagePlayersColumnSortOrderIndicator)" +
                           std::to_string(n) + "\"}";
        return R"({"type": "framelayout", "id": "mttLobbyView", "layout_size": [800, 600], "children": [)" +
               strChildren.substr(2) + "]}";
    }
    std::string DefinitionsText()
    {
        using Blinds = CTalvekLobbyMttSpecificBlindsListDataProvider;
        using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;
        // Paths maps each key to its index and Row creates the children in that same key order, so
        // path "2" leads to the third key's child. Only a landscape row is defined. The colours
        // are decimal ARGB: 4278190081 is 0xFF000001, the inherited COLOR_DEFAULT.
        auto fnList = [](const std::string& strPrefix, const char* const* ppKeys, size_t nKeys) {
            const std::string strPaths = Paths(ppKeys, nKeys);
            return "\"" + strPrefix + R"(Config": {"childrenPatterns": {"portrait": )" + strPaths +
                   R"(, "landscape": )" + strPaths + R"(}, "colors": {"itemDefault": 4278190081,
                   "itemSelected": 4278190082, "itemFinishedPlayer": 4278190083}}, ")" + strPrefix +
                   "ItemLandscape\": " + Row(ppKeys, nKeys);
        };
        return "{" + fnList(Blinds::DEF_PREFIX, Blinds::CHILD_KEYS.data(), Blinds::CHILDREN) + ", " +
               fnList(Players::DEF_PREFIX, Players::CHILD_KEYS.data(), Players::CHILDREN) +
               R"(, "defMttSpecificLobbyViewConfig": {"textures": {"statusIcons": {"flip": "texFlip",
                "hyper": "texHyper", "qualifier": "texQualifier", "slow": "texSlow", "turbo": "texTurbo",
                "phased": "texPhased"}}, "langidOpenPhase2Lobby": "view.phase2", "langidShowPhase1s": "view.phase1s",
                "langIdPrizePoolDefault": "view.pool", "langIdPrizePoolEstimated": "view.poolEstimated",
                "langIdBountyDefault": "view.bounty", "langIdBountyDataAverageStartingBounty": "view.avgBounty",
                "langIdBountyEstimated": "view.bountyEstimated"}})";
    }

    // The dotted ids in DefinitionsText point into this text, as view.avgBounty does to avgBounty
    // inside view, so a key renamed here must be renamed there too.
    static constexpr const char* VIEW_TEXTS = R"({
        "scheduleNew": {"lateRegEnds": "Late reg ends", "regStarts": "Reg opens", "regStartsIn": "Reg opens in",
            "startTime": "Start"},
        "schedule": {"ended": "Ended", "freeroll": "Freeroll"},
        "tournamentDetails": {"registrationClosed": "Reg closed", "levels": "levels", "chips": "Chips",
            "payout": "Payout"},
        "view": {"phase2": "Open phase 2", "phase1s": "Show phase 1", "pool": "Pool", "poolEstimated": "Est. pool",
            "bounty": "Bounty", "avgBounty": "Avg bounty", "bountyEstimated": "est. bounties"},
        "units": {"h": "h", "m": "m", "s": "s"},
        "common": {"gameType": {"texas": "Hold'em", "omaha": "Omaha"}, "text": {"notAvailableAbbrev": "n/a",
            "monthAbbrev": {"month1": "Jan", "month2": "Feb", "month3": "Mar", "month4": "Apr", "month5": "May",
                "month6": "Jun", "month7": "Jul", "month8": "Aug", "month9": "Sep", "month10": "Oct",
                "month11": "Nov", "month12": "Dec"}}}})";

    std::shared_ptr<CLobbyViewDatabase> m_spDatabase = std::make_shared<CLobbyViewDatabase>();
    CScheduleServices m_services;
    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<View> m_spView;
    // Left empty by SetUp. A second view kept here is released by TearDown ahead of the tree.
    std::shared_ptr<View> m_spOther;
};

} // namespace ktvclienttest
