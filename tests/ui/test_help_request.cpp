// Help > Request a feature: the mail opens in the mail app, or, with none, the user is told
// where to write instead of the menu doing nothing.
#include "plan/Support.h"
#include "scheduler/Planner.h"
#include "support/FakeDesktop.h"
#include "support/TrustOnlyAccessibility.h"
#include "support/VirtualClock.h"
#include "ui/window/MainWindow.h"
#include "ui/window/WindowActions.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// Runs one scenario twice, with and without a mail app, by triggering the real window's menu
// action over a fake desktop, then reads the call the desktop recorded and looks for the message
// box. The clock, accessibility and desktop fakes are declared before the planner, which gets
// their addresses, so they outlive both it and the window.
class TestHelpRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saysWhereToWriteWithoutAMailApp_data()
    {
        QTest::addColumn<bool>("mailApp");
        QTest::newRow("a mail app") << true;
        QTest::newRow("no mail app") << false;
    }
    void saysWhereToWriteWithoutAMailApp()
    {
        QFETCH(bool, mailApp);
        QTemporaryDir folder;
        Support::VirtualClock clock;
        Support::TrustOnlyAccessibility accessibility;
        Support::FakeDesktop desktop;
        if (!mailApp)
            desktop.linkFailure = LinkFailure::noApp;
        Planner planner{Platform{&clock, &accessibility, nullptr, &desktop}, folder.path()};
        MainWindow window(planner);
        window.show();
        window.findChild<QAction*>(u"requestFeatureAction"_qs)->trigger();
        // The link is tried in both rows; a missing app shows only as that attempt's failure.
        QVERIFY(desktop.calls.last().startsWith(u"open: mailto:"_qs));
        auto* box = window.findChild<QMessageBox*>(u"noMailApp"_qs);
        // The box must exist in exactly one row, so a needless warning fails too.
        QCOMPARE(box != nullptr, !mailApp);
        if (box)
            QVERIFY2(box->text().contains(Support::address()), qPrintable(box->text()));
    }
};

QTEST_MAIN(TestHelpRequest)
#include "test_help_request.moc"
