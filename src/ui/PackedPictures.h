#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// A picture the program carries ready to draw: rows of 32-bit pixels laid out as
// QImage::Format_RGB32 when opaque, else QImage::Format_ARGB32_Premultiplied. The build
// makes them from resources/bitmaps and resources/icons (resources/art/PackPictures.cpp).
struct PackedPicture {
    const char *Name; // "bitmaps/206", "icons/stridon2-32"
    int Width;
    int Height;
    bool Opaque;
    const unsigned char *Pixels;
};

extern const PackedPicture PackedPictureTable[];
extern const std::size_t PackedPictureCount;

// The picture of that name, or nullptr.
const PackedPicture *FindPackedPicture(std::string_view name);
