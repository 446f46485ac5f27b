/*
 * Builds the marker bytes for a form and writes them atomically to the marker's path in the drive
 * root, as FindRootFile resolves it; the file is then hidden unless the form is FactoryScan. A
 * write failure is logged and returns false.
 */
#include "device/MarkerFile.h"

#include "device/FindRootFile.h"
#include "platform/CoreLog.h"
#include "platform/FileAttributes.h"
#include "platform/FileIo.h"

#include <string>

std::string MarkerFileContent(char driveLetter, MarkerForm form)
{
    if (form == MarkerForm::Empty)
        return {};
    std::string path(1, driveLetter);
    path += form == MarkerForm::Collection ? "://" : ":\\";
    path += MarkerFileName;
    std::string bytes(80, '\0'); // the path, its terminating zero, zeros as filler
    bytes.replace(0, path.size(), path);
    return bytes;
}

bool WriteMarkerFile(const std::filesystem::path &driveRoot, char driveLetter, MarkerForm form)
{
    if (driveRoot.empty())
        return false;
    const std::filesystem::path file = FindRootFile(driveRoot, MarkerFileName);
    if (const FileResult result = FileIo::WriteAtomic(file, MarkerFileContent(driveLetter, form));
        !result) {
        CoreLog::Report(LogArea::Device, "marker file not written: " + result.What);
        return false;
    }
    if (form != MarkerForm::FactoryScan)
        SetHiddenAttribute(file); // nothing to do where the file system has no such flag
    return true;
}
