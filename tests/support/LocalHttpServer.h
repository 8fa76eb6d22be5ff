// A small HTTP/1.1 server on 127.0.0.1 for tests of the network paths: it listens on a free port, answers GET
// and POST requests (a POST's body is read by its Content-Length and kept) from a table of routes (status,
// body, a delay before answering, never answering, chunked bodies, extra headers such as a redirect's
// Location) and counts what it was asked. Every connection gets its own thread and is closed after one
// answer. Stopping (the destructor) ends delayed and never-answering routes at once and joins every thread.
// Unknown paths answer 404.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        double delaySeconds = 0.0; // wait this long before answering
        bool neverAnswer = false;  // keep the connection open without a word until the client leaves
        bool chunked = false;      // send the body without a Content-Length
        std::vector<std::pair<std::string, std::string>> headers;

        static Route Body(std::string text) {
            Route route;
            route.body = std::move(text);
            return route;
        }
        Route& Status(int code) {
            status = code;
            return *this;
        }
        Route& Delay(double seconds) {
            delaySeconds = seconds;
            return *this;
        }
        Route& NeverAnswer() {
            neverAnswer = true;
            return *this;
        }
        Route& Chunked() {
            chunked = true;
            return *this;
        }
        Route& Header(std::string name, std::string value) {
            headers.emplace_back(std::move(name), std::move(value));
            return *this;
        }
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Serves `route` at `path` (the part of the address after the port, without the query).
    void Serve(const std::string& path, Route route);
    int Port() const { return port; }
    std::string Url(const std::string& path) const;

    int RequestCount(const std::string& path) const;

    // One request as it arrived, and whether an answer went back (with which status).
    struct Received {
        std::string method;
        std::string body;
        int status = 0;
        bool answered = false;
    };
    std::vector<Received> Requests(const std::string& path) const;
    // Connections accepted and not yet closed (by us after answering, or by the client).
    int OpenConnections() const { return open.load(); }
    // Connections whose client hung up before an answer was sent.
    int AbandonedConnections() const { return abandoned.load(); }

private:
    void Accept();
    void ServeConnection(int fd);
    bool WaitForStop(int fd, double seconds); // true when stopping or the client left
    bool Answer(int fd, const Route& route);  // false when the client was gone

    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::map<std::string, int> counts;
    std::map<std::string, std::vector<Received>> received;
    std::vector<std::thread> workers;
    std::thread acceptor;
    std::atomic<int> open{0};
    std::atomic<int> abandoned{0};
};

} // namespace testing_support
