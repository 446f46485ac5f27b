// The network code as the running program uses it: carried as bytes, loaded from memory
// on the first transfer.
#include "UpdateNetModule.h"
#include "support/TempDir.h"
#include "update/UpdateHttpMaker.h"
#include "update/UpdateTestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

TEST(UpdateNetModule, TransfersGoThroughTheModuleLoadedFromMemory)
{
    // The maker keeps a view of the bytes, as the program's are there until it ends.
    static const std::string image =
        TempDir::Read(std::filesystem::path(STRIDON_BINARY_DIR) / "src/stridon2-net.so");
    ASSERT_GT(image.size(), 1000u);
    UpdateTestServer server;
    ASSERT_TRUE(server.Listening());
    ServedFile file;
    file.Body = "a file from the update server";
    server.Serve(QStringLiteral("file.bin"), file);

    InstallUpdateNetModule(image);
    UpdateNetworkOptions options;
    options.SystemProxies = false;
    std::unique_ptr<UpdateHttp> http = UpdateHttpMaker::Make(options);
    ASSERT_EQ(http->Open(server.Url(QStringLiteral("file.bin"))), UpdateHttp::Result::Ok);
    EXPECT_EQ(http->AnnouncedLength(), file.Body.size());
    QByteArray bytes;
    ASSERT_EQ(http->ReadUpTo(bytes, 1000), UpdateHttp::Result::Ok);
    EXPECT_EQ(bytes, file.Body);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].Headers.value("user-agent"), "Update search");
    http.reset();
    UpdateHttpMaker::Install(nullptr);
}

TEST(UpdateNetModule, WithoutNetworkCodeEveryTransferFailsAsAnUnreachableServer)
{
    UpdateHttpMaker::Install(nullptr);
    const std::unique_ptr<UpdateHttp> http = UpdateHttpMaker::Make(UpdateNetworkOptions());
    EXPECT_EQ(http->Open(QStringLiteral("http://127.0.0.1:9/x")), UpdateHttp::Result::OpenFailed);
    QByteArray bytes = "left over";
    EXPECT_EQ(http->ReadSome(bytes, 10), UpdateHttp::Result::Failed);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(http->AnnouncedLength(), -1);
}
