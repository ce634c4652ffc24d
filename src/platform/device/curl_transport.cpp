// The libcurl transport of WebRequests: one multi handle, advanced without blocking from Poll.
#include <curl/curl.h>

#include <map>

#include "platform/device/web_request.h"
#include "platform/scene/log.h"

namespace platform {
namespace {

struct Transfer {
    CURL* easy = nullptr;
    WebRequestId id = 0;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

class CurlTransport final : public WebTransport {
public:
    explicit CurlTransport(CURLM* multi) : multi_(multi) {}
    ~CurlTransport() override {
        for (auto& [id, transfer] : transfers_) Remove(*transfer);
        curl_multi_cleanup(multi_);
    }

    bool Start(WebRequestId id, const std::string& url, const WebRequestOptions& options,
               std::string& error) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->maxBodyBytes = options.maxBodyBytes;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            error = "libcurl could not make a request";
            return false;
        }
        transfer->easy = easy;
        const long timeoutMs = static_cast<long>(options.timeoutUs / 1000);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // https only, also after redirects: an answer can never send us to file:, http: or others.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            error = "libcurl could not start the request";
            return false;
        }
        transfers_[id] = std::move(transfer);
        return true;
    }

    void Cancel(WebRequestId id) override {
        const auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        Remove(*it->second);
        transfers_.erase(it);
    }

    void Poll(std::vector<WebCompletion>& out) override {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            if (transfer == nullptr) continue;
            WebCompletion done;
            done.id = transfer->id;
            const CURLcode code = message->data.result;
            if (code == CURLE_OK) {
                done.transferred = true;
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &done.status);
                done.body = std::move(transfer->body);
            } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                done.error = "the response is larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                done.error = "the request timed out";
            } else {
                done.error = transfer->errorText[0] != '\0' ? std::string(transfer->errorText)
                                                            : std::string(curl_easy_strerror(code));
            }
            out.push_back(std::move(done));
            const WebRequestId id = transfer->id;
            Remove(*transfer);
            transfers_.erase(id);
        }
    }

private:
    void Remove(Transfer& transfer) {
        if (transfer.easy == nullptr) return;
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    CURLM* multi_;
    std::map<WebRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<WebTransport> CreateCurlTransport() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        Log::Warning("Web requests: libcurl could not be initialised; requests will fail");
        return nullptr;
    }
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return nullptr;
    return std::make_unique<CurlTransport>(multi);
}

}  // namespace platform
