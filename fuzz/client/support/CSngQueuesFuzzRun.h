/*
 * Feeds one arbitrary input into real queues, tickets and exclusions tables, opens a lobby
 * sub-page over them and checks what it shows. Run installs its database in the process-wide
 * factory, and Feed fills the tables before Drive creates the page. Drive then selects rows one
 * after another, while CheckRows and CheckDetails compare the provider's rows and the visible
 * details with those same tables. A refresh halfway is a second Feed on the tables under the open
 * page, followed by a notice to the provider's observers.
 */
#pragma once
// The sit-and-go play sub-page under queue records of any kind, for the games lists target: "queues" pushed into
// the real queues table as "sngupdate" pushes (each with its "subTags" entry, "rules" when none), "batch" as a
// "getsngs" answer, "tickets" into the real tournament tickets table, "exclusions" for the jurisdiction; then the
// sub-page shown with "showData" over the six-seat page's, "picks" selected in turn with a refresh after each
// "refreshAt" step, and hidden. Never a crash or undefined behaviour; every row is a queue the table held at the
// refresh, with players as two counts; every selected position is -1 or in range; the details and Play show only
// for a row whose queue the table holds; a level length is never shown negative; a prize shown is not empty.

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGameSelectorSngPlaySubPage.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

// No instance is needed: the state is the static database and the locals of Drive. Run swaps a
// process-wide database, so two runs must not overlap.
class CSngQueuesFuzzRun {
public:
    // Runs one input (a map) with the tables of its own in the library's factory, then gives the factory back the
    // database it had.
    static void Run(const CKtvVariant& input)
    {
        // The same tables serve one input after another, which is why Feed begins by resetting
        // queues and tickets; rows of the previous input would otherwise still be found.
        static const std::shared_ptr<CDatabase> s_spDatabase = std::make_shared<CDatabase>();
        const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spPrevious = CKtvPokerLibApplicationFactory::GetAppDatabase();
        CKtvPokerLibApplicationFactory::SetAppDatabase(s_spDatabase);
        Feed(*s_spDatabase, input);
        Drive(*s_spDatabase, input);
        // Drive can return early, when the page cannot be created or has no list, so the earlier
        // database is put back here, after any of its exits.
        CKtvPokerLibApplicationFactory::SetAppDatabase(spPrevious);
    }

private:
    static constexpr CFuzzCheck Check{"fuzz_client_games_lists"};
    // Caps the single queue pushes. The "batch" and "tickets" values are handed over whole.
    static constexpr size_t MAX_QUEUES = 64;
    static constexpr size_t MAX_PICKS = 24;

    class CDatabase : public ktvpokertest::CStubAppDatabase {
    public:
        // Finds a table by the text of its interface id. For an id it doesn't hold it returns
        // false and leaves *ppTable untouched.
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            using namespace ktvpokerlib;
            void* pTable = nullptr;
            // The cast to the interface must come before the conversion to void*. The caller gets
            // back a bare address, and the interface part of a table object need not start where
            // the object does.
            if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
            else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tickets);
            else if (std::strcmp(pszIID, IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0)
                pTable = static_cast<IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&exclusion);
            if (!pTable)
                return false;
            *ppTable = pTable;
            return true;
        }
        ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
        ktvpokerlib::CKtvPokerDBTournamentTicketsTable tickets;
        ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable exclusion;
    };

    // The length comes from strlen, so the text must end in a null character. The callers pass
    // literals of this class, not parts of the input.
    static CKtvVariant Parse(const char* pszText)
    {
        CKtvVariant value;
        ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
        parser.ParseJson(value);
        return value;
    }

    // Runs once before the page exists and perhaps again from Drive while it is shown. The second
    // call replays the same input, so the queues are emptied and rebuilt under a page that already
    // has rows and a selection.
    static void Feed(CDatabase& db, const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        db.queues.Reset();
        db.tickets.Reset();
        const CKtvVariant* pQueues = dbread::Find(input, "queues");
        const CKtvVariant* pSubTags = dbread::Find(input, "subTags");
        // pQueues is dereferenced only inside the loop, so a missing list relies on VectorSize
        // giving 0. Entry n of "subTags" belongs to entry n of "queues"; with three queues and one
        // sub-tag, the second and third queue get "rules".
        for (size_t n = 0; n < dbread::VectorSize(pQueues) && n < MAX_QUEUES; ++n) {
            const CKtvVariant* pQueue = dbread::At(*pQueues, n);
            const CKtvVariant* pSubTag = pSubTags ? dbread::At(*pSubTags, n) : nullptr;
            // An entry that cannot be read is still pushed, as an empty variant, so the table
            // meets that case too.
            db.queues.Update(pQueue ? *pQueue : CKtvVariant(), pSubTag ? dbread::String(pSubTag) : "rules");
        }
        // Comes after the single pushes, so the batch meets a table that may already hold queues.
        if (const CKtvVariant* pBatch = dbread::Find(input, "batch"))
            db.queues.UpdateBatch(*pBatch);
        if (const CKtvVariant* pTickets = dbread::Find(input, "tickets")) {
            // The tickets table is given a map with the list under "tourtickets", so the raw input
            // value is wrapped first.
            CKtvVariant payload;
            payload.AddToMap("tourtickets", CKtvVariant().CopyFrom(*pTickets));
            db.tickets.Update(payload, false);
        }
        // Passed on even when the input has no "exclusions", in which case the pointer is null.
        db.exclusion.UpdateExclusionsData(dbread::Find(input, "exclusions"));
        db.exclusion.SetCurrentJurisdiction("DK");
    }

    // The names are built from the prefixes that Drive passes: "defFuzzSng" for the page and
    // "defFuzzSngList" for the provider. Themed objects 0, 1 and 3 exist but 2 does not, and Drive
    // checks that gap. The patterns 0, 1 and 2 line up with the row's three children: text, text,
    // quad.
    static constexpr const char* DEFINITIONS = R"({
      "defFuzzSngLandscape": {"type": "group", "id": "fuzzSng", "width": 640, "height": 400, "children": [
        {"type": "listview", "id": "fuzzSngGamesListView", "width": 320, "height": 300},
        {"type": "button", "id": "fuzzSngButtonPlay", "y": 340, "width": 80, "height": 30},
        {"type": "text", "id": "fuzzSngTextGameTypeLogo"}, {"type": "quad", "id": "fuzzSngThemedObj0"},
        {"type": "quad", "id": "fuzzSngThemedObj1"}, {"type": "quad", "id": "fuzzSngThemedObj3"},
        {"type": "group", "id": "fuzzSngGameInfoLayout", "children": [
          {"type": "text", "id": "fuzzSngTextGameTypeTitle"}, {"type": "text", "id": "fuzzSngTextBlindLevelValue"},
          {"type": "text", "id": "fuzzSngTextChipsValue"}, {"type": "text", "id": "fuzzSngPlayingPlayersText"},
          {"type": "text", "id": "fuzzSngTextPrize1"},
          {"type": "group", "id": "fuzzSngContainerPrize2", "children": [
            {"type": "text", "id": "fuzzSngTextPrize2"}]}]}]},
      "defFuzzSngListDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0",
        "textPlayers": "1", "auxImages": ["2"]}}},
      "defFuzzSngListDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30, "children": [
        {"type": "text"}, {"type": "text"}, {"type": "quad"}]}})";

    static void Drive(CDatabase& db, const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        // The order of these locals matters, as they are destroyed in reverse: the stage keeps a
        // pointer to the window, and the page is created from the stage's host object and the
        // definitions.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(640, 400));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "width": 640, "height": 400, "id": "fuzzSngHost"})")),
                          true);
        CKtvVariant definitions = Parse(DEFINITIONS);
        // Wraps a pointer into the definitions, which must therefore stay alive and unchanged
        // while the object is used.
        CKtvObject object(&definitions.AsMap());
        CLobbyGameSelectorSngPlaySubPage page;
        page.SetCreationParams(Parse(R"({"pagerStripDataProviderSuffix": "defFuzzSngList",
            "pageContainerDefPrefix": "defFuzzSng"})"));
        if (!page.Create(spStage->GetDisplayObjectPtr("fuzzSngHost"), &object))
            return;
        CKtvVariant showData = Parse(R"({"themeColor": 4281236827, "themeLabelLangId": "lobbySngPlaySubPage.themeSixMax",
            "gameTypeFilter": {"gameType": "HoldEm", "seats": 6}, "playButtonMessage": 210257})");
        // Lays the input's keys over the defaults one at a time, so an input can replace
        // "gameTypeFilter" and leave the rest. A null value goes in as an empty variant.
        if (const CKtvVariant* pShow = dbread::Find(input, "showData"); dbread::IsMap(pShow)) {
            for (const auto& [strKey, spValue] : pShow->AsMap())
                showData.AddToMap(strKey.c_str(), spValue ? CKtvVariant().CopyFrom(*spValue) : CKtvVariant());
        }
        page.SetShowParams(showData);
        spStage->Lock();
        page.Show(true);
        spStage->Unlock();
        CLobbyGameSelectorSngPlaySubPage::__SSngDisplayObjectsSet__* pSet = page.GetSngDisplaySet();
        libzarn::CListView* pList = pSet ? pSet->spListView.get() : nullptr;
        auto spProvider =
            std::dynamic_pointer_cast<CLobbyGamesSelectorSngListDataProvider>(page.GetGamesListDataProvider());
        // Without a list or a provider of the expected type there is nothing to select, so the
        // page is hidden and the run ends.
        if (!pList || !spProvider) {
            page.Show(false);
            return;
        }
        // Objects 0 and 1 are found and 2 is missing, so the search must stop before 3, which
        // leaves two.
        Check(pSet->vecThemedObjects.size() == 2, "themed objects up to the first gap");
        CheckRows(db, *spProvider);
        const CKtvVariant* pPicks = dbread::Find(input, "picks");
        // The default of -1 equals no step number, so there is no refresh without "refreshAt". A
        // step beyond the last pick has no effect either.
        const int nRefreshAt = dbread::Int(dbread::Find(input, "refreshAt"), -1);
        for (size_t n = 0; n < dbread::VectorSize(pPicks) && n < MAX_PICKS; ++n) {
            spStage->Lock();
            if (static_cast<int>(n) == nRefreshAt) {
                // The tables are refilled first and the observers told second; the rows are
                // compared after both, since the old rows may name queues that are gone.
                Feed(db, input);
                spProvider->NotifyObserversOnChanged();
                CheckRows(db, *spProvider);
            }
            // A missing pick becomes -1. Picks out of range go to the list as they are, and the
            // position it settles on is read back for the check.
            pList->SetSelectedItem(dbread::Int(dbread::At(*pPicks, n), -1));
            spStage->Unlock();
            // Sent directly with the list as sender, after the stage is unlocked, so the page
            // handles a selection for this pick before its details are checked.
            page.OnMessage(pList, CLobbyGameSelectorSngPlaySubPage::ZRM_ITEM_SELECTED, CKtvVariant());
            CheckDetails(db, *pSet, *spProvider, pList->GetSelectedItemPosition());
        }
        spStage->Lock();
        page.Show(false);
        spStage->Unlock();
    }

    static void CheckRows(CDatabase& db, CLobbyGamesSelectorSngListDataProvider& provider)
    {
        namespace dbread = ktvpokerlib::dbread;
        for (int n = 0; n < provider.GetCount(); ++n) {
            const CKtvVariant item = provider.GetItem(n);
            const CKtvVariant* pId = dbread::Find(item, "id");
            // The id must be a number before it is narrowed to the 32 bits that GetQueueById
            // takes.
            Check(dbread::IsNumber(pId) && db.queues.GetQueueById(static_cast<uint32_t>(dbread::UInt64(pId))),
                  "rows are queues of the table");
            const CKtvVariant* pPlayers = dbread::Find(item, "players");
            const std::string strPlayers = pPlayers ? std::string(dbread::String(pPlayers).c_str()) : "";
            const size_t nSlash = strPlayers.find('/');
            // "3/6" passes: the slash is at 1 and a character follows it. "/6" fails for want of a
            // first count, "3/" for want of a second, and "-1/6" because of the minus sign. A
            // missing text has no slash and fails too.
            Check(nSlash != std::string::npos && nSlash > 0 && nSlash + 1 < strPlayers.size() &&
                      strPlayers.find_first_not_of("0123456789/") == std::string::npos,
                  "players are two counts");
        }
    }

    static void CheckDetails(CDatabase& db, CLobbyGameSelectorSngPlaySubPage::__SSngDisplayObjectsSet__& set,
                             CLobbyGamesSelectorSngListDataProvider& provider, int nPosition)
    {
        namespace dbread = ktvpokerlib::dbread;
        // With three rows the position may be -1 to 2. With no rows the bound is max(0, 1) = 1, so
        // 0 is accepted as well as -1.
        Check(nPosition == -1 || (nPosition >= 0 && nPosition < std::max(provider.GetCount(), 1)),
              "a selected position is -1 or in range");
        const CKtvVariant item = provider.GetItem(nPosition);
        const CKtvVariant* pId = dbread::Find(item, "id");
        // The provider is asked even for position -1; an item without a numeric id counts as no
        // queue.
        const bool bQueue = dbread::IsNumber(pId) && db.queues.GetQueueById(static_cast<uint32_t>(dbread::UInt64(pId)));
        // Compares in both directions: the two objects must be visible for a known queue and
        // hidden otherwise, so a leftover from the previous selection fails.
        Check(set.spButtonPlay->GetVisible() == bQueue && set.spGameInfoLayout->GetVisible() == bQueue,
              "the details and Play show exactly for a queue of the table");
        if (!bQueue)
            return;
        Check(set.spTextBlindLevel->GetText().find('-') == std::string::npos, "a level length is never negative");
        // A hidden prize may have an empty text; the rule binds only while it is visible.
        Check(!set.spTextPrize1->GetVisible() || !set.spTextPrize1->GetText().empty(), "a first prize shown has a text");
        Check(!set.spContainerPrize2->GetVisible() || !set.spTextPrize2->GetText().empty(),
              "a second prize shown has a text");
    }
};
