#pragma once

#include "office/referencedata/editorwindow.h"
#include "office/referencedata/receipttext.h"

class LogoBox;
class QPlainTextEdit;

// Bannerline's main window: the receipt logo, the header and footer memos and one Save command.
class TFormBannerline : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormBannerline(QWidget *parent = nullptr);

    Office::ReceiptText &Logic() { return m_logic; }

    void FormShow();
    void ButtonApplyClick();
    void ButtonLoadImageClick();
    void ButtonClearImageClick();

    LogoBox *Logo = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;

private:
    Office::ReceiptText m_logic;
};
