#pragma once

// The fixture of Itembook's window tests: a shop of three products, one branch and the
// reference lists, a user with every right, the program's data module on the test's database
// and the window started on it.
#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "office/products/itembook/form1.h"
#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>

#include <memory>

namespace ItembookTesting {

class TestDMDB : public Office::TDMDB
{
public:
    explicit TestDMDB(const DbConnectionSettings &database) : Office::TDMDB(Office::TDMDB::BriskoBackOffice), m_database(database)
    {
        SetProgramFile(Paths::programsFolder() + QStringLiteral("/Itembook"));
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    DbConnectionSettings m_database;
};

class ItembookFixture : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        settings("");
        appData.writeFile(QStringLiteral("user.txt"), "ANNA\r\n1\r\n");
        execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) VALUES (1, 'ANNA', '1111', 'MANAGER')"));
        execute(QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Products File')"));
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')"));
        for (const char *row : {"(1, 'SUPPLIER', 'VELLOW KNITWEAR', NULL, NULL)", "(2, 'SUPPLIER', 'OSTRAND DENIM', NULL, NULL)",
                                "(3, 'CATEGORY', 'WOMENSWEAR', NULL, NULL)", "(4, 'DEPARTMENT', 'KNITWEAR', 3, NULL)",
                                "(5, 'BRANDLABEL', 'VELLOW', 5, NULL)", "(6, 'BRANDLABEL', 'ARNE', NULL, NULL)",
                                "(7, 'VAT', 'STANDARD', 7, 17.5)", "(8, 'VAT', 'ZERO', 7, 0)", "(9, 'SUPPLIER', 'KARWICK', NULL, NULL)"})
            execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_ID, RATE) VALUES ") + QString::fromLatin1(row));
        execute(QStringLiteral("INSERT INTO PRODUCTS (ID, PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, CATEGORY_ID, "
                               "CATEGORY_NAME, DEPARTMENT_ID, DEPARTMENT_NAME, BRANDLABEL_ID, BRANDLABEL_NAME, VAT_ID, VAT_NAME, "
                               "VAT_RATE, CURRENT_COST_PRICE, MARKUP, RETAIL_PRICE, DATE_CREATED, IMAGE_FILENAME, ECOM_FLAG) VALUES "
                               "(1, '0000000100', '00000001', 'MERINO JUMPER', 'VK-1', 1, 'VELLOW KNITWEAR', 3, 'WOMENSWEAR', 4, "
                               "'KNITWEAR', 5, 'VELLOW', 7, 'STANDARD', 20, 18, 50, 49, '2024-01-15', '0000000100.jpg', TRUE)"));
        execute(QStringLiteral("INSERT INTO PRODUCTS (ID, PLU, DESCRIPTION, SUPPLIER_NAME) VALUES (2, '0000012300', 'JEANS', 'OSTRAND DENIM')"));
        execute(QStringLiteral("INSERT INTO PRODUCTS (ID, PLU, DESCRIPTION, SUPPLIER_NAME) VALUES (3, '0001230000', 'SCARF', 'ARNE')"));
        DbCatalog::resetAutoIncrement(session(), QStringLiteral("PRODUCTS"));
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        SchemaDatabaseTest::TearDown();
    }

    void settings(const QByteArray &local)
    {
        // The back office's folder and its share (and so the Images folder) are the test's own,
        // so tests running at once never share a picture.
        const QByteArray folder = boFolder.path().toUtf8();
        appData.writeSettings("[Database]\r\nDBHost=" + folder + "\r\nDBSharePath=" + folder + "/\r\n[Local]\r\n" + local);
    }

    QTemporaryDir boFolder;

    void start(const QStringList &arguments = {})
    {
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings());
        form = std::make_unique<TForm1>(arguments);
        form->show();
    }

    void show(const QString &plu)
    {
        form->CurrentPLU = plu;
        form->FormShow();
    }

    QString column(const QString &plu, const QString &name)
    {
        DbQuery query(session(), QStringLiteral("SELECT %1 AS V FROM PRODUCTS WHERE PLU = :PLU").arg(name));
        query.bindValue(QStringLiteral(":PLU"), plu);
        query.exec();
        return query.eof() ? QStringLiteral("<none>") : query.text(QStringLiteral("V"));
    }

    qint64 count(const QString &sql)
    {
        DbQuery query(session(), sql);
        query.exec();
        return query.integer(QStringLiteral("N"));
    }

    // Fills a new product's fields the way a user picks them.
    void fillNewProduct(const QString &sku = QStringLiteral("NEW-1"))
    {
        form->ComboBoxSuppliers->setCurrentIndex(TForm1::SelectComboByName(form->ComboBoxSuppliers, QStringLiteral("KARWICK")));
        form->EditSKU->setText(sku);
        form->EditDescription->setText(QStringLiteral("  WOOL COAT "));
        form->ComboBoxCategories->setCurrentIndex(0);
        form->ComboBoxCategoriesSelect();
        form->ComboBoxDepartments->setCurrentIndex(0);
        form->EditCostPrice->setText(QStringLiteral("40"));
        form->EditRetailPrice->setText(QStringLiteral("117.50"));
        form->EditCostPriceExit();
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
};

} // namespace ItembookTesting
