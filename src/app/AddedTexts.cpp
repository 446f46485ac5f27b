/*
 * Holds six translations of each text added beyond the catalogue and hands one out by name and
 * language number. Each table is a constexpr array of UTF-16 literals indexed by language, in the
 * order the first table's comment gives. GetAddedText picks the table with a switch on the enum
 * and the entry with the language number, so a new text needs an enum value, a table and a case.
 * The one-argument overload takes the language from the program-wide settings; texts holding "%1"
 * leave the substitution to the caller.
 */
#include "app/AddedTexts.h"

#include "state/SettingsValues.h"

#include <array>

namespace
{

// The size of every table and the bound on accepted language numbers; 0 is English, which is also
// the fallback for any number outside 0..5.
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

// Each translation carries one %1, where the caller puts the names of the month files that stayed.
constexpr std::array<const char16_t *, Languages> MonthFilesNotDeleted = {
    u"Could not delete %1: its steps stay in the reports.",
    u"無法刪除 %1：其中的步數仍會出現在報表中。",
    u"无法删除 %1：其中的步数仍会出现在报表中。",
    u"%1 konnte nicht gelöscht werden: die Schritte darin bleiben in den Berichten.",
    u"Impossible de supprimer %1 : ses pas restent dans les rapports.",
    u"No se pudo borrar %1: sus pasos siguen en los informes.",
};

// Holds no %1, so the six translations are shown as written.
constexpr std::array<const char16_t *, Languages> NewerVersionFromPackageManager = {
    u"A newer version of Stridon 2 is available. Install it with your system's package manager.",
    u"Stridon 2 有較新的版本。請使用系統的套件管理程式安裝。",
    u"Stridon 2 有较新的版本。请使用系统的软件包管理器安装。",
    u"Eine neuere Version von Stridon 2 ist verfügbar. Installieren Sie sie mit der "
    u"Paketverwaltung Ihres Systems.",
    u"Une version plus récente de Stridon 2 est disponible. Installez-la avec le gestionnaire de "
    u"paquets de votre système.",
    u"Hay una versión más reciente de Stridon 2. Instálela con el gestor de paquetes de su "
    u"sistema.",
};

// Also without %1; the long literals are split only for line length, and adjacent u"" pieces join
// into one string at compile time.
constexpr std::array<const char16_t *, Languages> NewerVersionToReinstall = {
    u"A newer version of Stridon 2 is available. This copy cannot update itself because you "
    u"may not change its files: install the new version the way this copy was installed.",
    u"Stridon 2 有較新的版本。您無權更改此程式的檔案，因此它無法自行更新：請以安裝此程式的方式"
    u"安裝新版本。",
    u"Stridon 2 有较新的版本。您无权更改此程序的文件，因此它无法自行更新：请以安装此程序的方式"
    u"安装新版本。",
    u"Eine neuere Version von Stridon 2 ist verfügbar. Dieses Programm kann sich nicht selbst "
    u"aktualisieren, weil Sie seine Dateien nicht ändern dürfen: Installieren Sie die neue "
    u"Version auf demselben Weg wie dieses.",
    u"Une version plus récente de Stridon 2 est disponible. Ce programme ne peut pas se mettre à "
    u"jour lui-même, car vous ne pouvez pas modifier ses fichiers : installez la nouvelle version "
    u"de la même façon que celui-ci.",
    u"Hay una versión más reciente de Stridon 2. Este programa no puede actualizarse solo porque "
    u"usted no puede modificar sus archivos: instale la nueva versión del mismo modo que este.",
};

// The limit is counted in bytes, so a path whose characters take more than one byte each reaches
// it with fewer characters than the number shown.
constexpr std::array<const char16_t *, Languages> ToolPathTooLong = {
    u"The path of this program is longer than %1 bytes, more than the settings can keep. "
    u"Please choose a program whose path is shorter.",
    u"此程式的路徑超過 %1 個位元組，設定無法保存。請選擇路徑較短的程式。",
    u"此程序的路径超过 %1 个字节，设置无法保存。请选择路径较短的程序。",
    u"Der Pfad dieses Programms ist länger als %1 Byte und kann in den Einstellungen nicht "
    u"gespeichert werden. Bitte wählen Sie ein Programm mit kürzerem Pfad.",
    u"Le chemin de ce programme dépasse %1 octets, plus que les réglages ne peuvent garder. "
    u"Veuillez choisir un programme dont le chemin est plus court.",
    u"La ruta de este programa supera los %1 bytes, más de lo que la configuración puede "
    u"guardar. Elija un programa con una ruta más corta.",
};

// The three export menu entries end with "..." in every language, the usual sign that choosing
// them opens a dialog before anything is written.
constexpr std::array<const char16_t *, Languages> ExportReportCsv = {
    u"Export this report as CSV...",  u"將此報表匯出為 CSV...",
    u"将此报表导出为 CSV...",         u"Diesen Bericht als CSV exportieren...",
    u"Exporter ce rapport en CSV...", u"Exportar este informe como CSV...",
};

// Day rows; the minute table below differs only in the unit, so a rewording of one should be
// carried over to the other.
constexpr std::array<const char16_t *, Languages> ExportDaysCsv = {
    u"Export the archive as CSV, one row per day...",
    u"將資料匯出為 CSV，每天一列...",
    u"将数据导出为 CSV，每天一行...",
    u"Archiv als CSV exportieren, eine Zeile pro Tag...",
    u"Exporter l'archive en CSV, une ligne par jour...",
    u"Exportar el archivo como CSV, una fila por día...",
};

// Minute rows, the finer of the two archive exports.
constexpr std::array<const char16_t *, Languages> ExportMinutesCsv = {
    u"Export the archive as CSV, one row per minute...",
    u"將資料匯出為 CSV，每分鐘一列...",
    u"将数据导出为 CSV，每分钟一行...",
    u"Archiv als CSV exportieren, eine Zeile pro Minute...",
    u"Exporter l'archive en CSV, une ligne par minute...",
    u"Exportar el archivo como CSV, una fila por minuto...",
};

// Both Chinese scripts use the same characters for this heading, so entries 1 and 2 are equal; the
// table still keeps one slot per language.
constexpr std::array<const char16_t *, Languages> SortBy = {
    u"Sort by", u"排序方式", u"排序方式", u"Sortieren nach", u"Trier par", u"Ordenar por",
};

// Unlike SortBy, the two Chinese entries differ here.
constexpr std::array<const char16_t *, Languages> SortAscending = {
    u"Ascending", u"遞增", u"升序", u"Aufsteigend", u"Croissant", u"Ascendente",
};

// Same order and count as SortAscending; the two label the two directions of one sort.
constexpr std::array<const char16_t *, Languages> SortDescending = {
    u"Descending", u"遞減", u"降序", u"Absteigend", u"Décroissant", u"Descendente",
};

// Title of the day-range dialog whose two field labels, From and To, follow.
constexpr std::array<const char16_t *, Languages> ExportDaysTitle = {
    u"Export the archive", u"匯出資料",           u"导出数据",
    u"Archiv exportieren", u"Exporter l'archive", u"Exportar el archivo",
};

constexpr std::array<const char16_t *, Languages> ExportFirstDay = {
    u"From", u"從", u"从", u"Von", u"Du", u"Desde",
};

// Both Chinese scripts write this label alike, so entries 1 and 2 match.
constexpr std::array<const char16_t *, Languages> ExportLastDay = {
    u"To", u"到", u"到", u"Bis", u"Au", u"Hasta",
};

constexpr std::array<const char16_t *, Languages> ExportFileTitle = {
    u"Save as CSV",       u"另存為 CSV",         u"另存为 CSV",
    u"Als CSV speichern", u"Enregistrer en CSV", u"Guardar como CSV",
};

// Only the words before the parentheses are translated; the "*.csv" pattern is the same in all
// six.
constexpr std::array<const char16_t *, Languages> CsvFileFilter = {
    u"CSV files (*.csv)",   u"CSV 檔案 (*.csv)",     u"CSV 文件 (*.csv)",
    u"CSV-Dateien (*.csv)", u"Fichiers CSV (*.csv)", u"Archivos CSV (*.csv)",
};

// %1 sits at the end of every translation, after a colon, so a long reason does not split the
// sentence.
constexpr std::array<const char16_t *, Languages> ExportFailed = {
    u"The CSV file was not written: %1",
    u"未能寫入 CSV 檔案：%1",
    u"未能写入 CSV 文件：%1",
    u"Die CSV-Datei wurde nicht geschrieben: %1",
    u"Le fichier CSV n'a pas été écrit : %1",
    u"No se escribió el archivo CSV: %1",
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

// Here %1 sits inside parentheses at the end of each translation and holds the reason the archive
// write failed.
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

// Read aloud rather than shown, so it is a full phrase with %1 for the number of devices.
constexpr std::array<const char16_t *, Languages> FactorySetUpCount = {
    u"Devices set up: %1",       u"已設定的裝置：%1",          u"已设置的设备：%1",
    u"Eingerichtete Geräte: %1", u"Appareils configurés : %1", u"Dispositivos configurados: %1",
};

// The six download texts from here on are short labels without %1; each names a different reason a
// download was dropped.
constexpr std::array<const char16_t *, Languages> DownloadFailed = {
    u"Download failed",
    u"下載失敗",
    u"下载失败",
    u"Download fehlgeschlagen",
    u"Échec du téléchargement",
    u"Error en la descarga",
};

constexpr std::array<const char16_t *, Languages> DownloadStalled = {
    u"Download stalled",      u"下載停滯",          u"下载停滞", u"Download stockt",
    u"Téléchargement bloqué", u"Descarga detenida",
};

constexpr std::array<const char16_t *, Languages> DownloadIncomplete = {
    u"Download incomplete",      u"下載不完整",          u"下载不完整", u"Download unvollständig",
    u"Téléchargement incomplet", u"Descarga incompleta",
};

constexpr std::array<const char16_t *, Languages> DownloadNotSaved = {
    u"Download not saved",
    u"無法儲存下載",
    u"无法保存下载",
    u"Download nicht gespeichert",
    u"Téléchargement non enregistré",
    u"Descarga no guardada",
};

// DownloadNotSigned and SignatureNotValid differ: the first is a download that lacks a signature,
// the second one whose signature failed its check.
constexpr std::array<const char16_t *, Languages> DownloadNotSigned = {
    u"Download not signed",      u"下載沒有簽章",       u"下载没有签名", u"Download nicht signiert",
    u"Téléchargement non signé", u"Descarga sin firma",
};

constexpr std::array<const char16_t *, Languages> SignatureNotValid = {
    u"Signature not valid",  u"簽章無效",        u"签名无效", u"Signatur ungültig",
    u"Signature non valide", u"Firma no válida",
};

// Every translation begins with a space, unlike any other text in these tables; %1 is filled with
// a device node path.
constexpr std::array<const char16_t *, Languages> AccessRefused = {
    u" Access to the Q7 at %1 was refused: install resources/70-stridon2-q7.rules "
    u"(scripts/run does it), then plug the Q7 in again",
    u" 存取位於 %1 的 Q7 遭到拒絕：請安裝 resources/70-stridon2-q7.rules"
    u"（scripts/run 會安裝），然後重新插入 Q7",
    u" 访问位于 %1 的 Q7 被拒绝：请安装 resources/70-stridon2-q7.rules"
    u"（scripts/run 会安装），然后重新插入 Q7",
    u" Zugriff auf den Q7 unter %1 verweigert: Installieren Sie "
    u"resources/70-stridon2-q7.rules (scripts/run erledigt das) und stecken Sie den Q7 "
    u"erneut ein",
    u" Accès au Q7 sur %1 refusé : installez resources/70-stridon2-q7.rules "
    u"(scripts/run s'en charge), puis rebranchez le Q7",
    u" Acceso denegado al Q7 en %1: instale resources/70-stridon2-q7.rules "
    u"(scripts/run lo hace) y vuelva a conectar el Q7",
};

} // namespace

// The language is read on each call, so a language change applies to the next text asked for.
std::u16string GetAddedText(AddedText text)
{
    return GetAddedText(Settings.Language, text);
}

std::u16string GetAddedText(int language, AddedText text)
{
    // Negative numbers and numbers of 6 or more fall back to English, so an unchecked stored
    // language cannot index past the tables.
    if (language < 0 || language >= Languages)
        language = 0;
    // The conversion comes only after the range check, so a negative number never wraps to a huge
    // index.
    const auto index = static_cast<std::size_t>(language);
    // Each case returns its table's entry, copied into a new u16string from the null-terminated
    // literal.
    switch (text) {
    case AddedText::ImplausibleProfileValue:
        return ImplausibleProfileValue[index];
    case AddedText::MonthFilesNotDeleted:
        return MonthFilesNotDeleted[index];
    case AddedText::NewerVersionFromPackageManager:
        return NewerVersionFromPackageManager[index];
    case AddedText::NewerVersionToReinstall:
        return NewerVersionToReinstall[index];
    case AddedText::ToolPathTooLong:
        return ToolPathTooLong[index];
    case AddedText::ExportReportCsv:
        return ExportReportCsv[index];
    case AddedText::ExportDaysCsv:
        return ExportDaysCsv[index];
    case AddedText::ExportMinutesCsv:
        return ExportMinutesCsv[index];
    case AddedText::SortBy:
        return SortBy[index];
    case AddedText::SortAscending:
        return SortAscending[index];
    case AddedText::SortDescending:
        return SortDescending[index];
    case AddedText::ExportDaysTitle:
        return ExportDaysTitle[index];
    case AddedText::ExportFirstDay:
        return ExportFirstDay[index];
    case AddedText::ExportLastDay:
        return ExportLastDay[index];
    case AddedText::ExportFileTitle:
        return ExportFileTitle[index];
    case AddedText::CsvFileFilter:
        return CsvFileFilter[index];
    case AddedText::ExportFailed:
        return ExportFailed[index];
    case AddedText::FactoryWarning:
        return FactoryWarning[index];
    case AddedText::ArchiveNotWritten:
        return ArchiveNotWritten[index];
    case AddedText::FactorySetUpCount:
        return FactorySetUpCount[index];
    case AddedText::DownloadFailed:
        return DownloadFailed[index];
    case AddedText::DownloadStalled:
        return DownloadStalled[index];
    case AddedText::DownloadIncomplete:
        return DownloadIncomplete[index];
    case AddedText::DownloadNotSaved:
        return DownloadNotSaved[index];
    case AddedText::DownloadNotSigned:
        return DownloadNotSigned[index];
    case AddedText::SignatureNotValid:
        return SignatureNotValid[index];
    case AddedText::AccessRefused:
        return AccessRefused[index];
    }
    // Reached only when text holds a value outside the enumerators, since each named one returns
    // above; the caller then gets an empty string.
    return {};
}
