#pragma once
// Test images made at run time: PNG and JPEG files written with libpng and libjpeg, BMP and DDS files from a byte
// builder, and plain libpng and libjpeg decodes of the same bytes that give the pixels a loader must produce.

#include <cstdint>
#include <string>
#include <vector>

class CKtvBlob;

namespace libzarn {
class IBitmap;
}

namespace libzarn::test {

using Bytes = std::vector<uint8_t>;

struct SPngDescription {
    int width = 4;
    int height = 3;
    int colorType = 2; // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool bInterlaced = false;
    bool bTransparency = false; // a tRNS chunk (palette entries 0 and 1 half transparent, or one grey/RGB key)
    bool bSrgb = false;
    double gamma = 0; // a gAMA chunk when above 0
};

struct SDecoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    Bytes pixels;
};

class CImageFixtures {
public:
    // A PNG of the desc whose samples are a fixed pattern of x and y.
    static Bytes MakePng(const SPngDescription& desc);
    // The PNG decoded by plain libpng with the transforms the framework asks for (8-bit RGB or RGBA, gamma 2.2).
    static SDecoded BarePngDecode(const Bytes& png);

    // A JPEG of a colour pattern: components 1 (grey), 3 (RGB) or 4 (CMYK, stored inverted with an Adobe marker).
    static Bytes MakeJpeg(int width, int height, int components, int quality = 90, bool bProgressive = false);
    // The JPEG decoded by plain libjpeg (RGB, or raw CMYK when bCmyk), fancy upsampling off, gamma 2.2.
    static SDecoded BareJpegDecode(const Bytes& jpeg, bool bCmyk);

    // A BMP file: headers (info header of 40, 108 or 124 bytes), palette, then the pixel bytes as given (rows
    // bottom-up with padding, or run-length codes). imageSize 0 writes the real size.
    static Bytes MakeBmp(int width, int height, int bitsPerPixel, int compression, const Bytes& pixelData,
                         const std::vector<uint32_t>& palette = {}, int infoHeaderBytes = 40);

    // A DDS file: magic, 124-byte header with the size and four-character code (0 for raw), then the payload.
    static Bytes MakeDds(uint32_t width, uint32_t height, const char* pszFourCC, const Bytes& payload);

    // Writes the bytes into a file; the path.
    static std::string WriteFile(const std::string& strPath, const Bytes& bytes);

    // The bytes in a blob, as a loader is handed a file's contents.
    static CKtvBlob BlobOf(const Bytes& bytes);
    // The image bytes of a decoded bitmap.
    static Bytes PixelsOf(IBitmap& bitmap);
};

} // namespace libzarn::test
