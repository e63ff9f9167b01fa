/*
 * Drives the import of a contact list from the chosen file through the preview dialog to the
 * stored messages and the note in the main window. Each test builds an Importing, which owns a
 * fixture and a window and answers the file dialog with a path of its own. As importList blocks
 * while the preview is open, a timer runs the test's steps inside the dialog, and the checks on
 * the store and the note follow once the call returns. Tests of files that give no preview call
 * importList directly.
 */
#include "support/UiFixture.h"
#include "ui/import/ImportFlow.h"
#include "ui/import/ImportPreviewDialog.h"
#include "ui/import/ImportPreviewModel.h"
#include "ui/window/MainWindow.h"

#include <functional>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Row 0 is complete, row 1 has a name but no number, row 2 has neither, and row 3 has a number but
// no name. With birthdays on, only rows 0 and 3 can be imported. The two dates are written in
// different styles, both with the day first.
const QString goodList = u"Name,Number,Message,Birthday\n"
                         "Ann Smith,+31 6 1234 5678,Happy birthday {first}!,14-05-1990\n"
                         "Sales team,,See you at nine,\n"
                         ",,nobody to send to,\n"
                         ",+44 20 7946 0000,Hello,05.03.90\n"_qs;

// Builds the expected note with the dialog's own function, so the tests check the counts and not
// the wording. The final true stands for messages added paused, which is how the dialog starts.
QString note(int imported, int leftOut, int unread = 0)
{
    return ImportFlow::summary(imported, leftOut, unread, true);
}

// Ends the whole run when the file can't be read, since a test on empty bytes would fail for a
// misleading reason.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(QV_FIXTURES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return file.readAll();
}

// Searches the whole tree below the parent and never returns null, so callers use the result
// without a check.
template <typename T> T* child(QWidget* parent, const char* name)
{
    auto* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// A window whose file dialog hands over a file with the given bytes; the preview is driven by
// a function run once it shows its rows.
struct Importing {
    // Declared before the window, which uses its planner, so it is destroyed after it.
    UiFixture f;
    MainWindow window{f.planner};
    QString path = f.folder.filePath(u"list.csv"_qs);

    Importing()
    {
        // The path is read when the dialog would open, not here, so a test may point it elsewhere
        // before importing. The function holds this object's address, so the object must stay
        // where it was built.
        window.setFileChooser([this](QWidget*) { return std::optional<QString>(path); });
    }
    // The file closes when this returns, so the bytes are on disk before an import reads them.
    void write(const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString shownNote() const
    {
        auto* label = window.findChild<QLabel*>(u"importNote"_qs);
        // Asks whether the label would show if the window did, so it also works in tests that
        // never show the window.
        return label->isVisibleTo(&window) ? label->text() : QString();
    }

    // Runs `act` on the dialog once `ready` holds for it, while importList waits in the dialog.
    void import(const std::function<void(ImportPreviewDialog&)>& act,
                bool (*ready)(ImportPreviewDialog&) = loaded)
    {
        // These locals are captured by reference. That holds because the timer is destroyed on
        // return, and importList doesn't return before the dialog has closed.
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            auto* dialog = window.findChild<ImportPreviewDialog*>();
            if (acted || !dialog || !dialog->isVisible() || !ready(*dialog))
                return;
            // Set before the steps run, because steps that wait, such as QTRY_COMPARE, let this
            // timer fire again every 5 ms and would otherwise start themselves a second time.
            acted = true;
            act(*dialog);
            // A failed check leaves the dialog to close, not the test to hang.
            if (QTest::currentTestFailed() && dialog->isVisible())
                dialog->reject();
        });
        poll.start(5);
        // A dialog that nothing closes fails the test instead of hanging it.
        QTimer::singleShot(30'000, &window, [this] {
            if (auto* dialog = window.findChild<ImportPreviewDialog*>()) {
                QTest::qFail("the preview stayed open", __FILE__, __LINE__);
                dialog->reject();
            }
        });
        window.importList();
    }
    // The preview exists only once the file has been read, so by default the steps never see a
    // half-loaded dialog.
    static bool loaded(ImportPreviewDialog& dialog) { return dialog.preview() != nullptr; }
};

QString cell(ImportPreviewDialog& dialog, int row, int column)
{
    const auto* model = child<QTableView>(&dialog, "importTable")->model();
    return model->index(row, column).data().toString();
}

void click(ImportPreviewDialog& dialog, const char* button)
{
    QTest::mouseClick(child<QPushButton>(&dialog, button), Qt::LeftButton);
}

// Changing the index sends the same signals as a choice by the user. A new encoding or separator
// makes the file be read again, so callers wait for the cells with QTRY_COMPARE.
void choose(ImportPreviewDialog& dialog, const char* box, const QString& text)
{
    auto* combo = child<QComboBox>(&dialog, box);
    const int at = combo->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    combo->setCurrentIndex(at);
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The address book's first address column is its e-mail; one change picks the phones, and
    // the channel follows to WhatsApp.
    void addressBookWithOneChange()
    {
        Importing i;
        i.window.show();
        i.write(fixture("address-book.csv"));
        i.import([](ImportPreviewDialog& d) {
            QAbstractItemModelTester tester(child<QTableView>(&d, "importTable")->model());
            QCOMPARE(cell(d, 0, ImportPreviewModel::becomes), u"E-mail to ann@example.org"_qs);
            // One row can have several problems, joined by a semicolon. The text given for all
            // rows below removes only the second, so the row stays out and two of three are
            // counted.
            QCOMPARE(cell(d, 1, ImportPreviewModel::note),
                     u"Not an e-mail address; No message text: give one for all rows above"_qs);
            // Nothing would send a text until one is given for all rows.
            QCOMPARE(child<QPushButton>(&d, "importButton")->text(), u"Import 0 messages"_qs);
            child<QLineEdit>(&d, "textForAll")->setText(u"Happy birthday, {first}!"_qs);
            QCOMPARE(cell(d, 1, ImportPreviewModel::note), u"Not an e-mail address"_qs);
            QCOMPARE(child<QPushButton>(&d, "importButton")->text(), u"Import 2 messages"_qs);
            QVERIFY(child<QComboBox>(&d, "addressColumn")
                        ->findText(u"Mobile number (from the Type columns)"_qs) >= 0);
            QVERIFY(child<QCheckBox>(&d, "birthdays")->isChecked());
            QVERIFY(!child<QComboBox>(&d, "encodingChoice")->isVisible());

            // The row without a proper e-mail address does have a phone number, so this one change
            // brings the count from two to three.
            choose(d, "addressColumn", u"Phone 1 - Value"_qs);
            QCOMPARE(child<QComboBox>(&d, "channelChoice")->currentText(), u"WhatsApp"_qs);
            QCOMPARE(cell(d, 1, ImportPreviewModel::becomes), u"WhatsApp to +31 6 8765 4321"_qs);
            QCOMPARE(cell(d, 1, ImportPreviewModel::firstTime),
                     u"12/24/2025 9:00 AM, every year"_qs);
            QCOMPARE(child<QPushButton>(&d, "importButton")->text(), u"Import 3 messages"_qs);
            click(d, "importButton");
        });

        const auto& messages = i.f.store().messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[1].title, u"Bea Jones"_qs);
        QCOMPARE(messages[1].recipients[0].address, u"+31 6 8765 4321"_qs);
        QCOMPARE(messages[1].channel, Channel::whatsapp);
        QCOMPARE(messages[1].rule, Repeat::yearly());
        // The birthday becomes a yearly message whose start is the coming 24 December, not the
        // date of birth.
        QCOMPARE(messages[1].start, Support::wall(i.f.calendar, 2025, 12, 24, 9));
        QCOMPARE(messages[1].text, u"Happy birthday, {first}!"_qs);
        QVERIFY(messages[1].paused);
        QCOMPARE(i.window.importNote(), note(3, 0));
        QCOMPARE(i.shownNote(), i.window.importNote());
        // After an import no message is picked and none is listed as new, even though three were
        // added.
        QCOMPARE(i.window.pick(), std::nullopt);
        QVERIFY(i.window.newIds().isEmpty());
    }

    // A second import of the same file finds every row planned already.
    void rowsAndDuplicates()
    {
        Importing i;
        i.write(goodList.toUtf8());
        i.import([](ImportPreviewDialog& d) {
            // A name without a number is taken as the name of a WhatsApp group.
            QCOMPARE(cell(d, 1, ImportPreviewModel::becomes), u"WhatsApp group \"Sales team\""_qs);
            QCOMPARE(cell(d, 2, ImportPreviewModel::note), u"No name or address"_qs);
            // Birthdays are on: a row without one is left out.
            QCOMPARE(cell(d, 1, ImportPreviewModel::note), u"No birthday"_qs);
            click(d, "importButton");
        });
        // A copy, not a reference: the second import below is compared with it, and a reference
        // would follow the store and hide a change.
        const auto messages = i.f.store().messages();
        QCOMPARE(messages.size(), 2);
        // The date 05.03.90 is read as 5 March, so the first message is due on 5 March 2025 at
        // 9:00.
        QCOMPARE(messages[1].start, Support::wall(i.f.calendar, 2025, 3, 5, 9));
        QCOMPARE(i.window.importNote(), note(2, 2));

        i.import([](ImportPreviewDialog& d) {
            QCOMPARE(cell(d, 0, ImportPreviewModel::note), u"Already planned"_qs);
            QCOMPARE(d.preview()->checkedCount(), 0);
            QVERIFY(!child<QPushButton>(&d, "importButton")->isEnabled());
            click(d, "cancelButton");
        });
        QCOMPARE(i.f.store().messages(), messages);
        // Cancelling keeps the note of the first import in place.
        QCOMPARE(i.window.importNote(), note(2, 2));
    }

    void untickedRowsAndNotPaused()
    {
        Importing i;
        i.write(goodList.toUtf8());
        i.import([](ImportPreviewDialog& d) {
            auto* model = child<QTableView>(&d, "importTable")->model();
            // With row 0 unticked and rows 1 and 2 not importable, only row 3 is left, and the
            // button's text turns to the singular.
            model->setData(model->index(0, ImportPreviewModel::import), Qt::Unchecked,
                           Qt::CheckStateRole);
            child<QCheckBox>(&d, "addPaused")->setChecked(false);
            QCOMPARE(child<QPushButton>(&d, "importButton")->text(), u"Import 1 message"_qs);
            click(d, "importButton");
        });
        const auto& messages = i.f.store().messages();
        QCOMPARE(messages.size(), 1);
        // A row without a name takes its address as the title.
        QCOMPARE(messages[0].title, u"+44 20 7946 0000"_qs);
        QVERIFY(!messages[0].paused);
        // An unticked row counts as left out just like a faulty one: one unticked and two faulty
        // make three.
        QCOMPARE(i.window.importNote(), ImportFlow::summary(1, 3, 0, false));
    }

    // What cannot be previewed becomes the note at once; nothing is added.
    void problems_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty file") << QByteArray() << u"The file is empty."_qs;
        QTest::newRow("no columns")
            << QByteArray("a,b\n1,2\n")
            << u"No column called Name, Number, Phone or Email was found in the first line."_qs;
        // The bytes "folder" are only a marker: the test then writes no file and hands over the
        // folder's own path.
        QTest::newRow("a folder") << QByteArray("folder") << u"is not a regular file"_qs;
    }

    void problems()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        Importing i;
        const auto existing = UiFixture::message(u"Existing"_qs, i.f.at(4, 9));
        i.f.setMessages({existing});
        // Picked beforehand, so the test can see that a failed import clears the pick but leaves
        // the existing message in the store.
        i.window.setPick(existing.id);
        if (file == "folder")
            i.path = i.f.folder.path();
        else
            i.write(file);
        i.window.importList();
        QVERIFY2(i.window.importNote().contains(expected), qPrintable(i.window.importNote()));
        QCOMPARE(i.window.pick(), std::nullopt);
        QCOMPARE(i.f.store().messages().size(), 1);
    }

    // A file that is not UTF-8 is offered in its detected encoding, which the user may change.
    void encodingChoice()
    {
        Importing i;
        i.write(fixture("latin1.csv"));
        i.import([&](ImportPreviewDialog& d) {
            auto* encoding = child<QComboBox>(&d, "encodingChoice");
            QVERIFY(encoding->isVisible());
            QCOMPARE(cell(d, 0, ImportPreviewModel::name), u"Jos\u00e9 Garc\u00eda"_qs);
            QCOMPARE(child<QComboBox>(&d, "channelChoice")->currentText(), u"E-mail"_qs);
            choose(d, "encodingChoice", u"windows-1250"_qs);
            QTRY_COMPARE(cell(d, 2, ImportPreviewModel::name), u"Ren\u00e9e \u0139str\u00f6m"_qs);
            QCOMPARE(encoding->currentText(), u"windows-1250"_qs);
            child<QLineEdit>(&d, "textForAll")->setText(u"Happy birthday!"_qs);
            QVERIFY(child<QPushButton>(&d, "importButton")->isEnabled());
            click(d, "importButton");
        });
        QCOMPARE(i.f.store().messages().size(), 3);
        QCOMPARE(i.f.store().messages()[2].title, u"Ren\u00e9e \u0139str\u00f6m"_qs);
    }

    // A file whose commas outnumber its semicolons is split at commas; choosing the semicolon
    // reads it again split right.
    void separatorChoice()
    {
        Importing i;
        // Five commas stand against four semicolons, two of them in the header, so counting alone
        // picks the comma.
        i.write("Name;Phone;Message\nSmith, Ann;+31 6 1234 5678;Hi, Ann, and welcome, dear friend, "
                "from us\n");
        i.import([](ImportPreviewDialog& d) {
            auto* separator = child<QComboBox>(&d, "separatorChoice");
            QCOMPARE(separator->currentText(), u"Comma"_qs);
            choose(d, "separatorChoice", u"Semicolon"_qs);
            QTRY_COMPARE(cell(d, 0, ImportPreviewModel::name), u"Smith, Ann"_qs);
            QCOMPARE(cell(d, 0, ImportPreviewModel::address), u"+31 6 1234 5678"_qs);
            QCOMPARE(separator->currentText(), u"Semicolon"_qs);
            click(d, "importButton");
        });
        const auto& messages = i.f.store().messages();
        QCOMPARE(messages.size(), 1);
        // The commas in the message survive, as they no longer separate columns.
        QCOMPARE(messages[0].text, u"Hi, Ann, and welcome, dear friend, from us"_qs);
    }

    // Cancel while the file is still being read leaves everything as it was; Enter does not
    // cancel.
    void cancelWhileReading()
    {
        Importing i;
        QByteArray big = "Name,Phone\n";
        // Enough rows that the file is still being read when the first steps run; the ready
        // function below lets them start as soon as the dialog is visible.
        for (int row = 0; row < 200'000; ++row)
            big += "Person " + QByteArray::number(row) + ",+31 6 1234 5678\n";
        i.write(big);
        i.import(
            [](ImportPreviewDialog& d) {
                // Enter presses nothing while the file loads, wherever the focus is.
                QVERIFY(!d.preview());
                QVERIFY(!child<QPushButton>(&d, "importButton")->isEnabled());
                QTest::keyClick(&d, Qt::Key_Return);
                auto* cancel = child<QPushButton>(&d, "cancelButton");
                cancel->setFocus();
                // Even with the focus on Cancel, Enter must not press it; only the mouse click
                // further down closes the dialog.
                QTest::keyClick(cancel, Qt::Key_Return);
                QVERIFY(d.isVisible());
                click(d, "cancelButton");
            },
            [](ImportPreviewDialog&) { return true; });
        QVERIFY(i.f.store().messages().isEmpty());
        QVERIFY(i.window.importNote().isEmpty());
    }

    // Once the rows show, the keys start in the table, Enter imports and Tab leaves the table;
    // the Problem column shows at the dialog's first size.
    void keysAndLayout()
    {
        Importing i;
        i.window.show();
        i.write(goodList.toUtf8());
        i.import([&](ImportPreviewDialog& d) {
            auto* table = child<QTableView>(&d, "importTable");
            // The focus moves to the table only after the rows have arrived, so it is waited for.
            QTRY_VERIFY(table->hasFocus());
            QVERIFY(child<QPushButton>(&d, "importButton")->isDefault());
            // The left edge of the column plus 80 pixels must lie inside the viewport, so that the
            // start of a problem's text can be read without scrolling.
            const int right = table->columnViewportPosition(ImportPreviewModel::note) + 80;
            QVERIFY2(right <= table->viewport()->width(), qPrintable(QString::number(right)));
            QTest::keyClick(table, Qt::Key_Tab);
            QVERIFY(!table->hasFocus());
            table->setFocus();
            // Enter in the table has to reach the default button and close the dialog, or the time
            // limit in import fails the test.
            QTest::keyClick(table, Qt::Key_Return);
        });
        QCOMPARE(i.f.store().messages().size(), 2);
    }

    // More than 10,000 messages ask first; declining keeps the preview open.
    void manyMessagesAskFirst()
    {
        Importing i;
        QByteArray list = "Name,Phone,Message\n";
        // The loop includes the limit itself and so writes one row more than may pass unasked.
        // Numbers counted up from 10,000,000 all differ and keep eight digits, so no row is a
        // duplicate of another.
        for (int row = 0; row <= ImportPreviewDialog::askAbove; ++row)
            list += "P" + QByteArray::number(row) + ",+31 6 " +
                    QByteArray::number(10'000'000 + row) + ",Hi\n";
        i.write(list);
        int asked = 0;
        // Must be called before the click: the question blocks inside the click, and the timer set
        // here fires in the question's own event loop to press the named button.
        const auto answer = [&](const char* button) {
            QTimer::singleShot(0, &i.window, [&asked, button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box && box->objectName() == u"confirmLargeImport"_qs);
                ++asked;
                for (QAbstractButton* b : box->buttons()) {
                    if (b->text() == QString::fromLatin1(button))
                        b->click();
                }
            });
        };
        i.import([&](ImportPreviewDialog& d) {
            answer("Cancel");
            click(d, "importButton");
            QVERIFY(d.isVisible());
            QVERIFY(i.f.store().messages().isEmpty());
            answer("Add Them");
            click(d, "importButton");
        });
        // Both clicks must have asked: agreeing is not skipped because the question was declined
        // once.
        QCOMPARE(asked, 2);
        QCOMPARE(i.f.store().messages().size(), ImportPreviewDialog::askAbove + 1);
    }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
