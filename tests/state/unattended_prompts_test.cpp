#include "state/unattended_prompts.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "system/network_location.h"

// A share that never answers must not hold an unattended run for ever: the
// probe waits as long as a box would wait for a person.
TEST(UnattendedNetworkTest, TheProbeWaitsAsLongAsABoxWould) {
    struct Case {
        int quietLevel;
        int wait;
        unsigned limitMs;
    } cases[] = {
        {2, 60, 60000},
        {2, 1, 1000},
        {2, 0, kNetworkTestNoTimeout},  // told to wait for ever
        {0, 60, kNetworkTestNoTimeout},  // someone is at the window
        {1, 60, kNetworkTestNoTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quietLevel << " " << c.wait);
        AppState app;
        app.flags.QuietLevel = c.quietLevel;
        app.options.UnattendedWait = c.wait;
        EXPECT_EQ(UnattendedNetworkTestLimitMs(app), c.limitMs);
    }
}
