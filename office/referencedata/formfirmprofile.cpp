#include "office/referencedata/formfirmprofile.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/officeapplication.h"
#include "office/referencedata/logobox.h"
#include "office/referencedata/pictureopendialog.h"
#include "office/framework/mainformsteps.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct FieldDef
{
    const char *objectName;
    const char *caption;
    const char *column;
    int limit;
    bool upperCase;
    int page;  // 1 details, 2 address
};

const FieldDef fields[] = {
    {"EditCompanyName", "Company Name:", "COMPANY_NAME", 30, false, 1}, {"EditCompanyNo", "Company No:", "COMPANY_NO", 30, false, 1},
    {"EditVATNo", "VAT No:", "VAT_NO", 30, false, 1},                   {"EditOwner", "Company Owner:", "OWNER", 30, false, 1},
    {"EditHouseNoName", "House No or Name:", "HOUSE_NO_NAME", 30, false, 2}, {"EditStreet", "Street Name:", "STREET", 30, false, 2},
    {"EditArea", "Area:", "AREA", 30, false, 2},                        {"EditTownCity", "Town or City:", "TOWN_CITY", 30, false, 2},
    {"EditCounty", "County:", "COUNTY", 30, false, 2},                  {"EditPostcode", "Postcode:", "POSTCODE", 30, true, 2},
    {"EditTelephone", "Telephone:", "TELEPHONE", 30, false, 2},         {"EditFax", "Fax:", "FAX", 30, false, 2},
    {"EditEmail", "Email:", "EMAIL", 100, false, 2}};

} // namespace

TFormFirmprofile::TFormFirmprofile(QWidget *parent)
    : EditorWindow(QStringLiteral("Company Details"), parent)
    , m_logic(*Office::DMDB)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Company Details"));
    auto *layout = new QVBoxLayout(Content);
    auto *pageButtons = new QHBoxLayout;
    PageControl1 = new QStackedWidget(Content);
    const char *captions[] = {"Company Logo", "Company Details", "Company Address"};
    QFormLayout *forms[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), Content);
        button->setMinimumHeight(40);
        pageButtons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] { PageControl1->setCurrentIndex(i); });
        auto *page = new QWidget(PageControl1);
        if (i == 0) {
            auto *logoLayout = new QVBoxLayout(page);
            Logo = new LogoBox(QStringLiteral("Logo Dimensions:"), false, page);
            logoLayout->addWidget(Logo);
            logoLayout->addStretch();
        } else {
            forms[i] = new QFormLayout(page);
        }
        PageControl1->addWidget(page);
    }
    pageButtons->addStretch();
    layout->addLayout(pageButtons);
    layout->addWidget(PageControl1, 1);
    for (const FieldDef &def : fields) {
        auto *edit = new QLineEdit(Content);
        edit->setObjectName(QString::fromLatin1(def.objectName));
        TextLimit(edit, def.limit, QString::fromLatin1(def.caption).chopped(1));
        if (def.upperCase)
            MakeUpperCase(edit);
        forms[def.page]->addRow(QString::fromLatin1(def.caption), edit);
        Fields.insert(QString::fromLatin1(def.column), edit);
    }
    PageControl1->setCurrentIndex(1);

    connect(AddCommand(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStringLiteral("save")),
            &QToolButton::clicked, this, &TFormFirmprofile::ButtonApplyClick);
    connect(Logo->ButtonLoadImage, &QPushButton::clicked, this, &TFormFirmprofile::ButtonLoadImageClick);
    connect(Logo->ButtonClearImage, &QPushButton::clicked, this, &TFormFirmprofile::ButtonClearImageClick);

    Office::DMDB->StartUp();
    Office::DMDB->LoadPicture(ImageLogo, Office::DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg"));
    Logo->SetButtonsPresent(Office::DMDB->Settings->LOUseImages);
    setFirstShow([this] { FormShow(); });
}

void TFormFirmprofile::FormShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Firmprofile"))) {
        EndOfficeProgram();
        return;
    }
    m_logic.LoadLogoFromFile();
    Logo->ShowPicture(m_logic.Logo());
    const QMap<QString, QString> row = m_logic.LoadCompanyRow();
    for (auto it = Fields.begin(); it != Fields.end(); ++it)
        it.value()->setText(row.value(it.key()));
    SetModeCaption(EditorMode::View);
}

void TFormFirmprofile::ButtonApplyClick()
{
    // A text longer than its column is refused as typed, never cut to fit.
    if (const QString tooLong = TextTooLong(this); !tooLong.isEmpty()) {
        Office::DMDB->ShowMsg(tooLong);
        return;
    }
    QMap<QString, QString> values;
    for (auto it = Fields.begin(); it != Fields.end(); ++it)
        values.insert(it.key(), it.value()->text());
    const bool saved = m_logic.Save(values);
    for (const char *column : {"COMPANY_NAME", "COMPANY_NO", "VAT_NO", "OWNER"})
        Fields.value(QString::fromLatin1(column))->setText(values.value(QString::fromLatin1(column)));
    if (!saved) {
        if (values.value(QStringLiteral("COMPANY_NAME")).isEmpty()) {
            PageControl1->setCurrentIndex(1);
            Fields.value(QStringLiteral("COMPANY_NAME"))->setFocus();
        }
        return;
    }
    FormShow();
}

void TFormFirmprofile::ButtonLoadImageClick()
{
    const QString file = AskForPicture(this, QStringLiteral("JPG (*.JPG *.jpg)"));
    if (file.isEmpty())
        return;
    m_logic.LoadLogo(file);
    Logo->ShowPicture(m_logic.Logo());
}

void TFormFirmprofile::ButtonClearImageClick()
{
    m_logic.ClearLogo();
    Logo->ShowPicture(QImage());
    FormShow();
}
