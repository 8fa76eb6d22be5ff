// The browser, store-review and push stand-ins: which addresses the browser opens and how it starts its
// opener (a program, never a shell), the review flow's two steps and their tickets, and the push topics kept
// in the data folder across runs. The null implementations answer as a build without the service.
#include "engine/io/Files.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/browser/Browser.h"
#include "sdk/core/SdkServices.h"
#include "sdk/push/DesktopPushMessaging.h"
#include "sdk/push/PushMessaging.h"
#include "sdk/review/StoreReview.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using sdk::ReviewErrorCode;
using sdk::SdkServices;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Keeps the recorder's own order, so the tests below can tell by position which call left which
// line.
std::vector<nlohmann::ordered_json> Recorded(const std::string& service) {
    std::vector<nlohmann::ordered_json> lines;
    for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        if (line["service"] == service) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(Browser, OpensOnlyPlainWebAddresses) {
    // The refused rows cover a missing scheme, a scheme other than http or https, an empty host,
    // and characters outside printable ASCII or a space inside the address. "--version" stands for
    // text an opener could take as an option instead of an address.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://brello.example/privacy", true},
        {"http://127.0.0.1:8080/p?x=1#top", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--help", false},
        {"https://a.example/;$(reboot)", true}, // a plain argument: no shell ever reads it
        {"https://\xc3\xa4.example/", false},
        {"--version", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk::Browser::IsOpenable(c.url), c.openable) << c.url;
    }
}

TEST(Browser, DesktopRecordsTheAddressAndStartsTheOpenerWithoutAShell) {
    TestWorld world;
    auto& config = SdkServices::Current().Config();
    std::string url = "https://brello.example/privacy";
    // Tried before the good address, so the count of one recorded line below also shows that a
    // refused address leaves no record.
    EXPECT_FALSE(sdk::Browser::Instance().OpenUrl("ftp://brello.example/privacy"));
    LogCapture log;
    // With no command configured the call still succeeds: the address is recorded, and only the
    // log tells that nothing was started.
    config.Set("browserCommand", "");
    EXPECT_TRUE(sdk::Browser::Instance().OpenUrl(url));
    EXPECT_TRUE(log.Contains("no browser started"));
    auto lines = Recorded("browser");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "open_url");
    EXPECT_EQ(lines[0]["url"], url);

    // A command that cannot be started is different from an empty one: the call itself must report
    // failure.
    config.Set("browserCommand", "no-such-opener-anywhere");
    EXPECT_FALSE(sdk::Browser::Instance().OpenUrl(url));
    EXPECT_TRUE(log.Contains("could not start"));
}

TEST(Browser, TheOpenerGetsTheAddressAsItsOnlyArgument) {
    TestWorld world;
    // A little opener that writes its arguments: the address must arrive whole, with its $() unexpanded.
    auto script = world.DataDir() / "opener.sh";
    auto out = world.DataDir() / "args.txt";
    // The script prints its argument count and then its arguments. printf reuses its format for
    // each value, so a single argument gives "1|", the address and a closing bar.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" +
                                                           out.string() + "'\n"));
    // The script is started directly as a program, so it needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SdkServices::Current().Config().Set("browserCommand", script.string());
    ASSERT_TRUE(sdk::Browser::Instance().OpenUrl("https://brello.example/a;$(touch_x)"));
    // The opener is a separate process that frame steps do not drive, so the test waits in real
    // time, for up to five seconds.
    bool written = world.RunRealTimeUntil([&] { return engine::Files::Exists(out); }, 5.0);
    ASSERT_TRUE(written);
    // The shell creates the output file for the redirection before printf writes to it, so
    // existence alone is not enough. More than two characters means the text has gone past the
    // leading "1|".
    EXPECT_TRUE(
        world.RunRealTimeUntil([&] { return engine::Files::ReadText(out).value_or("").size() > 2; }, 2.0));
    // Splitting at the semicolon would change the count or cut the address, and expanding
    // $(touch_x) would change the text, so this one comparison catches both.
    EXPECT_EQ(engine::Files::ReadText(out).value_or(""), "1|https://brello.example/a;$(touch_x)|");
}

TEST(StoreReview, DesktopRunsBothStepsWithAFreshTicketEachTime) {
    TestWorld world;
    auto& review = sdk::StoreReview::Instance();
    std::optional<sdk::ReviewInfo> ticket;
    // Starts as an error, so the NoError check below can pass only if the completion ran.
    ReviewErrorCode requested = ReviewErrorCode::InternalError;
    review.RequestReviewFlow([&](ReviewErrorCode code, std::optional<sdk::ReviewInfo> info) {
        requested = code;
        ticket = info;
    });
    EXPECT_FALSE(ticket.has_value()) << "completions come on a later frame";
    world.Step();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(requested, ReviewErrorCode::NoError);

    std::vector<ReviewErrorCode> launched;
    // A ticket is good for one launch. The first call spends it, so the second fails with
    // InternalError just like the made-up one, and the three results arrive in call order after a
    // single step.
    review.LaunchReviewFlow(*ticket, [&](ReviewErrorCode code) { launched.push_back(code); });
    review.LaunchReviewFlow(*ticket, [&](ReviewErrorCode code) { launched.push_back(code); }); // used already
    review.LaunchReviewFlow({"made-up"}, [&](ReviewErrorCode code) { launched.push_back(code); });
    world.Step();
    EXPECT_EQ(launched, (std::vector{ReviewErrorCode::NoError, ReviewErrorCode::InternalError,
                                     ReviewErrorCode::InternalError}));
    auto lines = Recorded("store_review");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "request_flow");
    EXPECT_EQ(lines[1]["kind"], "launch_flow");
    EXPECT_EQ(lines[1]["ticket"], ticket->ticket);
}

TEST(StoreReview, ConfiguredErrorsEndTheirStepAndNullHasNoStore) {
    // A known error name ends the request with that code, an unknown name falls back to
    // InternalError, and the null backend answers PlayStoreNotFound with no error configured.
    const struct {
        const char* backend;
        const char* requestError;
        ReviewErrorCode expected;
    } cases[] = {
        {"desktop", "NetworkError", ReviewErrorCode::NetworkError},
        {"desktop", "Gibberish", ReviewErrorCode::InternalError},
        {"null", "", ReviewErrorCode::PlayStoreNotFound},
    };
    for (const auto& c : cases) {
        TestWorld world;
        auto& config = SdkServices::Current().Config();
        // The backend and the error are set before the service is asked for, in a world made for
        // this row alone.
        config.Set("sdkBackends", {{"store_review", c.backend}});
        config.Set("storeReviewRequestError", c.requestError);
        std::optional<ReviewErrorCode> code;
        // Starts true, so a completion that never runs fails the check below instead of passing
        // it.
        bool hasTicket = true;
        sdk::StoreReview::Instance().RequestReviewFlow(
            [&](ReviewErrorCode error, std::optional<sdk::ReviewInfo> info) {
                code = error;
                hasTicket = info.has_value();
            });
        world.Step();
        EXPECT_EQ(code, c.expected) << c.backend << " " << c.requestError;
        EXPECT_FALSE(hasTicket) << c.backend;
    }
    EXPECT_EQ(sdk::StoreReview::Name(ReviewErrorCode::PlayStoreVersionOutdated), "PlayStoreVersionOutdated");
}

TEST(PushMessaging, TopicsChangeOnALaterFrameAndSurviveARestart) {
    {
        TestWorld world("push");
        auto& push = sdk::PushMessaging::Instance();
        std::string token;
        push.AddTokenReceived([&](const std::string& received) { token = received; });
        push.Subscribe("/topic_en");
        // The repeat must change nothing: the topic is listed once and adds no record.
        push.Subscribe("/topic_en");
        EXPECT_TRUE(push.Topics().empty());
        world.Step();
        EXPECT_EQ(push.Topics(), std::vector<std::string>{"/topic_en"});
        // rfind at position 0 can match only at the start, so this is a prefix test that leaves
        // the rest of the token open.
        EXPECT_EQ(token.rfind("desktop-", 0), 0u);
        push.Unsubscribe("/topic_en");
        push.Subscribe("/topic_TR");
        push.Unsubscribe("/topic_none_subscribed");
        world.Step();
        EXPECT_EQ(push.Topics(), std::vector<std::string>{"/topic_TR"});
        auto lines = Recorded("push");
        // The records are subscribe en, unsubscribe en, subscribe TR. The repeated subscribe and
        // the unsubscribe of a topic not held leave none.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1]["kind"], "unsubscribe");
        EXPECT_EQ(lines[1]["topic"], "/topic_en");
    }
    // The first world ended with its scope, so a topic found here, before any step, must come from
    // what that run saved.
    TestWorld again("push", true);
    EXPECT_EQ(sdk::PushMessaging::Instance().Topics(), std::vector<std::string>{"/topic_TR"});
}

TEST(PushMessaging, MessagesReachTheHandlersAndABrokenFileStartsAfresh) {
    TestWorld world;
    // The JSON stops before its closing brackets. It has to be in place, and the log capture
    // running, before the service is first asked for, since the read is expected to have failed by
    // the next check.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(world.DataDir() / "push.json", "{\"topics\": [\"/topic_en\""));
    LogCapture log;
    auto& push = sdk::PushMessaging::Instance();
    EXPECT_TRUE(log.Contains("Failed to read push topics"));
    EXPECT_TRUE(push.Topics().empty());
    std::vector<std::string> senders;
    int id =
        push.AddMessageReceived([&](const sdk::PushMessage& message) { senders.push_back(message.from); });
    // static_cast checks nothing at run time, so this holds only while the world's default push
    // backend is the desktop one.
    auto& desktop = static_cast<sdk::DesktopPushMessaging&>(push);
    desktop.Deliver({"/topics/topic_en", "Hi", "New questions"});
    // After removal by id the second message must not reach the handler, so only one sender is
    // listed.
    push.RemoveHandlers(id);
    desktop.Deliver({"/topics/topic_en", "Hi", "Again"});
    EXPECT_EQ(senders, std::vector<std::string>{"/topics/topic_en"});

    // The first world is still in scope, so the checks from here on ask Instance() again instead
    // of using the earlier `push` reference.
    TestWorld off("off");
    SdkServices::Current().Config().Set("sdkBackends", {{"push", "null"}});
    sdk::PushMessaging::Instance().Subscribe("/topic_en");
    off.Step();
    EXPECT_TRUE(sdk::PushMessaging::Instance().Topics().empty());
    EXPECT_FALSE(engine::Files::Exists(off.DataDir() / "push.json"));
}

} // namespace
