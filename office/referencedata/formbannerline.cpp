#include "office/referencedata/formbannerline.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/referencedata/logobox.h"
#include "office/referencedata/pictureopendialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormBannerline::TFormBannerline(QWidget *parent)
    : EditorWindow(QStringLiteral("Receipt Editor"), parent)
    , m_logic(*Office::DMDB)
{
    auto *layout = new QVBoxLayout(Content);
    layout->addWidget(new QLabel(QStringLiteral("Receipt Logo:"), Content));
    Logo = new LogoBox(QStringLiteral("Dimensions:"), true, Content);
    layout->addWidget(Logo);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    layout->addWidget(new QLabel(QStringLiteral("Receipt Header Lines:"), Content));
    Memo1 = new QPlainTextEdit(Content);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Receipt Footer Lines:"), Content));
    Memo2 = new QPlainTextEdit(Content);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    layout->addWidget(Memo2, 1);
    MemoText(Memo1, QStringLiteral("Receipt Header Lines"));
    MemoText(Memo2, QStringLiteral("Receipt Footer Lines"));
    for (QPlainTextEdit *memo : {Memo1, Memo2}) {
        memo->setFont(fixed);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    connect(AddCommand(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStringLiteral("save")),
            &QToolButton::clicked, this, &TFormBannerline::ButtonApplyClick);
    connect(Logo->ButtonLoadImage, &QPushButton::clicked, this, &TFormBannerline::ButtonLoadImageClick);
    connect(Logo->ButtonClearImage, &QPushButton::clicked, this, &TFormBannerline::ButtonClearImageClick);

    StartUpAndLoadLogo(ImageLogo);
    setFirstShow([this] { FormShow(); });
}

void TFormBannerline::FormShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Bannerline"))) {
        EndOfficeProgram();
        return;
    }
    m_logic.LoadReceiptLogo();
    Logo->ShowPicture(m_logic.Logo());
    Logo->SetButtonsPresent(Office::DMDB->Settings->LOUseImages);
    Logo->ImageReceiptLogo->setVisible(Office::DMDB->Settings->LOUseImages);
    QString header;
    QString footer;
    m_logic.LoadReceiptText(&header, &footer);
    Memo1->setPlainText(header);
    Memo2->setPlainText(footer);
    SetModeCaption(EditorMode::View);
}

void TFormBannerline::ButtonApplyClick()
{
    // The lines are printed on every receipt: a control character would be a printer command.
    if (const QString refusal = TextTooLong(Content); !refusal.isEmpty()) {
        Office::DMDB->ShowMsg(refusal);
        return;
    }
    QString header = Memo1->toPlainText();
    QString footer = Memo2->toPlainText();
    m_logic.Save(header, footer);
    Memo1->setPlainText(header);
    Memo2->setPlainText(footer);
}

void TFormBannerline::ButtonLoadImageClick()
{
    const QString file = AskForPicture(this, QStringLiteral("Bitmaps (*.bmp)"));
    if (file.isEmpty())
        return;
    m_logic.LoadLogo(file);
    Logo->ShowPicture(m_logic.Logo());
}

void TFormBannerline::ButtonClearImageClick()
{
    m_logic.ClearLogo();
    Logo->ShowPicture(QImage());
    FormShow();
}
