/*
 * Exercises DurableFile on real files: writing through symbolic links, and clearing temporaries
 * that an interrupted write left behind. Each test builds its layout in a fresh temporary tree
 * with the folders data, synced and other, then calls DurableFile with the path data/plan.json.
 * Results are judged by file contents and by a listing of the whole tree, so a stray or missing
 * file shows up as well. The helpers abort the run when the layout itself cannot be made.
 */
#include "store/DurableFile.h"

#include <ctime>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so callers compare with non-empty bytes to tell the
// two apart.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses qFatal because a QVERIFY here would only return from the helper and let the test carry on
// with a broken layout.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The target is stored as given, so a relative one is resolved from the folder of the link, not
// from the working directory. The QString arguments set this apart from the link() of unistd.h.
void link(const QString& target, const QString& path)
{
    if (!QFile::link(target, path))
        qFatal("cannot link %s", qPrintable(path));
}

// Makes a file (or a link itself) look untouched for `seconds`.
void age(const QString& path, qint64 seconds = 2 * DurableFile::leftoverAgeSeconds)
{
    const timespec then{::time(nullptr) - time_t(seconds), 0};
    const timespec times[2] = {then, then};
    // Without AT_SYMLINK_NOFOLLOW the times of the link's target would change and the link itself
    // would stay fresh.
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot age %s", qPrintable(path));
}

// Every file below `root`, links included, as paths relative to it.
QStringList everything(const QString& root)
{
    QStringList paths;
    const QDir top(root);
    const QStringList folders{QStringLiteral("data"), QStringLiteral("synced"),
                              QStringLiteral("other")};
    // The fixed folder order, with names sorted inside each folder, lets two listings be compared
    // directly.
    for (const QString& folder : folders) {
        const QDir dir(top.filePath(folder));
        // QDir::System is needed to list links that lead nowhere, such as a loop or a link whose
        // target is not made yet; Hidden brings in dot files.
        for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden))
            paths.append(folder + u'/' + name);
    }
    return paths;
}

} // namespace

class TestDurableFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. Replacing the optional's
    // value deletes the previous tree, so no row sees another's files.
    void init()
    {
        m_root.emplace();
        for (const char* folder : {"data", "synced", "other"})
            QVERIFY(QDir(m_root->path()).mkdir(QLatin1StringView(folder)));
    }

    // "data/plan.json" is a link; the file it leads to gets the bytes, and the link stays.
    void aLinkStaysAndItsTargetIsReplaced_data()
    {
        // An @ in a target stands for the root of the tree, which is not known here because the
        // rows are made before init() creates it.
        QTest::addColumn<QStringList>("links"); // [link path, its target], each pair in turn
        QTest::addColumn<QString>("file");      // what the chain leads to
        QTest::addColumn<bool>("existing");
        QTest::newRow("absolute") << QStringList{QStringLiteral("data/plan.json"),
                                                 QStringLiteral("@/synced/plan.json")}
                                  << QStringLiteral("synced/plan.json") << true;
        QTest::newRow("relative") << QStringList{QStringLiteral("data/plan.json"),
                                                 QStringLiteral("../synced/plan.json")}
                                  << QStringLiteral("synced/plan.json") << true;
        QTest::newRow("a chain of two")
            << QStringList{QStringLiteral("data/plan.json"), QStringLiteral("../other/hop.json"),
                           QStringLiteral("other/hop.json"), QStringLiteral("@/synced/plan.json")}
            << QStringLiteral("synced/plan.json") << true;
        // The link dangles at first, and the write has to create the file it names.
        QTest::newRow("to nothing yet")
            << QStringList{QStringLiteral("data/plan.json"), QStringLiteral("../synced/new.json")}
            << QStringLiteral("synced/new.json") << false;
    }

    void aLinkStaysAndItsTargetIsReplaced()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, file);
        QFETCH(bool, existing);
        const QDir root(m_root->path());
        if (existing)
            put(root.filePath(file), "old");
        // Steps by two: links[i] is the link and links[i + 1] its target. With the chain, i = 0
        // makes data/plan.json and i = 2 makes other/hop.json.
        for (qsizetype i = 0; i < links.size(); i += 2)
            link(QString(links[i + 1]).replace(u'@', m_root->path()), root.filePath(links[i]));
        // Taken once the links exist, so that only what the write adds or removes can differ.
        const QStringList before = everything(m_root->path());

        const QString plan = root.filePath(QStringLiteral("data/plan.json"));
        // The result holds a message on failure and is empty on success.
        const auto failure = DurableFile::write(plan, "new");
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        QVERIFY(QFileInfo(plan).isSymLink());
        QCOMPARE(contents(root.filePath(file)), QByteArray("new"));
        QCOMPARE(contents(plan), QByteArray("new"));
        // Reading through the links would give the new bytes even if the target had itself become
        // a link, hence the separate check.
        QVERIFY2(QFileInfo(root.filePath(file)).isFile() &&
                     !QFileInfo(root.filePath(file)).isSymLink(),
                 "the target is a regular file");
        // No temporary file left anywhere, and nothing else made.
        QStringList after = everything(m_root->path());
        // The new target is the one addition allowed: synced/new.json is taken out before
        // comparing.
        if (!existing)
            after.removeOne(file);
        QCOMPARE(after, before);
    }

    void aLinkLoopFailsAndChangesNothing()
    {
        const QDir root(m_root->path());
        const QString plan = root.filePath(QStringLiteral("data/plan.json"));
        // plan.json leads to loop.json and that leads back, so following the chain never reaches a
        // file.
        link(QStringLiteral("loop.json"), plan);
        link(QStringLiteral("plan.json"), root.filePath(QStringLiteral("data/loop.json")));
        const QStringList before = everything(m_root->path());

        // Passes when a failure message is returned.
        QVERIFY(DurableFile::write(plan, "new"));
        QVERIFY(QFileInfo(plan).isSymLink());
        QCOMPARE(everything(m_root->path()), before);
    }

    // A write that died mid-way left its temporary beside the file that the link leads to.
    void leftoversAreFoundBesideTheLinksTarget()
    {
        const QDir root(m_root->path());
        put(root.filePath(QStringLiteral("synced/plan.json")), "old");
        put(root.filePath(QStringLiteral("synced/plan.json.saving-a1B2c3")), "half");
        // Same folder, same suffix and same age as the one above; only the name in front differs,
        // so it has to survive.
        put(root.filePath(QStringLiteral("synced/other.json.saving-a1B2c3")), "not ours");
        age(root.filePath(QStringLiteral("synced/plan.json.saving-a1B2c3")));
        age(root.filePath(QStringLiteral("synced/other.json.saving-a1B2c3")));
        const QString plan = root.filePath(QStringLiteral("data/plan.json"));
        link(QStringLiteral("../synced/plan.json"), plan);

        DurableFile::removeLeftovers(plan);
        // Expected in listing order: data before synced, then by name. The link and its target
        // both remain.
        QCOMPARE(everything(m_root->path()),
                 (QStringList{QStringLiteral("data/plan.json"),
                              QStringLiteral("synced/other.json.saving-a1B2c3"),
                              QStringLiteral("synced/plan.json")}));
    }

    // Only what a write of ours leaves, and only once no write can still be making it: in a
    // synced or shared folder a fresh temporary may be another computer's save in flight.
    void onlyOldLeftoversOfOurOwnAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        // The ages stand a minute to either side of the limit, so the time the test itself takes
        // does not tip a row over.
        const qint64 old = DurableFile::leftoverAgeSeconds + 60;
        const QString ours = QStringLiteral("plan.json.saving-a1B2c3");
        QTest::newRow("ours, old") << ours << u"file"_qs << old << true;
        // The cast matters: a value must have exactly the type its column was declared with.
        QTest::newRow("ours, being written") << ours << u"file"_qs << qint64(5) << false;
        QTest::newRow("ours, a minute short")
            << ours << u"file"_qs << DurableFile::leftoverAgeSeconds - 60 << false;
        QTest::newRow("another program's name")
            << u"plan.json.saving-a1B2c3.bak"_qs << u"file"_qs << old << false;
        QTest::newRow("no random part") << u"plan.json.saving-"_qs << u"file"_qs << old << false;
        QTest::newRow("a link named as ours") << ours << u"link"_qs << old << false;
        QTest::newRow("another user's") << ours << u"foreign"_qs << old << false;
    }

    void onlyOldLeftoversOfOurOwnAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        const QDir root(m_root->path());
        const QString plan = root.filePath(QStringLiteral("data/plan.json"));
        put(plan, "plan");
        const QString leftover = root.filePath(u"data/"_qs + name);
        if (kind == u"link"_qs) {
            // Leads to the plan itself, so a removal that followed the link would hit the plan,
            // which the last check would notice.
            link(QStringLiteral("plan.json"), leftover);
        } else {
            put(leftover, "half");
            // Changing the owner needs privileges; without them only this row is skipped.
            if (kind == u"foreign"_qs &&
                ::lchown(QFile::encodeName(leftover).constData(), 65534, 65534) != 0)
                QSKIP("Giving a file to another user needs root.");
        }
        // Comes after the file is written, since writing would renew its time.
        age(leftover, ageSeconds);

        DurableFile::removeLeftovers(plan);
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too.
        QCOMPARE(QFileInfo(leftover).exists() || QFileInfo(leftover).isSymLink(), !removed);
        QCOMPARE(contents(plan), QByteArray("plan"));
    }

private:
    // Optional so that init() can put a new directory in place of the old one; the last is deleted
    // with the test object.
    std::optional<QTemporaryDir> m_root;
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "test_durablefile.moc"
