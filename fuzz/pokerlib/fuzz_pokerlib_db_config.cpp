// Configuration documents into the database's configuration tables. The first byte selects (modulo 6):
// 0 - a client configuration text for the app configuration's Update; 1 - a links file body; 2 - exclusion rules
// and a described game, split at the first zero byte, through every check; 3 - a package manifest, then the check
// of a small fixed tree; 4 - a settings file read at start (user or local table by the next byte's low bit), a
// change and a save; 5 - a settings service answer. A document that is refused leaves its table as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/CKtvDBSettingsStore.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerContentValidationHelperTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"

namespace {

using namespace ktvpokerlib;

// The selector byte hands the remaining bytes to one of six routines, each of which feeds a table
// and then tests a property that must hold for any text. The app configuration, manifest and
// server answer routines use tables that live for the whole process, so they plant known values or
// copy the state before applying the input. The exclusion and settings file routines build new
// tables each time, and the latter works through a real file in the temporary folder.
const CFuzzCheck Check("configuration");

// Shared by the configuration and links routines and never deleted, so values accepted from one
// input are still there for the next. Defaults are configured before the first update.
CKtvCommonDBAppConfigTable& Config()
{
    static CKtvCommonDBAppConfigTable* s_pTable = [] {
        auto* pTable = new CKtvCommonDBAppConfigTable();
        CKtvVariant defaults;
        defaults.AddToMap("probe", "default");
        pTable->Configure(defaults);
        pTable->Update(R"({"probe":"first","help":"cfg"})");
        return pTable;
    }();
    return *s_pTable;
}

void UpdateConfiguration(const TKtvString<char>& strText)
{
    CKtvCommonDBAppConfigTable& table = Config();
    // The probe is set again before every input, so a refused text must leave it.
    table.AddCustomParameter("probe", CKtvVariant(TKtvString<char>("kept")));
    // Only a refusal is checked. An accepted text may carry its own "probe", so nothing can be
    // claimed about the value then.
    const bool bStored = table.Update(strText);
    CKtvVariant probe;
    if (!bStored)
        Check(table.GetValue("probe", probe) && probe.ToString() == "kept", "a refused text changes nothing");
    table.IsSngEnabled();
    table.IsSngTypeEnabled("2seat");
    table.IsVortanEnabled();
    CKtvVariant* pRaw = nullptr;
    table.GetValueRaw("linksconfig", pRaw);
    table.GetLink("help", probe);
}

void ApplyLinks(const TKtvString<char>& strBody)
{
    CKtvCommonDBAppConfigTable& table = Config();
    // Plants a known link first, since earlier inputs may have replaced the links.
    table.ApplyLinks(R"({"probe":"links"})");
    table.ApplyLinks(strBody);
    CKtvVariant value;
    CKtvVariant parsed;
    dbread::ParseJsonText(strBody, parsed);
    // The body is parsed separately to decide what to expect. An empty map counts as refused, so
    // "{}" must leave "probe" at "links"; a non-empty map may replace it and is not checked.
    if (!dbread::IsMap(&parsed) || parsed.AsMap().empty())
        Check(table.GetLink("probe", value) && value.ToString() == "links", "a refused body keeps the links");
}

void CheckExclusions(const std::string& strInput)
{
    // Without a zero byte the whole input is the rules and the game text is empty.
    const size_t nSplit = strInput.find('\0');
    const std::string strRules = strInput.substr(0, nSplit);
    const std::string strGame = nSplit == std::string::npos ? std::string() : strInput.substr(nSplit + 1);
    CKtvVariant rules;
    CKtvVariant game;
    dbread::ParseJsonText(strRules, rules);
    dbread::ParseJsonText(strGame, game);
    CKtvPokerGamesExclusionByJurisdictionHelperTable table;
    // Without rules every answer is true.
    table.SetCurrentJurisdiction("DE");
    Check(table.IsGameActiveByFilterValue(game) && table.IsGameActive(POKER_TABLE_TYPE_SNG, 5) &&
              table.IsGameTypeActiveByJurisdiction("DE", POKER_TABLE_TYPE_CASH),
          "no rules, no exclusion");
    table.UpdateExclusionsData(&rules);
    table.SetCurrentJurisdiction("DE");
    for (int nType = -1; nType < 5; ++nType) {
        const auto eType = static_cast<ePokerTableTypes>(nType);
        table.IsGameTypeActive(eType);
        table.IsGameActive(eType, 0);
        table.IsGameActive(eType, dbread::UInt64(dbread::Find(game, "id")));
        table.IsGameTypeActiveByJurisdiction("ALL", eType);
        table.IsGameActiveByJurisdiction("FR", eType, 5);
    }
    table.IsGameActiveByFilterValue(game);
    table.IsGameActiveByFilterValueByJurisdiction("FR", game);
    table.Reset();
    table.IsGameActiveByFilterValue(game);
    // Checked only for a game without "tableType"; one that has it may get either answer.
    if (!dbread::Find(game, "tableType"))
        Check(table.IsGameActiveByFilterValue(game), "a game without a type is active");
}

// A small tree of real files the seeds name: <temp>/ktv-fuzz-cval/{a,b}.txt.
const std::string& Tree()
{
    // The files are written once per process, and each temporary stream closes at the end of its
    // statement, so the contents are on disk before any validation. The trailing slash matters to
    // the prefix test in ValidateContent: without it a sibling such as "ktv-fuzz-cval2" would
    // match too.
    static const std::string s_strRoot = [] {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "ktv-fuzz-cval";
        std::error_code error;
        std::filesystem::create_directories(root, error);
        std::ofstream(root / "a.txt", std::ios::binary) << "alpha";
        std::ofstream(root / "b.txt", std::ios::binary) << "bravo";
        return root.string() + "/";
    }();
    return s_strRoot;
}

void ValidateContent(const TKtvString<char>& strManifest)
{
    static CKtvPokerContentValidationHelperTable* s_pTable = new CKtvPokerContentValidationHelperTable();
    CKtvPokerContentValidationHelperTable& table = *s_pTable;
    // A copy, not a reference, because the table outlives the input and Initialize may change it.
    // An accepted manifest becomes the previous one for the next input.
    const auto mapBefore = table.GetManifest();
    if (!table.Initialize(strManifest)) {
        const auto mapAfter = table.GetManifest();
        Check(mapAfter.size() == mapBefore.size(), "a refused manifest keeps the previous one");
        return;
    }
    // Only files of the fixed tree are read: a manifest may name any path, special files included.
    for (const auto& [strPath, data] : table.GetManifest()) {
        // One path outside the tree ends the routine before anything is validated. The ".." test
        // is needed as well, because a path can begin with the root and still climb out of it.
        if (strPath.compare(0, Tree().size(), Tree()) != 0 || strPath.find("..") != std::string::npos)
            return;
    }
    table.MakeContentValidation("", false);
    table.MakeContentValidation(Tree() + "b.txt", true);
}

void ReadSettingsFile(const std::string& strInput)
{
    if (strInput.empty())
        return;
    // The process id keeps fuzzers running in parallel out of each other's settings file.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ktv-fuzz-settings-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path file = dir / "settings.dat";
    const std::filesystem::path aside = dir / "settings.dat.corrupt";
    // A copy left by an earlier input could otherwise satisfy the kept-aside check below.
    std::filesystem::remove(aside, error);
    const std::string strBytes = strInput.substr(1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << strBytes;
    CKtvVariant parsed;
    // Reads the file before a table touches it, since Save rewrites it later. The result decides
    // whether the bytes count as unreadable and is also the update passed to the table.
    parsed.Deserialize(file.string());
    const bool bMap = dbread::IsMap(&parsed);
    CKtvVariant defaults;
    defaults.AddToMap("defaultkey", 1);
    // Takes the interface so that both kinds of table go through the same checks. An empty file is
    // not a map either, but no copy of it is demanded.
    auto fnCheck = [&](IKtvCommonDBUserSettingsTable& table) {
        CKtvVariant value;
        Check(table.GetValue("defaultkey", value), "the defaults fill what the file lacks");
        if (!bMap && !strBytes.empty()) {
            // Never overwritten: the bytes are kept aside.
            std::ifstream in(aside, std::ios::binary);
            const std::string strKept((std::istreambuf_iterator<char>(in)), {});
            Check(strKept == strBytes, "an unreadable file is kept aside");
        }
        table.SetValue("fuzzedkey", CKtvVariant(2));
        table.UpdateSettings(parsed, false);
    };
    CKtvDBSettingsStore::SetLogSink([](const TKtvString<char>&) {});
    // The low bit of the byte after the selector picks the table: 1 takes the local settings, 0
    // the user settings. Each table is saved and destroyed within its block before the file is
    // read back.
    if (strInput[0] & 1) {
        CKtvCommonDBUserLocalSettingsTable table;
        table.Initialize(defaults, file.string());
        fnCheck(table);
        table.Save();
    } else {
        CKtvCommonDBUserSettingsTable table;
        table.Initialize(defaults, file.string());
        fnCheck(table);
        table.Save();
    }
    CKtvVariant saved;
    saved.Deserialize(file.string());
    // Must hold even when the original bytes were no map, and the update made after "fuzzedkey"
    // was set must not have dropped that key.
    Check(dbread::IsMap(&saved) && saved.GetFromMap("fuzzedkey"), "the save wrote a map");
}

void ApplySettingsAnswer(const TKtvString<char>& strAnswer)
{
    static CKtvCommonDBUserSettingsTable* s_pTable = new CKtvCommonDBUserSettingsTable();
    CKtvCommonDBUserSettingsTable& table = *s_pTable;
    // All three probes are set again for every input because the table keeps what earlier answers
    // changed.
    table.SetValue("localonly", CKtvVariant(TKtvString<char>("kept")));
    table.SetValue("fps", CKtvVariant(60));
    table.SetValue("fuzzprobe", CKtvVariant(1));
    table.ApplyServerAnswer(strAnswer);
    CKtvVariant value;
    // Only presence is checked, since an answer may itself send "localonly" with another value.
    // "fps" has three characters, so its value must stay 60 whatever the answer holds.
    Check(table.GetValue("localonly", value), "keys the answer does not send stay");
    Check(table.GetValue("fps", value) && value.AsInt() == 60, "no key shorter than five characters from an answer");
    table.GetValue("language", value);
    CKtvVariant parsed;
    dbread::ParseJsonText(strAnswer, parsed);
    // A missing status or an answer that does not parse to a map counts as not ok too, so
    // "fuzzprobe" must still be 1.
    if (dbread::String(dbread::Find(parsed, "status")) != "ok")
        Check(table.GetValue("fuzzprobe", value) && value == CKtvVariant(1), "only an ok answer changes settings");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    // The length is explicit, so zero bytes survive in the string; the exclusion routine splits on
    // one.
    const std::string strInput(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    // The modulo gives every byte value a routine: 10 reads a settings file just as 4 does.
    switch (pData[0] % 6) {
    case 0:
        UpdateConfiguration(strInput);
        break;
    case 1:
        ApplyLinks(strInput);
        break;
    case 2:
        CheckExclusions(strInput);
        break;
    case 3:
        ValidateContent(strInput);
        break;
    case 4:
        ReadSettingsFile(strInput);
        break;
    default:
        ApplySettingsAnswer(strInput);
        break;
    }
    return 0;
}
