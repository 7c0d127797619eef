#pragma once

#include "distribution/harvester/tilllist.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Till Names": edits the till list. Changes stay in the dialog until OK; the caller saves
// List() then. Each refusal of the list's rules is shown through the data module.
class TFormTills : public QDialog
{
    Q_OBJECT

public:
    explicit TFormTills(QWidget *parent = nullptr);

    // The poll folder whose Tills.txt the next show loads.
    void SetPollFolder(const QString &pollFolder) { m_pollFolder = pollFolder; }
    const TillList &List() const { return m_list; }

    void ListBoxTillsClick();
    void EditTillNameExit();
    void SpeedButtonAddClick();
    void SpeedButtonEditClick();
    void SpeedButtonDeleteClick();
    void SpeedButtonClearAllClick();

    QLabel *PanelTop = nullptr;
    QLineEdit *EditTillName = nullptr;
    QLineEdit *EditTillDir = nullptr;
    QToolButton *SpeedButtonAdd = nullptr;
    QToolButton *SpeedButtonEdit = nullptr;
    QToolButton *SpeedButtonDelete = nullptr;
    QToolButton *SpeedButtonClearAll = nullptr;
    QListWidget *ListBoxTills = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: reloads Tills.txt
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(int selected);
    void refuse(const QString &refusal);

    QString m_pollFolder;
    TillList m_list;
};
