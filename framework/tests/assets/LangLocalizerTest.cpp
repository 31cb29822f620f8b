#include "framework/assets/CLangLocalizer.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/events/CEventListener.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using libzarn::CLangLocalizer;
using Labels = std::map<std::string, std::string>;

const std::string kBom = "\xEF\xBB\xBF";

// Every label of the localizer, found by probing the candidates.
Labels Probe(const CLangLocalizer& localizer, const std::vector<std::string>& candidates)
{
    Labels found;
    for (const auto& label : candidates)
        if (localizer.IsLabelExists(label))
            found[label] = localizer.GetText(label, false);
    return found;
}

class LangLocalizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spListener = libzarn::CEventListener::Create(CLangLocalizer::EVENT_LANGUAGE_LOADED,
                                                       [this](libzarn::IEvent*) { ++m_nEvents; });
        m_localizer.AddEventListener(m_spListener);
    }

    // The language names of the ZRM_LANGUAGE_CHANGED broadcasts since the last call.
    std::vector<std::string> TakeAnnouncements()
    {
        std::vector<std::string> names;
        for (const auto& [id, payload] : m_host.TakeBroadcasts()) {
            EXPECT_EQ(id, libzarn::ZRM_LANGUAGE_CHANGED);
            names.push_back(payload.AsString());
        }
        return names;
    }

    libzarn::test::CRecordingWindowsHost m_host;
    CLangLocalizer m_localizer;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::atomic<int> m_nEvents{0};
};

struct SFileCase {
    const char* name;
    std::string text;
    std::vector<std::string> probe;
    Labels expected;
};

TEST_F(LangLocalizerTest, LanguageFileTable)
{
    const std::vector<SFileCase> cases = {
        {"nested objects give dotted labels",
         R"({"startup": {"message": {"noInternet": "No connection"}}, "title": "Poker"})",
         {"startup.message.noInternet", "startup.message", "startup", "title"},
         {{"startup.message.noInternet", "No connection"}, {"title", "Poker"}}},
        {"numbers, booleans, null and arrays are skipped",
         R"({"title": "T", "count": 3, "flag": true, "none": null, "list": ["a"], "menu": {"quit": "Q", "n": 1}})",
         {"title", "count", "flag", "none", "list", "list.0", "menu", "menu.quit", "menu.n"},
         {{"title", "T"}, {"menu.quit", "Q"}}},
        {"a byte-order mark is skipped", kBom + R"({"a": "x"})", {"a"}, {{"a", "x"}}},
        {"EF BB without BF is text, not a mark", "\xEF\xBB" R"({"a": "x"})", {"a"}, {}},
        {"a key with a full stop sorts after the nested object and wins", R"({"x.y": "flat", "x": {"y": "nested"}})",
         {"x.y", "x"}, {{"x.y", "flat"}}},
        {"escapes are resolved", R"({"q": "say \"hi\"\n"})", {"q"}, {{"q", "say \"hi\"\n"}}},
        {"labels are case-sensitive", R"({"A": "upper", "a": "lower"})", {"A", "a"}, {{"A", "upper"}, {"a", "lower"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLangLocalizer localizer;
        const bool loaded = localizer.LoadBuffer(c.text, "en_US", true);
        EXPECT_EQ(loaded, !c.expected.empty());
        EXPECT_EQ(Probe(localizer, c.probe), c.expected);
    }
}

TEST_F(LangLocalizerTest, ByteOrderMarkGivesTheSameLabelsAndIsNotStored)
{
    const std::string text = R"({"menu": {"quit": "Quit"}})";
    CLangLocalizer plain;
    ASSERT_TRUE(plain.LoadBuffer(text, "en", true));
    ASSERT_TRUE(m_localizer.LoadBuffer(kBom + text, "en", true));
    EXPECT_EQ(m_localizer.GetText("menu.quit", false), plain.GetText("menu.quit", false));
    EXPECT_EQ(m_localizer.GetJson(), text);
}

TEST_F(LangLocalizerTest, MissingLabelGivesBackTheLabelOnlyWhenAsked)
{
    ASSERT_TRUE(m_localizer.LoadBuffer(R"({"a": "x"})", "en", true));
    EXPECT_EQ(m_localizer.GetText("b.c", true), "b.c");
    EXPECT_EQ(m_localizer.GetText("b.c", false), "");
    EXPECT_FALSE(m_localizer.IsLabelExists("b.c"));
}

TEST_F(LangLocalizerTest, SecondLanguageReplacesTheFirst)
{
    ASSERT_TRUE(m_localizer.LoadBuffer(R"({"only.first": "1", "both": "en"})", "en_US", false));
    ASSERT_TRUE(m_localizer.LoadBuffer(R"({"both": "de"})", "de_DE", false));
    EXPECT_FALSE(m_localizer.IsLabelExists("only.first"));
    EXPECT_EQ(m_localizer.GetText("both", false), "de");
    EXPECT_EQ(m_localizer.GetLoadedLanguage(), "de_DE");
    EXPECT_EQ(TakeAnnouncements(), (std::vector<std::string>{"en_US", "de_DE"}));
    EXPECT_EQ(m_nEvents, 2);
}

TEST_F(LangLocalizerTest, SameLanguageNeedsForce)
{
    ASSERT_TRUE(m_localizer.LoadBuffer(R"({"a": "1"})", "en_US", false));
    TakeAnnouncements();
    m_nEvents = 0;

    EXPECT_FALSE(m_localizer.LoadBuffer(R"({"a": "2"})", "en_US", false));
    EXPECT_EQ(m_localizer.GetText("a", false), "1");
    EXPECT_TRUE(TakeAnnouncements().empty());
    EXPECT_EQ(m_nEvents, 0);

    EXPECT_TRUE(m_localizer.LoadBuffer(R"({"a": "2"})", "en_US", true));
    EXPECT_EQ(m_localizer.GetText("a", false), "2");
    EXPECT_EQ(TakeAnnouncements(), std::vector<std::string>{"en_US"});
    EXPECT_EQ(m_nEvents, 1);
}

TEST_F(LangLocalizerTest, RefusedTextsKeepEverythingAndAnnounceNothing)
{
    const std::string good = R"({"a": "kept"})";
    ASSERT_TRUE(m_localizer.LoadBuffer(good, "en", true));
    TakeAnnouncements();
    m_nEvents = 0;
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"empty", ""},
        {"only a byte-order mark", kBom},
        {"not JSON", "{\"a\": "},
        {"top level is an array", R"(["a", "b"])"},
        {"top level is a string", R"("a")"},
        {"larger than the cap", "{\"a\": \"" + std::string(CLangLocalizer::MAX_LANGUAGE_FILE_SIZE, 'x') + "\"}"},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_localizer.LoadBuffer(text, "xx_XX", true));
        EXPECT_EQ(m_localizer.GetText("a", false), "kept");
        EXPECT_EQ(m_localizer.GetLoadedLanguage(), "en");
        EXPECT_EQ(m_localizer.GetJson(), good);
    }
    EXPECT_TRUE(TakeAnnouncements().empty());
    EXPECT_EQ(m_nEvents, 0);
}

TEST_F(LangLocalizerTest, LoadReadsFilesAndAnnouncesTheLanguageNameNotThePath)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "lang_localizer_files";
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    const std::string good = write("en_US.txt", kBom + R"({"lobby": {"title": "Lobby"}})");
    const std::string empty = write("empty.txt", "");

    EXPECT_FALSE(m_localizer.Load((dir / "missing.txt").string(), "en_US", true));
    EXPECT_FALSE(m_localizer.Load(empty, "en_US", true));
    EXPECT_TRUE(TakeAnnouncements().empty());

    ASSERT_TRUE(m_localizer.Load(good, "en_US", false));
    EXPECT_EQ(m_localizer.GetText("lobby.title", false), "Lobby");
    EXPECT_EQ(TakeAnnouncements(), std::vector<std::string>{"en_US"});
    EXPECT_FALSE(m_localizer.Load(good, "en_US", false));
    std::filesystem::remove_all(dir);
}

TEST_F(LangLocalizerTest, ListenersMayCallBackIntoTheLocalizer)
{
    std::string seen;
    auto spListener = libzarn::CEventListener::Create(CLangLocalizer::EVENT_LANGUAGE_LOADED, [&](libzarn::IEvent*) {
        seen = m_localizer.GetLoadedLanguage() + ":" + m_localizer.GetText("a", false);
    });
    m_localizer.AddEventListener(spListener);
    ASSERT_TRUE(m_localizer.LoadBuffer(R"({"a": "x"})", "fr_FR", true));
    EXPECT_EQ(seen, "fr_FR:x");
}

// Loads alternate between two languages while four threads look texts up: every text read belongs to one of the
// two files, whole.
TEST_F(LangLocalizerTest, LoadsAgainstLookupsOnFourThreads)
{
    const std::string en = R"({"greeting": "Hello there", "menu": {"quit": "Quit"}})";
    const std::string de = R"({"greeting": "Guten Tag", "menu": {"quit": "Beenden"}})";
    ASSERT_TRUE(m_localizer.LoadBuffer(en, "en", true));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::string greeting = m_localizer.GetText("greeting", true);
                if (greeting != "Hello there" && greeting != "Guten Tag")
                    ++bad;
                const std::string language = m_localizer.GetLoadedLanguage();
                if (language != "en" && language != "de")
                    ++bad;
                m_localizer.IsLabelExists("menu.quit");
                if (m_localizer.GetJson().empty())
                    ++bad;
            }
        });
    }
    for (int i = 0; i < 200; ++i)
        m_localizer.LoadBuffer(i % 2 ? en : de, i % 2 ? "en" : "de", false);
    stop = true;
    for (auto& thread : readers)
        thread.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
