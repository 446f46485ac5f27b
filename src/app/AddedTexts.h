#pragma once

#include <string>

// Texts the program shows beyond the catalogue's 165 entries, in the same six
// languages. The catalogue keeps the numbering its translation files carry; what was
// added later lives here, under names. "%1" marks where the caller puts a value.
enum class AddedText {
    // Tool tip of a profile field whose stored value no person can have; %1 is the
    // largest plausible value in the units shown ("300 cm").
    ImplausibleProfileValue,
    // Status line after a reset of the totals; %1 names the month files that stayed.
    MonthFilesNotDeleted,
    // Notice of the online update of a program that the package manager installed.
    NewerVersionFromPackageManager,
    // The same, of a program whose files the user may not change (installed by hand into
    // a system folder, for instance).
    NewerVersionToReinstall,
    // Message when the program chosen as external tool lies at a path longer than the
    // settings keep; %1 is the longest length in bytes.
    ToolPathTooLong,
    // The report page's export menu.
    ExportReportCsv,
    ExportDaysCsv,
    ExportMinutesCsv,
    // The report list's part of that menu: a submenu of the column headings to sort by,
    // and the two directions of the sort.
    SortBy,
    SortAscending,
    SortDescending,
    // The dialog that asks for the days of an archive export, and its two fields.
    ExportDaysTitle,
    ExportFirstDay,
    ExportLastDay,
    // Title and name filter of the file dialog of every export.
    ExportFileTitle,
    CsvFileFilter,
    // Message after a failed export; %1 says what failed.
    ExportFailed,
    // Below the waiting text of the factory set-up: what it will do to every disk.
    FactoryWarning,
    // Status line after a collection whose data the archive could not take (the device
    // keeps it); %1 is the reason ("No space left on device").
    ArchiveNotWritten,
    // What assistive technology calls the factory set-up's counter; %1 is the count.
    FactorySetUpCount,
    // Status bar after a download of a new version that was dropped, saying why.
    DownloadFailed,
    DownloadStalled,
    DownloadIncomplete,
    DownloadNotSaved,
    DownloadNotSigned,
    SignatureNotValid,
    // Status line when no device was found but a disk that may be one could not be
    // opened for want of access; %1 is the disk's device node.
    AccessRefused,
};

// The text in the program-wide language (Settings.Language).
std::u16string GetAddedText(AddedText text);
// The text in a language 0..5; any other number gives English.
std::u16string GetAddedText(int language, AddedText text);
