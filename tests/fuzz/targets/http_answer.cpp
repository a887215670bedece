// The HTTP answer handling: a loopback server answers the remote configuration query
// with the input, bytes as they come, and the game's transport and configuration
// handling take it from there through real frames.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_runtime.h"
#include "net/net_manager.h"
#include "net/net_monobehavior.h"

namespace {

// Answers every connection with the current answer, then closes it.
class RawServer {
public:
    // The zeroed address leaves the port at 0, which asks the system for a free one; getsockname
    // then reads which it was. The thread starts last because it uses the listener from its first
    // step.
    RawServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag lets the loop end, the join waits for it, and only then is the
    // listener closed, so the thread never polls a closed descriptor.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    // Called from the fuzzing thread while the server thread may be copying the answer, hence the
    // lock.
    void setAnswer(std::string answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(answer);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 50 ms limit brings the loop back to look at stop_ even when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            readRequestHead(c);
            std::string answer;
            {
                // Held for the copy only, so a slow client cannot block setAnswer.
                std::lock_guard<std::mutex> lock(mutex_);
                answer = answer_;
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                // One call may take only part of the answer, so the loop continues from what was
                // sent. MSG_NOSIGNAL turns a client that hung up into an error return instead of a
                // signal that would end the process.
                const ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }
    // Reads to the blank line that ends the request head, since closing a socket with unread input
    // can reset the connection and lose the answer. It gives up after 64 KiB, a second of silence
    // or an error, and the answer is sent in any case.
    static void readRequestHead(int c) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string answer_;
    std::thread thread_;
};

// First called while transport() prepares its settings, before the runtime exists, so at exit it
// is destroyed after the runtime.
RawServer& server() {
    static RawServer s;
    return s;
}

NetMonobehavior* transport() {
    static NetMonobehavior* t = [] {
        engine::BuildSettings settings;
        settings.remoteApiHost = "http://127.0.0.1:" + std::to_string(server().port());
        settings.accessKey = "fuzz-access-key";
        engine::Runtime& rt = fuzz::runtime("http-answer", settings);
        // The world owns the component and the runtime lasts for the whole process, so the pointer
        // can be kept across inputs.
        auto* made = rt.world.createObject("NetMonobehavior")->addComponent<NetMonobehavior>();
        // The first frames start the transport and its own start-up requests.
        for (int i = 0; i < 600 && (i < 2 || rt.requestsInFlight() > 0); ++i) rt.frame();
        return made;
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Must come first: it builds the runtime and installs it in the seam, which the next line
    // dereferences.
    NetMonobehavior* net = transport();
    engine::Runtime& rt = *engine::StaticEntrySeam::runtime();
    // Set before the request starts, so the server cannot answer it with the previous input.
    server().setAnswer(std::string(reinterpret_cast<const char*>(data), size));
    net->LoadEvent("fuzz", &NetManager::CallbackSuccess, &NetManager::CallbackFail);
    // The request's own time-out bounds this; the server always closes at once.
    for (int i = 0; i < 100000 && (i < 2 || rt.requestsInFlight() > 0); ++i) rt.frame();
    // A request still open after all those frames is reported as a crash, which is how the fuzzer
    // records a finding.
    if (rt.requestsInFlight() > 0) __builtin_trap();
    return 0;
}
