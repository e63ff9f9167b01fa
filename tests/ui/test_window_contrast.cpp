// Text the window shows outside the editor (whose own check is in test_editor_layout), the
// placeholders of empty fields and the history sheet, measured from the pixels drawn: each text
// must reach 4.5:1 against what it stands on, in a light and a dark palette as faint as desktop
// themes make their secondary colours.
#include "support/ThemePalettes.h"
#include "support/UiFixture.h"
#include "ui/history/HistoryDialog.h"
#include "ui/history/HistoryModel.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The contrast of the strongest ink in the area: the core of each glyph is drawn in the text's
// own colour, its edges blend into the background.
double measured(const QImage& area)
{
    const QColor background = Support::backgroundOf(area);
    double best = 1.0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            best = std::max(best, TextColours::contrast(QColor(area.pixel(x, y)), background));
    return best;
}

// The texts below the ratio, each with what it measured.
struct Failures {
    QImage image;
    QStringList found;

    void check(const QString& what, const QRect& area)
    {
        const double ratio = measured(image.copy(area));
        if (ratio < TextColours::minimumContrast)
            found << u"%1: %2:1"_qs.arg(what).arg(ratio, 0, 'f', 2);
    }
};

// The palette of the test, put back when it ends.
struct ThemeOfTest {
    QPalette before = QApplication::palette();
    explicit ThemeOfTest(bool dark) { QApplication::setPalette(Support::themePalette(dark)); }
    ~ThemeOfTest() { QApplication::setPalette(before); }
};

LogEntry logged(Instant at, const QString& title, bool ok, const QString& note)
{
    LogEntry entry;
    entry.at = at;
    entry.title = title;
    entry.to = u"Anna"_qs;
    entry.ok = ok;
    entry.note = note;
    return entry;
}

} // namespace

class TestWindowContrast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textReadsInLightAndDark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The sidebar's labels and every row of the list, a paused one included.
    void textReadsInLightAndDark()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(Support::themePalette(dark));
        UiFixture f;
        auto paused = UiFixture::message(u"Paused one"_qs, f.at(4, 9), Repeat::daily());
        paused.paused = true;
        f.setMessages({UiFixture::message(u"Active one"_qs, f.at(5, 9)), paused});
        MainWindow window(f.planner);
        window.resize(1040, 700);
        window.show();
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();

        QStringList failures;
        const auto check = [&](const QString& what, const QRect& area) {
            const double ratio = measured(image.copy(area));
            if (ratio < TextColours::minimumContrast)
                failures << u"%1: %2:1"_qs.arg(what).arg(ratio, 0, 'f', 2);
        };
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisible() || label->window() != &window)
                continue;
            check(label->objectName() + u" \""_qs + label->text() + u'"',
                  QRect(label->mapTo(&window, QPoint()), label->size()));
        }
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect rect = list->visualRect(index);
            check(u"row \""_qs + index.data().toString() + u'"',
                  QRect(list->viewport()->mapTo(&window, rect.topLeft()), rect.size()));
        }
        QApplication::setPalette(before);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; "_qs)));
    }

    void placeholdersRead_data() { textReadsInLightAndDark_data(); }

    // The placeholder of every empty field: the sidebar's Find, a recipient's name and number,
    // and the Find of a long recipient list. Only the inside of each field is measured, so that
    // its frame does not count as ink. The window opens in the other palette: the colours follow
    // the change.
    void placeholdersRead()
    {
        QFETCH(bool, dark);
        const ThemeOfTest theme(!dark);
        UiFixture f;
        auto m = UiFixture::message(u"Long list"_qs, f.at(5, 9));
        m.channel = Channel::messages;
        m.recipients = QList<Recipient>(12, Recipient{});
        f.setMessages({m});
        MainWindow window(f.planner);
        window.resize(1040, 900);
        window.show();
        window.setPick(m.id);
        QApplication::setPalette(Support::themePalette(dark));
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus(); // no text cursor in the fields measured
        QCoreApplication::processEvents();

        Failures failures{window.grab().toImage(), {}};
        QStringList measuredFields;
        for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
            if (!field->isVisible() || !field->text().isEmpty() ||
                field->placeholderText().isEmpty())
                continue;
            measuredFields << field->placeholderText();
            const QRect inside =
                QRect(field->mapTo(&window, QPoint()), field->size()).adjusted(4, 4, -4, -4);
            failures.check(field->objectName() + u" \""_qs + field->placeholderText() + u'"',
                           inside);
        }
        for (const QString& expected :
             {u"Find"_qs, u"Name"_qs, u"Number with country code"_qs, u"Find a recipient"_qs})
            QVERIFY2(measuredFields.contains(expected), qPrintable(measuredFields.join(u", "_qs)));
        QVERIFY2(failures.found.isEmpty(), qPrintable(failures.found.join(u"; "_qs)));
    }

    void historyReads_data() { textReadsInLightAndDark_data(); }

    // The history sheet: its title, its filters, and each row's heading, time and note, rows on
    // either of the alternating backgrounds.
    void historyReads()
    {
        QFETCH(bool, dark);
        const ThemeOfTest theme(dark);
        QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        UiFixture f;
        f.store().setLog({logged(f.at(3, 9), u"Sent one"_qs, true, u"Sent"_qs),
                          logged(f.at(3, 10), u"Failed one"_qs, false,
                                 u"WhatsApp is not open on this computer."_qs),
                          logged(f.at(3, 11), u"Handed one"_qs, true,
                                 u"Handed over: the message is ready in SMS. You press Send."_qs)});
        HistoryDialog sheet(f.store());
        sheet.show();
        QCoreApplication::processEvents();

        Failures failures{sheet.grab().toImage(), {}};
        const auto whole = [&](QWidget* widget) {
            return QRect(widget->mapTo(&sheet, QPoint()), widget->size());
        };
        failures.check(u"title"_qs, whole(sheet.findChild<QLabel*>(u"historyTitle"_qs)));
        for (const char* name : {"outcomeFilter", "messageFilter"}) {
            auto* filter = sheet.findChild<QComboBox*>(QString::fromLatin1(name));
            failures.check(QString::fromLatin1(name) + u" \""_qs + filter->currentText() + u'"',
                           whole(filter).adjusted(4, 4, -4, -4));
        }
        // Each part of a row where the row's drawing puts it: a padding of 8, the heading's
        // line, the time at its right end, the note below.
        QListView* list = sheet.list();
        const QFont font = list->font();
        const int line = QFontMetrics(TextStyles::bold(font)).height();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect rect = list->visualRect(index)
                                   .translated(list->viewport()->mapTo(&sheet, QPoint()))
                                   .adjusted(8, 8, -8, -8);
            const QString time = index.data(HistoryModel::TimeRole).toString();
            const int timeWidth = QFontMetrics(TextStyles::caption(font)).horizontalAdvance(time);
            const QRect timeArea(rect.right() + 1 - timeWidth, rect.top(), timeWidth, line);
            const QRect headingArea(rect.left() + 18 + 8, rect.top(),
                                    timeArea.left() - 8 - rect.left() - 26, line);
            const QRect noteArea(rect.left(), rect.top() + line + 2, rect.width(),
                                 rect.height() - line - 2);
            const QString what = index.data().toString();
            failures.check(what + u" heading"_qs, headingArea);
            failures.check(what + u" time "_qs + time, timeArea);
            failures.check(what + u" note"_qs, noteArea);
        }
        QCOMPARE(list->model()->rowCount(), 3);
        QVERIFY2(failures.found.isEmpty(), qPrintable(failures.found.join(u"; "_qs)));
    }
};

QTEST_MAIN(TestWindowContrast)
#include "test_window_contrast.moc"
