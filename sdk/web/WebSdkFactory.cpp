// The implementations of every outside service for the web build, compiled in place of
// sdk/core/SdkFactory.cpp (the list is cmake/web/Web.cmake's): the desktop one where it works in a browser
// too (files in the data folder, web requests through the browser's fetch), the web one where the desktop's
// cannot (sdk/web), the null one each. A new service adds its Create here as well as in
// sdk/core/SdkFactory.cpp; the web build fails to link without.
#include "sdk/ads/DesktopAdMediation.h"
#include "sdk/ads/NullAdMediation.h"
#include "sdk/analytics/DesktopAttribution.h"
#include "sdk/analytics/DesktopEventAnalytics.h"
#include "sdk/analytics/DesktopPlayAnalytics.h"
#include "sdk/analytics/DesktopSocialSdk.h"
#include "sdk/analytics/NullAttribution.h"
#include "sdk/analytics/NullEventAnalytics.h"
#include "sdk/analytics/NullPlayAnalytics.h"
#include "sdk/analytics/NullSocialSdk.h"
#include "sdk/browser/NullBrowser.h"
#include "sdk/cloud/DesktopCloudApp.h"
#include "sdk/cloud/DesktopCloudStorage.h"
#include "sdk/cloud/DesktopCrashReporter.h"
#include "sdk/cloud/DesktopRemoteConfig.h"
#include "sdk/cloud/NullCloudApp.h"
#include "sdk/cloud/NullCloudStorage.h"
#include "sdk/cloud/NullCrashReporter.h"
#include "sdk/cloud/NullRemoteConfig.h"
#include "sdk/haptics/DesktopHaptics.h"
#include "sdk/haptics/NullHaptics.h"
#include "sdk/net/NullReachability.h"
#include "sdk/push/DesktopPushMessaging.h"
#include "sdk/push/NullPushMessaging.h"
#include "sdk/review/DesktopStoreReview.h"
#include "sdk/review/NullStoreReview.h"
#include "sdk/web/WebBrowser.h"
#include "sdk/web/WebReachability.h"

namespace sdk {
namespace {

template <class Interface, class Desktop, class Null> std::unique_ptr<Interface> Make(SdkBackend backend) {
    if (backend == SdkBackend::Null) {
        return std::make_unique<Null>();
    }
    return std::make_unique<Desktop>();
}

} // namespace

// ads/
std::unique_ptr<AdMediation> AdMediation::Create(SdkBackend backend) {
    return Make<AdMediation, DesktopAdMediation, NullAdMediation>(backend);
}

// analytics/
std::unique_ptr<Attribution> Attribution::Create(SdkBackend backend) {
    return Make<Attribution, DesktopAttribution, NullAttribution>(backend);
}

std::unique_ptr<EventAnalytics> EventAnalytics::Create(SdkBackend backend) {
    return Make<EventAnalytics, DesktopEventAnalytics, NullEventAnalytics>(backend);
}

std::unique_ptr<PlayAnalytics> PlayAnalytics::Create(SdkBackend backend) {
    return Make<PlayAnalytics, DesktopPlayAnalytics, NullPlayAnalytics>(backend);
}

std::unique_ptr<SocialSdk> SocialSdk::Create(SdkBackend backend) {
    return Make<SocialSdk, DesktopSocialSdk, NullSocialSdk>(backend);
}

// cloud/
std::unique_ptr<CloudApp> CloudApp::Create(SdkBackend backend) {
    return Make<CloudApp, DesktopCloudApp, NullCloudApp>(backend);
}

std::unique_ptr<CloudStorage> CloudStorage::Create(SdkBackend backend) {
    return Make<CloudStorage, DesktopCloudStorage, NullCloudStorage>(backend);
}

std::unique_ptr<CrashReporter> CrashReporter::Create(SdkBackend backend) {
    return Make<CrashReporter, DesktopCrashReporter, NullCrashReporter>(backend);
}

std::unique_ptr<RemoteConfig> RemoteConfig::Create(SdkBackend backend) {
    return Make<RemoteConfig, DesktopRemoteConfig, NullRemoteConfig>(backend);
}

// haptics/
std::unique_ptr<Haptics> Haptics::Create(SdkBackend backend) {
    return Make<Haptics, DesktopHaptics, NullHaptics>(backend);
}

// net/
std::unique_ptr<Reachability> Reachability::Create(SdkBackend backend) {
    return Make<Reachability, WebReachability, NullReachability>(backend);
}

// browser/: a new tab of the player's browser.
std::unique_ptr<Browser> Browser::Create(SdkBackend backend) {
    return Make<Browser, WebBrowser, NullBrowser>(backend);
}

// push/, review/: the stand-ins keep their files in the data folder, which a page has too.
std::unique_ptr<PushMessaging> PushMessaging::Create(SdkBackend backend) {
    return Make<PushMessaging, DesktopPushMessaging, NullPushMessaging>(backend);
}

std::unique_ptr<StoreReview> StoreReview::Create(SdkBackend backend) {
    return Make<StoreReview, DesktopStoreReview, NullStoreReview>(backend);
}

} // namespace sdk
