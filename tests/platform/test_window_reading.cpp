// The window as a screen reader meets it: the real app on a real accessibility bus, walked from
// the desktop down through libatspi the way Orca does, reading each element's role, name and
// description. Runs inside tests/platform/a11y-session.
#include "model/PlannedMessage.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"

#include <atspi/atspi.h>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Holds plain copies, so an entry stays readable after the walk has released its AT-SPI reference.
// The list is flat, and the depth keeps the shape of the tree.
struct Element {
    QString role;
    QString name;
    QString description;
    int depth = 0;
};

// Takes ownership of a string libatspi allocated and frees it. A null, as a failed call gives,
// becomes an empty string.
QString taken(gchar* text)
{
    const QString result = QString::fromUtf8(text ? text : "");
    g_free(text);
    return result;
}

// Appends the element before its children, so the list is in reading order. The reference stays
// the caller's to release.
void walk(AtspiAccessible* element, int depth, QList<Element>& into)
{
    // Bounds the walk however deep or wide the tree is. The size is tested before appending, so a
    // list of 5000 still takes one more and ends at 5001.
    if (depth > 40 || into.size() > 5000)
        return;
    into.append({taken(atspi_accessible_get_role_name(element, nullptr)),
                 taken(atspi_accessible_get_name(element, nullptr)),
                 taken(atspi_accessible_get_description(element, nullptr)), depth});
    // A failed count is -1, which skips the loop.
    const int count = atspi_accessible_get_child_count(element, nullptr);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(element, i, nullptr);
        // A child can vanish between the count and this call; its siblings are still read.
        if (!child)
            continue;
        walk(child, depth + 1, into);
        g_object_unref(child);
    }
}

// The elements of the application with that process id, its root at depth 0.
QList<Element> elementsOf(qint64 pid)
{
    QList<Element> elements;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const int count = atspi_accessible_get_child_count(desktop, nullptr);
    // Stops at the first application that yielded elements. One not yet on the bus gives an empty
    // list, so callers have to poll.
    for (int i = 0; i < count && elements.isEmpty(); ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app)
            continue;
        if (qint64(atspi_accessible_get_process_id(app, nullptr)) == pid)
            walk(app, 0, elements);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return elements;
}

// Returns the first match in walk order, whatever its role if none is given. The pointer leads
// into the list and dies when that list is reassigned.
const Element* named(const QList<Element>& elements, const QString& name, const QString& role = {})
{
    for (const Element& element : elements) {
        if (element.name == name && (role.isEmpty() || element.role == role))
            return &element;
    }
    return nullptr;
}

// Indents two spaces per level, so depth 3 starts after six.
QString dump(const QList<Element>& elements)
{
    QString out;
    for (const Element& e : elements)
        out += QString(e.depth * 2, u' ') + e.role + u" \""_s + e.name + u"\" "_s + e.description +
               u'\n';
    return out;
}

PlannedMessage message(const QString& title, Instant start, Repeat rule, QStringList people)
{
    PlannedMessage m = PlannedMessage::made(start);
    m.title = title;
    m.start = start;
    m.rule = rule;
    m.text = u"Hello {first}"_s;
    // Numbers are padded to two digits: the first person gets +31 6 1234 5601, the second 5602.
    int n = 0;
    for (const QString& person : people)
        m.recipients.append(Recipient{QUuid::createUuid(), person,
                                      u"+31 6 1234 56%1"_s.arg(++n, 2, 10, QLatin1Char('0')),
                                      false});
    return m;
}

} // namespace

class TestWindowReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(atspi_init() >= 0, true); }

    void readsAsAScreenReaderNeeds()
    {
        const Instant now = SystemClock::shared().now();
        QTemporaryDir data;
        PlannedMessage rent =
            message(u"Rent"_s, now + 86400, Repeat::monthly(), {u"Ann"_s, u"Bob"_s});
        PlannedMessage call = message(u"Call"_s, now + 7200, Repeat::never(), {u"Cas"_s});
        call.paused = true;
        QVERIFY(Support::writePlan(data.path(), {{rent, call}, {}}));

        QProcess app;
        // Ended however the test ends.
        const auto stop = qScopeGuard([&app] {
            // A failing QVERIFY returns from the function, so this cannot wait for the last line.
            // Declared after the process and the data directory, the guard runs before either is
            // destroyed.
            app.terminate();
            app.waitForFinished(10000);
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_s, data.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // Qt otherwise exposes its tree only once the desktop reports assistive technology in use.
        environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        // Selecting Rent brings up its editor, whose fields for Ann and Bob are checked below.
        app.start(QStringLiteral(QV_APP), {u"-select"_s, u"Rent"_s});
        QVERIFY(app.waitForStarted());

        QList<Element> elements;
        // Each poll walks the tree afresh, since the app needs time to register and build its
        // window. Bob is the last recipient, so his button shows the editor is filled. The checks
        // below all use the final walk.
        QTRY_VERIFY_WITH_TIMEOUT(
            (elements = elementsOf(app.processId()), named(elements, u"Remove Bob"_s)), 30000);
        const QString tree = dump(elements);

        // Every field a person types in or reads from has a name.
        for (const QString& name :
             {u"Message text"_s, u"Find messages"_s, u"Planned messages"_s, u"Name, Ann"_s,
              u"Number with country code, Ann"_s, u"Remove Ann"_s, u"Name, Bob"_s,
              u"Number with country code, Bob"_s})
            QVERIFY2(named(elements, name), qPrintable(name + u" is missing from\n"_s + tree));
        QVERIFY2(named(elements, u"Planned messages"_s, u"list"_s), qPrintable(tree));

        // A row says what it shows: the next time and repeat, or that it is paused.
        const Element* rentRow = named(elements, u"Rent"_s, u"list item"_s);
        // The null test comes first, so a missing row fails with the tree printed instead of
        // crashing.
        QVERIFY2(rentRow && rentRow->description.startsWith(u"Next: "_s) &&
                     rentRow->description.endsWith(rent.rule.label()),
                 qPrintable(tree));
        const Element* callRow = named(elements, u"Call"_s, u"list item"_s);
        QVERIFY2(callRow && callRow->description.startsWith(u"Paused"_s), qPrintable(tree));

        // The window is the only frame; the editor's cards are named groups inside it.
        QStringList frames;
        // The application is depth 0 and its window depth 1, so a frame at another depth is
        // nested.
        for (const Element& element : elements) {
            if (element.role == u"frame"_s && element.depth != 1)
                frames << u"\""_s + element.name + u"\" at depth "_s +
                              QString::number(element.depth);
        }
        QVERIFY2(frames.isEmpty(), qPrintable(frames.join(u", "_s)));
        for (const QString& card : {u"To"_s, u"Message"_s, u"When"_s})
            QVERIFY2(named(elements, card, u"panel"_s), qPrintable(card + u"\n"_s + tree));
    }
};

// The test itself shows no window; it needs only an event loop for the process and the polling.
QTEST_GUILESS_MAIN(TestWindowReading)
#include "test_window_reading.moc"
