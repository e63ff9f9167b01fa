#include "ScreenshotHook.h"

#include "ui/history/HistoryDialog.h"
#include "ui/import/ImportPreviewDialog.h"
#include "ui/window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace ScreenshotHook {
namespace {

constexpr int settleMilliseconds = 1500;

// The window, and an open sheet drawn over it as the sheet it is: dimmed behind, near the top.
QPixmap grab(MainWindow* window)
{
    QPixmap picture = window->grab();
    HistoryDialog* sheet = window->historyDialog();
    if (!sheet)
        return picture;
    const QPixmap front = sheet->grab();
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
    const QPoint at((picture.width() - front.width()) / 2, 40);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int spread = 12; spread > 0; spread -= 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(
            QRectF(at, front.size()).adjusted(-spread, -spread / 2, spread, spread * 1.5), spread,
            spread);
    }
    painter.drawPixmap(at, front);
    return picture;
}

} // namespace

void armIfAsked(MainWindow* window)
{
    const QString output = qEnvironmentVariable("QVN_SCREENSHOT");
    if (output.isEmpty())
        return;
    const QString list = qEnvironmentVariable("QVN_SCREENSHOT_IMPORT");
    if (!list.isEmpty()) {
        window->setFileChooser([list](QWidget*) { return std::optional<QString>(list); });
        // The preview is modal: take it as it comes once the file is read.
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [window, poll] {
            auto* dialog = window->findChild<ImportPreviewDialog*>();
            if (!dialog || !dialog->preview())
                return;
            poll->deleteLater();
            dialog->accept();
        });
        poll->start(20);
        window->importList();
    }
    // Room for the whole editor.
    window->resize(1120, 820);
    QPointer<MainWindow> guarded(window);
    // A picture of one part of the window (QVN_SCREENSHOT_PART, an object name), after pressing
    // one named button (QVN_SCREENSHOT_CLICK).
    const QString part = qEnvironmentVariable("QVN_SCREENSHOT_PART");
    const QString click = qEnvironmentVariable("QVN_SCREENSHOT_CLICK");
    QTimer::singleShot(settleMilliseconds / 2, window, [guarded, click] {
        if (auto* button =
                guarded && !click.isEmpty() ? guarded->findChild<QAbstractButton*>(click) : nullptr)
            button->click();
    });
    QTimer::singleShot(settleMilliseconds, window, [guarded, output, part] {
        QWidget* shown = guarded && !part.isEmpty() ? guarded->findChild<QWidget*>(part) : nullptr;
        if (shown)
            shown->grab().save(output, "PNG");
        else if (guarded)
            grab(guarded).save(output, "PNG");
        QApplication::quit();
    });
}

} // namespace ScreenshotHook
