#include "app/AddedTexts.h"

#include "state/SettingsValues.h"

#include <array>

namespace
{

constexpr int Languages = 6;

// In language order: English, traditional Chinese, simplified Chinese, German, French,
// Spanish.
constexpr std::array<const char16_t *, Languages> ImplausibleProfileValue = {
    u"Please check: this value is saved, but it lies outside what a person can have "
    u"(above 0, at most %1).",
    u"請檢查：此數值已儲存，但超出一般人可能的範圍（大於 0，最多 %1）。",
    u"请检查：此数值已保存，但超出一般人可能的范围（大于 0，最多 %1）。",
    u"Bitte prüfen: Der Wert ist gespeichert, liegt aber außerhalb dessen, was ein Mensch "
    u"haben kann (über 0, höchstens %1).",
    u"Veuillez vérifier : la valeur est enregistrée, mais elle sort de ce qu'une personne "
    u"peut avoir (plus de 0, au plus %1).",
    u"Compruébalo: el valor se ha guardado, pero está fuera de lo que puede tener una "
    u"persona (más de 0, como máximo %1).",
};

constexpr std::array<const char16_t *, Languages> MonthFilesNotDeleted = {
    u"Could not delete %1: its steps stay in the reports.",
    u"無法刪除 %1：其中的步數仍會出現在報表中。",
    u"无法删除 %1：其中的步数仍会出现在报表中。",
    u"%1 konnte nicht gelöscht werden: die Schritte darin bleiben in den Berichten.",
    u"Impossible de supprimer %1 : ses pas restent dans les rapports.",
    u"No se pudo borrar %1: sus pasos siguen en los informes.",
};

// The factory set-up writes to every removable disk without asking; its operator is told.
constexpr std::array<const char16_t *, Languages> FactoryWarning = {
    u"Every removable disk plugged in now will be set up at once, without a question.",
    u"現在插入的每個卸除式磁碟都會立即被設定，不另詢問。",
    u"现在插入的每个可移动磁盘都会立即被设置，不另询问。",
    u"Jedes jetzt eingesteckte Wechsellaufwerk wird sofort und ohne Rückfrage eingerichtet.",
    u"Chaque disque amovible branché maintenant sera configuré aussitôt, sans confirmation.",
    u"Cada disco extraíble que se conecte ahora se configurará al instante, sin preguntar.",
};

constexpr std::array<const char16_t *, Languages> ArchiveNotWritten = {
    u"Nothing collected, the device keeps its data: the archive could not be written (%1).",
    u"未收集資料，裝置保留其資料：無法寫入資料檔（%1）。",
    u"未收集数据，设备保留其数据：无法写入数据文件（%1）。",
    u"Nichts übernommen, das Gerät behält seine Daten: das Archiv konnte nicht geschrieben "
    u"werden (%1).",
    u"Rien n'a été collecté, l'appareil garde ses données : l'archive n'a pas pu être "
    u"écrite (%1).",
    u"No se recogió nada, el dispositivo conserva sus datos: no se pudo escribir el archivo "
    u"(%1).",
};

} // namespace

std::u16string GetAddedText(AddedText text)
{
    return GetAddedText(Settings.Language, text);
}

std::u16string GetAddedText(int language, AddedText text)
{
    if (language < 0 || language >= Languages)
        language = 0;
    const auto index = static_cast<std::size_t>(language);
    switch (text) {
    case AddedText::ImplausibleProfileValue:
        return ImplausibleProfileValue[index];
    case AddedText::MonthFilesNotDeleted:
        return MonthFilesNotDeleted[index];
    case AddedText::FactoryWarning:
        return FactoryWarning[index];
    case AddedText::ArchiveNotWritten:
        return ArchiveNotWritten[index];
    }
    return {};
}
