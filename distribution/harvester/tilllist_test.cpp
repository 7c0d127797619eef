#include "distribution/harvester/tilllist.h"

#include "testsupport/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
