// A seat refreshed from a reading of its record taken before the stage's lock (with or without the seat's balance
// and action texts made from it) shows, after every message of a hand, what a seat refreshed from the record itself
// shows; a seat that leaves an unchanged text as it is shows what one whose texts are written afresh shows: every
// text, colour, visibility, alpha, image and position.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/CanonicalHand.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace seatreading {
namespace {

using namespace ktvpokerlib;

// One line per object of the tree, depth first: what a frame would draw of it.
void Describe(const libzarn::IDisplayObject& object, const std::string& path, std::ostringstream& out)
{
    out << path << " id=" << (object.GetID() ? object.GetID() : "") << " vis=" << object.GetVisible()
        << " pos=" << object.GetPosX() << ',' << object.GetPosY() << " alpha=" << object.GetAlpha();
    if (const auto* pText = dynamic_cast<const libzarn::CTextField*>(&object))
        out << " text='" << pText->GetText().c_str() << "' colour=" << pText->GetFontColor().m_uARGB;
    if (const auto* pImage = dynamic_cast<const libzarn::CImage*>(&object)) {
        std::string strTexture;
        pImage->GetTextureName(strTexture);
        out << " texture=" << strTexture;
    }
    out << '\n';
    for (int i = 0; i < object.GetChildrenCount(); ++i)
        if (const auto spChild = object.GetChildAt(i))
            Describe(*spChild, path + "/" + std::to_string(i), out);
}

std::string Shows(const libzarn::IDisplayObject& stage, const CKtvPokerTablePlayerContainer& seat)
{
    std::ostringstream out;
    Describe(stage, "stage", out);
    out << "alias=" << seat.GetPlayerAlias().c_str() << " balance=" << seat.GetBalanceValue()
        << " action=" << seat.GetLastAction() << " status='" << seat.GetActionStatusText().c_str()
        << "' state=" << (seat.GetCurrentState() ? typeid(*seat.GetCurrentState()).name() : "none") << " visible=" << seat.GetVisible() << '\n';
    return out.str();
}

// What a seat shows of its own tree (none before it has one) and of its values.
std::string ShowsSeat(const CKtvPokerTablePlayerContainer& seat)
{
    std::ostringstream out;
    if (const auto spRoot = seat.GetDisplayGroup())
        Describe(*spRoot, "seat", out);
    out << "alias=" << seat.GetPlayerAlias().c_str() << " server=" << seat.GetServerSeatIndex()
        << " balance=" << seat.GetBalanceValue() << " action=" << seat.GetLastAction()
        << " state=" << (seat.GetCurrentState() ? typeid(*seat.GetCurrentState()).name() : "none") << '\n';
    return out.str();
}

// A table module without a window whose seats are the test's: each message is queued as the connection hands it
// over, drained, and followed by the stage update the drain asks for, which refreshes the seats.
class CSeatedTable : public CKtvPokerTableBase {
public:
    explicit CSeatedTable(std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>> vecSeats)
    {
        Parameters params;
        params.m_strInstance = "sg000001";
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
        m_vecPlayerContainers = std::move(vecSeats);
        m_serverMessages.SetPreloading(false);
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    void Feed(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
        OnHandlerMessageTableStateChanged(CKtvVariant(GetTableInstance()));
    }
};

struct SMessage {
    std::string strKind;
    std::string strPayload;
};

// The canonical hand with the first player's name replaced, as hand number nHand, the hero on the server seat.
std::vector<SMessage> Hand(int nHand, const std::string& strName, int nHeroSeat = 1)
{
    std::vector<SMessage> vec;
    int nAid = 1;
    for (const ktvpokertest::SHandRow& row : ktvpokertest::Hand()) {
        std::string strPayload = ktvpokertest::Payload(row, nAid++);
        strPayload.replace(strPayload.find("700001"), 6, std::to_string(nHand));
        strPayload.replace(strPayload.find("Alva"), 4, strName);
        strPayload.replace(strPayload.find("\"sg000001\",1"), 12, "\"sg000001\"," + std::to_string(nHeroSeat));
        vec.push_back({row.pszKind, strPayload});
    }
    return vec;
}

class SeatReadingTest : public ktvpokertest::CSeatsStageFixture {
protected:
    static constexpr int SEATS = 3;

    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        m_spReadStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spReadStage->SetSize(1000, 600);
        m_fed = std::make_unique<CKtvPokerDataTableState>();
        for (int n = 0; n < SEATS; ++n) {
            m_plain.push_back(MakeSeat(n));
            auto seat = std::make_unique<Seat>(&m_table);
            seat->SetCommonConfig(Json(COMMON_CONFIG));
            EXPECT_TRUE(seat->Create(AddSeatTreeTo(*m_spReadStage, n), &m_definitions));
            seat->SetLocalIndex(n);
            m_read.push_back(std::move(seat));
        }
    }
    void TearDown() override
    {
        m_plain.clear();
        m_read.clear();
        m_spReadStage.reset();
        CSeatsStageFixture::TearDown();
    }

    // Feeds each message to the state, refreshes every seat both ways and compares what the two stages show. With
    // pszStatusText, each seat is given it (or none, message by message) after its reading was prepared and before
    // the refresh, as a seat's own state may change between the two.
    void FeedAndCompare(const std::vector<SMessage>& vecMessages, bool bPrepare = true,
                        const char* pszStatusText = nullptr)
    {
        for (size_t m = 0; m < vecMessages.size(); ++m) {
            const SMessage& message = vecMessages[m];
            ASSERT_TRUE(m_fed->UpdateFromMessageData(ktvpokertest::TableMessage(message.strKind, message.strPayload),
                                                    message.strKind.c_str()))
                << m;
            for (int n = 0; n < SEATS; ++n) {
                const auto spRecord = m_fed->GetPlayerData(n);
                Seat::SSeatReading reading = Seat::ReadSeat(spRecord);
                if (bPrepare)
                    m_read[static_cast<size_t>(n)]->PrepareReading(reading);
                if (pszStatusText)
                    for (Seat* pSeat : {m_plain[static_cast<size_t>(n)].get(), m_read[static_cast<size_t>(n)].get()})
                        pSeat->SetActionStatusText(m % 2 ? pszStatusText : "");
                m_spStage->Lock();
                m_plain[static_cast<size_t>(n)]->OnPlayerDataChangedNotify(spRecord);
                m_spStage->Unlock();
                m_spReadStage->Lock();
                m_read[static_cast<size_t>(n)]->RefreshFromReading(spRecord, reading);
                m_spReadStage->Unlock();
            }
            Step(100);
            for (int n = 0; n < SEATS; ++n)
                ASSERT_EQ(Shows(*m_spStage, *m_plain[static_cast<size_t>(n)]),
                          Shows(*m_spReadStage, *m_read[static_cast<size_t>(n)]))
                    << "message " << m << " (" << message.strKind << "), seat " << n;
        }
    }

    // The seat's text field at a path of child indices under its root.
    static libzarn::CTextField& FieldOf(const Seat& seat, std::initializer_list<int> path)
    {
        std::shared_ptr<libzarn::IDisplayObject> spObject = seat.GetDisplayGroup();
        for (int i : path)
            spObject = spObject->GetChildAt(i);
        return dynamic_cast<libzarn::CTextField&>(*spObject);
    }
    // The balance and action texts as laid out: text, bounds and lines.
    static std::string LaidOut(const Seat& seat)
    {
        std::ostringstream out;
        for (const libzarn::CTextField* pText : {&FieldOf(seat, {0, 2, 1}), &FieldOf(seat, {0, 3})}) {
            const libzarn::TRect<int>& bounds = pText->GetTextBounds();
            out << '\'' << pText->GetText().c_str() << "' bounds=" << bounds.GetWidth() << 'x' << bounds.GetHeight()
                << " lines=" << pText->GetTextLinesCount() << " size=" << pText->GetWidth() << 'x'
                << pText->GetHeight() << '\n';
        }
        return out.str();
    }

    // Feeds each message twice and refreshes every seat after each: the first stage's seats as they are, which
    // leave a text that did not change as it is; the second's after their balance and action texts were emptied,
    // so that the refresh writes both afresh. The two stages must show the same after every refresh.
    void FeedTwiceAgainstFreshWrites(const std::vector<SMessage>& vecMessages)
    {
        for (size_t m = 0; m < 2 * vecMessages.size(); ++m) {
            const SMessage& message = vecMessages[m / 2];
            ASSERT_TRUE(m_fed->UpdateFromMessageData(ktvpokertest::TableMessage(message.strKind, message.strPayload),
                                                    message.strKind.c_str()))
                << m;
            for (int n = 0; n < SEATS; ++n) {
                const auto spRecord = m_fed->GetPlayerData(n);
                Seat& fresh = *m_read[static_cast<size_t>(n)];
                m_spStage->Lock();
                m_plain[static_cast<size_t>(n)]->OnPlayerDataChangedNotify(spRecord);
                m_spStage->Unlock();
                m_spReadStage->Lock();
                FieldOf(fresh, {0, 2, 1}).SetText("");
                FieldOf(fresh, {0, 3}).SetText("");
                fresh.OnPlayerDataChangedNotify(spRecord);
                m_spReadStage->Unlock();
            }
            Step(100);
            for (int n = 0; n < SEATS; ++n) {
                const Seat& kept = *m_plain[static_cast<size_t>(n)];
                const Seat& fresh = *m_read[static_cast<size_t>(n)];
                ASSERT_EQ(Shows(*m_spStage, kept) + LaidOut(kept), Shows(*m_spReadStage, fresh) + LaidOut(fresh))
                    << "message " << m / 2 << " (" << message.strKind << (m % 2 ? ", again" : "") << "), seat " << n;
            }
        }
    }

    std::shared_ptr<libzarn::CStage> m_spReadStage;
    std::vector<std::unique_ptr<Seat>> m_plain;
    std::vector<std::unique_ptr<Seat>> m_read;
    std::unique_ptr<CKtvPokerDataTableState> m_fed;
};

TEST_F(SeatReadingTest, ASeatRefreshedFromAReadingShowsWhatTheRecordItselfShows)
{
    // 70 code points of two bytes each: the alias is cut to its first 64.
    std::string strLong;
    for (int i = 0; i < 70; ++i)
        strLong += "\xC3\xA9";
    struct SCase {
        const char* pszName;
        bool bSettingsOn;
    };
    for (const SCase& c : {SCase{"settings off", false}, SCase{"winning hands and strengths shown", true}})
        for (const bool bPrepare : {false, true}) {
            SCOPED_TRACE(std::string(c.pszName) + (bPrepare ? ", texts prepared" : ", record only"));
            TearDown();
            SetUp();
            m_table.Set("highlightWinningHand", c.bSettingsOn);
            m_table.Set("showdownHandStrength", c.bSettingsOn);
            m_table.Set("showAllInEquity", c.bSettingsOn);
            FeedAndCompare(Hand(700001, "Alva"), bPrepare);
            FeedAndCompare(Hand(700002, strLong), bPrepare);
            // The winner is not the hero: the shown strength takes the winner's colour.
            FeedAndCompare(Hand(700003, "Alva", 2), bPrepare);
        }
}

// A reading's texts made before the seat's status text changed are not shown: the refresh shows the status text
// the seat holds when it runs, as a refresh from the record does.
TEST_F(SeatReadingTest, TextsPreparedBeforeTheSeatsStatusTextChangedAreMadeAgain)
{
    FeedAndCompare(Hand(700001, "Alva"), true, "Waiting for BB");
    FeedAndCompare(Hand(700002, "Alva", 2), true, "Sitting in");
}

// A missing record empties the alias on both paths, and a reading of no record changes nothing else.
TEST_F(SeatReadingTest, NoRecordEmptiesTheAliasOnBothPaths)
{
    FeedAndCompare(Hand(700001, "Alva"));
    ASSERT_FALSE(m_read[0]->GetPlayerAlias().empty());
    const std::string strBefore = Shows(*m_spReadStage, *m_read[0]);
    m_plain[0]->OnPlayerDataChangedNotify(nullptr);
    m_read[0]->RefreshFromReading(nullptr, Seat::ReadSeat(nullptr));
    EXPECT_TRUE(m_plain[0]->GetPlayerAlias().empty());
    EXPECT_TRUE(m_read[0]->GetPlayerAlias().empty());
    std::string strAfter = Shows(*m_spReadStage, *m_read[0]);
    EXPECT_EQ(strBefore.substr(0, strBefore.find("alias=")), strAfter.substr(0, strAfter.find("alias=")));
}

// A seat that leaves a text it already shows as it is shows, after every message and its repeat, what a seat whose
// balance and action texts are written afresh each time shows: the same texts, laid out alike.
TEST_F(SeatReadingTest, ARefreshThatKeepsUnchangedTextsShowsWhatFreshWritesShow)
{
    m_table.Set("showdownHandStrength", true);
    FeedTwiceAgainstFreshWrites(Hand(700001, "Alva"));
    FeedTwiceAgainstFreshWrites(Hand(700002, "Alva", 2));
}

// The module's stage update refreshes each seat as the seat's own refresh from the record shows it, after every
// message of two hands: seats with their objects from the start, one that has none (it shows nothing and keeps
// its values) and is given its objects in the middle of the first or the second hand, or never.
TEST_F(SeatReadingTest, TheTablesStageUpdateRefreshesEverySeatAsItsRecordShowsSeatsWithoutObjectsIncluded)
{
    struct SCase {
        const char* pszName;
        size_t nBoundAt; // the message after which the seat without objects gets them
    };
    const std::vector<SMessage> vecHands = [] {
        std::vector<SMessage> vec = Hand(700001, "Alva");
        for (const SMessage& message : Hand(700002, "Bo", 2))
            vec.push_back(message);
        return vec;
    }();
    constexpr int BARE = 1;
    for (const SCase& c : {SCase{"bound in the first hand", 3}, SCase{"bound in the second hand", vecHands.size() - 4},
                           SCase{"never bound", vecHands.size()}}) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        m_table.Set("showdownHandStrength", true);
        auto spTableStage = std::make_shared<libzarn::CStage>(&m_window);
        spTableStage->SetSize(1000, 600);
        auto spBareStage = std::make_shared<libzarn::CStage>(&m_window);
        spBareStage->SetSize(1000, 600);
        std::vector<std::shared_ptr<Seat>> vecSeats;
        for (int n = 0; n < SEATS; ++n) {
            auto spSeat = std::make_shared<Seat>(&m_table);
            spSeat->SetCommonConfig(Json(COMMON_CONFIG));
            if (n != BARE) {
                EXPECT_TRUE(spSeat->Create(AddSeatTreeTo(*spTableStage, n), &m_definitions));
            }
            spSeat->SetLocalIndex(n);
            vecSeats.push_back(spSeat);
        }
        // The plain counterpart of the seat without objects, given them at the same message.
        Seat bare(&m_table);
        bare.SetCommonConfig(Json(COMMON_CONFIG));
        bare.SetLocalIndex(BARE);
        CSeatedTable table(vecSeats);
        for (size_t m = 0; m < vecHands.size(); ++m) {
            const SMessage& message = vecHands[m];
            table.Feed(ktvpokertest::TableMessage(message.strKind, message.strPayload));
            CKtvPokerDataTableState& state = *table.GetCurrentTableState();
            m_spStage->Lock();
            for (int n = 0; n < SEATS; ++n)
                (n == BARE ? bare : *m_plain[static_cast<size_t>(n)]).OnPlayerDataChangedNotify(state.GetPlayerData(n));
            m_spStage->Unlock();
            Step(100);
            for (int n = 0; n < SEATS; ++n) {
                const Seat& plain = n == BARE ? bare : *m_plain[static_cast<size_t>(n)];
                ASSERT_EQ(ShowsSeat(plain), ShowsSeat(*vecSeats[static_cast<size_t>(n)]))
                    << "message " << m << " (" << message.strKind << "), seat " << n;
            }
            if (m == c.nBoundAt) {
                EXPECT_TRUE(vecSeats[BARE]->Create(AddSeatTreeTo(*spTableStage, BARE), &m_definitions));
                EXPECT_TRUE(bare.Create(AddSeatTreeTo(*spBareStage, BARE), &m_definitions));
            }
        }
    }
}

} // namespace
} // namespace seatreading
