// The whole app on a Wayland session sending to groups through the desktop portal's paths that
// Debian's portal lacks (its clipboard, restore tokens), on the portal's fake
// (tests/platform/fake_portal.py), which forwards to mutter's own remote desktop so that the real
// browser gets the keys. Typing is allowed from the app's window first, as the user would. Runs
// inside tests/platform/wayland-session with QV_FAKE_PORTAL; takes the app's ticks in real time.
#include "MutterInput.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "WaylandAppRun.h"
#include "WaylandScreen.h"
#include "WebFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace WaylandScreen;

namespace {

// Groups for the portal's fake (tests/platform/fake_portal.py), which forwards to mutter.
const QJsonObject groupsPage{{u"chats"_s, QJsonArray{QJsonObject{{u"name"_s, u"Family"_s}},
                                                     QJsonObject{{u"name"_s, u"Team"_s}},
                                                     QJsonObject{{u"name"_s, u"Neighbours"_s}}}}};

// What the fake portal recorded: the starts that would have asked the user, or were let through
// by a restore token.
uint fakePortalCount(const QString& name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
        u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    message << u"net.quillonvanta.FakePortal"_s << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
    return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

void forgetPortalTokens()
{
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
        u"net.quillonvanta.FakePortal"_s, u"ForgetTokens"_s));
}

QString storedToken()
{
    const QSettings portal(
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"QuillonVanta/portal.conf"_s),
        QSettings::IniFormat);
    return portal.value(u"RemoteDesktop/restoreToken"_s).toString();
}

} // namespace

class TestAppPortalWayland : public QObject {
    Q_OBJECT

private:
    // The app started with its window and a message due in a minute; the user allows typing
    // there (the fake portal answers for the user), closes the window and clicks the browser.
    void allowThenWait(WaylandAppRun& app, Accessibility& accessibility, WebFixture& fixture,
                       const QList<Recipient>& recipients, const QString& text)
    {
        PlannedMessage message = dueNow(recipients, text);
        message.start = SystemClock::shared().now() + 60.0;
        QVERIFY(app.start(message, fixture.address(), {}));
        MutterInput user;
        allowTypingThenGoToBrowser(accessibility, user, app.pid(), fixture.address());
    }

    // One more start of the app, with one message to one group.
    void sendOnce(WebFixture& fixture, const QString& name, const QString& text)
    {
        const qsizetype before = fixture.sent().size();
        WaylandAppRun app;
        QVERIFY(app.start(dueNow({group(name)}, text), fixture.address()));
        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 1, 120000);
        QVERIFY2(app.history().front().ok, qPrintable(app.history().front().note));
        QCOMPARE(fixture.sent().size(), before + 1);
        QCOMPARE(fixture.sent().back(), (std::pair{name, text}));
    }

private Q_SLOTS:
    // On the fake portal with its clipboard: text the keyboard layout lacks arrives whole, to
    // each group in turn; the user is asked once, from the window, and the token kept then lets
    // the next start of the app type without asking, until the desktop forgets it.
    void sendsToGroupsThroughTheClipboard()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), groupsPage);
        QVERIFY(fixture.start(accessibility));

        const QString text = u"Alles Gute, {first}! Café für 20 € 🎂\nBis bald, Zoë"_s;
        const QStringList names{u"Family"_s, u"Team"_s, u"Neighbours"_s};
        QList<Recipient> groups;
        for (const QString& name : names)
            groups.append(group(name));
        {
            WaylandAppRun app;
            allowThenWait(app, accessibility, fixture, groups, text);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
            QTRY_VERIFY_WITH_TIMEOUT(!app.history().isEmpty(), 120000);
            QElapsedTimer took;
            took.start();
            QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 3, 120000);
            // From the first recipient's entry to the last: two sends.
            qInfo("group send on Wayland through the clipboard: %lld ms per recipient",
                  took.elapsed() / 2);
            for (const LogEntry& entry : app.history())
                QVERIFY2(entry.ok, qPrintable(entry.note));
        }
        QList<std::pair<QString, QString>> expected;
        for (const QString& name : names)
            expected.append({name, u"Alles Gute, %1! Café für 20 € 🎂\nBis bald, Zoë"_s.arg(name)});
        QCOMPARE(fixture.sent(), expected);
        QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
        const QString token = storedToken();
        QVERIFY(!token.isEmpty());

        // The app's next start, in the background: the kept yes is taken up at once, with no
        // question, and a new token replaces the used one.
        sendOnce(fixture, u"Family"_s, u"Noch einmal: ✓"_s);
        QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
        QCOMPARE(fakePortalCount(u"Restored"_s), 1u);
        QVERIFY(!storedToken().isEmpty() && storedToken() != token);

        // The desktop forgot the permission (revoked, expired): taking the kept yes up at the
        // next start asks the user again (the desktop's dialog; the fake answers yes).
        forgetPortalTokens();
        sendOnce(fixture, u"Team"_s, u"Und wieder ¡hola!"_s);
        QCOMPARE(fakePortalCount(u"Asked"_s), 2u);
        QCOMPARE(fakePortalCount(u"Restored"_s), 1u);
    }

    // On the fake portal without a clipboard (as portals before 1.17): a long text in the
    // keyboard's layout, key by key. Every key must arrive: the read-back refuses any loss.
    void typesToAGroupKeyByKey()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), groupsPage);
        QVERIFY(fixture.start(accessibility));

        const QString line = u"The quick brown fox jumps over the lazy dog, 0123456789!?\n"_s;
        QString text;
        while (text.size() < 1000)
            text += line;
        text.chop(1);
        WaylandAppRun app;
        allowThenWait(app, accessibility, fixture, {group(u"Family"_s), group(u"Team"_s)}, text);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!app.history().isEmpty(), 240000);
        QElapsedTimer took;
        took.start();
        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 2, 240000);
        qInfo("group send on Wayland key by key, %lld characters: %lld ms per recipient",
              qlonglong(text.size()), took.elapsed());
        for (const LogEntry& entry : app.history())
            qInfo("%s: %s", qPrintable(entry.to), qPrintable(entry.note));
        for (const LogEntry& entry : app.history())
            QVERIFY2(entry.ok, qPrintable(entry.note));
        QCOMPARE(fixture.sent().size(), 2);
        for (const auto& [chat, sent] : fixture.sent()) {
            // Keys lost per 1,000 characters typed (the figure's goal is none).
            qInfo("keys lost typing to %s: %lld of %lld", qPrintable(chat),
                  qlonglong(text.size() - sent.size()), qlonglong(text.size()));
            QCOMPARE(sent, text);
        }
    }
};

QTEST_MAIN(TestAppPortalWayland)
#include "test_app_portal_wayland.moc"
