/*
 * Finds a packed picture by name with a linear scan of the table.
 */
#include "ui/PackedPictures.h"

const PackedPicture *FindPackedPicture(std::string_view name)
{
    for (std::size_t i = 0; i < PackedPictureCount; ++i) {
        if (name == PackedPictureTable[i].Name)
            return &PackedPictureTable[i];
    }
    return nullptr;
}
