#pragma once
// Web requests: HTTPS GETs polled on the main thread, with time-out and size limits.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Limits of one request.
struct WebRequestOptions {
    std::int64_t timeoutUs = 15'000'000;     ///< whole request, unscaled microseconds
    std::size_t maxBodyBytes = 4u << 20;     ///< a longer body fails the request
};

/// The outcome of a finished request.
struct WebResponse {
    bool success = false;  ///< transfer completed with a 2xx status and a body within the limit
    long status = 0;       ///< HTTP status, 0 when no answer came
    std::string body;      ///< the body (empty on failure)
    std::string error;     ///< why it failed; empty on success
};

/// Identifies a request; 0 is never handed out. Ids are never reused.
using WebRequestId = std::uint64_t;

/// One finished transfer reported by a transport.
struct WebCompletion {
    WebRequestId id = 0;
    bool transferred = false;  ///< the server answered (status and body are meaningful)
    long status = 0;
    std::string body;
    std::string error;
};

/// Moves bytes for WebRequests: libcurl in the game, a scripted fake in tests.
class WebTransport {
public:
    virtual ~WebTransport() = default;
    /// Starts a GET of an already checked https address. Returns false with error when it cannot.
    virtual bool Start(WebRequestId id, const std::string& url, const WebRequestOptions& options,
                       std::string& error) = 0;
    /// Abandons a transfer; it is never reported.
    virtual void Cancel(WebRequestId id) = 0;
    /// Advances transfers without blocking and appends the finished ones to out.
    virtual void Poll(std::vector<WebCompletion>& out) = 0;
};

/// libcurl's multi interface, driven from Poll (no threads of ours). Returns nullptr when libcurl
/// cannot be initialised.
std::unique_ptr<WebTransport> CreateCurlTransport();

/// A transport that answers from a script, for tests and headless runs.
class FakeWebTransport final : public WebTransport {
public:
    /// Every later GET of url answers status and body at the next poll.
    void Respond(std::string url, long status, std::string body);
    /// Every later GET of url fails with error (no answer from the server) at the next poll.
    void Fail(std::string url, std::string error);
    /// Every later GET of url never answers (for time-outs).
    void Hold(std::string url);
    /// Every address requested, oldest first.
    const std::vector<std::string>& Requested() const { return requested_; }

    bool Start(WebRequestId id, const std::string& url, const WebRequestOptions& options,
               std::string& error) override;
    void Cancel(WebRequestId id) override;
    void Poll(std::vector<WebCompletion>& out) override;

private:
    struct Script {
        enum class Kind { Answer, Failure, Silence } kind = Kind::Answer;
        long status = 0;
        std::string body;
    };
    std::map<std::string, Script, std::less<>> scripts_;
    std::vector<std::pair<WebRequestId, std::string>> pending_;
    std::vector<std::string> requested_;
};

/// Whether url may be fetched: https only, with a host, and no unsafe characters.
bool IsFetchableAddress(std::string_view url);

/// The engine's web requests: started by game code, advanced once a frame by Poll, read when done.
class WebRequests {
public:
    explicit WebRequests(std::unique_ptr<WebTransport> transport);
    ~WebRequests();

    /// Starts a GET. An address that is not https (or is malformed) fails at once: the returned
    /// request is already done with an error.
    WebRequestId Get(std::string_view url, WebRequestOptions options = {});
    /// True once the request finished (success or failure). False for unknown ids.
    bool IsDone(WebRequestId id) const;
    /// The response of a finished request, or nullptr while pending or for unknown ids.
    const WebResponse* Result(WebRequestId id) const;
    /// Forgets a request (cancelling it when still running). Safe on unknown ids.
    void Release(WebRequestId id);
    /// Advances transfers and enforces time-outs; nowUs is the unscaled clock.
    void Poll(std::int64_t nowUs);
    /// Number of requests not yet done.
    int PendingCount() const;

    /// Swaps the transport; running requests fail with "cancelled".
    void SetTransport(std::unique_ptr<WebTransport> transport);
    WebTransport* Transport() const { return transport_.get(); }

private:
    struct Entry {
        WebRequestOptions options;
        std::int64_t startUs = 0;
        bool done = false;
        WebResponse response;
    };
    void Finish(Entry& entry, WebResponse response);

    std::unique_ptr<WebTransport> transport_;
    std::map<WebRequestId, Entry> entries_;
    std::vector<WebCompletion> completions_;
    WebRequestId nextId_ = 1;
    std::int64_t nowUs_ = 0;
};

}  // namespace platform
