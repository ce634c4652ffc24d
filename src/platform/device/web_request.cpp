/*
 * Runs HTTPS GETs that callers start, poll and release by id, and supplies a scripted transport
 * that answers without a network. Get records an entry and hands the address to the transport;
 * Poll collects completions, judges body size and status, then fails whatever has run too long.
 * However a request ends, Finish stores its response, and the entry stays readable until Release.
 * Entries stay pending only while a transport is set, because Get and SetTransport finish them
 * otherwise.
 */
#include "platform/device/web_request.h"

#include "platform/device/address_opener.h"

namespace platform {

bool IsFetchableAddress(std::string_view url) {
    if (CheckAddress(url) != AddressCheck::Ok) return false;
    constexpr std::string_view prefix = "https://";
    // The prefix has 8 characters, so an address with nothing after it is turned down and the loop
    // below stays inside url.
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = url[i];
        // Only url needs folding, since prefix is already lower case; an upper-case scheme
        // therefore passes.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void FakeWebTransport::Respond(std::string url, long status, std::string body) {
    scripts_[std::move(url)] = Script{Script::Kind::Answer, status, std::move(body)};
}

void FakeWebTransport::Fail(std::string url, std::string error) {
    // The error text travels in the script's body field, and Poll reads it back as the
    // completion's error.
    scripts_[std::move(url)] = Script{Script::Kind::Failure, 0, std::move(error)};
}

void FakeWebTransport::Hold(std::string url) {
    scripts_[std::move(url)] = Script{Script::Kind::Silence, 0, {}};
}

bool FakeWebTransport::Start(WebRequestId id, const std::string& url, const WebRequestOptions&,
                             std::string&) {
    requested_.push_back(url);
    // The script is looked up in Poll, not here, so one set after the start but before the next
    // poll still applies.
    pending_.emplace_back(id, url);
    return true;
}

void FakeWebTransport::Cancel(WebRequestId id) {
    std::erase_if(pending_, [id](const auto& p) { return p.first == id; });
}

void FakeWebTransport::Poll(std::vector<WebCompletion>& out) {
    std::vector<std::pair<WebRequestId, std::string>> still;
    for (auto& [id, url] : pending_) {
        const auto it = scripts_.find(url);
        if (it == scripts_.end()) {
            out.push_back({id, false, 0, {}, "no network answer for " + url});
            continue;
        }
        const Script& script = it->second;
        switch (script.kind) {
            case Script::Kind::Answer: out.push_back({id, true, script.status, script.body, {}}); break;
            case Script::Kind::Failure: out.push_back({id, false, 0, {}, script.body}); break;
            // Silent requests are carried over and looked up again at each poll, so a later
            // Respond or Fail can still end them.
            case Script::Kind::Silence: still.emplace_back(id, url); break;
        }
    }
    pending_ = std::move(still);
}

WebRequests::WebRequests(std::unique_ptr<WebTransport> transport) : transport_(std::move(transport)) {}

WebRequests::~WebRequests() = default;

void WebRequests::Finish(Entry& entry, WebResponse response) {
    entry.done = true;
    entry.response = std::move(response);
}

WebRequestId WebRequests::Get(std::string_view url, WebRequestOptions options) {
    const WebRequestId id = nextId_++;
    Entry& entry = entries_[id];
    entry.options = options;
    // Time counts from the clock given to the latest Poll, because Get receives no clock of its
    // own.
    entry.startUs = nowUs_;
    if (!IsFetchableAddress(url)) {
        Finish(entry, {false, 0, {}, "only https addresses can be fetched"});
        return id;
    }
    std::string error;
    if (transport_ == nullptr) {
        Finish(entry, {false, 0, {}, "no network transport"});
    } else if (!transport_->Start(id, std::string(url), options, error)) {
        Finish(entry, {false, 0, {}, error.empty() ? std::string("the request could not start") : error});
    }
    return id;
}

bool WebRequests::IsDone(WebRequestId id) const {
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.done;
}

const WebResponse* WebRequests::Result(WebRequestId id) const {
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.done ? &it->second.response : nullptr;
}

void WebRequests::Release(WebRequestId id) {
    const auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (!it->second.done && transport_ != nullptr) transport_->Cancel(id);
    // This destroys the stored response, so a pointer obtained from Result must not be used
    // afterwards.
    entries_.erase(it);
}

int WebRequests::PendingCount() const {
    int count = 0;
    for (const auto& [id, entry] : entries_) count += entry.done ? 0 : 1;
    return count;
}

void WebRequests::Poll(std::int64_t nowUs) {
    nowUs_ = nowUs;
    if (transport_ == nullptr) return;
    completions_.clear();
    transport_->Poll(completions_);
    for (WebCompletion& done : completions_) {
        const auto it = entries_.find(done.id);
        // Completions of released or already finished requests are dropped, so a response that
        // Result has handed out is not overwritten.
        if (it == entries_.end() || it->second.done) continue;
        Entry& entry = it->second;
        if (!done.transferred) {
            Finish(entry, {false, 0, {}, done.error.empty() ? std::string("the request failed") : done.error});
        } else if (done.body.size() > entry.options.maxBodyBytes) {
            // The curl transport stops reading past the limit itself; this also guards other transports.
            Finish(entry, {false, done.status, {},
                           "the response is larger than " + std::to_string(entry.options.maxBodyBytes) +
                               " bytes"});
        } else if (done.status < 200 || done.status > 299) {
            // A reported 301 ends here with its status kept and its body dropped, while a 204
            // counts as success.
            Finish(entry, {false, done.status, {}, "HTTP status " + std::to_string(done.status)});
        } else {
            Finish(entry, {true, done.status, std::move(done.body), {}});
        }
    }
    for (auto& [id, entry] : entries_) {
        // Runs after the completions, so an answer arriving in the same poll as the deadline wins.
        // A request started at 2,000,000 with a limit of 15,000,000 fails once nowUs reaches
        // 17,000,000.
        if (entry.done || nowUs - entry.startUs < entry.options.timeoutUs) continue;
        transport_->Cancel(id);
        Finish(entry, {false, 0, {}, "the request timed out"});
    }
}

void WebRequests::SetTransport(std::unique_ptr<WebTransport> transport) {
    for (auto& [id, entry] : entries_) {
        if (entry.done) continue;
        // The old transport has to cancel before it is replaced below, as it alone knows these
        // transfers.
        if (transport_ != nullptr) transport_->Cancel(id);
        Finish(entry, {false, 0, {}, "cancelled"});
    }
    transport_ = std::move(transport);
}

}  // namespace platform
