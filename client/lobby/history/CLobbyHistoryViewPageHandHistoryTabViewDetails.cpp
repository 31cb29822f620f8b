// The hand details of the hand-history tab: the gethanddetails request for a list row or a searched hand id, its
// answer taken on the listener's thread, the details objects and header, stepping, copy and replay.

#include <algorithm>
#include <cctype>
#include <string>

#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Tab = CLobbyHistoryViewPageHandHistoryTabView;

namespace {

// Fetches one hand's text from the server, keeps it as the stored hand and draws it.
// RetrieveHandDetails picks the hand from a row or the search box and builds the request body
// under the stage lock; SendDetailsRequest then posts it with the lock released. The answer comes
// back through OnHttpOperationCompleted or OnHttpOperationError, which run under the stage lock
// and change m_storedHand, m_strDetailsText and the waiting screen. A generation counter, raised
// by a new request and by an abort, makes late answers harmless. Header, copy and replay read the
// stored hand afterwards.
constexpr int TRANSFER_ABORTED = 42;

// The user's stored language wins if it is not empty, then the application default; with neither
// at hand the result is an empty string, which still goes into the request as its locale.
TKtvString<char> GetLocale()
{
    if (std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings()) {
        CKtvVariant language;
        if (spSettings->GetValue("language", language) && !dbread::String(&language).empty())
            return dbread::String(&language);
    }
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
        return pApp->GetAppDefaultLanguage();
    return {};
}

// Null when there is no application database, so callers test the result. The pointer is borrowed
// and must not be deleted.
ktvpokerlib::IKtvPokerDBHandHistoryTable* HandHistoryTable()
{
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBHandHistoryTable>(*spDatabase) : nullptr;
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The layout's pattern map tells where the text field sits under the header. A key that is absent
// or not a string, or a child that is not a text field, is skipped silently, so a layout may leave
// out fields it does not show.
void SetTextAt(libzarn::IDisplayObject* pHeader, const CKtvVariant& patterns, const char* pszKey,
               const TKtvString<char>& strText)
{
    const CKtvVariant* pPath = dbread::Find(patterns, pszKey);
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spChild =
        libzarn::CDisplayObject::GetChildByIndexPattern(pHeader, dbread::String(pPath));
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(spChild.get()))
        pText->SetText(strText);
}

} // namespace

// Trims white space at both ends and accepts nothing but decimal digits, at most MAX_SEARCH_DIGITS
// of them. " 12345 " gives "12345", while "12a", "-5" and blanks give an empty string, which the
// caller reads as not a hand id.
TKtvString<char> Tab::GetSearchableHandId(const TKtvString<char>& strTyped)
{
    std::string str(strTyped.c_str(), strTyped.size());
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes of non-ASCII text can have where char is signed.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    str.erase(str.begin(), std::find_if_not(str.begin(), str.end(), isSpace));
    // The reverse search stops at the last character that is not a space, and base() points just
    // behind it, so the erase removes the trailing spaces alone.
    str.erase(std::find_if_not(str.rbegin(), str.rend(), isSpace).base(), str.end());
    if (str.empty() || str.size() > MAX_SEARCH_DIGITS ||
        !std::all_of(str.begin(), str.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return {};
    return TKtvString<char>(str.c_str());
}

// A non-empty strSearched selects the search form: hid goes out as a string and uHandId and uTime
// are ignored. Otherwise hid and stime go out as numbers taken from the list row. Without token
// data the player fields are sent as empty strings.
CKtvVariant Tab::BuildDetailsRequestBody(uint64_t uHandId, uint64_t uTime, const TKtvString<char>& strSearched)
{
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    CKtvVariant body;
    body.AddToMap("playerid", spToken ? spToken->GetPlayerID() : TKtvString<char>());
    body.AddToMap("ketratoken", spToken ? spToken->GetPassword() : TKtvString<char>());
    if (strSearched.empty()) {
        body.AddToMap("hid", static_cast<unsigned long long>(uHandId));
        body.AddToMap("stime", static_cast<unsigned long long>(uTime));
    } else {
        body.AddToMap("hid", strSearched);
    }
    body.AddToMap("locale", GetLocale());
    return body;
}

// Copies the answer into the record field by field; a field the answer lacks keeps its former
// value, so a list row's data survives a sparse answer. The result tells the caller which screen
// to show. Nothing stands for an answer without a known status or without the hand's text.
Tab::eDetailsAnswer Tab::ApplyDetailsAnswer(const std::vector<unsigned char>& vecBody, SHandHistoryRecord& record,
                                           TKtvString<char>& strDetailsText)
{
    const CKtvVariant answer = CLobbyHistoryPageHandsListDataProvider::ParseAnswer(vecBody);
    const CKtvVariant* pStatus = dbread::Find(answer, "status");
    if (!pStatus || pStatus->GetType() != CKtvVariant::Type::STRING)
        return eDetailsAnswer::Nothing;
    const TKtvString<char> strStatus = dbread::String(pStatus);
    if (strStatus == "error")
        return dbread::String(dbread::Find(answer, "errorcode")) == "HAND_NOT_FOUND" ? eDetailsAnswer::HandNotFound
                                                                                    : eDetailsAnswer::Error;
    if (strStatus != "ok")
        return eDetailsAnswer::Nothing;
    if (const CKtvVariant* p = dbread::Find(answer, "endstack"))
        record.m_nEndStack = dbread::Int64(p);
    if (const CKtvVariant* p = dbread::Find(answer, "hcards")) {
        // Two characters a card, in the order of the text, as the list row shows them.
        const TKtvString<char> strCards = dbread::String(p);
        const std::string strAll(strCards.c_str(), strCards.size());
        // The old cards go first, since the record may already hold those of the list row. "AhKd"
        // is cut at 0 and 2 into "Ah" and "Kd"; an odd last character would become an entry of its
        // own.
        record.m_vecCards.clear();
        for (size_t i = 0; i < strAll.size(); i += 2)
            record.m_vecCards.emplace_back(strAll.substr(i, 2));
    }
    // A searched hand starts from a reset record, so its id comes from here. The header and the
    // replay do nothing while the id is 0.
    if (const CKtvVariant* p = dbread::Find(answer, "hid"))
        record.m_uHandId = dbread::UInt64(p);
    if (const CKtvVariant* p = dbread::Find(answer, "instance"))
        record.m_strInstance = dbread::String(p);
    if (const CKtvVariant* p = dbread::Find(answer, "startstack"))
        record.m_nStartStack = dbread::Int64(p);
    if (const CKtvVariant* p = dbread::Find(answer, "stime"))
        record.m_uTime = dbread::UInt64(p);
    if (const CKtvVariant* p = dbread::Find(answer, "totalpot"))
        record.m_nTotalPot = dbread::Int64(p);
    // Computed from the stacks instead of being read from the answer: start 2000 and end 1500 give
    // -500. The subtraction is done unsigned because it wraps on extreme values, where a signed
    // one would be undefined.
    record.m_nWinnings =
        static_cast<int64_t>(static_cast<uint64_t>(record.m_nEndStack) - static_cast<uint64_t>(record.m_nStartStack));
    const CKtvVariant* pText = dbread::Find(answer, "hh");
    if (!pText)
        return eDetailsAnswer::Nothing;
    if (pText->GetType() == CKtvVariant::Type::STRING)
        strDetailsText = pText->AsString();
    else
        strDetailsText = dbread::String(pText);
    return eDetailsAnswer::Show;
}

// A position of 0 or more names a list row; a negative one means a search for the typed id.
// Decisions and state changes happen under the stage lock, and sending waits until the lock is
// released, as SendDetailsRequest demands.
void Tab::RetrieveHandDetails(int nPosition)
{
    if (!m_pCurrentSet)
        return;
    CKtvVariant body;
    const char* pszWaitingKey = nullptr;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (nPosition < 0) {
            const TKtvString<char> strTyped =
                m_pCurrentSet->m_pHandIdInput ? m_pCurrentSet->m_pHandIdInput->GetText() : TKtvString<char>();
            // Fewer than two typed characters leave the current details and a running request
            // untouched.
            if (strTyped.size() < 2)
                return;
            // The old request is aborted before the stored hand is reset, so its answer cannot
            // fill the emptied record while the new search is being prepared.
            AbortDetailsRequest();
            m_nSelectedPosition = -1;
            m_storedHand.Reset();
            m_strDetailsText.clear();
            HideHandDetailsView();
            if (m_pCurrentSet->m_pHandIdInput)
                m_pCurrentSet->m_pHandIdInput->SetFocusedState(false);
            const TKtvString<char> strHandId = GetSearchableHandId(strTyped);
            // Unusable input is kept as typed, because NotFoundText quotes this string: typing
            // "12a" produces a message about "12a".
            m_strSearchedHandId = strHandId.empty() ? strTyped : strHandId;
            if (strHandId.empty()) {
                // Not a hand id: the server is not asked, the player is told at once.
                ShowWaitingScreen(NotFoundText(), false);
            } else {
                body = BuildDetailsRequestBody(0, 0, strHandId);
                pszWaitingKey = "lobby.historyView.searchingHandId";
            }
        } else if (const SHandHistoryRecord* pRecord =
                       m_spProvider ? m_spProvider->GetHandRecordData(nPosition) : nullptr) {
            m_nSelectedPosition = nPosition;
            // Tapping the hand that is already loaded shows it again without asking the server.
            // The text must be non-empty too, since the id is stored before the answer arrives and
            // may match while there is still nothing to show.
            if (pRecord->m_uHandId == m_storedHand.m_uHandId && !m_strDetailsText.empty()) {
                ShowHandDetailsView();
            } else {
                // The row's data is stored ahead of the answer, which then overwrites the fields
                // it carries. Clearing the text keeps the former hand's text from being taken for
                // this one's.
                m_storedHand = *pRecord;
                m_strDetailsText.clear();
                m_strSearchedHandId = std::to_string(pRecord->m_uHandId).c_str();
                body = BuildDetailsRequestBody(pRecord->m_uHandId, pRecord->m_uTime, {});
                pszWaitingKey = "lobby.historyView.retrievingHandsDetailsData";
            }
        } else {
            // The position holds no hand, for example behind the last one; the selected row stays
            // as it was.
            return;
        }
        // Marks the chosen row, or passes -1 after a search, because a searched hand belongs to no
        // row.
        if (m_spProvider)
            m_spProvider->SetSelectedRow(m_nSelectedPosition);
    }
    // The key stays null when no request is needed: the hand was already loaded, or the typed text
    // was no hand id.
    if (pszWaitingKey)
        SendDetailsRequest(body, pszWaitingKey);
}

// Quotes m_strSearchedHandId, which RetrieveHandDetails sets before either path that can end in
// this message. The second line invites a tap, which OnClick accepts because no request is running
// by then.
TKtvString<char> Tab::NotFoundText() const
{
    return FormatStringWithTags(Localized("lobby.historyView.handIdNotFound").c_str(), m_strSearchedHandId.c_str()) +
           "\n" + Localized("lobby.historyView.tapMessageToContinue");
}

// Called with the stage unlocked: the pool may wait for a lent listener's answer, which takes the stage lock.
void Tab::SendDetailsRequest(const CKtvVariant& body, const char* pszWaitingKey)
{
    // Drops the tab's hold on the previous listener before the pool is asked for another, and
    // makes answers to the earlier request stale.
    AbortDetailsRequest();
    void* pService = nullptr;
    if (m_strServiceBase.empty() ||
        !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IHttpListenerPoolService::IID, &pService))
        return;
    std::shared_ptr<CKtvHttpListener2> spListener =
        static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return;
    uint64_t uGeneration = 0;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        // Shown only after a listener has been obtained, and before the post, so that a quick
        // answer finds the waiting screen already up and can replace it.
        ShowWaitingScreen(Localized(pszWaitingKey), true);
        std::lock_guard<std::mutex> guard(m_mutexDetails);
        // The callbacks below remember this number. Starting from 0, a first request raises it to
        // 1 by its abort and to 2 here; a second one makes it 3 and 4. A late answer to the first
        // compares 2 with 4 and is dropped.
        uGeneration = ++m_uDetailsGeneration;
        m_spDetailsListener = spListener;
        m_bDetailsInProgress = true;
    }
    // The callbacks may outlive the stage, so they hold it weakly and lock it when they run.
    std::weak_ptr<libzarn::IStage> wpStage;
    if (auto* pFrameworkStage = dynamic_cast<libzarn::CStage*>(m_pStage))
        wpStage = pFrameworkStage->weak_from_this();
    // Separates a stage that has gone since, where the callback must do nothing, from a tab that
    // had no stage at the start, where it goes on with a null stage.
    const bool bStage = m_pStage != nullptr;
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    // The listener stores the callbacks, so a shared pointer captured in them would form a cycle
    // and keep the listener alive for good.
    const std::weak_ptr<CKtvHttpListener2> wpListener = spListener;
    // The stage lock first, then the tab's life: an answer for a request that was replaced or aborted meanwhile,
    // or one that arrives after the tab or its stage went, changes nothing.
    auto fnUnderLocks = [this, wpStage, bStage, life, uGeneration, wpListener](const std::function<void()>& fnBody) {
        const std::shared_ptr<libzarn::IStage> spStage = wpStage.lock();
        if (bStage && !spStage)
            return;
        ktvpokerlib::CKtvStageLock lock(spStage.get());
        life.RunIfAlive([&] {
            // Holds the listener until fnBody returns, because the handlers reset
            // m_spDetailsListener while they are still working for it.
            const std::shared_ptr<CKtvHttpListener2> spCurrent = wpListener.lock();
            {
                // The mutex covers the comparison alone: the handlers lock it again at their end,
                // and std::mutex is not recursive. The stage lock held around this keeps
                // AbortDetailsRequest from moving the generation between the check and fnBody.
                std::lock_guard<std::mutex> guard(m_mutexDetails);
                if (uGeneration != m_uDetailsGeneration || !spCurrent || spCurrent != m_spDetailsListener)
                    return;
            }
            fnBody();
        });
    };
    // Both callbacks are set before the post, since the answer may arrive on another thread at
    // once. The raw this is used only inside RunIfAlive.
    spListener->SetHttpRequestCompleteCallback([this, fnUnderLocks](CKtvHttpListener2* pListener, int nCode) {
        fnUnderLocks([&] { OnHttpOperationCompleted(pListener, nCode); });
    });
    spListener->SetHttpRequestErrorCallback([this, fnUnderLocks](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
        fnUnderLocks([&] { OnHttpOperationError(pListener, nTransfer, nCode); });
    });
    spListener->SetFailOnError(false);
    std::string strUrl(m_strServiceBase.c_str());
    // One trailing slash of the base address is removed before the path is joined on.
    if (!strUrl.empty() && strUrl.back() == '/')
        strUrl.pop_back();
    strUrl += GETHANDDETAILS_PATH;
    // If the post does not start, the abort clears the in-progress flag first, so the error screen
    // that follows can be dismissed by a tap.
    if (!spListener->HttpPost(strUrl.c_str(), KtvJsonStringify(body, false),
                              &ktvpokerlib::g_vecHttpHeaderContentTypeAppJson)) {
        AbortDetailsRequest();
        ShowWaitingScreen(ErrorText(), false);
    }
}

// Raising the generation makes callbacks of the current request drop out at their check, even one
// already waiting for the stage lock. Calling this with no request running is harmless. The locks
// are taken in the same order as in the callbacks, stage first and then the mutex; the reverse
// order could deadlock.
void Tab::AbortDetailsRequest()
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        std::lock_guard<std::mutex> guard(m_mutexDetails);
        ++m_uDetailsGeneration;
        spListener = std::move(m_spDetailsListener);
        m_bDetailsInProgress = false;
    }
    // Called after this function has released the mutex, because a callback started by the abort
    // takes the same mutex for its own check.
    if (spListener)
        spListener->AbortOperation();
}

// Runs inside the lock and generation check set up by SendDetailsRequest, so it can write the
// stored hand and its text directly. Whatever the outcome, the listener and the in-progress flag
// are cleared at the end.
void Tab::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    if (nHttpCode != 200 || !pListener) {
        ShowWaitingScreen(ErrorText(), false);
    } else {
        switch (ApplyDetailsAnswer(pListener->GetResponseData(), m_storedHand, m_strDetailsText)) {
        case eDetailsAnswer::Show:
            // The details are filled and shown before the waiting screen goes, so the player does
            // not see the old content between the two.
            ShowHandDetailsView();
            HideWaitingScreen();
            break;
        case eDetailsAnswer::HandNotFound:
            ShowWaitingScreen(NotFoundText(), false);
            break;
        case eDetailsAnswer::Error:
            ShowWaitingScreen(ErrorText(), false);
            break;
        // The waiting screen stays as it is; with the in-progress flag cleared below, a tap closes
        // it.
        case eDetailsAnswer::Nothing:
            break;
        }
    }
    std::lock_guard<std::mutex> guard(m_mutexDetails);
    m_spDetailsListener.reset();
    m_bDetailsInProgress = false;
}

// An aborted transfer shows no error, as it was ended on purpose; other transfer errors do. The
// request's state is cleared in both cases.
void Tab::OnHttpOperationError(CKtvHttpListener2* /*pListener*/, int nTransferCode, int /*nHttpCode*/)
{
    if (nTransferCode != TRANSFER_ABORTED)
        ShowWaitingScreen(ErrorText(), false);
    std::lock_guard<std::mutex> guard(m_mutexDetails);
    m_spDetailsListener.reset();
    m_bDetailsInProgress = false;
}

// An id of 0 means no hand is stored, so the table is not asked for it.
bool Tab::IsStoredHandInHistoryTable() const
{
    ktvpokerlib::IKtvPokerDBHandHistoryTable* pTable = HandHistoryTable();
    return pTable && m_storedHand.m_uHandId != 0 && pTable->IsHandRecordExist(m_storedHand.m_uHandId, false);
}

// Draws from the stored hand and text alone, so it serves a fresh answer, a repeated tap and the
// return after an orientation change alike. The header is filled before it is made visible.
void Tab::ShowHandDetailsView()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Where the layout has no separate area for the details, they take the list's place.
    if (!set.m_bSeparatedDetails)
        SetListVisible(false);
    SetupHandDetailsViewHeader();
    SetVisible(set.m_pDetailsHeader, true);
    SetVisible(set.m_pDetailsCloseButton, true);
    // Replay is offered if the tab has serialized replayer data or the local history table knows
    // the hand.
    SetVisible(set.m_pDetailsReplayButton, m_bReplayerSerializedData || IsStoredHandInHistoryTable());
    ShowStoredDetailsText();
    SetVisible(set.m_pDetailsView, true);
    // A searched hand has no place in the list, so there is nothing to step to and both buttons
    // are hidden, not merely disabled.
    if (m_nSelectedPosition < 0) {
        SetVisible(set.m_pPrevHandButton, false);
        SetVisible(set.m_pNextHandButton, false);
        return;
    }
    if (set.m_pPrevHandButton) {
        set.m_pPrevHandButton->SetEnabled(m_nSelectedPosition != 0);
        set.m_pPrevHandButton->SetVisible(true);
    }
    if (set.m_pNextHandButton) {
        // The next row must be a hand: the bottom filler row is never one.
        set.m_pNextHandButton->SetEnabled(m_spProvider && m_spProvider->GetHandRecordData(m_nSelectedPosition + 1));
        set.m_pNextHandButton->SetVisible(true);
    }
}

// Hides the details and clears the row mark, but keeps the stored hand, its text and
// m_nSelectedPosition, so the same hand can be shown again without a request. The list is not
// brought back here; callers that want it call SetListVisible themselves.
void Tab::HideHandDetailsView()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet) {
        for (libzarn::IDisplayObject* pObject :
             {m_pCurrentSet->m_pDetailsView, m_pCurrentSet->m_pDetailsHeader, m_pCurrentSet->m_pDetailsCloseButton,
              m_pCurrentSet->m_pDetailsReplayButton, m_pCurrentSet->m_pPrevHandButton, m_pCurrentSet->m_pNextHandButton})
            SetVisible(pObject, false);
    }
    if (m_spProvider)
        m_spProvider->SetSelectedRow(-1);
}

// Fills time, cards, pot and winnings at the places named by the header's childrenPatterns tag. It
// is also called when a card deck has loaded, to set the card textures anew.
void Tab::SetupHandDetailsViewHeader()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet || !m_pCurrentSet->m_pDetailsHeader || m_storedHand.m_uHandId == 0)
        return;
    libzarn::IDisplayObject* pHeader = m_pCurrentSet->m_pDetailsHeader;
    const CKtvVariant* pPatterns = dbread::Find(pHeader->GetTag(), "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return;
    SetTextAt(pHeader, *pPatterns, "timeText",
              ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(m_storedHand.m_uTime), "%H:%M:%S", true,
                                                          false, false));
    if (const CKtvVariant* pPath = dbread::Find(*pPatterns, "cardsContainer");
        pPath && pPath->GetType() == CKtvVariant::Type::STRING) {
        std::shared_ptr<libzarn::IDisplayObject> spCards =
            libzarn::CDisplayObject::GetChildByIndexPattern(pHeader, dbread::String(pPath));
        TKtvString<char> strDeck;
        void* pService = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
            strDeck = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService)->GetCurrentCardsDeckId();
        // The loop runs over the container's children, not over the cards, so unused places are
        // hidden: with four images and two cards, the images 2 and 3 disappear. A card without a
        // texture name is hidden too.
        const int nChildren = spCards ? spCards->GetChildrenCount() : 0;
        for (int i = 0; i < nChildren; ++i) {
            std::shared_ptr<libzarn::IDisplayObject> spChild = spCards->GetChildAt(i);
            auto* pImage = dynamic_cast<libzarn::CImage*>(spChild.get());
            const bool bCard = static_cast<size_t>(i) < m_storedHand.m_vecCards.size();
            const TKtvString<char> strTexture =
                bCard ? CLobbyHistoryPageHandsListDataProvider::GetCardTextureName(strDeck, m_storedHand.m_vecCards[i])
                      : TKtvString<char>();
            if (pImage && !strTexture.empty()) {
                pImage->SetTexture(std::string(strTexture.c_str()));
                pImage->SetVisible(true);
            } else if (spChild) {
                spChild->SetVisible(false);
            }
        }
    }
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // Only the two amounts need the formatter; time and cards are already set at this point.
    if (!spFormatter)
        return;
    SetTextAt(pHeader, *pPatterns, "potText",
              spFormatter->FormatCredits(m_storedHand.m_nTotalPot, libzarn::FORMAT_AMOUNT_AUTO));
    SetTextAt(pHeader, *pPatterns, "winningsText",
              spFormatter->FormatCredits(m_storedHand.m_nWinnings, libzarn::FORMAT_AMOUNT_AUTO));
}

// Returns 0 for a click it has dealt with and -1 to let OnClick try its other buttons. It needs a
// current object set, which OnMessage checks beforehand.
int Tab::OnDetailsClick(libzarn::IDisplayObject* pSender)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    const int nCount = set.m_pHandsList ? set.m_pHandsList->GetItemsCount() : 0;
    if (pSender == set.m_pPrevHandButton) {
        if (nCount > 0 && m_nSelectedPosition > 0)
            RetrieveHandDetails(m_nSelectedPosition - 1);
        return 0;
    }
    if (pSender == set.m_pNextHandButton) {
        // The test for 0 or more matters for a searched hand: its position is -1, and the next one
        // would be row 0, a hand unrelated to it.
        if (nCount > 0 && m_nSelectedPosition >= 0 && m_spProvider &&
            m_spProvider->GetHandRecordData(m_nSelectedPosition + 1))
            RetrieveHandDetails(m_nSelectedPosition + 1);
        return 0;
    }
    if (pSender == set.m_pDetailsCopyButton) {
        CopyDetailsText();
        return 0;
    }
    if (pSender == set.m_pDetailsReplayButton) {
        BroadcastReplay();
        return 0;
    }
    return -1;
}

// Does nothing while no text is loaded, so the clipboard keeps its content.
void Tab::CopyDetailsText()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (m_strDetailsText.empty() || !pDevice)
        return;
    const TKtvString<wchar_t> strWide =
        KtvString2WideString(std::string(m_strDetailsText.c_str(), m_strDetailsText.size()));
    pDevice->CopyTextToClipboard(strWide.c_str());
}

// Announces the stored hand to the framework, whose receiver opens the replayer; this tab does not
// open it itself.
void Tab::BroadcastReplay()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (m_storedHand.m_uHandId == 0 || !pBoss)
        return;
    CKtvVariant payload;
    payload.AddToMap("handId", static_cast<unsigned long long>(m_storedHand.m_uHandId));
    // The instance is named only for a hand in the local table, with "rp" in front: instance "77"
    // becomes "rp77". A hand replayable through the serialized data alone goes out without it.
    if (IsStoredHandInHistoryTable())
        payload.AddToMap("instanceId", TKtvString<char>("rp") + m_storedHand.m_strInstance);
    // The table type decides under which key the game id travels: 0 is a cash game, 1 a
    // multi-table tournament, and other values use the sngTournamentId key.
    const char* pszGameKey =
        m_nTableType == 0 ? "cashgameId" : (m_nTableType == 1 ? "mttTournamentId" : "sngTournamentId");
    payload.AddToMap(pszGameKey, static_cast<unsigned long long>(m_storedHand.m_uGameId));
    CKtvVariant specific;
    specific.AddToMap("replayerOpenFrom", "history");
    payload.AddToMap("specific", specific);
    pBoss->BroadcastFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, payload);
}
