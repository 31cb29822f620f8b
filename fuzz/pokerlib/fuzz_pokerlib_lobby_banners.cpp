// Fuzzes the promotion data the multiplier banner pages show. The first byte chooses the input; the rest is JSON:
//   0  the launch-promotion page: {"data": {"sngId", "startingTime", "endingTime", "tournamentsPlayed",
//      "maxRounds", "guaranteedMultiplier", "active"}, "timeBased": bool, "nextRound": Unix seconds, "now": the
//      clock, "monetary": bool, "queue": a queue's "rules" (buy-in, "tournamentTags"), "cells": [counter,
//      countdown, time-based cell counts]}; the page shows, both timers fire, the promotion updates, the clock moves
//   1  the multiplier-21 page: {"recent": multipliers in hundredths, "category": text, "queue": any value,
//      "collecting": bool}; the page shows, the category and the selected game change
//   2  the carousel over static and back-office pages: {"records": [{"type", "id", "data"}], "records2": the list
//      after a change notice, "section": the setup section, "tag": more root-tag keys, "delay": the client
//      configuration's delay, "steps": [actions]}; the actions show and hide it, send 109018, 4111, 275, 4105, the
//      category messages and 108992, and fetch and detach every page index through the adapter
//   3  the back-office page alone: {"creation": its creation parameters, "shows": [show parameters]}; each banner
//      is shown, clicked, turned and hidden, with loader notices between
// Checks: no abort or UB; every digit cell holds 0 to 9 or nothing; no timer below 0; the time-based refresh is 250
// ms; every shown multiplier ends in "x"; the carousel's delay stays in 1 s to 1 h, it has at most records x entries
// pages and no page instance of a type without a page class; a back-office image is asked for only over https, under
// "bobanner-" and its address's last path component; a banner is touchable exactly with a click address, and a
// touch hands on exactly that address; a text field shows only a present, non-empty text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/ui/lobby/CPokerBODefinedBannerPage.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CZentrix21BannerPage;
using ktvpokerlib::CZentrixPromoBannerPage;

const CFuzzCheck Check("lobby banners");
constexpr const char* CELL_TYPE = "digitaldigitcell";
// Upper limit for each of the three cell counts, so that the input cannot make the object tree
// arbitrarily large.
constexpr int MAX_CELLS = 12;

CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// Returns a reference into the input, or the shared empty value when the key is absent, so callers
// need no null test. The reference is good only as long as the input it came from; do not call it
// on a temporary that dies before the result is used.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// Answers for the SNG queues table alone and refuses every other table id. The table is a member,
// so the pointer handed out is good only while this database lives.
class CQueuesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Ids are compared by their text, not by their address. The cast before the store matters:
        // the caller reads the void pointer back as this interface, which need not sit at the
        // address of the whole table object.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&table);
        return true;
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable table;
};

// Builds the JSON of nCount digit cells to append to a child list that already has an entry. Each
// cell brings its own leading comma, so a count of 0 adds nothing and the list stays valid JSON.
// Cells("CounterDigit", 2) gives the ids fzCounterDigit0 and fzCounterDigit1, which CheckCells
// puts together again to find them.
std::string Cells(const char* pszName, int nCount)
{
    std::string strCells;
    for (int n = 0; n < nCount; ++n)
        strCells += std::string(",") + R"({"type": "digitaldigitcell", "id": "fz)" + pszName + std::to_string(n) +
                    R"("})";
    return strCells;
}

// Number of cells at one position of "cells": 3 when the list or the entry is absent, otherwise
// cut to 0 to 12, so -5 gives 0 and 100 gives 12. RunPromoPage builds the tree with these counts
// and CheckPromoPage looks the cells up with them, so both must go through this method.
int CellCount(const CKtvVariant& input, size_t nIndex)
{
    const CKtvVariant* pCells = dbread::Find(input, "cells");
    return static_cast<int>(std::clamp<int64_t>(dbread::Int64(pCells ? dbread::At(*pCells, nIndex) : nullptr, 3), 0,
                                                MAX_CELLS));
}

void CheckCells(libzarn::CStage& stage, const char* pszName, int nCount)
{
    for (int n = 0; n < nCount; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
            stage.GetDisplayObject(std::string("fz") + pszName + std::to_string(n)));
        // A cell that is not found counts as 0, the same as a cell showing nothing, so this check
        // speaks only about cells that exist.
        const char c = pCell ? pCell->GetDigit() : 0;
        Check(c == 0 || (c >= '0' && c <= '9'), "a digit cell shows something other than a digit");
    }
}

// Checks what must hold after each step of the launch-promotion page, whatever the promotion data
// and the clock say. Both timer containers must be on the stage, as a failed lookup fails the
// check too. The time-based timer is either off (0) or at its fixed interval, with no value
// between.
void CheckPromoPage(libzarn::CStage& stage, const CKtvVariant& input)
{
    CheckCells(stage, "CounterDigit", CellCount(input, 0));
    CheckCells(stage, "CountdownDigit", CellCount(input, 1));
    CheckCells(stage, "TimeBasedCounterDigit", CellCount(input, 2));
    libzarn::IDisplayObject* pCountdown = stage.GetDisplayObject("fzCountdownContainer");
    libzarn::IDisplayObject* pTimeBased = stage.GetDisplayObject("fzTimeBasedContainer");
    Check(pCountdown && pCountdown->GetTimerSetValue() >= 0 && pCountdown->GetTimerSetValue() <= 60000,
          "a countdown timer outside 0 to 60 s");
    Check(pTimeBased && (pTimeBased->GetTimerSetValue() == 0 || pTimeBased->GetTimerSetValue() == 250),
          "a time-based refresh other than 250 ms");
}

// Turns the input's "data" into a promotion record. Anything but a map gives null, which
// RunPromoPage passes on as having no promotion; a map with missing keys still gives a record, so
// the page also meets half-filled ones.
std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData> HitData(const CKtvVariant& data)
{
    if (!dbread::IsMap(&data))
        return nullptr;
    auto spData = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    spData->m_iTemplateId = dbread::Int(dbread::Find(data, "sngId"));
    spData->m_ullStartingTime = dbread::UInt64(dbread::Find(data, "startingTime"));
    spData->m_ullEndingTime = dbread::UInt64(dbread::Find(data, "endingTime"));
    spData->m_uTournamentsPlayed = dbread::UInt(dbread::Find(data, "tournamentsPlayed"));
    spData->m_uMaxRounds = dbread::UInt(dbread::Find(data, "maxRounds"));
    spData->m_uGuaranteedMultiplier = dbread::UInt(dbread::Find(data, "guaranteedMultiplier"));
    spData->m_bActive = dbread::Bool(dbread::Find(data, "active"));
    return spData;
}

// Drives the launch-promotion page through one scripted life. The database, the promotion item and
// the clock are set before the page is created, because the page may read them from Create on. The
// page lives in an inner block, so it is gone before the item and the database are taken away.
void RunPromoPage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                  const CKtvVariant& input, ktvpokertest::CFakeMultiplierPromotionsHelper& helper)
{
    auto spDatabase = std::make_shared<CQueuesDatabase>();
    CKtvVariant queue;
    queue.AddToMap("sngid", 41);
    queue.AddToMap("rules", Part(input, "queue"));
    {
        const ktvpokerlib::CKtvPokerDBThread::CScope scope;
        spDatabase->table.Update(queue, "rules");
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeZentrixPromoItem item;
    item.bTimeBased = dbread::Bool(dbread::Find(input, "timeBased"));
    item.spActive = HitData(Part(input, "data"));
    // One record serves as both the active and the time-based promotion, so "data" feeds the page
    // whichever way "timeBased" is set.
    item.spTimeBased = item.spActive;
    item.nNextRound = dbread::UInt64(dbread::Find(input, "nextRound"));
    // 41 is the id of the row put into the queues table above, so the input's "rules" belong to an
    // accepted game. The second id is the promotion's own, or 0 without a promotion; a negative
    // one wraps, -1 to 4294967295.
    item.vecAccepted = {41, static_cast<uint32_t>(item.spActive ? item.spActive->m_iTemplateId : 0)};
    helper.pZentrix = &item;
    helper.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);

    // The text leaves the "children" list open on purpose: the three Cells calls add their entries
    // and the final "]}" closes the list and the group. Each id starts with "fz", the prefix given
    // to the page in its creation parameters; an id changed here must change in CheckPromoPage
    // too.
    const std::string strRoot = R"({"type": "group", "id": "fz", "children": [{"type": "image", "id": "fzImageBackground"},
        {"type": "group", "id": "fzPanel"}, {"type": "group", "id": "fzActiveJPGameContainer"},
        {"type": "group", "id": "fzCountdownContainer"}, {"type": "text", "id": "fzTextPrizePoolValue"},
        {"type": "text", "id": "fzTextBuyInValue"}, {"type": "text", "id": "fzTextTimeUnits"},
        {"type": "group", "id": "fzTimeBasedContainer"}, {"type": "text", "id": "fzTextTimeBasedInfo"},
        {"type": "group", "id": "fzTimeBasedContainerCountdownHours"}, {"type": "group", "id": "fzNonMonetaryContainer"},
        {"type": "text", "id": "fzNonMonetaryBoostedPrizepool"}, {"type": "text", "id": "fzNonMonetaryBoostedStake"},
        {"type": "text", "id": "fzNonMonetaryGameType"})" +
                                Cells("CounterDigit", CellCount(input, 0)) + Cells("CountdownDigit", CellCount(input, 1)) +
                                Cells("TimeBasedCounterDigit", CellCount(input, 2)) + "]}";
    CKtvVariant definitions;
    definitions.AddToMap("fzLandscape", Json(strRoot));
    CKtvObject object(&definitions.AsMap());
    // Kept where the harness's own steps below cannot overflow; the page sees every server time as given.
    const int64_t nNow = std::clamp<int64_t>(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000), -(1LL << 62),
                                             1LL << 62);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    {
        CZentrixPromoBannerPage page;
        // The configuration mixes kinds: "zentrix" is a full entry, while "x" is a bare number
        // where an object would stand. In "objectsLayoutProps" an empty set comes before one that
        // sets a width, so the page meets both.
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fz", "configuration": {"hidePanelWhenNotActive": true,
            "landIdTimeBasedActivePromo": "a", "supportedGames": {"zentrix": {"langIdBuyInGameType": "b",
            "objectsLayoutProps": [{}, {"fzTextBuyInValue": {"width": 10}}]}, "x": 1}}})"));
        page.SetParentContainer(spHolder);
        Check(page.Create(spHolder, &object), "the launch-promotion page is not created");
        page.Show(true);
        CheckPromoPage(stage, input);
        // Each step is an offset from nNow, not from the step before: the clock stands just before
        // and just after a full minute, one hour on, then two hours before the start. The last
        // move thus goes back by 10800 seconds. Both timers fire after each move, and the page
        // must hold its limits even when time runs backwards.
        for (int nStep : {0, 59, 61, 3600, -7200}) {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow + nStep);
            page.OnMessage(stage.GetDisplayObject("fzCountdownContainer"), 275, CKtvVariant());
            page.OnMessage(stage.GetDisplayObject("fzTimeBasedContainer"), 275, CKtvVariant());
            CheckPromoPage(stage, input);
        }
        page.OnMessage(nullptr, CZentrixPromoBannerPage::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
        page.OnMessage(page.GetPageContainerDispObject(), 514, CKtvVariant());
        CheckPromoPage(stage, input);
        page.Show(false);
    }
    // The item is a local of this function while the helper lives on in the caller, so the pointer
    // has to be cleared before returning.
    helper.pZentrix = nullptr;
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// Drives the multiplier-21 page: it is shown with the input's category, then told of another
// category, a selected game and a disconnect. As in RunPromoPage, the page's block ends before the
// helper loses its item.
void RunZentrix21Page(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                      const CKtvVariant& input, ktvpokertest::CFakeMultiplierPromotionsHelper& helper)
{
    ktvpokertest::CFakeZentrix21Item item;
    const CKtvVariant& recent = Part(input, "recent");
    // At most 64 multipliers are taken, far more than the four item groups built below, so the
    // page also meets lists longer than it has room for.
    for (size_t n = 0; n < dbread::VectorSize(&recent) && n < 64; ++n)
        item.vecRecent.push_back(dbread::Int(dbread::At(recent, n)));
    item.bCollecting = dbread::Bool(dbread::Find(input, "collecting"), true);
    // The "queue" value is used twice: read as a number it is the one eligible game, and as it
    // stands it is the payload of the selected-game message below. With 41 the selected game is
    // thus eligible; with a text or a map the page gets a payload of the wrong kind.
    item.vecEligible = {dbread::UInt(dbread::Find(input, "queue"))};
    helper.pZentrix21 = &item;
    std::string strRoot = R"({"type": "group", "id": "fz", "children": [{"type": "group", "id": "fzProgressContainer"},
        {"type": "group", "id": "fzRecentMultipliersContainer"}, {"type": "group", "id": "fzStaticInfoContainer"})";
    // Adds four item groups, each with one text field, fzValue0 to fzValue3. The loop that checks
    // the shown multipliers uses the same count and ids. As in Cells, the leading commas extend an
    // open list, which is closed where the text is parsed.
    for (int n = 0; n < 4; ++n)
        strRoot += R"(, {"type": "group", "id": "fzRecentMultiplierItem)" + std::to_string(n) +
                   R"(", "tag": {"textValuePattern": "0"}, "children": [{"type": "text", "id": "fzValue)" +
                   std::to_string(n) + R"("}]})";
    CKtvVariant definitions;
    definitions.AddToMap("fzLandscape", Json(strRoot + "]}"));
    CKtvObject object(&definitions.AsMap());
    {
        CZentrix21BannerPage page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fz", "configuration": {}})"));
        page.SetParentContainer(spHolder);
        Check(page.Create(spHolder, &object), "the multiplier-21 page is not created");
        CKtvVariant parent;
        parent.AddToMap("gameTypeCategory", Part(input, "category"));
        CKtvVariant show;
        // The category first reaches the page through its show parameters, under the parent data,
        // and so has to be set before Show. The later category message replaces it while the page
        // is visible.
        show.AddToMap("__parentData__", parent);
        page.SetShowParams(show);
        page.Show(true);
        page.OnMessage(spHolder.get(), CZentrix21BannerPage::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                       CKtvVariant("zentrix"));
        page.OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME, Part(input, "queue"));
        for (int n = 0; n < 4; ++n) {
            libzarn::IDisplayObject* pValue = stage.GetDisplayObject("fzValue" + std::to_string(n));
            auto* pField = pValue ? static_cast<libzarn::ITextField*>(
                                        pValue->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                  : nullptr;
            // A missing object or field reads as empty text, which passes: the page may leave an
            // item without a multiplier. Whatever it does write must end in 'x'.
            const std::string strText = pField ? pField->GetText().c_str() : "";
            Check(strText.empty() || strText.back() == 'x', "a multiplier without its x");
        }
        page.OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        page.Show(false);
    }
    helper.pZentrix21 = nullptr;
}


// The back-office rules as the harness reads them: https only, "bobanner-" and the last path component.
bool IsHttps(const std::string& strUrl)
{
    return strUrl.rfind("https://", 0) == 0 && strUrl.size() > 8 && strUrl[8] != '/' &&
           std::none_of(strUrl.begin(), strUrl.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

std::string ExpectedTextureId(const std::string& strUrl)
{
    const size_t nSlash = strUrl.rfind('/');
    return "bobanner-" + (nSlash == std::string::npos ? strUrl : strUrl.substr(nSlash + 1));
}

// Checks every descriptor the page hands to its loader.
class CCheckedBOPage : public ktvpokerlib::CPokerBODefinedBannerPage {
protected:
    // Takes the descriptor from the base class, checks it and returns it unchanged, so the page
    // behaves as it would without the checks. Null means that there is no image to ask for and
    // passes unchecked.
    std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) override
    {
        std::shared_ptr<const CKtvVariant> spDescriptor = CPokerBODefinedBannerPage::BackgroundDescriptor(nOrientation);
        if (!spDescriptor)
            return spDescriptor;
        // Whole texts, NULs included.
        const std::string strFile = dbread::String(dbread::Find(*spDescriptor, "file"));
        Check(IsHttps(strFile), "a back-office image asked for without https");
        Check(std::string(dbread::String(dbread::Find(*spDescriptor, "id"))) == ExpectedTextureId(strFile),
              "a back-office texture id off its rule");
        // A "group" key may appear only when the page has a texture group name; a descriptor
        // without the key passes in either case.
        Check(!dbread::Find(*spDescriptor, "group") || !GetTextureGroupName().empty(), "an empty texture group");
        return spDescriptor;
    }
};

// The file cache as the pages reach it: it delivers nothing (what the back-office page asks for is checked above).
class CRefusingFilesService : public ktvpokerlib::IKtvCachedFilesService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    // Refuses each request without calling or keeping the callback, so pages run with their
    // background image never arriving.
    bool RequestFile(const __SRequestedCachedFileDataRequest__&, const std::shared_ptr<RequestedCachedFileCallback>&) override
    {
        return false;
    }
};

// What a touch on a banner hands to the link opener.
struct SLinks {
    std::vector<std::string> vecOpened;
    // Holds the listener alive for as long as the run needs it. The listener's function refers
    // back to this struct, so the struct must stay in place and outlive any touch that can still
    // reach the listener.
    std::shared_ptr<libzarn::CEventListener> spListener;
};

void InstallLinkListener(SLinks& links)
{
    links.spListener = libzarn::CEventListener::Create(
        libzarn::IDisplayObject::EVENT_TOUCH_END, [&links](libzarn::IEvent* pEvent) {
            auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
            // The address is read from the tag of the touched object, which is where the page has
            // to leave it under "link". Going through c_str() ends the text at its first NUL, so
            // an address holding one could not be compared whole; CheckBanner counts such an
            // address as none.
            if (pTarget)
                links.vecOpened.push_back(dbread::String(dbread::Find(pTarget->GetTag(), "link")).c_str());
        });
    CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(links.spListener);
}

// Used by the carousel run and by the single-page run. The ids join the "fzBO" prefix to the names
// CheckBanner looks for. The carousel can create several pages from this one definition, so the
// same ids can be on the stage more than once.
constexpr const char* BO_PAGE = R"({"type": "group", "id": "fzBO", "children": [{"type": "image", "id": "fzBOImageBackground"},
    {"type": "text", "id": "fzBOTextTitle"}, {"type": "text", "id": "fzBOTextDescription"},
    {"type": "text", "id": "fzBOTextTermsConditions"}]})";
constexpr const char* STATIC_PAGE = R"({"type": "group", "id": "fzStatic", "children": [
    {"type": "image", "id": "fzStaticImageBackground"}]})";

// Compares one text field with its key in the show parameters. A root without the field is passed
// over.
void CheckText(libzarn::CStage& stage, libzarn::IDisplayObject* pRoot, const char* pszId, const CKtvVariant& show,
               const char* pszKey)
{
    // Every back-office page instance has objects of these ids: the one under this root.
    std::shared_ptr<libzarn::IDisplayObject> spField = stage.GetDisplayObjectPtr(TKtvString<char>(pszId), pRoot);
    libzarn::IDisplayObject* pField = spField.get();
    auto* pText = pField ? static_cast<libzarn::ITextField*>(pField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
    if (!pText)
        return;
    const CKtvVariant* pValue = dbread::IsMap(&show) ? dbread::Find(show, pszKey) : nullptr;
    // An empty text counts as no text: {"subject": ""} must hide the title just as a missing key
    // does, while {"subject": "Hi"} must show it with exactly "Hi". Show parameters that are not a
    // map leave each field hidden.
    const bool bShown = pValue && !dbread::String(pValue).empty();
    Check(pField->GetVisible() == bShown, "a text field shown against its text");
    Check(!bShown || pText->GetText() == dbread::String(pValue), "a text field with another text");
}

// The shown back-office root against its banner: touchable exactly with a click address, and a touch hands on
// exactly that address.
void CheckBanner(libzarn::CStage& stage, libzarn::IDisplayObject* pRoot, const CKtvVariant& show, SLinks& links)
{
    if (!pRoot)
        return;
    const CKtvVariant* pLink = dbread::IsMap(&show) ? dbread::Find(show, "clickurl") : nullptr;
    // Only a value of the string kind is an address, so "clickurl": 5 must leave the banner
    // untouchable. Unlike the image address, no scheme is asked for here: any non-empty text
    // without a NUL makes the banner touchable.
    std::string strLink =
        pLink && pLink->GetType() == CKtvVariant::Type::STRING ? std::string(pLink->AsString()) : std::string();
    if (strLink.find('\0') != std::string::npos)
        strLink.clear(); // not an address
    Check(pRoot->GetTouchable() == !strLink.empty(), "a banner touchable against its click address");
    links.vecOpened.clear();
    if (pRoot->GetTouchable())
        pRoot->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    Check(strLink.empty() ? links.vecOpened.empty()
                          : links.vecOpened.size() == 1 && links.vecOpened.front() == strLink,
          "a touch opened something other than the banner's address");
    CheckText(stage, pRoot, "fzBOTextTitle", show, "subject");
    CheckText(stage, pRoot, "fzBOTextDescription", show, "textline1");
    CheckText(stage, pRoot, "fzBOTextTermsConditions", show, "tctext");
}

// Builds the list the banner service hands out, from at most 16 entries; null entries are skipped.
// Types are taken over unfiltered, so a record can have a type the carousel has no page for, and
// "data" can be of any kind.
std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> Records(const CKtvVariant& list)
{
    std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecRecords;
    for (size_t n = 0; n < dbread::VectorSize(&list) && n < 16; ++n) {
        const CKtvVariant* pEntry = dbread::At(list, n);
        if (!pEntry)
            continue;
        ktvpokerlib::SKtvPokerPromoBannerRecord record;
        record.nProviderType = dbread::Int(dbread::Find(*pEntry, "type"));
        record.strId = dbread::String(dbread::Find(*pEntry, "id"));
        record.varData = Part(*pEntry, "data");
        vecRecords.push_back(std::move(record));
    }
    return vecRecords;
}

// Checks the carousel's limits after it is shown and after each step. nRecords and nEntries are
// upper bounds worked out by RunCarousel from the input, not numbers read back from the carousel.
void CheckCarousel(const ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel& carousel, size_t nRecords,
                   size_t nEntries)
{
    using Carousel = ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
    Check(carousel.GetSwitchDelayMs() >= Carousel::MIN_SWITCH_DELAY_MS &&
              carousel.GetSwitchDelayMs() <= Carousel::MAX_SWITCH_DELAY_MS,
          "a switch delay outside 1 s to 1 h");
    // A record can give at most one page for each setup entry: 2 records and 3 entries allow up to
    // 6 pages. With no record or no entry there must be no page at all.
    Check(carousel.GetPages().size() <= nRecords * nEntries, "more pages than records by entries");
    const int nSelected = carousel.GetSelectedPageIndex();
    // -1 stands for no selection. For an empty list the limit is raised to 1, so both -1 and 0
    // pass. The cast to int is needed, since -1 compared with an unsigned size would turn into a
    // huge number.
    Check(nSelected >= -1 && nSelected < static_cast<int>(std::max<size_t>(carousel.GetPages().size(), 1)),
          "a selected page outside the list");
}

// Builds a carousel from the input's setup and records, then lets "steps" act on it. The database,
// the services, the link listener and the page factories come first, because the carousel may use
// them from Create on; it lives in an inner block and is gone before they are taken back.
void RunCarousel(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                 const CKtvVariant& input)
{
    using Carousel = ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
    auto spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    // The delay goes into the configuration as it is, of whatever kind or size, and without the
    // key no value is stored. CheckCarousel then expects a delay within the limits in each case.
    if (const CKtvVariant* pDelay = dbread::Find(input, "delay"))
        spDatabase->m_mapValues[Carousel::CLIENT_CONFIG_SWITCH_DELAY] = *pDelay;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeBannersService service;
    const std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecFirst = Records(Part(input, "records"));
    const std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecLater = Records(Part(input, "records2"));
    service.vecRecords = vecFirst;
    bool bLater = false;
    CRefusingFilesService files;
    // Replaces the query set by the entry point, so during this run just the banner service and
    // the file cache can be found. Both are locals here and are captured by reference.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&service);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(&files);
            return true;
        }
        return false;
    });
    SLinks links;
    InstallLinkListener(links);
    // Only the static and back-office classes: a record of any other type gets no page instance.
    for (int32_t nType : {3, 4})
        Carousel::RegisterBannerPageFactory(nType, nullptr);
    // Back-office records get the checking page, so each image descriptor asked for inside the
    // carousel passes the same tests as in the single-page run.
    Carousel::RegisterBannerPageFactory(2, [] { return std::make_unique<CCheckedBOPage>(); });

    // A "tag" that is not a map is replaced by an empty one. The section id is added after the
    // input's own keys and has to match the "fzSection" key of the definitions below, through
    // which the carousel gets its setup.
    CKtvVariant tag = dbread::IsMap(&Part(input, "tag")) ? Part(input, "tag") : CKtvVariant(CKtvVariant::VariantMap());
    tag.AddToMap("pagesSetupDataSectionId", "fzSection");
    CKtvVariant tree = Json(R"({"type": "group", "id": "fzCar", "children": [{"type": "pageswitch", "id": "fzCarPageSwitch",
        "width": 320, "height": 80}, {"type": "pageindicator", "id": "fzCarPageIndicator", "width": 100, "height": 10}]})");
    tree.AddToMap("tag", tag);
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
    if (!spRoot)
        return;
    // The root joins the stage before Create, so that the page switch and the indicator can be
    // found by their ids through the stage.
    spHolder->AddChild(spRoot, true);
    CKtvVariant definitions;
    definitions.AddToMap("fzSection", Part(input, "section"));
    definitions.AddToMap("fzBOLandscape", Json(BO_PAGE));
    definitions.AddToMap("fzStaticLandscape", Json(STATIC_PAGE));
    CKtvObject object(&definitions.AsMap());
    const size_t nEntries = dbread::VectorSize(dbread::Find(Part(input, "section"), "supportedBanners"));
    // The steps can swap the two lists, so the larger one gives the bound: lists of 3 and 5
    // records allow up to 5 times the number of entries, whichever is in use.
    const size_t nRecords = std::max(vecFirst.size(), vecLater.size());
    {
        Carousel carousel;
        carousel.SetParentContainer(spHolder);
        if (carousel.Create(spRoot, &object)) {
            libzarn::IDisplayObject* pSwitch = stage.GetDisplayObject("fzCarPageSwitch");
            const CKtvVariant& steps = Part(input, "steps");
            carousel.Show(true);
            CheckCarousel(carousel, nRecords, nEntries);
            for (size_t n = 0; n < dbread::VectorSize(&steps) && n < 32; ++n) {
                // One number holds both the action and its argument: the remainder by 16 chooses
                // the action, and the quotient less one is the argument. 33 gives action 1 with
                // argument 1, and 1 gives action 1 with argument -1, so indices before the first
                // page turn up easily.
                const int64_t nStep = dbread::Int64(dbread::At(steps, n));
                const int64_t nArgument = nStep / 16 - 1;
                // The remainder of a negative number is negative in C++, so 16 is added and the
                // remainder taken again: -1 becomes 15. Actions 9 to 15 have no case of their own
                // and run the adapter walk in the default branch.
                switch (((nStep % 16) + 16) % 16) {
                case 0:
                    // The list changes between the two scripted ones.
                    bLater = !bLater;
                    // The service must hold the new list before the notice goes out, because the
                    // carousel can ask for the records while it handles the message.
                    service.vecRecords = bLater ? vecLater : vecFirst;
                    carousel.OnMessage(nullptr, ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED,
                                       CKtvVariant());
                    break;
                // The argument is passed on unchecked, so the finished page can be -1 or far past
                // the end; CheckCarousel then tests that the selection stayed in the list.
                case 1:
                    carousel.OnMessage(pSwitch, Carousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(nArgument));
                    break;
                case 2:
                    carousel.OnMessage(spRoot.get(), Carousel::ZRM_TIMER, CKtvVariant());
                    break;
                case 3:
                    carousel.OnMessage(stage.GetDisplayObject("fzCarPageIndicator"), Carousel::ZRM_PAGE_CHANGED,
                                       CKtvVariant(nArgument));
                    break;
                case 4:
                    carousel.OnMessage(spRoot.get(), Carousel::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                                       Part(input, "category"));
                    break;
                // The argument is cut to an int and used as the message id, so it can hit ids
                // named in the input's tag as well as ids the carousel knows nothing of. The
                // payload stays between -6 and 6.
                case 5:
                    // A listed listener or response id of the tag, with the argument as payload.
                    carousel.OnMessage(spRoot.get(), static_cast<int>(nArgument), CKtvVariant(nArgument % 7));
                    break;
                case 6:
                    carousel.OnMessage(nullptr, Carousel::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
                    break;
                // Turns the visibility around, so later steps also reach a hidden carousel, and
                // showing it again follows whatever happened in between.
                case 7:
                    carousel.Show(!carousel.GetVisible());
                    break;
                case 8:
                    carousel.OnMessage(nullptr, 4099, CKtvVariant(nArgument));
                    break;
                default: {
                    const int nPages = static_cast<int>(carousel.GetPages().size());
                    std::shared_ptr<Carousel::CPageSwitchAdapter> spAdapter = carousel.GetAdapter();
                    // Goes one index past each end, from -1 to nPages, as a page switch may ask
                    // for neighbours of the first and last page. A carousel without an adapter
                    // skips the walk.
                    for (int nIndex = -1; spAdapter && nIndex <= nPages; ++nIndex) {
                        std::shared_ptr<libzarn::IDisplayObject> spPage = spAdapter->GetPageContainerInstance(nIndex);
                        // The range is tested before the list is indexed; && stops there for the
                        // two outside indices. An outside index and a type other than 1 or 2 must
                        // both give no page, while a known type may still give none.
                        const bool bKnown = nIndex >= 0 && nIndex < nPages &&
                                            (carousel.GetPages()[static_cast<size_t>(nIndex)].nBannerType == 1 ||
                                             carousel.GetPages()[static_cast<size_t>(nIndex)].nBannerType == 2);
                        Check(!spPage || bKnown, "a page instance for a type without a page class");
                        // A page exists here only if the check above held, so the index is valid.
                        // The banner's data is copied before the check, because the touch inside
                        // CheckBanner runs listeners.
                        if (spPage && carousel.GetPages()[static_cast<size_t>(nIndex)].nBannerType == 2) {
                            CKtvVariant show = carousel.GetPages()[static_cast<size_t>(nIndex)].varBannerData;
                            CheckBanner(stage, spPage.get(), show, links);
                        }
                        // Odd steps detach each index right after fetching it, even steps leave
                        // the pages attached: 9 detaches, 10 does not. -1 detaches as well, since
                        // its remainder -1 is not zero. Detaching is also tried with a null page
                        // and with the two outside indices.
                        if (nStep % 2)
                            spAdapter->DetachPage(nIndex, spPage);
                    }
                    break;
                }
                }
                CheckCarousel(carousel, nRecords, nEntries);
            }
        }
    }
    // The carousel was destroyed at the end of the block above, so its root leaves the holder with
    // no owner still using it.
    spHolder->RemoveChild(spRoot, false);
    // The page factories belong to the class and not to one carousel; without this, the
    // registrations made above would carry over into the next input.
    Carousel::ResetBannerPageFactories();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// Shows up to 8 banners one after another on the same page object, so what one banner leaves
// behind (a text, a link, touchability) would show up when the next one is checked.
void RunBackOfficePage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                       const CKtvVariant& input)
{
    CRefusingFilesService files;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(&files);
        return true;
    });
    SLinks links;
    InstallLinkListener(links);
    CKtvVariant definitions;
    definitions.AddToMap("fzBOLandscape", Json(BO_PAGE));
    CKtvObject object(&definitions.AsMap());
    CKtvVariant creation = Part(input, "creation");
    // The prefix is added only to a map. Creation parameters of any other kind go to the page as
    // they are, and Create may then refuse, which ends the run.
    if (dbread::IsMap(&creation))
        creation.AddToMap("pageContainerDefPrefix", "fzBO");
    CCheckedBOPage page;
    page.SetCreationParams(creation);
    page.SetParentContainer(spHolder);
    if (!page.Create(spHolder, &object))
        return;
    const CKtvVariant& shows = Part(input, "shows");
    for (size_t n = 0; n < dbread::VectorSize(&shows) && n < 8; ++n) {
        const CKtvVariant& show = *dbread::At(shows, n);
        page.SetShowParams(show);
        page.Show(true);
        // Checked right after showing and again after the messages and the turn below, since a
        // reloaded page has to take its texts and its click address from the same show parameters
        // once more.
        CheckBanner(stage, page.GetPageContainerDispObject(), show, links);
        page.OnMessage(nullptr, 4099, CKtvVariant(static_cast<int64_t>(n)));
        page.OnMessage(&stage, 108193, CKtvVariant());
        // The two calls belong together and keep this order: the first comes before the layout
        // changes, the second after it. The orientation named is landscape both times, so the page
        // finds its "fzBOLandscape" definition again.
        page.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        page.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, &stage);
        CheckBanner(stage, page.GetPageContainerDispObject(), show, links);
        // Each second banner gets a disconnect while still visible. The banner after it is then
        // shown on a page that has already been through one, and must come out complete.
        if (n % 2)
            page.OnMessage(nullptr, ktvpokerlib::CPokerBODefinedBannerPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED,
                           CKtvVariant());
        page.Show(false);
    }
}

} // namespace

// libFuzzer calls this once, before the first input. The object trees are built through the
// display objects creator, so it must exist by then, and the digit cell type must be registered or
// the "digitaldigitcell" entries could not become the class CheckCells looks for. Both steps leave
// alone what is already there.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (pBoss && !pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(CELL_TYPE))
        pBoss->GetDisplayObjectsCreator()->Register(CELL_TYPE, &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The remainder maps each first byte to one of the four runs, so no input is wasted: 5 chooses
    // the same run as 1. An input of one byte leaves no JSON text for the parser.
    const uint8_t nSelector = data[0] % 4;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    // The stage gets a pointer to the window, so the window is declared first; locals are
    // destroyed in reverse order and the stage goes before it.
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fzHolder"})"));
    spStage->AddChild(spHolder, true);
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    // The factory holds the formatter weakly.
    const auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    // Set for the two promotion pages. The carousel and the back-office runs put their own query
    // in its place, so the promotions helper cannot be found there.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    if (nSelector == 0)
        RunPromoPage(*spStage, spHolder, input, helper);
    else if (nSelector == 1)
        RunZentrix21Page(*spStage, spHolder, input, helper);
    else if (nSelector == 2)
        RunCarousel(*spStage, spHolder, input);
    else
        RunBackOfficePage(*spStage, spHolder, input);
    // The factory is global and its service query refers to locals of this call, so it is reset
    // before they go out of scope. The fixed time is global too; setting it back keeps the clock
    // of one input out of the next, without which a finding might not repeat from its input alone.
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
