#pragma once

#include <QObject>
#include <QList>

class QToolButton;

// Buyline's command images each stand on a rounded shape: pale blue at rest, blue while the
// mouse is over its image. Entering one image paints every other shape back.
class CommandShapes : public QObject
{
    Q_OBJECT

public:
    explicit CommandShapes(QObject *parent = nullptr);

    void add(QToolButton *button);
    // Paints every shape back to its resting colour.
    void clear();
    static bool isLit(const QToolButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void light(QToolButton *button, bool lit);

    QList<QToolButton *> m_buttons;
};
