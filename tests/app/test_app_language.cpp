// The app as a user whose locale is Portuguese (Brazil) sees it, with the translations installed
// the way the app's start installs them: the window's menus, buttons and empty state, Qt's own
// standard buttons, and a count that picks its plural form.
#include "app/QuillonVantaApp.h"
#include "app/Translations.h"
#include "support/FakeDesktop.h"
#include "support/TrustOnlyAccessibility.h"
#include "support/VirtualClock.h"
#include "ui/window/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the user reads on the named thing of the window.
QString shownText(const QObject* window, const QString& name)
{
    const QObject* found = window->findChild<QObject*>(name);
    if (const auto* action = qobject_cast<const QAction*>(found))
        return action->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(found))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(found))
        return label->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(found))
        return field->placeholderText();
    return u"(nothing named %1)"_s.arg(name);
}

} // namespace

class TestAppLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    Support::VirtualClock m_clock{Instant::fromUnix(1741176000)};
    Support::TrustOnlyAccessibility m_accessibility;
    Support::FakeDesktop m_desktop;
    std::unique_ptr<QuillonVantaApp> m_app;
    MainWindow* m_window = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // The locale comes from the environment alone (LC_ALL), as it does for the user.
        QCOMPARE(QLocale::system().name(), u"pt_BR"_s);
        const Translations::Installed installed = Translations::install();
        QVERIFY2(installed.app.endsWith(u"/quillon-vanta_pt_BR.qm"_s), qPrintable(installed.app));
        // Qt's own come from the system (qt6-translations-l10n).
        QVERIFY2(installed.qt.endsWith(u"/qtbase_pt_BR.qm"_s), qPrintable(installed.qt));
        m_app = std::make_unique<QuillonVantaApp>(
            Platform{&m_clock, &m_accessibility, nullptr, &m_desktop}, QStringList{},
            m_data.path());
        m_window = m_app->openWindow();
        QVERIFY(m_window);
    }

    void cleanupTestCase() { m_app.reset(); }

    void menusReadInPortuguese()
    {
        QStringList menus;
        for (const QAction* menu : m_window->menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList{u"&Arquivo"_s, u"&Editar"_s, u"&WhatsApp"_s, u"Aj&uda"_s}));
    }

    void windowReadsInPortuguese_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new message") << u"newMessageAction"_s << u"Nova mensagem"_s;
        QTest::newRow("import") << u"importAction"_s << u"Importar uma lista"_s;
        QTest::newRow("history") << u"historyAction"_s << u"Histórico"_s;
        QTest::newRow("quit") << u"quitAction"_s << u"Sair"_s;
        QTest::newRow("undo, nothing to undo") << u"undoAction"_s << u"Desfazer"_s;
        QTest::newRow("select all") << u"selectAllAction"_s << u"Selecionar tudo"_s;
        QTest::newRow("sidebar heading") << u"plannedHeader"_s << u"Programadas"_s;
        QTest::newRow("permission button") << u"openPermission"_s << u"Abrir a permissão"_s;
        QTest::newRow("empty title")
            << u"emptyTitle"_s << u"Escreva agora. A mensagem sai na hora certa."_s;
        QTest::newRow("empty body") << u"emptyBody"_s
                                    << u"Pressione Ctrl+N para programar uma mensagem ou importe "
                                       u"uma lista de nomes, números "
                                       u"e datas."_s;
    }

    void windowReadsInPortuguese()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(shownText(m_window, name), expected);
    }

    // The standard buttons of Qt's dialogs (the history's save dialog, message boxes).
    void standardButtonsReadInPortuguese()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), u"Salvar"_s);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_s);
    }

    // A text with %n, compiled and embedded as the app's lists are, takes the form of its count.
    void countsPickTheirPluralForm_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1 << u"1 mensagem selecionada"_s;
        QTest::newRow("two") << 2 << u"2 mensagens selecionadas"_s;
        QTest::newRow("twenty-one") << 21 << u"21 mensagens selecionadas"_s;
    }

    void countsPickTheirPluralForm()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        static const QString loaded =
            Translations::installCatalogue(u":/test-i18n/counting"_s, QLocale::system());
        QVERIFY2(loaded.endsWith(u"/counting_pt_BR.qm"_s), qPrintable(loaded));
        QCOMPARE(QCoreApplication::translate("Counting", "%n message(s) selected", nullptr, count),
                 expected);
    }
};

QTEST_MAIN(TestAppLanguage)
#include "test_app_language.moc"
