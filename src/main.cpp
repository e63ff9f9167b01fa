#include "store/PlanStore.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Vanta"));
    // Loaded once and kept for the life of the process; the window that edits it comes later.
    PlanStore store;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillon Vanta"));
    window.setMinimumSize(860, 540);
    window.show();
    return QApplication::exec();
}
