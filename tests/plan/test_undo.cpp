#include "plan/PlanUndo.h"
#include "plan/UndoStep.h"
#include "support/UiFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QList<PlannedMessage> many(int count, Instant start)
{
    QList<PlannedMessage> messages;
    for (int i = 0; i < count; ++i)
        messages.append(UiFixture::message(QStringLiteral("M%1").arg(i), start + 60.0 * i));
    return messages;
}

const PlannedMessage* find(const PlanStore& store, const QUuid& id)
{
    for (const PlannedMessage& m : store.messages()) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A step keeps the messages it touched and where they were, not the whole list.
    void aStepHoldsOnlyWhatChanged()
    {
        UiFixture f;
        const QList<PlannedMessage> was = many(1000, f.at(4, 9));
        QList<PlannedMessage> is = was;
        is[500].title = u"Changed"_qs;
        UndoStep edit = UndoStep::between(was, is);
        QCOMPARE(edit.before.size(), 1);
        QCOMPARE(edit.after.size(), 1);
        QCOMPARE(edit.before[0].at, 500);
        QCOMPARE(edit.fields, unsigned(UndoStep::Field::title));
        QCOMPARE(edit.undo(is), was);

        is.removeAt(700);
        is.removeAt(3);
        is.insert(10, UiFixture::message(u"New"_qs, f.at(5, 9)));
        UndoStep mixed = UndoStep::between(was, is);
        QCOMPARE(mixed.before.size(), 3); // two gone, one changed
        QCOMPARE(mixed.after.size(), 2);  // one new, one changed
        QCOMPARE(mixed.undo(is), was);
        QCOMPARE(mixed.redo(was), is);
    }

    void stepsUndoAndRedo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("delete two") << u"delete"_qs << u"Delete"_qs;
        QTest::newRow("import") << u"import"_qs << u"Import"_qs;
        QTest::newRow("pause two") << u"pause"_qs << u"Pause"_qs;
        QTest::newRow("edit in the middle") << u"edit"_qs << u"Edit"_qs;
    }

    // Each kind of step goes back and comes again in one assignment (one save), and the
    // history log stays as it is.
    void stepsUndoAndRedo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        UiFixture f;
        f.setMessages(many(5, f.at(4, 9)));
        LogEntry entry;
        entry.title = u"M1"_qs;
        f.store().setLog({entry});
        PlanUndo undo(f.store());
        const QList<PlannedMessage> original = f.store().messages();

        QList<PlannedMessage> changed = original;
        if (kind == u"delete") {
            changed.removeAt(3);
            changed.removeAt(1);
        } else if (kind == u"import") {
            changed += many(3, f.at(6, 9));
        } else if (kind == u"pause") {
            changed[0].paused = changed[4].paused = true;
        } else {
            changed[2].text = u"Other"_qs;
        }
        const QString given = kind == u"edit" ? QString() : name;
        if (given.isEmpty())
            f.setMessages(changed);
        else
            undo.perform(given, [&] { f.setMessages(changed); });
        QCOMPARE(undo.undoName(), name);

        QSignalSpy saves(&f.store(), &PlanStore::messagesChanged);
        undo.undo();
        QCOMPARE(saves.size(), 1);
        QCOMPARE(f.store().messages(), original);
        QVERIFY(!undo.canUndo());
        QCOMPARE(undo.redoName(), name);
        undo.redo();
        QCOMPARE(saves.size(), 2);
        QCOMPARE(f.store().messages(), changed);
        QCOMPARE(f.store().log().size(), 1);
    }

    // Typing in one field is one step; another field, or a sealed session, begins the next.
    void typingInOneFieldIsOneStep()
    {
        UiFixture f;
        f.setMessages(many(3, f.at(4, 9)));
        PlanUndo undo(f.store());
        const QList<PlannedMessage> original = f.store().messages();
        QList<PlannedMessage> messages = original;
        for (const QString& typed : {u"H"_qs, u"He"_qs, u"Hel"_qs, u"Hello"_qs}) {
            messages[1].title = typed;
            f.setMessages(messages);
        }
        QCOMPARE(undo.size(), 1);
        messages[1].text = u"Body"_qs;
        f.setMessages(messages);
        messages[1].text = u"Body!"_qs;
        f.setMessages(messages);
        QCOMPARE(undo.size(), 2);
        undo.seal();
        messages[1].text = u"Body!!"_qs;
        f.setMessages(messages);
        QCOMPARE(undo.size(), 3);

        undo.undo();
        undo.undo();
        QCOMPARE(find(f.store(), original[1].id)->title, u"Hello"_qs);
        QCOMPARE(find(f.store(), original[1].id)->text, original[1].text);
        undo.undo();
        QCOMPARE(f.store().messages(), original);
    }

    // The planner's claims are no steps, and no undo or redo ever moves lastSent back: that
    // would send a claimed occurrence again.
    void claimsSurviveUndoAndRedo()
    {
        UiFixture f;
        // Due at 9:00, now 10:15: the next tick claims it (and logs it missed).
        PlannedMessage due = UiFixture::message(u"Due"_qs, f.at(3, 9));
        PlannedMessage other = UiFixture::message(u"Other"_qs, f.at(5, 9));
        f.setMessages({due, other});
        PlanUndo undo(f.store());

        QList<PlannedMessage> edited = f.store().messages();
        edited[0].text = u"Edited"_qs;
        f.setMessages(edited);
        f.planner.tick();
        QCOMPARE(find(f.store(), due.id)->lastSent, f.at(3, 9));
        QCOMPARE(undo.size(), 1);
        QCOMPARE(f.store().log().size(), 1);

        undo.undo();
        QCOMPARE(find(f.store(), due.id)->text, due.text);
        QCOMPARE(find(f.store(), due.id)->lastSent, f.at(3, 9));
        undo.redo();
        QCOMPARE(find(f.store(), due.id)->text, u"Edited"_qs);
        QCOMPARE(find(f.store(), due.id)->lastSent, f.at(3, 9));

        // Deleted and brought back: with its lastSent, so the planner does not claim it again.
        undo.perform(u"Delete"_qs, [&] { f.setMessages({other}); });
        undo.undo();
        QCOMPARE(find(f.store(), due.id)->lastSent, f.at(3, 9));
        f.planner.tick();
        QCOMPARE(f.store().log().size(), 1);
    }

    // Added, claimed, undone and redone: the claim made while it was there comes back with it.
    void aClaimBeforeUndoIsKeptForRedo()
    {
        UiFixture f;
        PlanUndo undo(f.store());
        PlannedMessage due = UiFixture::message(u"Due"_qs, f.at(3, 9));
        undo.perform(u"New Message"_qs, [&] { f.setMessages({due}); });
        f.planner.tick();
        QCOMPARE(f.store().messages().constFirst().lastSent, f.at(3, 9));
        undo.undo();
        QVERIFY(f.store().messages().isEmpty());
        undo.redo();
        QCOMPARE(f.store().messages().constFirst().lastSent, f.at(3, 9));
        f.planner.tick();
        QCOMPARE(f.store().log().size(), 1);
    }

    void theStackIsCapped()
    {
        UiFixture f;
        f.setMessages(many(1, f.at(4, 9)));
        PlanUndo undo(f.store());
        QList<PlannedMessage> messages = f.store().messages();
        for (int i = 0; i < PlanUndo::limit + 5; ++i) {
            messages[0].paused = !messages[0].paused;
            undo.perform(u"Pause"_qs, [&] { f.setMessages(messages); });
        }
        QCOMPARE(undo.size(), PlanUndo::limit);
        // A new step after an undo drops what could be redone.
        undo.undo();
        QVERIFY(undo.canRedo());
        messages = f.store().messages();
        messages[0].title = u"New"_qs;
        f.setMessages(messages);
        QVERIFY(!undo.canRedo());
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
