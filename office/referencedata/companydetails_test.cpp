#include "office/referencedata/companydetails.h"

#include "office/referencedata/testing/referencefixture.h"

#include <QFile>
#include <QImage>

namespace {

class CompanyDetailsTest : public ReferenceTest
{
protected:
    QByteArray extraSettings() const override { return useImages ? "LOUseImages=1\r\n" : "LOUseImages=0\r\n"; }

    QString jpeg(int width, int height, const char *name)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        const QString path = appData->dataFolder() + QString::fromLatin1(name);
        picture.save(path, "JPG");
        return path;
    }

    QMap<QString, QString> fields(const QString &name)
    {
        QMap<QString, QString> values;
        for (const QString &column : CompanyDetails::Columns)
            values.insert(column, QString());
        values.insert("COMPANY_NAME", name);
        values.insert("VAT_NO", "  GB 1  ");
        values.insert("STREET", " MILL LANE ");
        return values;
    }

    QString logoFile() const { return imagesFolder() + "/Logo.jpg"; }

    bool useImages = true;
};

TEST_P(CompanyDetailsTest, TheFirstSaveCreatesTheRowAndLaterSavesEditIt)
{
    CompanyDetails company(*dm);
    EXPECT_EQ(company.LoadCompanyRow().value("COMPANY_NAME"), "");
    auto values = fields("  MARRAWAY LTD ");
    ASSERT_TRUE(company.Save(values));
    EXPECT_TRUE(messages->sawText("Company Details were saved successfully!"));
    EXPECT_EQ(company.LoadCompanyRow().value("COMPANY_NAME"), "MARRAWAY LTD");
    EXPECT_EQ(company.LoadCompanyRow().value("VAT_NO"), "GB 1");
    EXPECT_EQ(company.LoadCompanyRow().value("STREET"), " MILL LANE ");  // as typed
    values = fields("MARRAWAY CLOTHING");
    ASSERT_TRUE(company.Save(values));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM COMPANY"), 1);
    EXPECT_EQ(company.LoadCompanyRow().value("COMPANY_NAME"), "MARRAWAY CLOTHING");
}

TEST_P(CompanyDetailsTest, LogoSizesAndTheFileWrittenOnlyAfterASave)
{
    CompanyDetails company(*dm);
    auto values = fields("MARRAWAY");
    EXPECT_TRUE(company.LoadLogo(jpeg(250, 100, "exact.jpg")));
    ASSERT_TRUE(company.Save(values));
    ASSERT_TRUE(QFile::exists(logoFile()));
    EXPECT_EQ(QImage(logoFile()).size(), QSize(250, 100));

    // Too wide, or not a picture: refused, and the logo shown before stays, also after a save.
    messages->clear();
    EXPECT_FALSE(company.LoadLogo(jpeg(251, 100, "wide.jpg")));
    appData->writeFile("broken.jpg", "no picture");
    EXPECT_FALSE(company.LoadLogo(appData->dataFolder() + "broken.jpg"));
    EXPECT_EQ(messages->texts().first(),
              "The dimensions of the image are to big! Image must be Width: 250 and Height: 100 pixels!");
    EXPECT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(company.HasLogo());
    ASSERT_TRUE(company.Save(values));
    EXPECT_EQ(QImage(logoFile()).size(), QSize(250, 100));

    // A save refused for its name leaves the file as it was.
    EXPECT_TRUE(company.LoadLogo(jpeg(120, 60, "small.jpg")));
    auto nameless = fields("   ");
    EXPECT_FALSE(company.Save(nameless));
    EXPECT_TRUE(messages->sawText("Please enter a company name."));
    EXPECT_EQ(QImage(logoFile()).size(), QSize(250, 100));

    company.ClearLogo();
    EXPECT_FALSE(QFile::exists(logoFile()));
    EXPECT_FALSE(company.LoadLogoFromFile());
}

class CompanyDetailsWithoutImagesTest : public CompanyDetailsTest
{
protected:
    CompanyDetailsWithoutImagesTest() { useImages = false; }
};

TEST_P(CompanyDetailsWithoutImagesTest, SavingNeverTouchesTheLogo)
{
    CompanyDetails company(*dm);
    QFile::copy(jpeg(100, 50, "old.jpg"), logoFile());
    EXPECT_FALSE(company.LoadLogoFromFile());
    auto values = fields("MARRAWAY");
    ASSERT_TRUE(company.Save(values));
    EXPECT_TRUE(QFile::exists(logoFile()));
}

INSTANTIATE_DATABASE_TEST(CompanyDetailsTest);
INSTANTIATE_DATABASE_TEST(CompanyDetailsWithoutImagesTest);

} // namespace
