/*
 * Runs WebRequests over a fake transport whose answers are scripted per address, so no test needs
 * a network. Get returns an id at once, Poll moves requests on with the time it is given, and
 * IsDone and Result are then asked by id. Bad addresses and a swapped transport finish a request
 * without a Poll. A finished request has a WebResponse with either success or an error text.
 */
#include "platform/device/web_request.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Microseconds: one frame is 20 ms, so five frames make 100 ms.
constexpr std::int64_t kFrameUs = 20'000;

// Web requests over a scripted transport, polled like the late phase of each frame.
struct WebFixture {
    WebFixture() {
        auto transport = std::make_unique<FakeWebTransport>();
        // The raw pointer is taken before ownership moves into WebRequests, so tests can still
        // script the transport; it is good only while web keeps that transport.
        fake = transport.get();
        web = std::make_unique<WebRequests>(std::move(transport));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            nowUs += kFrameUs;
            web->Poll(nowUs);
        }
    }
    FakeWebTransport* fake = nullptr;
    std::unique_ptr<WebRequests> web;
    std::int64_t nowUs = 0;
};

constexpr const char* kInfo = "https://example.com/moreapps/moreappsbundle";

TEST(WebRequestsTest, AnAnsweredRequestIsDoneAtTheNextPollWithStatusAndBody) {
    WebFixture f;
    f.fake->Respond(kInfo, 200, R"({"bundleversion": 3})");
    const WebRequestId id = f.web->Get(kInfo);
    // The answer is already scripted, yet nothing completes inside Get; until a Poll the result is
    // null.
    EXPECT_FALSE(f.web->IsDone(id));
    EXPECT_EQ(f.web->Result(id), nullptr);
    EXPECT_EQ(f.web->PendingCount(), 1);
    f.Frames(1);
    ASSERT_TRUE(f.web->IsDone(id));
    const WebResponse* response = f.web->Result(id);
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->success);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"bundleversion": 3})");
    EXPECT_TRUE(response->error.empty());
    EXPECT_EQ(f.fake->Requested(), std::vector<std::string>{kInfo});
}

TEST(WebRequestsTest, AddressesThatAreNotHttpsFailAtOnceWithoutReachingTheNetwork) {
    WebFixture f;
    // Besides other schemes, the list holds an https address without a host and one with a space
    // in it.
    for (const char* url : {"http://example.com/x", "file:///etc/passwd", "ftp://example.com", "https://",
                            "https://example.com/a b", "javascript:alert(1)", ""}) {
        const WebRequestId id = f.web->Get(url);
        // No frame has run, so the refusal must be complete when Get returns.
        ASSERT_TRUE(f.web->IsDone(id)) << url;
        EXPECT_FALSE(f.web->Result(id)->success) << url;
        EXPECT_FALSE(f.web->Result(id)->error.empty()) << url;
    }
    EXPECT_TRUE(f.fake->Requested().empty());
}

TEST(WebRequestsTest, FailurePathsEndWithAnErrorText) {
    struct Case {
        const char* name;
        void (*script)(FakeWebTransport&);
        std::string_view errorPart;
        // The HTTP status is kept when the server did answer, even if the body was too large, and
        // is 0 when no answer came.
        long status;
    };
    const Case cases[] = {
        {"network failure", [](FakeWebTransport& t) { t.Fail(kInfo, "Could not resolve host"); },
         "Could not resolve host", 0},
        {"server error", [](FakeWebTransport& t) { t.Respond(kInfo, 500, "oops"); }, "500", 500},
        {"not found", [](FakeWebTransport& t) { t.Respond(kInfo, 404, ""); }, "404", 404},
        {"oversize body", [](FakeWebTransport& t) { t.Respond(kInfo, 200, std::string(2049, 'x')); }, "larger",
         200},
        {"unscripted", [](FakeWebTransport&) {}, "no network answer", 0},
    };
    for (const Case& c : cases) {
        WebFixture f;
        c.script(*f.fake);
        // The limit is 2048 bytes, so the scripted body of 2049 is one byte over.
        const WebRequestId id = f.web->Get(kInfo, {.maxBodyBytes = 2048});
        f.Frames(1);
        ASSERT_TRUE(f.web->IsDone(id)) << c.name;
        const WebResponse& response = *f.web->Result(id);
        EXPECT_FALSE(response.success) << c.name;
        // A failed request hands out no body, not even the "oops" the server sent with its 500.
        EXPECT_TRUE(response.body.empty()) << c.name;
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << c.name << ": " << response.error;
    }
}

TEST(WebRequestsTest, ABodyExactlyAtTheLimitIsAccepted) {
    WebFixture f;
    f.fake->Respond(kInfo, 200, std::string(2048, 'x'));
    const WebRequestId id = f.web->Get(kInfo, {.maxBodyBytes = 2048});
    f.Frames(1);
    EXPECT_TRUE(f.web->Result(id)->success);
}

TEST(WebRequestsTest, ARequestWithoutAnAnswerTimesOutOnTheUnscaledClock) {
    WebFixture f;
    f.fake->Hold(kInfo);
    const WebRequestId id = f.web->Get(kInfo, {.timeoutUs = 100'000});
    // Four frames reach 80000 of the 100000 microseconds; the fifth lands exactly on the limit,
    // which already counts as timed out.
    f.Frames(4);
    EXPECT_FALSE(f.web->IsDone(id));
    f.Frames(1);
    ASSERT_TRUE(f.web->IsDone(id));
    EXPECT_FALSE(f.web->Result(id)->success);
    EXPECT_NE(f.web->Result(id)->error.find("timed out"), std::string::npos);
    EXPECT_EQ(f.web->PendingCount(), 0);
}

TEST(WebRequestsTest, ReleasedAndUnknownRequestsAreForgotten) {
    WebFixture f;
    f.fake->Hold(kInfo);
    const WebRequestId id = f.web->Get(kInfo);
    f.web->Release(id);
    // Releasing an id twice, or one that was never given out, has no effect.
    f.web->Release(id);
    f.web->Release(987654);
    f.Frames(1);
    // A released request never reports done, so code that waits for IsDone must not release the id
    // first.
    EXPECT_FALSE(f.web->IsDone(id));
    EXPECT_EQ(f.web->Result(id), nullptr);
    EXPECT_EQ(f.web->PendingCount(), 0);
    EXPECT_NE(f.web->Get(kInfo), id);  // ids are never reused
}

TEST(WebRequestsTest, SwappingTheTransportCancelsRunningRequests) {
    WebFixture f;
    f.fake->Hold(kInfo);
    const WebRequestId id = f.web->Get(kInfo);
    // The fixture's fake pointer still refers to the old transport, so it is not used from here
    // on.
    f.web->SetTransport(std::make_unique<FakeWebTransport>());
    // Cancelled requests finish as failures inside the swap, so nobody is left waiting for an
    // answer from the old transport.
    ASSERT_TRUE(f.web->IsDone(id));
    EXPECT_FALSE(f.web->Result(id)->success);
}

TEST(WebRequestsTest, TheCurlTransportRefusesToStartWithoutTouchingTheNetworkForBadAddresses) {
    // Only the address check runs: nothing here may need a network in CI.
    WebRequests web(CreateCurlTransport());
    const WebRequestId id = web.Get("http://127.0.0.1:9/");
    ASSERT_TRUE(web.IsDone(id));
    EXPECT_FALSE(web.Result(id)->success);
}

}  // namespace
}  // namespace platform
