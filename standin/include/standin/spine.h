#pragma once
// The skeletal-animation runtime's C interface as the client calls it. So far the texture atlas: a text of pages
// and the regions packed on them, read into a list of pages and regions with their texture coordinates.
//
// The program that links this library supplies the three hooks below: the runtime asks it for each page's texture
// (and to release it), and for whole files.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct spAtlas spAtlas;

typedef struct spAtlasPage {
    const spAtlas* atlas;
    const char* name;
    // The page's size in pixels: the texture hook sets them (to the texture's size); when it leaves them at 0
    // they are those of the page's "size" line.
    int width, height;
    // Colours premultiplied by alpha ("pma: true").
    int pma;
    // Set by the texture hook; the runtime never reads it.
    void* rendererObject;
    struct spAtlasPage* next;
} spAtlasPage;

typedef struct spAtlasRegion {
    const char* name;
    // The rectangle on the page in pixels, before rotation: width and height are the region's own (unrotated) size;
    // a region turned by 90 or 270 degrees covers height x width pixels of the page.
    int x, y, width, height;
    // Texture coordinates of the packed rectangle on the page (0 .. 1), computed from the page's final size.
    float u, v, u2, v2;
    // Whitespace stripped when packing: where the packed rectangle lies in the original picture, and its size.
    int offsetX, offsetY;
    int originalWidth, originalHeight;
    // Rotation on the page: 0, 90, 180 or 270.
    int degrees;
    int index;
    spAtlasPage* page;
    struct spAtlasRegion* next;
} spAtlasRegion;

struct spAtlas {
    spAtlasPage* pages;
    spAtlasRegion* regions;
    void* rendererObject;
};

// Limits of what an atlas text may hold; a text beyond the size or the page count is refused, regions beyond the
// count are left out.
enum {
    SP_ATLAS_MAX_TEXT_BYTES = 1 << 20,
    SP_ATLAS_MAX_PAGES = 64,
    SP_ATLAS_MAX_REGIONS = 10000
};

// Reads an atlas text. Each page's texture hook runs once its header lines are read, with dir + "/" + name as the
// path (the bare name for an empty dir). Null for a text that is empty, too long, holds more than the page limit,
// no page, or a key line before the first page. A region with an unreadable or negative value, an unknown
// rotation, or a rectangle outside its page's size is left out.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject);
// Runs the texture release hook for every page and frees the atlas. Null does nothing.
void spAtlas_dispose(spAtlas* atlas);
// The first region of the name, or null.
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);

// Hooks supplied by the program.
void _spAtlasPage_createTexture(spAtlasPage* page, const char* path);
void _spAtlasPage_disposeTexture(spAtlasPage* page);
char* _spUtil_readFile(const char* path, int* length);

#ifdef __cplusplus
}
#endif
