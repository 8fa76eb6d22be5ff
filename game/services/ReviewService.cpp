/*
 * Runs the two-step store review as one routine: request a ticket, then launch the review with it.
 * Each step reports through a callback that fills a shared Pending, and the routine waits until
 * its done flag is set. The busy flag spans both steps and is cleared on each way out.
 */
#include "game/services/ReviewService.h"

#include "engine/core/Log.h"

#include <memory>

namespace game {
namespace {

// The outcome of one asynchronous step, filled in by its completion.
template <class Result> struct Pending {
    bool done = false;
    Result result{};
};

} // namespace

void ReviewService::ShowReviewModal() {
    reviewManager = &sdk::StoreReview::Instance();
    StartRoutine(RequestReview());
    engine::Log::Info("Review Requested");
}

engine::Routine ReviewService::RequestReview() {
    busy = true;
    // Shared ownership lets the callback write its result even if the routine has already gone.
    auto request =
        std::make_shared<Pending<std::pair<sdk::ReviewErrorCode, std::optional<sdk::ReviewInfo>>>>();
    reviewManager->RequestReviewFlow(
        [request](sdk::ReviewErrorCode code, std::optional<sdk::ReviewInfo> info) {
            request->result = {code, std::move(info)};
            // Set last, because the waiting routine reads the result once it sees this flag.
            request->done = true;
        });
    co_await engine::WaitUntil{[request] { return request->done; }};
    // A success code without a ticket also ends the flow, since the launch below dereferences the
    // ticket.
    if (request->result.first != sdk::ReviewErrorCode::NoError || !request->result.second) {
        engine::Log::Error("[REVIEW ERROR] " + sdk::StoreReview::Name(request->result.first));
        busy = false;
        co_return;
    }
    playReviewInfo = request->result.second;
    auto launch = std::make_shared<Pending<sdk::ReviewErrorCode>>();
    reviewManager->LaunchReviewFlow(*playReviewInfo, [launch](sdk::ReviewErrorCode code) {
        launch->result = code;
        launch->done = true;
    });
    co_await engine::WaitUntil{[launch] { return launch->done; }};
    // The ticket serves a single launch and is dropped whether or not that launch succeeded.
    playReviewInfo.reset();
    if (launch->result != sdk::ReviewErrorCode::NoError) {
        engine::Log::Error("[REVIEW ERROR] " + sdk::StoreReview::Name(launch->result));
        busy = false;
        co_return;
    }
    co_await engine::NextFrame{};
    busy = false;
}

} // namespace game
