// Test support (our extension): skips that cannot hide a fault.
//
// Every test program runs under the shared test main, which, when the
// environment variable CI is "true" (or "1"), counts each skipped test as a
// failure of the run: in CI the tools and packages that ./setup installs are
// there, so a skip there means a fault of ours (a tool we failed to install,
// an output the tool could not read) or a test that hides one.  A test
// whose reason lies with the machine and never with this project (it runs
// as the super-user, there is no second file system) skips with
// CVDESK_SKIP_NOT_OURS, which CI lets pass:
//
//     if (::geteuid() == 0) CVDESK_SKIP_NOT_OURS("permissions do not bind the super-user");
//
// A plain GTEST_SKIP stays right for what ./setup provides and a developer's
// machine may lack (djpeg, xmllint, pdftoppm, soffice): outside CI it skips,
// in CI it fails.
#pragma once

namespace platform::testing {

// What the skip message of a reason that is not ours begins with.
inline constexpr char kSkipNotOurs[] = "not ours: ";

}  // namespace platform::testing

#define CVDESK_SKIP_NOT_OURS(reason) GTEST_SKIP() << ::platform::testing::kSkipNotOurs << reason
