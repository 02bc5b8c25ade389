#include <gmock/gmock.h>

#include "RTP/render/RenderManagerMdl.h"
#include "core/Manager.h"
#include "support/RecordingPlayLibrary.h"

namespace VELKOR {
namespace {

Window WindowOf(intptr_t value) { return reinterpret_cast<Window>(value); }

class RenderManagerTest : public testing::Test {
protected:
    velkor_test::RecordingPlayLibrary play;
    CManager manager;
    CRenderManagerMdl renders{manager};
};

TEST_F(RenderManagerTest, LendsFreeRendersAgainAndMakesNewOnesOtherwise) {
    EXPECT_EQ(renders.GetRender(nullptr), nullptr);
    const auto first = renders.GetRender(WindowOf(1));
    const auto second = renders.GetRender(WindowOf(2));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);

    renders.ReleaseRender(first);
    EXPECT_EQ(renders.GetRender(WindowOf(3)), first);

    // A render that was handed back open cannot take a new window, so it is passed over.
    ASSERT_TRUE(second->Open(StreamMode::kLive, RenderType::kLiveView));
    renders.ReleaseRender(second);
    const auto third = renders.GetRender(WindowOf(4));
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    second->Close();
    EXPECT_EQ(renders.GetRender(WindowOf(5)), second);

    renders.ReleaseRender(nullptr);
    EXPECT_EQ(renders.Stop(), VK_OK);
    renders.ReleaseRender(first);  // a stranger now
    EXPECT_NE(renders.GetRender(WindowOf(6)), first);
}

}  // namespace
}  // namespace VELKOR
