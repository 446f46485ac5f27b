/*
 * Installs a maker for update transfers that loads the network library from memory on first use. A
 * function-local static keeps the result, so loading, and any report of failure, happens once.
 */
#include "UpdateNetModule.h"

#include "platform/CoreLog.h"
#include "platform/MemoryLibrary.h"
#include "update/UpdateHttpMaker.h"

#include <memory>
#include <string>

namespace
{

using MakeFunction = UpdateHttp *(*)(const UpdateNetworkOptions &);

// Loads the module once, on the first call, and keeps it loaded.
MakeFunction LoadOnce(std::string_view image)
{
    // Kept alive for the whole program so the entry point found in it stays valid.
    static std::unique_ptr<MemoryLibrary> library;
    // Initialised on the first call only; an image passed on a later call is ignored.
    static const MakeFunction make = [image] {
        std::string why;
        library = MemoryLibrary::Load(image, "stridon2-net", why);
        MakeFunction found = nullptr;
        if (library) {
            found = reinterpret_cast<MakeFunction>(library->Symbol("StridonMakeUpdateHttp"));
            if (!found)
                why = "the network module has no entry";
        }
        if (!found)
            CoreLog::Report(LogArea::Update, "The network code cannot be loaded: " + why);
        return found;
    }();
    return make;
}

} // namespace

void InstallUpdateNetModule(std::string_view image)
{
    UpdateHttpMaker::Install(
        [image](const UpdateNetworkOptions &options) -> std::unique_ptr<UpdateHttp> {
            const MakeFunction make = LoadOnce(image);
            // Without an entry point no transfer object is made, and callers get a null pointer.
            return make ? std::unique_ptr<UpdateHttp>(make(options)) : nullptr;
        });
}
