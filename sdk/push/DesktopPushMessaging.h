// Push messaging on a desktop, where no sender can reach the machine: a stand-in that keeps what a phone's
// service keeps. <data>/push.json holds {"token": ..., "topics": [...]}: the token is made once per data
// folder, topics are added and removed in the order the calls were made, each change one frame after its call
// (as the real service answers later), written at once and recorded
// ({"service":"push","kind":"subscribe","topic":...}). Token handlers hear the token on the frame after they
// are added. Deliver hands a message to the message handlers, as the service does when one arrives (tools and
// tests use it). A push.json that does not parse is logged and started afresh.
#pragma once

#include "sdk/push/PushMessaging.h"

#include <map>
#include <string>
#include <vector>

namespace sdk {

class DesktopPushMessaging final : public PushMessaging {
public:
    DesktopPushMessaging();

    int AddTokenReceived(TokenHandler handler) override;
    int AddMessageReceived(MessageHandler handler) override;
    void RemoveHandlers(int id) override;
    void Subscribe(const std::string& topic) override;
    void Unsubscribe(const std::string& topic) override;
    std::vector<std::string> Topics() const override { return topics; }

    void Deliver(const PushMessage& message);
    std::string Token() const { return token; }

private:
    void Change(const std::string& topic, bool subscribe);
    void Store() const;

    std::string token;
    std::vector<std::string> topics;
    std::map<int, TokenHandler> tokenHandlers;
    std::map<int, MessageHandler> messageHandlers;
    int ids = 0;
};

} // namespace sdk
