#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.

#include <filesystem>
#include <string>

namespace libzarn::test {

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The path of a file of that name inside the folder.
    std::string Path(const std::string& strName) const;

private:
    std::filesystem::path m_path;
};

} // namespace libzarn::test
