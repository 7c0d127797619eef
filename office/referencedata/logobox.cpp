#include "office/referencedata/logobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

LogoBox::LogoBox(const QString &dimensionsCaption, bool widthFirst, QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    auto *captions = new QVBoxLayout;
    captions->addWidget(new QLabel(dimensionsCaption, this));
    const QString width = QStringLiteral("Width: 250 pixels");
    const QString height = QStringLiteral("Height: 100 pixels");
    captions->addWidget(new QLabel(widthFirst ? width : height, this));
    captions->addWidget(new QLabel(widthFirst ? height : width, this));
    captions->addStretch();
    layout->addLayout(captions);

    auto *frameSide = new QVBoxLayout;
    frameSide->addWidget(new QLabel(QStringLiteral("0,0"), this));
    ImageReceiptLogo = new QLabel(this);
    ImageReceiptLogo->setObjectName(QStringLiteral("ImageReceiptLogo"));
    ImageReceiptLogo->setFixedSize(252, 102);
    ImageReceiptLogo->setAlignment(Qt::AlignCenter);
    ImageReceiptLogo->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid black; }"));
    frameSide->addWidget(ImageReceiptLogo);
    auto *corner = new QLabel(QStringLiteral("250,100"), this);
    corner->setAlignment(Qt::AlignRight);
    frameSide->addWidget(corner);
    layout->addLayout(frameSide);

    auto *buttons = new QVBoxLayout;
    ButtonLoadImage = new QPushButton(QStringLiteral("Load Image"), this);
    ButtonLoadImage->setObjectName(QStringLiteral("ButtonLoadImage"));
    ButtonClearImage = new QPushButton(QStringLiteral("Clear Image"), this);
    ButtonClearImage->setObjectName(QStringLiteral("ButtonClearImage"));
    buttons->addWidget(ButtonLoadImage);
    buttons->addWidget(ButtonClearImage);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    ShowPicture(QImage());
}

void LogoBox::ShowPicture(const QImage &picture)
{
    if (picture.isNull()) {
        ImageReceiptLogo->setPixmap(QPixmap());
        ImageReceiptLogo->setText(QStringLiteral("No Image"));
    } else {
        ImageReceiptLogo->setText(QString());
        ImageReceiptLogo->setPixmap(QPixmap::fromImage(picture));
    }
}

void LogoBox::SetButtonsPresent(bool present)
{
    ButtonLoadImage->setVisible(present);
    ButtonClearImage->setVisible(present);
}
