// Text the window shows outside the editor (whose own check is in test_editor_layout), measured
// from the pixels drawn: each text must reach 4.5:1 against what it stands on, in a light and a
// dark palette as faint as desktop themes make their secondary colours.
#include "support/ThemePalettes.h"
#include "support/UiFixture.h"
#include "ui/style/TextColours.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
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
};

QTEST_MAIN(TestWindowContrast)
#include "test_window_contrast.moc"
