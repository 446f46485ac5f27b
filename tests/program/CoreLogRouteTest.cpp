// The core's reports reach Qt's logging under the category of their area.
#include "CoreLogRoute.h"
#include "platform/CoreLog.h"
#include "support/ProgramStateGuard.h"

#include <QLoggingCategory>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Logged {
    QtMsgType type;
    std::string category;
    std::string text;
};

// Filled by Catch only while Catch is the installed Qt handler. It lives for the whole program, so
// the test clears it before use.
std::vector<Logged> caught;

void Catch(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A message without a category is stored under an empty name, so later comparisons never meet
    // a null pointer.
    caught.push_back({type, context.category ? context.category : "", text.toStdString()});
}

// The route is set before Catch is installed, and the previous handler is restored after the four
// reports, so only those reports are caught. The areas are reported in the same order as names, so
// the i-th catch must carry the i-th category, at warning level, with its text unchanged.
TEST(CoreLogRoute, EveryAreaReachesItsCategoryAsAWarning)
{
    const ProgramStateGuard guard;
    RouteCoreLogToQt();
    caught.clear();
    const QtMessageHandler before = qInstallMessageHandler(Catch);
    for (LogArea area : {LogArea::Settings, LogArea::Archive, LogArea::Device, LogArea::Update})
        CoreLog::Report(area, std::string("rename Data/Pasu202612.BIN: ") + LogCategoryName(area));
    qInstallMessageHandler(before);

    ASSERT_EQ(caught.size(), 4u);
    const char *names[] = {"stridon.settings", "stridon.archive", "stridon.device",
                           "stridon.update"};
    for (std::size_t i = 0; i < caught.size(); ++i) {
        EXPECT_EQ(caught[i].type, QtWarningMsg);
        EXPECT_EQ(caught[i].category, names[i]);
        EXPECT_EQ(caught[i].text, std::string("rename Data/Pasu202612.BIN: ") + names[i]);
    }
}

} // namespace
