#include "device/DeviceLink.h"

std::u16string WithDriveLetter(std::u16string_view text, char letter)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'c') {
            out.push_back(static_cast<unsigned char>(letter));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
