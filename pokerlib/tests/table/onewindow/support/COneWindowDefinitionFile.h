#pragma once
// A definition of the one-window mode manager, given as JSON text, written in the definition file form into a
// folder of its own under the test's working (build) folder, where a test manager reads it; removed at the end.
// OneWindowDefinition gives the default text: the four stages with the objects of the manager's views.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace ktvpokertest {

// The stages of the default definition: each stage holds the objects its views are made on. The extra text goes
// first into the top map ("key": value, ...,), the extra objects last into the modal stages (, {...}).
inline std::string OneWindowDefinition(const char* pszExtra = "", const char* pszModalObjects = "")
{
    const std::string strWork = R"([{"type": "group", "id": "ktvPokerAdvTablesTabControl", "width": 100, "height": 20}])";
    const std::string strModal = R"([
        {"type": "group", "id": "appFullScreenMsgBox", "width": 320, "height": 240,
         "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2"]}},
         "children": [{"type": "text", "id": "boxText", "width": 300, "height": 40},
                      {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
                      {"type": "group", "id": "boxOk", "width": 40, "height": 20}]},
        {"type": "group", "id": "disconnected_indicator", "width": 10, "height": 10},
        {"type": "group", "id": "complianceBarFr", "width": 10, "height": 10},
        {"type": "group", "id": "realityCheckNlOriginPopup", "width": 10, "height": 10},
        {"type": "group", "id": "priorityErrorsFrMsgBox", "width": 10, "height": 10})" +
                                 std::string(pszModalObjects) + "]";
    return std::string("{") + pszExtra + R"("stageWorkLandscape": )" + strWork + R"(, "stageWorkPortrait": )" + strWork +
           R"(, "stageModalLandscape": )" + strModal + R"(, "stageModalPortrait": )" + strModal + "}";
}

class COneWindowDefinitionFile {
public:
    // The folder defaults to one beside the test program (in the build folder, wherever it is run from).
    explicit COneWindowDefinitionFile(const char* pszJson, std::filesystem::path folder = {})
    {
        static std::atomic<int> s_nNext{0};
        if (folder.empty())
            folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "one-window-definitions";
        std::filesystem::create_directories(folder);
        m_strPath = (folder / ("appManager-" + std::to_string(::getpid()) + "-" + std::to_string(s_nNext++) +
                               ".rdf.bin"))
                        .string();
        const CKtvVariant definition = Json(pszJson);
        std::vector<unsigned char> vecBytes{2, 1};
        Append(vecBytes, static_cast<int32_t>(definition.AsMap().size()));
        for (const auto& [strName, spValue] : definition.AsMap()) {
            Append(vecBytes, static_cast<int32_t>(strName.size()));
            vecBytes.insert(vecBytes.end(), strName.c_str(), strName.c_str() + strName.size());
            CKtvVariantBinaryWriter writer(vecBytes);
            writer.WriteValue(*spValue);
            writer.Finish();
        }
        std::ofstream(m_strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    }
    ~COneWindowDefinitionFile()
    {
        std::error_code ec;
        std::filesystem::remove(m_strPath, ec);
    }
    COneWindowDefinitionFile(const COneWindowDefinitionFile&) = delete;
    COneWindowDefinitionFile& operator=(const COneWindowDefinitionFile&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    static void Append(std::vector<unsigned char>& vecBytes, int32_t nValue)
    {
        const auto uValue = static_cast<uint32_t>(nValue);
        for (int i = 0; i < 4; ++i)
            vecBytes.push_back(static_cast<unsigned char>(uValue >> (8 * i)));
    }

    std::string m_strPath;
};

} // namespace ktvpokertest
