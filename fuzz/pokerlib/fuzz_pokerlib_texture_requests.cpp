// Fuzzes the texture services with a byte script of avatar, background, user-texture and deck operations, file
// answers of every kind in any order, 4099/4100 with right and wrong ids, settings changes of any shape and
// stop/start, on a real assets manager bound to the in-memory test driver. No crash, no callback twice for one
// request, every request and file record gone once the service is quiet, and the deck-loading flag then clear.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace {

using Service = ktvpokerlib::CKtvPokerTextureServices;
using Fake = ktvpokertest::CAnsweringFileCache;

// It sits at namespace scope, so the callback lambdas in SRun can call it without capturing it.
const CFuzzCheck Check("texture requests");

// Settings kept in a plain map. The entry point seeds m_values directly, and the service reaches
// the table through CDatabase.
class CSettings : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    // On a missing key this returns false and leaves valueOut untouched, so a default the caller
    // put there survives.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        auto it = m_values.find(strKey);
        if (it == m_values.end())
            return false;
        valueOut = it->second;
        return true;
    }
    // Hands out a pointer into the map rather than a copy. Map nodes do not move, so it stays good
    // while other keys are added, and a later SetValue on the same key changes the value behind
    // it. Unlike GetValue, a miss still writes the output, as null.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        auto it = m_values.find(strKey);
        pValue = it == m_values.end() ? nullptr : &it->second;
        return pValue != nullptr;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { m_values[strKey] = value; }
    // Reports success but stores nothing, so an update through this call never shows up in
    // GetValue.
    bool UpdateSettings(const CKtvVariant&, bool) override { return true; }
    std::map<TKtvString<char>, CKtvVariant> m_values;
};

class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The cast to the interface comes before the conversion to void*, because the receiver can
    // only turn the pointer back into that same interface type. The table is a member, so the
    // pointer is good only as long as the database lives. For any other id ppTable is not written.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    CSettings m_settings;
};

const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                              0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The files the script's names point at: valid images for odd ids, broken ones for even ids, some missing.
const std::string& Folder()
{
    // Built on the first call and reused by every later input in the process, so the files are
    // written once. mkdtemp fills in the X characters in place, which is why the template is a
    // mutable string.
    static const std::string strFolder = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "ktv-fuzz-textures-XXXXXX").string();
        const std::string strPath = mkdtemp(strTemplate.data());
        // Parent directories are made first because ofstream does not create them. The broken
        // variant shares only the first four bytes of the PNG signature, so it fails as an image
        // although the file exists and is not empty.
        auto write = [&](const std::string& strName, bool bValid) {
            std::filesystem::create_directories(std::filesystem::path(strPath + "/" + strName).parent_path());
            std::ofstream out(strPath + "/" + strName, std::ios::binary);
            if (bValid)
                out.write(reinterpret_cast<const char*>(kPng), sizeof(kPng));
            else
                out << "\x89PNG broken";
        };
        // Avatars and user images run from 1 to 4 and backgrounds from 13 to 16. Adding 12 keeps
        // the parity, so backgrounds 13 and 15 are valid while 14 and 16 are broken.
        for (int n = 1; n <= 4; ++n) {
            write("avatars/avatar_" + std::to_string(n) + ".png", n % 2 == 1);
            for (const char* pszPart : {"-0.jpg", "-1.png", "-2.png", "-0p.jpg", "-1p.png", "-2p.png"})
                write("backgrounds/" + std::to_string(12 + n) + pszPart, n % 2 == 1);
            write("user/" + std::to_string(n) + ".png", n % 2 == 1);
        }
        write("cards/classic.png", true);
        write("cards/broken.png", false);
        // Must follow the writes of the card images, which create the cards directory.
        std::ofstream(strPath + "/cards/classic.xml")
            << R"(<TextureAtlas><SubTexture name="classic/card-back-" x="0" y="0" width="1" height="1"/>)"
            << R"(<SubTexture name="classic/card-back-ccb-red" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
        // Cut off inside a tag, so the file opens but does not parse. The "gone" deck has no files
        // at all, which is a different failure.
        std::ofstream(strPath + "/cards/broken.xml") << "<TextureAtlas><SubTexture";
        return strPath;
    }();
    return strFolder;
}

// The three decks cover a good atlas, an unreadable one and an absent one. The classic mipmap
// names the same file as its main image, so one atlas wants one file twice. Background 16 is
// combined from 14, 15 and 16, which mixes valid and broken parts.
const char* const kConfig = R"({"texturesService": {"defCardsAtlases": [
    {"id": "atlas_cards_classic", "file": "cards/classic.png", "atlas": "cards/classic.xml",
     "mipmaps": ["cards/classic.png"]},
    {"id": "atlas_cards_broken", "file": "cards/broken.png", "atlas": "cards/broken.xml"},
    {"id": "atlas_cards_gone", "file": "cards/gone.png", "atlas": "cards/gone.xml"}],
  "serviceInitData": {"avatarsLoadPath": "avatars/", "backgroundsLoadPath": "backgrounds/", "defaultAvatarId": 1,
    "keepUserSelectedBackground": true, "combinedBackgrounds": {"16": [16, 15, 14, 16, 15, 14]}}}})";

// Every file name the service may ask for, so that the script can answer any of them.
std::vector<std::string> Names()
{
    // Gives 20 entries, and their order is part of the script format: index 0 is avatar 1 and
    // index 16 is cards/classic.png. Inserting or moving a name changes what saved inputs do.
    std::vector<std::string> vec;
    for (int n = 1; n <= 4; ++n) {
        vec.push_back("avatars/avatar_" + std::to_string(n) + ".png");
        vec.push_back("backgrounds/" + std::to_string(12 + n) + "-0.jpg");
        vec.push_back("backgrounds/" + std::to_string(12 + n) + "-1.png");
        vec.push_back("user/" + std::to_string(n) + ".png");
    }
    for (const char* pszName : {"cards/classic.png", "cards/classic.xml", "cards/broken.png", "cards/gone.png"})
        vec.push_back(pszName);
    return vec;
}

// Everything one input needs. The driver is declared before the assets manager that is given its
// address, so it is destroyed after it. The callbacks capture this, so the object must stay where
// it was built.
struct SRun {
    libzarn::test::CTestVideoDriver driver;
    libzarn::CAssetsManager assets;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::shared_ptr<Fake> spFiles = std::make_shared<Fake>(Folder());
    std::shared_ptr<CDatabase> spDatabase = std::make_shared<CDatabase>();
    // Holds a strong reference to each callback until the run ends, so none disappears while a
    // request for it may be open.
    std::vector<std::shared_ptr<Service::TextureCallback>> vecCallbacks;
    // Call count per callback, under the same index as in vecCallbacks.
    std::vector<int> vecCalls;

    Service::TextureCallbackPtr Callback()
    {
        // The lambda keeps an index, not a reference to its counter, because later push_backs may
        // reallocate the vector. Each request gets a new callback, so a count of 2 means one
        // request was answered twice; a count of 0 is accepted.
        const size_t nIndex = vecCalls.size();
        vecCalls.push_back(0);
        vecCallbacks.push_back(std::make_shared<Service::TextureCallback>([this, nIndex](const auto&) {
            Check(++vecCalls[nIndex] == 1, "a callback is called at most once");
        }));
        return vecCallbacks.back();
    }
    // Runs the assets manager's frames until nothing loads (a scripted completion may have left a load running),
    // then hands the service the completion of its own transaction.
    void FinishLoad(Service& service)
    {
        // Read before the frames run, so the wait and the message below concern the same
        // transaction even if the service's current one changes meanwhile.
        const int64_t llTransaction = service.GetCurrentTransactionId();
        // A few frames more than the load needs: a transaction closes on the frame after its last record.
        for (int nFrame = 0; nFrame < 1000 && (nFrame < 4 || assets.IsInProgress() ||
                                               (llTransaction > 0 && assets.IsActiveTransaction(llTransaction)));
             ++nFrame)
            assets.OnNextFrameEvent(nullptr);
        Check(!assets.IsInProgress(), "a load ends");
        // Nothing is sent when the service had no transaction, or when the manager still counts it
        // as active.
        if (llTransaction > 0 && !assets.IsActiveTransaction(llTransaction))
            service.OnMessage(nullptr, Service::ZRM_ASSETS_LOAD_COMPLETED,
                              CKtvVariant(static_cast<long long>(llTransaction)));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Each operation takes two bytes, so this bounds a script to 2048 operations.
    if (nSize > 4096)
        return 0;
    SRun run;
    // Without threads, loads advance as FinishLoad steps the frames, so the same input replays the
    // same way.
    if (!run.assets.Init(&run.driver) || !run.assets.SetNonThreadedMode(true))
        std::abort();
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(run.spJuggler);
    CKtvPokerLibApplicationFactory::SetAppDatabase(run.spDatabase);
    // The query captures run by reference and gives out a raw pointer, while run.spFiles stays the
    // owner. It must be removed before run goes away.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&run](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvCachedFilesService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(run.spFiles.get());
        return true;
    });
    run.spDatabase->m_settings.m_values["userCardDeckId"] = CKtvVariant("classic");
    // Answers wait until the script releases them, which lets it choose their order.
    run.spFiles->SetTiming(Fake::ETiming::Held);
    const std::vector<std::string> vecNames = Names();
    {
        // The inner block destroys the service while the globals and run, which it depends on, are
        // still in place.
        Service service(&run.assets);
        const CKtvVariant config = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(kConfig), std::strlen(kConfig));
        Check(service.InitializeService(config), "the configuration is accepted");
        service.StartService();
        size_t i = 0;
        // Past the end it yields 0, so a script of odd length runs its last operation with
        // argument 0.
        auto next = [&]() -> uint8_t { return i < nSize ? pData[i++] : 0; };
        int64_t llSubscriber = 0;
        while (i < nSize) {
            const uint8_t op = next();
            const uint8_t arg = next();
            switch (op % 16) {
            // Ids run from -1 to 4, so -1 and 0 ask for avatars that have no file.
            case 0: service.RequestAvatar(arg % 6 - 1, run.Callback()); break;
            case 1:
                // The top bit picks the newest callback, which may belong to a different request
                // or kind of request. For example, 0x83 removes avatar 4 with that callback, and
                // 0x03 removes avatar 2 with null.
                service.RemoveAvatar(arg % 6 - 1, arg & 0x80 && !run.vecCallbacks.empty() ? run.vecCallbacks.back()
                                                                                          : nullptr);
                break;
            // Ids run from 11 to 16; 11 and 12 have no files.
            case 2: service.RequestBackground(arg % 6 + 11, run.Callback()); break;
            case 3: service.RemoveBackground(arg % 6 + 11); break;
            case 4: {
                // Id and file cycle with different periods, so one id meets different files:
                // argument 0 gives user1 with user/1.png, argument 4 gives user1 with user/5.png,
                // which does not exist.
                const std::string strId = "user" + std::to_string(arg % 4 + 1);
                CKtvVariant params(CKtvVariant::VariantMap{});
                params.AsMap()["file"] = std::make_shared<CKtvVariant>("user/" + std::to_string(arg % 5 + 1) + ".png");
                service.RequestUserTexture(strId, params, run.Callback(), llSubscriber);
                break;
            }
            case 5: service.RemoveUserTexturesBySubscriberId(arg % 3, arg & 0x80); break;
            // Even arguments pick classic, odd multiples of 3 pick gone and other odd ones broken:
            // 2, 3 and 1 in turn.
            case 6: service.SetCurrentCardsDeckId(arg % 2 ? (arg % 3 ? "broken" : "gone") : "classic"); break;
            case 7: service.SetCurrentDeckCardBackId(arg % 2 ? "ccb-red" : "nothere"); break;
            case 8: service.SetCardBackUsePerDeck(arg & 1); break;
            case 9: {
                static const Fake::EAnswer kinds[] = {Fake::EAnswer::Path, Fake::EAnswer::Blob, Fake::EAnswer::Nothing,
                                                      Fake::EAnswer::Refuse};
                // The remainder picks the file and bits 5 and 6 the answer. For example, 0x25 is
                // 37, so entry 17, cards/classic.xml, is answered with a blob.
                run.spFiles->SetAnswer(vecNames[arg % vecNames.size()], kinds[(arg >> 5) % 4]);
                break;
            }
            case 10: run.spFiles->ReleaseHeld(arg & 0x80 ? std::string() : vecNames[arg % vecNames.size()]); break;
            case 11: {
                // With bit 1 clear, the id sent is the current one shifted by -1, 0 or +1:
                // arguments 0, 4 and 8 send a completion with the id below, the right id and the
                // id above.
                const int64_t llOwn = service.GetCurrentTransactionId();
                const int nId = arg & 1 ? Service::ZRM_ASSETS_LOAD_CANCELED : Service::ZRM_ASSETS_LOAD_COMPLETED;
                if (arg & 2)
                    run.FinishLoad(service);
                else
                    service.OnMessage(nullptr, nId, CKtvVariant(static_cast<long long>(llOwn + (arg >> 2) % 3 - 1)));
                break;
            }
            case 12: {
                // Capped at the bytes left, so the parser never reads past the input. The payload
                // is then skipped and not run as operations.
                const size_t nLength = std::min<size_t>(arg % 64, nSize - i);
                service.OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                  CFuzzJson::Parse(pData + i, nLength));
                i += nLength;
                break;
            }
            case 13: arg & 1 ? service.StopService() : service.StartService(); break;
            case 14: run.spJuggler->AdvanceTime(Service::RETRY_DELAY_MS); break;
            case 15: service.SetKeepNonUsedAvatars(arg & 1); break;
            }
        }
        // Quiet: every answer given, every load finished and every retry run.
        service.StartService();
        // Requests made from here on are no longer held, while answers chosen by case 9 stay in
        // force, so refused files must still come to an end.
        run.spFiles->SetTiming(Fake::ETiming::AtOnce);
        // One round can start work for the next, such as a retry that asks for a file again. If 64
        // rounds are not enough, the checks below report what is left.
        for (int nRound = 0; nRound < 64; ++nRound) {
            run.spFiles->ReleaseHeld();
            run.FinishLoad(service);
            run.spJuggler->AdvanceTime(Service::RETRY_DELAY_MS);
            if (service.GetPendingRequestCount() == 0 && service.GetLoadingRequestCount() == 0 &&
                service.GetCurrentTransactionId() < 0)
                break;
        }
        Check(service.GetPendingRequestCount() == 0 && service.GetLoadingRequestCount() == 0,
              "no request is left once quiet");
        // The loop does not wait for this count, so it catches file records that outlive their
        // requests. It has to be read before DestroyService.
        Check(service.GetOutstandingFileCount() == 0, "every file record is freed once quiet");
        Check(!service.IsCardsDeckLoading(), "the deck-loading flag is clear once quiet");
        service.DestroyService();
    }
    // Both globals outlive this call and refer to objects of this run, so they are cleared before
    // run is destroyed and the next input starts in the same process.
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
