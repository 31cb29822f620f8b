// The user and local settings tables: the merge rule, persistence of every storable kind through the file, short
// keys across a restart, corrupt files moved aside, the save after a burst on a test juggler, changes saved without
// a juggler and after a failed save, announcements and events, the server answer's merge, and readers on other
// threads while answers merge.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/CKtvDBSettingsStore.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// The two ids differ so that a collected message tells which of the tables sent it.
constexpr int USER_ID = 108694;
constexpr int LOCAL_ID = 108705;

// Gives each test its own folder, a juggler whose time moves only when the test advances it, and a
// log sink that records lines. Scheduler and sink are set through static calls and so outlast a
// test unless they are taken back.
class SettingsTablesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The process id keeps parallel runs apart, the test name keeps the tests of one run
        // apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("ktv-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_spJuggler = std::make_shared<libzarn::CJuggler>();
        // Delayed saves now run inside AdvanceTime, so a test can wait 5000 ms without sleeping.
        CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        // The sink captures the fixture, so it must be removed before the fixture goes; TearDown
        // does that first.
        CKtvDBSettingsStore::SetLogSink([this](const TKtvString<char>& strLine) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecLog.emplace_back(strLine);
        });
    }
    void TearDown() override
    {
        CKtvDBSettingsStore::SetLogSink(nullptr);
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    TKtvString<char> File(const char* pszName) { return (m_dir / pszName).string(); }
    // Returns a copy made under the lock the sink also takes, so the caller can look through it
    // while further lines arrive.
    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecLog;
    }

    std::filesystem::path m_dir;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler;
    std::mutex m_mutex;
    std::vector<std::string> m_vecLog;
};

// One map with each kind of value the tables can store: nested maps and vectors, flag, integers of
// several widths, a real number and text.
CKtvVariant EveryKind()
{
    CKtvVariant value = Json(R"({"nested":{"inner":{"deep":[1,"two",{"three":3.5}]},"flag":true},"list":[1,2]})");
    value.AddToMap("fps", 60);                                 // a key shorter than five characters
    value.AddToMap("bytes", static_cast<unsigned char>(7));
    // Needs more than 32 bits, so a narrowing on the way to the file or back would show.
    value.AddToMap("big", 1ULL << 60);
    value.AddToMap("real", 0.25);
    value.AddToMap("text", "hello");
    return value;
}

TEST_F(SettingsTablesTest, MergeRuleSkipsShortKeysAtEveryLevelAndNeverChangesNestedMapsInPlace)
{
    CKtvVariant destination = Json(R"({"tables":{"color":0,"size":4},"other":1,"number":5})");
    // Taken before the merges, this stands for a reader that still holds the nested map.
    CKtvVariant held = *destination.GetFromMap("tables");
    // "abcd" has four characters and "id" two, so both are skipped, the nested one as well.
    // Nothing is left to change and the answer is false.
    EXPECT_FALSE(CKtvDBSettingsStore::UpdateMap(Json(R"({"abcd":1,"tables":{"id":2}})"), destination));
    // "color" goes from 0 to 1 and "id" is skipped again. "size" and "other" are not mentioned and
    // stay. The number 5 gives way to a map, whose key "inner" with its five characters is long
    // enough.
    EXPECT_TRUE(CKtvDBSettingsStore::UpdateMap(Json(R"({"tables":{"color":1,"id":2},"number":{"inner":1}})"),
                                               destination));
    EXPECT_EQ(destination.GetFromMap("tables")->GetFromMap("color")->AsInt(), 1);
    EXPECT_EQ(destination.GetFromMap("tables")->GetFromMap("size")->AsInt(), 4);
    EXPECT_EQ(destination.GetFromMap("tables")->GetFromMap("id"), nullptr);
    EXPECT_EQ(destination.GetFromMap("other")->AsInt(), 1);
    EXPECT_EQ(destination.GetFromMap("number")->GetType(), CKtvVariant::Type::MAP);
    // What a reader held is the map as it was.
    EXPECT_EQ(held.GetFromMap("color")->AsInt(), 0);
    // The same value a second time is no change, so the return value can be used to decide on a
    // save.
    EXPECT_FALSE(CKtvDBSettingsStore::UpdateMap(Json(R"({"tables":{"color":1}})"), destination));
}

TEST_F(SettingsTablesTest, EveryKindAndShortKeysSurviveARestart)
{
    const CKtvVariant every = EveryKind();
    {
        // Both tables live in this inner block so that they are gone before the files are read
        // back, as they would be after a restart.
        CKtvCommonDBUserLocalSettingsTable local;
        local.Initialize(CKtvVariant(), File("local.dat"));
        CKtvCommonDBUserSettingsTable user;
        user.Initialize(CKtvVariant(), File("settings.dat"));
        // SetValue takes short keys such as "fps" as well; the five-character rule belongs to the
        // merge.
        for (const auto& [strKey, spValue] : every.AsMap()) {
            local.SetValue(strKey, *spValue);
            user.SetValue(strKey, *spValue);
        }
        // The user table is saved by an explicit call, the local one is left to its destructor, so
        // both ways of writing are covered.
        user.Save();
        // The local table writes its file when it goes.
    }
    // Both files are read back through the user table, which works because the two tables share
    // one file format.
    for (const char* pszFile : {"local.dat", "settings.dat"}) {
        CKtvCommonDBUserSettingsTable reloaded;
        // The defaults overlap the file on purpose. "fps" must come back as the stored 60 and not
        // as 30, "fresh" is absent from the file and must come from here, and "nested" has a key
        // the stored map lacks.
        reloaded.Initialize(Json(R"({"fps":30,"fresh":1,"nested":{"added":1}})"), File(pszFile));
        for (const auto& [strKey, spValue] : every.AsMap()) {
            CKtvVariant value;
            ASSERT_TRUE(reloaded.GetValue(strKey, value)) << pszFile << " " << strKey;
            // "nested" cannot be equal to what was stored, since the defaults add a key to it; its
            // content is checked separately below.
            if (strKey != "nested") {
                EXPECT_TRUE(value == *spValue) << pszFile << " " << strKey;
            }
        }
        CKtvVariant value;
        ASSERT_TRUE(reloaded.GetValue("nested", value));
        // The vector inside two maps still has its three elements, so nothing is lost with depth.
        EXPECT_EQ(value.GetFromMap("inner")->GetFromMap("deep")->AsVector().size(), 3u);
        EXPECT_EQ(value.GetFromMap("added")->AsInt(), 1) << "defaults fill the gaps of nested maps";
        ASSERT_TRUE(reloaded.GetValue("fresh", value));
    }
    CKtvCommonDBUserSettingsTable table;
    // With an empty file name the table works in memory alone.
    table.Initialize(CKtvVariant(), {});
    // Neither a null value nor a raw pointer can be stored: SetValue drops them and the keys do
    // not appear.
    table.SetValue("none", CKtvVariant());
    table.SetValue("ptr", CKtvVariant(static_cast<void*>(this)));
    CKtvVariant value;
    EXPECT_FALSE(table.GetValue("none", value));
    EXPECT_FALSE(table.GetValue("ptr", value));
}

TEST_F(SettingsTablesTest, UnreadableFileIsMovedAsideOnceWithOneLineAndAMissingOneIsNot)
{
    // Three ways for a file to be unusable. The bytes of the last two are made below from real
    // serialized data, so that they fail later in the reading than plain garbage does.
    struct SCase {
        const char* pszName;
        std::string strBytes;
    } cases[] = {{"garbage.dat", "not a settings file"}, {"truncated.dat", ""}, {"vector.dat", ""}};
    {
        CKtvVariant map = EveryKind();
        map.Serialize(File("full.dat"));
        std::ifstream in(m_dir / "full.dat", std::ios::binary);
        cases[1].strBytes.assign(std::istreambuf_iterator<char>(in), {});
        // Half of a valid file: it starts correctly and then ends too early.
        cases[1].strBytes.resize(cases[1].strBytes.size() / 2);
        // Complete and well formed, but a vector, while the settings need a map at the top.
        Json("[1,2,3]").Serialize(File("vec.dat"));
        std::ifstream vec(m_dir / "vec.dat", std::ios::binary);
        cases[2].strBytes.assign(std::istreambuf_iterator<char>(vec), {});
    }
    for (const SCase& c : cases) {
        std::ofstream(m_dir / c.pszName, std::ios::binary) << c.strBytes;
        // Each case must count only its own line.
        m_vecLog.clear();
        CKtvCommonDBUserLocalSettingsTable table;
        table.Initialize(Json(R"({"defaultkey":1})"), File(c.pszName));
        CKtvVariant value;
        // A broken file does not stop the start; the table goes on with its defaults.
        EXPECT_TRUE(table.GetValue("defaultkey", value)) << c.pszName;
        EXPECT_FALSE(std::filesystem::exists(m_dir / c.pszName)) << c.pszName;
        // The original bytes must be found unchanged under the ".corrupt" name, so moving aside
        // loses nothing.
        std::ifstream aside(m_dir / (std::string(c.pszName) + ".corrupt"), std::ios::binary);
        const std::string strAside((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(strAside, c.strBytes) << c.pszName;
        EXPECT_EQ(Log().size(), 1u) << c.pszName;
    }
    m_vecLog.clear();
    CKtvCommonDBUserLocalSettingsTable table;
    // A missing file is the normal first start: there is nothing to move and nothing to log.
    table.Initialize(CKtvVariant(), File("missing.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.dat.corrupt"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(SettingsTablesTest, BurstIsSavedOnce5000MsAfterTheLastChange)
{
    CKtvCommonDBUserSettingsTable table;
    table.Initialize(CKtvVariant(), File("settings.dat"));
    // The clock moves 100 ms at every thousandth change, ten times in all, the last time after
    // change 9000. The remaining 999 changes fall on the same instant, 1000 ms after the start,
    // and the delay counts from there.
    for (int i = 0; i < 10000; ++i) {
        table.SetValue("slider", CKtvVariant(i));
        if (i % 1000 == 0)
            m_spJuggler->AdvanceTime(100);
    }
    // One millisecond short of the delay there may be no save and no file. The next millisecond
    // brings exactly one save.
    m_spJuggler->AdvanceTime(CKtvCommonDBUserSettingsTable::SAVE_DELAY_MS - 1);
    EXPECT_EQ(table.GetSaveCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "settings.dat"));
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(table.GetSaveCount(), 1u);
    EXPECT_EQ(table.GetUploadCount(), 0u) << "nothing is uploaded before the first download";
    // Four times the delay without a change: the save does not repeat itself.
    m_spJuggler->AdvanceTime(20000);
    EXPECT_EQ(table.GetSaveCount(), 1u);
    CKtvVariant file;
    file.Deserialize(File("settings.dat"));
    ASSERT_TRUE(file.GetFromMap("slider"));
    // The file holds the last of the 10000 values, not the one that first started the delay.
    EXPECT_EQ(file.GetFromMap("slider")->AsInt(), 9999);
    // A removal schedules a save; an immediate update saves at once.
    EXPECT_TRUE(table.RemoveKey("slider"));
    EXPECT_TRUE(table.HasPendingSave());
    // The immediate update writes the removal along with its own change and cancels the waiting
    // save. The count therefore goes to 2 and nothing stays pending.
    EXPECT_TRUE(table.UpdateSettings(Json(R"({"volume":3})"), true));
    EXPECT_EQ(table.GetSaveCount(), 2u);
    EXPECT_FALSE(table.HasPendingSave());
}

TEST_F(SettingsTablesTest, LocalTableWritesItsFileWhenItGoesWhileASaveIsPending)
{
    {
        // The block ends while the save is pending, so the file can come only from the destructor.
        CKtvCommonDBUserLocalSettingsTable table;
        table.Initialize(CKtvVariant(), File("local.dat"));
        table.SetValue("window", CKtvVariant(3));
        EXPECT_TRUE(table.HasPendingSave());
    }
    // The delayed call of the table that went runs nothing.
    m_spJuggler->AdvanceTime(10000);
    // Read after the clock has passed the delay, so a late call that spoiled the file would be
    // noticed as well.
    CKtvVariant file;
    file.Deserialize(File("local.dat"));
    ASSERT_TRUE(file.GetFromMap("window"));
    EXPECT_EQ(file.GetFromMap("window")->AsInt(), 3);
}

// A juggler that takes no delayed call, as when there is no root window.
class CRefusingJuggler : public libzarn::CJuggler {
public:
    // An empty result tells the caller that no call was scheduled, so it cannot count on a later
    // save.
    std::shared_ptr<libzarn::IAnimateable> DelayCall(const libzarn::AnimationCallback&, long long,
                                                     const CKtvVariant&) override
    {
        return {};
    }
};

// Both tables keep what they could not save yet: without a juggler a change is saved at once, and a save that
// failed (the file's place taken by a folder) is logged and made again when the table goes.
TEST_F(SettingsTablesTest, ChangesNotSavedYetReachTheFileWithoutAJugglerAndAfterAFailedSave)
{
    using Make = std::function<std::unique_ptr<IKtvCommonDBUserSettingsTable>()>;
    // Factories instead of tables, since every run needs a fresh one that it can also destroy. Two
    // tables with two ways of failing make four runs.
    const std::pair<const char*, Make> tables[] = {
        {"user", [] { return std::make_unique<CKtvCommonDBUserSettingsTable>(); }},
        {"local", [] { return std::make_unique<CKtvCommonDBUserLocalSettingsTable>(); }},
    };
    for (const auto& [pszTable, make] : tables) {
        for (const bool bFailFirst : {false, true}) {
            SCOPED_TRACE(std::string(pszTable) + (bFailFirst ? ", first save fails" : ", no juggler"));
            // Each run has a path of its own, so the file of one cannot satisfy the checks of
            // another.
            const std::filesystem::path path = m_dir / (std::string(pszTable) + (bFailFirst ? "-fail" : "-none"));
            const auto refusing = std::make_shared<CRefusingJuggler>();
            if (!bFailFirst)
                CKtvPokerDBScheduler::SetJuggler(refusing);
            const size_t nLinesBefore = Log().size();
            {
                std::unique_ptr<IKtvCommonDBUserSettingsTable> table = make();
                table->Initialize(CKtvVariant(), path.string());
                // Made after Initialize, so that loading sees a missing file and only the save
                // runs into the folder.
                if (bFailFirst)
                    std::filesystem::create_directories(path);
                table->SetValue("window", CKtvVariant(3));
                if (bFailFirst) {
                    // Exactly the delay, so the save is attempted once, fails and leaves one line
                    // in the log.
                    m_spJuggler->AdvanceTime(CKtvCommonDBUserSettingsTable::SAVE_DELAY_MS);
                    ASSERT_EQ(Log().size(), nLinesBefore + 1);
                    EXPECT_NE(Log().back().find("could not be written"), std::string::npos) << Log().back();
                    // Frees the path, so that the next attempt can succeed.
                    std::filesystem::remove_all(path);
                } else {
                    CKtvVariant file;
                    file.Deserialize(path.string());
                    ASSERT_TRUE(file.GetFromMap("window")) << "saved at once";
                }
                // Without a juggler this change is written at once like the first. After the
                // failed save it waits, and the end of the block writes it before any time has
                // passed.
                table->SetValue("window", CKtvVariant(4));
                if (bFailFirst) {
                    EXPECT_FALSE(std::filesystem::exists(path)) << "the second change waits for its delay";
                }
            }
            // Set back only after the table is gone, so its destructor has still run with the
            // refusing juggler. The next run needs the working one.
            CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
            CKtvVariant file;
            // Whichever way it went, the later value 4 must have replaced the 3.
            file.Deserialize(path.string());
            ASSERT_TRUE(file.GetFromMap("window"));
            EXPECT_EQ(file.GetFromMap("window")->AsInt(), 4);
        }
    }
}

TEST_F(SettingsTablesTest, AnnouncementsOfEqualValuesAndEvents)
{
    ktvpokertest::CBroadcastWitness witness;
    CKtvCommonDBUserSettingsTable user;
    CKtvCommonDBUserLocalSettingsTable local;
    user.SetBroadcastLoadedMessageId(USER_ID);
    local.SetBroadcastLoadedMessageId(LOCAL_ID);
    int nEvents = 0;
    // Counts the events of the user table. The local table gets no listener, as it raises no
    // events.
    auto spListener = libzarn::CEventListener::Create(IKtvCommonDBUserSettingsTable::EVENT_USER_SETTINGS_UPDATES,
                                                      [&](libzarn::IEvent*) { ++nEvents; });
    user.AddEventListener(spListener);
    user.SetValue("sound", CKtvVariant(true));
    local.SetValue("sound", CKtvVariant(true));
    user.SetValue("vector", Json("[1,2]"));
    local.SetValue("vector", Json("[1,2]"));
    // Throws away the messages of the four first changes, so that only those of the repeated
    // values are counted below.
    witness.Collect();
    EXPECT_EQ(nEvents, 2);
    // Equal again: a scalar is no change for either; an equal vector is one for the user settings only.
    user.SetValue("sound", CKtvVariant(true));
    local.SetValue("sound", CKtvVariant(true));
    user.SetValue("vector", Json("[1,2]"));
    local.SetValue("vector", Json("[1,2]"));
    // Four repeated calls leave one message, the user table's for its vector, and that same call
    // raises the third event.
    const auto vecMessages = witness.Collect();
    ASSERT_EQ(vecMessages.size(), 1u);
    EXPECT_EQ(vecMessages[0].id, USER_ID);
    EXPECT_EQ(nEvents, 3);
    user.RemoveEventListener(spListener);
    // A real change, yet the count stays at 3, because the listener was removed before it.
    user.SetValue("sound", CKtvVariant(false));
    EXPECT_EQ(nEvents, 3);
    // The local table raises no event and answers no user settings id.
    void* pOut = nullptr;
    EXPECT_FALSE(local.QueryInterface(IKtvCommonDBUserSettingsTable::IID, &pOut));
    EXPECT_TRUE(local.QueryInterface(IKtvCommonDBUserLocalSettingsTable::IID, &pOut));
    EXPECT_TRUE(user.QueryInterface(libzarn::IEventDispatcher::IID, &pOut));
    EXPECT_FALSE(user.IsSyncedWithServerStorage());
    // The key "abcd" is one character too short to be merged and "abcde" just long enough. A
    // vector is no settings map and is refused.
    EXPECT_FALSE(user.UpdateSettings(Json(R"({"abcd":1})"), false));
    EXPECT_TRUE(user.UpdateSettings(Json(R"({"abcde":1})"), false));
    EXPECT_FALSE(user.UpdateSettings(Json("[1]"), false));
    // A map meeting a number replaces it.
    local.SetValue("volume", CKtvVariant(3));
    // "volume" held the number 3. The incoming map cannot be merged into a number, so it takes its
    // place, and this counts as a change.
    EXPECT_TRUE(local.UpdateSettings(Json(R"({"volume":{"music":1}})"), false));
    CKtvVariant value;
    ASSERT_TRUE(local.GetValue("volume", value));
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::MAP);
}

TEST_F(SettingsTablesTest, AChangeMadeWhileTheServersCopyIsOnItsWayIsKept)
{
    // A counter stepped at login, before the server's copy (with the count of the last upload) arrives.
    CKtvCommonDBUserSettingsTable table;
    // The starting values equal what the server will send for "loginsCount", so a 5 afterwards can
    // only be the local step.
    table.Initialize(Json(R"({"loginsCount":4,"sound":true})"), File("settings.dat"));
    // Three kinds of local change before the answer: a value set, a key removed, and a nested
    // value merged. Each has to be remembered until the server's copy is merged.
    table.SetValue("loginsCount", CKtvVariant(5));
    table.RemoveKey("sound");
    table.UpdateSettings(Json(R"({"tables":{"color":2}})"), false);
    // The answer contradicts all three local changes and adds "language", which nobody touched
    // here. Only that last one may be taken over.
    table.ApplyServerAnswer(
        R"({"status":"ok","settings":{"loginsCount":4,"sound":false,"tables":{"color":1},"language":"de_DE"}})");
    CKtvVariant value;
    ASSERT_TRUE(table.GetValue("loginsCount", value));
    EXPECT_EQ(value.AsInt(), 5) << "the local step is newer than the server's copy";
    EXPECT_FALSE(table.GetValue("sound", value)) << "a key removed here stays removed";
    ASSERT_TRUE(table.GetValue("tables", value));
    EXPECT_EQ(value.GetFromMap("color")->AsInt(), 2);
    ASSERT_TRUE(table.GetValue("language", value));
    EXPECT_EQ(value.ToString(), "de_DE") << "what was not changed here takes the server's value";
    // Keeping local values does not make the answer a failure; the table still counts as synced.
    EXPECT_TRUE(table.IsSyncedWithServerStorage());
    // The next answer again wins for keys not changed since; the file holds the kept values.
    CKtvVariant file;
    // Reads what was written without advancing the juggler, so the kept values reach the file
    // together with the merge.
    file.Deserialize(File("settings.dat"));
    ASSERT_NE(file.GetFromMap("loginsCount"), nullptr);
    EXPECT_EQ(file.GetFromMap("loginsCount")->AsInt(), 5);
}

TEST_F(SettingsTablesTest, ServerAnswersMergeAnnounceAndSetTheSyncedFlag)
{
    ktvpokertest::CBroadcastWitness witness;
    CKtvCommonDBUserSettingsTable table;
    table.SetBroadcastLoadedMessageId(USER_ID);
    table.Initialize(Json(R"({"tables":{"size":4,"color":0},"local":1})"), File("settings.dat"));
    CKtvVariant held;
    // Held across all the answers, to show that a merge replaces the nested map and does not edit
    // it.
    ASSERT_TRUE(table.GetValue("tables", held));
    // The cases run on one table and build on each other. Neither an error status, an unknown
    // status nor text that is no JSON sets the flag, and none of them announces anything. An "ok"
    // with a vector sets the flag but has nothing to merge, so there is no message. The last one
    // does both.
    struct SCase {
        const char* pszAnswer;
        bool bSynced;
        size_t nMessages;
    } cases[] = {
        {R"({"status":"error","errorcode":"INVALID_TOKEN"})", false, 0},
        {R"({"status":"busy","settings":{"language":"xx"}})", false, 0},
        {"oops", false, 0},
        {R"({"status":"ok","settings":[1]})", true, 0},
        {R"({"status":"ok","settings":{"language":"de_DE","timeZoneOffset":60,"tables":{"color":1,"id":2}}})", true,
         1},
    };
    for (const SCase& c : cases) {
        table.ApplyServerAnswer(c.pszAnswer);
        EXPECT_EQ(table.IsSyncedWithServerStorage(), c.bSynced) << c.pszAnswer;
        // Collect also empties the witness, so each number belongs to the answer just applied.
        EXPECT_EQ(witness.Collect().size(), c.nMessages) << c.pszAnswer;
    }
    CKtvVariant value;
    ASSERT_TRUE(table.GetValue("tables", value));
    // The nested merge takes "color" from the server, keeps the local "size" and skips the
    // two-character "id".
    EXPECT_EQ(value.GetFromMap("color")->AsInt(), 1);
    EXPECT_EQ(value.GetFromMap("size")->AsInt(), 4);
    EXPECT_EQ(value.GetFromMap("id"), nullptr);
    EXPECT_EQ(held.GetFromMap("color")->AsInt(), 0) << "a held copy never changes";
    // A key the server does not know stays; the answer is merged into the settings and does not
    // replace them.
    ASSERT_TRUE(table.GetValue("local", value));
    ASSERT_TRUE(table.GetValue("language", value));
    EXPECT_EQ(value.ToString(), "de_DE");
    // Written at once.
    CKtvVariant file;
    file.Deserialize(File("settings.dat"));
    ASSERT_NE(file.GetFromMap("language"), nullptr);
    // Without a settings service nothing is requested.
    EXPECT_FALSE(table.InitializeWithPokerToken());
    // The attempt also takes back the flag that the last answer had set, so the table no longer
    // counts as synced.
    EXPECT_FALSE(table.IsSyncedWithServerStorage());
}

TEST_F(SettingsTablesTest, ReadersOnWindowThreadsWhileAnswersMerge)
{
    CKtvCommonDBUserSettingsTable table;
    // No file name, so the loop below exercises the merge without leaving a file.
    table.Initialize(Json(R"({"tables":{"color":0}})"), {});
    std::atomic<bool> bStop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            // Each reader copies into its own value, so only the table itself is shared.
            CKtvVariant value;
            while (!bStop.load()) {
                if (table.GetValue("tables", value)) {
                    // Walks the map after GetValue has returned, while the writer keeps merging.
                    // This holds only because a merge puts a new map in place of the old one; an
                    // edit in place would change the map under the loop.
                    for (const auto& entry : value.AsMap())
                        (void)entry.second->AsInt();
                }
                table.GetValue("language", value);
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // For i = 7 the settings are "language":"l7" and "tables":{"color":7}, so every round
        // changes both a text and a nested value.
        const std::string strAnswer = R"({"status":"ok","settings":{"language":"l)" + std::to_string(i) +
                                      R"(","tables":{"color":)" + std::to_string(i) + "}}}";
        table.ApplyServerAnswer(strAnswer);
        // Mixes local changes with the merges, so that both ways of writing run against the
        // readers.
        table.SetValue("slider", CKtvVariant(i));
    }
    // First the flag, then the joins: the readers end only when they see it, and the table is a
    // local that must not go while they still run.
    bStop.store(true);
    for (std::thread& reader : readers)
        reader.join();
}

} // namespace
