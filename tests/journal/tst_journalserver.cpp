#include "journal/Journal.h"
#include "journal/JournalChoice.h"
#include "journal/SharedJournal.h"
#include "platform/Cp932.h"
#include "tests/support/ScratchDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

// Choosing the server in a working folder, and what the journal refuses there: addresses it
// cannot use, servers that do not let it in, databases that are not its own. A refusal names
// the server and changes nothing on it.
using journal::Journal;
using journal::JournalError;

namespace {

// The private server's port, for addresses of other roles and databases on it.
QString testPort()
{
    return QString::number(QUrl(qEnvironmentVariable("MIVO_TEST_PG_URI")).port());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Tables in the scratch database's public schema, by name.
QString tablesIn(ScratchDatabase& db)
{
    return db.query(QStringLiteral("SELECT coalesce(string_agg(relname, ',' ORDER BY relname), '') FROM pg_class c"
                                   " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public'"));
}

} // namespace

class TestJournalServer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void refusalNamesTheServer_data();
    void refusalNamesTheServer();
    void passwordComesFromPgpass();
    void foreignDatabaseIsLeftAlone_data();
    void foreignDatabaseIsLeftAlone();
    void newerJournalIsNotWritten();
    void choiceOfJournal_data();
    void choiceOfJournal();
    void writingTheServer_data();
    void writingTheServer();
    void sharedJournalFollowsTheChoice();
};

void TestJournalServer::cleanup()
{
    qunsetenv(journal::kServerVariable);
    qunsetenv("PGPASSFILE");
}

void TestJournalServer::refusalNamesTheServer_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QByteArray>("passwords"); // a .pgpass line for the role that needs one
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("needsServer");
    const QString port = testPort();
    QTest::newRow("malformed port") << "postgresql://mivo@127.0.0.1:54x2/mivo" << QByteArray()
                                    << "postgresql://mivo@127.0.0.1:54x2/mivo" << false;
    QTest::newRow("another kind of database")
        << "mysql://mivo@127.0.0.1/mivo" << QByteArray() << "mysql://mivo@127.0.0.1/mivo" << false;
    QTest::newRow("password in the address")
        << "postgresql://mivo:secret@127.0.0.1/mivo" << QByteArray() << "postgresql://mivo@127.0.0.1/mivo" << false;
    QTest::newRow("password as a keyword") << "postgresql://mivo@127.0.0.1/mivo?password=secret" << QByteArray()
                                           << "postgresql://mivo@127.0.0.1/mivo" << false;
    QTest::newRow("unknown host") << "postgresql://mivo@no-such-host.invalid/mivo" << QByteArray()
                                  << "postgresql://mivo@no-such-host.invalid/mivo" << false;
    QTest::newRow("nothing listening") << "postgresql://mivo@127.0.0.1:1/mivo" << QByteArray()
                                       << "postgresql://mivo@127.0.0.1:1/mivo" << false;
    const QString locked = QStringLiteral("postgresql://mivo_locked@127.0.0.1:%1/postgres").arg(port);
    QTest::newRow("wrong password in .pgpass")
        << locked << QStringLiteral("127.0.0.1:%1:*:mivo_locked:wrong\n").arg(port).toUtf8() << locked << true;
    QTest::newRow("no password at all") << locked << QByteArray() << locked << true;
    const QString missing = QStringLiteral("postgresql://mivo@127.0.0.1:%1/mivo_no_such_database").arg(port);
    QTest::newRow("no such database") << missing << QByteArray() << missing << true;
}

void TestJournalServer::refusalNamesTheServer()
{
    QFETCH(QString, uri);
    QFETCH(QByteArray, passwords);
    QFETCH(QString, named);
    QFETCH(bool, needsServer);
    if (needsServer && qEnvironmentVariableIsEmpty("MIVO_TEST_PG_URI")) {
        QSKIP("no private PostgreSQL server (scripts/pg-test-server)");
    }
    QTemporaryDir folder;
    const QString passFile = folder.filePath(QStringLiteral("pgpass"));
    writeFile(passFile, passwords);
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    try {
        Journal journal(journal::ParseServerUri(uri.toStdString()));
        QFAIL("the journal opened");
    } catch (const JournalError& error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("secret")), qPrintable(message));
    }
}

void TestJournalServer::passwordComesFromPgpass()
{
    ScratchDatabase db;
    const QByteArray password = qgetenv("MIVO_TEST_PG_LOCKED_PASSWORD");
    if (!db.available() || password.isEmpty()) {
        QSKIP("no private PostgreSQL server (scripts/pg-test-server)");
    }
    QCOMPARE(db.query(QStringLiteral("GRANT ALL ON SCHEMA public TO mivo_locked")), QString());
    QUrl address(QString::fromStdString(db.uri()));
    address.setUserName(QStringLiteral("mivo_locked"));
    QTemporaryDir folder;
    const QString passFile = folder.filePath(QStringLiteral("pgpass"));
    writeFile(passFile, "127.0.0.1:" + testPort().toUtf8() + ":*:mivo_locked:" + password + "\n");
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    Journal journal(journal::ParseServerUri(address.toString().toStdString()));
    QVERIFY(journal.recordJob({}) > 0);
}

void TestJournalServer::foreignDatabaseIsLeftAlone_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("access");
    const auto readWrite = static_cast<int>(Journal::Access::ReadWrite);
    const auto readOnly = static_cast<int>(Journal::Access::ReadOnly);
    const QStringList shop{QStringLiteral("CREATE TABLE customers (id integer)")};
    const QStringList otherMeta{QStringLiteral("CREATE TABLE meta (name text)")};
    const QStringList otherProgram{QStringLiteral("CREATE TABLE meta (key text, value text)"),
                                   QStringLiteral("INSERT INTO meta VALUES ('application', 'stock keeping')")};
    QTest::newRow("a shop's own table") << shop << readWrite;
    QTest::newRow("a shop's own table, read") << shop << readOnly;
    QTest::newRow("a meta table of other columns") << otherMeta << readWrite;
    QTest::newRow("another program's meta") << otherProgram << readWrite;
}

void TestJournalServer::foreignDatabaseIsLeftAlone()
{
    QFETCH(QStringList, setup);
    QFETCH(int, access);
    ScratchDatabase db;
    if (!db.available()) {
        QSKIP("no private PostgreSQL server (scripts/pg-test-server)");
    }
    for (const QString& statement : setup) {
        QCOMPARE(db.query(statement), QString());
    }
    const QString before = tablesIn(db);
    const journal::ServerAddress server = journal::ParseServerUri(db.uri());
    try {
        Journal journal(server, static_cast<Journal::Access>(access));
        QFAIL("the journal opened");
    } catch (const JournalError& error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(QString::fromStdString(server.name)), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("not a print journal")), qPrintable(message));
    }
    QCOMPARE(tablesIn(db), before);
    QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'pg_trgm'")), "0");
}

void TestJournalServer::newerJournalIsNotWritten()
{
    ScratchDatabase db;
    if (!db.available()) {
        QSKIP("no private PostgreSQL server (scripts/pg-test-server)");
    }
    const journal::ServerAddress server = journal::ParseServerUri(db.uri());
    Journal(server).recordJob({});
    QCOMPARE(db.query(QStringLiteral("UPDATE meta SET value = '99' WHERE key = 'version'")), QString());
    for (const auto access : {Journal::Access::ReadWrite, Journal::Access::ReadOnly}) {
        try {
            Journal journal(server, access);
            QFAIL("the journal opened");
        } catch (const JournalError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("newer version")), error.what());
        }
    }
    QCOMPARE(db.query(QStringLiteral("SELECT value FROM meta WHERE key = 'version'")), "99");
    QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM jobs")), "1");
}

void TestJournalServer::choiceOfJournal_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: none
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<bool>("environmentSet");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("station");
    const QByteArray chosen = "[Journal]\r\nServer = postgresql://packing@192.168.1.10:5432/mivo \r\nStation=" +
                              QByteArray::fromStdString(cp932::FromUtf8("梱包2")) + "\r\n";
    const QString address = QStringLiteral("postgresql://packing@192.168.1.10:5432/mivo");
    QTest::newRow("no file: the SQLite file") << QByteArray() << QByteArray() << false << ""
                                              << "";
    QTest::newRow("server and station") << chosen << QByteArray() << false << address << "梱包2";
    QTest::newRow("blank server") << QByteArray("[Journal]\r\nServer=  \r\n") << QByteArray() << false << ""
                                  << "";
    QTest::newRow("other sections only") << QByteArray("[Batch]\r\nServer=x\r\n") << QByteArray() << false << ""
                                         << "";
    QTest::newRow("environment overrides")
        << chosen << QByteArray("postgresql://other@h/mivo") << true << "postgresql://other@h/mivo"
        << "梱包2";
    QTest::newRow("environment set empty: the file") << chosen << QByteArray() << true << ""
                                                     << "梱包2";
}

void TestJournalServer::choiceOfJournal()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, environment);
    QFETCH(bool, environmentSet);
    QFETCH(QString, server);
    QFETCH(QString, station);
    QTemporaryDir folder;
    if (!file.isEmpty()) {
        writeFile(folder.filePath(journal::kChoiceFileName), file);
    }
    if (environmentSet) {
        qputenv(journal::kServerVariable, environment);
    }
    const journal::JournalChoice choice = journal::ReadChoice(folder.path().toStdString());
    QCOMPARE(QString::fromStdString(choice.server), server);
    QCOMPARE(QString::fromStdString(choice.station), station);
}

void TestJournalServer::writingTheServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("stored"); // empty: refused, the file as it was
    QTest::newRow("an address") << "postgresql://packing@192.168.1.10:5432/mivo"
                                << QByteArray("[Journal]\r\nStation=A\r\nServer=postgresql://packing@192.168.1.10:5432/"
                                              "mivo\r\n");
    QTest::newRow("back to the file") << "" << QByteArray("[Journal]\r\nStation=A\r\nServer=\r\n");
    QTest::newRow("a password") << "postgresql://packing:pw@host/mivo" << QByteArray();
    QTest::newRow("not an address") << "192.168.1.10" << QByteArray();
}

void TestJournalServer::writingTheServer()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, stored);
    QTemporaryDir folder;
    const QString path = folder.filePath(journal::kChoiceFileName);
    const QByteArray before("[Journal]\r\nStation=A\r\n");
    writeFile(path, before);
    if (stored.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(JournalError, journal::WriteServer(folder.path().toStdString(), server.toStdString()));
        QCOMPARE(readFile(path), before);
        return;
    }
    journal::WriteServer(folder.path().toStdString(), server.toStdString());
    QCOMPARE(readFile(path), stored);
}

void TestJournalServer::sharedJournalFollowsTheChoice()
{
    ScratchDatabase db;
    if (!db.available()) {
        QSKIP("no private PostgreSQL server (scripts/pg-test-server)");
    }
    QTemporaryDir folder;
    writeFile(folder.filePath(journal::kChoiceFileName),
              "[Journal]\r\nServer=" + QByteArray::fromStdString(db.uri()) +
                  "\r\nStation=" + QByteArray::fromStdString(cp932::FromUtf8("梱包3")) + "\r\n");
    const std::filesystem::path file = Journal::In(folder.path().toStdString());
    {
        const auto journal = journal::OpenShared(file);
        journal->recordJob({});
        QCOMPARE(journal::OpenShared(file, Journal::Access::ReadOnly), journal);
    }
    QVERIFY(!std::filesystem::exists(file));
    QCOMPARE(db.query(QStringLiteral("SELECT station FROM jobs")), QStringLiteral("梱包3"));
    // The private server offers pg_trgm, so the search has its index.
    QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'search_folded'")), "1");
}

QTEST_GUILESS_MAIN(TestJournalServer)
#include "tst_journalserver.moc"
