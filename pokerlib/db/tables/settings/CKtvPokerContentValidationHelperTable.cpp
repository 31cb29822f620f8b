/*
 * Turns the JSON manifest into a map from full file path to expected MD5 digest, then compares the
 * files on disk with it. Initialize parses the text and passes each top-level map to
 * ProceedWithRecord, which drops records meant for another device or system, descends through
 * groups while extending the path prefix, and stores the files it reaches. MakeContentValidation
 * walks the resulting map in path order and reports its first failure through the external logger.
 * The map is shared under one recursive mutex, while the logger pointer is atomic and needs no
 * lock. Until a manifest is built the map is empty and a check passes.
 */
#include "pokerlib/db/tables/settings/CKtvPokerContentValidationHelperTable.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/files/CKtvFile.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The root for groups that have neither an enclosing prefix nor a "src" of their own.
constexpr const char* ASSETS_PREFIX = "app:/assets/";

// Pieces between the "|" separators, trimmed of blanks and lower-cased; an empty piece between separators counts,
// a trailing one does not.
std::vector<std::string> SplitNames(std::string_view names)
{
    std::vector<std::string> vecPieces;
    size_t nStart = 0;
    while (nStart < names.size()) {
        // When no separator is left, find gives npos and min clamps it to the end, so nStart then
        // passes the size and the loop stops. "Win | ios" yields "win" and "ios"; "a||b" yields
        // three pieces, the middle one empty.
        const size_t nEnd = std::min(names.find('|', nStart), names.size());
        std::string_view piece = names.substr(nStart, nEnd - nStart);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        std::string strPiece(piece);
        // The lambda takes an unsigned char because std::tolower is undefined for negative values,
        // which a plain char holding a non-ASCII byte may have.
        std::transform(strPiece.begin(), strPiece.end(), strPiece.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        vecPieces.push_back(std::move(strPiece));
        nStart = nEnd + 1;
    }
    return vecPieces;
}

// Expects a name already lower-cased by SplitNames. "device" covers both types that "phone" and
// "tablet" name singly, and an unknown or empty name fits nothing.
bool DeviceNameFits(const std::string& strName, int nDeviceType)
{
    if (strName == "desktop")
        return nDeviceType == 1;
    if (strName == "device")
        return nDeviceType == 2 || nDeviceType == 3;
    if (strName == "phone")
        return nDeviceType == 2;
    if (strName == "tablet")
        return nDeviceType == 3;
    return false;
}

// The numbers must agree with what CDevice::GetOSType returns. An unknown name fits no system, so
// a list made up of unknown names excludes the record everywhere.
bool SystemNameFits(const std::string& strName, int nOSType)
{
    static const std::pair<const char*, int> s_names[] = {{"win", 0}, {"lnx", 1}, {"osx", 2},
                                                          {"andr", 3}, {"ios", 4}, {"wp", 7}};
    for (const auto& [pszName, nType] : s_names) {
        if (strName == pszName)
            return nOSType == nType;
    }
    return false;
}

TKtvString<char> Text(const CKtvVariant& record, const char* pszKey)
{
    return dbread::String(dbread::Find(record, pszKey));
}

} // namespace

CKtvPokerContentValidationHelperTable::CKtvPokerContentValidationHelperTable()
{
    // Without a device instance both types stay 0, and no device name matches type 0, so records
    // carrying a "deviceType" are then left out.
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance()) {
        m_nDeviceType = pDevice->GetDeviceType();
        m_nOSType = pDevice->GetOSType();
    }
}

bool CKtvPokerContentValidationHelperTable::Initialize(const TKtvString<char>& strManifest)
{
    CKtvVariant document;
    dbread::ParseJsonText(strManifest, document);
    // Refused before the lock is taken and the map cleared, so a bad text leaves the previous
    // manifest in force.
    if (!dbread::IsMap(&document) || document.AsMap().empty())
        return false;
    // Held from the clearing to the last record, so a concurrent check waits for the complete map.
    // ProceedWithRecord locks again on this thread, which is why the mutex has to be recursive.
    Lock lock(m_mutex);
    m_mapManifest.clear();
    for (const auto& [strKey, spRecord] : document.AsMap()) {
        if (dbread::IsMap(spRecord.get()))
            ProceedWithRecord(*spRecord, {});
    }
    return true;
}

// One fitting name is enough. Unlike FitsSystem, an empty list fits no device, so a record with a
// blank "deviceType" is dropped.
bool CKtvPokerContentValidationHelperTable::FitsDevice(const TKtvString<char>& strNames) const
{
    for (const std::string& strName : SplitNames(strNames)) {
        if (DeviceNameFits(strName, m_nDeviceType))
            return true;
    }
    return false;
}

bool CKtvPokerContentValidationHelperTable::FitsSystem(const TKtvString<char>& strNames) const
{
    const std::vector<std::string> vecNames = SplitNames(strNames);
    // No names: no restriction.
    if (vecNames.empty())
        return true;
    for (const std::string& strName : vecNames) {
        if (SystemNameFits(strName, m_nOSType))
            return true;
    }
    return false;
}

// Handles a record as a file when it has a "file" key and otherwise as a group of "files". A group
// that fails the device or system test is dropped with everything below it, because the tests come
// before the descent. The result is true on each path, so it does not tell whether anything was
// added.
bool CKtvPokerContentValidationHelperTable::ProceedWithRecord(const CKtvVariant& record,
                                                              const TKtvString<char>& strPrefix)
{
    if (!dbread::IsMap(&record))
        return true;
    if (dbread::Find(record, "deviceType") && !FitsDevice(Text(record, "deviceType")))
        return true;
    if (dbread::Find(record, "os") && !FitsSystem(Text(record, "os")))
        return true;
    if (dbread::Find(record, "file")) {
        // A file without a "csum" gets no entry and is therefore not checked. A path met twice
        // keeps the later record, since the assignment replaces the earlier one.
        if (const CKtvVariant* pDigest = dbread::Find(record, "csum")) {
            SFileData data;
            data.m_strDigest = dbread::String(pDigest);
            data.m_bMandatory = dbread::Bool(dbread::Find(record, "mandatory"), true);
            Lock lock(m_mutex);
            m_mapManifest[strPrefix + Text(record, "file")] = std::move(data);
        }
        return true;
    }
    const CKtvVariant* pFiles = dbread::Find(record, "files");
    if (!pFiles)
        return true;
    // The folder for the group's files. At the top level, folder "img" gives "app:/assets/img/",
    // while src "data" gives "data/" with no assets root. Below "app:/assets/img/", src "cards"
    // gives "app:/assets/img/cards/". With both keys present "src" wins, and with neither the base
    // is passed on unchanged.
    const TKtvString<char> strBase = strPrefix.empty() ? TKtvString<char>(ASSETS_PREFIX) : strPrefix;
    TKtvString<char> strGroup = strBase;
    if (dbread::Find(record, "src"))
        strGroup = strPrefix + Text(record, "src") + "/";
    else if (const TKtvString<char> strFolder = Text(record, "folder"); !strFolder.empty())
        strGroup = strBase + strFolder + "/";
    for (size_t i = 0; i < dbread::VectorSize(pFiles); ++i) {
        const CKtvVariant* pRecord = dbread::At(*pFiles, i);
        if (dbread::IsMap(pRecord))
            ProceedWithRecord(*pRecord, strGroup);
    }
    return true;
}

bool CKtvPokerContentValidationHelperTable::MakeContentValidation(const TKtvString<char>& strPath, bool bStrict)
{
    Lock lock(m_mutex);
    // A given path is a starting point, not a single file: the loop goes on through the entries
    // that sort after it. A path the map lacks gives end(), so nothing is read and the strict test
    // below decides.
    auto it = strPath.empty() ? m_mapManifest.begin() : m_mapManifest.find(strPath);
    const bool bHeld = it != m_mapManifest.end();
    for (; it != m_mapManifest.end(); ++it) {
        TKtvString<char> strDigest;
        const bool bRead = CKtvFile::GetFileMD5(it->first, strDigest);
        // A readable file with the wrong digest fails even when it is optional; the mandatory flag
        // matters just for files that could not be read.
        if (bRead && strDigest != it->second.m_strDigest) {
            AddMessageToExternalLog(TKtvString<char>("Broken file in the package ") + it->first);
            return false;
        }
        if (!bRead && it->second.m_bMandatory) {
            AddMessageToExternalLog(TKtvString<char>("Package broken, file does not exist: ") + it->first);
            return false;
        }
    }
    if (bStrict && !strPath.empty() && !bHeld && !m_mapManifest.empty()) {
        AddMessageToExternalLog(TKtvString<char>("Package broken, file does not exist: ") + strPath);
        return false;
    }
    return true;
}

void CKtvPokerContentValidationHelperTable::SetExternalLogger(libzarn::ILibZarneloExternalLog* pLog)
{
    m_pLog.store(pLog);
}

void CKtvPokerContentValidationHelperTable::AddMessageToExternalLog(const TKtvString<char>& strText)
{
    // Loaded once, so the pointer tested and the pointer called are the same even if
    // SetExternalLogger runs in between.
    if (libzarn::ILibZarneloExternalLog* pLog = m_pLog.load())
        pLog->WriteToLog(strText.c_str());
}

std::map<TKtvString<char>, CKtvPokerContentValidationHelperTable::SFileData>
CKtvPokerContentValidationHelperTable::GetManifest()
{
    Lock lock(m_mutex);
    return m_mapManifest;
}

} // namespace ktvpokerlib
