#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Vanta"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillon Vanta"));
    window.setMinimumSize(860, 540);
    window.show();
    return QApplication::exec();
}
