/*
 * Runs a look-alike page on a local HTTP server and a real browser against it, then lets a test
 * compare what the page posted with what the accessibility tree shows. start() has the server
 * listen first, builds m_address from the port it got and only then launches the browser; the tab
 * and window methods match documents against m_address, so they need a successful start(). The
 * server object lives on m_thread, and the recorded messages are shared with the test's thread
 * under a mutex. The profile folder ties later launches to the running browser and also holds its
 * log.
 */
#include "WebFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <unistd.h>

// A small HTTP server on 127.0.0.1 for the page, on a thread of its own since the sender under
// test blocks the test's thread. "/page.js" is the bundle; POST "/sent" records a sent message;
// every other path is the page with its switches.
class PageServer : public QObject {
    Q_OBJECT

public:
    explicit PageServer(QJsonObject page) : m_page(std::move(page)) {}

    // Must run on the thread this object lives on, because the QTcpServer and its sockets belong
    // to the thread that creates them. The system picks a free port; 0 means that listening
    // failed.
    quint16 listen()
    {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &PageServer::accept);
        return m_server->listen(QHostAddress::LocalHost) ? m_server->serverPort() : 0;
    }

    // Called from the test's thread while read() may be appending on the server's, so the list is
    // copied under the lock.
    QList<std::pair<QString, QString>> sent() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sent;
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // drained until it gives null.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // A request may arrive in pieces, each with its own readyRead. The bytes gather per socket,
    // and nothing is answered until the headers and the announced body are complete.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Stays 0 for a request without the header, such as a GET, which is then complete at its
        // blank line.
        qsizetype length = 0;
        for (const QByteArray& line : lines) {
            // Header names ignore case. The prefix is 15 characters long, so "Content-Length: 42"
            // leaves " 42"; trimming also drops the "\r" that splitting at "\n" left behind.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with headerEnd at 120 and a length of 42, the
        // request is whole at 166 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        // Copied out before the next line removes the entry, since `buffer` is a reference into
        // m_buffers and dangles afterwards.
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        m_buffers.remove(socket);
        const QByteArray method = request.value(0);
        // The query is cut off, so "/send?text=Hi" is served as "/send". A malformed request line
        // yields empty strings through value() and ends in the 404 branch.
        const QByteArray path = request.value(1).split('?').value(0);
        if (method == "POST" && path == "/sent") {
            const QJsonObject message = QJsonDocument::fromJson(body).object();
            // The message is recorded before the reply is written, so once the page sees the 204,
            // sent() already includes it.
            QMutexLocker lock(&m_mutex);
            m_sent.append({message.value(u"chat").toString(), message.value(u"text").toString()});
            respond(socket, "204 No Content", {}, {});
        } else if (path == "/page.js") {
            respond(socket, "200 OK", "text/javascript", file("page.js"));
        } else if (path == "/" || path == "/send") {
            QByteArray page = file("index.html");
            // The page carries a marker that is itself an empty object in script; the switches
            // replace it as compact JSON, for example {"language":"de"}.
            page.replace("/*config*/{}", QJsonDocument(m_page).toJson(QJsonDocument::Compact));
            respond(socket, "200 OK", "text/html; charset=utf-8", page);
        } else {
            respond(socket, "404 Not Found", "text/plain", "not here");
        }
    }

    static QByteArray file(const char* name)
    {
        // Read afresh for each request; a file that can't be opened gives an empty body.
        QFile file(QStringLiteral(QV_WEB_FIXTURE_DIR "/") + QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Serves one request per connection: the header announces the close, and disconnectFromHost()
    // closes only after the pending bytes are written.
    static void respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                        const QByteArray& body)
    {
        QByteArray response =
            "HTTP/1.1 " + status + "\r\nConnection: close\r\nCache-Control: no-store\r\n";
        if (!type.isEmpty())
            response += "Content-Type: " + type + "\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QJsonObject m_page;
    QTcpServer* m_server = nullptr;
    // Used only on the server's thread, hence without the lock.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    // Guards m_sent alone; mutable so that the const sent() can lock it.
    mutable QMutex m_mutex;
    QList<std::pair<QString, QString>> m_sent;
};

namespace {

// Firefox's first run opens pages on the internet, reports telemetry and looks for updates
// unless told not to.
const char* const firefoxPreferences = R"(
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.firstrunSkipsHomepage", true);
user_pref("browser.startup.page", 0);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.archive.enabled", false);
user_pref("app.update.enabled", false);
user_pref("app.update.auto", false);
user_pref("app.normandy.enabled", false);
user_pref("app.shield.optoutstudies.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("extensions.systemAddon.update.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.safebrowsing.downloads.remote.enabled", false);
user_pref("browser.safebrowsing.provider.google4.updateURL", "");
user_pref("browser.safebrowsing.provider.google.updateURL", "");
user_pref("browser.search.update", false);
user_pref("browser.search.geoip.url", "");
user_pref("browser.region.network.url", "");
user_pref("browser.region.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.prefetch-next", false);
user_pref("network.http.speculative-parallel-limit", 0);
user_pref("browser.ping-centre.telemetry", false);
user_pref("browser.newtabpage.activity-stream.feeds.telemetry", false);
user_pref("browser.newtabpage.activity-stream.telemetry", false);
user_pref("services.settings.server", "http://127.0.0.1:9/");
user_pref("browser.contentblocking.report.lockwise.enabled", false);
user_pref("identity.fxaccounts.enabled", false);
user_pref("messaging-system.rsexperimentloader.enabled", false);
user_pref("browser.discovery.enabled", false);
user_pref("toolkit.startup.max_resumed_crashes", -1);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("gfx.webrender.software", true);
)";

} // namespace

// The server gets no parent, because Qt refuses to move an object with a parent to another thread.
// It is deleted through the thread's finished signal instead, so its sockets go on the thread that
// used them. The thread's event loop has to run before start() makes its blocking call into it.
WebFixture::WebFixture(Browser browser, QJsonObject page)
    : m_browser(browser), m_server(new PageServer(std::move(page)))
{
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
}

// The browser ends first, while its server still answers. The wait is needed because destroying a
// QThread that still runs aborts the program.
WebFixture::~WebFixture()
{
    stop();
    m_thread.quit();
    m_thread.wait();
}

// Serves both as the program to launch, looked up in PATH, and as the name in warnings.
QString WebFixture::name(Browser browser)
{
    return browser == Browser::chromium ? QStringLiteral("chromium")
                                        : QStringLiteral("firefox-esr");
}

// For Firefox this also writes the preferences into the profile, so it has to be called before the
// browser starts, not just to look at the arguments.
QStringList WebFixture::command(const QString& url)
{
    const QString profile = m_profile.path();
    if (m_browser == Browser::chromium) {
        QStringList arguments{
            QStringLiteral("--user-data-dir=") + profile,
            QStringLiteral("--force-renderer-accessibility"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-default-apps"),
            QStringLiteral("--disable-extensions"),
            QStringLiteral("--disable-features=Translate,MediaRouter,OptimizationHints"),
            QStringLiteral("--disable-client-side-phishing-detection"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--metrics-recording-only"),
            QStringLiteral("--no-pings"),
            QStringLiteral("--password-store=basic"),
            QStringLiteral("--window-size=1200,760"),
        };
        // Debian's Chromium 156 still starts on X11 unless told (newer ones pick by themselves).
        if (qEnvironmentVariableIsSet("QV_BROWSER_WAYLAND"))
            arguments << QStringLiteral("--ozone-platform=wayland");
        // The sandbox refuses to run as root.
        if (geteuid() == 0)
            arguments << QStringLiteral("--no-sandbox");
        return arguments << url;
    }
    // Firefox reads user.js from its profile at startup, so the file must be there before the
    // launch.
    QFile preferences(profile + QStringLiteral("/user.js"));
    if (preferences.open(QIODevice::WriteOnly))
        preferences.write(firefoxPreferences);
    // --new-instance keeps Firefox from passing the address to one that already runs;
    // reuseCommand() leaves it out because there the handover is wanted.
    return {QStringLiteral("--profile"), profile, QStringLiteral("--new-instance"), url};
}

bool WebFixture::start(Accessibility& accessibility, const QString& path)
{
    quint16 port = 0;
    // Blocks until listen() has run on the server's thread, which is what makes capturing the
    // local `port` by reference valid.
    QMetaObject::invokeMethod(
        m_server, [&] { port = m_server->listen(); }, Qt::BlockingQueuedConnection);
    if (port == 0)
        return false;
    // Has no trailing slash, since the paths appended to it begin with one.
    m_address = QStringLiteral("http://127.0.0.1:%1").arg(port);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Firefox builds its accessibility tree for a desktop that asks for it.
    environment.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Kept in a file so that its end can be printed if the page never shows.
    m_process.setStandardErrorFile(m_profile.filePath(QStringLiteral("browser.log")));
    m_process.start(name(m_browser), command(m_address + path));
    if (!m_process.waitForStarted()) {
        qWarning() << name(m_browser) << "did not start: is it installed?";
        return false;
    }
    // Up when its showing page carries the chat list or the QR screen.
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    // Polls for up to 60 seconds while still handling this thread's events.
    const bool up = QTest::qWaitFor(
        [&] {
            for (const WebDocument& document : accessibility.webDocuments()) {
                if (!document.showing || !document.url.contains(host))
                    continue;
                ElementQuery side{{}, {}, QStringLiteral("id"), QStringLiteral("side"), 1};
                ElementQuery canvas{{}, {}, QStringLiteral("tag"), QStringLiteral("canvas"), 1};
                if (!accessibility.matches(document.element, side).isEmpty() ||
                    !accessibility.matches(document.element, canvas).isEmpty())
                    return true;
            }
            return false;
        },
        60000);
    if (!up) {
        QFile log(m_profile.filePath(QStringLiteral("browser.log")));
        if (log.open(QIODevice::ReadOnly))
            qWarning().noquote() << log.readAll().right(3000);
    }
    return up;
}

// Counts documents that report themselves as showing, which is how openWindow() sees two windows;
// pageTabs() counts tabs whether or not their page shows.
int WebFixture::showingPages(Accessibility& accessibility)
{
    int count = 0;
    for (const WebDocument& document : accessibility.webDocuments())
        count += document.showing && document.url.startsWith(m_address) ? 1 : 0;
    return count;
}

// The arguments that hand a page to the running browser of this profile.
QStringList WebFixture::reuseCommand() const
{
    QStringList arguments = m_browser == Browser::chromium
                                ? QStringList{QStringLiteral("--user-data-dir=") + m_profile.path()}
                                : QStringList{QStringLiteral("--profile"), m_profile.path()};
    if (m_browser == Browser::chromium && geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

// The count is taken before the launch and must then grow by exactly one, from 1 to 2 for a first
// extra tab. The launched process only hands the address over, so execute() returns while the
// browser runs on; any nonzero code, including a failed launch, counts as failure.
bool WebFixture::openTab(Accessibility& accessibility, const QString& path)
{
    const int before = pageTabs(accessibility);
    if (QProcess::execute(name(m_browser), reuseCommand() << m_address + path) != 0)
        return false;
    return QTest::qWaitFor([&] { return pageTabs(accessibility) == before + 1; }, 30000);
}

int WebFixture::pageTabs(Accessibility& accessibility)
{
    // The browser on the bus is the process that shows the page (a launcher script may have
    // started it).
    qint32 shown = pid();
    for (const WebDocument& document : accessibility.webDocuments()) {
        if (document.url.startsWith(m_address))
            shown = document.pid;
    }
    const ElementRef browser = accessibility.applicationElement(shown, 2.0);
    return browser ? pageTabsBelow(accessibility, browser, 0) : 0;
}

// Walks down from the application element and adds up matching tabs. It turns back at a web
// document, so nothing inside a page is taken for a tab, and below depth 20, which bounds the
// walk.
int WebFixture::pageTabsBelow(Accessibility& accessibility, const ElementRef& element, int depth)
{
    const QString role = accessibility.text(element, QStringLiteral("AXRole")).value_or(QString());
    if (role == u"document web" || depth > 20)
        return 0;
    // Chromium adds notes to the title: "WhatsApp - Memory usage - 25.6 MB".
    if (role == u"page tab") {
        // Keeps the part before the first " - "; a title without one stays whole, and a missing
        // title becomes empty and isn't counted.
        const QString title = accessibility.text(element, QStringLiteral("AXDescription"))
                                  .value_or(QString())
                                  .section(QStringLiteral(" - "), 0, 0);
        return title == u"WhatsApp" ? 1 : 0;
    }
    int count = 0;
    for (const ElementRef& child : accessibility.elements(element, QStringLiteral("AXChildren"))
                                       .value_or(QList<ElementRef>()))
        count += pageTabsBelow(accessibility, child, depth + 1);
    return count;
}

// Waits for exactly two showing pages, so it expects one to be showing beforehand.
bool WebFixture::openWindow(Accessibility& accessibility)
{
    QStringList arguments = reuseCommand();
    arguments << QStringLiteral("--new-window") << m_address + QStringLiteral("/");
    if (QProcess::execute(name(m_browser), arguments) != 0)
        return false;
    return QTest::qWaitFor([&] { return showingPages(accessibility) == 2; }, 30000);
}

// Does nothing if the browser isn't running, so the destructor may follow an explicit call. The
// browser gets ten seconds to close by itself before it is killed. Write permission is then
// restored so that QTemporaryDir can remove the profile later.
void WebFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
    // The browser leaves some of its profile's files read-only.
    QProcess::execute(QStringLiteral("chmod"),
                      {QStringLiteral("-R"), QStringLiteral("u+w"), m_profile.path()});
}

QString WebFixture::address() const
{
    return m_address;
}

// The process started here, which may be a launcher script; 0 when none is running.
qint32 WebFixture::pid() const
{
    return qint32(m_process.processId());
}

// Still works after stop(), because the server lives until the fixture is destroyed.
QList<std::pair<QString, QString>> WebFixture::sent() const
{
    return m_server->sent();
}

#include "WebFixture.moc"
