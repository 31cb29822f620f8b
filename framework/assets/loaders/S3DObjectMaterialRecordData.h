#pragma once
// One material record of a mesh file, kept byte for byte as stored (332 bytes, little-endian floats): the ambient,
// diffuse and specular colours and the specular exponent are read; the other bytes are carried unread.

#include <cstdint>

namespace libzarn {

struct S3DObjectMaterialRecordData {
    float m_fAmbient[3];
    float m_fDiffuse[3];
    float m_fSpecular[3];
    unsigned char m_aReserved0[16];
    float m_fSpecularExponent;
    unsigned char m_aReserved1[276];
};

static_assert(sizeof(S3DObjectMaterialRecordData) == 332, "a material record is stored in 332 bytes");

} // namespace libzarn
