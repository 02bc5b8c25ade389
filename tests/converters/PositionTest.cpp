/*
 * Converts between angles given as degrees, minutes and seconds and single numbers, and reads a
 * whole GPS position.
 */
#include "converters/Position.h"

#include "converters/Documents.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(Position, DegreesMinutesSeconds) {
    EXPECT_EQ(DmsToMicroDegrees(Doc("[120, 30, 0]")), 120'500'000);
    EXPECT_EQ(DmsToMicroDegrees(Doc("[120, 30]")), 0);
    EXPECT_EQ(DmsToDegreesScaled(Doc("[31, 15, 14.76]")), (31 + 15 / 60.0 + 14.76 / 3600) * 1e6);
    EXPECT_EQ(DmsToDegreesScaled(Doc(R"({"a": 1, "b": 2, "c": 3})")), 0.0);

    ExpectJson(Built(BuildDms, 120.5), "[120, 30, 0.0]");
    // 0.2541 × 60 = 15.246 minutes, and 0.246 × 60 = 14.76 seconds.
    ExpectJson(Built(BuildDms, 31.2541), "[31, 15, 14.76]");
    // The sign goes to each part that is not zero.
    ExpectJson(Built(BuildDms, -1.5), "[-1, -30, 0.0]");
}

TEST(Position, EveryMemberIsRead) {
    // The preset speed shows that an absent member is cleared, not kept.
    GpsPosition position{.speed = 9};
    ParseGpsPosition(Doc(R"({"Longitude": [120, 30, 0], "Latitude": [31, 15], "Altitude": 12.5,
                             "Bearing": "north"})"),
                     position);
    EXPECT_EQ(position.longitude, 120'500'000);
    EXPECT_EQ(position.latitude, 0);
    EXPECT_EQ(position.altitude, 12.5);
    EXPECT_EQ(position.speed, 0.0);
    EXPECT_EQ(position.bearing, 0.0);
}

}  // namespace
}  // namespace velkor_test
