#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// One 512-byte data record of a variant 'E' device: 12 hours from startHour, twelve
// 5-minute values per hour (least significant byte first), byte 292 = 15 on the last.
std::vector<uint8_t> MakeDeviceRecord(int year, int month, int day, int startHour,
                                      const uint16_t (&values)[12][12], bool last);

// A plausible day of a person who walks to work, takes a lunch walk and runs on some
// evenings: 288 five-minute step counts; the same seed gives the same day.
std::vector<uint16_t> DemoDaySteps(uint32_t seed, int weekday);

// Writes a Q7 into a simulator folder: devices/<name>.ini (variant 'E', holding data,
// drive letter `drive`, its clock a little ahead) and devices/<name>.records with the
// seven days before `today`. The drive folder itself is not made: creating it plugs
// the device in. Returns the number of steps it holds, -1 when it cannot be written.
long long WriteDemoDevice(const std::filesystem::path &folder, const std::string &name, char drive,
                          const std::tm &today);
