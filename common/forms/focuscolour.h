#pragma once

#include <QObject>

class QWidget;

// Turns an edit or list yellow while it has the focus and white when it loses it, and reports
// the change (the form keeps track of the field being typed into).
class FocusColour : public QObject
{
    Q_OBJECT

public:
    // Owned by the widget.
    explicit FocusColour(QWidget *widget);

signals:
    void entered(QWidget *widget);
    void left(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
};
