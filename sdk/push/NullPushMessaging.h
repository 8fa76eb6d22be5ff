// No push service in this build or run: handlers are kept but never called, subscriptions go nowhere.
#pragma once

#include "sdk/push/PushMessaging.h"

namespace sdk {

class NullPushMessaging final : public PushMessaging {
public:
    int AddTokenReceived(TokenHandler) override { return ++ids; }
    int AddMessageReceived(MessageHandler) override { return ++ids; }
    void RemoveHandlers(int) override {}
    void Subscribe(const std::string&) override {}
    void Unsubscribe(const std::string&) override {}
    std::vector<std::string> Topics() const override { return {}; }

private:
    int ids = 0;
};

} // namespace sdk
