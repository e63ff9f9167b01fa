#pragma once

#include "platform/Accessibility.h"

#include <memory>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class PageServer;

// One run of a real browser showing the WhatsApp Web look-alike page of tests/fixtures/web,
// served from 127.0.0.1 by this process, inside the private desktop session that
// tests/platform/a11y-session provides. The browser gets a temporary profile and makes no
// connection beyond this machine; its accessibility tree is switched on as a user would.
class WebFixture {
public:
    enum class Browser { chromium, firefox };

    // `page` sets the page's switches (see page.js): chats, language, qr, useHere, ...
    WebFixture(Browser browser, QJsonObject page);
    ~WebFixture();
    WebFixture(const WebFixture&) = delete;
    WebFixture& operator=(const WebFixture&) = delete;

    // Serves the page, starts the browser on `path` and waits until the page shows on the bus
    // with its chat list (or its QR screen) in place.
    bool start(Accessibility& accessibility, const QString& path = QStringLiteral("/"));
    void stop();
    // Opens the page a second time, in a new window of the same browser, and waits until both
    // show.
    bool openWindow(Accessibility& accessibility);
    // Opens the page at `path` in a new tab of the same window, as a user would, and waits until
    // the tab strip shows it.
    bool openTab(Accessibility& accessibility, const QString& path = QStringLiteral("/"));
    // How many tabs of the browser's tab strips show the page, as its title names it: read from
    // the browser's own tree, walked here as a screen reader would, not by the sender's queries.
    int pageTabs(Accessibility& accessibility);

    // "http://127.0.0.1:<port>": what the sender is told WhatsApp Web's address is.
    QString address() const;
    qint32 pid() const;
    // The messages the page confirmed as sent, as (chat, text), in order.
    QList<std::pair<QString, QString>> sent() const;

    static QString name(Browser browser);

private:
    QStringList command(const QString& url);
    QStringList reuseCommand() const;
    int pageTabsBelow(Accessibility& accessibility, const ElementRef& element, int depth);
    int showingPages(Accessibility& accessibility);

    Browser m_browser;
    QTemporaryDir m_profile;
    QThread m_thread;
    PageServer* m_server = nullptr;
    QString m_address;
    QProcess m_process;
};
