#pragma once

#include "update/UpdateHttp.h"

#include <functional>
#include <memory>

// Makes the transfers of the update thread. The program installs one that loads the
// network code on first use; tests install the network code linked in.
class UpdateHttpMaker
{
public:
    using Maker = std::function<std::unique_ptr<UpdateHttp>(const UpdateNetworkOptions &)>;

    static void Install(Maker maker);
    static Maker Installed();
    // A transfer from the installed maker. Without a maker, or when it cannot make one,
    // a transfer that fails every request, so the update reports the failure as any
    // unreachable server.
    static std::unique_ptr<UpdateHttp> Make(const UpdateNetworkOptions &options);
};
