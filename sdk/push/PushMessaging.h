// The push-messaging service: the device subscribes to topics and the sender sends to topics, so there is no
// registration with a server of the game. Handlers hear of the registration token and of arriving messages.
// Subscribe and Unsubscribe are asynchronous (they take effect on a later frame) and report nothing back; the
// subscriptions are kept by the service and survive restarts of the app.
// Implementations: DesktopPushMessaging (a stand-in that keeps its token and topics in <data>/push.json and
// records each change in the EventRecorder, service "push"), NullPushMessaging (no service: nothing is kept).
// Main thread only.
#pragma once

#include "sdk/core/SdkService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct PushMessage {
    std::string from; // the sender: "/topics/<topic>" for a topic message
    std::string title;
    std::string body;
};

class PushMessaging : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "push";

    static PushMessaging& Instance();
    static std::unique_ptr<PushMessaging> Create(SdkBackend backend);

    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    // Handlers stay until RemoveHandlers with the id returned here.
    virtual int AddTokenReceived(TokenHandler handler) = 0;
    virtual int AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveHandlers(int id) = 0;
    virtual void Subscribe(const std::string& topic) = 0;
    virtual void Unsubscribe(const std::string& topic) = 0;
    // The topics subscribed to so far, in the order of subscription (after the pending changes took effect).
    virtual std::vector<std::string> Topics() const = 0;
};

} // namespace sdk
