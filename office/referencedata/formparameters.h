#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// The Parameters menu that Backwing's Parameters button starts and waits for: one button per
// editor of the PARAMETERS lists and Firmprofile, for those found in the programs' folder;
// each starts its editor and waits for it to end.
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

    QPushButton *CloseButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
};
