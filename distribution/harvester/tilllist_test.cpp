#include "distribution/harvester/tilllist.h"

#include "testsupport/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString SameName = QStringLiteral("Sorry, there is already a till with the same name.");

TillList threeTills()
{
    return TillList({"TILL1=/mnt/tills/TILL1/briskoPOS/", "Till2=\\\\TILL2\\briskoPOS\\", "TILL3=/srv/till3/"});
}

} // namespace

// The editing rules of the till list dialog: each change either refused with its message or
// made, on a list of three tills.
TEST(TillList, EditingRules)
{
    enum class Op { Add, Edit, Remove, Clear };
    struct Case
    {
        const char *what;
        Op op;
        int selected;
        QString name;
        QString share;
        QString refusal;
        QStringList linesAfter;
    };
    const QStringList before = threeTills().lines();
    const QList<Case> cases = {
        {"add a new till", Op::Add, -1, "TILL4", "/srv/till4/", "", before + QStringList{"TILL4=/srv/till4/"}},
        {"add without a name", Op::Add, -1, "", "/srv/x/", "Please enter a till name.", before},
        {"add without a share", Op::Add, -1, "TILL4", "", "Please enter the till share path.", before},
        {"add a name differing only in case", Op::Add, -1, "till2", "/srv/x/", SameName, before},
        {"texts are taken as entered", Op::Add, -1, " TILL1", "x", "", before + QStringList{" TILL1=x"}},
        {"add a name too long", Op::Add, -1, QString(TillList::MaxNameLength + 1, 'T'), "/srv/x/",
         "Please enter a till name of at most 64 characters.", before},
        {"add a share too long", Op::Add, -1, "TILL4", "/" + QString(TillList::MaxShareLength, 's'),
         "Please enter a till share path of at most 4096 characters.", before},
        {"edit to a name too long", Op::Edit, 0, QString(TillList::MaxNameLength + 1, 'T'), "/srv/x/",
         "Please enter a till name of at most 64 characters.", before},
        {"edit with nothing selected", Op::Edit, -1, "TILL9", "/srv/9/", "Please select a till from the list.", before},
        {"edit renames the selected till", Op::Edit, 1, "TILL9", "/srv/9/", "",
         {before.at(0), "TILL9=/srv/9/", before.at(2)}},
        {"edit keeping the name is refused", Op::Edit, 1, "TILL2", "/srv/new/", SameName, before},
        {"edit to another till's name", Op::Edit, 0, "till3", "/srv/new/", SameName, before},
        {"edit without a share", Op::Edit, 0, "TILL9", "", "Please enter the till share path.", before},
        {"delete with nothing selected", Op::Remove, -1, "", "", "Please select a Till!", before},
        {"delete the first", Op::Remove, 0, "", "", "", {before.at(1), before.at(2)}},
        {"clear all", Op::Clear, -1, "", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TillList list = threeTills();
        QString refusal;
        switch (c.op) {
        case Op::Add: refusal = list.add(c.name, c.share); break;
        case Op::Edit: refusal = list.edit(c.selected, c.name, c.share); break;
        case Op::Remove: refusal = list.remove(c.selected); break;
        case Op::Clear: refusal = list.clear(); break;
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(list.lines(), c.linesAfter);
    }
    EXPECT_EQ(TillList().clear(), "There are no Tills to clear!");
}

TEST(TillList, NamesSharesAndRoots)
{
    // A hand-edited file may name a till twice: the first line's share serves both.
    const TillList list({"TILL1=/srv/a/", "Back=Office=/srv/b/", "till1=/srv/c/", "=nameless"});
    EXPECT_EQ(list.tillName(1), "Back");
    EXPECT_EQ(list.tillShare(1), "Office=/srv/b/");
    EXPECT_EQ(list.tillShare(2), "/srv/a/");
    EXPECT_EQ(list.tillShare(3), "");
    EXPECT_EQ(list.tillName(4), "");
    EXPECT_EQ(list.tillName(-1), "");
    EXPECT_EQ(list.findTillByName("TILL1"), 0);
    EXPECT_EQ(list.findTillByName("nobody"), -1);

    // Shares are folders; "\" is read as "/", and the default share is the mounted till root.
    EXPECT_EQ(TillList::tillRoot("\\\\TILL2\\briskoPOS\\"), "//TILL2/briskoPOS/");
    EXPECT_EQ(TillList::tillRoot("/srv/till3"), "/srv/till3");
    EXPECT_EQ(TillList::defaultShare("TILL3"), "/mnt/tills/TILL3/briskoPOS/");
}

TEST(TillList, FileRoundTripsWithCrLfLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(TillList::FileName);

    TillList missing;
    EXPECT_TRUE(missing.load(file));  // no file yet: no tills
    EXPECT_EQ(missing.count(), 0);

    const TillList written = threeTills();
    QString error;
    ASSERT_TRUE(written.save(file, &error)) << error.toStdString();
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("TILL1=/mnt/tills/TILL1/briskoPOS/\r\nTill2=\\\\TILL2\\briskoPOS\\\r\nTILL3=/srv/till3/\r\n"));
    raw.close();

    TillList read;
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.lines(), written.lines());

    // An empty list writes an empty file, which reads back empty.
    ASSERT_TRUE(TillList().save(file));
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.count(), 0);
    // Nothing but Tills.txt is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{TillList::FileName});
}

TEST(TillList, AFileThatCannotBeReadKeepsTheList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TillList list = threeTills();
    QString error;
    EXPECT_FALSE(list.load(folder.path(), &error));  // a folder, not a file
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(TillList().save(folder.filePath("missing/Tills.txt"), &error));
}

// Tills.txt is put in the folder by hand or by other programs: whatever it holds, reading it
// ends at once, and the tills it names well are still read.
TEST(TillList, ReadsAHostileFileAtOnceAndKeepsItsGoodTills)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(TillList::FileName);
    const QByteArray good = "GOOD=/srv/good/\r\n";
    QByteArray randomBytes(1024 * 1024, '\0');
    QRandomGenerator random(20261218);
    for (char &byte : randomBytes)
        byte = char(random.bounded(256));
    const QByteArray longName = QByteArray(TillList::MaxNameLength + 1, 'N') + "=/srv/n/\r\n";
    const QByteArray longShare = "LONG=/" + QByteArray(TillList::MaxShareLength, 's') + "\r\n";
    const QByteArray hugeLine = "HUGE=" + QByteArray(3 * 1024 * 1024, 'x') + "\r\n";

    struct Case
    {
        const char *what;
        QByteArray content;
        QStringList lines;
        int skipped;
    };
    const QList<Case> cases = {
        {"random bytes before a good till", randomBytes + "\r\n" + good, {"GOOD=/srv/good/"}, -1},
        {"a huge line", hugeLine + good, {"GOOD=/srv/good/"}, 1},
        {"a name too long", longName + good, {"GOOD=/srv/good/"}, 1},
        {"a share too long", longShare + good, {"GOOD=/srv/good/"}, 1},
        {"the longest name", QByteArray(TillList::MaxNameLength, 'N') + "=/srv/n/\r\n",
         {QString(TillList::MaxNameLength, 'N') + "=/srv/n/"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QFile output(file);
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.write(c.content);
        output.close();
        TillList list;
        QString error;
        ASSERT_TRUE(list.load(file, &error)) << error.toStdString();
        EXPECT_EQ(list.lines().filter("GOOD=").size(), c.lines.filter("GOOD=").size());
        if (c.skipped >= 0) {
            EXPECT_EQ(list.lines(), c.lines);
            EXPECT_EQ(list.skipped().size(), c.skipped);
        } else {
            EXPECT_EQ(list.lines().last(), "GOOD=/srv/good/");
            EXPECT_FALSE(list.skipped().isEmpty());
            // No line left in is longer than a till line may be.
            for (const QString &line : list.lines())
                EXPECT_LE(line.size(), TillList::MaxNameLength + 1 + TillList::MaxShareLength);
        }
        for (const QString &told : list.skipped())
            EXPECT_TRUE(told.startsWith("Tills.txt")) << told.toStdString();
    }
}

// A FIFO, a link to an endless device or a file too large to be a till list: refused at once
// with the reason, and the list read before is kept.
TEST(TillList, RefusesAFileThatIsNoPlainTillList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero")));
    QFile large(folder.filePath("large"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(TillList::MaxFileSize + 1));
    large.close();
    for (const char *name : {"fifo", "zero", "large"}) {
        SCOPED_TRACE(name);
        TillList list = threeTills();
        QString error;
        EXPECT_FALSE(list.load(folder.filePath(name), &error));
        EXPECT_TRUE(error.contains(folder.filePath(name))) << error.toStdString();
        EXPECT_EQ(list.lines(), threeTills().lines());
    }
}

// A run looks up every till's share: the list answers from one index, and the index follows
// every change.
TEST(TillList, LooksUpSharesAfterEveryChange)
{
    TillList list = threeTills();
    EXPECT_EQ(list.findTillByName("till3"), 2);
    ASSERT_EQ(list.remove(0), "");
    EXPECT_EQ(list.findTillByName("TILL3"), 1);
    EXPECT_EQ(list.findTillByName("TILL1"), -1);
    ASSERT_EQ(list.add("TILL1", "/srv/new/"), "");
    EXPECT_EQ(list.tillShare(2), "/srv/new/");
    ASSERT_EQ(list.edit(0, "TILL5", "/srv/5/"), "");
    EXPECT_EQ(list.findTillByName("till2"), -1);
    EXPECT_EQ(list.tillShare(0), "/srv/5/");
    ASSERT_EQ(list.clear(), "");
    EXPECT_EQ(list.findTillByName("TILL5"), -1);
}
