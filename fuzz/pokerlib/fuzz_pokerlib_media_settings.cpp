// Fuzzes the poker sounds manager with synchronised settings of any shape: the input's JSON is the stored user and
// local settings of a full read and then a change of each kind. No kind may abort, every switch read stays a
// bool (the write-backs store bools only), and the master volume handed to the framework stays within 0 to 1.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/sounds/ISoundsManager.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace {

// Runs one sounds manager from InitializeService to DestroyService per input, with the database
// tables and the framework's sounds manager replaced by in-memory doubles. The parsed JSON reaches
// the manager by two routes: copied into both tables, and as the payload of the two update
// messages. The doubles carry the checks, CSettings on values written back and CSoundsSink on the
// volume. The database is registered with the factory before the manager is built, and is taken
// away only after the service is destroyed.
const CFuzzCheck Check("media settings");

class CSoundsSink : public libzarn::ISoundsManager {
public:
    bool IsInitialized() override { return true; }
    long long Playsound(const TKtvString<char>&, bool, long long, void*, float, libzarn::IStage*) override { return 1; }
    void SetMasterVolume(float fVolume) override
    {
        Check(!std::isnan(fVolume) && fVolume >= 0.0f && fVolume <= 1.0f, "master volume within 0 to 1");
    }
};

template <typename TTable>
class CSettings : public TTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        auto it = m_values.find(strKey);
        if (it == m_values.end())
            return false;
        valueOut = it->second;
        return true;
    }
    // Hands out a pointer into m_values. Map nodes stay in place when other keys are inserted, so
    // the pointer survives later writes, but a SetValue on the same key changes the value under
    // it.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        auto it = m_values.find(strKey);
        pValue = it == m_values.end() ? nullptr : &it->second;
        return pValue != nullptr;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        // Only writes made through the table interface come here. The entry point fills m_values
        // directly, so values of other types can be stored for the manager to read.
        Check(value.GetType() == CKtvVariant::Type::BOOL, "written switches are bools");
        m_values[strKey] = value;
    }
    bool UpdateSettings(const CKtvVariant&, bool) override { return true; }
    std::map<TKtvString<char>, CKtvVariant> m_values;
};

class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        const std::string strIID = pszIID;
        // The cast to the interface comes before the conversion to void*, because the caller can
        // only turn the pointer back into that interface type, whose address may differ from that
        // of the whole object.
        if (strIID == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_user);
        else if (strIID == ktvpokerlib::IKtvCommonDBUserLocalSettingsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable*>(&m_local);
        else
            return false;
        return true;
    }
    CSettings<ktvpokerlib::IKtvCommonDBUserSettingsTable> m_user;
    CSettings<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable> m_local;
};

// Has static storage because it is registered only once and the pointer must hold for all later
// runs.
CSoundsSink g_sounds;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool s_bBoss = [] {
        libzarn::CBoss::GetInstance()->SetSoundsManager(&g_sounds);
        return true;
    }();
    (void)s_bBoss;
    const CKtvVariant settings = CFuzzJson::Parse(pData, nSize);
    auto spDatabase = std::make_shared<CDatabase>();
    // Input that is not a map leaves both tables empty, but still goes out as the message payload
    // below.
    if (settings.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [strKey, spValue] : settings.AsMap()) {
            if (spValue) {
                spDatabase->m_user.m_values[strKey] = *spValue;
                spDatabase->m_local.m_values[strKey] = *spValue;
            }
        }
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokerlib::CKtvPokerSoundsManager manager;
    static const std::string s_strConfig =
        R"({"pokerSoundsService": {"registeredFeatures": {"gamelab": {},)"
        R"( "lights": {"availabilitySettingsKey": "soundsMuted", "availabilityChangeNotificationMsg": 5}}}})";
    static const CKtvVariant s_config =
        CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(s_strConfig.data()), s_strConfig.size());
    manager.InitializeService(s_config);
    manager.OnMessage(nullptr, ktvpokerlib::CKtvPokerSoundsManager::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
    manager.OnMessage(nullptr, ktvpokerlib::CKtvPokerSoundsManager::ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED, settings);
    manager.ReadSoundsSettings(&settings);
    manager.ReadLocalSoundsSettings(nullptr);
    manager.PlayClickSound();
    manager.PlayRegisteredFeatureSound("gamelab", "x", nullptr, false, -1, 1.0f, true);
    manager.DestroyService();
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
