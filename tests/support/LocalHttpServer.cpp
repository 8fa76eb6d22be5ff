/*
 * A small HTTP server on the loopback address whose answers are set per path. One thread accepts
 * connections and gives each a worker, which reads one request, records it, copies the route for
 * its path, then answers at once, late or not at all, and closes. Routes, records, counts and the
 * worker list are shared under one mutex. The waits for a connection, for request bytes and for a
 * delay also watch a pipe, which the destructor writes to so that the threads end and can be
 * joined.
 */
#include "tests/support/LocalHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool SendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return, where SIGPIPE would by default end the test process.
        ssize_t sent = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    return true;
}

// The Content-Length of a request head, 0 when it has none.
size_t ContentLength(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Header names ignore case, so the search runs on a lower-case copy. The leading line break
    // keeps a name such as X-Content-Length from matching. The text searched for is 17 characters
    // long, and strtoull skips the blanks after it, so "Content-Length: 42" gives 42.
    size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    wakeRead = pipeFds[0];
    wakeWrite = pipeFds[1];

    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // the system picks a free port
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd, 64) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    // Binding to port 0 leaves the choice to the system, so the real port has to be read back
    // before Url can name it.
    socklen_t length = sizeof address;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, because Accept uses the listening socket and the pipe straight away.
    acceptor = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    char byte = 1;
    (void)!::write(wakeWrite, &byte, 1); // never read: every poller sees the pipe readable from now on
    // The acceptor goes first: once it has ended, no further worker can be added to the list.
    acceptor.join();
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex);
        // The workers are moved out so they can be joined without the lock. They take the same
        // mutex to record a request, so joining while holding it could hang.
        running.swap(workers);
    }
    for (auto& worker : running) {
        worker.join();
    }
    ::close(listenFd);
    ::close(wakeRead);
    ::close(wakeWrite);
}

void LocalHttpServer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex);
    // Replaces an earlier route for the path. A request already being served keeps the copy it
    // took.
    routes[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Returns a copy, so a test can go through it while workers add more. A path not asked for yet
// gives an empty list.
std::vector<LocalHttpServer::Received> LocalHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = received.find(path);
    return it != received.end() ? it->second : std::vector<Received>{};
}

int LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = counts.find(path);
    return it != counts.end() ? it->second : 0;
}

void LocalHttpServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            continue;
        }
        // Looked at before the listening socket, so stopping wins over a connection that is still
        // waiting.
        if (fds[1].revents != 0) {
            return;
        }
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Raised before the worker exists, so the connection counts as open even if its thread has
        // not run yet; ServeConnection lowers it at the end.
        ++open;
        std::lock_guard lock(mutex);
        workers.emplace_back([this, fd] { ServeConnection(fd); });
    }
}

// Waits out a delay. False means the time has passed and the answer is due; true means there is no
// point in answering, as the server is stopping or the client has left. Negative seconds wait
// without limit.
bool LocalHttpServer::WaitForStop(int fd, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (seconds >= 0 && left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        // The remaining time was cut to whole milliseconds, so one is added: 250.7 ms left becomes
        // 250 and then a wait of 251, which does not wake too early.
        int ready = ::poll(fds, 2, seconds < 0 ? -1 : static_cast<int>(left.count()) + 1);
        if (ready < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return true;
        }
        if (fds[0].revents != 0) {
            char scratch[256];
            // Bytes that still arrive are read and dropped, otherwise poll would return at once on
            // every pass.
            if (::recv(fd, scratch, sizeof scratch, 0) <= 0) {
                ++abandoned;
                return true; // the client hung up
            }
        }
    }
}

void LocalHttpServer::ServeConnection(int fd) {
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the head. The limit is tested between reads, so the
    // text can exceed 64 KiB by less than one buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        // Ten seconds of silence, a poll error or a stop ends the reading. What has arrived is
        // still parsed below if its first line is complete.
        if (::poll(fds, 2, 10000) <= 0 || fds[1].revents != 0) {
            break;
        }
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    size_t lineEnd = request.find("\r\n");
    std::string line = request.substr(0, lineEnd);
    size_t first = line.find(' ');
    size_t second = line.find(' ', first + 1);
    if (lineEnd != std::string::npos && first != std::string::npos && second != std::string::npos) {
        // "GET /a?x=1 HTTP/1.1" has its spaces at 3 and 10, giving the target "/a?x=1" and the
        // path "/a". Without a question mark find returns npos and the whole target is the path.
        std::string target = line.substr(first + 1, second - first - 1);
        std::string path = target.substr(0, target.find('?'));
        // The body, by its length, before anything else reads from the connection.
        size_t headEnd = request.find("\r\n\r\n");
        std::string body = headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4);
        // The announced length is capped at 64 MiB. A head that never ended counts as having no
        // body.
        size_t length = headEnd == std::string::npos
                            ? 0
                            : std::min<size_t>(ContentLength(request.substr(0, headEnd)), 64u << 20);
        // Part of the body may have come along with the head, so only the rest is read.
        while (body.size() < length) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
            if (::poll(fds, 2, 10000) <= 0 || fds[1].revents != 0) {
                break;
            }
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            body.append(buffer, static_cast<size_t>(got));
        }
        // Stays in force when no route matches, so an unknown path is recorded and answered as
        // 404.
        Route route = Route::Body("not found").Status(404);
        size_t index = 0;
        {
            std::lock_guard lock(mutex);
            ++counts[path];
            auto it = routes.find(path);
            if (it != routes.end()) {
                route = it->second;
            }
            auto& list = received[path];
            // The record is found again by this index after the answer; entries are only appended
            // here, so it stays valid. The lock ends with this block, so a slow route does not
            // hold up other requests.
            index = list.size();
            list.push_back(Received{line.substr(0, first), body.substr(0, length), route.status, false});
        }
        bool answered = false;
        // Holds the connection until the client hangs up or the server stops; the record keeps
        // answered = false.
        if (route.neverAnswer) {
            WaitForStop(fd, -1.0);
        } else if (route.delaySeconds <= 0.0 || !WaitForStop(fd, route.delaySeconds)) {
            answered = Answer(fd, route);
        }
        if (answered) {
            std::lock_guard lock(mutex);
            received[path][index].answered = true;
        }
    }
    ::close(fd);
    --open;
}

bool LocalHttpServer::Answer(int fd, const Route& route) {
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
    // Each connection serves one request and is then closed, and the header tells the client so.
    head += "Content-Type: " + route.contentType + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : route.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (!route.chunked) {
        head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n\r\n";
        return SendAll(fd, head + route.body);
    }
    head += "Transfer-Encoding: chunked\r\n\r\n";
    if (!SendAll(fd, head)) {
        return false;
    }
    constexpr size_t PIECE = 1000;
    // A body of 2500 bytes goes out as pieces of 1000, 1000 and 500, with the hexadecimal sizes
    // 3e8, 3e8 and 1f4. An empty body skips the loop.
    for (size_t at = 0; at < route.body.size(); at += PIECE) {
        std::string piece = route.body.substr(at, PIECE);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        if (!SendAll(fd, size + piece + "\r\n")) {
            return false;
        }
    }
    // The piece of size zero marks the end of the body; without it the client would take the
    // answer as cut short.
    return SendAll(fd, "0\r\n\r\n");
}

} // namespace testing_support
