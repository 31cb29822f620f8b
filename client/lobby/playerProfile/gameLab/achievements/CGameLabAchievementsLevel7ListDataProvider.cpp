/*
 * Supplies the rows of a list, each with a value, a label and a date. Initialize stores the row
 * definitions per orientation, ReadAdditionalSetupData then creates the records and the paths to
 * their text fields, and UpdatePageData fills the records from the page's source. GetDisplayObject
 * turns one record into a new or recycled row. Initialize has to come before the setup data,
 * because it resets the orientation data that holds the paths. A mutex guards the records and the
 * orientation choice where rows are counted, updated and built.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"

#include <algorithm>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CGameLabAchievementsLevel7ListDataProvider;
using PageBase = CGameLabSectionPageBase;

namespace {

// Position of the label key within a "gameTypesOrderData" entry; element 0 of the same entry is
// the data index.
constexpr size_t RECORD_LABEL_ELEMENT = 2;

// An empty path, as left when the configuration names none, gives null, so callers skip that text.
// The result is a plain pointer that does not keep the field alive; use it only while the row is
// held.
libzarn::ITextField* TextAt(libzarn::IDisplayObject* pRow, const std::vector<size_t>& vecPath)
{
    if (vecPath.empty())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spChild = libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath);
    return spChild ? static_cast<libzarn::ITextField*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

} // namespace

Provider::CGameLabAchievementsLevel7ListDataProvider(CGameLabAchievementsLevel7Page* pPage) : m_pPage(pPage) {}

Provider::~CGameLabAchievementsLevel7ListDataProvider() = default;

// The count follows the configured game types, not the entries received, so rows exist before any
// data arrives.
int Provider::GetCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_vecRecords.size());
}

// Returns a copy, so the caller can walk it without holding the lock.
std::vector<Provider::SRecord> Provider::GetRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecRecords;
}

// Returns true only when the orientation differs from the stored one. The switch just moves
// m_pCurrentData to the other definition and paths; rows already built are not touched.
bool Provider::NotifyOrientationChanged(int nOrientation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    m_pCurrentData = &m_orientationData[PageBase::OrientationIndex(nOrientation)];
    return true;
}

// The landscape definition is required on all devices, the portrait one only off the desktop. For
// a row name "Row" the keys are "RowLandscape" and "RowPortrait".
bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strRowName)
{
    CKtvVariant landscape;
    if (!pDefinitions || !pDefinitions->GetParameter(strRowName + "Landscape", landscape) || !dbread::IsMap(&landscape))
        return false;
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_nOrientation = PageBase::DeviceOrientation();
    m_orientationData = {};
    m_pCurrentData = &m_orientationData[PageBase::OrientationIndex(m_nOrientation)];
    // Orientation 2 is landscape and 1 is portrait; OrientationIndex maps them to array slots.
    m_orientationData[PageBase::OrientationIndex(2)].rowDefinition = std::move(landscape);
    if (!PageBase::IsDesktopDevice()) {
        CKtvVariant portrait;
        if (!pDefinitions->GetParameter(strRowName + "Portrait", portrait) || !dbread::IsMap(&portrait))
            return false;
        m_orientationData[PageBase::OrientationIndex(1)].rowDefinition = std::move(portrait);
    }
    return true;
}

// A key that is missing or not a string leaves its path unchanged. The parser fills 64-bit
// indexes, which are then copied into the size_t path.
void Provider::ReadPaths(const CKtvVariant& patterns, __SOrientationSpecificData__& data)
{
    auto read = [&patterns](const char* pszKey, std::vector<size_t>& vecOut) {
        const CKtvVariant* pPath = dbread::IsMap(&patterns) ? dbread::Find(patterns, pszKey) : nullptr;
        if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
            return;
        std::vector<uint64_t> vecIndexes;
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), vecIndexes);
        vecOut.assign(vecIndexes.begin(), vecIndexes.end());
    };
    read("textMostPlayedValue", data.vecValuePath);
    read("textMostPlayedString", data.vecLabelPath);
    read("textMostPlayedDate", data.vecDatePath);
}

// An entry whose elements 0 and 2 are 4 and "key" gives data index 4 and label key "key". A
// missing or non-numeric index becomes -1, which UpdatePageData passes over.
void Provider::ReadAdditionalSetupData(const CKtvVariant& configuration, const std::array<CKtvVariant, 2>& patterns)
{
    if (const CKtvVariant* pTypes = dbread::Find(configuration, "gameTypesOrderData"); dbread::IsVector(pTypes)) {
        // This lock ends with the block, before the next one is taken: std::mutex is not
        // recursive, so overlapping the two would be undefined behaviour.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecRecords.resize(dbread::VectorSize(pTypes));
        for (size_t i = 0; i < m_vecRecords.size(); ++i) {
            const CKtvVariant* pType = dbread::At(*pTypes, i);
            const CKtvVariant* pIndex = dbread::IsVector(pType) ? dbread::At(*pType, 0) : nullptr;
            m_vecRecords[i].nDataIndex = dbread::IsNumber(pIndex) ? dbread::Int64(pIndex) : -1;
            m_vecRecords[i].strLabelKey =
                dbread::String(dbread::IsVector(pType) ? dbread::At(*pType, RECORD_LABEL_ELEMENT) : nullptr);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ReadPaths(patterns[PageBase::OrientationIndex(2)], m_orientationData[PageBase::OrientationIndex(2)]);
    if (!PageBase::IsDesktopDevice())
        ReadPaths(patterns[PageBase::OrientationIndex(1)], m_orientationData[PageBase::OrientationIndex(1)]);
}

// Each record reads the source entry named by its nDataIndex, not the one at its own position, so
// rows can appear in another order than the data. Entries that are empty or out of range leave the
// record as it was.
void Provider::UpdatePageData()
{
    if (!m_pPage)
        return;
    const std::vector<std::shared_ptr<CKtvVariant>>& vecSource = m_pPage->GetRecordSource();
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t n = std::min(vecSource.size(), m_vecRecords.size());
    for (size_t i = 0; i < n; ++i) {
        SRecord& record = m_vecRecords[i];
        // An index outside the source names no entry: the row keeps its texts.
        if (record.nDataIndex < 0 || static_cast<uint64_t>(record.nDataIndex) >= vecSource.size())
            continue;
        const CKtvVariant* pEntry = vecSource[static_cast<size_t>(record.nDataIndex)].get();
        const size_t nSize = dbread::VectorSize(pEntry);
        if (nSize == 0)
            continue;
        const int32_t nValue = dbread::Int(dbread::At(*pEntry, 0));
        record.strValue = m_spFormatter ? m_spFormatter->FormatCredits(nValue, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                        : TKtvString<char>();
        // An entry with a value but no date element updates the value and keeps the earlier date.
        if (nSize < 2)
            continue;
        const CKtvVariant* pDate = dbread::At(*pEntry, 1);
        // A string date is shown as it comes and a non-zero number is formatted as a timestamp.
        // Zero or another type clears the date, which makes GetDisplayObject hide its field.
        if (pDate->GetType() == CKtvVariant::Type::STRING) {
            record.strDate = pDate->AsString();
        } else if (const uint64_t nTime = dbread::IsNumber(pDate) ? dbread::UInt64(pDate) : 0; nTime != 0) {
            record.strDate = ktvpokerlib::CDateTimeUtil::FormatTimestamp(
                static_cast<int64_t>(std::min<uint64_t>(nTime, INT64_MAX)), DATE_FORMAT, true, false, false);
        } else {
            record.strDate.clear();
        }
    }
}

// Copies the record and paths under the lock, then creates and fills the row after releasing it,
// so display object calls never run with the mutex held. A null result means no creator, a
// position out of range, no orientation data or a failed creation.
std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    SRecord record;
    __SOrientationSpecificData__ data;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!pCreator || nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecRecords.size() || !m_pCurrentData)
            return nullptr;
        record = m_vecRecords[static_cast<size_t>(nPosition)];
        data.vecValuePath = m_pCurrentData->vecValuePath;
        data.vecLabelPath = m_pCurrentData->vecLabelPath;
        data.vecDatePath = m_pCurrentData->vecDatePath;
        // Only a new row needs the definition, so recycling avoids the copy.
        if (!spRecycled)
            data.rowDefinition.CopyFrom(m_pCurrentData->rowDefinition);
    }
    std::shared_ptr<libzarn::IDisplayObject> spRow =
        spRecycled ? spRecycled : pCreator->CreateDisplayObjectFromDefWithChildren(data.rowDefinition);
    if (!spRow)
        return nullptr;
    if (libzarn::ITextField* pValue = TextAt(spRow.get(), data.vecValuePath))
        pValue->SetText(record.strValue);
    if (libzarn::ITextField* pLabel = TextAt(spRow.get(), data.vecLabelPath))
        pLabel->SetTextLangId(record.strLabelKey);
    if (libzarn::ITextField* pDate = TextAt(spRow.get(), data.vecDatePath)) {
        if (!record.strDate.empty())
            pDate->SetText(record.strDate);
        // Visibility is set both ways because a recycled row may carry the state of another
        // record. With an empty date the old text stays in the field but is hidden.
        if (auto* pObject = dynamic_cast<libzarn::IDisplayObject*>(pDate))
            pObject->SetVisible(!record.strDate.empty());
    }
    return spRow;
}
