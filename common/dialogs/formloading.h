#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The busy window: a borderless window with a bar of eleven panels that fill with random
// colours one by one, and one line of text. It is not modal: the caller's slow work goes on
// while it shows, and every tick lets pending window messages run so other windows repaint.
// Callers hold it through TWaitClass, never directly.
class TFormLoading : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PanelCount = 11;
    static constexpr int RestingColour = 16768477;

    explicit TFormLoading(QWidget *parent = nullptr);

    void ShowText(const QString &text, bool reset);
    void ResetPanels();
    void Timer1Timer();
    static int RandomColour();

    QTimer *Timer1 = nullptr;
    QFrame *PanelBar = nullptr;
    QList<QFrame *> Panels;   // Panel00 ... Panel10, left to right
    QLabel *PanelMsg = nullptr;

    int Step() const { return m_step; }
    // The colour a panel shows now, as an old-platform colour number.
    int PanelColour(int index) const;

protected:
    void closeEvent(QCloseEvent *event) override;  // FormClose: stops the timer

private:
    void paintPanel(int index, int colour);
    // Centred on the active window when there is one, otherwise on the screen.
    void centreOnOwner();

    int m_step = 0;  // which panel the next tick paints (see Timer1Timer)
};
