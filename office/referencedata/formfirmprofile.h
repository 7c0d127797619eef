#pragma once

#include "office/referencedata/companydetails.h"
#include "office/referencedata/editorwindow.h"

#include <QMap>

class LogoBox;
class QLineEdit;
class QStackedWidget;

// Firmprofile's main window: three pages shown by buttons (Company Logo, Company Details,
// Company Address) and one Save command. The fields are always editable.
class TFormFirmprofile : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormFirmprofile(QWidget *parent = nullptr);

    CompanyDetails &Logic() { return m_logic; }

    void FormShow();
    void ButtonApplyClick();
    void ButtonLoadImageClick();
    void ButtonClearImageClick();

    QStackedWidget *PageControl1 = nullptr;
    LogoBox *Logo = nullptr;
    QMap<QString, QLineEdit *> Fields;  // by column

private:
    CompanyDetails m_logic;
};
