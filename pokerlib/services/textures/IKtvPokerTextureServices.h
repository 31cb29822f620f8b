#pragma once
// IKtvPokerTextureServices: the poker table's shared pictures (card decks and backs, avatars, backgrounds, user
// textures), fetched through the file cache and loaded into the assets manager. Requests answer at once or later.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class ITexture;
}

namespace ktvpokerlib {

class IKtvPokerTextureServices : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "a6b0bbbe-fc9b-4946-9c7b-a8251a391548";

    // Broadcast to every window: a deck's files were requested (no payload), a deck finished loading (the new deck
    // id) and the card back changed (the card-back id).
    static constexpr int ZRM_KTVPOKERLIB_CARD_DECK_LOADED = 108195;
    static constexpr int ZRM_KTVPOKERLIB_CARD_BACK_CHANGED = 108205;
    static constexpr int ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED = 108206;

    using TexturePtr = std::shared_ptr<libzarn::ITexture>;
    // Called on the root window's message thread with the service's lock released, never before the request
    // returned. A callback that changes display objects takes the stage lock of its own window. The service holds
    // it weakly: a requester keeps its shared pointer for as long as it wants the answer.
    using TextureCallback = std::function<void(const std::vector<TexturePtr>& vecTextures)>;
    using TextureCallbackPtr = std::shared_ptr<TextureCallback>;

    virtual TexturePtr RequestAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) = 0;
    virtual bool RemoveAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) = 0;
    virtual int GetDefaultAvatarId() = 0;
    virtual TexturePtr GetDefaultAvatarTexture() = 0;
    virtual bool GetKeepNonUsedAvatarsFlagValue() = 0;
    virtual void SetKeepNonUsedAvatars(bool bKeep) = 0;

    virtual bool IsCardsDeckLoading() = 0;
    virtual TKtvString<char> GetCurrentCardsDeckId() = 0;
    // 0 loading started, 1 already current, 2 another deck is loading, -1 no usable definition.
    virtual int SetCurrentCardsDeckId(const TKtvString<char>& strDeckId) = 0;
    virtual bool GetAvailableCardDeckIds(const TKtvString<char>& strLanguage,
                                         std::vector<TKtvString<char>>& vecIds) = 0;
    virtual TKtvString<char> GetCurrentDeckCardBackId() = 0;
    // 0 set, 1 not in the current atlas (the default back was set), -1 refused.
    virtual int SetCurrentDeckCardBackId(const TKtvString<char>& strCardBackId) = 0;
    // Appends (card-back id, texture name) pairs: the default back, the partner's custom backs, the general ones.
    virtual bool GetAvailableCardBackIdsForTheCurrentDeck(
        std::vector<std::pair<TKtvString<char>, TKtvString<char>>>& vecBacks) = 0;
    virtual bool GetCardBackUsePerDeck() = 0;
    virtual void SetCardBackUsePerDeck(bool bPerDeck) = 0;

    virtual int GetDefaultBackgroundId() = 0;
    virtual int GetUserSelectedBackgroundId() = 0;
    virtual bool RemoveBackground(int nBackgroundId) = 0;
    virtual std::vector<TexturePtr> RequestBackground(int nBackgroundId, const TextureCallbackPtr& spCallback) = 0;
    virtual bool GetCombinedBackgroundIds(int nBackgroundId, std::vector<int>& vecIds) = 0;

    virtual int64_t GenerateUserTextureRequestSubscriberId() = 0;
    // The subscriber id is filled in when it is 0.
    virtual TexturePtr RequestUserTexture(const TKtvString<char>& strTextureId, const CKtvVariant& params,
                                          const TextureCallbackPtr& spCallback, int64_t& llSubscriberId) = 0;
    virtual TexturePtr RequestUserTexture(const CKtvVariant& params, const TextureCallbackPtr& spCallback,
                                          int64_t& llSubscriberId) = 0;
    virtual bool RemoveUserTexture(const TKtvString<char>& strTextureId, int64_t llSubscriberId, bool bForce) = 0;
    virtual bool RemoveUserTexturesBySubscriberId(int64_t llSubscriberId, bool bForce) = 0;
};

} // namespace ktvpokerlib
