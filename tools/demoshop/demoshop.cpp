/*
 * Builds a complete demo shop under one root folder: a back office and a till, each with a live
 * and a training database, with pictures, settings and sample labels. create() wipes the old
 * folders, makes the databases, fills those of the back office and copies their master data to the
 * till, so the order of its steps matters. Steps that fail throw, and create() turns this into
 * false and a stored error text. chooseCardTerminal() changes the card terminal of a shop that
 * already exists, without building it anew.
 */
#include "tools/demoshop/demoshop.h"
#include "tools/demoshop/demopictures.h"

#include "tools/demoshop/demoreturns.h"
#include "tools/demoshop/demosales.h"

#include "core/masterdatadelivery.h"
#include "distribution/harvester/tilllist.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/tablefiles.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "setup/common/dmdb.h"
#include "setup/common/localsetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Both names serve as folder names under the back office and the till, and the live one is also
// written to the settings as the database name.
const QString LiveDatabase = QStringLiteral("DATARETAIL");
const QString TrainingDatabase = QStringLiteral("DATARETAILTRAIN");

QString demoDataFile()
{
    // A copy beside the programs comes first. The fallback is a path fixed when the program is
    // built, and it is not checked here.
    const QString besidePrograms = Paths::join(Paths::programsFolder(), QStringLiteral("schema/demo.sql"));
    return QFileInfo::exists(besidePrograms) ? besidePrograms : QStringLiteral(BRISKO_DEMO_SQL);
}
}

// The root is made absolute at once, because paths below it are written into settings files, where
// a relative one would depend on the working folder of the program reading it.
DemoShop::DemoShop(const QString &rootFolder, int cardTerminal)
    : m_root(QDir(rootFolder).absolutePath())
    , m_cardTerminal(cardTerminal)
{
}

int DemoShop::cardTerminalType(const QString &name)
{
    const QStringList names = {QStringLiteral("none"), QStringLiteral("simulator"), QStringLiteral("library"),
                               QStringLiteral("files")};
    // The position in the list is the type number, so "files" gives 3. An empty name counts as
    // "none", 0; an unknown name, or one in different case, gives -1.
    return name.isEmpty() ? 0 : int(names.indexOf(name));
}

QString DemoShop::cardTerminalSettingsFile() const
{
    return Paths::join(tillRootFolder(), QStringLiteral("pdq_commidea_ociusforpc.ini"));
}

bool DemoShop::writeCardTerminalSettings()
{
    // The folders the till and PdqResponder exchange their files in.
    const QString commands = Paths::join(tillRootFolder(), QStringLiteral("ocius/commands")) + QLatin1Char('/');
    const QString receipts = Paths::join(tillRootFolder(), QStringLiteral("ocius/receipts")) + QLatin1Char('/');
    Paths::ensureFolder(commands);
    Paths::ensureFolder(receipts);
    IniFile ini(cardTerminalSettingsFile());
    // The first write that fails ends the chain; the keys before it stay written.
    return ini.writeString(QStringLiteral("general"), QStringLiteral("CmdDir"), commands)
        && ini.writeString(QStringLiteral("login"), QStringLiteral("TerUserID"), QStringLiteral("DEMO"))
        && ini.writeString(QStringLiteral("login"), QStringLiteral("TerUserPIN"), QStringLiteral("1357"))
        && ini.writeString(QStringLiteral("transaction"), QStringLiteral("TranAccNo"), QStringLiteral("1001"))
        && ini.writeString(QStringLiteral("transaction"), QStringLiteral("TranAccID"), QStringLiteral("DEMOSHOP"))
        && ini.writeString(QStringLiteral("receipt"), QStringLiteral("RctDir"), receipts)
        && ini.writeString(QStringLiteral("receipt"), QStringLiteral("RctMerFName"), QStringLiteral("merchant.txt"))
        && ini.writeString(QStringLiteral("receipt"), QStringLiteral("RctCustFName"), QStringLiteral("customer.txt"))
        && ini.writeString(QStringLiteral("receipt"), QStringLiteral("RctRepFName"), QStringLiteral("report.txt"));
}

bool DemoShop::exists() const
{
    // create() removes the settings at its start and writes them again only after the databases
    // are filled, so a run broken off in between does not pass for a finished shop.
    return QFileInfo::exists(Paths::join(tillRootFolder(), QStringLiteral("SetupPOS.ini")))
        && QFileInfo(Paths::join(backOfficeFolder(), LiveDatabase)).isDir();
}

bool DemoShop::chooseCardTerminal()
{
    IniFile till(Paths::join(tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    // exists() is tested first, so nothing is written where there is no shop. The terminal's own
    // settings file is written whichever type is chosen, "none" included.
    if (exists() && till.writeInteger(QStringLiteral("PDQ"), QStringLiteral("PDQTypeID"), m_cardTerminal)
        && writeCardTerminalSettings())
        return true;
    m_errorText = QStringLiteral("cannot set the card terminal in ") + till.fileName();
    return false;
}

QString DemoShop::programDataFolder() const { return Paths::join(m_root, QStringLiteral("programdata")); }
QString DemoShop::tillRootFolder() const { return Paths::join(programDataFolder(), QStringLiteral("Quorlan/briskopos")); }
QString DemoShop::backOfficeFolder() const { return Paths::join(m_root, QStringLiteral("backoffice")); }

bool DemoShop::create()
{
    try {
        // All content of these two folders goes, earlier databases and settings included; anything
        // else under the root is left alone.
        for (const QString &folder : {programDataFolder(), backOfficeFolder()}) {
            QDir(folder).removeRecursively();
        }
        createDatabases(backOfficeFolder());
        createDatabases(tillRootFolder());
        // The back office gets its rows first, because the till's tables are copied from it.
        // Training receives the same treatment as live.
        for (const QString &name : {LiveDatabase, TrainingDatabase}) {
            addDemoRows(name);
            deliverMasterData(name);
        }
        // Saving a QImage does not make missing folders, so both image folders are made before the
        // pictures are written.
        Paths::ensureFolder(Paths::join(backOfficeFolder(), QStringLiteral("Images")));
        Paths::ensureFolder(Paths::join(tillRootFolder(), MasterDataDelivery::ImagesFolderName));
        // A few product pictures, in the back office and (as a data poll brings them) at the till.
        for (const QString &images : {Paths::join(backOfficeFolder(), QStringLiteral("Images")),
                                      Paths::join(tillRootFolder(), MasterDataDelivery::ImagesFolderName)}) {
            if (!DemoPictures::write(images))
                throw std::runtime_error("cannot write the demo pictures");
        }
        Paths::ensureFolder(Paths::join(tillRootFolder(), MasterDataDelivery::PollFolderName));
        writeSettings();
        copySampleLabels();
        return true;
    } catch (const DbError &error) {
        m_errorText = error.message();
    } catch (const std::exception &error) {
        // The helpers build these texts with qPrintable(), which encodes them in the local 8-bit
        // form; decoding them the same way keeps folder names with accented letters readable.
        m_errorText = QString::fromLocal8Bit(error.what());
    }
    return false;
}

// The live and training databases in their folders under root, made as Storeforge makes them.
void DemoShop::createDatabases(const QString &root)
{
    LocalSetupRequest request;
    request.liveFolder = Paths::join(root, LiveDatabase);
    request.trainingFolder = Paths::join(root, TrainingDatabase);
    request.temporaryFolder = Setup::TDMDB::GetTempFolder();
    request.sqlFile = SchemaLoader::findSchemaFile();
    // The setup makes databases in folders that exist; making the folders is the installer's part.
    for (const QString &folder : {request.liveFolder, request.trainingFolder}) {
        if (!Paths::ensureFolder(folder))
            throw std::runtime_error(qPrintable(QStringLiteral("cannot make the folder ") + folder));
    }
    Setup::TDMDB dm;
    const SetupOutcome outcome = LocalSetup(dm).run(request);
    // An incomplete setup becomes an exception with its messages one to a line, so create() stops
    // before any rows are added.
    if (!outcome.isComplete()) {
        QStringList texts;
        for (const MessageRequest &message : outcome.messages())
            texts.append(message.text);
        throw std::runtime_error(qPrintable(texts.join(u'\n')));
    }
}

void DemoShop::addDemoRows(const QString &databaseName)
{
    DbSession session;
    session.connect(DbConnectionSettings::embedded(Paths::join(backOfficeFolder(), databaseName)));

    // demo.sql holds plain statements without values of their own to bind.
    const SchemaLoader demo(demoDataFile());
    // The demo rows, the picture names and the takings are committed together. The statements run
    // first, since the other two steps need the products they insert.
    DbTransaction transaction(session);
    for (const QString &statement : demo.statements())
        session.execute(statement);
    DemoPictures::name(session);
    if (m_sampleTakings)
        addDemoSales(session, QDate::currentDate());
    // Committed at this point because addDemoReturns() opens a transaction of its own on the same
    // session.
    transaction.commit();
    addDemoReturns(session);
}

void DemoShop::deliverMasterData(const QString &databaseName)
{
    DbSession till;
    till.connect(DbConnectionSettings::embedded(Paths::join(tillRootFolder(), databaseName)));

    // The till gets its master data as a data poll brings it: as table files.
    QTemporaryDir delivery;
    // The folder and its files are deleted when the object goes out of scope, so writing and
    // reading them both have to happen inside this method.
    if (!delivery.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    DbSession backOffice;
    backOffice.connect(DbConnectionSettings::embedded(Paths::join(backOfficeFolder(), databaseName)));
    // The same list of tables drives the writing and the replacing, so each table replaced at the
    // till has a file just written from the back office.
    for (const QString &table : MasterDataDelivery::tables())
        TableFiles::writeTableFile(backOffice, table, delivery.path());
    TableFiles::replaceTables(till, MasterDataDelivery::tables(), delivery.path());
}

// The project's sample label layouts, an A4 sheet of 3 by 8 with its background and a custom
// roll, in the back office's labels folder.
void DemoShop::copySampleLabels()
{
    const QString labels = Paths::join(programDataFolder(), QStringLiteral("Quorlan/BriskoBO/labels"));
    if (!Paths::ensureFolder(labels))
        throw std::runtime_error(qPrintable(QStringLiteral("cannot make the folder ") + labels));
    const QDir samples(QStringLiteral(BRISKO_LABEL_SAMPLES));
    for (const QString &name : samples.entryList(QDir::Files)) {
        const QString target = Paths::join(labels, name);
        // QFile::copy() refuses to overwrite, so an older copy has to go first. Removing a file
        // that is not there merely returns false.
        QFile::remove(target);
        if (!QFile::copy(samples.filePath(name), target))
            throw std::runtime_error(qPrintable(QStringLiteral("cannot copy the sample label ") + name));
    }
}

void DemoShop::writeSettings()
{
    const QString backOffice = backOfficeFolder();

    Paths::ensureFolder(tillRootFolder());
    IniFile till(Paths::join(tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    // Branch 1, till 1 is the till that addDemoSales() leaves without takings. Once a write fails,
    // the chain skips the rest and ok carries the failure to the end of the method.
    bool ok = till.writeInteger(QStringLiteral("Till"), QStringLiteral("TillBranchID"), 1)
        && till.writeInteger(QStringLiteral("Till"), QStringLiteral("TillPOSID"), 1)
        && till.writeBool(QStringLiteral("Till"), QStringLiteral("TillIsTrain"), false)
        && till.writeBool(QStringLiteral("Hardware"), QStringLiteral("HWEnabled"), false)
        && till.writeBool(QStringLiteral("Hardware"), QStringLiteral("TSHasTouch"), false)
        && till.writeBool(QStringLiteral("Hardware"), QStringLiteral("DrwUse"), false)
        && till.writeString(QStringLiteral("Database"), QStringLiteral("DBHost"), backOffice)
        && till.writeString(QStringLiteral("Database"), QStringLiteral("DBSharePath"), backOffice + QLatin1Char('/'))
        && till.writeString(QStringLiteral("Database"), QStringLiteral("DBName"), LiveDatabase)
        && till.writeInteger(QStringLiteral("LiveStock"), QStringLiteral("LSDelay"), 5)
        && till.writeInteger(QStringLiteral("PDQ"), QStringLiteral("PDQTypeID"), m_cardTerminal)
        && till.writeBool(QStringLiteral("PDQ"), QStringLiteral("PDQHasCashBack"), true)
        && writeCardTerminalSettings();

    const QString officeFolder = Paths::join(programDataFolder(), QStringLiteral("Quorlan/BriskoBO"));
    Paths::ensureFolder(officeFolder);
    IniFile office(Paths::join(officeFolder, QStringLiteral("SetupMUBO.ini")));
    // Starting from the till's result means that no back office setting is written after a failed
    // till setting. Both programs get the same folder and live database name, so they work on one
    // back office.
    ok = ok
        && office.writeString(QStringLiteral("Database"), QStringLiteral("DBHost"), backOffice)
        && office.writeString(QStringLiteral("Database"), QStringLiteral("DBSharePath"), backOffice + QLatin1Char('/'))
        && office.writeString(QStringLiteral("Database"), QStringLiteral("DBName"), LiveDatabase)
        && office.writeBool(QStringLiteral("Database"), QStringLiteral("DBUseInternet"), false)
        && office.writeInteger(QStringLiteral("Local"), QStringLiteral("LOBranchID"), 1)
        && office.writeBool(QStringLiteral("Local"), QStringLiteral("LOUseImages"), true)
        && office.writeBool(QStringLiteral("Local"), QStringLiteral("LOUseTrain"), false)
        && office.writeBool(QStringLiteral("Local"), QStringLiteral("LOUseBSPrice"), true)
        // The support manager's start password is today's day and month ("1712").
        && office.writeString(QStringLiteral("Helpdesk"), QStringLiteral("HDPasswordPattern"), QStringLiteral("ddmm"));
    // The data poll serves the demo till, whose share is its root folder on this machine.
    TillList tills;
    tills.add(QStringLiteral("TILL1"), tillRootFolder() + QLatin1Char('/'));
    ok = ok && Paths::ensureFolder(Paths::join(officeFolder, QStringLiteral("harvester")))
        && tills.save(Paths::join(officeFolder, QStringLiteral("harvester"), TillList::FileName));
    // A failed key or till list ends in this one exception; what was written before it stays on
    // disk.
    if (!ok)
        throw std::runtime_error("cannot write the settings files");
}
