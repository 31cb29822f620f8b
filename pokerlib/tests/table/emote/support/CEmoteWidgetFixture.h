/*
 * Supplies the pieces from which an emote test puts a seat together. CEmoteSeat builds
 * EMOTE_LAYOUT on a harness and binds a widget to it through EMOTE_DEFINITIONS, and its Shown
 * methods report the state of the display objects. When asked for an emote, the widget looks up
 * its record by id in CFakeEmoteChatService, and the record's resource id must match a texture
 * registered through CEmoteTextures. The service therefore has to be installed by the test before
 * the seat is built, and records and textures have to be there before an emote is shown.
 */
#pragma once
// What the emote widget's tests share: a chat service that answers asset records from a map, the emotions container
// of one seat on a view harness (background, items with an image, a packed animation and a text), and packed
// animation files written below the build folder's scratch area.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/render/IVideoDriver.h"
#include "framework/tests/support/KpafWriter.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/emote/CKtvPokerTablePlayerEmotionWidget.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

// The catalogue part a seat's emote asks for: records by id; every other operation answers nothing.
class CFakeEmoteChatService : public ktvpokerlib::IKtvPokerTableChatService {
public:
    // A record with an id already present replaces the earlier one.
    void Put(const SAssetRecord& record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapRecords[record.nId] = record;
    }
    // Copies the record out under the lock, so the caller holds no reference into the map. For an
    // unknown id it returns false and leaves recordOut as it was.
    bool GetAssetRecord(int32_t nAssetId, SAssetRecord& recordOut) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapRecords.find(nAssetId);
        if (it == m_mapRecords.end())
            return false;
        recordOut = it->second;
        return true;
    }
    // In seconds. It is the time an emote gets when its message names none, so tests expect 5000
    // ms in that case.
    int32_t GetItemVisibilityTime() override { return 5; }
    bool IsFeatureAvailable() override { return true; }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    int32_t GetAssetsGroupTypeRecentId() override { return 0; }
    // The interface returns a reference, so the empty list has to be a member that outlives the
    // call.
    const std::vector<SAssetsGroup>& GetAllAssetsGroupsList() override { return m_vecGroups; }
    bool GetAssetsGroupsListByTable(ktvpokerlib::ePokerTableTypes, uint64_t, std::vector<SAssetsGroup>&) override
    {
        return false;
    }
    int32_t GetAllAssetsCountInAssetsGroup(int32_t) override { return 0; }
    int32_t GetAssetsCountInAssetsGroupByTable(int32_t, ktvpokerlib::ePokerTableTypes, uint64_t) override { return 0; }
    bool GetGroupAllAssetsListByType(int32_t, int32_t, AssetList&) override { return false; }
    bool GetGroupByTableAssetsListByType(int32_t, int32_t, ktvpokerlib::ePokerTableTypes, uint64_t,
                                         AssetList&) override
    {
        return false;
    }
    bool IsMutedOnTable(const TKtvString<char>&) override { return false; }
    void SetMuteStateOnTable(const TKtvString<char>&, bool) override {}
    std::pair<int32_t, int32_t> GetAvailableEmotionsForRequest(const TKtvString<char>&) override { return {0, 0}; }
    uint64_t GetNextEmotionRequestAvailabilityTime(const TKtvString<char>&) override { return 0; }
    bool RequestForEmotion(uint64_t, const TKtvString<char>&, const TKtvString<char>&, int32_t) override
    {
        return false;
    }
    void SetupDelayCallForAvailableEmotionsUpdate() override {}
    void BroadcastMessageAvailableEmotionsPerRequestChanged(const TKtvString<char>&, int32_t) override {}
    void UpdateRecentGroupList(const SAssetRecord*) override {}
    void CheckAndLoadServiceRelatedTextures() override {}
    void LimitAssetsListByMaxSize(const SAssetsGroup&, AssetList&) override {}
    int32_t OnMessageXmppMessageHandler(const CKtvVariant&) override { return -1; }
    bool IsPassedGroupFilterByTags(const CKtvVariant*, const TagList&) override { return false; }

private:
    // Guards the records, so that a test may add one while another thread looks one up.
    std::mutex m_mutex;
    std::map<int32_t, SAssetRecord> m_mapRecords;
    std::vector<SAssetsGroup> m_vecGroups;
};

// One seat's emotions container: 0 the background, 1 the items with 1/0 the image, 1/1 the animation and 1/2 the
// text container holding 1/2/0 its back image and 1/2/1 the text.
inline constexpr const char* EMOTE_LAYOUT = R"({"type": "group", "id": "root", "width": 320, "height": 240,
 "children": [{"type": "group", "id": "seatEmotions", "x": 40, "y": 40, "width": 80, "height": 60,
   "visible": false, "touchable": true, "tag": {"configDefId": "defEmotionWidget"},
   "children": [{"type": "image", "width": 80, "height": 60},
     {"type": "group", "width": 80, "height": 60, "children": [
       {"type": "image", "width": 40, "height": 40, "visible": false},
       {"type": "packedanimation", "width": 40, "height": 40, "visible": false},
       {"type": "group", "width": 80, "height": 20, "visible": false, "children": [
         {"type": "image", "width": 80, "height": 20}, {"type": "text", "width": 80, "height": 20}]}]}]}]})";

// Paths are child indexes from the container: "1/2/1" goes to child 1 (the items), its child 2
// (the text container) and its child 1 (the text). Both entries of the array hold the same paths,
// because one layout serves them both. When the order of children in EMOTE_LAYOUT changes, these
// paths have to change with it.
inline constexpr const char* EMOTE_DEFINITIONS = R"({"defEmotionWidget": {"childrenPatterns": [
  {"containerItems": "1", "imageBackground": "0", "emotionItemImage": "1/0", "emotionItemAnimation": "1/1",
   "emotionItemTextContainer": "1/2", "emotionItemText": "1/2/1", "emotionItemTextImageBack": "1/2/0"},
  {"containerItems": "1", "imageBackground": "0", "emotionItemImage": "1/0", "emotionItemAnimation": "1/1",
   "emotionItemTextContainer": "1/2", "emotionItemText": "1/2/1", "emotionItemTextImageBack": "1/2/0"}]}})";

using SAssetRecord = ktvpokerlib::IKtvPokerTableChatService::SAssetRecord;

// For an image the resource id is the name of the texture, so pszTexture must equal an id passed
// to CEmoteTextures for the emote to show.
inline SAssetRecord ImageRecord(int32_t nId, const char* pszTexture)
{
    SAssetRecord record;
    record.nId = nId;
    record.nType = ktvpokerlib::IKtvPokerTableChatService::ASSET_TYPE_IMAGE;
    record.strResourceId = pszTexture;
    return record;
}

// The resource id is derived from the number, so id 7 gives "emote7" and two animations with
// different ids never share one. The file to play is named separately by strFile.
inline SAssetRecord AnimationRecord(int32_t nId, const std::string& strFile, int32_t nRepeat, bool bKeepVisible)
{
    SAssetRecord record;
    record.nId = nId;
    record.nType = ktvpokerlib::IKtvPokerTableChatService::ASSET_TYPE_PACKED_ANIMATION;
    record.strResourceId = ("emote" + std::to_string(nId)).c_str();
    record.strAnimationFile = strFile.c_str();
    record.nRepeat = nRepeat;
    record.bKeepVisible = bKeepVisible;
    return record;
}

// The widget on the seat's container of a harness; the test thread is the widget's message thread.
class CEmoteSeat {
public:
    using Widget = ktvpokerlib::CKtvPokerTablePlayerEmotionWidget;

    // Stops at the first step that fails. Binding comes last because it needs the container from
    // the layout and the definitions that describe it.
    bool Build()
    {
        if (!upHarness->IsUp() || !upHarness->Build(EMOTE_LAYOUT))
            return false;
        // Kept as a member because the widget is given a pointer to it; a local object would be
        // gone once Build returns.
        definitions = CViewHarnessModule::Definitions(EMOTE_DEFINITIONS);
        return upHarness->Bind(spWidget, "seatEmotions", &definitions);
    }
    // Looks the container up by name on every call instead of keeping a pointer from Build.
    std::shared_ptr<libzarn::IDisplayObject> Root() const { return upHarness->Find("seatEmotions"); }
    // Needs a widget with a current set, so it may be used only after Build has succeeded. The
    // Shown methods for image and animation share this condition.
    const Widget::SDisplayObjectsSet& Set() const { return *spWidget->GetCurrentSet(); }
    // Visibility alone is not enough: hiding an emote also clears the texture, so an image object
    // without one does not count as shown.
    bool ImageShown() const { return Set().spImage->GetVisible() && Set().spImage->GetTexture() != nullptr; }
    bool AnimationShown() const
    {
        return Set().spAnimation->GetVisible() && Set().spAnimation->HasValidAnimation();
    }
    bool RootShown() const { return Root()->GetVisible(); }

    // Declared first and therefore destroyed last: the widget releases its reference and the
    // definitions go while the harness is still there.
    std::unique_ptr<CViewHarnessModule> upHarness = std::make_unique<CViewHarnessModule>();
    CKtvObject definitions;
    std::shared_ptr<Widget> spWidget = std::make_shared<Widget>();
};

// Registers 4 x 4 textures of one colour in the shared assets manager's group; the destructor removes the group.
class CEmoteTextures {
public:
    explicit CEmoteTextures(std::string strGroup) : m_strGroup(std::move(strGroup)) {}
    ~CEmoteTextures()
    {
        // Needs the shared assets manager, so the object must be destroyed while the framework is
        // still up. The expectation also makes a test fail if its group cannot be removed.
        EXPECT_TRUE(RemoveAssetsGroup(m_strGroup.c_str(), false));
    }
    // The shade fills the alpha byte as well: 0xC0 gives a grey that is itself partly transparent,
    // and not an opaque one.
    bool Add(const char* pszId, uint8_t uShade) { return AddBytes(pszId, {uShade, uShade, uShade, uShade}); }
    // Every pixel of the texture the same four bytes, in the driver's A8R8G8B8 memory order.
    bool AddBytes(const char* pszId, const std::vector<unsigned char>& vecPixel)
    {
        // Without a running framework there is no driver or assets manager, and the method answers
        // false, which the tests turn into a failed SetUp.
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        if (!pDriver || !pAssets)
            return false;
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), vecPixel.begin(), vecPixel.end());
        return pAssets->AddTexture(
            pszId, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
            m_strGroup.c_str());
    }

private:
    std::string m_strGroup;
};

// Creates the missing folders and replaces an existing file. The stream is a temporary, so the
// file is closed when the statement ends and can be read as soon as the function returns.
inline void WriteFile(const std::string& strPath, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    std::ofstream(strPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace ktvpokertest
