// The libcurl transport against local sockets only: nothing here reaches a network.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/device/web_request.h"

namespace platform {
namespace {

// A loopback port: listening (accepts the connection, never answers) or closed (refuses it).
class LocalPort {
public:
    explicit LocalPort(bool listen) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listen) {
            ::listen(fd_, 4);
        } else {
            ::close(fd_);  // nothing listens here any more: connections are refused
            fd_ = -1;
        }
    }
    ~LocalPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/moreapps"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(CurlTransportTest, ARefusedConnectionEndsWithCurlsErrorText) {
    const LocalPort closed(false);
    WebRequests web(CreateCurlTransport());
    ASSERT_NE(web.Transport(), nullptr);
    const WebRequestId id = web.Get(closed.Url());
    // The refusal arrives from the loopback device; keep polling without advancing our clock.
    for (int i = 0; i < 100000 && !web.IsDone(id); ++i) web.Poll(0);
    ASSERT_TRUE(web.IsDone(id));
    EXPECT_FALSE(web.Result(id)->success);
    EXPECT_EQ(web.Result(id)->status, 0);
    EXPECT_FALSE(web.Result(id)->error.empty());
}

TEST(CurlTransportTest, AServerThatNeverAnswersIsCutOffAtTheTimeOut) {
    const LocalPort silent(true);
    WebRequests web(CreateCurlTransport());
    const WebRequestId id = web.Get(silent.Url(), {.timeoutUs = 5'000'000});
    const WebRequestId left = web.Get(silent.Url());  // still running when the requests go away
    web.Poll(0);
    web.Poll(1'000'000);
    EXPECT_FALSE(web.IsDone(id));
    web.Poll(5'000'000);
    ASSERT_TRUE(web.IsDone(id));
    EXPECT_NE(web.Result(id)->error.find("timed out"), std::string::npos);
    EXPECT_FALSE(web.IsDone(left));
}

}  // namespace
}  // namespace platform
