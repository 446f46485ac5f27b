#pragma once

#include <chrono>
#include <string>

// Watches a program this process has just started (its process id) for at most
// `settleTime`. A program that ends within that time with a non-zero exit status or by a
// signal failed at start (one whose libraries the dynamic loader cannot find ends at
// once, with status 127): the text says how it ended ("exit status 127", "signal 9"). A
// program still running after that time, or one that ended with status 0, has started:
// the text is empty. A program that ended is collected.
std::string FailedAtStart(int pid, std::chrono::milliseconds settleTime);
