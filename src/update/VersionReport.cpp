/*
 * Composes the multi-line --version text from the program file's version, its build stamp, the
 * trusted key and the test-key and package-manager flags. Each line ends with a line feed, and a
 * part that cannot be read is left out.
 */
#include "update/VersionReport.h"

#include "state/AppConstants.h"
#include "updater/checks/ReadBuildStamp.h"
#include "updater/checks/ReadFileVersion.h"
#include "updater/checks/UpdateKeyFile.h"

#include <cstdio>
#include <ctime>

std::string VersionReport(const std::filesystem::path &program, const UpdatePublicKey &key,
                          bool testKey, bool packageManaged)
{
    std::string report = std::string(ProgramName) + " " + VersionText + "\n";

    uint32_t mostSignificant = 0, leastSignificant = 0;
    // Room for the longest line: four parts of up to ten digits each, or an eight-digit stamp with
    // its 23-character date.
    char line[160];
    if (ReadFileVersion(program, mostSignificant, leastSignificant)) {
        std::snprintf(line, sizeof line, "version %u.%u.%u.%u\n", mostSignificant >> 16,
                      mostSignificant & 0xFFFF, leastSignificant >> 16, leastSignificant & 0xFFFF);
        report += line;
    }
    uint32_t stamp = 0;
    // A stamp equal to NoBuildStamp prints nothing. Any other stamp is seconds since 1970 in UTC:
    // 0x00015180 (86400) prints 1970-01-02 00:00:00 UTC.
    if (ReadBuildStamp(program, stamp) && stamp != NoBuildStamp) {
        const std::time_t time = stamp;
        std::tm utc{};
        gmtime_r(&time, &utc);
        char when[40];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
        std::snprintf(line, sizeof line, "build stamp 0x%08X (%s)\n", stamp, when);
        report += line;
    }
    report += "update key " + HexOf(key) + "\n";
    if (packageManaged)
        report += "installed by the package manager: new versions come through it\n";
    if (testKey)
        report += "TEST KEY: this build trusts the test update key; it is for testing only "
                  "and must never be released\n";
    return report;
}
