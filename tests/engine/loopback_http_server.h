/*
 * An acceptor thread takes connections and gives each a thread, which reads a request, records it,
 * calls the handler and sends the reply; a reply with keepAlive set lets the same connection carry
 * another. The record and the connection list each have their own mutex. A shared stop flag ends
 * the waits on sockets, which are cut into slices of 20 ms so that the destructor can join the
 * threads soon. Handlers run on the connection threads, possibly several at once, so they must
 * guard state of their own.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for driving the HTTP client over real
// sockets. It records every request exactly as it arrived (header order,
// framing) and answers as the test's handler says: at once, late, or never.
// One request per connection; each connection gets its own thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace loopback {

// HTTP header names ignore case. Passing both ends also compares the lengths, so "Accept" does not
// match "Accept-Encoding". The casts are needed because tolower() is undefined for negative char
// values.
inline bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;                                          // decoded
    bool chunked = false;                                      // the body came in chunked framing

    // A repeated header gives one entry for each time it came, and a header with an empty value
    // gives one empty string, which sets it apart from a missing one.
    std::vector<std::string> values(std::string_view name) const {
        std::vector<std::string> found;
        for (const auto& [key, value] : headers) {
            if (sameName(key, name)) found.push_back(value);
        }
        return found;
    }
    bool has(std::string_view name) const { return !values(name).empty(); }
    // Position of the first header with this name, or -1.
    int position(std::string_view name) const {
        for (std::size_t i = 0; i < headers.size(); ++i) {
            if (sameName(headers[i].first, name)) return static_cast<int>(i);
        }
        return -1;
    }
};

// serveOne() looks at dropConnection first, then at neverAnswer, and only then at the delay, so an
// earlier one makes the later fields irrelevant.
struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
    bool neverAnswer = false;     // hold the connection open until the client gives up
    bool announceLength = true;   // false: no Content-Length, the body ends at close
    // Needs announceLength as well, since a body without a length ends only when the connection
    // does.
    bool keepAlive = false;       // keep the connection for the client's next request
    bool dropConnection = false;  // close at once without answering, as a server that timed the connection out
};

// Sole owner of a descriptor. Declaring the move operations rules out copies, and a moved-from
// object holds -1, so no descriptor is closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A loopback port that nothing listens on, so connecting to it is refused.
inline int closedPort() {
    // The port in the address stays 0, so the system picks a free one; getsockname() then tells
    // which.
    FileDescriptor socketFd(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socketFd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("loopback: bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(socketFd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);  // released on return; nothing listens there
}

class Server {
public:
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    // If binding or listening fails, the throw comes before the thread exists, so there is nothing
    // to join.
    explicit Server(Handler handler) : handler_(std::move(handler)), listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        int on = 1;
        ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // any free port
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_.get(), 256) != 0) {
            throw std::runtime_error("loopback: cannot listen on 127.0.0.1");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~Server() {
        // The order matters: once the acceptor has been joined, no connection can be added while
        // the list is being worked through. The connection threads do not take this mutex, so
        // joining them under it cannot deadlock.
        stop_ = true;
        acceptor_.join();
        std::lock_guard lock(connectionsMutex_);
        for (auto& connection : connections_) connection.thread.join();
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // Returns a copy made under the lock, so a test can go through it while more requests arrive.
    std::vector<ReceivedRequest> received() const {
        std::lock_guard lock(receivedMutex_);
        return received_;
    }
    std::size_t connectionsAccepted() const { return accepted_.load(); }

private:
    struct Connection {
        std::thread thread;
        // Shared by the list entry and the thread, which sets it as its last act.
        std::shared_ptr<std::atomic<bool>> finished;
    };

    // Reads from one socket with short waits so that shutdown is never stuck.
    class Reader {
    public:
        // Does not own the socket; the descriptor held by serve() has to outlive it.
        Reader(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}

        // One recv() may bring several lines, part of a body or even the next request, so what
        // follows the line stays in the buffer for later calls.
        bool line(std::string& out) {
            for (;;) {
                std::size_t end = buffer_.find("\r\n");
                if (end != std::string::npos) {
                    out = buffer_.substr(0, end);
                    buffer_.erase(0, end + 2);
                    return true;
                }
                if (!fill()) return false;
            }
        }
        // Appends to the output instead of replacing it, which lets readRequest() gather all
        // chunks in one body.
        bool exact(std::size_t count, std::string& out) {
            while (buffer_.size() < count) {
                if (!fill()) return false;
            }
            out.append(buffer_, 0, count);
            buffer_.erase(0, count);
            return true;
        }
        // Waits until the peer closes the connection or the server stops.
        void untilClosed() {
            while (fill()) buffer_.clear();
        }

    private:
        // Returns false when the peer closed, the socket failed or the server is stopping; callers
        // treat these alike and give up the connection.
        bool fill() {
            while (!stop_) {
                pollfd waiting{fd_, POLLIN, 0};
                int ready = ::poll(&waiting, 1, 20);
                if (ready < 0) return false;
                if (ready == 0) continue;
                char chunk[16384];
                ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
                if (got <= 0) return false;
                buffer_.append(chunk, static_cast<std::size_t>(got));
                return true;
            }
            return false;
        }

        int fd_;
        const std::atomic<bool>& stop_;
        std::string buffer_;
    };

    void acceptLoop() {
        while (!stop_) {
            pollfd waiting{listener_.get(), POLLIN, 0};
            // A time-out and a failed poll both just lead back to the check of the stop flag.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int fd = ::accept(listener_.get(), nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            auto finished = std::make_shared<std::atomic<bool>>(false);
            std::lock_guard lock(connectionsMutex_);
            // Joins threads that are done, so that they do not pile up while the server runs.
            reapFinished();
            // The descriptor object is made inside the thread and is gone when serve() returns, so
            // the socket is closed before the flag is set.
            connections_.push_back(Connection{std::thread([this, fd, finished] {
                                                  serve(FileDescriptor(fd));
                                                  *finished = true;
                                              }),
                                              finished});
        }
    }

    void reapFinished() {
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (*it->finished) {
                // Returns almost at once, because the flag is the last thing the thread sets.
                it->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Strips the blanks and tabs that HTTP allows around a header value; a value of nothing else
    // becomes empty.
    static std::string trim(std::string_view text) {
        std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) return "";
        std::size_t last = text.find_last_not_of(" \t");
        return std::string(text.substr(first, last - first + 1));
    }

    // Returns false when the input ends early or has the wrong form. A length that is not a number
    // makes stoul() throw, which serveOne() catches.
    bool readRequest(Reader& reader, ReceivedRequest& request) {
        std::string line;
        if (!reader.line(line)) return false;
        // For "GET /log HTTP/1.1" the spaces are at 3 and 8, so the target is the 4 characters
        // from position 4, "/log".
        std::size_t firstSpace = line.find(' ');
        std::size_t secondSpace = line.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
        request.method = line.substr(0, firstSpace);
        request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        for (;;) {
            if (!reader.line(line)) return false;
            if (line.empty()) break;
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) return false;
            request.headers.emplace_back(line.substr(0, colon), trim(std::string_view(line).substr(colon + 1)));
        }
        auto encoding = request.values("Transfer-Encoding");
        // Checked before Content-Length, because chunked framing takes precedence in HTTP/1.1.
        if (!encoding.empty() && encoding.front().find("chunked") != std::string::npos) {
            request.chunked = true;
            for (;;) {
                if (!reader.line(line)) return false;
                // The size is hexadecimal and may be followed by an extension after a semicolon:
                // "1F4;x" means 500 bytes.
                std::size_t size = std::stoul(line.substr(0, line.find(';')), nullptr, 16);
                if (size == 0) {
                    do {  // trailers, up to the empty line
                        if (!reader.line(line)) return false;
                    } while (!line.empty());
                    return true;
                }
                std::string crlf;
                // The line break after the data is not part of the size. Left unread, it would be
                // taken for an empty size line on the next turn.
                if (!reader.exact(size, request.body) || !reader.exact(2, crlf) || crlf != "\r\n") return false;
            }
        }
        auto length = request.values("Content-Length");
        // With neither header there is no body, as for a plain GET.
        if (!length.empty()) return reader.exact(std::stoul(length.front()), request.body);
        return true;
    }

    static const char* reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 302: return "Found";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
        }
    }

    // send() may take just part of the data, so the loop drops what was sent and goes on.
    // MSG_NOSIGNAL keeps a closed peer from killing the process with SIGPIPE, and MSG_DONTWAIT
    // keeps a full socket from blocking past the check of the stop flag.
    bool sendAll(int fd, std::string_view data) {
        while (!data.empty() && !stop_) {
            pollfd waiting{fd, POLLOUT, 0};
            int ready = ::poll(&waiting, 1, 20);
            if (ready < 0) return false;
            if (ready == 0) continue;
            ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
                return false;  // the client hung up, e.g. after it hit its size cap
            }
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        // Data is left over here only if the server was stopped midway.
        return data.empty();
    }

    void serve(FileDescriptor connection) {
        // One reader for the whole connection, since its buffer may already hold the start of the
        // next request.
        Reader reader(connection.get(), stop_);
        while (serveOne(connection, reader)) {
        }
    }

    // One request on the connection; true when the connection stays open for another.
    bool serveOne(FileDescriptor& connection, Reader& reader) {
        ReceivedRequest request;
        try {
            if (!readRequest(reader, request)) return false;
        } catch (const std::exception&) {
            return false;  // unreadable framing; the test sees no recorded request
        }
        {
            std::lock_guard lock(receivedMutex_);
            // Done before the handler runs, so a client that has an answer can rely on its request
            // being in the record.
            received_.push_back(request);
        }
        // No lock is held here, so a slow handler does not hold up other connections.
        Reply reply = handler_(request);
        if (reply.dropConnection) return false;
        if (reply.neverAnswer) {
            reader.untilClosed();
            return false;
        }
        auto until = std::chrono::steady_clock::now() + reply.delay;
        // Sleeps in short steps so that a long delay does not hold up shutdown.
        while (std::chrono::steady_clock::now() < until) {
            if (stop_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        // HTTP/1.1 keeps connections open unless told otherwise, so closing has to be announced.
        head += reply.keepAlive ? "Content-Type: text/plain\r\n" : "Content-Type: text/plain\r\nConnection: close\r\n";
        if (reply.announceLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        head += "\r\n";
        bool sent = sendAll(connection.get(), head) && sendAll(connection.get(), reply.body);
        // After a failed send the connection is of no further use. In the other cases the sending
        // side is shut down next, which marks the end of a body sent without a length.
        if (reply.keepAlive && sent) return true;
        ::shutdown(connection.get(), SHUT_WR);
        reader.untilClosed();  // let the client read everything before the socket goes
        return false;
    }

    Handler handler_;
    FileDescriptor listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> accepted_{0};
    mutable std::mutex receivedMutex_;
    std::vector<ReceivedRequest> received_;
    std::mutex connectionsMutex_;
    std::list<Connection> connections_;
    std::thread acceptor_;
};

}  // namespace loopback
