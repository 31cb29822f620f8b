/*
 * A request by id follows the same path for avatars, backgrounds and user textures: it is noted,
 * then answered from what the test stored, or else its callback is parked under the id and an
 * empty result goes back. The test finishes a parked request by delivering textures, which empties
 * the id's waiting list and calls the callbacks still alive. Avatars and backgrounds share one
 * waiting table keyed by number; user textures have their own, keyed by text. One non-recursive
 * mutex guards all this state, and callbacks run only after it is released.
 */
#pragma once
// Texture services for display-object tests: avatars the test marks loaded answer at once, the others are awaited
// (their callbacks held weakly, as the real services hold them) until the test delivers them. Releases are recorded.
// Offered to the library's service lookup for the fake's lifetime.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CFakeTextureServices : public ktvpokerlib::IKtvPokerTextureServices {
public:
    CFakeTextureServices()
    {
        // The query keeps the raw address of this object, which ties it to the object's lifetime:
        // the constructor installs it and the destructor takes it out.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The name is compared by content, not by pointer, so an equal string from elsewhere
            // matches too. For another service the lookup gets false and ppService stays as it
            // was.
            if (TKtvString<char>(pszIID) != IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(this);
            return true;
        });
    }
    // Without this a later lookup would run the lambda on a destroyed object. The call does not
    // say whose query it clears, so a second fake should be made only after the first is gone.
    ~CFakeTextureServices() override { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    // The query points at one particular object; a copy would not be the one found, yet its
    // destructor would clear the query all the same.
    CFakeTextureServices(const CFakeTextureServices&) = delete;
    CFakeTextureServices& operator=(const CFakeTextureServices&) = delete;

    // Test side.
    void SetLoaded(int nId, const TexturePtr& spTexture)
    {
        std::lock_guard lock(m_mutex);
        // Affects later requests only: callbacks already parked for the id are not called and
        // still wait for Deliver. A null texture counts as loaded too, since the request checks
        // for the entry and not for its value.
        m_mapLoaded[nId] = spTexture;
    }
    void SetDefaultAvatar(int nId, const TexturePtr& spTexture)
    {
        std::lock_guard lock(m_mutex);
        m_nDefaultId = nId;
        m_spDefault = spTexture;
    }
    // Calls the live callbacks waiting for the id with the textures (outside the fake's lock); how many were live.
    int Deliver(int nId, const std::vector<TexturePtr>& vecTextures)
    {
        // Strong references collected under the lock keep the callbacks alive through the calls
        // below, even if their owners let go meanwhile.
        std::vector<TextureCallbackPtr> live;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_mapWaiting.find(nId);
            if (it == m_mapWaiting.end())
                return 0;
            for (const auto& wpCallback : it->second)
                if (TextureCallbackPtr sp = wpCallback.lock())
                    live.push_back(sp);
            // The whole list goes before any callback runs, so each parked request is delivered
            // once. With three parked callbacks of which one has died, this call returns 2 and a
            // repeat returns 0. A callback that asks for the id again starts a new list and waits
            // for the next Deliver.
            m_mapWaiting.erase(it);
        }
        // The mutex is free here because a callback may well request or release a texture, and
        // locking it again on this thread would deadlock.
        for (const auto& sp : live)
            (*sp)(vecTextures);
        return static_cast<int>(live.size());
    }
    // The callbacks of the id's requests still alive, without calling them.
    std::vector<TextureCallbackPtr> Waiting(int nId)
    {
        std::lock_guard lock(m_mutex);
        std::vector<TextureCallbackPtr> live;
        // The index operator leaves an empty list for an id nobody asked for; Deliver then still
        // returns 0, the same as for an unknown id.
        for (const auto& wpCallback : m_mapWaiting[nId])
            if (TextureCallbackPtr sp = wpCallback.lock())
                live.push_back(sp);
        return live;
    }
    std::vector<std::pair<int, bool>> Removed()
    {
        std::lock_guard lock(m_mutex);
        return m_vecRemoved;
    }
    // Counts avatar requests alone; background and user texture requests show in their own lists.
    int Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_nRequests;
    }
    // The avatar ids asked for, in order.
    std::vector<int> RequestedAvatars()
    {
        std::lock_guard lock(m_mutex);
        return m_vecRequestedAvatars;
    }

    // IKtvPokerLibService
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    // IKtvPokerTextureServices: avatars.
    TexturePtr RequestAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) override
    {
        std::lock_guard lock(m_mutex);
        // Counted before the lookup, so requests answered at once are included as well as those
        // that wait.
        ++m_nRequests;
        m_vecRequestedAvatars.push_back(nAvatarId);
        // A loaded avatar is handed back as the result and its callback is neither called nor
        // kept, so the caller has to use the returned texture.
        if (auto it = m_mapLoaded.find(nAvatarId); it != m_mapLoaded.end())
            return it->second;
        // A request without a callback leaves nothing to deliver to; it shows up only in the count
        // and the id list.
        if (spCallback)
            m_mapWaiting[nAvatarId].push_back(spCallback);
        return {};
    }
    // Records the id and whether a callback came with it.
    bool RemoveAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) override
    {
        std::lock_guard lock(m_mutex);
        // Nothing else changes: a loaded avatar stays loaded, and a parked callback stays parked
        // and is still called by Deliver while its owner keeps it alive.
        m_vecRemoved.emplace_back(nAvatarId, spCallback != nullptr);
        return true;
    }
    int GetDefaultAvatarId() override
    {
        std::lock_guard lock(m_mutex);
        return m_nDefaultId;
    }
    TexturePtr GetDefaultAvatarTexture() override
    {
        std::lock_guard lock(m_mutex);
        return m_spDefault;
    }
    bool GetKeepNonUsedAvatarsFlagValue() override { return false; }
    void SetKeepNonUsedAvatars(bool) override {}

    // The rest answers nothing.
    bool IsCardsDeckLoading() override { return false; }
    TKtvString<char> GetCurrentCardsDeckId() override { return {}; }
    int SetCurrentCardsDeckId(const TKtvString<char>&) override { return -1; }
    bool GetAvailableCardDeckIds(const TKtvString<char>&, std::vector<TKtvString<char>>&) override { return false; }
    TKtvString<char> GetCurrentDeckCardBackId() override { return {}; }
    int SetCurrentDeckCardBackId(const TKtvString<char>&) override { return -1; }
    bool GetAvailableCardBackIdsForTheCurrentDeck(std::vector<std::pair<TKtvString<char>, TKtvString<char>>>&) override
    {
        return false;
    }
    bool GetCardBackUsePerDeck() override { return false; }
    void SetCardBackUsePerDeck(bool) override {}
    // Backgrounds: the lists the test marks loaded answer at once, the others wait under the id as avatars do
    // (Deliver with the background id); requests and releases are recorded in order.
    void SetLoadedBackground(int nId, const std::vector<TexturePtr>& vecTextures)
    {
        std::lock_guard lock(m_mutex);
        m_mapLoadedBackgrounds[nId] = vecTextures;
    }
    void SetCombinedBackgroundIds(int nId, const std::vector<int>& vecIds)
    {
        std::lock_guard lock(m_mutex);
        m_mapCombined[nId] = vecIds;
    }
    void SetDefaultBackgroundId(int nId)
    {
        std::lock_guard lock(m_mutex);
        m_nDefaultBackgroundId = nId;
    }
    std::vector<int> BackgroundRequests()
    {
        std::lock_guard lock(m_mutex);
        return m_vecBackgroundRequests;
    }
    std::vector<int> RemovedBackgrounds()
    {
        std::lock_guard lock(m_mutex);
        return m_vecRemovedBackgrounds;
    }
    int GetDefaultBackgroundId() override
    {
        std::lock_guard lock(m_mutex);
        return m_nDefaultBackgroundId;
    }
    int GetUserSelectedBackgroundId() override { return 0; }
    bool RemoveBackground(int nId) override
    {
        std::lock_guard lock(m_mutex);
        m_vecRemovedBackgrounds.push_back(nId);
        return true;
    }
    std::vector<TexturePtr> RequestBackground(int nId, const TextureCallbackPtr& spCallback) override
    {
        std::lock_guard lock(m_mutex);
        m_vecBackgroundRequests.push_back(nId);
        // An entry with an empty list also ends the request here. The caller sees the same empty
        // result as for a background not yet loaded, but no callback is parked.
        if (auto it = m_mapLoadedBackgrounds.find(nId); it != m_mapLoadedBackgrounds.end())
            return it->second;
        // This is the avatars' table, so an avatar and a background with the same number wait
        // together: one Deliver for that number calls both with the same textures.
        if (spCallback)
            m_mapWaiting[nId].push_back(spCallback);
        return {};
    }
    bool GetCombinedBackgroundIds(int nId, std::vector<int>& vecIds) override
    {
        std::lock_guard lock(m_mutex);
        auto it = m_mapCombined.find(nId);
        // An id without a set combination gives false and leaves vecIds untouched, while one set
        // to an empty list gives true and empties vecIds.
        if (it == m_mapCombined.end())
            return false;
        vecIds = it->second;
        return true;
    }
    int64_t GenerateUserTextureRequestSubscriberId() override { return 1; }
    // User textures: the ids the test marks loaded answer at once; the others keep their callback (weakly) until
    // DeliverUserTexture. Each request is recorded with whether a callback came with it.
    void SetLoadedUserTexture(const std::string& strId, const TexturePtr& spTexture)
    {
        std::lock_guard lock(m_mutex);
        m_mapLoadedUser[strId] = spTexture;
    }
    std::vector<std::pair<std::string, bool>> UserTextureRequests()
    {
        std::lock_guard lock(m_mutex);
        return m_vecUserRequests;
    }
    int DeliverUserTexture(const std::string& strId, const std::vector<TexturePtr>& vecTextures)
    {
        std::vector<TextureCallbackPtr> live;
        {
            std::lock_guard lock(m_mutex);
            // Indexing may create an empty list for an unknown id, but the erase after the loop
            // removes it again, so such a call returns 0 and leaves no trace.
            for (const auto& wpCallback : m_mapWaitingUser[strId])
                if (TextureCallbackPtr sp = wpCallback.lock())
                    live.push_back(sp);
            m_mapWaitingUser.erase(strId);
        }
        // Called without the lock for the same reason as in Deliver: a callback may request
        // another texture from this object.
        for (const auto& sp : live)
            (*sp)(vecTextures);
        return static_cast<int>(live.size());
    }
    TexturePtr RequestUserTexture(const TKtvString<char>& strId, const CKtvVariant&, const TextureCallbackPtr& spCallback,
                                  int64_t&) override
    {
        std::lock_guard lock(m_mutex);
        // The subscriber id argument is never written, so the caller's variable keeps the value it
        // had.
        m_vecUserRequests.emplace_back(strId.c_str(), spCallback != nullptr);
        if (auto it = m_mapLoadedUser.find(strId.c_str()); it != m_mapLoadedUser.end())
            return it->second;
        if (spCallback)
            m_mapWaitingUser[strId.c_str()].push_back(spCallback);
        return {};
    }
    // Requests without a text id are neither recorded nor parked, so no delivery can reach them.
    TexturePtr RequestUserTexture(const CKtvVariant&, const TextureCallbackPtr&, int64_t&) override { return {}; }
    bool RemoveUserTexture(const TKtvString<char>&, int64_t, bool) override { return false; }
    bool RemoveUserTexturesBySubscriberId(int64_t, bool) override { return false; }

private:
    std::map<std::string, TexturePtr> m_mapLoadedUser;
    // Weak pointers let a test see whether the owner dropped its callback: a dropped one is
    // skipped and not counted on delivery.
    std::map<std::string, std::vector<std::weak_ptr<TextureCallback>>> m_mapWaitingUser;
    std::vector<std::pair<std::string, bool>> m_vecUserRequests;
    // Not recursive, so no method may call another locking method while it holds this.
    std::mutex m_mutex;
    std::map<int, TexturePtr> m_mapLoaded;
    std::map<int, std::vector<std::weak_ptr<TextureCallback>>> m_mapWaiting;
    std::vector<std::pair<int, bool>> m_vecRemoved;
    int m_nDefaultId = 0;
    TexturePtr m_spDefault;
    int m_nRequests = 0;
    std::vector<int> m_vecRequestedAvatars;
    std::map<int, std::vector<TexturePtr>> m_mapLoadedBackgrounds;
    std::map<int, std::vector<int>> m_mapCombined;
    std::vector<int> m_vecBackgroundRequests;
    std::vector<int> m_vecRemovedBackgrounds;
    int m_nDefaultBackgroundId = 0;
};

} // namespace ktvpokertest
