#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;

namespace Labels {

// The layout chooser "Custom Labels Options": the *.LBL files of the labels folder, OK and
// Cancel. Made once and reused.
class TFormCustom : public QDialog {
    Q_OBJECT

public:
    explicit TFormCustom(QWidget *parent = nullptr);

    // Lists the folder's layouts (sorted by name); a missing folder shows "Unable to create
    // directory: " and the folder and leaves the list as it was.
    void LoadLabelList(const QString &folder);
    // Shows the dialog through the dialog seam; true when closed with OK.
    bool Execute();

    QStringList Files() const;
    int FileCount() const;
    void SelectFile(int index);
    int SelectedIndex() const;
    QString SelectedFile() const;

    QListWidget *FileListBox1 = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;

public slots:
    void BitBtnOKClick();
};

// "Start Label": how many label positions at the start of the first sheet stay blank (0 to 199).
class TFormStartLabel : public QDialog {
    Q_OBJECT

public:
    explicit TFormStartLabel(QWidget *parent = nullptr);

    void Reset();
    int StartLabel() const;

    QComboBox *ComboBoxStart = nullptr;
    QPushButton *ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;  // no close box and no Escape: the dialog answers with OK only
};

} // namespace Labels
