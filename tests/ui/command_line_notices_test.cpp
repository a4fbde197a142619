// The error box's text for the refused parts of a command line.

#include <gtest/gtest.h>

#include "NxLib.Locale.NLS.h"
#include "uCommandLineNotices.h"
#include "uResStr.h"

namespace {

// Each notice becomes one translated line, and the lines are joined with newlines, with none after
// the last. An empty list gives an empty string. The two clpBadNumber notices are placed apart to
// show that output keeps input order rather than grouping by kind.
TEST(CommandLineNotices, EachRefusalIsOneLineInTheOrderMet) {
  const TNlsManager texts("", CreateDefaultTranslation());
  EXPECT_EQ(CommandLineNoticesText({}, texts), "");
  EXPECT_EQ(CommandLineNoticesText({{clpBadNumber, "OFFSET", "-5"},
                                    {clpUnreadableBatch, "C:\\Temp\\a.tmp", {}},
                                    {clpBatchKept, "C:\\data\\list.txt", {}},
                                    {clpBadNumber, "BLOCKSIZE", "1e3"}},
                                   texts),
            "/OFFSET: '-5' is not a valid number. The switch was ignored.\n"
            "The batch file 'C:\\Temp\\a.tmp' could not be read.\n"
            "'C:\\data\\list.txt' was not deleted: it is not a batch file of Quorvex.\n"
            "/BLOCKSIZE: '1e3' is not a valid number. The switch was ignored.");
}

}  // namespace
