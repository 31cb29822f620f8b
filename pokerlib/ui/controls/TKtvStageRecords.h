#pragma once
// The records of bound display objects of one view, one per stage the view has been shown on, and the record of
// the current stage. Records are made on first use and live as long as the view; the caller provides locking.

#include <map>
#include <memory>

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {

template <typename TRecord>
class TKtvStageRecords {
public:
    // The record of the stage, made empty on first use; it becomes the current record.
    TRecord& Select(libzarn::IStage* pStage)
    {
        std::unique_ptr<TRecord>& upRecord = m_mapRecords[pStage];
        if (!upRecord)
            upRecord = std::make_unique<TRecord>();
        m_pCurrent = upRecord.get();
        return *upRecord;
    }
    // The stage's record when it was made already, else null; the current record is left as it is.
    TRecord* Find(libzarn::IStage* pStage) const
    {
        const auto it = m_mapRecords.find(pStage);
        return it == m_mapRecords.end() ? nullptr : it->second.get();
    }
    // Null before the first Select.
    TRecord* Current() const { return m_pCurrent; }

    template <typename TFunction>
    void ForEach(TFunction&& function)
    {
        for (auto& entry : m_mapRecords)
            function(*entry.second);
    }

private:
    std::map<libzarn::IStage*, std::unique_ptr<TRecord>> m_mapRecords;
    TRecord* m_pCurrent = nullptr;
};

} // namespace ktvpokerlib
