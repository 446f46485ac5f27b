// Writes a simulated Q7 with a week of sample activity into a simulator folder
// (scripts/run --demo). Creating <folder>/drives/<letter> afterwards plugs it in.
#include "platform/sim/DemoDevice.h"

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: stridon2-demo <simulator folder>\n");
        return 2;
    }
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const long long steps = WriteDemoDevice(argv[1], "q7", 'E', today);
    if (steps < 0) {
        std::fprintf(stderr, "stridon2-demo: cannot write to %s\n", argv[1]);
        return 1;
    }
    std::printf("A Q7 with %lld steps of the last seven days is ready in %s\n", steps, argv[1]);
    return 0;
}
