/*
 * Runs web requests against a local HTTP server and files on disk, and checks their answers,
 * errors, cancelling and delivery. A transfer runs beside the main thread and posts its outcome to
 * the world's main-thread queue, which a frame step then empties. The tests therefore wait in two
 * ways: one steps frames so that answers arrive, the other only sleeps, so that a posted answer
 * stays in the queue or the server's view can be watched without a frame running.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/net/WaitForRequest.h"
#include "engine/net/WebClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using engine::WebError;
using engine::WebRequest;
using engine::WebResponse;
using Options = engine::WebRequestOptions;
using testing_support::LocalHttpServer;
using Route = testing_support::LocalHttpServer::Route;
using testing_support::TestWorld;

namespace {

// Network work happens in real time: step frames, with short sleeps, until the condition holds.
bool StepUntilReal(TestWorld& world, const std::function<bool()>& condition, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Tested before the step, so a condition that already holds costs no frame.
        if (condition()) {
            return true;
        }
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, since the final step may have met the condition just as the time ran out.
    return condition();
}

// Waits without stepping the world: nothing queued for the main thread is delivered meanwhile.
// Tests use it to catch an answer between posting and delivery, or to show that the server sees a
// closed connection without help from a frame.
bool WaitReal(const std::function<bool()>& condition, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// Runs one GET to its end and returns the answer. A request that doesn't finish in 10 seconds
// fails the test but doesn't stop it, so the caller's own checks still run on whatever the
// response holds then.
WebResponse Fetch(TestWorld& world, const std::string& url, engine::WebRequestOptions options = {}) {
    WebRequest request = WebRequest::Get(url, options);
    EXPECT_TRUE(StepUntilReal(world, [&] { return request.IsDone(); })) << url;
    return request.Response();
}

// Adds nothing to a component; it serves as a request owner that a test can destroy.
class Holder : public engine::Component {};

// Awaits a response inside a routine instead of taking a callback. The url is read when the
// routine runs, so it has to be set before the component starts.
class Fetcher : public engine::Component {
public:
    std::string url;
    bool finished = false;
    WebResponse response;

    void OnStart() override { StartRoutine(Run()); }
    engine::Routine Run() {
        WebResponse none = co_await engine::WaitForRequest{}; // an empty handle does not wait
        EXPECT_EQ(none.status, 0);
        response = co_await engine::WaitForRequest{WebRequest::Get(url, Options().Owner(this))};
        // Set after the response is stored, so whoever polls this flag finds the answer complete.
        finished = true;
    }
};

} // namespace

// Follows one answer through its stages: requested, posted to the queue, delivered by a step, and
// not delivered again.
TEST(WebRequest, SuccessIsDeliveredOnTheMainThreadAtTheStartOfAFrame) {
    TestWorld world("web-success");
    LocalHttpServer server;
    server.Serve("/hello", Route::Body("hello world"));

    int calls = 0;
    std::thread::id caller;
    unsigned long long frame = 0;
    WebRequest request = WebRequest::Get(server.Url("/hello?x=1"), {}, [&](const WebResponse& r) {
        ++calls;
        caller = std::this_thread::get_id();
        frame = world.World().GetClock().FrameCount();
        EXPECT_EQ(r.body, "hello world");
    });
    EXPECT_EQ(calls, 0); // never inside Get
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Url(), server.Url("/hello?x=1"));

    // Must not step here: a step would deliver the answer and hide the state in which it is posted
    // but the callback has not run.
    ASSERT_TRUE(WaitReal([&] { return !world.World().MainThread().Empty(); }));
    EXPECT_EQ(calls, 0); // posted, not yet delivered
    auto before = world.World().GetClock().FrameCount();
    world.Step();
    EXPECT_EQ(calls, 1);
    // The callback already sees the new frame's number: if the count was 7 before the step, it
    // reads 8. Delivery thus comes after the clock has advanced.
    EXPECT_EQ(frame, before + 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    ASSERT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Response().status, 200);
    EXPECT_EQ(request.Response().errorText, "");
    // The request carried "?x=1", yet it counts under the plain path: the server matches routes
    // without the query.
    EXPECT_EQ(server.RequestCount("/hello"), 1);
    world.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.World().Service<engine::WebClient>().PendingCount(), 0u);
}

TEST(WebRequest, FailuresCarryAClearError) {
    TestWorld world("web-failures");
    LocalHttpServer server;
    server.Serve("/hello", Route::Body("hello"));
    server.Serve("/down", Route::Body("come back later").Status(503));
    server.Serve("/slow", Route::Body("late").Delay(5.0));
    server.Serve("/silent", Route().NeverAnswer());
    server.Serve("/big", Route::Body(std::string(1001, 'b')));
    server.Serve("/big-chunked", Route::Body(std::string(5000, 'c')).Chunked());
    server.Serve("/exact", Route::Body(std::string(1000, 'e')).Chunked());
    server.Serve("/moved", Route().Status(302).Header("Location", "/hello"));
    server.Serve("/to-file", Route().Status(302).Header("Location", "file:///etc/hostname"));
    // A port that was just in use by a server which is gone again, so connecting to it finds
    // nobody listening.
    int closedPort = 0;
    {
        LocalHttpServer gone;
        closedPort = gone.Port();
    }

    struct Case {
        std::string url;
        engine::WebRequestOptions options;
        WebError error;
        long status;
        std::string body;
        std::string text; // part of the error text
    };
    // Far shorter than the 5 second delay of the slow route, so the timeout comes first, and the
    // value shows up in the expected text, "0.3 s".
    const double SHORT = 0.3;
    // The size limit is inclusive: 1000 bytes pass a limit of 1000, while 1001 fail it. The
    // chunked bodies announce no total length, so there the limit has to be noticed while data
    // arrives. An oversized answer keeps its status 200 but hands over no partial body, whereas an
    // HTTP error keeps the body the server sent. A redirect may lead to another web path but not
    // to a file, and that refusal still reports the 302.
    const Case cases[] = {
        {server.Url("/nothing-here"), {}, WebError::HttpStatus, 404, "not found", "HTTP status 404"},
        {server.Url("/down"), {}, WebError::HttpStatus, 503, "come back later", "HTTP status 503"},
        {server.Url("/slow"), Options().Timeout(SHORT), WebError::Timeout, 0, "", "timed out after 0.3 s"},
        {server.Url("/silent"), Options().Timeout(SHORT), WebError::Timeout, 0, "", "timed out"},
        {server.Url("/big"), Options().MaxBytes(1000), WebError::TooLarge, 200, "",
         "larger than the limit of 1000 bytes"},
        {server.Url("/big-chunked"), Options().MaxBytes(4999), WebError::TooLarge, 200, "",
         "limit of 4999 bytes"},
        {server.Url("/exact"), Options().MaxBytes(1000), WebError::None, 200, std::string(1000, 'e'), ""},
        {server.Url("/moved"), {}, WebError::None, 200, "hello", ""},
        {server.Url("/to-file"), {}, WebError::BadAddress, 302, "", "file"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", {}, WebError::Connection, 0, "", ""},
        {"ftp://127.0.0.1/file", {}, WebError::BadAddress, 0, "", "only http, https and file"},
        {"", {}, WebError::BadAddress, 0, "", ""},
        {"http://", {}, WebError::BadAddress, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebResponse r = Fetch(world, c.url, c.options);
        EXPECT_EQ(r.error, c.error) << engine::WebErrorName(r.error) << ": " << r.errorText;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // An empty expected text is found at position 0 of whatever the error says, so those cases
        // leave the wording open.
        EXPECT_NE(r.errorText.find(c.text), std::string::npos) << r.errorText;
        EXPECT_EQ(r.Succeeded(), c.error == WebError::None);
        EXPECT_EQ(r.errorText.empty(), c.error == WebError::None);
    }
}

// File addresses give the same kind of response as a server, 200 for a file that was read and 404
// for a missing one, and obey the same size limit.
TEST(WebRequest, FileAddressesAnswerLikeAServer) {
    TestWorld world("web-files");
    auto file = world.DataDir() / "cloud store" / "package.zip";
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, "PK-bytes"));
    std::string folder = (world.DataDir() / "cloud store").string();
    // The folder name has a space, written here as %20, so the file is found only if the path is
    // decoded. The later addresses carry the space as it is and must work too.
    std::string encoded = "file://" + world.DataDir().string() + "/cloud%20store/package.zip";

    WebResponse r = Fetch(world, encoded);
    EXPECT_TRUE(r.Succeeded()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "PK-bytes");
    EXPECT_EQ(Fetch(world, "file://localhost" + file.string()).body, "PK-bytes");
    // "PK-bytes" is 8 bytes long, so a limit of 8 just lets it through and the limit of 7 below
    // refuses it. The upper-case scheme must be accepted as well.
    EXPECT_TRUE(Fetch(world, "FILE://" + file.string(), Options().MaxBytes(8)).Succeeded());

    r = Fetch(world, "file://" + file.string(), Options().MaxBytes(7));
    EXPECT_EQ(r.error, WebError::TooLarge);
    EXPECT_EQ(r.body, "");
    r = Fetch(world, "file://" + folder + "/missing.zip");
    EXPECT_EQ(r.error, WebError::FileError);
    EXPECT_EQ(r.status, 404);
    // The folder exists but is not a file, so this is a file error and not a bad address.
    EXPECT_EQ(Fetch(world, "file://" + folder).error, WebError::FileError);
    // In turn: a host other than localhost, a name standing where the host belongs, an encoded
    // zero byte, and an escape that isn't hexadecimal.
    for (const char* bad :
         {"file://server/share/x.zip", "file://relative.zip", "file:///x%00y", "file:///%zz"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Fetch(world, bad).error, WebError::BadAddress);
    }
}

TEST(WebRequest, CancelStopsTheTransferAndTheCallback) {
    TestWorld world("web-cancel");
    LocalHttpServer server;
    server.Serve("/silent", Route().NeverAnswer());
    bool called = false;
    WebRequest request =
        WebRequest::Get(server.Url("/silent"), {}, [&](const WebResponse&) { called = true; });
    // Waits until the server has the request, so that the cancel meets a transfer really under way
    // and not one still to be started.
    ASSERT_TRUE(StepUntilReal(world, [&] { return server.RequestCount("/silent") == 1; }));

    request.Cancel();
    // The handle is done as soon as Cancel returns, with no frame in between.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Response().error, WebError::Cancelled);
    EXPECT_TRUE(
        WaitReal([&] { return server.AbandonedConnections() == 1 && server.OpenConnections() == 0; }));
    // Frames run only now, giving a wrongly posted callback its chance to show up.
    world.Step(3);
    EXPECT_FALSE(called);
    request.Cancel(); // twice is harmless
    EXPECT_EQ(request.Response().error, WebError::Cancelled);
}

TEST(WebRequest, DestroyingTheOwnerCancelsTheRequest) {
    TestWorld world("web-owner");
    LocalHttpServer server;
    server.Serve("/silent", Route().NeverAnswer());
    auto& holder = engine::GameObject::Create("Holder").AddComponent<Holder>();
    bool called = false;
    WebRequest request = WebRequest::Get(server.Url("/silent"), Options().Owner(&holder),
                                         [&](const WebResponse&) { called = true; });
    ASSERT_TRUE(StepUntilReal(world, [&] { return server.RequestCount("/silent") == 1; }));
    EXPECT_FALSE(request.IsDone());

    // Destroys the whole game object, not just the component named as owner. The request is
    // cancelled within the one step that follows, without a call to Cancel.
    engine::Object::Destroy(&holder.Owner());
    world.Step();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Response().error, WebError::Cancelled);
    EXPECT_TRUE(WaitReal([&] { return server.AbandonedConnections() == 1; }))
        << "the transfer was not stopped";
    EXPECT_FALSE(called);
}

// Covers the gap in which the owner is already destroyed but the transfer still runs to its end.
// The answer does get posted, so the owner has to be checked again at delivery.
TEST(WebRequest, AnAnswerArrivingAfterTheOwnerDiedIsDropped) {
    TestWorld world("web-owner-late");
    LocalHttpServer server;
    server.Serve("/slow", Route::Body("late").Delay(0.5));
    auto& holder = engine::GameObject::Create("Holder").AddComponent<Holder>();
    bool called = false;
    WebRequest request = WebRequest::Get(server.Url("/slow"), Options().Owner(&holder),
                                         [&](const WebResponse&) { called = true; });
    engine::Object::Destroy(&holder.Owner());
    world.World().Step(TestWorld::STEP); // the owner is gone; the client has not looked yet (no end of frame)
    // Sleeps without stepping, because a full frame would let the client notice the dead owner and
    // cancel before the answer came.
    ASSERT_TRUE(WaitReal([&] { return !world.World().MainThread().Empty(); }));
    world.Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(request.Response().error, WebError::Cancelled);
}

TEST(WebRequest, ARoutineAwaitsTheResponse) {
    TestWorld world("web-routine");
    LocalHttpServer server;
    server.Serve("/config", Route::Body("{\"q_version\":\"8\"}"));
    auto& fetcher = engine::GameObject::Create("Fetcher").AddComponent<Fetcher>();
    // Set after the component was added, which works because its start comes with a later step.
    fetcher.url = server.Url("/config");
    ASSERT_TRUE(StepUntilReal(world, [&] { return fetcher.finished; }));
    EXPECT_TRUE(fetcher.response.Succeeded());
    EXPECT_EQ(fetcher.response.body, "{\"q_version\":\"8\"}");
}

TEST(WebRequest, ShuttingTheWorldDownStopsRequestsInFlight) {
    // Declared before the world so that it outlives it: the abandoned connections are counted
    // after the world is gone. The request handles stand outside for the same reason and must stay
    // readable without their client.
    LocalHttpServer server;
    server.Serve("/silent", Route().NeverAnswer());
    server.Serve("/slow", Route::Body("late").Delay(30.0));
    WebRequest silent;
    WebRequest slow;
    bool called = false;
    {
        TestWorld world("web-shutdown");
        silent = WebRequest::Get(server.Url("/silent"), {}, [&](const WebResponse&) { called = true; });
        slow = WebRequest::Get(server.Url("/slow"), {}, [&](const WebResponse&) { called = true; });
        // Both requests must have reached the server before the scope ends, or nothing would be in
        // flight at shutdown. The 30 second delay outlasts these waits, so the slow answer can't
        // slip in first.
        ASSERT_TRUE(StepUntilReal(world, [&] { return server.RequestCount("/slow") == 1; }));
        ASSERT_TRUE(StepUntilReal(world, [&] { return server.RequestCount("/silent") == 1; }));
    }
    EXPECT_EQ(silent.Response().error, WebError::Cancelled);
    EXPECT_EQ(slow.Response().error, WebError::Cancelled);
    EXPECT_TRUE(WaitReal([&] { return server.AbandonedConnections() == 2; }));
    EXPECT_FALSE(called);
    silent.Cancel(); // after the world is gone: harmless
}

TEST(WebRequest, PostSendsItsBodyAndFollowsNoRedirect) {
    TestWorld world("web-post");
    LocalHttpServer server;
    server.Serve("/collect", Route::Body("ok"));
    server.Serve("/moved", Route::Body("").Status(302).Header("Location", "/collect"));
    std::string lines = "{\"a\":1}\n{\"b\":\"\\u00e9\"}\n";
    struct Case {
        std::string url;
        WebError error;
        long status;
    };
    const Case cases[] = {
        {server.Url("/collect"), WebError::None, 200},
        {server.Url("/moved"), WebError::HttpStatus, 302}, // a redirect would lose the body
        {server.Url("/missing"), WebError::HttpStatus, 404},
        {"file:///tmp/anything", WebError::BadAddress, 0}, // only web servers take a POST
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = WebRequest::Post(c.url, lines, "application/x-ndjson", Options().Timeout(5));
        ASSERT_TRUE(StepUntilReal(world, [&] { return request.IsDone(); }));
        EXPECT_EQ(request.Response().error, c.error) << request.Response().errorText;
        EXPECT_EQ(request.Response().status, c.status);
    }
    auto posted = server.Requests("/collect");
    // Only the first case may arrive here. Had the 302 from the second been followed, this path
    // would have counted two requests.
    ASSERT_EQ(posted.size(), 1u) << "the redirect was not followed";
    EXPECT_EQ(posted[0].method, "POST");
    EXPECT_EQ(posted[0].body, lines);
    EXPECT_TRUE(posted[0].answered);
}
