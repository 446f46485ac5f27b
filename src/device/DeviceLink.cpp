/*
 * Finds the disk below a drive from the link's state or volumes, and fills the "%c" place in
 * status texts.
 */
#include "device/DeviceLink.h"

#include "platform/Volumes.h"
#include "state/DeviceState.h"

std::string DiskBelow(const DeviceLink &link, char drive)
{
    // '*' has no volume, so the disk recorded in the state is used; a link without State or Drives
    // gives an empty string.
    if (drive == '*')
        return link.State ? link.State->DiskPath : std::string();
    if (drive >= 'A' && drive <= 'Z' && link.Drives)
        return link.Drives->CommandPath(drive);
    return {};
}

std::u16string WithDriveLetter(std::u16string_view text, char letter)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'c') {
            // The letter is widened, so 'E' becomes u'E'; a lone '%' or "%d" is copied unchanged.
            out.push_back(static_cast<unsigned char>(letter));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
