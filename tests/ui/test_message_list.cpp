/*
 * Checks how planned messages become list rows: grouped under headers, sorted, filtered, walked by
 * keyboard and painted. Most tests start from one plan of four messages, put into the store before
 * the model is built. They then change the store, the clock or the filter and compare the rows,
 * read back as plain text, with the expected list or with a freshly built model. An item model
 * tester watches the shared model through each of those changes, so a wrong row signal fails the
 * test even when the final rows are right.
 */
#include "support/UiFixture.h"
#include "ui/list/MessageDelegate.h"
#include "ui/list/MessageListModel.h"
#include "ui/list/MessageListView.h"

#include <functional>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>

namespace {

// Each line as the user reads it: "# Header" for a group's header, the title for a message.
QStringList lines(const MessageListModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const bool header = index.data(MessageListModel::HeaderRole).toBool();
        // A header's own text comes from the display role as a message's title does, so the "# "
        // mark is what tells them apart in a comparison.
        result << (header ? u"# "_qs : QString()) + index.data().toString();
    }
    return result;
}

// Paints one row over a white image of fixed size, so two rows that draw alike give images that
// compare equal pixel by pixel.
QImage rendered(const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 48);
    option.font = QApplication::font();
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MessageDelegate().paint(&painter, option, index);
    return image;
}

// Next up: Daily (3 March 11:00), Rent (5 March); Paused: Call; Finished: Done.
QList<PlannedMessage> plan(UiFixture& f)
{
    auto rent = UiFixture::message(u"Rent"_qs, f.at(5, 9), Repeat::monthly());
    // No repeat and a time already past: this is what puts a message under Finished.
    auto done = UiFixture::message(u"Done"_qs, f.at(1, 8));
    auto call = UiFixture::message(u"Call"_qs, f.at(4, 9));
    call.paused = true;
    // The start is 1 March, yet the row is placed by the next occurrence, 3 March 11:00, so Daily
    // comes before Rent.
    auto daily = UiFixture::message(u"Daily"_qs, f.at(1, 11), Repeat::daily());
    // The store order differs from the list order on purpose of the checks: tests address Rent,
    // Done, Call and Daily as indexes 0 to 3.
    return {rent, done, call, daily};
}

// The plan above in a model checked by the tester on every change.
struct Listed {
    UiFixture f;
    // Members are initialised in the order declared, so this comma expression fills the store
    // after f exists and before the model reads it. Moving it below the model would make the model
    // start empty.
    bool seeded = (f.setMessages(plan(f)), true);
    MessageListModel model{f.store(), f.clock};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class TestMessageList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Headers are rows of their own that cannot be picked; an empty group has none.
    void groupsUnderHeaders()
    {
        Listed listed;
        // A structured binding has to name all the members, which is why seeded appears here
        // though nothing reads it.
        auto& [f, seeded, model, tester] = listed;
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(lines(model),
                 (QStringList{u"# Next up"_qs, u"Daily"_qs, u"Rent"_qs, u"# Paused"_qs, u"Call"_qs,
                              u"# Finished"_qs, u"Done"_qs}));
        for (int row : {0, 3, 5}) {
            QCOMPARE(model.idAt(row), std::nullopt);
            QVERIFY(!(model.flags(model.index(row)) & Qt::ItemIsSelectable));
            QVERIFY(!(model.flags(model.index(row)) & Qt::ItemIsEnabled));
        }
        const auto& messages = f.store().messages();
        // Row 1 is Daily, the last in the store, and firstId gives the same message because it
        // passes over the header in row 0.
        QCOMPARE(model.idAt(1), messages[3].id);
        QVERIFY(model.flags(model.index(1)) & Qt::ItemIsSelectable);
        QCOMPARE(model.rowOf(messages[1].id), 6);
        QCOMPARE(model.firstId(), messages[3].id);
        QCOMPARE(model.messageAt(4).title, u"Call"_qs);

        auto resumed = messages;
        // Call, due 4 March 9:00, now falls between Daily on 3 March and Rent on 5 March, and the
        // Paused header goes with its only message.
        resumed[2].paused = false;
        f.setMessages(resumed);
        QCOMPARE(lines(model), (QStringList{u"# Next up"_qs, u"Daily"_qs, u"Call"_qs, u"Rent"_qs,
                                            u"# Finished"_qs, u"Done"_qs}));
        f.setMessages({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.firstId(), std::nullopt);
    }

    // An edit of one message re-places that one alone; the list reads as if it had been sorted
    // afresh, and the view hears of each change in a form it can follow (the tester checks).
    void editsReplaceOnlyTheEditedMessage()
    {
        Listed listed;
        auto& [f, seeded, model, tester] = listed;
        QListView view;
        view.setModel(&model);
        const QUuid rentId = f.store().messages()[0].id;
        // Rent is made current so that each later edit also shows whether the view keeps hold of
        // the same message.
        view.setCurrentIndex(model.index(model.rowOf(rentId)));

        using Edit = std::function<void(QList<PlannedMessage>&)>;
        // The edits build on each other, since each starts from the store as the one before left
        // it. At "two at once", for example, Call already has Daily's start of 1 March 11:00, so
        // resuming both sends Call to the finished messages while Daily repeats.
        const std::vector<std::pair<const char*, Edit>> edits{
            {"title", [](auto& m) { m[0].title = u"Rent due"_qs; }},
            {"earlier start", [&](auto& m) { m[0].start = f.at(3, 12); }},
            {"later start", [&](auto& m) { m[0].start = f.at(20, 9); }},
            {"paused, a group of its own", [](auto& m) { m[3].paused = true; }},
            {"last of a group leaves", [](auto& m) { m[1].paused = true; }},
            {"finished", [&](auto& m) { m[0].rule = Repeat::never(), m[0].start = f.at(1, 7); }},
            {"equal keys keep store order", [&](auto& m) { m[2].start = m[3].start; }},
            {"two at once", [](auto& m) { m[2].paused = false, m[3].paused = false; }},
        };
        for (const auto& [name, edit] : edits) {
            auto messages = f.store().messages();
            edit(messages);
            f.setMessages(messages);
            // placed() counts the messages positioned by the latest update. The limit is 2 because
            // the last edit changes two messages; a full sort would give 4.
            QVERIFY2(model.placed() <= 2, name);
            // A model built now from the same store and clock has no past updates to go wrong, so
            // it serves as the expected result.
            MessageListModel fresh(f.store(), f.clock);
            QVERIFY2(lines(model) == lines(fresh), name);
            for (int row = 0; row < model.rowCount(); ++row) {
                // Subtitles are compared too, as a row can stand in the right place and still show
                // an old time.
                QVERIFY2(model.index(row).data(MessageListModel::SubtitleRole) ==
                             fresh.index(row).data(MessageListModel::SubtitleRole),
                         name);
            }
            // The view's current row follows its message wherever it moves.
            QVERIFY2(view.currentIndex().row() == model.rowOf(rentId), name);
        }

        // Past the earliest key, or with messages added, the list is sorted whole.
        f.clock.set(f.at(4, 12));
        // The messages are the same, but Daily's key of 3 March 11:00 has passed at 4 March 12:00.
        // The stored order can no longer be relied on, so all four are placed again.
        f.setMessages(f.store().messages());
        QCOMPARE(model.placed(), f.store().messages().size());
    }

    // Find hides rows and their empty groups' headers without sorting; narrowing and widening
    // the text agree with filtering from nothing.
    void filterKeepsHeadersOfMatches_data()
    {
        // The texts are applied in turn to one model, and only the rows after the last one are
        // compared.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one group") << QStringList{u"r"_qs, u"re"_qs, u"ren"_qs}
                                   << QStringList{u"# Next up"_qs, u"Rent"_qs};
        QTest::newRow("case and groups")
            << QStringList{u"D"_qs}
            << QStringList{u"# Next up"_qs, u"Daily"_qs, u"# Finished"_qs, u"Done"_qs};
        // Each text is shorter than the one before, so rows hidden by "call" have to come back for
        // "a".
        QTest::newRow("widened") << QStringList{u"call"_qs, u"cal"_qs, u"a"_qs}
                                 << QStringList{u"# Next up"_qs, u"Daily"_qs, u"Rent"_qs,
                                                u"# Paused"_qs,  u"Call"_qs,  u"# Finished"_qs,
                                                u"Done"_qs};
        QTest::newRow("nothing") << QStringList{u"zz"_qs} << QStringList{};
        QTest::newRow("cleared") << QStringList{u"rent"_qs, QString()}
                                 << QStringList{u"# Next up"_qs, u"Daily"_qs, u"Rent"_qs,
                                                u"# Paused"_qs,  u"Call"_qs,  u"# Finished"_qs,
                                                u"Done"_qs};
    }

    void filterKeepsHeadersOfMatches()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        Listed listed;
        auto& [f, seeded, model, tester] = listed;
        auto messages = f.store().messages();
        // The titles Rent and Done hold no "a", but these texts do, which lets the "widened" case
        // expect all four messages.
        messages[0].text = u"Pay the rent"_qs;
        messages[1].text = u"Done deal"_qs;
        f.setMessages(messages);
        // Read after the edit above, so that a sort caused by the filter would show as a different
        // count.
        const qsizetype placed = model.placed();
        for (const QString& text : typed)
            model.setFilter(text);
        QCOMPARE(lines(model), expected);
        // Nothing was sorted again.
        QCOMPARE(model.placed(), placed);
    }

    // An edit while finding: a message that stops matching leaves, with its group's header.
    void editWhileFiltered()
    {
        Listed listed;
        auto& [f, seeded, model, tester] = listed;
        model.setFilter(u"c"_qs);
        QCOMPARE(lines(model), (QStringList{u"# Paused"_qs, u"Call"_qs}));
        auto messages = f.store().messages();
        messages[2].title = u"Ring"_qs;
        f.setMessages(messages);
        QCOMPARE(lines(model), QStringList{});
        // The reverse case: Rent was hidden and now matches "c", so its row and the Next up header
        // have to appear together.
        messages[0].title = u"Rent check"_qs;
        f.setMessages(messages);
        QCOMPARE(lines(model), (QStringList{u"# Next up"_qs, u"Rent check"_qs}));
    }

    // Arrow keys and Home pass over headers and Ctrl+A picks messages only.
    void keyboardSkipsHeaders()
    {
        Listed listed;
        auto& [f, seeded, model, tester] = listed;
        MessageListView view;
        view.setModel(&model);
        // Ctrl+A selects more than one row only in a mode that allows several.
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        // Row 2 is Rent. Down has to pass the header in row 3 to reach Call in row 4, then the one
        // in row 5 to reach Done in row 6.
        view.setCurrentIndex(model.index(2));
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentIndex().row(), 4);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentIndex().row(), 6);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentIndex().row(), 4);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.currentIndex().row(), 1);

        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QSet<QUuid> picked;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
            // Fails on a selected header before the next line would dereference an empty optional.
            QVERIFY(model.idAt(index.row()));
            picked.insert(*model.idAt(index.row()));
        }
        QCOMPARE(picked.size(), 4);
    }

    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"Rent"_qs << u"Rent"_qs;
        QTest::newRow("LF") << u"Anna\nde Vries"_qs << u"Anna de Vries"_qs;
        QTest::newRow("CR LF is one") << u"Anna\r\nde Vries"_qs << u"Anna de Vries"_qs;
        // Only a CR directly followed by LF counts as one break, so here each CR gives its own
        // space.
        QTest::newRow("two CRs are two") << u"a\r\rb"_qs << u"a  b"_qs;
        QTest::newRow("separators") << u"a\u2028b\u2029c\u0085d"_qs << u"a b c d"_qs;
    }

    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MessageDelegate::oneLine(text), expected);
    }

    // A title holding a line break is drawn as the same title with a space; a header's row is
    // shorter than a message's.
    void delegateDrawsTitlesOnOneLine()
    {
        UiFixture f;
        auto broken = UiFixture::message(u"Anna\nde Vries"_qs, f.at(5, 9));
        // Same start as the other message, so the title is the one thing that could make the two
        // rows differ.
        auto spaced = UiFixture::message(u"Anna de Vries"_qs, f.at(5, 9));
        f.setMessages({broken, spaced});
        MessageListModel model(f.store(), f.clock);
        QCOMPARE(rendered(model.index(1)), rendered(model.index(2)));

        QStyleOptionViewItem option;
        option.font = QApplication::font();
        MessageDelegate delegate;
        QVERIFY(delegate.sizeHint(option, model.index(0)).height() <
                delegate.sizeHint(option, model.index(1)).height());
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included below
// for the slots to be found.
QTEST_MAIN(TestMessageList)
#include "test_message_list.moc"
