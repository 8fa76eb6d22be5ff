/*
 * Turns the attribution calls into EventRecorder lines. Start has to come first: it sets the
 * started flag that TrackAdRevenue checks before it records anything.
 */
#include "sdk/analytics/DesktopAttribution.h"

#include "engine/core/Log.h"
#include "sdk/analytics/EventRecorder.h"

namespace sdk {

void DesktopAttribution::Start(const AttributionConfig& config) {
    // The first configuration wins: a second Start, even with another token or environment,
    // returns here and records nothing.
    if (started) {
        return;
    }
    started = true;
    EventRecorder::Instance().Record("attribution", "start",
                                     {{"appToken", config.AppToken}, {"environment", config.Environment}});
}

void DesktopAttribution::TrackAdRevenue(const AttributionAdRevenue& record) {
    if (!started) {
        engine::Log::Warning("Attribution: ad revenue before the start is dropped.");
        return;
    }
    // Texts are copied as given, so an unset placement is recorded as "" and its key is still
    // present.
    EventRecorder::Instance().Record("attribution", "ad_revenue",
                                     {{"source", record.Source},
                                      {"revenue", record.Revenue},
                                      {"currency", record.Currency},
                                      {"network", record.Network},
                                      {"unit", record.Unit},
                                      {"placement", record.Placement}});
}

} // namespace sdk
