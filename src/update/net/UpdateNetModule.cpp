// The entry of the network module: the running program loads this file's library when an
// update first needs the network, and makes its transfers through this one function.
#include "update/net/QtUpdateHttp.h"

extern "C" __attribute__((visibility("default"))) UpdateHttp *
StridonMakeUpdateHttp(const UpdateNetworkOptions &options)
{
    return new QtUpdateHttp(options);
}
