// The app as a user whose locale is Portuguese (Brazil) sees it, with the translations installed
// the way the app's start installs them: the window's menus, buttons and empty state, Qt's own
// standard buttons, a count that picks its plural form, and what the core beneath the window
// says: send errors, hand-over notes, the next times, the pre-check's notice.
#include "app/QuillonVantaApp.h"
#include "app/Translations.h"
#include "listimport/ListImport.h"
#include "platform/PlatformWords.h"
#include "scheduler/HandOver.h"
#include "scheduler/Planner.h"
#include "scheduler/PreCheck.h"
#include "support/FakeDesktop.h"
#include "support/TrustOnlyAccessibility.h"
#include "support/VirtualClock.h"
#include "support/Wall.h"
#include "ui/editor/Editor.h"
#include "ui/history/HistoryDialog.h"
#include "ui/history/HistoryModel.h"
#include "ui/window/MainWindow.h"
#include "whatsapp/SendError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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

Recipient ana()
{
    Recipient recipient;
    recipient.name = u"Ana"_s;
    recipient.address = u"+55 11 91234 5678"_s;
    return recipient;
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

    // The history shows a hand-over's note as it was logged, in the language of the time; the
    // notice of the moment says the same.
    void handOverReadsInPortuguese()
    {
        PlannedMessage sms;
        sms.title = u"Lembrete"_s;
        sms.channel = Channel::messages;
        sms.text = u"Oi"_s;
        sms.recipients = {ana()};
        m_desktop.calls.clear();
        HandOver::run(sms, m_clock.now(), m_desktop, m_clock, m_app->planner().store());
        QCOMPARE(m_desktop.calls.last(),
                 u"notify: Lembrete | Pronta para enviar em SMS. Clique em Enviar."_s);

        m_window->setShowLog(true);
        const auto* rows = m_window->historyDialog()->findChild<QAbstractItemView*>();
        QVERIFY(rows);
        QCOMPARE(rows->model()->index(0, 0).data(HistoryModel::NoteRole).toString(),
                 u"Repassada: a mensagem está pronta em SMS. Você clica em Enviar."_s);
        m_window->setShowLog(false);
    }

    // The editor's next times name a month that lacks the day in the user's words.
    void nextTimesReadInPortuguese()
    {
        PlannedMessage rent;
        rent.title = u"Aluguel"_s;
        rent.text = u"Pagar o aluguel"_s;
        rent.recipients = {ana()};
        rent.start = Support::wall(Calendar::current(), 2026, 1, 31, 9);
        rent.rule = Repeat::monthly();
        rent.paused = true;
        m_app->planner().store().setMessages({rent});
        m_window->setPick(rent.id);
        const auto* second = m_window->editor()->findChild<QLabel*>(u"nextTime1"_s);
        QVERIFY(second);
        QVERIFY2(second->text().contains(u"(fevereiro não tem dia 31)"_s),
                 qPrintable(second->text()));
        m_app->planner().store().setMessages({});
    }

    // What the core says for the history, the notices and the import, logged in the user's
    // language at the time.
    void coreTextsReadInPortuguese_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("expected");
        QTest::newRow("send error") << SendError::chatNotFound(u"Ana"_s).description()
                                    << u"Nenhuma conversa chamada \"Ana\" foi encontrada."_s;
        QTest::newRow("refusal") << SendError::noTarget().description()
                                 << u"Esta mensagem não tem número nem nome de conversa."_s;
        PlannedMessage due;
        due.title = u"Aniversário"_s;
        QTest::newRow("pre-check")
            << PreCheck::notice(due, 290, PlatformWords::whatsAppNotOpen())
            << u"Em 5 minutos: “Aniversário” pelo WhatsApp. O WhatsApp não está aberto neste "
               u"computador."_s;
        QTest::newRow("repeat") << Repeat::everyDays(3).label() << u"A cada 3 dias"_s;
        QTest::newRow("import") << ListImport::emptyFile() << u"O arquivo está vazio."_s;
    }

    void coreTextsReadInPortuguese()
    {
        QFETCH(QString, said);
        QFETCH(QString, expected);
        QCOMPARE(said, expected);
    }

    // A note keeps the language it was logged in: one logged in English before still counts as
    // missed, a failed hand-over or a clock set ahead, and so does one logged in Portuguese.
    void notesOfEitherLanguageKeepTheirKind()
    {
        QVERIFY(PlatformWords::isMissed(u"Missed: this computer was asleep or the app was closed "
                                        u"at 3/5/25 9:00. Not sent."_s));
        QVERIFY(PlatformWords::isMissed(PlatformWords::missedPrefix() + u"05/03/2025 09:00"_s));
        QVERIFY(PlatformWords::missedPrefix().startsWith(u"Perdida: "_s));
        QVERIFY(HandOver::isFailure(u"Not handed over: the message is too long."_s));
        QVERIFY(HandOver::isFailure(u"Não repassada: a mensagem é longa demais."_s));
        QVERIFY(!HandOver::isFailure(u"Repassada: a mensagem está pronta em SMS."_s));
        QVERIFY(Planner::isClockAhead(u"The computer's clock had been set ahead when ..."_s));
        QVERIFY(Planner::isClockAhead(u"O relógio do computador tinha sido adiantado (para ..."_s));
    }

    // A language takes its region's list, else another region's (Portuguese in Portugal reads
    // Brazil's), else none and the texts stay English.
    void nearestListOfALanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("Brazil") << u"pt_BR"_s << u"quillon-vanta_pt_BR.qm"_s;
        QTest::newRow("Portugal") << u"pt_PT"_s << u"quillon-vanta_pt_BR.qm"_s;
        QTest::newRow("Britain") << u"en_GB"_s << u"quillon-vanta_en.qm"_s;
        QTest::newRow("Germany") << u"de_DE"_s << QString();
    }

    void nearestListOfALanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        const QString nearest =
            Translations::nearestFile(Translations::appCatalogue, QLocale(locale));
        QCOMPARE(nearest.section(u'/', -1), file);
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
