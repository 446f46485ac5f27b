#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct BlockPartition {
    std::string Name;
    unsigned Major = 0;
    unsigned Minor = 0;
};

// A whole disk as sysfs describes it under <sys>/block/<name>.
struct BlockDisk {
    std::string Name; // sdb
    unsigned Major = 0;
    unsigned Minor = 0;
    bool Removable = false; // the "removable" attribute, or the disk sits on a USB bus
    bool Scsi = false;      // has a SCSI vendor text, so SCSI commands reach it
    std::string Vendor;     // the vendor text of its inquiry data, blanks trimmed
    std::string Model;
    // Its SCSI generic node (sg1), through which commands of every kind reach the
    // device for a user who may open it read-write; empty while sg is not loaded.
    std::string Generic;
    std::vector<BlockPartition> Partitions;

    // The node commands go to: the SCSI generic node, else the disk itself.
    std::string CommandNode() const { return Generic.empty() ? Name : Generic; }

    bool Holds(unsigned major, unsigned minor) const;
};

// Reads every disk below <sysRoot>/block. Unreadable entries are skipped.
std::vector<BlockDisk> ReadBlockDisks(const std::filesystem::path &sysRoot);

// Parses a "major:minor" text as found in the sysfs "dev" attribute.
bool ParseDevNumber(const std::string &text, unsigned &major, unsigned &minor);
