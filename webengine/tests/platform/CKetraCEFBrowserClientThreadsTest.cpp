// The browser client's state shared with other threads: bindings made while page calls run, and the view size
// changed while the framework asks for it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/CRecordingBrowserListener.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace KetraGaming::CEFBrowser {
namespace {

struct SCounter {
    std::atomic<int> nCalls{0};
    void Hit() { ++nCalls; }
};

CefRefPtr<CefProcessMessage> PageCall(const std::string& strName, int nId)
{
    CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create("__sendMessage");
    CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
    spList->SetString(0, "main");
    spList->SetInt(1, 0);
    spList->SetString(2, strName);
    spList->SetInt(3, nId);
    return spMessage;
}

TEST(KetraCEFBrowserClientThreads, BindingsMadeOnAnotherThreadMeetPageCallsSafely)
{
    test::CRecordingBrowserListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 100, 100);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    SCounter counter;
    spClient->BindCall("hit", new CCallbackHandler<decltype(&SCounter::Hit)>(&counter, &SCounter::Hit));

    constexpr int kRounds = 200;
    std::thread binder([&] {
        for (int i = 0; i < kRounds; ++i)
            spClient->BindCall(("name" + std::to_string(i)).c_str(),
                               new CCallbackHandler<decltype(&SCounter::Hit)>(&counter, &SCounter::Hit));
    });
    for (int i = 0; i < kRounds; ++i)
        spBrowser->DeliverFromRenderer("main", PageCall("hit", i));
    binder.join();
    EXPECT_EQ(counter.nCalls.load(), kRounds);
    EXPECT_EQ(backend.CallsOf("ExecuteJavaScript").size(), static_cast<size_t>(kRounds));
    spBrowser->DeliverFromRenderer("main", PageCall("name199", 1));
    EXPECT_EQ(counter.nCalls.load(), kRounds + 1) << "a name bound on the other thread is callable";
}

TEST(KetraCEFBrowserClientThreads, TheViewSizeIsReadWholeWhileItChanges)
{
    test::CRecordingBrowserListener listener;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 1, 1);
    std::atomic<bool> bDone{false};
    std::thread resizer([&] {
        for (int i = 2; i < 2000; ++i)
            spClient->Resize(i, i);
        bDone = true;
    });
    bool bTorn = false;
    while (!bDone) {
        CefRect rect;
        spClient->GetViewRect(nullptr, rect);
        bTorn = bTorn || rect.width != rect.height;
    }
    resizer.join();
    EXPECT_FALSE(bTorn) << "a width and height of different sizes";
    EXPECT_EQ(spClient->GetWidth(), 1999);
}

} // namespace
} // namespace KetraGaming::CEFBrowser
