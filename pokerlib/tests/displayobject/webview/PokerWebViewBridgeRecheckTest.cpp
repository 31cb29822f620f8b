// A page allowed to call the page functions once is let through again only while both the page it shows and the
// view's own address stay the same: a change of either is checked afresh.

#include <gtest/gtest.h>

#include "framework/events/CEventListener.h"
#include "support/CWebViewFixture.h"

namespace pokerwebviewbridgerechecktest {

namespace {

using ktvpokerlib::CKtvWebViewBase;

class PokerWebViewBridgeRecheck : public ktvpokertest::CWebViewFixture {};

TEST_F(PokerWebViewBridgeRecheck, ANewPageOrANewViewAddressIsCheckedAgainAfterAnAllowedCall)
{
    auto spView = LiveView(R"({"url": "https://page.example/start", "jsFuncNameOpenGenericLink": "openLink"})");
    int nLinks = 0;
    auto spListener = libzarn::CEventListener::Create(CKtvWebViewBase::EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED,
                                                      [&](libzarn::IEvent*) { ++nLinks; });
    spView->AddEventListener(spListener);
    Browser spBrowser = LastBrowser();
    spBrowser->Navigate("main", "https://page.example/start");
    BindingsReady();
    const auto calls = [&] {
        nLinks = 0;
        PageFunction("openLink", "https://help.example/");
        return nLinks;
    };
    ASSERT_EQ(calls(), 1) << "the view's own page";
    EXPECT_EQ(calls(), 1) << "and again";

    spBrowser->Navigate("main", "https://evil.example/");
    EXPECT_EQ(calls(), 0) << "the page went elsewhere";
    spBrowser->Navigate("main", "https://page.example/again");
    EXPECT_EQ(calls(), 1);

    // The view is given another address: the page still shown belongs to the old one.
    spView->SetUrl("https://other.example/start");
    spBrowser->Navigate("main", "https://page.example/again");
    EXPECT_EQ(calls(), 0) << "the old page may no longer call";
}

} // namespace

} // namespace pokerwebviewbridgerechecktest
