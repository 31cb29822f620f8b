// The assets manager's font substitutions: the table operations and their announcements, the per-language lists
// over a sequence of languages, malformed configuration, the substitute lookup, and a language switch racing a
// load's completion whose listeners ask for fonts (announced outside the font lock, so no deadlock).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::CLangLocalizer;
using libzarn::CTTFont;
using libzarn::IEvent;
using libzarn::test::CRecordingWindowsHost;
using String = TKtvString<char>;

// Follows a localizer of the test's own and lets the test register fonts and end transactions.
class CFontsPeer : public CAssetsManager {
public:
    // While a base constructor runs, a derived override is not yet in force, so the localizer is
    // handed over here by hand and not left to DefaultLangLocalizer.
    explicit CFontsPeer(CLangLocalizer* pLocalizer) : m_pLocalizer(pLocalizer) { ListenToLangLocalizer(pLocalizer); }
    void RegisterFont(const String& strID, const std::shared_ptr<CTTFont>& spFont)
    {
        // Both tables are written under one hold of the font mutex, so a thread that takes the
        // same mutex sees either both entries or neither.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        // An ID resolves in two steps: "mono" leads to the file name "mono.ttf", and that name
        // leads to the font.
        m_mapTTFonts[strID + ".ttf"] = {spFont, 1};
        m_mapTTFontIDToFile[strID] = strID + ".ttf";
    }
    // Ends the open transaction with the message and event of a completed load although nothing
    // was queued, so the race test can provoke completions without any files.
    bool EndTransaction() { return NotifyTransactionEnd(libzarn::ZRM_ASSETS_LOAD_COMPLETED, CEvent::EVENT_COMPLETE); }

protected:
    CLangLocalizer* DefaultLangLocalizer() override { return m_pLocalizer; }

private:
    // Not owned. The fixture declares its localizer before the manager, so the pointer stays valid
    // for the manager's whole life.
    CLangLocalizer* m_pLocalizer;
};

// One announcement as the windows and the listeners saw it.
struct SSeen {
    std::string strFont; // "*" for all
    bool bAdded;
    // Lets whole vectors of announcements be compared, so their order counts as well as their
    // content.
    bool operator==(const SSeen&) const = default;
};

// Found by gtest through the namespace of SSeen, so a failed comparison prints "+f1" or "-*" and
// not raw bytes.
std::ostream& operator<<(std::ostream& out, const SSeen& seen)
{
    return out << (seen.bAdded ? "+" : "-") << seen.strFont;
}

// Builds one language's list as a vector of vectors of text. The length of the inner ones is not
// checked, which lets the malformed test pass one, three or no items.
CKtvVariant Pairs(const std::vector<std::vector<const char*>>& vecPairs)
{
    CKtvVariant::VariantVector vec;
    for (const auto& vecPair : vecPairs) {
        CKtvVariant::VariantVector pair;
        for (const char* psz : vecPair)
            pair.push_back(std::make_shared<CKtvVariant>(psz));
        vec.push_back(std::make_shared<CKtvVariant>(std::move(pair)));
    }
    return CKtvVariant(std::move(vec));
}

class AssetsManagerFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spListener = CEventListener::Create(CAssetsManager::EVENT_FONT_SUBSTITUTION_CHANGED, [this](IEvent* pEvent) {
            // No user data means that all substitutions went at once, noted as "*". Otherwise the
            // ID is copied into a std::string, so nothing kept here points into the event.
            auto* pChange = static_cast<CAssetsManager::SFontSubstitutionChange*>(pEvent->GetUserData());
            m_vecEvents.push_back(pChange ? SSeen{pChange->m_pszFontID, pChange->m_bAdded} : SSeen{"*", false});
        });
        m_manager.AddEventListener(m_spListener);
    }
    // The text table is empty because only the change of language matters. A failed ASSERT_TRUE
    // leaves this helper only, not the test that called it.
    void Language(const char* pszLanguage) { ASSERT_TRUE(m_localizer.LoadBuffer("{}", pszLanguage, true)); }
    // The announcements since the last call; the windows' and the listeners' must agree.
    std::vector<SSeen> Seen()
    {
        // Taking the broadcasts empties the host's record and the events are cleared below, so
        // each call covers just what happened since the one before. Other message IDs are passed
        // over.
        std::vector<SSeen> vecBroadcasts;
        for (const auto& [nID, payload] : m_host.TakeBroadcasts()) {
            if (nID != libzarn::ZRM_FONT_SUBSTITUTIONS_CHANGED)
                continue;
            if (payload.GetType() == CKtvVariant::Type::NONE) {
                vecBroadcasts.push_back({"*", false});
                continue;
            }
            const auto& map = payload.AsMap();
            vecBroadcasts.push_back({map.at("fontId")->AsString().c_str(), map.at("added")->AsBool()});
        }
        // A mismatch is reported without stopping, so the events are still cleared and cannot
        // spoil the next call.
        EXPECT_EQ(vecBroadcasts, m_vecEvents);
        m_vecEvents.clear();
        return vecBroadcasts;
    }

    CRecordingWindowsHost m_host;
    // Has to stand before the manager: members are built in order and destroyed in reverse, and
    // the manager subscribes to the localizer in its constructor.
    CLangLocalizer m_localizer;
    CFontsPeer m_manager{&m_localizer};
    std::shared_ptr<CEventListener> m_spListener;
    std::vector<SSeen> m_vecEvents;
};

TEST_F(AssetsManagerFontsTest, TheTableAndItsAnnouncements)
{
    EXPECT_FALSE(m_manager.AddFontSubstitution("", "x"));
    EXPECT_FALSE(m_manager.AddFontSubstitution("x", ""));
    EXPECT_FALSE(m_manager.RemoveFontSubstitution("x"));
    EXPECT_FALSE(m_manager.RemoveAllFontsSubstitutions());
    EXPECT_TRUE(Seen().empty()) << "refusals say nothing";

    EXPECT_TRUE(m_manager.AddFontSubstitution("f", "first"));
    EXPECT_FALSE(m_manager.AddFontSubstitution("f", "second"));
    EXPECT_EQ(m_manager.GetFontSubstitute("f"), "first") << "the first substitute stays";
    EXPECT_TRUE(m_manager.IsFontSubstituted("f"));
    EXPECT_TRUE(m_manager.AddFontSubstitution("g", "other"));
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"f", true}, {"g", true}}));

    EXPECT_TRUE(m_manager.RemoveFontSubstitution("f"));
    EXPECT_FALSE(m_manager.IsFontSubstituted("f"));
    // "g" is still in the table, so this succeeds, and it is announced as a single "*" rather than
    // one removal per font.
    EXPECT_TRUE(m_manager.RemoveAllFontsSubstitutions());
    EXPECT_FALSE(m_manager.IsFontSubstituted("g"));
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"f", false}, {"*", false}}));
}

TEST_F(AssetsManagerFontsTest, SubstitutionsFollowTheLanguage)
{
    Language("third");
    CKtvVariant data;
    data.AddToMap("A", Pairs({{"f1", "a1"}, {"f2", "a2"}}));
    data.AddToMap("B", Pairs({{"f1", "b1"}, {"f3", "b3"}}));
    m_manager.ConfigureFontsSubstitutionData(&data);
    EXPECT_TRUE(Seen().empty()) << "the third language has no list";

    Language("B");
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"f1", true}, {"f3", true}}));
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "b1");

    // Straight from B to A: A's list is added to what is in force, so the font both lists name keeps B's
    // substitute and only A's other font is added.
    Language("A");
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"f2", true}}));
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "b1");
    EXPECT_EQ(m_manager.GetFontSubstitute("f2"), "a2");
    EXPECT_EQ(m_manager.GetFontSubstitute("f3"), "b3");

    // A language without a list withdraws everything in one announcement, unlike the switch from B
    // to A, which only added.
    Language("third");
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"*", false}}));
    EXPECT_FALSE(m_manager.IsFontSubstituted("f1"));
    Language("third");
    EXPECT_TRUE(Seen().empty()) << "the same language again changes nothing";
}

TEST_F(AssetsManagerFontsTest, ASubstitutionMadeByHandIsNotWithdrawnByALanguageSwitch)
{
    Language("none");
    ASSERT_TRUE(m_manager.AddFontSubstitution("f1", "hand"));
    CKtvVariant data;
    data.AddToMap("A", Pairs({{"f1", "a1"}, {"f2", "a2"}}));
    data.AddToMap("B", Pairs({{"f2", "b2"}}));
    m_manager.ConfigureFontsSubstitutionData(&data);
    Language("A");
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "hand") << "a font that already has a substitute keeps it";
    // The switch goes straight from A to B, both with lists, so nothing is cleared in between: f2
    // already has a2 and B's b2 is refused.
    Language("B");
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "hand");
    EXPECT_EQ(m_manager.GetFontSubstitute("f2"), "a2") << "the earlier language's substitute stays";
}

TEST_F(AssetsManagerFontsTest, MalformedConfigurationIsSkipped)
{
    Language("none");
    CKtvVariant first;
    first.AddToMap("A", Pairs({{"f1", "a1"}}));
    m_manager.ConfigureFontsSubstitutionData(&first);

    CKtvVariant::VariantVector mixed;
    mixed.push_back(std::make_shared<CKtvVariant>("not a pair"));
    mixed.push_back(std::make_shared<CKtvVariant>(7));
    CKtvVariant later;
    later.AddToMap("A", Pairs({{"one"}, {"x", "y", "z"}, {}})); // every element skipped: A's list stays
    later.AddToMap("B", CKtvVariant(std::move(mixed)));         // no pair at all
    later.AddToMap("C", CKtvVariant("not a vector"));
    CKtvVariant::VariantVector numbers;
    // Takes the inner pair out of a well-formed list; the next line replaces its second item,
    // leaving the text "n" with the number 3.
    numbers.push_back(std::make_shared<CKtvVariant>(Pairs({{"n", "m"}}).AsVector()[0]->AsVector()));
    numbers[0]->AsVector()[1] = std::make_shared<CKtvVariant>(3);
    later.AddToMap("D", CKtvVariant(std::move(numbers))); // a substitute that is not text reads as empty: refused
    m_manager.ConfigureFontsSubstitutionData(&later);
    // Neither a null pointer nor a variant that is plain text may disturb the lists already held;
    // the switch to A below still finds a1.
    m_manager.ConfigureFontsSubstitutionData(nullptr);
    CKtvVariant text("x");
    m_manager.ConfigureFontsSubstitutionData(&text);

    Language("A");
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "a1");
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"f1", true}}));
    // D differs from B below: its element has the shape of a pair, so D counts as having a list
    // and clears nothing, even though its only pair is refused.
    Language("D");
    EXPECT_FALSE(m_manager.IsFontSubstituted("n"));
    EXPECT_TRUE(Seen().empty()) << "D's pair refused, A's substitution stays";
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "a1");
    Language("B");
    EXPECT_EQ(Seen(), (std::vector<SSeen>{{"*", false}})) << "B has no list: everything goes";
    EXPECT_FALSE(m_manager.IsFontSubstituted("f1"));
}

TEST_F(AssetsManagerFontsTest, TheSubstituteFontIsLookedUp)
{
    const auto spRegular = CTTFont::Create(KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf");
    const auto spMono = CTTFont::Create(KTV_DEJAVU_FONT_DIR "/DejaVuSansMono.ttf");
    ASSERT_TRUE(spRegular && spMono);
    m_manager.RegisterFont("regular", spRegular);
    m_manager.RegisterFont("mono", spMono);
    ASSERT_TRUE(m_manager.AddFontSubstitution("regular", "mono"));
    // Makes a chain, regular to mono to missing. Asking for "regular" must stop at mono; following
    // the chain further would give no font.
    ASSERT_TRUE(m_manager.AddFontSubstitution("mono", "missing"));
    EXPECT_EQ(m_manager.GetTTFont("regular", true), spMono);
    EXPECT_EQ(m_manager.GetTTFont("regular", false), spRegular);
    // There is no fallback to the font asked for, although "mono" itself is registered.
    EXPECT_EQ(m_manager.GetTTFont("mono", true), nullptr) << "a substitute that is not loaded gives no font";
    EXPECT_EQ(m_manager.GetTTFont("mono", false), spMono);
}

// A language switch on one thread (its listeners fetch fonts) against a load's completion on another (whose
// listener fetches a font while the dispatch is held), 500 times; a watchdog ends the process on a deadlock.
TEST_F(AssetsManagerFontsTest, ALanguageSwitchRacingALoadCompletionDoesNotDeadlock)
{
    CKtvVariant data;
    data.AddToMap("A", Pairs({{"f1", "a1"}, {"f2", "a2"}}));
    data.AddToMap("B", Pairs({{"f1", "b1"}}));
    m_manager.ConfigureFontsSubstitutionData(&data);
    auto spFetchOnChange = CEventListener::Create(CAssetsManager::EVENT_FONT_SUBSTITUTION_CHANGED,
                                                  [this](IEvent*) { (void)m_manager.GetTTFont("f1", true); });
    auto spFetchOnComplete = CEventListener::Create(CEvent::EVENT_COMPLETE, [this](IEvent*) {
        (void)m_manager.GetTTFont("f1", true);
        // Gives the language thread a chance to step in between the two font requests, while the
        // completion is still being dispatched.
        std::this_thread::yield();
        (void)m_manager.IsFontSubstituted("f2");
    });
    // The recording listener appends to m_vecEvents without a lock and is not needed here, so it
    // is taken off before the threads start.
    m_manager.RemoveEventListener(m_spListener);
    m_manager.AddEventListener(spFetchOnChange);
    m_manager.AddEventListener(spFetchOnComplete);

    // The work runs on a thread of its own so that this one is free to watch the time.
    auto run = std::async(std::launch::async, [&] {
        std::thread languages([&] {
            // Turn 0 loads B and turn 499 loads A. Both have lists, so no switch clears the table:
            // turn 0 sets f1 to b1, turn 1 adds f2 as a2, and later turns find both taken, however
            // the threads interleave.
            for (int i = 0; i < 500; ++i)
                m_localizer.LoadBuffer("{}", i % 2 ? "A" : "B", true);
        });
        for (int i = 0; i < 500; ++i) {
            int64_t llID = 0;
            if (m_manager.StartTransaction(llID) == CAssetsManager::AR_OK)
                m_manager.EndTransaction();
        }
        // Needed before the lambda returns, since destroying a thread that is still joinable
        // terminates the process.
        languages.join();
    });
    if (run.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "deadlock between a language switch and a load completion";
        std::fflush(nullptr);
        // Returning would hang, because the destructor of a future from std::async waits for its
        // task. _Exit skips destructors and need not flush streams, hence the flush before it.
        std::_Exit(1);
    }
    // Passes on an exception thrown inside the task, which would otherwise go unnoticed.
    run.get();
    EXPECT_EQ(m_manager.GetFontSubstitute("f1"), "b1") << "B, loaded first, substituted f1 first";
    EXPECT_EQ(m_manager.GetFontSubstitute("f2"), "a2") << "the last language loaded was A";
}

} // namespace
