/*
 * Stands in for the card-deck and user-texture services with answers worked out from what the test
 * has set up, without loading a texture. Decks are added with AddDeck, and a successful deck
 * request makes the deck current and leaves the service loading until the test calls
 * SetLoading(false) or Reset. User textures are a separate part with its own map and subscriber
 * ids. Requests are recorded before they are judged, so the logs hold refused ones as well.
 */
#pragma once
// Texture services for the settings pages' tests, answering as the real services do: a deck request answers 0
// (loading started), 1 (already current), 2 (another deck is loading) or -1 (no such deck); a back request 0, or -1
// for an unknown back. Decks with a language part ("-fr") are listed only for that language. User textures answer
// those the test marks loaded; subscriber ids count up from 1. Every request and release is recorded.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"

namespace ktvclienttest {

class CSettingsTextureServices : public ktvpokertest::CFakeTextureServices {
public:
    using Backs = std::vector<std::pair<TKtvString<char>, TKtvString<char>>>;

    void AddDeck(const std::string& strId, Backs vecBacks = {})
    {
        // The vector keeps the order in which decks are listed, while the map decides whether a
        // deck is known and which backs it has. Adding an id twice lists it twice but keeps only
        // the last backs.
        m_vecDecks.push_back(strId);
        m_mapBacks[strId] = std::move(vecBacks);
    }
    // Sets the state directly: no request is recorded, loading does not start and the id is not
    // checked against the added decks.
    void SetCurrent(const std::string& strId) { m_strCurrent = strId; }
    // No decks, nothing requested, nothing loaded.
    void Reset()
    {
        m_vecDecks.clear();
        m_mapBacks.clear();
        m_strCurrent.clear();
        m_strBack.clear();
        // The subscriber counter is not among the fields cleared, so ids keep rising and one given
        // out before a reset does not come back.
        m_bLoading = false;
        m_vecDeckRequests.clear();
        m_vecBackRequests.clear();
        m_mapUserLoaded.clear();
        m_vecUserRequests.clear();
        m_vecReleased.clear();
    }
    void SetLoading(bool bLoading) { m_bLoading = bLoading; }
    const std::vector<std::string>& DeckRequests() const { return m_vecDeckRequests; }
    const std::vector<std::string>& BackRequests() const { return m_vecBackRequests; }

    bool IsCardsDeckLoading() override { return m_bLoading; }
    TKtvString<char> GetCurrentCardsDeckId() override { return m_strCurrent.c_str(); }
    int SetCurrentCardsDeckId(const TKtvString<char>& strDeckId) override
    {
        m_vecDeckRequests.push_back(strDeckId.c_str());
        // Loading is tested first, so even the current deck answers 2 meanwhile. With decks "a"
        // and "b" added, asking for "a" gives 0, then "b" gives 2; after SetLoading(false) "a"
        // gives 1 and an unknown "c" gives -1.
        if (m_bLoading)
            return 2;
        if (m_strCurrent == strDeckId.c_str())
            return 1;
        if (m_mapBacks.find(strDeckId.c_str()) == m_mapBacks.end())
            return -1;
        m_strCurrent = strDeckId.c_str();
        m_bLoading = true;
        return 0;
    }
    bool GetAvailableCardDeckIds(const TKtvString<char>& strLanguage, std::vector<TKtvString<char>>& vecIds) override
    {
        vecIds.clear();
        for (const std::string& strDeck : m_vecDecks) {
            // Whatever follows the last dash counts as the language, so a deck meant for all
            // languages must have no dash in its id. Of "classic" and "classic-fr", an empty
            // language lists only the first, "FR" only the second because case is ignored, and
            // "de" neither.
            const size_t nDash = strDeck.rfind('-');
            const bool bLocalized = nDash != std::string::npos;
            const bool bForLanguage =
                bLocalized && TKtvString<char>(strDeck.substr(nDash + 1).c_str()).CompareNoCase(strLanguage) == 0;
            if (strLanguage.empty() ? !bLocalized : bForLanguage)
                vecIds.push_back(strDeck.c_str());
        }
        return true;
    }
    TKtvString<char> GetCurrentDeckCardBackId() override { return m_strBack.c_str(); }
    int SetCurrentDeckCardBackId(const TKtvString<char>& strBack) override
    {
        m_vecBackRequests.push_back(strBack.c_str());
        // Only the current deck's backs are searched. A deck without backs gives an empty list, so
        // the loop does nothing and the answer is -1.
        for (const auto& back : m_mapBacks[m_strCurrent])
            if (back.first == strBack) {
                m_strBack = strBack.c_str();
                return 0;
            }
        return -1;
    }
    bool GetAvailableCardBackIdsForTheCurrentDeck(Backs& vecBacks) override
    {
        const Backs& own = m_mapBacks[m_strCurrent];
        // Appends to what the caller passes in, whereas GetAvailableCardDeckIds clears its list
        // first.
        vecBacks.insert(vecBacks.end(), own.begin(), own.end());
        return true;
    }

    // User textures.
    struct SUserRequest {
        std::string strTexture;
        std::string strFile;
        int64_t llSubscriber = 0;
    };
    void SetUserTextureLoaded(const std::string& strId, const TexturePtr& spTexture) { m_mapUserLoaded[strId] = spTexture; }
    const std::vector<SUserRequest>& UserRequests() const { return m_vecUserRequests; }
    const std::vector<int64_t>& ReleasedSubscribers() const { return m_vecReleased; }
    int64_t GenerateUserTextureRequestSubscriberId() override { return ++m_llLastSubscriber; }
    TexturePtr RequestUserTexture(const TKtvString<char>& strTextureId, const CKtvVariant& params,
                                  const TextureCallbackPtr&, int64_t& llSubscriberId) override
    {
        // Zero means the caller has no id yet: a new one is made and handed back through the
        // reference. A caller passing that id again stays the same subscriber. The counter is
        // raised before use, so 0 is never given out.
        if (llSubscriberId == 0)
            llSubscriberId = GenerateUserTextureRequestSubscriberId();
        const CKtvVariant* pFile = ktvpokerlib::dbread::Find(params, "file");
        m_vecUserRequests.push_back(
            {strTextureId.c_str(), pFile && pFile->GetType() == CKtvVariant::Type::STRING ? pFile->AsString().c_str() : "",
             llSubscriberId});
        // The lookup goes by texture id alone, and the file is only recorded. The callback is
        // never called: a texture not marked as loaded gives a null pointer now and no later
        // notice.
        const auto it = m_mapUserLoaded.find(strTextureId.c_str());
        return it == m_mapUserLoaded.end() ? TexturePtr() : it->second;
    }
    bool RemoveUserTexturesBySubscriberId(int64_t llSubscriberId, bool) override
    {
        // Only notes the id; textures marked as loaded stay so, and any id is answered with true.
        m_vecReleased.push_back(llSubscriberId);
        return true;
    }

private:
    std::map<std::string, TexturePtr> m_mapUserLoaded;
    std::vector<SUserRequest> m_vecUserRequests;
    std::vector<int64_t> m_vecReleased;
    int64_t m_llLastSubscriber = 0;
    std::vector<std::string> m_vecDecks;
    std::map<std::string, Backs> m_mapBacks;
    std::string m_strCurrent;
    std::string m_strBack;
    bool m_bLoading = false;
    std::vector<std::string> m_vecDeckRequests;
    std::vector<std::string> m_vecBackRequests;
};

} // namespace ktvclienttest
