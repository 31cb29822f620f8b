// The list data provider base: observer registration without duplicates, weak references that never keep an
// observer alive, notification in registration order, changes made by observers during a notification, and
// registration and notification from several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"

namespace {

using libzarn::IDataObserver;

// A provider with no items: the tests exercise only what the base implements.
class CEmptyProvider : public libzarn::CKtvListDataProviderBase {
public:
    int GetCount() override { return 0; }
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override
    {
        return recycled;
    }
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
};

// Writes "name:changed" or "name:invalidated" into a shared journal and then runs an optional action.
class CJournalObserver : public IDataObserver {
public:
    CJournalObserver(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    void OnChanged() override { Record("changed"); }
    void OnInvalidated() override { Record("invalidated"); }

    std::function<void()> m_onCall;

private:
    void Record(const char* what)
    {
        m_journal.push_back(m_name + ":" + what);
        if (m_onCall)
            m_onCall();
    }

    std::string m_name;
    std::vector<std::string>& m_journal;
};

class ListDataProviderBaseTest : public ::testing::Test {
protected:
    std::shared_ptr<CJournalObserver> MakeObserver(const char* name)
    {
        return std::make_shared<CJournalObserver>(name, m_journal);
    }
    std::vector<std::string> TakeJournal() { return std::exchange(m_journal, {}); }

    std::vector<std::string> m_journal;
    CEmptyProvider m_provider;
};

using Journal = std::vector<std::string>;

TEST_F(ListDataProviderBaseTest, NotifiesInRegistrationOrderOncePerObserver)
{
    auto a = MakeObserver("a");
    auto b = MakeObserver("b");
    m_provider.NotifyObserversOnChanged(); // nobody registered yet
    m_provider.RegisterDataSetObserver(b);
    m_provider.RegisterDataSetObserver(a);
    m_provider.RegisterDataSetObserver(b);
    m_provider.RegisterDataSetObserver(nullptr);
    m_provider.NotifyObserversOnChanged();
    m_provider.NotifyObserversOnInvalidated();
    EXPECT_EQ(TakeJournal(), (Journal{"b:changed", "a:changed", "b:invalidated", "a:invalidated"}));

    // One unregistration removes the one entry; unknown and null observers change nothing.
    m_provider.UnregisterDataSetObserver(b);
    m_provider.UnregisterDataSetObserver(MakeObserver("stranger"));
    m_provider.UnregisterDataSetObserver(nullptr);
    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"a:changed"}));

    // Registered again, it goes to the end.
    m_provider.RegisterDataSetObserver(b);
    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"a:changed", "b:changed"}));
}

TEST_F(ListDataProviderBaseTest, NeverKeepsAnObserverAlive)
{
    auto a = MakeObserver("a");
    auto b = MakeObserver("b");
    std::weak_ptr<CJournalObserver> weakA = a;
    m_provider.RegisterDataSetObserver(a);
    m_provider.RegisterDataSetObserver(b);
    a.reset();
    EXPECT_TRUE(weakA.expired());

    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"b:changed"}));

    // A new observer is not taken for the released one, even at the same address.
    auto c = MakeObserver("c");
    m_provider.UnregisterDataSetObserver(c);
    m_provider.RegisterDataSetObserver(c);
    m_provider.NotifyObserversOnInvalidated();
    EXPECT_EQ(TakeJournal(), (Journal{"b:invalidated", "c:invalidated"}));
}

TEST_F(ListDataProviderBaseTest, ObserversChangingTheListDoNotDisturbTheRunningNotification)
{
    auto a = MakeObserver("a");
    auto b = MakeObserver("b");
    auto c = MakeObserver("c");
    auto late = MakeObserver("late");
    // a unregisters itself and registers a newcomer, which this round must not reach; c releases b, the last
    // strong reference to it, so b must not be called although it is still registered.
    a->m_onCall = [&] {
        m_provider.UnregisterDataSetObserver(a);
        m_provider.RegisterDataSetObserver(late);
    };
    m_provider.RegisterDataSetObserver(a);
    m_provider.RegisterDataSetObserver(c);
    m_provider.RegisterDataSetObserver(b);
    c->m_onCall = [&] { b.reset(); };

    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"a:changed", "c:changed"}));
    c->m_onCall = nullptr;
    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"c:changed", "late:changed"}));

    // An observer may notify again from inside a notification.
    bool bNested = false;
    late->m_onCall = [&] {
        if (!std::exchange(bNested, true))
            m_provider.NotifyObserversOnInvalidated();
    };
    m_provider.NotifyObserversOnChanged();
    EXPECT_EQ(TakeJournal(), (Journal{"c:changed", "late:changed", "c:invalidated", "late:invalidated"}));
}

TEST_F(ListDataProviderBaseTest, BaseItemIsEmpty)
{
    for (int position : {INT_MIN, -1, 0, 1, 1000, INT_MAX})
        EXPECT_EQ(m_provider.GetItem(position).GetType(), CKtvVariant::Type::NONE) << position;
}

TEST_F(ListDataProviderBaseTest, DestroyingTheProviderNotifiesNobody)
{
    auto a = MakeObserver("a");
    {
        CEmptyProvider provider;
        provider.RegisterDataSetObserver(a);
    }
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(a.use_count(), 1);
}

// Counts calls with atomics, so that it can be shared by threads.
class CCountingObserver : public IDataObserver {
public:
    void OnChanged() override { m_nChanged.fetch_add(1, std::memory_order_relaxed); }
    void OnInvalidated() override { m_nInvalidated.fetch_add(1, std::memory_order_relaxed); }

    std::atomic<int> m_nChanged{0};
    std::atomic<int> m_nInvalidated{0};
};

TEST(ListDataProviderBaseThreadsTest, RegistrationAndNotificationFromSeveralThreads)
{
    CEmptyProvider provider;
    auto steady = std::make_shared<CCountingObserver>();
    provider.RegisterDataSetObserver(steady);

    constexpr int kRounds = 500;
    std::vector<std::thread> threads;
    // Two threads churn their own observers (register, release, unregister) while two others notify.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&provider] {
            for (int i = 0; i < kRounds; ++i) {
                auto transient = std::make_shared<CCountingObserver>();
                provider.RegisterDataSetObserver(transient);
                if (i % 2)
                    provider.UnregisterDataSetObserver(transient);
            }
        });
    }
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&provider, t] {
            for (int i = 0; i < kRounds; ++i) {
                if (t == 0)
                    provider.NotifyObserversOnChanged();
                else
                    provider.NotifyObserversOnInvalidated();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(steady->m_nChanged.load(), kRounds);
    EXPECT_EQ(steady->m_nInvalidated.load(), kRounds);
}

} // namespace
