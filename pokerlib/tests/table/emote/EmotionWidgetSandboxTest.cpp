// A seat's packed-animation emotes through the real file cache from the sandbox's HTTPS service: a local copy plays
// at once, a missing one shows only when its download is answered (with the full time from then), a newer emote or
// hiding drops an older answer, the animation's end hides unless the record keeps it, and nothing outside the
// application and cache folders or with ".." is opened.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"

using ktvpokerlib::IKtvPokerTableChatService;

namespace {

class EmotionWidgetSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        Start(true);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0 && spService)
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spService.get());
            else if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) == 0)
                *ppService = static_cast<IKtvPokerTableChatService*>(&chat);
            else
                return false;
            return true;
        });
        ASSERT_TRUE(textures.Add("emoteSandboxSmile", 0xC0));
        chat.Put(ktvpokertest::ImageRecord(1, "emoteSandboxSmile"));
        kpaf = ktvtest::WriteSolidKpaf(8, 8, 10, 4);
        upSeat = std::make_unique<ktvpokertest::CEmoteSeat>();
        ASSERT_TRUE(upSeat->Build());
    }
    void TearDown() override
    {
        upSeat.reset();
        CCachedFilesSandboxFixture::TearDown();
    }
    ktvpokertest::CEmoteSeat::Widget& Widget() { return *upSeat->spWidget; }
    // A packed animation in the cache folder, under the "cache:/" name answered.
    std::string PutCacheFile(const std::string& strName)
    {
        ktvpokertest::WriteFile(CachePlatformPath("cache:/" + strName), kpaf);
        return "cache:/" + strName;
    }
    // A packed animation served from the CDN only, named as the catalogue names remote assets.
    std::string ServeRemote(const std::string& strName, int nDelayMs = 0)
    {
        ServeFile("assets/emotes/" + strName, std::string(kpaf.begin(), kpaf.end()), nDelayMs);
        return "cache:app:/assets/emotes/" + strName;
    }
    // Hands the window's messages to the widget until its download was answered (generous budget).
    bool WaitDownloadAnswered()
    {
        for (int i = 0; i < 2000; ++i) {
            if (!upSeat->upHarness->Pump())
                return false;
            if (!Widget().IsDownloadPending())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits until the file cache has answered every requester of the name before one more (joined requests are
    // answered in order), then hands out what the widget was posted meanwhile.
    void WaitCacheDoneWith(const std::string& strFile)
    {
        ktvpokertest::CFileAnswers answers;
        ASSERT_TRUE(spService->RequestFile({strFile.c_str(), nullptr}, answers.Callback()));
        ASSERT_EQ(answers.WaitFor(1).size(), 1u);
        ASSERT_TRUE(upSeat->upHarness->Pump());
    }

    ktvpokertest::CFakeEmoteChatService chat;
    ktvpokertest::CEmoteTextures textures{"emoteSandboxTest"};
    std::vector<uint8_t> kpaf;
    std::unique_ptr<ktvpokertest::CEmoteSeat> upSeat;
};

TEST_F(EmotionWidgetSandboxTest, ALocalAnimationPlaysAtOnceAndReplacesAnImage)
{
    chat.Put(ktvpokertest::AnimationRecord(10, PutCacheFile("emotes/wave.kpaf"), 2, false));
    ASSERT_TRUE(Widget().ShowEmotion(1, 4));
    ASSERT_TRUE(upSeat->ImageShown());

    ASSERT_TRUE(Widget().ShowEmotion(10, 3));
    EXPECT_FALSE(Widget().IsDownloadPending());
    EXPECT_TRUE(upSeat->AnimationShown());
    EXPECT_TRUE(upSeat->Set().spAnimation->IsPlaying());
    EXPECT_EQ(upSeat->Set().spAnimation->GetRepeat(), 2);
    EXPECT_FALSE(upSeat->ImageShown()) << "the image emote's objects are hidden";
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 3000);

    ASSERT_TRUE(Widget().ShowEmotion(1, 4));
    EXPECT_TRUE(upSeat->ImageShown());
    EXPECT_FALSE(upSeat->Set().spAnimation->GetVisible());
    EXPECT_FALSE(upSeat->Set().spAnimation->HasValidAnimation()) << "the animation's file is let go";
}

// The end of the animation with and without keepVisible, and the stop of an animation being replaced.
TEST_F(EmotionWidgetSandboxTest, TheAnimationsEndHidesUnlessTheRecordKeepsIt)
{
    const std::string strFile = PutCacheFile("emotes/nod.kpaf");
    chat.Put(ktvpokertest::AnimationRecord(11, strFile, 1, false));
    chat.Put(ktvpokertest::AnimationRecord(12, strFile, 1, true));
    struct SCase {
        const char* pszName;
        int32_t nId;
        bool bStaysShown;
    };
    const SCase cases[] = {{"hides at its end", 11, false}, {"kept visible", 12, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Widget().ShowEmotion(c.nId, 5));
        auto spAnimation = upSeat->Set().spAnimation;
        spAnimation->Play(false);
        ASSERT_TRUE(upSeat->upHarness->Pump()) << "the stop message reaches the widget";
        EXPECT_EQ(Widget().GetVisible(), c.bStaysShown);
        EXPECT_EQ(upSeat->RootShown(), c.bStaysShown);
        Widget().Show(false);
        ASSERT_TRUE(upSeat->upHarness->Pump());
    }

    // Replacing a playing animation stops it; that stop does not end the new emote.
    ASSERT_TRUE(Widget().ShowEmotion(11, 5));
    ASSERT_TRUE(Widget().ShowEmotion(11, 5));
    ASSERT_TRUE(upSeat->upHarness->Pump());
    EXPECT_TRUE(Widget().GetVisible());
    EXPECT_TRUE(upSeat->Set().spAnimation->IsPlaying());
}

TEST_F(EmotionWidgetSandboxTest, FilesOutsideTheAllowedFoldersAreNeitherOpenedNorAskedFor)
{
    PutCacheFile("emotes/wave.kpaf");
    struct SCase {
        const char* pszName;
        std::string strFile;
    };
    const SCase cases[] = {
        {"climbing out of the cache", "cache:/emotes/../emotes/wave.kpaf"},
        {"a relative climb", "../emotes/wave.kpaf"},
        {"an absolute path to the copy", CachePlatformPath("cache:/emotes/wave.kpaf") + "/../wave.kpaf"},
    };
    int32_t nId = 20;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        chat.Put(ktvpokertest::AnimationRecord(++nId, c.strFile, 1, false));
        EXPECT_FALSE(Widget().ShowEmotion(nId, 4));
        EXPECT_FALSE(Widget().GetVisible());
        EXPECT_FALSE(Widget().IsDownloadPending());
    }
    // An absolute path without a climb is never opened from disk; the file cache may be asked for it.
    chat.Put(ktvpokertest::AnimationRecord(30, CachePlatformPath("cache:/emotes/wave.kpaf"), 1, false));
    if (Widget().ShowEmotion(30, 4)) {
        ASSERT_TRUE(WaitDownloadAnswered());
    }
    EXPECT_FALSE(Widget().GetVisible());
    EXPECT_FALSE(upSeat->AnimationShown());
}

TEST_F(EmotionWidgetSandboxTest, ADownloadShowsOnlyOnItsAnswerWithTheFullTime)
{
    const std::string strFile = ServeRemote("clap" + std::to_string(getpid()) + ".kpaf");
    chat.Put(ktvpokertest::AnimationRecord(40, strFile, 3, false));
    ASSERT_TRUE(Widget().ShowEmotion(1, 4));

    ASSERT_TRUE(Widget().ShowEmotion(40, 6)) << "accepted while it downloads";
    EXPECT_TRUE(Widget().GetVisible());
    EXPECT_TRUE(Widget().IsDownloadPending());
    EXPECT_FALSE(upSeat->RootShown()) << "nothing shows before the answer";
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 0) << "the earlier emote's timer is not left to end this one";

    ASSERT_TRUE(WaitDownloadAnswered());
    EXPECT_TRUE(upSeat->RootShown());
    EXPECT_TRUE(upSeat->AnimationShown());
    EXPECT_TRUE(upSeat->Set().spAnimation->IsPlaying());
    EXPECT_EQ(upSeat->Set().spAnimation->GetRepeat(), 3);
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 6000) << "the full time, counted from the answer";
    EXPECT_EQ(Gets("assets/emotes/clap" + std::to_string(getpid()) + ".kpaf", 1).size(), 1u);
}

// An answer that comes after the emote it was asked for is gone shows nothing.
TEST_F(EmotionWidgetSandboxTest, AStaleAnswerShowsNothing)
{
    struct SCase {
        const char* pszName;
        bool bNewerImage;
        bool bNewerDownload;
    };
    const SCase cases[] = {
        {"a newer image emote", true, false},
        {"a newer download", false, true},
        {"hidden meanwhile", false, false},
    };
    int nRound = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strTag = std::to_string(getpid()) + "-" + std::to_string(++nRound);
        const std::string strSlow = ServeRemote("slow" + strTag + ".kpaf", 300);
        const std::string strFast = ServeRemote("fast" + strTag + ".kpaf");
        chat.Put(ktvpokertest::AnimationRecord(50, strSlow, 1, false));
        chat.Put(ktvpokertest::AnimationRecord(51, strFast, 1, false));
        ASSERT_TRUE(Widget().ShowEmotion(50, 4));
        if (c.bNewerImage)
            ASSERT_TRUE(Widget().ShowEmotion(1, 4));
        else if (c.bNewerDownload)
            ASSERT_TRUE(Widget().ShowEmotion(51, 5));
        else
            ASSERT_TRUE(Widget().Show(false));
        WaitCacheDoneWith(strSlow);
        if (c.bNewerDownload) {
            ASSERT_TRUE(WaitDownloadAnswered());
            EXPECT_EQ(Widget().GetCurrentRecord().nId, 51);
            EXPECT_TRUE(upSeat->AnimationShown());
            EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 5000);
        } else if (c.bNewerImage) {
            EXPECT_EQ(Widget().GetCurrentRecord().nId, 1);
            EXPECT_TRUE(upSeat->ImageShown());
            EXPECT_FALSE(upSeat->Set().spAnimation->GetVisible()) << "no stale animation";
            EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 4000);
        } else {
            EXPECT_FALSE(Widget().GetVisible());
            EXPECT_FALSE(upSeat->RootShown());
            EXPECT_FALSE(upSeat->Set().spAnimation->GetVisible());
        }
        Widget().Show(false);
    }
}

TEST_F(EmotionWidgetSandboxTest, AMissingFileEndsTheEmote)
{
    chat.Put(ktvpokertest::AnimationRecord(60, "cache:app:/assets/emotes/missing" + std::to_string(getpid()) + ".kpaf",
                                           1, false));
    ASSERT_TRUE(Widget().ShowEmotion(60, 4));
    ASSERT_TRUE(WaitDownloadAnswered());
    EXPECT_FALSE(Widget().GetVisible()) << "not left shown with nothing on screen";
    EXPECT_FALSE(upSeat->RootShown());
}

// The file cache answers on its own thread while the seat goes away or a newer emote comes: the widget is never
// reached after its destruction and never plays an older answer.
TEST_F(EmotionWidgetSandboxTest, AnswersRacingTheSeatsEnd)
{
    const std::string strFile = ServeRemote("race" + std::to_string(getpid()) + ".kpaf");
    chat.Put(ktvpokertest::AnimationRecord(70, strFile, 1, false));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        auto upRacing = std::make_unique<ktvpokertest::CEmoteSeat>();
        ASSERT_TRUE(upRacing->Build());
        ASSERT_TRUE(upRacing->spWidget->ShowEmotion(70, 4));
        if (i % 2) {
            ASSERT_TRUE(upRacing->spWidget->ShowEmotion(1, 4));
            WaitCacheDoneWith(strFile);
            ASSERT_TRUE(upRacing->upHarness->Pump());
            EXPECT_FALSE(upRacing->Set().spAnimation->GetVisible()) << "no stale animation";
            EXPECT_EQ(upRacing->spWidget->GetCurrentRecord().nId, 1);
        }
        // Destroyed while the answer may be on its way; the widget's objects go with it.
        upRacing.reset();
        WaitCacheDoneWith(strFile);
    }
}

} // namespace
