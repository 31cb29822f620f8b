// The assets manager's transactions and queueing calls: ids, the outcome bits of every form, the already-loaded
// rule, queue records and buffers taken over only when queued, on the in-memory test driver.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::IEvent;
using libzarn::ITexture;
using libzarn::test::CRecordingWindowsHost;
using libzarn::test::CTempFolder;
using libzarn::test::CTestVideoDriver;
using String = TKtvString<char>;

// Opens the manager's stores and queues to the tests, so they can set up a loaded or loading state
// without running a load and inspect what a call has queued.
class CEnqueuePeer : public CAssetsManager {
public:
    // What a finished load of a texture leaves in the store.
    void RegisterTexture(const String& strFile, const String& strID, const String& strGroup)
    {
        // The texture itself is null and has one use: the queueing rules tested here need only the
        // entry, its count and its names.
        m_mapTextures[strFile] = {nullptr, 1};
        m_mapTextureIDToFile[strID] = strFile;
        m_mapTextureFileToID[strFile] = strID;
        // Only a texture with a group gets group entries; an empty group stands for the global one
        // and is not listed.
        if (!strGroup.empty()) {
            m_mapTextureFileToGroup[strFile] = strGroup;
            m_mapTextureGroups[strGroup].Add(strFile);
        }
    }
    void RegisterAtlas(const String& strFile) { m_mapTextureAtlases[strFile] = {nullptr, 1}; }
    // Indexing adds an entry for an unknown file, which would then look loaded. Ask only about
    // registered files.
    int32_t TextureUses(const String& strFile) { return m_mapTextures[strFile].second; }
    const std::deque<STextureQueueData>& Textures() const { return m_queueTexturesLoad; }
    const std::deque<STTFontQueueData>& Fonts() const { return m_queueTTFonts; }
    const std::deque<SSoundQueueData>& Sounds() const { return m_queueSounds; }
    const std::deque<SBitmapQueueData>& Bitmaps() const { return m_queueBitmaps; }
    const std::deque<SMemoryFileQueueData>& MemoryFiles() const { return m_queueMemoryFiles; }
    size_t GroupListLength(const String& strGroup) { return m_mapTextureGroups[strGroup].Size(); }
    // Sets the flag alone; no load is started, so the test must clear it again itself.
    void SetLoading(bool bLoading) { m_bBitmapsLoading = bLoading; }
    int64_t Transaction() const { return m_llCurrentTransactionID; }
    // Runs the end-of-transaction step directly, so its effect can be tested without a load.
    bool Announce() { return NotifyTransactionEnd(4099, CEvent::EVENT_COMPLETE); }
};

// The reset makes the value a map even with no fields, so EnqueueRecord({}) is an empty map and
// not a null value.
CKtvVariant EnqueueRecord(std::initializer_list<std::pair<const char*, CKtvVariant>> fields)
{
    CKtvVariant record;
    record.Reset(CKtvVariant::Type::MAP);
    for (const auto& [pszKey, value] : fields)
        record.AddToMap(pszKey, value);
    return record;
}

// As above for lists: RecordList({}) is an empty vector, which the list forms can tell from a
// value of another type.
CKtvVariant RecordList(std::initializer_list<CKtvVariant> records)
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (const CKtvVariant& record : records)
        list.AddToVector(record);
    return list;
}

// The bytes are no valid asset. Queueing does not decode them, so only the size matters to these
// tests.
CKtvBlob BlobOfSize(size_t nSize)
{
    CKtvBlob blob;
    blob.m_vecData.assign(nSize, 7);
    return blob;
}

class AssetsManagerEnqueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a driver the texture calls would answer AR_NOT_INITIALIZED and hide the rules
        // under test.
        ASSERT_TRUE(m_manager.Init(&m_driver));
        // m_llID starts at 0, so the manager generates an id and writes it back; the tests pass
        // that id to each queueing call.
        ASSERT_EQ(m_manager.StartTransaction(m_llID), CAssetsManager::AR_OK);
        m_strA = File("a.png");
        m_strB = File("b.png");
    }
    // Creates a file of one byte. That is enough, as queueing checks only that the file exists and
    // does not look inside.
    String File(const std::string& strName)
    {
        const std::string strPath = m_folder.Path(strName);
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        std::fputs("x", pFile);
        std::fclose(pFile);
        return strPath.c_str();
    }
    // Gives a path in the same folder without creating the file.
    String Missing(const std::string& strName) { return m_folder.Path(strName).c_str(); }

    // The manager is declared after the host, the folder and the driver, so it is destroyed before
    // them. Keep this order, as it holds a pointer to the driver.
    CRecordingWindowsHost m_host;
    CTempFolder m_folder;
    CTestVideoDriver m_driver;
    CEnqueuePeer m_manager;
    int64_t m_llID = 0;
    String m_strA, m_strB;
};

TEST(AssetsManagerTransactionTest, IdsAreGeneratedInOrderOrTakenAsGiven)
{
    CRecordingWindowsHost host;
    CEnqueuePeer manager;
    // An id that is not positive asks for a generated one, here with -1 and in other tests with 0.
    int64_t llID = -1;
    // Asking for an id uses one up. If this call returns 10, the transaction below gets 11; the
    // refused start uses none, so the later call returns 12, which is llNext + 1.
    const int64_t llNext = CAssetsManager::GenerateNewTransactionID() + 1;
    EXPECT_EQ(manager.StartTransaction(llID), CAssetsManager::AR_OK);
    EXPECT_EQ(llID, llNext);
    EXPECT_TRUE(manager.IsActiveTransaction(llID));
    int64_t llOther = 0;
    EXPECT_EQ(manager.StartTransaction(llOther), CAssetsManager::AR_BUSY);
    EXPECT_EQ(llOther, 0) << "a refused start leaves the argument alone";
    EXPECT_EQ(CAssetsManager::GenerateNewTransactionID(), llNext + 1);

    EXPECT_EQ(manager.CancelTransaction(llID), CAssetsManager::AR_OK);
    // A positive id is taken as it stands and left unchanged.
    int64_t llGiven = 500;
    EXPECT_EQ(manager.StartTransaction(llGiven), CAssetsManager::AR_OK);
    EXPECT_EQ(llGiven, 500);
    EXPECT_TRUE(manager.IsActiveTransaction(500));
    EXPECT_FALSE(manager.IsActiveTransaction(0));
}

// The number passed to CancelTransaction need not be that of the open transaction; it must only be
// positive. The announcement carries the real id.
TEST(AssetsManagerTransactionTest, AnyPositiveIdCancelsTheOpenTransactionOnce)
{
    CRecordingWindowsHost host;
    CEnqueuePeer manager;
    std::vector<int64_t> vecCanceled;
    // The event's user data points to the id of the cancelled transaction. The check inside the
    // listener shows that the transaction is closed before listeners hear of it, so they find the
    // manager free.
    auto spListener = CEventListener::Create(CEvent::EVENT_CANCELED, [&](IEvent* pEvent) {
        vecCanceled.push_back(*static_cast<int64_t*>(pEvent->GetUserData()));
        EXPECT_FALSE(manager.IsActiveTransaction(7)) << "closed before it is announced";
    });
    manager.AddEventListener(spListener);

    EXPECT_EQ(manager.CancelTransaction(5), CAssetsManager::AR_NO_TRANSACTION);
    int64_t llID = 7;
    ASSERT_EQ(manager.StartTransaction(llID), CAssetsManager::AR_OK);
    // Zero is refused even though transaction 7 is open, and leaves it open for the next call.
    EXPECT_EQ(manager.CancelTransaction(0), CAssetsManager::AR_NO_TRANSACTION);
    // Passes 5 while 7 is open: the cancel succeeds, and both the event and the broadcast name 7.
    EXPECT_EQ(manager.CancelTransaction(5), CAssetsManager::AR_OK);
    EXPECT_EQ(vecCanceled, std::vector<int64_t>{7});
    const auto broadcasts = host.TakeBroadcasts();
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].first, libzarn::ZRM_ASSETS_LOAD_CANCELED);
    EXPECT_EQ(broadcasts[0].second.AsInt64(), 7);
    // Even the right id finds nothing now, as the cancel above closed the transaction.
    EXPECT_EQ(manager.CancelTransaction(7), CAssetsManager::AR_NO_TRANSACTION);
}

TEST(AssetsManagerTransactionTest, TheEndOfATransactionIsAnnouncedOnce)
{
    CRecordingWindowsHost host;
    CEnqueuePeer manager;
    int64_t llID = 0;
    ASSERT_EQ(manager.StartTransaction(llID), CAssetsManager::AR_OK);
    EXPECT_TRUE(manager.Announce());
    // The first call closes the transaction, so the second finds none to announce and answers
    // false.
    EXPECT_FALSE(manager.Announce()) << "a second completion of the same load says nothing";
    // A finished transaction cannot be cancelled afterwards, so its end is not followed by a
    // cancel message.
    EXPECT_EQ(manager.CancelTransaction(llID), CAssetsManager::AR_NO_TRANSACTION);
    const auto broadcasts = host.TakeBroadcasts();
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].second.AsInt64(), llID);
}

// Every form answers a wrong transaction before anything else, even without a driver.
TEST(AssetsManagerTransactionTest, EveryFormRefusesAnotherTransactionFirst)
{
    // Init is left out on purpose of the order: an answer of AR_NOT_INITIALIZED would show that
    // the driver was checked before the transaction.
    CEnqueuePeer manager;
    int64_t llID = 0;
    ASSERT_EQ(manager.StartTransaction(llID), CAssetsManager::AR_OK);
    // One above the open id, so it is positive and plausible but not active.
    const int64_t llWrong = llID + 1;
    CKtvBlob blob = BlobOfSize(4);
    std::vector<CKtvBlob> images{BlobOfSize(4)};
    const CKtvVariant description = EnqueueRecord({{"id", CKtvVariant("x")}});
    const CKtvVariant list = RecordList({EnqueueRecord({{"file", CKtvVariant("f")}, {"id", CKtvVariant("x")}})});
    // The calls share the same buffers by reference. If a refused form took one over, the size
    // checks after the loop would notice. A new queueing form belongs in this list.
    const std::vector<std::function<uint32_t()>> calls = {
        [&] { return manager.EnqueueTexture(llWrong, "p", "", "", true, false, false); },
        [&] { return manager.EnqueueTexture(llWrong, std::vector<String>{"p"}, "", "", true, false, false); },
        [&] { return manager.EnqueueTexture(llWrong, blob, "x", "", true, false, false); },
        [&] { return manager.EnqueueTexture(llWrong, blob, "x", description); },
        [&] { return manager.EnqueueTextureAtlas(llWrong, "p", "q", "", "", true, false, false); },
        [&] { return manager.EnqueueTextureAtlas(llWrong, std::vector<String>{"p"}, "q", description); },
        [&] { return manager.EnqueueTextureAtlas(llWrong, images, blob, description); },
        [&] { return manager.EnqueueTextures(llWrong, list, ""); },
        [&] { return manager.EnqueueTTFont(llWrong, "p", "x", "", true); },
        [&] { return manager.EnqueueTTFonts(llWrong, list, ""); },
        [&] { return manager.EnqueueTTFont(llWrong, blob, "x", "", true); },
        [&] { return manager.EnqueueTTFont(llWrong, blob, description); },
        [&] { return manager.EnqueueSound(llWrong, "p", "x", "", true, 1.0f, false); },
        [&] { return manager.EnqueueSound(llWrong, blob, description); },
        [&] { return manager.EnqueueSounds(llWrong, list, ""); },
        [&] { return manager.EnqueueBitmap(llWrong, "p", "x", "", true); },
        [&] { return manager.EnqueueBitmaps(llWrong, list, ""); },
        [&] { return manager.EnqueueBitmap(llWrong, blob, "x", "", true); },
        [&] { return manager.EnqueueBitmap(llWrong, blob, description); },
        [&] { return manager.EnqueueMemoryFile(llWrong, "p", "x", "", true); },
        [&] { return manager.EnqueueMemoryFile(llWrong, blob, "x", "", true); },
        [&] { return manager.EnqueueMemoryFile(llWrong, blob, description); },
        [&] { return manager.EnqueueMemoryFiles(llWrong, list, ""); },
        [&] { return manager.LoadQueue(llWrong, {}); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i](), CAssetsManager::AR_WRONG_TRANSACTION) << "form " << i;
    EXPECT_EQ(blob.GetSize(), 4u);
    EXPECT_EQ(images.size(), 1u);
}

// A texture already in the store is never queued again here; the answer depends on the group, then
// on the id and the duplicate flag.
TEST_F(AssetsManagerEnqueueTest, AlreadyLoadedRule)
{
    m_manager.RegisterTexture(m_strA, "a", "lobby");
    struct SCase {
        const char* pszID;
        const char* pszGroup;
        bool bDuplicate;
        uint32_t nExpected;
        int32_t nUsesAfter;
    };
    // The rows run in order and share one use count. Another group is refused first, and the
    // global group counts as another one. An empty id is skipped or counted by the flag, taking
    // the uses from 1 to 2. The id "a" with the flag makes 3. A different id, or the right id
    // without the flag, is refused and leaves 3.
    const SCase cases[] = {
        {"", "table", true, CAssetsManager::AR_LOADED_OTHER_GROUP, 1},
        {"", "", true, CAssetsManager::AR_LOADED_OTHER_GROUP, 1},
        {"", "lobby", false, CAssetsManager::AR_LOADED_SKIPPED, 1},
        {"", "lobby", true, CAssetsManager::AR_USE_COUNTED, 2},
        {"a", "lobby", true, CAssetsManager::AR_USE_COUNTED, 3},
        {"b", "lobby", true, CAssetsManager::AR_LOADED_ID_REFUSED, 3},
        {"a", "lobby", false, CAssetsManager::AR_LOADED_ID_REFUSED, 3},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_manager.EnqueueTexture(m_llID, m_strA, c.pszID, c.pszGroup, c.bDuplicate, false, false),
                  c.nExpected)
            << "id '" << c.pszID << "' group '" << c.pszGroup << "' duplicate " << c.bDuplicate;
        EXPECT_EQ(m_manager.TextureUses(m_strA), c.nUsesAfter);
    }
    EXPECT_TRUE(m_manager.Textures().empty());
}

// The answers differ between kinds of asset for like mistakes, and callers see these codes, so
// each is fixed here one by one.
TEST_F(AssetsManagerEnqueueTest, PreconditionsInTheirOrder)
{
    const String strMissing = Missing("none.png");
    const String strAtlas = File("a.xml");
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, std::vector<String>{}, "", "", true, false, false),
              CAssetsManager::AR_NO_FILE_NAME);
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, strMissing, "", "", true, false, false),
              CAssetsManager::AR_FILE_MISSING);
    // The image exists, so the answer comes from the empty atlas name; the next call has an atlas
    // name but no such file.
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, m_strA, "", "", "", true, false, false),
              CAssetsManager::AR_NO_FILE_NAME);
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, m_strA, strMissing, "", "", true, false, false),
              CAssetsManager::AR_FILE_MISSING);
    CKtvBlob empty;
    // For a texture buffer the id takes the place of the file name, so a missing id answers
    // AR_NO_FILE_NAME and an empty buffer AR_FILE_MISSING.
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, BlobOfSize(3), "", "", true, false, false), CAssetsManager::AR_NO_FILE_NAME);
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, empty, "x", "", true, false, false), CAssetsManager::AR_FILE_MISSING);
    // Fonts have no default id, so a path alone is not enough. The empty id is reported as
    // AR_BAD_DESCRIPTION, unlike for a texture buffer.
    EXPECT_EQ(m_manager.EnqueueTTFont(m_llID, m_strA, "", "", true), CAssetsManager::AR_BAD_DESCRIPTION);
    EXPECT_EQ(m_manager.EnqueueTTFont(m_llID, "", "f", "", true), CAssetsManager::AR_NO_FILE_NAME);
    EXPECT_EQ(m_manager.EnqueueTTFont(m_llID, empty, "f", "", true), CAssetsManager::AR_UNUSABLE);
    EXPECT_EQ(m_manager.EnqueueSound(m_llID, m_strA, "", "", true, 1.0f, false), CAssetsManager::AR_NOT_INITIALIZED)
        << "no sounds manager";
    EXPECT_EQ(m_manager.EnqueueBitmap(m_llID, "", "", "", true), CAssetsManager::AR_NO_FILE_NAME);
    EXPECT_EQ(m_manager.EnqueueMemoryFile(m_llID, strMissing, "", "", true), CAssetsManager::AR_FILE_MISSING);
    EXPECT_TRUE(m_manager.Textures().empty() && m_manager.Fonts().empty() && m_manager.Bitmaps().empty());

    // Stands for a load in progress: the path forms below are turned away, while the buffer form
    // still queues.
    m_manager.SetLoading(true);
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, m_strA, "", "", true, false, false), CAssetsManager::AR_BUSY);
    EXPECT_EQ(m_manager.EnqueueBitmap(m_llID, m_strA, "", "", true), CAssetsManager::AR_BUSY);
    CKtvBlob blob = BlobOfSize(2);
    EXPECT_EQ(m_manager.EnqueueBitmap(m_llID, blob, "x", "", true), CAssetsManager::AR_QUEUED)
        << "buffer forms are taken while loading";
    m_manager.SetLoading(false);

    // Transactions work without Init, so this manager gets as far as the driver check, which
    // textures and LoadQueue need and bitmaps do not.
    CEnqueuePeer uninitialised;
    int64_t llID = 0;
    ASSERT_EQ(uninitialised.StartTransaction(llID), CAssetsManager::AR_OK);
    EXPECT_EQ(uninitialised.EnqueueTexture(llID, m_strA, "", "", true, false, false),
              CAssetsManager::AR_NOT_INITIALIZED);
    // The list is empty, which an initialised manager answers with AR_BAD_DESCRIPTION, so the
    // driver is checked before the list.
    EXPECT_EQ(uninitialised.EnqueueTextures(llID, RecordList({}), ""), CAssetsManager::AR_NOT_INITIALIZED);
    EXPECT_EQ(uninitialised.LoadQueue(llID, {}), CAssetsManager::AR_NOT_INITIALIZED);
    EXPECT_EQ(uninitialised.EnqueueBitmap(llID, m_strA, "", "", true), CAssetsManager::AR_QUEUED)
        << "bitmaps need no driver";
}

// The last three arguments are the duplicate, smoothing and mipmap flags. The two queued textures
// use opposite values, so a mix-up between smoothing and mipmaps would show in the records.
TEST_F(AssetsManagerEnqueueTest, QueuedOnceAndRecordsFilled)
{
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, m_strA, "", "ui", false, true, false), CAssetsManager::AR_QUEUED);
    // The file decides what is already queued: another id, another group and a set duplicate flag
    // do not make it a new entry.
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, m_strA, "other", "", true, false, false),
              CAssetsManager::AR_ALREADY_QUEUED);
    // Only b.png was created by the fixture; b1.png and b2.png do not exist.
    const std::vector<String> levels{m_strB, Missing("b1.png"), Missing("b2.png")};
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, levels, "", "", true, false, true), CAssetsManager::AR_QUEUED)
        << "only the first level must exist now";
    ASSERT_EQ(m_manager.Textures().size(), 2u);
    const auto& first = m_manager.Textures()[0];
    EXPECT_EQ(first.m_strFile, m_strA);
    EXPECT_EQ(first.m_strID, "a") << "the file name without extension";
    EXPECT_EQ(first.m_strGroup, "ui");
    EXPECT_TRUE(first.m_bSmoothing);
    // A texture from a single file gets no mipmap set; the one given as a list of level files
    // below does.
    EXPECT_EQ(first.m_ptrMipmapSet, nullptr);
    const auto& second = m_manager.Textures()[1];
    EXPECT_EQ(second.m_vecFiles, levels);
    EXPECT_NE(second.m_ptrMipmapSet, nullptr);
    EXPECT_TRUE(second.m_bMipmaps);
}

// Textures and atlases share one space of keys: a file registered as one kind cannot be queued as
// the other, in either direction.
TEST_F(AssetsManagerEnqueueTest, TexturesAndAtlasesRefuseEachOthersKeys)
{
    const String strAtlas = File("a.xml");
    m_manager.RegisterTexture(m_strA, "a", "");
    m_manager.RegisterAtlas(m_strB);
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, m_strA, strAtlas, "", "", true, false, false),
              CAssetsManager::AR_OTHER_KIND);
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, m_strB, "", "", true, false, false), CAssetsManager::AR_OTHER_KIND);
    // A buffer has no file, so its id "buf" is the key that collides with the atlas.
    m_manager.RegisterAtlas("buf");
    EXPECT_EQ(m_manager.EnqueueTexture(m_llID, BlobOfSize(3), "buf", "", true, false, false),
              CAssetsManager::AR_OTHER_KIND);
}

// A queued buffer is emptied because its bytes moved into the queue record. A refused one keeps
// its bytes, so the caller can use them again.
TEST_F(AssetsManagerEnqueueTest, BuffersTakenOverOnlyWhenQueued)
{
    CKtvBlob font = BlobOfSize(5), bitmap = BlobOfSize(5), memory = BlobOfSize(5);
    EXPECT_EQ(m_manager.EnqueueTTFont(m_llID, font, "f", "", true), CAssetsManager::AR_QUEUED);
    EXPECT_TRUE(font.IsEmpty());
    // Same id as the font just queued. Buffers are told apart by id, so this one is refused and
    // still holds its 5 bytes.
    CKtvBlob again = BlobOfSize(5);
    EXPECT_EQ(m_manager.EnqueueTTFont(m_llID, again, "f", "", true), CAssetsManager::AR_ALREADY_QUEUED);
    EXPECT_EQ(again.GetSize(), 5u);
    EXPECT_EQ(m_manager.EnqueueBitmap(m_llID, bitmap, EnqueueRecord({{"id", CKtvVariant("b")}})), CAssetsManager::AR_QUEUED);
    EXPECT_TRUE(bitmap.IsEmpty());
    // The record has a group but no id, so the memory file is refused and the buffer stays with
    // the caller.
    EXPECT_EQ(m_manager.EnqueueMemoryFile(m_llID, memory, EnqueueRecord({{"group", CKtvVariant("g")}})),
              CAssetsManager::AR_UNUSABLE);
    EXPECT_EQ(memory.GetSize(), 5u);
    ASSERT_EQ(m_manager.Fonts().size(), 1u);
    EXPECT_EQ(m_manager.Fonts()[0].m_blobData.GetSize(), 5u);
    // A record made from a buffer has no file name; its bytes are its only source.
    EXPECT_TRUE(m_manager.Fonts()[0].m_strFile.empty());

    std::vector<CKtvBlob> images{BlobOfSize(4), BlobOfSize(2)};
    // Constant, so unlike the image list it cannot be emptied; its 3 bytes are found again in the
    // queue record.
    const CKtvBlob atlas = BlobOfSize(3);
    // An empty id answers AR_FILE_MISSING here, while a description that is no map, as in the next
    // call, answers AR_BAD_DESCRIPTION. Neither touches the images.
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, images, atlas, EnqueueRecord({{"id", CKtvVariant("")}})),
              CAssetsManager::AR_FILE_MISSING);
    EXPECT_EQ(images.size(), 2u);
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, images, atlas, CKtvVariant(3)),
              CAssetsManager::AR_BAD_DESCRIPTION);
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, images, atlas, EnqueueRecord({{"id", CKtvVariant("at")}})),
              CAssetsManager::AR_QUEUED);
    // The whole list was taken over, not only the blobs in it: both images now sit in one queue
    // record together with the atlas.
    EXPECT_TRUE(images.empty());
    ASSERT_EQ(m_manager.Textures().size(), 1u);
    EXPECT_EQ(m_manager.Textures()[0].m_vecImageBlobs.size(), 2u);
    EXPECT_EQ(m_manager.Textures()[0].m_blobAtlas.GetSize(), 3u);
    std::vector<CKtvBlob> again2{BlobOfSize(4)};
    EXPECT_EQ(m_manager.EnqueueTextureAtlas(m_llID, again2, atlas, EnqueueRecord({{"id", CKtvVariant("at")}})),
              CAssetsManager::AR_ALREADY_QUEUED);
}

TEST_F(AssetsManagerEnqueueTest, SoundFormatFromTheFileName)
{
    struct SCase {
        const char* pszID;
        const char* pszFile;
        int32_t nFormat;
    };
    // The match minds the case: "a.wav" gives 0 but "a.WAV" falls to the default 1, as do an mp3,
    // a name without extension and no name. "d.wavx" still gives 0, so the extension need only
    // begin with "wav".
    const SCase cases[] = {{"s1", "a.WAV", 1}, {"s2", "a.wav", 0}, {"s3", "b.ogg", 2}, {"s4", "c.mp3", 1},
                           {"s5", nullptr, 1}, {"s6", "noext", 1}, {"s7", "d.wavx", 0}};
    // Each row has its own id, so each sound gets a new record and back() is the one just queued.
    for (const SCase& c : cases) {
        CKtvVariant description = EnqueueRecord({{"id", CKtvVariant(c.pszID)}});
        if (c.pszFile)
            description.AddToMap("file", c.pszFile);
        // The buffer form queues without a sounds manager, whereas the path form answers
        // AR_NOT_INITIALIZED without one.
        EXPECT_EQ(m_manager.EnqueueSound(m_llID, BlobOfSize(4), description), CAssetsManager::AR_QUEUED) << c.pszID;
        EXPECT_EQ(m_manager.Sounds().back().m_nSoundFormatType, c.nFormat) << (c.pszFile ? c.pszFile : "no file");
    }
    // With no file name the default would be 1, so the 2 found in the record must come from the
    // field.
    EXPECT_EQ(m_manager.EnqueueSound(m_llID, BlobOfSize(4), EnqueueRecord({{"id", CKtvVariant("x")},
                                                                {"soundFormatType", CKtvVariant(2)}})),
              CAssetsManager::AR_QUEUED);
    EXPECT_EQ(m_manager.Sounds().back().m_nSoundFormatType, 2);
    // An empty buffer and, in the next call, a description without an id both make the sound
    // unusable.
    EXPECT_EQ(m_manager.EnqueueSound(m_llID, CKtvBlob(), EnqueueRecord({{"id", CKtvVariant("y")}})),
              CAssetsManager::AR_UNUSABLE);
    EXPECT_EQ(m_manager.EnqueueSound(m_llID, BlobOfSize(1), EnqueueRecord({{"file", CKtvVariant("y")}})),
              CAssetsManager::AR_UNUSABLE);
}

TEST_F(AssetsManagerEnqueueTest, ListForms)
{
    const String strFont = File("font.ttf");
    // The middle record has no id, which a font needs; its neighbours are complete.
    const CKtvVariant fonts = RecordList({EnqueueRecord({{"file", CKtvVariant(strFont)}, {"id", CKtvVariant("f1")}}),
                                    EnqueueRecord({{"file", CKtvVariant(strFont)}}),
                                    EnqueueRecord({{"file", CKtvVariant(m_strA)}, {"id", CKtvVariant("f2")}})});
    // The font list joins the outcome bits of its records, so a caller can see that some were
    // queued and some not. The texture list below does not tell.
    EXPECT_EQ(m_manager.EnqueueTTFonts(m_llID, fonts, "g"), CAssetsManager::AR_QUEUED | CAssetsManager::AR_UNUSABLE);
    ASSERT_EQ(m_manager.Fonts().size(), 2u);
    EXPECT_EQ(m_manager.Fonts()[0].m_strGroup, "g") << "the default group";

    // An empty list, and a map in place of a list, are refused as a whole. This is the only sort
    // of mistake in the description for which the texture list form answers something other than
    // queued here.
    EXPECT_EQ(m_manager.EnqueueTextures(m_llID, RecordList({}), ""), CAssetsManager::AR_BAD_DESCRIPTION);
    EXPECT_EQ(m_manager.EnqueueTextures(m_llID, EnqueueRecord({}), ""), CAssetsManager::AR_BAD_DESCRIPTION);
    // Three records that each fail in their own way: no map, no file name, and a file that does
    // not exist.
    const CKtvVariant refused = RecordList({CKtvVariant(3), EnqueueRecord({{"id", CKtvVariant("x")}}),
                                      EnqueueRecord({{"file", CKtvVariant(Missing("m.png"))}})});
    EXPECT_EQ(m_manager.EnqueueTextures(m_llID, refused, ""), CAssetsManager::AR_QUEUED)
        << "the list form answers queued whatever its records gave";
    EXPECT_TRUE(m_manager.Textures().empty());

    // Both records ask for mipmaps, one with the integer 1 and one with true; only the boolean
    // counts. The second also names a group, which wins over the default.
    const CKtvVariant textures =
        RecordList({EnqueueRecord({{"file", CKtvVariant(m_strA)}, {"mipmaps", CKtvVariant(1)}}),
              EnqueueRecord({{"file", CKtvVariant(m_strB)}, {"mipmaps", CKtvVariant(true)}, {"group", CKtvVariant("own")}})});
    EXPECT_EQ(m_manager.EnqueueTextures(m_llID, textures, "dflt"), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.Textures().size(), 2u);
    EXPECT_FALSE(m_manager.Textures()[0].m_bMipmaps) << "an integer is not a flag";
    EXPECT_EQ(m_manager.Textures()[0].m_strGroup, "dflt");
    EXPECT_TRUE(m_manager.Textures()[1].m_bMipmaps);
    EXPECT_EQ(m_manager.Textures()[1].m_strGroup, "own");

    const String strAtlas = File("c.xml");
    const String strC = File("c.png");
    // An empty variant becomes a list with the first value added. Under "mipmaps" a list names
    // further level files, where a boolean is a flag.
    CKtvVariant mipmaps;
    mipmaps.AddToVector(Missing("c1.png").c_str());
    const CKtvVariant atlases = RecordList({EnqueueRecord(
        {{"file", CKtvVariant(strC)}, {"atlas", CKtvVariant(strAtlas)}, {"mipmaps", mipmaps}})});
    EXPECT_EQ(m_manager.EnqueueTextures(m_llID, atlases, ""), CAssetsManager::AR_QUEUED);
    // The two textures from the list above are still queued, so the atlas is the third record, at
    // index 2.
    ASSERT_EQ(m_manager.Textures().size(), 3u);
    EXPECT_EQ(m_manager.Textures()[2].m_strAtlasFile, strAtlas);
    // The main image c.png and the one level c1.png. The level file does not exist, and the record
    // is queued all the same.
    EXPECT_EQ(m_manager.Textures()[2].m_vecFiles.size(), 2u);
}

// The second call succeeds too, but the group must still list the key once; a second entry would
// make the group's size wrong.
TEST_F(AssetsManagerEnqueueTest, AddTextureAtlasListsAKeyOnceInItsGroup)
{
    EXPECT_TRUE(m_manager.AddTextureAtlas("atl", nullptr, "lobby"));
    EXPECT_TRUE(m_manager.AddTextureAtlas("atl", nullptr, "lobby"));
    EXPECT_EQ(m_manager.GroupListLength("lobby"), 1u);
}

// With an empty queue there is no work to wait for, so progress, event and broadcast have happened
// by the time LoadQueue returns. Listeners must be added before the call.
TEST_F(AssetsManagerEnqueueTest, LoadingNothingCompletesBeforeReturning)
{
    std::vector<std::string> order;
    auto spListener = CEventListener::Create(CEvent::EVENT_COMPLETE, [&](IEvent* pEvent) {
        EXPECT_EQ(*static_cast<int64_t*>(pEvent->GetUserData()), m_llID);
        order.push_back("complete");
    });
    m_manager.AddEventListener(spListener);
    // Drops what was recorded so far, so that the count below covers this load alone.
    m_host.TakeBroadcasts();
    // AR_UNUSABLE says that nothing was queued; the transaction is completed even so.
    EXPECT_EQ(m_manager.LoadQueue(m_llID, [&](float f) { order.push_back("progress " + std::to_string(f)); }),
              CAssetsManager::AR_UNUSABLE);
    // Progress reaches 1 before the event is sent. std::to_string prints a float with six
    // decimals, hence "1.000000".
    EXPECT_EQ(order, (std::vector<std::string>{"progress 1.000000", "complete"}));
    const auto broadcasts = m_host.TakeBroadcasts();
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].first, libzarn::ZRM_ASSETS_LOAD_COMPLETED);
    EXPECT_EQ(broadcasts[0].second.AsInt64(), m_llID);
    // Zero means that no transaction is open, so the next one can start without a cancel.
    EXPECT_EQ(m_manager.Transaction(), 0);
    int64_t llNext = 0;
    EXPECT_EQ(m_manager.StartTransaction(llNext), CAssetsManager::AR_OK);
}

} // namespace
