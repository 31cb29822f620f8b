/*
 * Draws a screen through CScreenRun, saves the frame as a PNG, then either stores it as the
 * reference or compares it with the stored one through CReferenceImage. The ASSERT steps end the
 * check at once, since later steps need their results.
 */
#include "assets/tests/support/CReferenceFrameCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/tests/support/CReferenceImage.h"

namespace ktvbundletest {

void CReferenceFrameCheck::Check(const std::string& strName, const CScreenRun::SScreen& screen)
{
    SRgbaFrame frame;
    Check(strName, screen, frame);
}

void CReferenceFrameCheck::Check(const std::string& strName, const CScreenRun::SScreen& screen, SRgbaFrame& frame)
{
    std::string strError;
    ASSERT_TRUE(CScreenRun::Run(screen, frame, strError)) << strError;
    ASSERT_EQ(frame.width, screen.nWidth);
    ASSERT_EQ(frame.height, screen.nHeight);
    const std::string strFile = strName + ".png";
    // Written before the comparison, so the frame is there to look at when the comparison fails.
    EXPECT_TRUE(CReferenceImage::Write(std::string(KTV_FRAMES_OUT_DIR) + "/" + strFile, frame.width, frame.height,
                                       frame.rgba));
    const std::string strReference = std::string(KTV_REFERENCE_DIR) + "/" + strFile;
    // Only the first character is tested; in this mode nothing is compared.
    if (const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES"); pszUpdate && *pszUpdate == '1') {
        EXPECT_TRUE(CReferenceImage::Write(strReference, frame.width, frame.height, frame.rgba));
        return;
    }
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> vecExpected;
    ASSERT_TRUE(CReferenceImage::Read(strReference, nWidth, nHeight, vecExpected)) << strReference;
    ASSERT_EQ(nWidth, frame.width);
    ASSERT_EQ(nHeight, frame.height);
    // Compare returns an empty text for a match, so a failure prints its description.
    EXPECT_EQ(CReferenceImage::Compare(nWidth, nHeight, frame.rgba, vecExpected, TOLERANCE), "")
        << strName << ": the frame is in " << KTV_FRAMES_OUT_DIR;
}

} // namespace ktvbundletest
