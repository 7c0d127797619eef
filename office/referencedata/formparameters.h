#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The Parameters menu that Backwing's Parameters button starts and waits for: one button per
// editor of the PARAMETERS lists and Firmprofile, for those found in the programs' folder;
// each starts its editor and waits for it to end. Moving the mouse over a button shows what it
// does in the message line (and as its tool tip).
class TFormParameters : public QWidget
{
    Q_OBJECT

public:
    struct Editor
    {
        QString program;
        QString caption;
    };
    static const QList<Editor> &Editors();

    explicit TFormParameters(QWidget *parent = nullptr);

    void EditorButtonClick(const QString &program);
    QList<QPushButton *> Buttons() const { return m_buttons; }

    // "Click here to open VAT Rates"
    static QString HoverText(const Editor &editor);

    QPushButton *CloseButton = nullptr;
    QLabel *PanelMessage = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;  // the message line

private:
    QList<QPushButton *> m_buttons;
};
