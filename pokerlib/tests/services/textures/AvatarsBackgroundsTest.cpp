// Avatars, backgrounds and user textures on the real assets manager: the default avatar, the keep-non-used flag,
// expired entries, missing background images and the fallback, combined backgrounds, protected ids, and user
// textures shared by subscribers.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pokerlib/tests/services/textures/support/CTextureServicesFixture.h"

namespace ktvpokertest {
namespace {

using Answer = CAnsweringFileCache::EAnswer;
using Timing = CAnsweringFileCache::ETiming;

// The tests share one pattern: Start brings the service up, a request returns a texture at once or
// null, and Settle lets the pending loads finish. Callbacks are recorded in log, and file requests
// can be counted through spFiles.
class AvatarsBackgroundsTest : public CTextureServicesFixture {
protected:
    static CKtvVariant UserParams(const char* pszFile)
    {
        return Json((std::string(R"({"file": ")") + pszFile + R"(", "smoothing": true})").c_str());
    }
};

TEST_F(AvatarsBackgroundsTest, TheDefaultAvatarIsThereAtOnceAndNeverRemoved)
{
    ASSERT_TRUE(Start(R"("defaultAvatarId": 1)"));
    // The default avatar is asked for by the start itself, but there is no texture before the load
    // has settled.
    EXPECT_EQ(spService->GetDefaultAvatarTexture(), nullptr);
    Settle();
    const TexturePtr spDefault = spService->GetDefaultAvatarTexture();
    ASSERT_NE(spDefault, nullptr);
    // A cached avatar comes back as the return value and its callback is not called, which is why
    // the log is still empty at the end of this test.
    EXPECT_EQ(spService->RequestAvatar(1, Kept("default")), spDefault);
    EXPECT_FALSE(spService->RemoveAvatar(1, nullptr));
    EXPECT_EQ(spService->GetDefaultAvatarTexture(), spDefault);
    // Ids below 1 ask for nothing.
    const size_t nRequested = spFiles->Requested().size();
    EXPECT_EQ(spService->RequestAvatar(0, Kept("zero")), nullptr);
    EXPECT_EQ(spService->RequestAvatar(-4, Kept("negative")), nullptr);
    EXPECT_TRUE(spService->RequestBackground(0, Kept("zero")).empty());
    // The count taken before the invalid ids must not have moved: they are turned away before a
    // file is asked for.
    EXPECT_EQ(spFiles->Requested().size(), nRequested);
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AvatarsBackgroundsTest, KeepNonUsedAvatarsHoldsCachedOnesUntilSwitchedOff)
{
    ASSERT_TRUE(Start());
    // A request without a callback still loads the avatar and caches it, under the texture id
    // "avatar_2".
    spService->RequestAvatar(2, nullptr);
    Settle();
    ASSERT_NE(pAssets->GetTexture("avatar_2"), nullptr);
    spService->SetKeepNonUsedAvatars(true);
    EXPECT_TRUE(spService->GetKeepNonUsedAvatarsFlagValue());
    // Nothing else holds avatar 2 at this point, so the refusal comes from the flag alone.
    EXPECT_FALSE(spService->RemoveAvatar(2, nullptr));
    EXPECT_NE(pAssets->GetTexture("avatar_2"), nullptr);

    // A pending request loses the callback that is removed, and goes when none is left.
    spFiles->SetTiming(Timing::Held);
    // The callback is kept in a variable because RemoveAvatar has to be given the same one to find
    // the requester.
    auto spThree = Kept("three");
    spService->RequestAvatar(3, spThree);
    EXPECT_FALSE(spService->RemoveAvatar(3, spThree));
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    // A pending request whose requesters all went is dropped when the flag goes off; idle avatars are released.
    spService->RequestAvatar(12, log.Make("gone"));
    // The callback from log.Make was a temporary that nobody kept, yet the request is still
    // counted. With the flag on it lives until the flag is switched off.
    EXPECT_EQ(spService->GetPendingRequestCount(), 1u);
    spService->SetKeepNonUsedAvatars(false);
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    EXPECT_EQ(pAssets->GetTexture("avatar_2"), nullptr);
    // The held files arrive only after both requests are gone. They must neither bring a request
    // back nor reach a callback, and no file may stay outstanding.
    spFiles->ReleaseHeld();
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    EXPECT_EQ(spService->GetOutstandingFileCount(), 0u);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AvatarsBackgroundsTest, AnAvatarInUseStaysAndAnExpiredEntryIsRequestedAgain)
{
    ASSERT_TRUE(Start());
    spService->RequestAvatar(2, nullptr);
    Settle();
    // The returned pointer is itself a use of the texture: as long as spHeld exists, RemoveAvatar
    // refuses. It has to be reset before the removal can succeed.
    TexturePtr spHeld = spService->RequestAvatar(2, nullptr);
    ASSERT_NE(spHeld, nullptr);
    EXPECT_FALSE(spService->RemoveAvatar(2, nullptr));
    spHeld.reset();
    EXPECT_TRUE(spService->RemoveAvatar(2, nullptr));
    EXPECT_EQ(pAssets->GetTexture("avatar_2"), nullptr);

    spService->RequestAvatar(3, nullptr);
    Settle();
    // Released behind the service's back: the entry counts as not cached.
    pAssets->RemoveTexture("avatar_3", true);
    EXPECT_EQ(pAssets->GetTexture("avatar_3"), nullptr);
    // The driver frees the texture in its own time; until then the entry still answers it.
    auto spAgain = Kept("again");
    // The deadline bounds the polling, so a texture that is never freed makes the checks below
    // fail instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // While the old entry still answers, the call returns its texture and requests nothing. The
    // first null means that a new load was requested with spAgain, and the loop ends there.
    while (spService->RequestAvatar(3, spAgain) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Settle();
    // One call, however many rounds the polling took, since the rounds answered from the old entry
    // do not register the callback.
    EXPECT_EQ(log.WaitFor(1).size(), 1u);
    EXPECT_NE(spService->RequestAvatar(3, nullptr), nullptr);
    const std::vector<std::string> vecRequested = spFiles->Requested();
    // One request for the first load and one after the entry expired; the polls in between added
    // none.
    EXPECT_EQ(std::count(vecRequested.begin(), vecRequested.end(), "avatars/avatar_3.png"), 2);
}

TEST_F(AvatarsBackgroundsTest, MissingBackgroundImages)
{
    ASSERT_TRUE(Start());
    // Position 1 missing: three entries, the second empty, cached so.
    spFiles->SetAnswer("backgrounds/14-1.png", Answer::Nothing);
    spService->RequestBackground(14, Kept("fourteen"));
    Settle();
    auto calls = log.WaitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    // A missing image leaves a null at its own position instead of shortening the list, so index 2
    // still means the third image.
    ASSERT_EQ(calls[0].second.size(), 3u);
    EXPECT_NE(calls[0].second[0], nullptr);
    EXPECT_EQ(calls[0].second[1], nullptr);
    EXPECT_NE(calls[0].second[2], nullptr);
    // The second request is answered from the cache with the same list, null included, and does
    // not try the missing file again.
    EXPECT_EQ(spService->RequestBackground(14, nullptr), calls[0].second);

    // The main image missing: the default background's textures, under the requested id.
    Png("backgrounds/15-1.png");
    // Images 1 and 2 of background 15 are supplied and the main one is not, so the fallback
    // replaces the whole set, not just the missing image.
    Png("backgrounds/15-2.png");
    spService->RequestBackground(15, Kept("fifteen"));
    Settle();
    calls = log.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<TexturePtr> vecDefault{pAssets->GetTexture("13-0"), pAssets->GetTexture("13-1"),
                                             pAssets->GetTexture("13-2")};
    // Without this check a default that failed to load could compare equal to an equally empty
    // delivery.
    EXPECT_NE(vecDefault[0], nullptr);
    EXPECT_EQ(calls[1].second, vecDefault);
    EXPECT_EQ(spService->RequestBackground(15, nullptr), vecDefault);

    // The default background itself missing: one fallback, then delivered empty and cached (no loop).
    spFiles->SetAnswer("backgrounds/16-0.jpg", Answer::Nothing);
    spFiles->SetAnswer("backgrounds/13-0.jpg", Answer::Nothing);
    // The fallback for 15 left 13-0 loaded, and vecDefault still holds it. It is forced out so
    // that the answer set for its file takes effect.
    pAssets->RemoveTexture("13-0", true);
    spService->RequestBackground(16, Kept("sixteen"));
    Settle();
    calls = log.WaitFor(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].second.size(), 3u);
    EXPECT_EQ(calls[2].second[0], nullptr);
    // With both main images missing the request must still come to an end: were the default to
    // fall back on itself, it would stay pending.
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
}

TEST_F(AvatarsBackgroundsTest, RemovingABackgroundThatFellBackKeepsTheDefaultsTexturesLoaded)
{
    // vecOwnFiles names the image files that exist for background 15. The other two lists name
    // texture ids: those that must survive its removal and those that must go with it.
    struct SCase {
        const char* pszName;
        const char* pszExtra;
        std::vector<std::string> vecOwnFiles;
        std::vector<std::string> vecDefaultKept;
        std::vector<std::string> vecOwnReleased;
    };
    // The order counts, because the second case supplies 15-0.jpg, which has to be absent in the
    // first. There the background has its own three images but no portrait ones, so it mixes its
    // own textures with 13-0p to 13-2p.
    const SCase cases[] = {
        {"the main image missing", "", {"15-1.png", "15-2.png"}, {"13-0", "13-1", "13-2"}, {}},
        {"the portrait images missing", R"("loadPotraitBackgroudsOnDesktop": true)",
         {"15-0.jpg", "15-1.png", "15-2.png"}, {"13-0p", "13-1p", "13-2p"}, {"15-0", "15-1", "15-2"}},
    };
    for (const char* pszDefault : {"13-0p.jpg", "13-1p.png", "13-2p.png"})
        Png(std::string("backgrounds/") + pszDefault);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (const std::string& strFile : c.vecOwnFiles)
            Png("backgrounds/" + strFile);
        ASSERT_TRUE(Start(c.pszExtra));
        spService->RequestBackground(15, nullptr);
        Settle();
        // The default's textures have to be loaded before the removal, otherwise finding them
        // afterwards would say nothing about the background that borrowed them.
        for (const std::string& strId : c.vecDefaultKept)
            ASSERT_NE(pAssets->GetTexture(strId.c_str()), nullptr) << strId;
        // The removal counts as successful although the borrowed textures stay loaded.
        EXPECT_TRUE(spService->RemoveBackground(15));
        for (const std::string& strId : c.vecDefaultKept)
            EXPECT_NE(pAssets->GetTexture(strId.c_str()), nullptr) << strId << ": the default's are never released";
        for (const std::string& strId : c.vecOwnReleased)
            EXPECT_EQ(pAssets->GetTexture(strId.c_str()), nullptr) << strId << ": the background's own go";
        // The service goes first and then its whole texture group, so the next case does not find
        // textures left over from this one.
        spService->DestroyService();
        pAssets->RemoveGroupResources("ktvpokerbackgrounds", true);
    }
}

TEST_F(AvatarsBackgroundsTest, CombinedBackgroundsNameTheirFiles)
{
    struct SCase {
        const char* pszExtra;
        std::vector<std::string> vecFiles;
    };
    // The six ids give the source background per position: three for the normal images, then three
    // for the portrait ones. In [20, 20, 7, 20, 20, 7] position 2 comes from 7, hence 7-2.png and,
    // with portrait images on, 7-2p.png. A list of the wrong length or with a string in it is
    // ignored as a whole, and 20 uses its own files.
    const SCase cases[] = {
        {R"("combinedBackgrounds": {"20": [20, 20, 7, 20, 20, 7]})",
         {"backgrounds/20-0.jpg", "backgrounds/20-1.png", "backgrounds/7-2.png"}},
        {R"("combinedBackgrounds": {"20": [20, 20, 7, 20, 20, 7]}, "loadPotraitBackgroudsOnDesktop": true)",
         {"backgrounds/20-0.jpg", "backgrounds/20-1.png", "backgrounds/7-2.png", "backgrounds/20-0p.jpg",
          "backgrounds/20-1p.png", "backgrounds/7-2p.png"}},
        {R"("combinedBackgrounds": {"20": [20, 7]})",
         {"backgrounds/20-0.jpg", "backgrounds/20-1.png", "backgrounds/20-2.png"}},
        {R"("combinedBackgrounds": {"20": [20, 20, "7", 20, 20, 7]})",
         {"backgrounds/20-0.jpg", "backgrounds/20-1.png", "backgrounds/20-2.png"}},
    };
    // The files are held back because only the requested names matter here; no texture needs to
    // load.
    spFiles->SetTiming(Timing::Held);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszExtra);
        // Requested keeps growing over the cases, so each one compares only the names added after
        // this count.
        const size_t nBefore = spFiles->Requested().size();
        ASSERT_TRUE(Start(c.pszExtra));
        spService->RequestBackground(20, nullptr);
        const std::vector<std::string> vecAll = spFiles->Requested();
        EXPECT_EQ(std::vector<std::string>(vecAll.begin() + static_cast<long>(nBefore), vecAll.end()), c.vecFiles);
        std::vector<int> vecIds;
        // Background 21 has no combination, so the answer is its own id for all six positions.
        EXPECT_TRUE(spService->GetCombinedBackgroundIds(21, vecIds));
        EXPECT_EQ(vecIds, std::vector<int>(6, 21));
        spService->DestroyService();
    }
}

TEST_F(AvatarsBackgroundsTest, ProtectedAndDrawnBackgroundsStay)
{
    // The choice is stored before the start, so that the service already knows 14 as the user's
    // background when it comes up.
    Settings().SetValue("tableBackground", CKtvVariant(14));
    ASSERT_TRUE(Start(R"("keepUserSelectedBackground": true, "zentrixBackgroundId": 5)"));
    EXPECT_EQ(spService->GetUserSelectedBackgroundId(), 14);
    spService->RequestBackground(13, nullptr);
    spService->RequestBackground(14, nullptr);
    Settle();
    // Both are loaded and not drawn by the test, but 13 is the default background and 14 the
    // user's choice. Id 0 is refused as well.
    EXPECT_FALSE(spService->RemoveBackground(13));
    EXPECT_FALSE(spService->RemoveBackground(14));
    EXPECT_FALSE(spService->RemoveBackground(0));

    // A new choice in the settings: the old one is no longer protected and is released.
    spService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                         Json(R"({"tableBackground": 15})"));
    EXPECT_EQ(spService->GetUserSelectedBackgroundId(), 15);
    // No RemoveBackground call was made for 14: the settings message itself released it.
    EXPECT_EQ(pAssets->GetTexture("14-0"), nullptr);

    // Still drawn: refused and kept; released once nothing else holds it.
    Png("backgrounds/17-0.jpg");
    Png("backgrounds/17-1.png");
    Png("backgrounds/17-2.png");
    spService->RequestBackground(17, nullptr);
    Settle();
    // The list holds shared pointers to the three textures, which stands for a background still on
    // screen.
    std::vector<TexturePtr> vecDrawn = spService->RequestBackground(17, nullptr);
    ASSERT_EQ(vecDrawn.size(), 3u);
    EXPECT_FALSE(spService->RemoveBackground(17));
    // A refused removal must leave the entry whole: the same three textures are still answered
    // from the cache.
    EXPECT_EQ(spService->RequestBackground(17, nullptr), vecDrawn);
    vecDrawn.clear();
    EXPECT_TRUE(spService->RemoveBackground(17));
    EXPECT_EQ(pAssets->GetTexture("17-0"), nullptr);
}

TEST_F(AvatarsBackgroundsTest, UserTexturesAreSharedBySubscribersAndReleasedByTheLast)
{
    for (const char* pszName : {"user/a.png", "user/b.png", "user/c.png"})
        Png(pszName);
    ASSERT_TRUE(Start());
    // Zero means that the caller has no subscriber id yet. The request writes a new one back, here
    // 1 and then 2, and the caller needs it later to release the texture.
    int64_t llFirst = 0, llSecond = 0;
    EXPECT_EQ(spService->RequestUserTexture("userA", UserParams("user/a.png"), Kept("first"), llFirst), nullptr);
    EXPECT_EQ(llFirst, 1);
    EXPECT_EQ(spService->RequestUserTexture("userA", UserParams("user/a.png"), Kept("second"), llSecond), nullptr);
    EXPECT_EQ(llSecond, 2);
    // The second request joins the pending load of the same texture id, so the file is fetched
    // once and both callbacks receive the same texture.
    EXPECT_EQ(spFiles->Requested().size(), 1u);
    Settle();
    const auto calls = log.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_NE(calls[0].second[0], nullptr);
    EXPECT_EQ(calls[0].second, calls[1].second);

    // An id that never subscribed is refused, and so is a subscriber that has already left. While
    // the second subscriber remains, the texture stays loaded.
    EXPECT_FALSE(spService->RemoveUserTexture("userA", 99, false));
    EXPECT_TRUE(spService->RemoveUserTexture("userA", llFirst, false));
    EXPECT_FALSE(spService->RemoveUserTexture("userA", llFirst, false));
    EXPECT_NE(pAssets->GetTexture("userA"), nullptr);
    // The last subscriber, while the texture is still drawn elsewhere: the entry goes, the texture stays unless forced.
    TexturePtr spDrawn = pAssets->GetTexture("userA");
    EXPECT_TRUE(spService->RemoveUserTexture("userA", llSecond, false));
    EXPECT_NE(pAssets->GetTexture("userA"), nullptr);
    spDrawn.reset();

    // One subscriber with three textures releases them in one call; the second form takes the id from "id".
    int64_t llView = spService->GenerateUserTextureRequestSubscriberId();
    CKtvVariant params = Json(R"({"id": "userB", "file": "user/b.png"})");
    // An id that is already set is kept, so these three requests gather under llView and can be
    // released together.
    spService->RequestUserTexture(params, nullptr, llView);
    spService->RequestUserTexture("userC", UserParams("user/c.png"), nullptr, llView);
    spService->RequestUserTexture("userA", UserParams("user/a.png"), nullptr, llView);
    Settle();
    // The file name "unused" is never fetched, because a cached texture is found by its id alone.
    for (const char* pszId : {"userA", "userB", "userC"})
        EXPECT_NE(spService->RequestUserTexture(pszId, UserParams("unused"), nullptr, llView), nullptr) << pszId;
    // The first callbacks' record still holds userA: only a forced release takes it out.
    EXPECT_TRUE(spService->RemoveUserTexturesBySubscriberId(llView, true));
    for (const char* pszId : {"userA", "userB", "userC"})
        EXPECT_EQ(pAssets->GetTexture(pszId), nullptr) << pszId;
    // The first release used up everything llView held, so a second one finds nothing. Zero is not
    // a subscriber, even when forced.
    EXPECT_FALSE(spService->RemoveUserTexturesBySubscriberId(llView, false));
    EXPECT_FALSE(spService->RemoveUserTexturesBySubscriberId(0, true));
    // No file, or no id in the second form: nothing requested.
    int64_t llAny = 0;
    EXPECT_EQ(spService->RequestUserTexture("userD", Json(R"({"smoothing": true})"), nullptr, llAny), nullptr);
    EXPECT_EQ(spService->RequestUserTexture(Json(R"({"file": "user/a.png"})"), nullptr, llAny), nullptr);
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
}

TEST_F(AvatarsBackgroundsTest, AUserTextureAlreadyLoadedIsDeliveredWithTheTransaction)
{
    Png("user/a.png");
    ASSERT_TRUE(Start());
    int64_t llFirst = 0;
    spService->RequestUserTexture("userA", UserParams("user/a.png"), nullptr, llFirst);
    Settle();
    // This pointer keeps the texture loaded after the service has dropped its entry, which is the
    // state the test needs.
    const TexturePtr spLoaded = pAssets->GetTexture("userA");
    ASSERT_NE(spLoaded, nullptr);
    // The service's entry is gone but the texture is still loaded: delivered, not loaded twice.
    ASSERT_TRUE(spService->RemoveUserTexture("userA", llFirst, false));
    int64_t llSecond = 0;
    // The return value is null although the texture is loaded, and the callback has not run by the
    // time the call returns. A caller must therefore not read null as a failure.
    EXPECT_EQ(spService->RequestUserTexture("userA", UserParams("user/a.png"), Kept("again"), llSecond), nullptr);
    EXPECT_EQ(log.Count(), 0u);
    Settle();
    const auto calls = log.WaitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    // The very same texture object is delivered, which shows that it was not loaded a second time.
    EXPECT_EQ(calls[0].second, std::vector<TexturePtr>{spLoaded});
}

} // namespace
} // namespace ktvpokertest
