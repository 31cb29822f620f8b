/*
 * Builds the surroundings a card deck needs and lets a test move time by hand. SetUp makes a stage
 * with one named container; MakeDeck configures a deck, creates it there from JSON definitions and
 * puts its wrappers on the shared clock. Step then advances the clock, updates the stage and pumps
 * the window, so the deck learns of an animation's end only through a pump. A derived fixture can
 * put its own owner of a deck on the container instead, but then has to set the clock and pump for
 * itself.
 */
#pragma once
// A card deck on a container of a stage whose window delivers the posted messages to the deck when the test
// pumps; wrappers run on a manual clock, timelines are short test definitions and the owner ids are registered.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/tests/table/cards/support/CDeliveringWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

class CCardDeckFixture : public ::testing::Test {
protected:
    using Deck = ktvpokerlib::CKtvPokerCardDeck;
    using Str = TKtvString<char>;

    // The event numbers do not follow the order of dealing: the flop is 1, while preflop and hole
    // cards are 4 and 5.
    static constexpr int FLOP_DONE = ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1;
    static constexpr int TURN_DONE = ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2;
    static constexpr int RIVER_DONE = ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3;
    static constexpr int PREFLOP_DONE = ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_4;
    static constexpr int HOLE_DONE = ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5;
    // Reaches the deck only through the registration in MakeDeck, as kind 6. CLEARED below is not
    // registered there.
    static constexpr int CLEAR_DONE = 109300;
    static constexpr int CLEARED = ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_CARDS_CLEARED;
    // The length of all test timelines except the rabbit turn, so a test that waits for an end has
    // to step past it.
    static constexpr int TIMELINE_MS = 300;

    void SetUp() override
    {
        auto* creator = new libzarn::CDisplayObjectsCreator();
        // Needed before a deck is created: the card object in the definitions has a playing card
        // child, which is built by its type name.
        creator->Register(CKtvPokerPlayingCard3D::TYPE_NAME, CKtvPokerPlayingCard3D::CreateWithInit);
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(creator);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
        m_spContainer = AddContainer(*m_spStage, "tableCardsScene");
    }
    void TearDown() override
    {
        // Released from the user to the used: the deck, then its container, then the stage. The
        // creator sits in a process-wide singleton, so it is taken out again for the next test.
        m_upDeck.reset();
        m_spContainer.reset();
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    static CKtvVariant Json(const std::string& text)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
        CKtvVariant value;
        EXPECT_TRUE(parser.ParseJson(value)) << text;
        return value;
    }
    static std::shared_ptr<libzarn::IDisplayObject> AddContainer(libzarn::CStage& stage, const char* id)
    {
        auto container = libzarn::CFrameLayout::Create();
        container->SetID(id);
        stage.AddChild(container, false);
        return container;
    }
    // A timeline moving x from 0 to 100 over the given time.
    static std::string Timeline(int ms = TIMELINE_MS)
    {
        // Two keyframes; Timeline(600) gives x 0 at time 0 and x 100 at time 600.
        return R"([{"time":0,"x":0},{"time":)" + std::to_string(ms) + R"(,"x":100}])";
    }
    // The definitions of both orientations; the animations' text can be replaced whole.
    static std::string Animations()
    {
        // Where there is a list, it has one timeline per card: two for each preflop entry, three
        // for clearing a flop, four for clearing a turn. The rabbit turn takes 600 ms, twice the
        // normal turn, so the two can be told apart by when they end.
        const std::string t = Timeline();
        return R"({"preflop":{"0":[)" + t + "," + t + R"(],"4":[)" + t + "," + t + R"(],"7":[)" + t + "," + t +
               R"(]},"flopCard0":)" + t + R"(,"flopCard1":)" + t + R"(,"flopCard2":)" + t + R"(,"turn":)" + t +
               R"(,"river":)" + t + R"(,"clear_preflop_cards":{"default":)" + t +
               R"(},"clear_table_cards":{"flop":[)" + t + "," + t + "," + t + R"(],"turn":[)" + t + "," + t + "," +
               t + "," + t + R"(]},"rabbit":{"turn":)" + Timeline(600) + "}}";
    }
    // A text passed in replaces all animations, so it has to contain each section its test relies
    // on.
    static CKtvObject Definitions(const std::string& animations = Animations())
    {
        CKtvObject definitions;
        const char* cardObject = R"({"type":"tweenanimation_ltd","children":[{"type":"ktvpokerplayingcard3d"}]})";
        definitions.AddParameter("defTableCard3dObject", Json(cardObject));
        definitions.AddParameter("defTable3dCardsAnimations", Json(animations));
        definitions.AddParameter("defTableCardDeckDefaultSetup", Json(R"({"x":10,"y":20,"z":5})"));
        definitions.AddParameter("defTableCard3DObjectPropertiesTableCard", Json(R"({"y":200})"));
        return definitions;
    }

    // A deck of the given size, configured as the table's board container does, created on the container.
    Deck& MakeDeck(int cards, const std::string& animations = Animations(), bool animationsOn = true)
    {
        // Size, animation setting and message ids are all given before Create, and the clock after
        // it, because the wrappers do not exist earlier.
        m_upDeck = std::make_unique<Deck>();
        m_upDeck->SetVisibleMode(false);
        m_upDeck->SetNumberOfCards(cards);
        m_upDeck->SetCardsAnimationsOn(animationsOn);
        // Indexed by kind, which runs from 1 to 6, so entry 0 is only a filler: kind 1 posts
        // HOLE_DONE, kind 3 FLOP_DONE.
        const int ids[] = {0, HOLE_DONE, PREFLOP_DONE, FLOP_DONE, TURN_DONE, RIVER_DONE, CLEAR_DONE};
        for (int kind = 1; kind <= 6; ++kind)
            m_upDeck->RegisterNotificationMessage(kind, ids[kind]);
        CKtvObject definitions = Definitions(animations);
        EXPECT_TRUE(m_upDeck->Create(m_spContainer, &definitions));
        UseManualClock();
        return *m_upDeck;
    }
    void UseManualClock()
    {
        // Reaches only the set that is current now; wrappers of a set that becomes current later
        // need another call.
        for (const auto& set : {m_upDeck->GetCurrentSet()})
            if (set)
                for (const auto& wrapper : set->m_vecWrappers)
                    if (auto* object = dynamic_cast<libzarn::CDisplayObject*>(wrapper.get()))
                        object->SetClock(m_spClock);
    }
    // Moves time on by ms in steps: the clock, the stage's frame and the delivery of what was posted.
    void Step(int ms, int stepMs = 10, const std::function<bool(const CDeliveringWindow::SPosted&)>& filter = nullptr)
    {
        // Rounds up to whole steps: 25 ms in steps of 10 moves time by 30. The step must be
        // positive or the loop does not end. A message the filter refuses is lost to the deck, not
        // postponed.
        for (int done = 0; done < ms; done += stepMs) {
            m_spClock->AdvanceMs(stepMs);
            m_spStage->UpdateFrame(stepMs);
            m_window.Pump(*m_upDeck, filter);
        }
    }
    void Pump() { m_window.Pump(*m_upDeck); }
    const Deck::SCardDeckDisplayObjectsSet& Set() const { return *m_upDeck->GetCurrentSet(); }
    Str Code(size_t index) const { return Set().m_vecCodes.at(index); }
    bool Playing(const std::shared_ptr<libzarn::IDisplayObject>& wrapper) const
    {
        // The query gives null for an object that is no animation, which then counts as not
        // playing.
        auto* animation = static_cast<libzarn::IAnimation*>(
            wrapper->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        return animation && animation->IsPlaying();
    }
    static std::vector<Str> Codes(std::initializer_list<const char*> codes)
    {
        std::vector<Str> out;
        for (const char* code : codes)
            out.emplace_back(code);
        return out;
    }

    // Declared first and so destroyed last, since the stage keeps a plain pointer to it.
    CDeliveringWindow m_window;
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::unique_ptr<Deck> m_upDeck;
};

} // namespace ktvpokertest
