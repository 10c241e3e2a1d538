/*
 * Checks which addresses the web opener accepts and what it logs. The tests switch on headless
 * mode, in which an accepted address is written to the log. Two parameterised suites share one
 * fixture: one lists addresses that must be refused, the other addresses that must pass. Both ask
 * isOpenableUrl and openUrl, so the two must agree.
 */
#include "platform/WebOpener.h"

#include <gtest/gtest.h>

#include "ParamNames.h"
#include "scene/SceneTestUtil.h"

namespace pp::web {
namespace {

struct HeadlessRun : ::testing::Test {
    // Headless mode is global state. It is read while the fixture is constructed, before SetUp
    // changes it, so TearDown can put back what was there.
    bool was = headless();
    void SetUp() override { setHeadless(true); }
    void TearDown() override { setHeadless(was); }
};

class WebOpenerRejects : public HeadlessRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(WebOpenerRejects, RefusesAndOpensNothing) {
    test::LogCapture log;
    EXPECT_FALSE(isOpenableUrl(GetParam()));
    EXPECT_FALSE(openUrl(GetParam()));
    EXPECT_EQ(log.count("web: open "), 0);
    // Two calls were made but one line is expected, so a refusal is logged just once for the pair.
    EXPECT_EQ(log.count("refused"), 1);
}

INSTANTIATE_TEST_SUITE_P(WebOpener, WebOpenerRejects,
                         ::testing::Values("javascript:alert(1)", "file:///etc/passwd", "", "http://x y", "http://x\ny",
                                           "https://x\ty", std::string("http://x\0y", 10), "http://x\x7fy", "ftp://x",
                                           "http://", "https:///path", "xdg-open http://x", "-http://x"),
                         ::pp::test::CaseName());

class WebOpenerAccepts : public HeadlessRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(WebOpenerAccepts, HeadlessRunLogsTheAddress) {
    test::LogCapture log;
    EXPECT_TRUE(isOpenableUrl(GetParam()));
    EXPECT_TRUE(openUrl(GetParam()));
    EXPECT_EQ(log.count("web: open " + GetParam()), 1);
}

// The scheme is matched without regard to case, and characters such as $, ( and ; are allowed. The
// log line must hold the address exactly as given.
INSTANTIATE_TEST_SUITE_P(WebOpener, WebOpenerAccepts,
                         ::testing::Values("https://example.com/", "http://example.com/a?b=c&d=$(id)",
                                           "HTTPS://Example.com/page;rm",
                                           "https://play.example.com/store/apps/details?id=a.b"),
                         ::pp::test::CaseName());

}  // namespace
}  // namespace pp::web
