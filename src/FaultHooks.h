#pragma once

class PlatformLayer;

// Lets the crash, pull and disk-full tests drive the whole program from outside, at
// exactly the n-th of its steps (see StepWatch):
//   STRIDON_STEP_LOG=<file>              appends "<n> <what>" for every step
//   STRIDON_STOP_AT_STEP=<n>             the program is killed (SIGKILL) before step n
//   STRIDON_PULL_AT_STEP=<n>             before step n every simulated device is pulled
//                                        (its drive folder and device file are moved to
//                                        <simulator>/pulled); once the collection run has
//                                        ended it is plugged in again
//   STRIDON_DISK_FULL_AFTER_WRITES=<n>   after n file writes the disk is full
//   STRIDON_QUIT_AFTER_RUNS=<n>          the program ends when n collection runs ended
//   STRIDON_UNATTENDED=1                 dialogs show nothing and take their default answer
// Without these variables nothing changes.
void InstallFaultHooks(PlatformLayer &platform);
