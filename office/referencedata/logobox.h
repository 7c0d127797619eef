#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The 250 x 100 logo frame of Firmprofile and Bannerline: the picture centred at its own size
// ("No Image" when there is none), the corner marks, and the Load Image and Clear Image
// buttons (present only while pictures are on).
class LogoBox : public QFrame
{
    Q_OBJECT

public:
    LogoBox(const QString &dimensionsCaption, bool widthFirst, QWidget *parent = nullptr);

    void ShowPicture(const QImage &picture);  // a null picture shows "No Image"
    void SetButtonsPresent(bool present);

    QLabel *ImageReceiptLogo = nullptr;
    QPushButton *ButtonLoadImage = nullptr;
    QPushButton *ButtonClearImage = nullptr;
};
