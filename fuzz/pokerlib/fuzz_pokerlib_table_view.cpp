// A table's view fed with server table messages: up to 64 lines "kind TAB payload-JSON [TAB H]" (H: a hand
// message) go through the real table state into nine seats and the board on a stage; after each line every seat is
// handed its record, a "finished" line's winning hands are lit, the juggler and the stage step 100 ms and the posted
// messages reach the seats and the board. Invariants: no crash or hang; every seat is in one of its states; an
// alias shows at most 64 code points; a shown equity label reads ">99%", "<1%" or 0% to 100%; no action request
// (109198 to 109201) is ever posted without a click or key; the board holds 0, 3, 4 or 5 cards; a shown turn timer
// runs for 1 s to 3600 s; a seat holds its own count of hole cards and only a second one is ever face down; a
// "lowbb" line for the table's instance with a "warn" sets the hero seat's warning, which shows exactly while on;
// an "emote" line reaches the seat of its "seat"; a seat never shows the disconnected icon beside the time-bank
// countdown; an "avatars" line ("true"/"false") switches the avatars and the hero's plate takes its configured width
// for the avatar shown or hidden; an "orientation" line turns every seat to portrait and back, and each comes back
// in its state with its alias and warning. The hero's action panel and time bank button hear every turn: Check and
// Call, and Bet and Raise, are never shown together, a shown bet control's amount lies within its limits, and the
// time bank counts down 0 s to 3600 s whatever a turn-mode-1 pturn grants. A seated cash table's leave and sit-out
// panel on the same stage hears the sit-out lines: "sitstate" (the seat status the table state reports), "sitout"
// and "sitin" answers (kind "sitout/ok", "sitin/error", ...), "notify/sitouttime", the panel's submits ("sitsubmit",
// any number), its opening and closing ("sitpanel") and a chosen row ("sitchoose"); the slide's frames and juggler
// step with every line. Its countdown never ends more than a day ahead, and no request is sent again while the
// same one waits for its answer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/sitout/support/SitOutTableAndLayout.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;

const CFuzzCheck Check("table view");
constexpr size_t MAX_LINES = 64;
constexpr int SEATS = 9;
constexpr const char* COMMON_CONFIG = R"([{}, {"childrenPatterns": {
    "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
    "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
    "sitoutIndicatorImage": "0/5", "turnTimer": "0/6", "statusIndicatorsContainer": "0/7",
    "timebankIndicatorGroup": "0/7/0", "timebankIndicatorText": "0", "disconnectedIndicatorAnimation": "0/7/1",
    "lowBBWarningIndicator": "0/8", "lowBBWarningImage": "0", "rebuyImage": "0/9", "touchRebuyQuad": "0/10",
    "touchBBToggleQuad": "0/11", "emotionsContainer": "0/12", "imageDailySpecialsLeaderIndicator": "0/13"},
    "playerPlateHeightNormal": 40, "playerPlateHeightExtended": 60, "action_colors": {"0": 4278190335},
    "playerPlateWidthAvatar": 120, "playerPlateWidthNoAvatar": 90}])";
constexpr int PLATE_WIDTH_AVATAR = 120;
constexpr int PLATE_WIDTH_NO_AVATAR = 90;
// Each seat owns its hole cards and reveals the hero's face-down card a little after the deal.
constexpr const char* SEAT_ENTRY = R"({"handCardsOwner": true, "timeFaceDownCardAutoReveal": 250,
    "cards": {"avatar_left_aligned": [{"pos": [0, 0]}, {"pos": [20, 0]}]}, "hero_cards": [{"pos": [0, 50]}]})";
constexpr const char* EQUITY_CONFIG =
    R"({"childrenPatterns": {"Landscape": {"equityImage": "0", "equityText": "1"}}, "colors": {"1": 11141120}})";

// The board's deck: a 3D card in a tween wrapper and one short timeline for every street.
constexpr const char* BOARD_CARD_OBJECT =
    R"({"type":"tweenanimation_ltd","children":[{"type":"ktvpokerplayingcard3d"}]})";
constexpr const char* BOARD_ANIMATIONS = R"({"flopCard0":[{"time":0,"x":0},{"time":150,"x":100}],
    "flopCard1":[{"time":0,"x":0},{"time":150,"x":100}],"flopCard2":[{"time":0,"x":0},{"time":150,"x":100}],
    "turn":[{"time":0,"x":0},{"time":150,"x":100}],"river":[{"time":0,"x":0},{"time":150,"x":100}]})";

CKtvVariant Json(const char* pszText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszText), std::strlen(pszText));
}

// The table the seats ask: its real state, every seat setting on, amounts as "$<n>".
class CViewTable : public ktvpokertest::CFakeTableModule {
public:
    CViewTable() : CFakeTableModule("view-table")
    {
        Parameters params;
        params.m_strInstance = "sg000001";
        Initialize(nullptr, &params);
        CKtvVariant settings;
        settings.Reset(CKtvVariant::Type::MAP);
        for (const char* pszKey : {"showAllInEquity", "blurFoldedAvatars", "showdownHandStrength", "showWinningHands"})
            settings.AddToMap(pszKey, CKtvVariant(true));
        m_settings.Update(&settings);
    }
    CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool IsAvatarVisible() override { return m_bAvatars; }
    // The hero's second card goes face down after an ace.
    int32_t GetDealHeroHandCardsFaceDownMode() override { return 2; }
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>("$" + std::to_string(nAmount));
    }

    CKtvPokerTableSettingsCache m_settings;
    CKtvPokerDataTableState m_state;
    bool m_bAvatars = true;
};

// Keeps the posted messages with their targets and hands them to the seats, as the message thread would.
class CViewWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, int nId,
                                  const CKtvVariant& payload) override
    {
        Check(nId < ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD || nId > ZRM_KTVPOKERLIB_TABLE_ACTION_BET,
              "no action request without a click or key");
        m_vecPosted.emplace_back(spTarget, nId, payload);
    }
    void Deliver(std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>>& seats,
                 CKtvPokerTableCardsContainer& board, CKtvPokerTableLeaveSitOutUI& sitOut)
    {
        std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> posted;
        posted.swap(m_vecPosted);
        for (auto& [spTarget, nId, payload] : posted) {
            for (auto& spSeat : seats)
                spSeat->OnMessage(spTarget.get(), nId, payload);
            board.OnMessage(spTarget.get(), nId, payload);
            sitOut.OnMessage(spTarget.get(), nId, payload);
        }
    }

    mutable libzarn::CJuggler m_juggler;

private:
    std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> m_vecPosted;
};

std::shared_ptr<libzarn::IDisplayObject> AddSeatTree(libzarn::IDisplayObject& stage, int n)
{
    auto spRoot = libzarn::CFrameLayout::Create();
    spRoot->SetID(("tablePlayerPos" + std::to_string(n)).c_str());
    auto spGroup = libzarn::CFrameLayout::Create();
    spGroup->AddChild(libzarn::CImage::Create(), false);
    spGroup->AddChild(CKtvPokerAvatar::Create(), false);
    auto spData = libzarn::CFrameLayout::Create();
    spData->AddChild(libzarn::CTextField::Create(), false);
    spData->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(spData, false);
    spGroup->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(libzarn::CImage::Create(), false);
    spGroup->AddChild(CKtvPokerPlayerTurnTimer::Create(), false);
    auto spStatus = libzarn::CFrameLayout::Create();
    // The time bank and the disconnected icon start hidden, as a table's layout has them.
    auto spTimeBank = libzarn::CFrameLayout::Create();
    spTimeBank->SetVisible(false);
    spTimeBank->AddChild(libzarn::CTextField::Create(), false);
    spStatus->AddChild(spTimeBank, false);
    auto spDisconnected = libzarn::CImage::Create();
    spDisconnected->SetVisible(false);
    spStatus->AddChild(spDisconnected, false);
    spGroup->AddChild(spStatus, false);
    auto spLowBB = libzarn::CFrameAnimation::Create();
    spLowBB->SetVisible(false);
    spLowBB->AddChild(libzarn::CImage::Create(), false);
    spGroup->AddChild(spLowBB, false);
    for (int i = 0; i < 3; ++i)
        spGroup->AddChild(libzarn::CImage::Create(), false);
    spGroup->AddChild(libzarn::CFrameLayout::Create(), false);
    spGroup->AddChild(libzarn::CImage::Create(), false);
    spRoot->AddChild(spGroup, false);
    stage.AddChild(spRoot, false);
    auto spBox = libzarn::CFrameLayout::Create();
    spBox->SetID(("tablePlayerPos" + std::to_string(n) + "EquityBox").c_str());
    spBox->AddChild(libzarn::CImage::Create(), false);
    spBox->AddChild(libzarn::CTextField::Create(), false);
    stage.AddChild(spBox, false);
    return spRoot;
}

std::shared_ptr<libzarn::IDisplayObject> AddBoard(libzarn::IDisplayObject& stage)
{
    static const bool s_bCardType = [] {
        auto* pCreator = new libzarn::CDisplayObjectsCreator();
        pCreator->Register(CKtvPokerPlayingCard3D::TYPE_NAME, CKtvPokerPlayingCard3D::CreateWithInit);
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(pCreator);
        return true;
    }();
    (void)s_bCardType;
    auto spBoard = libzarn::CFrameLayout::Create();
    spBoard->SetID("tableCardsScene");
    stage.AddChild(spBoard, false);
    return spBoard;
}

std::shared_ptr<libzarn::IDisplayObject> AddGroup(libzarn::IDisplayObject& parent, const std::string& strId,
                                                  bool bVisible = false)
{
    auto spGroup = libzarn::CFrameLayout::Create();
    spGroup->SetID(strId.c_str());
    spGroup->SetVisible(bVisible);
    parent.AddChild(spGroup, false);
    return spGroup;
}

void AddText(libzarn::IDisplayObject& parent, const std::string& strId)
{
    auto spText = libzarn::CTextField::Create();
    spText->SetID(strId.c_str());
    parent.AddChild(spText, false);
}

// The hero's action panel as a table's layout draws it: the five buttons with their amounts, the fold-to-any-bet
// box and a bet group with its step and quick buttons.
std::shared_ptr<libzarn::IDisplayObject> AddActionPanel(libzarn::IDisplayObject& stage)
{
    auto spPanel = AddGroup(stage, "tableActionUI", true);
    for (const char* pszButton : {"Fold", "Call", "Check", "Bet", "Raise"}) {
        auto spButton = AddGroup(*spPanel, std::string("buttonTablePlayerAction") + pszButton);
        AddText(*spButton, std::string("textButtonTablePlayerAction") + pszButton + "Amount");
    }
    AddGroup(*spPanel, "checkboxFoldToAnyBet");
    auto spBet = AddGroup(*spPanel, "tableBetGroup");
    AddGroup(*spBet, "betButtonMinus", true);
    AddGroup(*spBet, "betButtonPlus", true);
    for (int i = 0; i < 4; ++i)
        AddText(*spBet, "betQuickButton" + std::to_string(i));
    return spPanel;
}

std::shared_ptr<libzarn::IDisplayObject> AddTimeBank(libzarn::IDisplayObject& stage)
{
    const std::string strId = CKtvPokerTableManualTimeBankButton::CONTAINER_ID.c_str();
    auto spContainer = AddGroup(stage, strId);
    AddGroup(*spContainer, strId + "Button", true);
    AddText(*spContainer, strId + "TimerText");
    AddGroup(*spContainer, strId + "TimerBadge");
    return spContainer;
}

bool Shown(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject && spObject->GetVisible();
}

void CheckPanel(const CKtvPokerTablePlayerActionUI& panel, const CKtvPokerTableManualTimeBankButton& timeBank)
{
    if (const CKtvPokerTablePlayerActionUI::SDisplayObjectsSet* pSet = panel.GetDisplaySet()) {
        Check(!(Shown(pSet->spCheck) && Shown(pSet->spCall)), "Check and Call are never shown together");
        Check(!(Shown(pSet->spBet) && Shown(pSet->spRaise)), "Bet and Raise are never shown together");
    }
    if (const CKtvPokerTablePlayerBetUI* pBet = panel.GetCurrentBetUI(); pBet && pBet->GetVisible()) {
        const int64_t llValue = pBet->GetBetValue();
        Check(pBet->GetMin() > pBet->GetMax() || (llValue >= pBet->GetMin() && llValue <= pBet->GetMax()),
              "a shown bet control's amount lies within its limits");
    }
    const int32_t nSeconds = timeBank.GetActiveSeconds();
    Check(nSeconds >= 0 && nSeconds <= static_cast<int32_t>(CKtvPokerTableManualTimeBankButton::MAX_SECONDS),
          "the time bank counts down 0 s to 3600 s");
}

void CheckBoard(const CKtvPokerTableCardsContainer& board)
{
    const CKtvPokerCardDeck* pDeck = board.GetCardDeck();
    Check(pDeck != nullptr, "the board keeps its deck");
    const int nCards = pDeck->GetCardsNumberDealtOnTable();
    Check(nCards == 0 || (nCards >= 3 && nCards <= 5), "the board holds 0, 3, 4 or 5 cards");
}

// What the table does with a result: every winning hand lit at once, or the highlight cleared.
void HighlightWinners(const CKtvPokerDataTableState& state, CKtvPokerTableCardsContainer& board)
{
    const CKtvPokerDataTableState::TagPtr spTag = state.GetTagData();
    const CKtvPokerTableTagFinishedWinner* pFinished = spTag ? spTag->GetFinishedWinnerData() : nullptr;
    if (pFinished)
        board.HighlightWinningHands(pFinished->GetWinningHandsData());
}

size_t CodePoints(const TKtvString<char>& strText)
{
    size_t n = 0;
    for (const char* p = strText.c_str(); *p; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

void CheckSeat(const CKtvPokerTablePlayerContainer& seat)
{
    Check(seat.GetCurrentState() != nullptr, "a seat is in one of its states");
    const auto* pSet = seat.GetCurrentObjectsSet();
    Check(pSet && pSet->m_spAliasText, "the seat keeps its alias text");
    Check(CodePoints(pSet->m_spAliasText->GetText()) <= CKtvPokerTablePlayerContainer::MAX_ALIAS_CODE_POINTS,
          "an alias shows at most 64 code points");
    if (const CKtvPokerTableSeatTimers* pTimers = seat.GetTimers(); pTimers && pTimers->GetTurnTimer() &&
                                                                    pTimers->GetTurnTimer()->GetVisible()) {
        const long long llTimeout = pTimers->GetTurnTimer()->GetTimeout();
        Check(llTimeout >= 1000 && llTimeout <= 3600 * 1000, "a shown turn timer runs for 1 s to 3600 s");
    }
    if (const CKtvPokerTableSeatHoleCards* pCards = seat.GetHoleCards()) {
        Check(pCards->GetCards().size() <= 4, "a seat holds at most its hole cards");
        for (size_t i = 0; i < pCards->GetCards().size(); ++i)
            Check(!pCards->GetCards()[i]->IsCardDealtFaceDown() || i == 1, "only a second card is dealt face down");
    }
    if (const CKtvPokerTableSeatTimers* pTimers = seat.GetTimers();
        pTimers && pTimers->GetDisconnectedIcon() && pTimers->GetTimeBankGroup())
        Check(!(pTimers->GetDisconnectedIcon()->GetVisible() && pTimers->GetTimeBankGroup()->GetVisible()),
              "the disconnected icon never shows beside the time bank");
    if (const CKtvPokerTableSeatIndicators* pIndicators = seat.GetIndicators(); pIndicators &&
                                                                              pIndicators->GetLowBBIndicator())
        Check(pIndicators->GetLowBBIndicator()->GetVisible() == seat.IsLowBBWarningShown(),
              "the low big-blind warning shows exactly while it is on");
    const CKtvPokerTablePlayerEquityBox* pBox = seat.GetEquityBox();
    if (!pBox || !pBox->GetVisible() || !pBox->GetCurrentSet() || !pBox->GetCurrentSet()->m_spLabel)
        return;
    static const std::regex s_label(R"(^(>99%|<1%|[0-9]{1,3}%|)$)");
    const std::string strLabel = pBox->GetCurrentSet()->m_spLabel->GetText().c_str();
    Check(std::regex_match(strLabel, s_label), "an equity label is a percentage");
    if (strLabel.size() > 1 && strLabel[0] != '>' && strLabel[0] != '<')
        Check(std::stoi(strLabel) <= 100, "an equity label is at most 100%");
}

// What the table does with the lines its state does not read: the hero seat's low big-blind warning for this
// table's instance, an emote on the seat of its server seat.
void HandleSeatEvent(const std::string& strKind, const CKtvVariant& payload, const TKtvString<char>& strInstance,
                     std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>>& seats)
{
    if (strKind == "lowbb") {
        const CKtvVariant* pInstance = dbread::Find(payload, "instance");
        const CKtvVariant* pWarn = dbread::Find(payload, "warn");
        if (pInstance && pInstance->GetType() == CKtvVariant::Type::STRING && pInstance->AsString() == strInstance &&
            pWarn && !seats.empty())
            seats.front()->ShowLowBBWarning(dbread::Bool(pWarn));
    } else if (strKind == "emote") {
        const CKtvVariant* pSeat = dbread::Find(payload, "seat");
        if (!dbread::IsNumber(pSeat))
            return;
        for (auto& spSeat : seats)
            if (spSeat->GetServerSeatIndex() == dbread::Int64(pSeat)) {
                spSeat->ShowEmotion(payload);
                break;
            }
    }
}

// The hero's plate follows the avatars' setting; the other plates keep their width.
void CheckPlateWidths(const CViewTable& table, const std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>>& seats)
{
    for (const auto& spSeat : seats) {
        const auto* pSet = spSeat->GetCurrentObjectsSet();
        if (!pSet || !pSet->m_spPlateImage)
            continue;
        const int nWidth = pSet->m_spPlateImage->GetWidth();
        if (spSeat->IsLocalPlayerSeat())
            Check(nWidth == (table.m_bAvatars ? PLATE_WIDTH_AVATAR : PLATE_WIDTH_NO_AVATAR),
                  "the hero's plate takes the width for the avatar shown or hidden");
    }
}

// What a seat shows that an orientation change must carry over.
struct SSeatLook {
    const void* pState = nullptr;
    std::string strAlias;
    bool bLowBB = false;
    bool operator==(const SSeatLook&) const = default;
};

SSeatLook LookOf(const CKtvPokerTablePlayerContainer& seat)
{
    SSeatLook look;
    look.pState = seat.GetCurrentState();
    const auto* pSet = seat.GetCurrentObjectsSet();
    if (pSet && pSet->m_spAliasText)
        look.strAlias = pSet->m_spAliasText->GetText().c_str();
    look.bLowBB = seat.IsLowBBWarningShown();
    return look;
}

// Every seat to portrait and back to landscape, as the window does when it turns.
void TurnAndBack(libzarn::IStage* pStage, std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>>& seats)
{
    using Orientation = CKtvPokerTablePlayerContainer::Orientation;
    std::vector<SSeatLook> vecBefore;
    for (const auto& spSeat : seats)
        vecBefore.push_back(LookOf(*spSeat));
    // The portrait orientation has no children patterns of its own here: the seats show nothing while in it.
    const Orientation eLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const Orientation ePortrait = static_cast<Orientation>(1);
    for (const auto& [eFrom, eTo] : {std::pair{eLandscape, ePortrait}, std::pair{ePortrait, eLandscape}}) {
        for (auto& spSeat : seats)
            spSeat->OnBeforeOrientationChanged(eFrom);
        for (auto& spSeat : seats)
            spSeat->OnOrientationChanged(eTo, pStage);
    }
    for (size_t i = 0; i < seats.size(); ++i)
        Check(LookOf(*seats[i]) == vecBefore[i], "a seat turned and back shows its state, alias and warning");
}

// The table's lines that change the seats' look rather than the table state.
void HandleViewEvent(const std::string& strKind, const std::string& strPayload, CViewTable& table,
                     libzarn::IStage* pStage, std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>>& seats)
{
    if (strKind == "avatars") {
        table.m_bAvatars = strPayload == "true";
        for (auto& spSeat : seats)
            spSeat->UpdateAvatarVisibility();
    } else if (strKind == "orientation") {
        TurnAndBack(pStage, seats);
    }
}

// Reads the sit-in and sit-out requests the panel sends: the same request again before an answer reached the panel
// would be the one the panel must never repeat.
class CSitOutRequests {
public:
    CSitOutRequests()
    {
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>&, bool) {
            CKtvVariant action, params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            const std::string strRequest = std::string(dbread::String(&action).c_str()) + "/" +
                                           std::to_string(dbread::Int(dbread::Find(params, "sitoutmode"), -1));
            Check(strRequest != m_strPending, "no request is sent again while the same one waits for its answer");
            m_strPending = strRequest;
            return true;
        });
    }
    ~CSitOutRequests() { pokerapi::helpers::SetRequestSink({}); }
    CSitOutRequests(const CSitOutRequests&) = delete;
    CSitOutRequests& operator=(const CSitOutRequests&) = delete;
    void Answered() { m_strPending.clear(); }

private:
    std::string m_strPending;
};

// The seated cash table the sit-out panel belongs to, its panel bound to the panel's objects on the stage.
struct SSitOutWorld {
    SSitOutWorld(libzarn::CStage& stage, libzarn::IWindow& window) : m_window(window), table(&stage, 77, 101)
    {
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        const std::string strLayout = ktvpokertest::SitOutLayout();
        const CKtvVariant layout = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strLayout.data()), strLayout.size());
        auto spTree = pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(layout) : nullptr;
        Check(spTree != nullptr, "the sit-out layout builds");
        stage.Lock();
        stage.AddChild(spTree, true);
        stage.Unlock();
        CKtvVariant definitions = Json(ktvpokertest::SitOutDefinitions());
        Check(definitions.GetType() == CKtvVariant::Type::MAP, "the sit-out options parse");
        m_definitions = CKtvObject(&definitions.AsMap());
        table.Seat();
        panel.SetJuggler(spJuggler);
        Check(panel.Create(stage.GetDisplayObjectPtr("tableLeaveSitOutPopup"), &m_definitions),
              "the sit-out panel binds its objects");
    }
    // A render frame as the window's render thread brackets it, and the slide's time.
    void Frame(long long nMs)
    {
        m_window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, false, &m_window);
        m_window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, false, &m_window);
        spJuggler->AdvanceTime(nMs);
    }

    libzarn::IWindow& m_window;
    CKtvObject m_definitions;
    CSitOutRequests requests;
    ktvpokertest::CSitOutTable table;
    CKtvPokerTableLeaveSitOutUI panel{&table};
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The sit-out lines, turned into the messages the table hands its panel.
void HandleSitOutEvent(const std::string& strKind, const CKtvVariant& payload, libzarn::CStage& stage,
                       SSitOutWorld& world)
{
    CKtvPokerTableLeaveSitOutUI& panel = world.panel;
    libzarn::IDisplayObject* pStage = &stage;
    auto toPanel = [&](int nId, const CKtvVariant& data) { panel.OnMessage(pStage, nId, data); };
    if (strKind == "sitstate") {
        world.requests.Answered();
        toPanel(ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED, payload);
    } else if (strKind == "sitout/ok" || strKind == "sitout/error") {
        world.requests.Answered();
        const int nMode = strKind == "sitout/ok" ? dbread::Int(dbread::Find(payload, "sitoutmode")) : 0;
        toPanel(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, CKtvVariant(nMode));
    } else if (strKind == "sitin/ok") {
        world.requests.Answered();
        toPanel(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED,
                CKtvVariant(dbread::Int(dbread::Find(payload, "sitoutmode"))));
        toPanel(ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED, CKtvVariant(5));
    } else if (strKind == "sitin/error") {
        world.requests.Answered();
        toPanel(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, CKtvVariant(4));
    } else if (strKind == "notify/sitouttime") {
        CKtvVariant info;
        info.AddToMap("seconds", dbread::Int(dbread::Find(payload, "seconds")));
        info.AddToMap("timeReceived", static_cast<unsigned long long>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp())));
        toPanel(ZRM_KTVPOKERLIB_TABLE_SITOUT_INFO, info);
    } else if (strKind == "sitsubmit" && dbread::IsNumber(&payload)) {
        panel.SubmitSitoutmode(static_cast<int>(std::clamp<int64_t>(dbread::Int64(&payload), -1000, 1000)));
    } else if (strKind == "sitpanel") {
        panel.Show(dbread::Bool(&payload));
    } else if (strKind == "sitchoose" && dbread::IsNumber(&payload)) {
        CKtvVariant click;
        click.AddToMap("selection", dbread::Int(&payload));
        panel.OnMessage(stage.GetDisplayObjectPtr("tableLeaveSitOutPopupList").get(), libzarn::ZRM_ITEM_SELECTED_CLICKED,
                        click);
    }
}

void CheckSitOut(const CKtvPokerTableLeaveSitOutUI& panel)
{
    const int64_t nEnd = panel.GetCountdownEndTime();
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    Check(nEnd == 0 || (nEnd > 0 && nEnd - nNow <= CKtvPokerTableLeaveSitOutUI::MAX_COUNTDOWN_SECONDS),
          "the sit-out countdown ends at most a day ahead");
}

struct SLine {
    std::string strKind;
    std::string strPayload;
    bool bHand = false;
};

std::vector<SLine> Lines(std::string_view text)
{
    std::vector<SLine> vecLines;
    while (!text.empty() && vecLines.size() < MAX_LINES) {
        const size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        const size_t nTab = line.find('\t');
        if (nTab == std::string_view::npos)
            continue;
        SLine parsed;
        parsed.strKind = std::string(line.substr(0, nTab));
        std::string_view rest = line.substr(nTab + 1);
        const size_t nFlag = rest.rfind('\t');
        if (nFlag != std::string_view::npos && rest.substr(nFlag + 1) == "H") {
            parsed.bHand = true;
            rest = rest.substr(0, nFlag);
        }
        parsed.strPayload = std::string(rest);
        vecLines.push_back(std::move(parsed));
    }
    return vecLines;
}

CKtvObject Message(const SLine& line, const CKtvVariant& payload)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(line.strKind.c_str());
    message.SetParameter("tags", tags);
    if (payload.GetType() != CKtvVariant::Type::NONE)
        message.SetParameter("payLoad", payload);
    message.SetParameter("fromjid", "h1@game.example/1");
    if (line.bHand)
        message.SetParameter("hjid", "h1@game.example/1");
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    CViewWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    spStage->SetSize(1000, 600);
    CViewTable table;
    CKtvObject definitions;
    definitions.SetParameter("defEquityBoxConfig", Json(EQUITY_CONFIG));
    definitions.SetParameter("defTableCard3dObject", Json(BOARD_CARD_OBJECT));
    definitions.SetParameter("defTable3dCardsAnimations", Json(BOARD_ANIMATIONS));
    definitions.SetParameter("defTableCardDeckDefaultSetup", Json(R"({"x":10,"y":20,"z":5})"));
    definitions.SetParameter("defTableCard3DObjectPropertiesTableCard", Json(R"({"y":200})"));
    const CKtvVariant common = Json(COMMON_CONFIG);
    std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> seats;
    for (int n = 0; n < SEATS; ++n) {
        auto spSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
        spSeat->SetCommonConfig(common);
        Check(spSeat->Create(AddSeatTree(*spStage, n), &definitions), "a seat binds its tree");
        spSeat->SetLocalIndex(n);
        spSeat->Configure(SEATS, Json(SEAT_ENTRY));
        seats.push_back(std::move(spSeat));
    }
    CKtvPokerTableCardsContainer board(&table);
    Check(board.Create(AddBoard(*spStage), &definitions), "the board binds its deck");
    auto spTimeBank = std::make_shared<CKtvPokerTableManualTimeBankButton>(&table);
    Check(spTimeBank->Create(AddTimeBank(*spStage), nullptr), "the time bank binds its button");
    CKtvPokerTablePlayerActionUI panel(&table);
    Check(panel.Create(AddActionPanel(*spStage), nullptr), "the action panel binds its buttons");
    panel.SetManualTimeBankButtonCtrl(spTimeBank);
    SSitOutWorld sitOut(*spStage, window);
    for (const SLine& line : Lines(std::string_view(reinterpret_cast<const char*>(pData), nSize))) {
        const CKtvVariant payload =
            CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(line.strPayload.data()), line.strPayload.size());
        table.m_state.UpdateFromMessageData(Message(line, payload), line.strKind.c_str());
        table.m_state.DispatchChanges();
        HandleSeatEvent(line.strKind, payload, table.GetTableInstance(), seats);
        HandleViewEvent(line.strKind, line.strPayload, table, spStage.get(), seats);
        HandleSitOutEvent(line.strKind, payload, *spStage, sitOut);
        for (int n = 0; n < SEATS; ++n)
            seats[static_cast<size_t>(n)]->OnPlayerDataChangedNotify(table.m_state.GetPlayerData(n));
        if (line.strKind == "finished")
            HighlightWinners(table.m_state, board);
        window.m_juggler.AdvanceTime(100);
        spStage->Lock();
        spStage->UpdateFrame(100);
        spStage->Unlock();
        sitOut.Frame(100);
        window.Deliver(seats, board, sitOut.panel);
        for (const auto& spSeat : seats)
            CheckSeat(*spSeat);
        CheckBoard(board);
        CheckPlateWidths(table, seats);
        CheckPanel(panel, *spTimeBank);
        CheckSitOut(sitOut.panel);
    }
    return 0;
}
