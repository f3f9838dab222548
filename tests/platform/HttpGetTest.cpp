/*
 * Fetches from a LocalHttpServer in both ways HttpGet offers: Send returns a request that finishes
 * while later engine frames run, and Fetch hands back the finished response directly. Failures are
 * read from HttpResponse, where networkError also covers error statuses, refused addresses and
 * answers over the size limit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpGet.h"
#include "platform/runtime/Engine.h"
#include "support/Frames.h"
#include "support/LocalHttpServer.h"

using namespace zorvik;
using zorvik::test::LocalHttpServer;
using zorvik::test::RunFramesUntil;

namespace {

TEST(HttpGet, AnswerArrivesOnALaterFrameNotInsideTheCall) {
    Engine engine;
    LocalHttpServer server;
    server.Serve("/doc", "hello");
    server.Start();
    int calls = 0;
    auto request = HttpGet::Send(server.Url("/doc"), [&calls](const HttpResponse&) { ++calls; });
    // No frame has run since Send, so the request must still be open here even if the server has
    // already answered.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return request->isDone(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(request->response().networkError);
    EXPECT_EQ(request->response().status, 200);
    EXPECT_EQ(request->response().body, "hello");
}

TEST(HttpGet, AnswersOverTheSizeLimitAreRefused) {
    LocalHttpServer server;
    server.Serve("/big", std::string(2000, 'x'));
    server.Start();
    HttpOptions options;
    options.maxBytes = 1000;
    HttpResponse r = HttpGet::Fetch(server.Url("/big"), options);
    EXPECT_TRUE(r.networkError);
    // An answer over the limit is dropped whole, not cut to its first 1000 bytes.
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("larger than 1000"), std::string::npos) << r.error;
    options.maxBytes = 2000;
    EXPECT_FALSE(HttpGet::Fetch(server.Url("/big"), options).networkError) << "exactly the limit is fine";
}

TEST(HttpGet, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "[YOUR_SUPPORT_VERSION_PAGE]"}) {
        HttpResponse r = HttpGet::Fetch(url, {});
        EXPECT_TRUE(r.networkError) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    // The scheme is matched without regard to case.
    EXPECT_TRUE(HttpGet::IsAllowedAddress("HTTPS://example.invalid/"));
}

TEST(HttpGet, ErrorStatusesAndRefusedConnectionsAreNetworkErrors) {
    LocalHttpServer server;
    server.Serve("/gone", "nope", 404);
    server.Start();
    HttpResponse notFound = HttpGet::Fetch(server.Url("/gone"), {});
    EXPECT_TRUE(notFound.networkError);
    // The status is kept beside the error flag, so a caller can tell a server that answered 404
    // from a connection that was never made, which leaves 0.
    EXPECT_EQ(notFound.status, 404);
    HttpResponse refused = HttpGet::Fetch(zorvik::test::RefusingUrl(), {});
    EXPECT_TRUE(refused.networkError);
    EXPECT_EQ(refused.status, 0);
}

// The HTTP library is loaded on the first transfer, not at start; when it is missing the
// reason names the file, and nothing is bound.
TEST(HttpGet, TheHttpLibraryLoadsOnDemandAndAMissingOneIsNamed) {
    std::string why;
    ASSERT_NE(CurlLibrary::Get(&why), nullptr) << why;
    CurlLibrary missing;
    EXPECT_FALSE(CurlLibrary::Load("libzorvik-no-such-curl.so.4", missing, why));
    EXPECT_NE(why.find("libzorvik-no-such-curl.so.4"), std::string::npos) << why;
    EXPECT_EQ(missing.easy_perform, nullptr);
}

}  // namespace
