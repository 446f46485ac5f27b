/*
 * Builds the built-in update address from the model code and reads the address in the settings
 * file. The built-in address is used as the fallback only when it is not a placeholder.
 */
#include "update/UpdateAddress.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "state/AppConstants.h"

QString DefaultUpdateAddress()
{
    return QStringLiteral("https://update.stridon2.example.com/Stridon_%1.exe")
        .arg(QString::fromLatin1(ModelCode));
}

// The value is trimmed, so an UpdateURL of only spaces is empty and RunUpdate makes no check.
QString ReadUpdateAddress(const std::filesystem::path &settingsPath)
{
    const std::string fallback =
        DefaultUpdateAddressIsPlaceholder ? std::string() : DefaultUpdateAddress().toStdString();
    return QString::fromStdString(
               ProfileFile(settingsPath)
                   .ReadString(Ini::Advance, Ini::UpdateURL, fallback, Ini::UpdateURLSize))
        .trimmed();
}
