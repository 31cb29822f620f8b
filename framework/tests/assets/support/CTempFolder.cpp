/*
 * Creates a uniquely named folder on construction and deletes it on destruction.
 */
#include "framework/tests/assets/support/CTempFolder.h"

#include <cstdlib>

namespace libzarn::test {

CTempFolder::CTempFolder()
{
    std::string dir = (std::filesystem::temp_directory_path() / "ktv-images-XXXXXX").string();
    // mkdtemp replaces the X characters in dir itself, so the path is taken afterwards; on failure
    // m_path stays empty and the destructor removes nothing.
    if (mkdtemp(dir.data()))
        m_path = dir;
}

CTempFolder::~CTempFolder()
{
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string CTempFolder::Path(const std::string& strName) const
{
    return (m_path / strName).string();
}

} // namespace libzarn::test
