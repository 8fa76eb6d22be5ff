/*
 * Keeps a push token and a topic list in memory and mirrors them to a JSON file. The constructor
 * loads the file, or makes a token and writes a new file. Topic changes and the first token call
 * are posted to the main thread's queue rather than run inside the call, while Deliver calls the
 * message handlers directly. Both handler maps draw their ids from one counter.
 */
#include "sdk/push/DesktopPushMessaging.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "sdk/analytics/EventRecorder.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace sdk {
namespace {

std::filesystem::path StoreFile() {
    return engine::Paths::DataDir() / "push.json";
}

// Four random values of eight hex digits each give 32 digits after the prefix; 255 is padded to
// "000000ff". `part` has a ninth char for the terminating zero.
std::string NewToken() {
    std::random_device device;
    std::string text = "desktop-";
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        text += part;
    }
    return text;
}

} // namespace

DesktopPushMessaging::DesktopPushMessaging() {
    if (engine::Files::Exists(StoreFile())) {
        auto stored = engine::Json::ReadFile(StoreFile());
        if (stored && stored->is_object()) {
            token = engine::Json::Get(*stored, "token", std::string());
            if (auto it = stored->find("topics"); it != stored->end() && it->is_array()) {
                for (const auto& topic : *it) {
                    if (topic.is_string()) {
                        topics.push_back(topic.get<std::string>());
                    }
                }
            }
        } else {
            engine::Log::Warning("Failed to read push topics '" + StoreFile().string() +
                                 "': it does not parse. Starting without subscriptions.");
        }
    }
    // True when the file is missing, does not parse or holds no token. Storing at once keeps the
    // new token the same on the next start, and also replaces an unparsable file.
    if (token.empty()) {
        token = NewToken();
        Store();
    }
}

int DesktopPushMessaging::AddTokenReceived(TokenHandler handler) {
    int id = ++ids;
    tokenHandlers[id] = std::move(handler);
    engine::World::Current().MainThread().Post([this, id] {
        // Looked up again by id because the handler may have been removed between the call and
        // this task.
        if (auto it = tokenHandlers.find(id); it != tokenHandlers.end() && it->second) {
            it->second(token);
        }
    });
    return id;
}

int DesktopPushMessaging::AddMessageReceived(MessageHandler handler) {
    int id = ++ids;
    messageHandlers[id] = std::move(handler);
    return id;
}

// An id belongs to at most one of the two maps, so erasing it from both removes just that handler;
// an unknown id does nothing.
void DesktopPushMessaging::RemoveHandlers(int id) {
    tokenHandlers.erase(id);
    messageHandlers.erase(id);
}

void DesktopPushMessaging::Subscribe(const std::string& topic) {
    Change(topic, true);
}

void DesktopPushMessaging::Unsubscribe(const std::string& topic) {
    Change(topic, false);
}

void DesktopPushMessaging::Change(const std::string& topic, bool subscribe) {
    engine::World::Current().MainThread().Post([this, topic, subscribe] {
        // The list is searched when the task runs, not when it is posted, so each change sees the
        // result of those before it. Subscribing twice to "news" adds, stores and records it once;
        // the second task returns early.
        auto it = std::find(topics.begin(), topics.end(), topic);
        if (subscribe && it == topics.end()) {
            topics.push_back(topic);
        } else if (!subscribe && it != topics.end()) {
            topics.erase(it);
        } else {
            return; // already so: the service changes nothing
        }
        Store();
        EventRecorder::Instance().Record("push", subscribe ? "subscribe" : "unsubscribe", {{"topic", topic}});
    });
}

void DesktopPushMessaging::Deliver(const PushMessage& message) {
    // Erasing from the map being walked would invalidate the iterator. With the copy, a handler
    // removed during delivery by an earlier one still gets this message.
    auto handlers = messageHandlers; // a handler may remove itself
    for (auto& [id, handler] : handlers) {
        if (handler) {
            handler(message);
        }
    }
}

void DesktopPushMessaging::Store() const {
    // The ordered type keeps "token" ahead of "topics" in the file.
    nlohmann::ordered_json stored;
    stored["token"] = token;
    stored["topics"] = topics;
    if (!engine::Json::WriteFileAtomic(StoreFile(), stored, 1)) {
        engine::Log::Error("Failed to write push topics '" + StoreFile().string() +
                           "': the file cannot be written.");
    }
}

} // namespace sdk
