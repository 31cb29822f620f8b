// The hands list's download: the requests of a day's chain of pages, the answers appended or merged into the
// held records, the game names of "refs", the filter and the sort.

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "client/lobby/history/ILobbyHistoryHandsListOwner.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CLobbyHistoryPageHandsListDataProvider;

namespace {

// Takes the first non-empty of three sources: the user's language setting, the application's
// default, and "en_US". The request therefore always carries a locale.
TKtvString<char> GetLocale()
{
    CKtvVariant language;
    std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (spSettings && spSettings->GetValue("language", language) && language.GetType() == CKtvVariant::Type::STRING &&
        !language.AsString().empty())
        return language.AsString();
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
        if (TKtvString<char> strDefault = pApp->GetAppDefaultLanguage(); !strDefault.empty())
            return strDefault;
    return "en_US";
}

} // namespace

void Provider::SHandHistoryRecord::Reset()
{
    *this = SHandHistoryRecord();
}

// Reads an entry by position: 0 hand id, 1 end stack, 2 time, 3 total pot, 5 game id, 6 instance,
// 7 cards, 8 start stack. Position 4 is not read. An entry with fewer than nine values is refused
// before any field changes.
bool Provider::SHandHistoryRecord::Fill(const CKtvVariant& entry)
{
    if (dbread::VectorSize(&entry) < 9)
        return false;
    m_uHandId = dbread::UInt64(dbread::At(entry, 0));
    m_nEndStack = dbread::Int64(dbread::At(entry, 1));
    m_uTime = dbread::UInt64(dbread::At(entry, 2));
    m_nTotalPot = dbread::Int64(dbread::At(entry, 3));
    m_uGameId = dbread::UInt64(dbread::At(entry, 5));
    m_strInstance = dbread::String(dbread::At(entry, 6));
    m_nStartStack = dbread::Int64(dbread::At(entry, 8));
    // The subtraction is done unsigned, because a signed overflow on extreme stacks would be
    // undefined. Ordinary values come out as expected: 1500 at the end and 2000 at the start give
    // -500.
    m_nWinnings = static_cast<int64_t>(static_cast<uint64_t>(m_nEndStack) - static_cast<uint64_t>(m_nStartStack));
    m_vecCards.clear();
    // The cards come as one string of two-character codes: "AhKd" becomes "Ah" and "Kd". An odd
    // length leaves a last piece of one character.
    const TKtvString<char> strCards = dbread::String(dbread::At(entry, 7));
    const std::string strAll(strCards.c_str(), strCards.size());
    // Each piece keeps its exact bytes: a NUL inside is no end of the code, so the piece stays unnamed.
    for (size_t i = 0; i < strAll.size(); i += 2)
        m_vecCards.emplace_back(strAll.substr(i, 2));
    return true;
}

// Any failure gives an empty variant, be it an empty body, a parser exception or a top level that
// is not a map. The half-filled value is dropped after an exception, so callers see either a whole
// map or nothing.
CKtvVariant Provider::ParseAnswer(const std::vector<unsigned char>& vecBody)
{
    CKtvVariant value;
    if (vecBody.empty())
        return value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(reinterpret_cast<const char*>(vecBody.data()),
                                                   static_cast<int>(vecBody.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        return CKtvVariant();
    }
    if (value.GetType() != CKtvVariant::Type::MAP)
        return CKtvVariant();
    return value;
}

Provider::CLobbyHistoryPageHandsListDataProvider(ILobbyHistoryHandsListOwner* pOwner) : m_pOwner(pOwner) {}

libzarn::IStage* Provider::OwnerStage() const
{
    ILobbyHistoryHandsListOwner* pOwner = Owner();
    return pOwner ? pOwner->GetHandsListStage() : nullptr;
}

// Without an owner the type is -1, the same value RequestData uses for "no table type given".
int Provider::OwnerTableType() const
{
    ILobbyHistoryHandsListOwner* pOwner = Owner();
    return pOwner ? pOwner->GetHandsListTableType() : -1;
}

void Provider::DetachOwner()
{
    // Must come before the owner is cleared: the cancel takes the stage lock, and the stage is
    // reached through the owner.
    CancelActivities();
    m_pOwner.store(nullptr);
}

Provider::~CLobbyHistoryPageHandsListDataProvider()
{
    // The order matters. The running request is cancelled first, then the life token ends so that
    // a late callback no longer enters this object, and only then are the records deleted. The
    // shown list points to the same records and owns none, and deleting the unused null slots is
    // harmless.
    CancelActivities();
    m_life.End();
    for (SHandHistoryRecord* pRecord : m_vecHeldRecords)
        delete pRecord;
}

// Returns the very stage it locked, and the caller hands that pointer to UnlockStage. Asking the
// owner again could give another answer after a detach and leave the lock held. With no stage
// nothing is locked and null is returned.
libzarn::IStage* Provider::LockStage()
{
    libzarn::IStage* pStage = OwnerStage();
    if (pStage)
        pStage->Lock();
    return pStage;
}

void Provider::UnlockStage(libzarn::IStage* pStage)
{
    if (pStage)
        pStage->Unlock();
}

uint64_t Provider::GetTodayStart()
{
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const TKtvString<char> strDate = ktvpokerlib::CDateTimeUtil::FormatTimestamp(nNow, "%Y-%m-%d", true, false, false);
    // Formatting to a bare date and converting it back at 0:00:00 cuts off the time of day.
    int64_t nStart = ktvpokerlib::CDateTimeUtil::ConvertDBDateInStringToPokerTimestamp(strDate, 0, 0, 0, true);
    CKtvVariant offset;
    std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    // The setting is in minutes and is subtracted as seconds, so an offset of 120 moves the start
    // 7200 seconds earlier. A result below zero becomes 0.
    if (spSettings && spSettings->GetValue("timeZoneOffset", offset) && dbread::IsNumber(&offset))
        nStart -= static_cast<int64_t>(dbread::Int(&offset)) * 60;
    return nStart > 0 ? static_cast<uint64_t>(nStart) : 0;
}

// Decides between three ways: a new selection clears everything and loads from the start, today is
// refreshed by merging, and an unchanged earlier day is filtered again or its chain resumed. The
// result is true only for a new selection, not whenever a request was sent.
bool Provider::RequestData(const CKtvVariant& payload)
{
    const CKtvVariant* pDate = dbread::Find(payload, "selectedDate");
    // Refused payloads return before the cancel, so a running chain goes on undisturbed.
    if (dbread::Find(payload, "handId") || !dbread::IsNumber(pDate))
        return false;
    // Raises the generation, so answers of the former chain are ignored from here on, even those
    // already on their way.
    CancelActivities();
    const uint64_t uSelectedDate = dbread::UInt64(pDate);
    const int32_t nTableType = dbread::Int(dbread::Find(payload, "tableType"), -1);
    bool bFilterChanged = false;
    // The filter value is a number given out by TakeRefs to a game name, with 0 for all games.
    // Without the key the current filter stays.
    if (const CKtvVariant* pBuyIn = dbread::Find(payload, "buyIn"); dbread::IsNumber(pBuyIn)) {
        if (dbread::Int(pBuyIn) != m_nGameFilter) {
            m_nGameFilter = dbread::Int(pBuyIn);
            bFilterChanged = true;
        }
    }
    const uint64_t uToday = GetTodayStart();
    const bool bToday = uSelectedDate == uToday;
    const bool bChanged = uSelectedDate != m_uDayStart || nTableType != m_nTableType;
    // A past day gains no new hands, so when it has been loaded completely it is served from the
    // held records without a request.
    if (!bChanged && !bToday) {
        m_bRefreshMode = false;
        if (m_bDayComplete) {
            if (bFilterChanged) {
                UpdateFilteredHandsList();
                NotifyObserversOnChanged();
            }
            return false;
        }
        // The chain broke off earlier, so it resumes at the stored page. With a stored id of 0
        // this is again a first request.
        SendRequest(m_uNextPageId != 0, m_uNextPageId);
        return false;
    }
    if (bChanged) {
        ClearCachedData();
        // ClearCachedData has just reset the filter to 0, so a value that was new in this payload
        // has to be set once more.
        if (bFilterChanged)
            m_nGameFilter = dbread::Int(dbread::Find(payload, "buyIn"));
        // Tells the views at once that the list is empty, so the rows of the former selection do
        // not stay until the answer arrives.
        libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
    }
    // Today's list can grow at its top while older hands are already held, so its answers are
    // merged by id and not appended.
    m_bRefreshMode = bToday;
    m_uDayStart = uSelectedDate;
    m_nTableType = nTableType;
    // A refresh of today asks for the newest page again; a new selection starts from its first page.
    SendRequest(false, bChanged || bToday ? 0 : m_uNextPageId);
    return bChanged;
}

// Posts one page request and installs the callbacks that carry the chain on: each good answer ends
// in ContinueOrEnd, which may call this again. A hand id of 0 asks for the first page. False means
// that nothing could be sent.
bool Provider::SendRequest(bool bFollowUp, uint64_t uHid)
{
    void* pService = nullptr;
    if (m_strServiceBase.empty() ||
        !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IHttpListenerPoolService::IID, &pService))
        return false;
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        // A follow-up reuses the listener of its chain. After a cancel or the end of a chain the
        // member is empty, and a new listener is taken from the pool. The mutex covers only the
        // pointer, not the request.
        std::lock_guard<std::mutex> lock(m_mutexListener);
        spListener = m_spListener;
    }
    if (!spListener)
        spListener = static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return false;
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    CKtvVariant body;
    body.AddToMap("playerid", spToken ? spToken->GetPlayerID() : TKtvString<char>());
    body.AddToMap("ketratoken", spToken ? spToken->GetPassword() : TKtvString<char>());
    body.AddToMap("stime", static_cast<unsigned long long>(m_uDayStart));
    // A first request leaves out an unset table type, while a follow-up sends it even when it is
    // -1.
    if (bFollowUp || m_nTableType >= 0)
        body.AddToMap("tabletype", static_cast<int>(m_nTableType));
    body.AddToMap("locale", GetLocale());
    if (uHid != 0)
        body.AddToMap("hid", static_cast<unsigned long long>(uHid));
    // The callbacks carry the generation of this moment. CancelActivities raises the counter, so
    // an answer to a cancelled request no longer matches.
    const uint64_t uGeneration = m_uGeneration.load();
    libzarn::IStage* pStage = OwnerStage();
    // The weak pointer tells a late callback whether the stage still exists. The raw pointer is
    // only compared with null and never used, as it may dangle by then. A stage that is no CStage
    // leaves the weak pointer empty, and its answers are dropped.
    std::weak_ptr<libzarn::IStage> wpStage;
    if (auto* pFrameworkStage = dynamic_cast<libzarn::CStage*>(pStage))
        wpStage = pFrameworkStage->weak_from_this();
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    // The stage lock comes before the life token's, as everywhere else the provider is called; a late answer
    // after the stage went touches nothing.
    auto fnUnderLocks = [life, pStage, wpStage](const std::function<void()>& fnBody) {
        const std::shared_ptr<libzarn::IStage> spStage = wpStage.lock();
        if (pStage && !spStage)
            return;
        ktvpokerlib::CKtvStageLock lock(spStage.get());
        life.RunIfAlive(fnBody);
    };
    spListener->SetHttpRequestCompleteCallback([this, fnUnderLocks, uGeneration](CKtvHttpListener2* pListener, int nCode) {
        fnUnderLocks([&] { OnAnswer(uGeneration, pListener, nCode); });
    });
    spListener->SetHttpRequestErrorCallback(
        [this, fnUnderLocks, uGeneration](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
            fnUnderLocks([&] { OnFailure(uGeneration, pListener, nTransfer, nCode); });
        });
    spListener->SetFailOnError(false);
    {
        // Stored before the post, so that CancelActivities can find and abort the request from the
        // moment it runs.
        std::lock_guard<std::mutex> lock(m_mutexListener);
        m_spListener = spListener;
    }
    // Kept so that ContinueOrEnd can notice a continuation that leads back to the same page.
    m_uLastSentHid = uHid;
    std::string strUrl(m_strServiceBase.c_str());
    // One trailing slash is dropped, so a base with it and a base without it give the same
    // address.
    if (!strUrl.empty() && strUrl.back() == '/')
        strUrl.pop_back();
    strUrl += GETHANDS_PATH;
    return spListener->HttpPost(strUrl.c_str(), KtvJsonStringify(body, false),
                                &ktvpokerlib::g_vecHttpHeaderContentTypeAppJson);
}

void Provider::OnAnswer(uint64_t uGeneration, CKtvHttpListener2* pListener, int nHttpCode)
{
    // Runs with the stage lock held by the callback. The counter is raised under the same lock, so
    // with a stage present it cannot change between this test and the end of the handling.
    if (uGeneration == m_uGeneration.load())
        OnHttpOperationCompleted(pListener, nHttpCode);
}

void Provider::OnFailure(uint64_t uGeneration, CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode)
{
    if (uGeneration == m_uGeneration.load())
        OnHttpOperationError(pListener, nTransferCode, nHttpCode);
}

void Provider::CancelActivities()
{
    // Under the stage lock, so that an answer being applied finishes first and a later one sees the new generation.
    libzarn::IStage* pStage = LockStage();
    // Must be raised before the lock is released. A callback waiting for it would otherwise still
    // find its own generation and apply its answer.
    ++m_uGeneration;
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard<std::mutex> lock(m_mutexListener);
        spListener = std::move(m_spListener);
    }
    UnlockStage(pStage);
    // This method holds neither lock any more at this point. The callbacks take the stage lock
    // themselves, so an abort that waited for one of them under that lock would never return.
    if (spListener)
        spListener->AbortOperation();
}

// Only drops the provider's reference and aborts nothing. It is for requests that have ended,
// while CancelActivities is for running ones.
void Provider::ReleaseListener()
{
    std::lock_guard<std::mutex> lock(m_mutexListener);
    m_spListener.reset();
}

void Provider::NotifyOwnerOfError()
{
    if (ILobbyHistoryHandsListOwner* pOwner = Owner())
        pOwner->OnHandsListDataUpdatedAdapterNotify(true);
}

void Provider::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    if (nHttpCode != 200 || !pListener) {
        NotifyOwnerOfError();
        ReleaseListener();
        return;
    }
    const CKtvVariant answer = ParseAnswer(pListener->GetResponseData());
    const CKtvVariant* pStatus = dbread::Find(answer, "status");
    if (!pStatus)
        return;
    if (dbread::String(pStatus) != "ok") {
        NotifyOwnerOfError();
        ReleaseListener();
        return;
    }
    const CKtvVariant* pHands = dbread::Find(answer, "hands");
    libzarn::IStage* pStage = LockStage();
    const SAnswerCounts counts = pHands ? TakeHands(*pHands) : SAnswerCounts();
    UnlockStage(pStage);
    bool bRefs = false;
    // The game names are taken only with an answer that brought entries.
    if (counts.nEntries > 0)
        if (const CKtvVariant* pRefs = dbread::Find(answer, "refs"); dbread::IsMap(pRefs)) {
            pStage = LockStage();
            bRefs = TakeRefs(*pRefs);
            UnlockStage(pStage);
        }
    const bool bNoHands = dbread::VectorSize(pHands) == 0;
    // Views are told when there is something to show, and also when the answer held no hands at
    // all, so that an empty day is reported too. A refresh that brings only hands already held,
    // and no names, passes silently.
    if (ILobbyHistoryHandsListOwner* pOwner = Owner(); (bNoHands || counts.nTaken > 0 || bRefs) && pOwner) {
        // The shown list is rebuilt before anyone is notified, because the observers read it in
        // response.
        UpdateFilteredHandsList();
        libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
        pOwner->OnHandsListDataUpdatedAdapterNotify(false);
    }
    ContinueOrEnd(dbread::Find(answer, "nexthid"), counts);
}

Provider::SAnswerCounts Provider::TakeHands(const CKtvVariant& hands)
{
    SAnswerCounts counts;
    if (hands.GetType() != CKtvVariant::Type::VECTOR)
        return counts;
    const CKtvVariant::VariantVector& vecEntries = hands.AsVector();
    // Counts all entries, the malformed ones included, while nTaken counts only those stored.
    // ContinueOrEnd compares the two to see whether a refresh has met hands already held.
    counts.nEntries = vecEntries.size();
    if (m_bRefreshMode) {
        TakeHandsInRefreshMode(vecEntries, counts);
    } else {
        for (const auto& spEntry : vecEntries) {
            // Everything that could go wrong is tested first, since GetNextAvailableRecord already
            // counts the slot as held. After this the Fill cannot fail and leave an empty record
            // behind.
            if (!spEntry || dbread::VectorSize(spEntry.get()) < 9 || m_uHeldCount >= MAX_HELD_RECORDS)
                continue;
            GetNextAvailableRecord()->Fill(*spEntry);
            ++counts.nTaken;
        }
    }
    if (m_uHeldCount > 0)
        m_uNewestId = m_vecHeldRecords[0]->m_uHandId;
    return counts;
}

// The held records stay in descending hand-id order: each entry goes before the first held record with a smaller
// id, an id already held is skipped.
void Provider::TakeHandsInRefreshMode(const CKtvVariant::VariantVector& vecEntries, SAnswerCounts& counts)
{
    SHandHistoryRecord parsed;
    for (auto it = vecEntries.rbegin(); it != vecEntries.rend(); ++it) {
        if (!*it || !parsed.Fill(**it) || m_uHeldCount >= MAX_HELD_RECORDS)
            continue;
        const auto itBegin = m_vecHeldRecords.begin();
        const auto itEnd = itBegin + static_cast<std::ptrdiff_t>(m_uHeldCount);
        // The comparison is turned round for the descending order. With 90, 70, 50 held, the id 80
        // finds the place of 70, index 1.
        const auto itPlace = std::lower_bound(itBegin, itEnd, parsed.m_uHandId,
                                              [](const SHandHistoryRecord* p, uint64_t uId) { return p->m_uHandId > uId; });
        if (itPlace != itEnd && (*itPlace)->m_uHandId == parsed.m_uHandId)
            continue;
        // The place is kept as an index because GetNextAvailableRecord may enlarge the vector,
        // which makes the iterators above invalid.
        const size_t nPlace = static_cast<size_t>(itPlace - itBegin);
        SHandHistoryRecord* pRecord = GetNextAvailableRecord();
        *pRecord = std::move(parsed);
        // The new record sits at the end and is turned into its place, the others moving down by
        // one: 90, 70, 50, 80 becomes 90, 80, 70, 50. Only pointers move, the records stay where
        // they are.
        std::rotate(m_vecHeldRecords.begin() + static_cast<std::ptrdiff_t>(nPlace),
                    m_vecHeldRecords.begin() + static_cast<std::ptrdiff_t>(m_uHeldCount - 1),
                    m_vecHeldRecords.begin() + static_cast<std::ptrdiff_t>(m_uHeldCount));
        ++counts.nTaken;
        // The move left the strings and cards in an unspecified state, so the next entry starts
        // from a fresh record.
        parsed = SHandHistoryRecord();
    }
}

// Turns the map of game id to name round, so that one name covers all its games. If ids 101 and
// 205 carry the same first name, both are filed under number 1, and the filter value 1 then shows
// the hands of both.
bool Provider::TakeRefs(const CKtvVariant& refs)
{
    for (const auto& [strKey, spName] : refs.AsMap()) {
        const TKtvString<char> strName = dbread::String(spName.get());
        auto itName = m_mapGameNames.find(strName);
        // Numbers start at 1 through the pre-increment, which leaves 0 free to mean "no filter". A
        // known name keeps its number, so a filter already chosen stays valid as further pages
        // arrive.
        if (itName == m_mapGameNames.end())
            itName = m_mapGameNames.emplace(strName, ++m_nGameNameCounter).first;
        const uint64_t uGameId = std::strtoull(strKey.c_str(), nullptr, 10);
        m_mapGamesOfName[itName->second][uGameId] = true;
    }
    return true;
}

void Provider::ContinueOrEnd(const CKtvVariant* pNextHid, const SAnswerCounts& counts)
{
    // An answer without a numeric continuation is the last page of the day.
    if (!dbread::IsNumber(pNextHid)) {
        EndChain(true);
        return;
    }
    uint64_t uHid = dbread::UInt64(pNextHid);
    // A refresh that stored fewer hands than it received has normally reached hands held already.
    // The gap at the top is closed then, and the stored page id must not be replaced by the
    // server's, which points into a stretch already loaded.
    const bool bKeepNextPageId = m_bRefreshMode && counts.nTaken < counts.nEntries;
    libzarn::IStage* pStage = LockStage();
    // Jumps to the oldest held hand. If 10 of 50 entries were new, the next request starts from
    // the last held id instead of walking through the known pages again.
    if (bKeepNextPageId && m_uHeldCount > 0)
        uHid = m_vecHeldRecords[m_uHeldCount - 1]->m_uHandId;
    // Outside a refresh a page that stored nothing ends the chain. In a refresh that is normal, as
    // all its hands may be known, and the chain ends once the same oldest id would be asked for
    // twice.
    const bool bStuck = uHid == 0 || uHid == m_uLastSentHid || m_uHeldCount >= MAX_HELD_RECORDS ||
                        (!m_bRefreshMode && counts.nTaken == 0);
    UnlockStage(pStage);
    // A server that repeats its continuation, or pages that add nothing, would keep the chain going for ever.
    if (bStuck) {
        EndChain(true);
        return;
    }
    // Remembered so that RequestData can resume here when the chain is broken off by an error or a
    // cancel.
    if (!bKeepNextPageId)
        m_uNextPageId = uHid;
    SendRequest(true, uHid);
}

// With the day marked complete, RequestData answers a repeated selection of a past day from the
// held records. The page id goes back to 0 because there is nothing left to resume.
void Provider::EndChain(bool bDayComplete)
{
    m_bRefreshMode = false;
    m_uNextPageId = 0;
    m_bDayComplete = bDayComplete;
    ReleaseListener();
}

void Provider::OnHttpOperationError(CKtvHttpListener2* /*pListener*/, int nTransferCode, int /*nHttpCode*/)
{
    // Transfer code 42 is the one failure the owner does not hear about. The listener is released
    // either way, while the page id and the incomplete mark stay, so selecting the same past day
    // again resumes the chain.
    if (nTransferCode != 42)
        NotifyOwnerOfError();
    ReleaseListener();
}

// Rebuilds the shown list from the held one. It holds borrowed pointers into the held records, so
// it has to be rebuilt whenever those are added to. A filter number without any games gives an
// empty list, not the full one.
void Provider::UpdateFilteredHandsList()
{
    libzarn::IStage* pStage = LockStage();
    m_vecShownRecords.clear();
    // Only the first m_uHeldCount slots count. Those behind are null or hold leftovers of an
    // earlier day waiting to be reused.
    const auto itHeldEnd = m_vecHeldRecords.begin() + static_cast<std::ptrdiff_t>(m_uHeldCount);
    if (m_nGameFilter == 0) {
        m_vecShownRecords.assign(m_vecHeldRecords.begin(), itHeldEnd);
    } else if (const auto itGames = m_mapGamesOfName.find(m_nGameFilter); itGames != m_mapGamesOfName.end()) {
        for (auto it = m_vecHeldRecords.begin(); it != itHeldEnd; ++it)
            if (itGames->second.count((*it)->m_uGameId))
                m_vecShownRecords.push_back(*it);
    }
    SortRecords(m_vecShownRecords);
    UnlockStage(pStage);
}

// Sorts in descending order by time (0), total pot (1) or winnings (2). Any other column leaves
// the held order. The direction flag plays no part here.
void Provider::SortRecords(std::vector<SHandHistoryRecord*>& vecRecords)
{
    if (vecRecords.empty())
        return;
    switch (m_nSortColumn) {
    case 0:
        std::stable_sort(vecRecords.begin(), vecRecords.end(),
                         [](const SHandHistoryRecord* a, const SHandHistoryRecord* b) { return a->m_uTime > b->m_uTime; });
        break;
    case 1:
        std::stable_sort(vecRecords.begin(), vecRecords.end(), [](const SHandHistoryRecord* a, const SHandHistoryRecord* b) {
            return a->m_nTotalPot > b->m_nTotalPot;
        });
        break;
    case 2:
        std::stable_sort(vecRecords.begin(), vecRecords.end(), [](const SHandHistoryRecord* a, const SHandHistoryRecord* b) {
            return a->m_nWinnings > b->m_nWinnings;
        });
        break;
    default:
        break;
    }
}

Provider::SHandHistoryRecord* Provider::GetNextAvailableRecord()
{
    libzarn::IStage* pStage = LockStage();
    // Grows by 100 slots at a time: with 100 of 100 in use the vector goes to 200, the new ones
    // null until first needed. Each record is allocated on its own, so pointers in the shown list
    // survive the growth. The limit of MAX_HELD_RECORDS is the callers' to check.
    if (m_uHeldCount >= m_vecHeldRecords.size())
        m_vecHeldRecords.resize(m_vecHeldRecords.size() + 100, nullptr);
    SHandHistoryRecord*& pSlot = m_vecHeldRecords[m_uHeldCount];
    // A slot left over from an earlier day is reused, and must be reset so that none of its old
    // values show through.
    if (pSlot)
        pSlot->Reset();
    else
        pSlot = new SHandHistoryRecord();
    SHandHistoryRecord* pRecord = pSlot;
    ++m_uHeldCount;
    UnlockStage(pStage);
    return pRecord;
}

void Provider::ClearCachedData()
{
    // Comes first, so that no answer of the old selection can fill the lists again after they are
    // emptied.
    CancelActivities();
    libzarn::IStage* pStage = LockStage();
    m_mapGameNames.clear();
    m_mapGamesOfName.clear();
    m_vecShownRecords.clear();
    // The counter, the name maps and the filter are reset together. Numbers are given out anew for
    // the next selection, so an old filter value would then stand for another name.
    m_nGameNameCounter = 0;
    m_nGameFilter = 0;
    // Only the count goes to 0. The records stay allocated for GetNextAvailableRecord to reuse,
    // and the destructor frees them.
    m_uHeldCount = 0;
    m_uNextPageId = 0;
    m_uNewestId = 0;
    m_bRefreshMode = false;
    m_bDayComplete = false;
    m_uLastSentHid = 0;
    UnlockStage(pStage);
}

std::map<TKtvString<char>, int32_t> Provider::GetRefrerences()
{
    libzarn::IStage* pStage = LockStage();
    // Copied under the lock, so the caller can walk through the names while further answers add to
    // the map.
    std::map<TKtvString<char>, int32_t> mapCopy = m_mapGameNames;
    UnlockStage(pStage);
    return mapCopy;
}

size_t Provider::GetReferencesCount()
{
    libzarn::IStage* pStage = LockStage();
    const size_t nCount = m_mapGameNames.size();
    UnlockStage(pStage);
    return nCount;
}

// Returns whether column or direction changed, but only a new column rebuilds the shown list,
// since the sort does not depend on the direction. Observers are not notified here.
bool Provider::SetSortParameters(int nColumn, bool bReversed)
{
    const bool bChanged = nColumn != m_nSortColumn || bReversed != m_bReversed;
    m_bReversed = bReversed;
    // Equal keys keep their held order, whatever column sorted the list before.
    if (nColumn != m_nSortColumn) {
        m_nSortColumn = nColumn;
        UpdateFilteredHandsList();
    }
    return bChanged;
}

uint64_t Provider::GetHeldCount()
{
    libzarn::IStage* pStage = LockStage();
    const uint64_t uCount = m_uHeldCount;
    UnlockStage(pStage);
    return uCount;
}

// The vector is a copy but the records are not: they belong to the provider, and after
// ClearCachedData the same objects are filled with other hands. The pointers should not be kept
// beyond the current use.
std::vector<const Provider::SHandHistoryRecord*> Provider::GetHeldRecords()
{
    libzarn::IStage* pStage = LockStage();
    std::vector<const SHandHistoryRecord*> vecHeld(m_vecHeldRecords.begin(),
                                                   m_vecHeldRecords.begin() + static_cast<std::ptrdiff_t>(m_uHeldCount));
    UnlockStage(pStage);
    return vecHeld;
}

// Reads 0 both before a first continuation is stored and after the chain has ended. IsDayComplete
// tells the two apart.
uint64_t Provider::GetNextPageId()
{
    ktvpokerlib::CKtvStageLock lock(OwnerStage());
    return m_uNextPageId;
}

bool Provider::IsRefreshMode()
{
    ktvpokerlib::CKtvStageLock lock(OwnerStage());
    return m_bRefreshMode;
}

bool Provider::IsDayComplete()
{
    ktvpokerlib::CKtvStageLock lock(OwnerStage());
    return m_bDayComplete;
}

uint64_t Provider::GetDayStart()
{
    ktvpokerlib::CKtvStageLock lock(OwnerStage());
    return m_uDayStart;
}

int32_t Provider::GetTableType()
{
    ktvpokerlib::CKtvStageLock lock(OwnerStage());
    return m_nTableType;
}
